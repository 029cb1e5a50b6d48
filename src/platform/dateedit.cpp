#include "platform/dateedit.h"

#include "platform/boxcaption.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>

namespace zerv {

namespace {

// A two-digit year is read as the desktop reads it: 30 to 99 in the 1900s, 00 to 29 in the 2000s.
int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() != 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

int monthOfName(const QString &name)
{
    if (name.size() < 3)
        return 0;
    for (const QLocale &locale : {QLocale::c(), QLocale()}) {
        for (int month = 1; month <= 12; ++month) {
            for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                if (locale.monthName(month, format).compare(name, Qt::CaseInsensitive) == 0)
                    return month;
            }
        }
    }
    return 0;
}

bool isTypingKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setDateRange(firstDate(), lastDate());
    // What is typed is read as a whole: the box does not jump between day, month and year while
    // the user types.
    disconnect(lineEdit(), SIGNAL(cursorPositionChanged(int, int)), this, nullptr);
    if (QCalendarWidget *calendar = calendarWidget())
        calendar->installEventFilter(this);
}

QDate DateEdit::parseTyped(const QString &text, bool wholeYear)
{
    // The digits of any script (the box shows the locale's own) and an input method's full width.
    QString t = narrowForms(text).trimmed();
    for (QChar &c : t) {
        if (c.isDigit())
            c = QChar(char16_t(u'0' + c.digitValue()));
    }
    if (t.isEmpty())
        return {};
    const QString year = wholeYear ? QStringLiteral("(\\d{4})") : QStringLiteral("(\\d{4}|\\d{2})");
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    if (const QRegularExpressionMatch m = packed.match(t); m.hasMatch()) {
        if (wholeYear && m.captured(3).size() != 4)
            return {};
        return QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    }
    const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})\\s*[/.\\-\\s]\\s*(\\d{1,2})\\s*[/.\\-\\s]\\s*") + year
                                      + QStringLiteral("$"));
    if (const QRegularExpressionMatch m = dayFirst.match(t); m.hasMatch())
        return QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[/.\\-](\\d{1,2})[/.\\-](\\d{1,2})$"));
    if (const QRegularExpressionMatch m = yearFirst.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QRegularExpression named(QStringLiteral("^(\\d{1,2})[\\s/.,\\-]*([^\\d\\s/.,\\-]+)\\.?[\\s/.,\\-]*") + year
                                   + QStringLiteral("$"));
    if (const QRegularExpressionMatch m = named.match(t); m.hasMatch()) {
        if (const int month = monthOfName(m.captured(2)))
            return QDate(fullYear(m.captured(3)), month, m.captured(1).toInt());
    }
    return {};
}

void DateEdit::allowNoDate(const QString &text)
{
    m_allowsNoDate = true;
    setSpecialValueText(text);
    resetRange();
    clearDate();
}

void DateEdit::clearDate()
{
    if (m_allowsNoDate)
        setDate(minimumDate());
}

bool DateEdit::hasDate() const
{
    return !m_allowsNoDate || date() != minimumDate();
}

void DateEdit::setDateOrNull(const QDate &date)
{
    if (date.isValid())
        setDate(date);
    else
        clearDate();
}

void DateEdit::resetRange()
{
    // "No date" is the day before the first accepted date, shown as the box's text.
    setDateRange(m_allowsNoDate ? firstDate().addDays(-1) : firstDate(), lastDate());
}

bool DateEdit::isNoDateText(const QString &text) const
{
    const QString t = text.trimmed();
    return m_allowsNoDate && (t.isEmpty() || t.compare(specialValueText().trimmed(), Qt::CaseInsensitive) == 0);
}

bool DateEdit::showsNoDateText() const
{
    return m_allowsNoDate && lineEdit()->text() == specialValueText();
}

QValidator::State DateEdit::validate(QString &input, int &) const
{
    if (isNoDateText(input))
        return QValidator::Acceptable;
    // Only a date whose year is whole counts while the user types, so that "1/3/20" does not
    // become 2020 on the way to "1/3/2027".
    const QDate typed = parseTyped(input, true);
    const bool inRange = typed.isValid() && typed >= qMax(minimumDate(), firstDate()) && typed <= maximumDate();
    return inRange ? QValidator::Acceptable : QValidator::Intermediate;
}

void DateEdit::fixup(QString &) const
{
    // Nothing is guessed: what cannot be read is refused when the box is left.
}

QDateTime DateEdit::dateTimeFromText(const QString &text) const
{
    if (isNoDateText(text))
        return QDateTime(minimumDate(), QTime(0, 0));
    const QDate typed = parseTyped(text);
    return QDateTime(typed.isValid() ? typed : date(), QTime(0, 0));
}

bool DateEdit::commitTyping()
{
    if (m_refusing)
        return false;
    const bool typing = m_typing;
    m_typing = false;
    const QString text = lineEdit()->text();
    if (isNoDateText(text)) {
        clearDate();
        return true;
    }
    const QDate typed = parseTyped(text);
    if (typed.isValid() && typed >= qMax(minimumDate(), firstDate()) && typed <= maximumDate()) {
        setDate(typed);
        return true;
    }
    // A box that must hold a date and was emptied keeps its date; there was nothing to read.
    const bool emptied = text.trimmed().isEmpty();
    m_refusing = true;
    const QDate back = typing ? m_heldDate : dateOrNull();
    setDateOrNull(back.isValid() || m_allowsNoDate ? back : date());
    // The same date again still shows it in place of the typed text.
    setDateTime(dateTime());
    if (!emptied) {
        const QString caption = boxCaption(this);
        Prompt::current().tell(QStringLiteral("The Travonel"),
                               QStringLiteral("\"%1\" is not a date %2 takes: please type a date from 01/01/1900 to "
                                              "31/12/2099 as day/month/year, for example 31/03/2027.")
                                   .arg(text.trimmed(),
                                        caption.isEmpty() ? QStringLiteral("this box") : u'"' + caption + u'"'));
    }
    m_refusing = false;
    return emptied;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isTypingKey(event) && !isReadOnly()) {
        if (!m_typing) {
            m_typing = true;
            m_heldDate = dateOrNull();
        }
        // Typing over "not set" replaces it.
        if (showsNoDateText())
            lineEdit()->selectAll();
        // The text goes to the box as typed, not into day, month and year by turns.
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitTyping();
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    m_typing = false;
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    case Qt::MouseFocusReason:
        // After the click has placed the cursor: the whole date, ready to be typed over.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !lineEdit()->hasSelectedText())
                selectAll();
        });
        break;
    default:
        selectAll();
        break;
    }
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && !isReadOnly())
        commitTyping();
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the box: it has no day, month and year to step through.
    return QWidget::focusNextPrevChild(next);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !hasDate()) {
        if (auto *calendar = qobject_cast<QCalendarWidget *>(watched)) {
            // Today stands out, ready to be picked; nothing is picked by opening the calendar.
            const QSignalBlocker quiet(calendar);
            calendar->setSelectedDate(QDate::currentDate());
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace zerv

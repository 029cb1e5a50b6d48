#include "forms/typednumber.h"

#include "forms/controls.h"
#include "forms/numberornone.h"
#include "forms/showmessage.h"
#include "platform/texttools.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace zerv {

namespace {

bool isSpaceLike(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Whether "." and "," also read as the locale's decimal point and group separator: where its own
// are other characters (Arabic's), most keyboards have only these, and neither can mean the other.
bool takesLatinSeparators(const QLocale &locale)
{
    const auto latin = [](const QString &s) { return s == QLatin1String(".") || s == QLatin1String(","); };
    return !latin(locale.decimalPoint()) && !latin(locale.groupSeparator());
}

// A currency symbol in the text, or empty.
QString currencyIn(const QString &text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Symbol_Currency)
            return QString(c);
    }
    return {};
}

// The digits of text in ASCII; none when it holds anything else.
std::optional<QString> digitsOf(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isDigit())
            return std::nullopt;
        out.append(QChar(u'0' + c.digitValue()));
    }
    return out;
}

// The sizes of a locale's digit groups, as it writes a long figure: the last group before the
// decimal point and each group before it (three and three mostly; three, then two in India).
struct Grouping
{
    qsizetype last = 3;
    qsizetype higher = 3;
};

// A whole figure as the locale writes it, with its group separators.
QString groupedFigure(QLocale locale, qint64 figure)
{
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(figure);
}

Grouping groupingOf(const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    const QString shown = groupedFigure(locale, 1234567890123LL);
    const QList<QStringView> groups = QStringView(shown).split(group);
    Grouping grouping;
    if (!group.isEmpty() && groups.size() >= 3) {
        // The first group may be shorter or longer (a locale's least grouping): read the others.
        grouping.last = characterCount(groups.last().toString());
        grouping.higher = characterCount(groups.at(groups.size() - 2).toString());
    }
    return grouping;
}

// The whole part: digits, the separator only between the locale's groups.
std::optional<QString> wholeDigits(QStringView text, const QString &group, const QLocale &locale)
{
    if (group.isEmpty() || !text.contains(group))
        return digitsOf(text);
    const Grouping grouping = groupingOf(locale);
    QString out;
    const QList<QStringView> groups = text.split(group);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype size = characterCount(groups.at(i).toString());
        const qsizetype full = i == groups.size() - 1 ? grouping.last : grouping.higher;
        if (i == 0 ? (size < 1 || size > full) : size != full)
            return std::nullopt;
        const std::optional<QString> digits = digitsOf(groups.at(i));
        if (!digits)
            return std::nullopt;
        out += *digits;
    }
    return out;
}

// Where the group separator goes, as the refusal says it: the locale's own grouping, or none.
QString whereGroupsGo(const QLocale &locale)
{
    return QStringLiteral("only as this locale groups digits, as in %1, or none at all")
        .arg(groupedFigure(locale, 1234567LL));
}

// Adds one in the last place of a string of digits.
QString plusOne(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

} // namespace

std::optional<double> readTypedNumber(const QString &text, const QLocale &locale, int places)
{
    QString t = narrowForms(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;

    bool negative = false;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    if (!minus.isEmpty() && t.startsWith(minus)) {
        negative = true;
        t.remove(0, minus.size());
    } else if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
        negative = true;
        t.remove(0, 1);
    } else if (!plus.isEmpty() && t.startsWith(plus)) {
        t.remove(0, plus.size());
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }

    // A blank group separator may be typed as any of the blanks that look like it.
    QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    if (takesLatinSeparators(locale)) {
        t.replace(QLatin1Char('.'), point);
        if (!group.isEmpty())
            t.replace(QLatin1Char(','), group);
    }
    if (group.size() == 1 && isSpaceLike(group.at(0))) {
        for (QChar &c : t) {
            if (isSpaceLike(c))
                c = group.at(0);
        }
    }

    const qsizetype at = t.indexOf(point);
    if (at >= 0 && t.indexOf(point, at + point.size()) >= 0)
        return std::nullopt;
    const QStringView whole = at >= 0 ? QStringView(t).left(at) : QStringView(t);
    const QStringView fraction = at >= 0 ? QStringView(t).mid(at + point.size()) : QStringView();
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    std::optional<QString> intDigits = whole.isEmpty() ? QString() : wholeDigits(whole, group, locale);
    std::optional<QString> fracDigits = digitsOf(fraction);
    if (!intDigits || !fracDigits)
        return std::nullopt;

    // Round the digits as they read, not the binary double they would make.
    if (places >= 0 && fracDigits->size() > places) {
        const bool up = fracDigits->at(places) >= QLatin1Char('5');
        QString kept = *intDigits + fracDigits->left(places);
        if (up)
            kept = plusOne(kept);
        const qsizetype wholeSize = kept.size() - places;
        *intDigits = kept.left(wholeSize);
        *fracDigits = kept.mid(wholeSize);
    }

    const QString plain = (intDigits->isEmpty() ? QStringLiteral("0") : *intDigits) + QLatin1Char('.')
                          + (fracDigits->isEmpty() ? QStringLiteral("0") : *fracDigits);
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0.0; // never a negative zero, which would show as "-0.00"
    return negative ? -value : value;
}

TypedNumberBox::Reading TypedNumberBox::read(const QString &shown) const
{
    if (!specialValueText().isEmpty() && shown == specialValueText())
        return {minimum(), Refused::None, {}};
    if (shown == prefix() + textFromValue(value()) + suffix())
        return {value(), Refused::None, {}};
    QString text = shown;
    if (!prefix().isEmpty() && text.startsWith(prefix()))
        text.remove(0, prefix().size());
    if (!suffix().isEmpty() && text.endsWith(suffix()))
        text.chop(suffix().size());
    text = text.trimmed();
    // The box's own symbol typed before the figure, as into a box emptied of it.
    const QString symbol = prefix().trimmed();
    if (!symbol.isEmpty() && narrowForms(text).startsWith(narrowForms(symbol)))
        text = text.mid(symbol.size()).trimmed();
    const bool noneAllowed = allowsNoNumber(this);
    if (text.isEmpty() && noneAllowed)
        return {minimum(), Refused::None, {}};
    const std::optional<double> number = text.isEmpty() ? std::optional<double>(0.0)
                                                        : readTypedNumber(text, locale(), decimals());
    if (!number) {
        const bool otherCurrency = !symbol.isEmpty() && !currencyIn(narrowForms(text)).isEmpty();
        return {value(), otherCurrency ? Refused::OtherCurrency : Refused::NotANumber, text};
    }
    const double lowest = noneAllowed ? minimum() + 1 : minimum();
    if (*number < 0 && (!m_acceptsNegative || lowest >= 0))
        return {value(), Refused::Negative, text};
    if (*number < lowest || *number > maximum())
        return {value(), Refused::OutOfRange, text};
    return {*number, Refused::None, {}};
}

QString TypedNumberBox::refusalText(const Reading &reading) const
{
    if (reading.refused == Refused::None)
        return {};
    const QString caption = boxCaption(this);
    const QString box = caption.isEmpty() ? QStringLiteral("this box") : u'"' + caption + u'"';
    const QLocale in = locale();
    switch (reading.refused) {
    case Refused::Negative:
        return QStringLiteral("\"%1\" is not taken: %2 cannot be negative.").arg(reading.text, box);
    case Refused::OutOfRange: {
        const double lowest = allowsNoNumber(this) ? minimum() + 1 : minimum();
        const auto figure = [&](double v) { return in.toString(v, 'f', v == std::floor(v) ? 0 : decimals()); };
        return QStringLiteral("\"%1\" is not taken: %2 lies between %3 and %4.")
            .arg(reading.text, box, figure(lowest), figure(maximum()));
    }
    default:
        break;
    }
    // What the box takes, in this locale's signs ("." and "," too where its own are others).
    const bool latin = takesLatinSeparators(in);
    const QString point = u'"' + in.decimalPoint() + u'"' + (latin ? QStringLiteral(" (or \".\")") : QString());
    const QString group = u'"' + in.groupSeparator() + u'"' + (latin ? QStringLiteral(" (or \",\")") : QString());
    const QString symbol = prefix().trimmed();
    const QString type = QStringLiteral("type digits%1, with at most one %2 and %3 %4.")
                             .arg(symbol.isEmpty() ? QString()
                                                   : QStringLiteral(", after \"%1\" or without it").arg(symbol),
                                  point, group, whereGroupsGo(in));
    if (symbol.isEmpty())
        return QStringLiteral("\"%1\" is not a number %2 takes: %3").arg(reading.text, box, type);
    if (reading.refused == Refused::OtherCurrency)
        return QStringLiteral("\"%1\" is not an amount %2 takes: its amounts are in %3 (the \"CurrencySymbol\" "
                              "setting), not %4; %5")
            .arg(reading.text, box, symbol, currencyIn(narrowForms(reading.text)), type);
    return QStringLiteral("\"%1\" is not an amount %2 takes: %3").arg(reading.text, box, type);
}

int TypedNumberBox::uncountedWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    const QString fixed = prefix() + suffix() + QLatin1Char(' ');
    int counted = 0;
    int whole = 0;
    for (double end : {minimum(), maximum()}) {
        const QString shown = textFromValue(end);
        counted = std::max(counted, metrics.horizontalAdvance(shown.left(18) + fixed));
        whole = std::max(whole, metrics.horizontalAdvance(shown + fixed));
    }
    return std::max(0, whole - counted);
}

QSize TypedNumberBox::sizeHint() const
{
    return QDoubleSpinBox::sizeHint() + QSize(uncountedWidth(), 0);
}

QSize TypedNumberBox::minimumSizeHint() const
{
    return QDoubleSpinBox::minimumSizeHint() + QSize(uncountedWidth(), 0);
}

QString TypedNumberBox::refusal() const
{
    return refusalText(read(lineEdit()->text()));
}

QValidator::State TypedNumberBox::validate(QString &input, int &pos) const
{
    (void) pos;
    // Whatever is typed stays in the box: a keystroke that makes no number yet is not dropped.
    return read(input).refused == Refused::None ? QValidator::Acceptable : QValidator::Intermediate;
}

double TypedNumberBox::valueFromText(const QString &text) const
{
    const Reading reading = read(text);
    return reading.refused == Refused::None ? reading.value : value();
}

void TypedNumberBox::fixup(QString &input) const
{
    // Nothing is mended: taking the separators out would make "1,2,3" read as 123.
    (void) input;
}

void TypedNumberBox::stepBy(int steps)
{
    // Stepping would put the last number back over the text typed.
    if (read(lineEdit()->text()).refused == Refused::None)
        QDoubleSpinBox::stepBy(steps);
}

void TypedNumberBox::keepTypedText(const std::function<void()> &handling)
{
    const QString typed = lineEdit()->text();
    if (read(typed).refused == Refused::None) {
        handling();
        return;
    }
    handling();
    if (lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}

void TypedNumberBox::focusOutEvent(QFocusEvent *event)
{
    keepTypedText([&] { QDoubleSpinBox::focusOutEvent(event); });
}

void TypedNumberBox::hideEvent(QHideEvent *event)
{
    keepTypedText([&] { QDoubleSpinBox::hideEvent(event); });
}

void TypedNumberBox::showEvent(QShowEvent *event)
{
    keepTypedText([&] { QDoubleSpinBox::showEvent(event); });
}

void TypedNumberBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keepTypedText([&] { QDoubleSpinBox::keyPressEvent(event); });
    else
        QDoubleSpinBox::keyPressEvent(event);
}

namespace {

// Brings the tab pages that hold the widget to the front.
void bringPagesForward(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != w)
            tabs->setCurrentWidget(w);
    }
}

} // namespace

bool checkTypedNumbers(QWidget *window)
{
    TypedNumberBox *refused = nullptr;
    QString why;
    forEachControl(window, [&](QWidget *w) {
        auto *box = qobject_cast<TypedNumberBox *>(w);
        if (refused || !box || box->isReadOnly() || !box->isEnabled())
            return;
        why = box->refusal();
        if (!why.isEmpty())
            refused = box;
    });
    if (!refused)
        return true;
    ShowInfo(why, window);
    bringPagesForward(refused);
    refused->setFocus(Qt::OtherFocusReason);
    refused->selectAll();
    return false;
}

} // namespace zerv

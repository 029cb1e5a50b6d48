#include "forms/controls.h"
#include "forms/roughtextwidth.h"

#include "forms/money.h"
#include "forms/screensettings.h"
#include "forms/taborder.h"
#include "platform/focusframe.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace zerv {

namespace {

// A button keeps its place when a neighbour hides, as on a form laid out by position: the rest of
// its row never slides under the user's click.
void keepPlaceWhenHidden(QWidget *button)
{
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
}

} // namespace

EnhancedButton::EnhancedButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    keepPlaceWhenHidden(this);
}

QSize EnhancedButton::minimumSizeHint() const
{
    // The caption, icon, margins and frame, without the style's least button width.
    const QString caption = withoutAccessMarks(text());
    int width = fontMetrics().horizontalAdvance(caption);
    if (!icon().isNull())
        width += icon().actualSize(iconSize()).width() + (caption.isEmpty() ? 0 : 4);
    width += style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this)
             + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return QSize(qMin(width, sizeHint().width()), sizeHint().height());
}

namespace {

constexpr qreal kSmallestCaption = 6.0; // points

bool captionFits(const QFont &font, const QRect &room, const QString &caption)
{
    const QRect needed = QFontMetrics(font).boundingRect(room, EnhancedButton::CaptionFlags, caption);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace

QRect EnhancedButton::captionRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (!icon().isNull())
        room.setLeft(room.left() + icon().actualSize(iconSize()).width() + 4);
    return room.adjusted(1, 0, -1, 0);
}

bool EnhancedButton::captionFitsOnOneLine() const
{
    const QRect room = captionRoom();
    const QRect needed = fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    return needed.width() <= room.width() && !text().contains(QLatin1Char('\n'));
}

QFont EnhancedButton::captionFont() const
{
    QFont shown = font();
    const QRect room = captionRoom();
    if (text().isEmpty() || room.width() <= 0 || room.height() <= 0 || shown.pointSizeF() <= 0 || captionFitsOnOneLine())
        return shown;
    // Lines first at the button's own size, then smaller sizes, half a point at a time.
    while (!captionFits(shown, room, text()) && shown.pointSizeF() > kSmallestCaption)
        shown.setPointSizeF(qMax(kSmallestCaption, shown.pointSizeF() - 0.5));
    return shown;
}

void EnhancedButton::paintEvent(QPaintEvent *event)
{
    if (text().isEmpty() || captionFitsOnOneLine()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The face as Qt draws it, without its caption, which follows on its lines.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    const QIcon face = option.icon;
    option.icon = QIcon();
    QPainter painter(this);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    QRect room = captionRoom();
    if (isDown() || isChecked())
        room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    if (!face.isNull()) {
        const QSize size = face.actualSize(iconSize());
        const QPoint at(room.left() - size.width() - 4, room.center().y() - size.height() / 2);
        painter.drawPixmap(at, face.pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled));
    }
    painter.setFont(captionFont());
    style()->drawItemText(&painter, room, CaptionFlags, palette(), isEnabled(), text(), QPalette::ButtonText);
}

void EnhancedButton::setStateColour(int colour)
{
    m_stateColour = colour;
    if (colour < 0) {
        setIcon(QIcon());
        return;
    }
    // A swatch of the colour on the button's face.
    QPixmap swatch(10, 10);
    swatch.fill(QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff));
    setIcon(QIcon(swatch));
}

CommandButton3D::CommandButton3D(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
    keepPlaceWhenHidden(this);
}

namespace {

// Lays each paragraph of a plain text box out from the side its text starts on. The plain text
// layout aligns every paragraph alike, by the document's option: a paragraph whose first letter is
// right-to-left has its lines moved to the right before the box paints them.
class ParagraphDirection : public QObject
{
public:
    explicit ParagraphDirection(QPlainTextEdit *box)
        : QObject(box)
        , m_box(box)
        , m_viewport(box->viewport())
    {
        readInTextDirection();
        box->installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Kept from the start: events still come while the box is being destroyed, when it no
        // longer is one to ask.
        if (watched == m_box && event->type() == QEvent::LayoutDirectionChange)
            QTimer::singleShot(0, this, [this] { readInTextDirection(); }); // after the box sets its own
        else if (watched == m_viewport && event->type() == QEvent::Paint)
            alignRightToLeftParagraphs();
        return false;
    }

private:
    // Each paragraph reads in the direction of its own text.
    void readInTextDirection()
    {
        QTextOption option = m_box->document()->defaultTextOption();
        if (option.textDirection() == Qt::LayoutDirectionAuto)
            return;
        option.setTextDirection(Qt::LayoutDirectionAuto);
        m_box->document()->setDefaultTextOption(option);
    }

    // The paragraphs in sight: the box scrolls by paragraphs, the first one shown its scroll value.
    void alignRightToLeftParagraphs()
    {
        QTextDocument *doc = m_box->document();
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        const qreal margin = doc->documentMargin();
        qreal height = 0;
        for (QTextBlock block = doc->findBlockByNumber(m_box->verticalScrollBar()->value());
             block.isValid() && height <= m_box->viewport()->height(); block = block.next()) {
            if (!block.isVisible())
                continue;
            height += layout->blockBoundingRect(block).height(); // lays the paragraph out if it is not yet
            if (!block.text().isRightToLeft())
                continue;
            QTextLayout *lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i) {
                QTextLine line = lines->lineAt(i);
                const qreal x = margin + std::max<qreal>(0, line.width() - line.naturalTextWidth());
                if (line.position().x() != x)
                    line.setPosition(QPointF(x, line.position().y()));
            }
        }
    }

    QPlainTextEdit *m_box;
    QPointer<QWidget> m_viewport;
};

} // namespace

void followTextDirection(QPlainTextEdit *box)
{
    new ParagraphDirection(box);
}

MemoBox::MemoBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoBox::enforceLimit);
    followTextDirection(this);
}

void MemoBox::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (hasFocus())
        paintFocusFrame(viewport()); // clear of the text's own margin
}

void MemoBox::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void MemoBox::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void MemoBox::setText(const QString &text)
{
    setPlainText(text);
}

void MemoBox::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    enforceLimit();
}

void MemoBox::enforceLimit()
{
    if (m_cutting || m_maxLength <= 0)
        return;
    const QString text = toPlainText();
    if (text.size() <= m_maxLength && !hasLoneSurrogate(text))
        return; // fewer code units than the limit: fewer characters too
    qsizetype excess = characterCount(text) - m_maxLength;
    if (excess <= 0 && !hasLoneSurrogate(text))
        return;
    m_cutting = true;
    // What was just typed or pasted stands before the cursor: take the excess from there, whole
    // characters only.
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    int start = end;
    while (excess > 0 && start > 0) {
        --start;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        --excess;
    }
    if (excess > 0) {
        cursor.setPosition(int(cutTo(text, m_maxLength).size()));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    // A half character left by a paste has no encoding: it goes too.
    const QString left = toPlainText();
    if (hasLoneSurrogate(left)) {
        const int at = textCursor().position();
        const int kept = int(wholeCharacters(left.left(at)).size());
        setPlainText(wholeCharacters(left));
        QTextCursor moved = textCursor();
        moved.setPosition(kept);
        setTextCursor(moved);
    }
    m_cutting = false;
}

CurrencyBox::CurrencyBox(QWidget *parent)
    : TypedNumberBox(parent)
{
    setDecimals(2);
    setRange(-1e12, 1e12);
    setAcceptsNegative(false);
    setPrefix(currencySymbol());
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setGroupSeparatorShown(true);
}

NumberBox::NumberBox(QWidget *parent)
    : NumberBox(-1e12, 1e12, 2, parent)
{
}

NumberBox::NumberBox(double minimum, double maximum, int decimals, QWidget *parent)
    : TypedNumberBox(parent)
{
    setDecimals(decimals);
    setRange(minimum, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Figures group as the locale groups them, as the money boxes beside them do.
    setGroupSeparatorShown(true);
}

void NumberBox::showPlacesNeeded(int least)
{
    m_leastPlaces = std::max(0, least);
    setDecimals(12);
}

QString NumberBox::textFromValue(double value) const
{
    if (m_leastPlaces < 0)
        return QDoubleSpinBox::textFromValue(value);
    QLocale shown = locale();
    if (!isGroupSeparatorShown())
        shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    return placesNeededText(value, m_leastPlaces, shown);
}

QString placesNeededText(double value, int least, const QLocale &locale)
{
    int places = least;
    const double size = std::abs(value);
    if (size > 0 && std::isfinite(size)) {
        // Places to the third significant digit.
        const int first = int(std::floor(std::log10(size)));
        places = std::clamp(2 - first, least, 12);
    }
    QString text = locale.toString(value, 'f', places);
    if (places > least) {
        const QString point = locale.decimalPoint();
        const qsizetype at = text.indexOf(point);
        if (at >= 0) {
            qsizetype end = text.size();
            while (end > at + point.size() + least && text.at(end - 1) == QLatin1Char('0'))
                --end;
            text.truncate(end);
        }
    }
    return text;
}

LinkLabel::LinkLabel(const QString &caption, QWidget *parent)
    : QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), parent)
{
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // Tab lands on the link itself, not on the label before it: one press to reach it, one to leave.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit linkActivated(QStringLiteral("#"));
            return;
        }
    }
    QLabel::keyPressEvent(event);
}

WrappingCheckBox::WrappingCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::indicatorRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
           + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect WrappingCheckBox::captionRect(int width) const
{
    const int left = indicatorRoom();
    return fontMetrics().boundingRect(QRect(left, 0, qMax(1, width - left), 10000), Qt::TextWordWrap, text());
}

QSize WrappingCheckBox::sizeHint() const
{
    // Lines of about a dozen of the caption's characters (never narrower than the longest word).
    // The caption's own characters measure them: the font's average counts glyphs the caption may
    // not use, and a font made for ideographs would give a column twice as wide.
    const int dozen = 12 * fontMetrics().horizontalAdvance(text()) / qMax(1, int(text().size()));
    const int width = qMax(minimumSizeHint().width(), indicatorRoom() + dozen);
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // As narrow as the caption's longest word.
    int widest = 0;
    for (const QString &word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, fontMetrics().horizontalAdvance(word));
    const int width = indicatorRoom() + widest + 2;
    return {width, heightForWidth(width)};
}

int WrappingCheckBox::heightForWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    return qMax(qMax(indicator, QCheckBox::sizeHint().height()), captionRect(width).height() + 2);
}

void WrappingCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int lineHeight = fontMetrics().height();
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    indicator.rect.moveTop(qMax(0, (lineHeight - indicator.rect.height()) / 2) + 1);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int left = indicatorRoom();
    painter.drawText(QRect(left, 1, width() - left, height() - 1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = captionRect(width()).translated(0, 1).adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool WrappingCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

DateCombo::DateCombo(QWidget *parent)
    : DateEdit(parent)
{
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDefault)
            m_dateGiven = true;
    });
    setDefaultDate(QDate::currentDate());
}

void DateCombo::setDefaultDate(const QDate &date)
{
    if (m_dateGiven || allowsNoDate())
        return;
    m_settingDefault = true;
    setDate(date);
    m_settingDefault = false;
}

ControlKind controlKind(const QWidget *w)
{
    if (!w)
        return ControlKind::Other;
    if (qobject_cast<const EnhancedButton *>(w))
        return ControlKind::EnhancedButton;
    if (qobject_cast<const CommandButton3D *>(w))
        return ControlKind::CommandButton3D;
    if (qobject_cast<const QCheckBox *>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QLabel *>(w))
        return ControlKind::Label;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QTextEdit *>(w))
        return ControlKind::TextBox;
    if (qobject_cast<const QComboBox *>(w))
        return ControlKind::ComboBox;
    if (qobject_cast<const QTabWidget *>(w))
        return ControlKind::TabControl;
    if (qobject_cast<const Grid *>(w))
        return ControlKind::Grid;
    if (qobject_cast<const CurrencyBox *>(w))
        return ControlKind::CurrencyBox;
    if (qobject_cast<const NumberBox *>(w))
        return ControlKind::NumberBox;
    if (qobject_cast<const DateCombo *>(w))
        return ControlKind::DateCombo;
    return ControlKind::Other;
}

namespace {

// Controls whose children are their own parts, not controls of the window.
bool isLeafControl(const QWidget *w)
{
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w);
}

void walk(QWidget *parent, const std::function<void(QWidget *)> &visit)
{
    const QObjectList children = parent->children();
    for (QObject *o : children) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
            continue;
        visit(w);
        if (!isLeafControl(w))
            walk(w, visit);
    }
}

} // namespace

void forEachControl(QWidget *window, const std::function<void(QWidget *)> &visit)
{
    if (window)
        walk(window, visit);
}

QString controlText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *e = qobject_cast<const QTextEdit *>(w))
        return e->toPlainText();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}

void setControlText(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
        e->setCursorPosition(0);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        e->setPlainText(text);
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        e->setPlainText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            const int i = c->findText(text);
            if (i >= 0)
                c->setCurrentIndex(i);
        }
    }
}

void keepRoomFor(QLineEdit *box, const QString &widest)
{
    // As the line edit measures its own size hint: the text, its margins and the frame.
    const QMargins margins = box->textMargins();
    const QSize text(box->fontMetrics().horizontalAdvance(widest) + 2 * 2 + margins.left() + margins.right() + 1,
                     box->fontMetrics().height());
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, box).width());
}

void keepRoomForDigits(QLineEdit *box, int digits)
{
    keepRoomFor(box, QString(qMax(1, digits), QLatin1Char('0')));
}

namespace {

// A length limit that counts characters, not UTF-16 units: an emoji is one, and what the box
// keeps is what a store cut to the same width keeps. Text typed or pasted beyond the limit is
// cut at its end, as a line edit's own limit cuts it; a half character never stays in the box.
class CharacterLimit : public QValidator
{
public:
    CharacterLimit(QLineEdit *box, int limit, bool trimmed)
        : QValidator(box)
        , m_limit(limit)
        , m_trimmed(trimmed)
    {
    }

    int limit() const { return m_limit; }

    State validate(QString &input, int &pos) const override
    {
        if (hasLoneSurrogate(input)) {
            pos = int(wholeCharacters(input.left(pos)).size());
            input = wholeCharacters(input);
        }
        if (counted(input) <= m_limit)
            return Acceptable;
        // What was just typed or pasted ends at the cursor: keep as much of it as fits.
        const QString head = input.left(pos);
        const QString tail = input.mid(pos);
        qsizetype low = 0;
        qsizetype high = characterCount(head);
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (counted(cutTo(head, mid) + tail) <= m_limit)
                low = mid;
            else
                high = mid - 1;
        }
        const QString kept = cutTo(head, low);
        if (counted(kept + tail) <= m_limit) {
            input = kept + tail;
            pos = int(kept.size());
        } else {
            // Text set from outside with the cursor elsewhere: its end goes.
            const QStringView cut = spacesCut(input);
            const qsizetype lead = m_trimmed && !cut.isEmpty() ? cut.data() - input.constData() : 0;
            input = input.left(lead) + cutTo(input.mid(lead), m_limit);
            pos = std::min<int>(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    qsizetype counted(const QString &text) const
    {
        return m_trimmed ? characterCount(trimSpaces(text)) : characterCount(text);
    }

    int m_limit;
    bool m_trimmed;
};

void setCharacterLimit(QLineEdit *box, int maxLength, bool trimmed)
{
    const QValidator *old = box->validator();
    auto *mine = dynamic_cast<const CharacterLimit *>(old);
    if (old && !mine) {
        // A box with a validator of its own keeps it, and the line edit's own limit.
        box->setMaxLength(maxLength > 0 ? maxLength : 32767);
        return;
    }
    // The line edit's own limit counts code units: the validator counts characters instead.
    box->setMaxLength(32767);
    box->setValidator(maxLength > 0 ? new CharacterLimit(box, maxLength, trimmed) : nullptr);
    delete mine;
}

} // namespace

void limitLength(QWidget *textBox, int maxLength)
{
    if (auto *e = qobject_cast<QLineEdit *>(textBox))
        setCharacterLimit(e, maxLength, false);
    else if (auto *m = qobject_cast<MemoBox *>(textBox))
        m->setMaxLength(maxLength);
    else if (auto *c = qobject_cast<QComboBox *>(textBox); c && c->lineEdit())
        setCharacterLimit(c->lineEdit(), maxLength, false);
}

void limitTrimmedLength(QLineEdit *box, int maxLength)
{
    setCharacterLimit(box, maxLength, true);
}

int lengthLimit(const QWidget *textBox)
{
    const QLineEdit *line = qobject_cast<const QLineEdit *>(textBox);
    if (auto *c = qobject_cast<const QComboBox *>(textBox))
        line = c->lineEdit();
    if (line) {
        auto *limit = dynamic_cast<const CharacterLimit *>(line->validator());
        return limit ? limit->limit() : 0;
    }
    if (auto *m = qobject_cast<const MemoBox *>(textBox))
        return m->maxLength();
    return 0;
}

bool AttachBalloonTips(const QList<std::pair<QWidget *, QString>> &tips)
{
    if (Settings::value("Data", "UseToolTips", "True") != "True")
        return false;
    for (const auto &[widget, tip] : tips) {
        if (widget)
            widget->setToolTip(tip);
    }
    return true;
}

EnhancedButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new EnhancedButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QWidget *sharedButtonPlace(QWidget *first, QWidget *second)
{
    auto *place = new QWidget(first->parentWidget());
    place->setObjectName(first->objectName() + QStringLiteral("Place"));
    auto *grid = new QGridLayout(place);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(first, 0, 0);
    grid->addWidget(second, 0, 0);
    keepPlaceWhenHidden(first);
    keepPlaceWhenHidden(second);
    place->setSizePolicy(first->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return place;
}

namespace {

// Keeps its first button at its designed distance from the window's top, wherever the layout that
// holds the column puts it.
class ButtonColumn : public QWidget
{
public:
    ButtonColumn(const QList<QWidget *> &buttons, int firstTop, int pitch)
        : m_firstTop(firstTop)
    {
        int height = 0;
        for (QWidget *button : buttons)
            height = qMax(height, button->sizeHint().height());
        // The design's 375 twips high where the font leaves room, the pitch kept all the same.
        height = qMin(qMax(height, twipsToPixels(375)), pitch);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, firstTop, 0, 0);
        column->setSpacing(pitch - height);
        for (QWidget *button : buttons) {
            button->setFixedHeight(height);
            keepPlaceWhenHidden(button);
            column->addWidget(button);
        }
        column->addStretch(1);
    }

protected:
    void moveEvent(QMoveEvent *) override { follow(); }
    void showEvent(QShowEvent *) override { follow(); }

private:
    void follow()
    {
        // The window the column belongs to: a child window of the main window, or one of its own.
        QWidget *form = parentWidget();
        while (form && !form->isWindow() && !qobject_cast<QMdiSubWindow *>(form->parentWidget()))
            form = form->parentWidget();
        if (!form)
            return;
        const int top = qMax(0, m_firstTop - mapTo(form, QPoint()).y());
        QMargins margins = layout()->contentsMargins();
        if (margins.top() == top)
            return;
        margins.setTop(top);
        layout()->setContentsMargins(margins);
    }

    int m_firstTop;
};

} // namespace

QWidget *makeButtonColumn(const QList<QWidget *> &buttons, int firstTopTwips, int pitchTwips)
{
    return new ButtonColumn(buttons, twipsToPixels(firstTopTwips), twipsToPixels(pitchTwips));
}

QLineEdit *makeLineEdit(const QString &name, int maxLength)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    if (maxLength > 0)
        limitLength(box, maxLength);
    return box;
}

MemoBox *makeMemo(const QString &name)
{
    auto *box = new MemoBox;
    box->setObjectName(name);
    return box;
}

NumberBox *makeNumberBox(const QString &name, double minimum, double maximum, int decimals)
{
    auto *box = new NumberBox(minimum, maximum, decimals);
    box->setObjectName(name);
    return box;
}

QCheckBox *makeCheckBox(const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

QFrame *makeDeletedMarker()
{
    auto *marker = new QFrame;
    marker->setObjectName(QStringLiteral("shpDelete"));
    marker->setFixedSize(16, 16);
    marker->setAutoFillBackground(true);
    return marker;
}

void drawRoundedOutline(QWidget *on, const QColor &border, QRect around)
{
    if (!around.isValid())
        around = on->rect();
    QPainter p(on);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(QRectF(around).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

namespace {

class RoundedFrame : public QWidget
{
public:
    RoundedFrame(const QColor &border, QWidget *parent)
        : QWidget(parent)
        , m_border(border)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        markAsFrame(this);
    }

protected:
    void paintEvent(QPaintEvent *) override { drawRoundedOutline(this, m_border); }

private:
    QColor m_border;
};

} // namespace

namespace {

// The caption broken at the blank that leaves its longer line shortest; a single word stays.
QString onTwoLines(const QString &caption, const QFontMetrics &metrics)
{
    QString best = caption;
    int widest = metrics.horizontalAdvance(caption);
    for (qsizetype at = caption.indexOf(' '); at >= 0; at = caption.indexOf(' ', at + 1)) {
        const QString first = caption.left(at);
        const QString second = caption.mid(at + 1);
        const int width = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (width < widest) {
            widest = width;
            best = first + '\n' + second;
        }
    }
    return best;
}

// A tab a little taller than the style makes it: a caption on two lines drawn lower on a tab not
// chosen would otherwise reach down to the page's border.
class RoomyTabStyle : public QProxyStyle
{
public:
    explicit RoomyTabStyle(QObject *owner)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        setParent(owner);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_TabBarTabVSpace)
            return value + 2 * QProxyStyle::pixelMetric(PM_TabBarTabShiftVertical, option, widget) + 2;
        return value;
    }
};

// Fits the captions again whenever the tab control's width changes.
class TabCaptionFit : public QObject
{
public:
    explicit TabCaptionFit(QTabWidget *tabs)
        : QObject(tabs)
        , m_tabs(tabs)
        , m_font(tabs->tabBar()->font())
    {
        tabs->tabBar()->setStyle(new RoomyTabStyle(tabs->tabBar()));
        for (int i = 0; i < tabs->count(); ++i)
            m_captions.append(tabs->tabText(i));
        tabs->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize
            && static_cast<QResizeEvent *>(event)->size().width()
                   != static_cast<QResizeEvent *>(event)->oldSize().width())
            fit();
        return false;
    }

private:
    // The largest font, down to the smallest caption size, at which the captions fit, on one line where they can.
    void fit()
    {
        QTabBar *bar = m_tabs->tabBar();
        bar->setElideMode(Qt::ElideNone);
        bar->setUsesScrollButtons(false);
        const int room = m_tabs->width();
        const int largest = m_font.pointSize() > 0 ? m_font.pointSize() : 9;
        for (int size = largest; size >= int(kSmallestCaption); --size) {
            QFont font = m_font;
            font.setPointSize(size);
            bar->setFont(font);
            for (const bool twoLines : {false, true}) {
                for (int i = 0; i < m_captions.size() && i < bar->count(); ++i)
                    bar->setTabText(i, twoLines ? onTwoLines(m_captions.at(i), bar->fontMetrics()) : m_captions.at(i));
                if (bar->sizeHint().width() <= room)
                    return;
            }
        }
        bar->setUsesScrollButtons(true);
    }

    QTabWidget *m_tabs;
    QFont m_font;
    QStringList m_captions;
};

} // namespace

void fitTabCaptions(QTabWidget *tabs)
{
    // Once per control: it keeps following the width.
    if (tabs->property("zervTabCaptionsFit").toBool())
        return;
    tabs->setProperty("zervTabCaptionsFit", true);
    new TabCaptionFit(tabs);
}

QWidget *makeRoundedFrame(const QString &name, const QColor &border, QWidget *parent)
{
    auto *frame = new RoundedFrame(border, parent);
    frame->setObjectName(name);
    frame->lower();
    return frame;
}

void setBackColour(QWidget *window, const QColor &colour)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void setForeColour(QWidget *textBox, const QColor &colour)
{
    QPalette palette = textBox->palette();
    palette.setColor(QPalette::Text, colour);
    textBox->setPalette(palette);
}

void paintDeletedMarker(QWidget *marker, bool deleted)
{
    QPalette palette = marker->palette();
    palette.setColor(QPalette::Window, deleted ? QColor(Qt::red) : QColor(0xC0, 0xC0, 0xC0));
    marker->setPalette(palette);
}

namespace {

class RowsByKeys : public QObject
{
public:
    RowsByKeys(QAbstractItemView *view, RowTaking taking)
        : QObject(view)
        , m_view(view)
        , m_taking(taking)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = key->key();
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Space))
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid()) { // a cell editor open takes the keys itself
            if (m_taking == RowTaking::Click)
                emit m_view->clicked(current);
            else
                emit m_view->doubleClicked(current);
        }
        return true;
    }

private:
    QAbstractItemView *m_view;
    RowTaking m_taking;
};

} // namespace

void takeRowsByKeys(QAbstractItemView *view, RowTaking taking)
{
    new RowsByKeys(view, taking);
    keepFocusFrame(view);
}

QComboBox *makeComboBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    sizeByWidestRows(box);
    return box;
}

namespace {

// Sizes its combo box from the widest of its rows once it holds many.
class WidestRowSizer : public QObject
{
public:
    explicit WidestRowSizer(QComboBox *box)
        : QObject(box)
        , m_box(box)
    {
        setObjectName(QStringLiteral("widestRowSizer"));
        QAbstractItemModel *model = box->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &WidestRowSizer::resize);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &WidestRowSizer::resize);
        connect(model, &QAbstractItemModel::modelReset, this, &WidestRowSizer::resize);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            resize();
        return false;
    }

private:
    // Fewer rows than this are measured by Qt itself, every one.
    static constexpr int ManyRows = 100;
    // The rows measured exactly: kerning and shaping move a width only a little from its estimate.
    static constexpr int Measured = 12;

    void resize()
    {
        const int count = m_box->count();
        if (count < ManyRows) {
            if (m_sized) {
                m_sized = false;
                m_box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
                m_box->setMinimumContentsLength(0);
                m_box->setIconSize(m_iconSize);
            }
            return;
        }
        const QFontMetrics fm = m_box->fontMetrics();
        RoughTextWidth rough(m_box->font());
        std::vector<std::pair<qreal, int>> estimates; // width, row
        estimates.reserve(size_t(count));
        for (int row = 0; row < count; ++row)
            estimates.emplace_back(rough.of(m_box->itemText(row)), row);
        const auto top = estimates.begin() + qMin<qsizetype>(Measured, qsizetype(estimates.size()));
        std::partial_sort(estimates.begin(), top, estimates.end(), std::greater<>());
        int widest = 0;
        for (auto it = estimates.begin(); it != top; ++it)
            widest = qMax(widest, fm.boundingRect(m_box->itemText(it->second)).width());
        // The policy gives the box a length in widths of "X" and keeps an icon's room beside it;
        // these rows have no icons, so that the room shrinks to nothing and the box keeps the
        // height Qt gives it for its text.
        if (!m_sized) {
            m_sized = true;
            m_iconSize = m_box->iconSize();
            m_box->setIconSize(QSize(0, 0));
        }
        const int x = qMax(1, fm.horizontalAdvance(QLatin1Char('X')));
        const int room = qMax(x, widest - 4);
        m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_box->setMinimumContentsLength((room + x - 1) / x);
    }

    QComboBox *m_box;
    QSize m_iconSize;
    bool m_sized = false;
};

} // namespace

void sizeByWidestRows(QComboBox *box)
{
    if (!box->findChild<QObject *>(QStringLiteral("widestRowSizer"), Qt::FindDirectChildrenOnly))
        new WidestRowSizer(box);
}

void fillList(QListWidget *list, const QStringList &texts)
{
    fillList(list, texts, std::none_of(texts.cbegin(), texts.cend(), [](const QString &t) {
                 return t.contains(u'\n') || t.contains(QChar::LineSeparator);
             }));
}

void fillList(QListWidget *list, const QStringList &texts, bool oneLineEach)
{
    list->clear();
    list->setUniformItemSizes(oneLineEach);
    list->addItems(texts);
}

CurrencyBox *makeCurrencyBox(const QString &name)
{
    auto *box = new CurrencyBox;
    box->setObjectName(name);
    box->setRange(-1e12, 1e12);
    box->setDecimals(2);
    return box;
}

Grid *makeGrid(const QString &name, const QStringList &headings, const QList<int> &widthsTwips)
{
    auto *grid = new Grid(headings, widthsTwips);
    grid->setObjectName(name);
    return grid;
}

} // namespace zerv

namespace zerv {

DateCombo *makeOptionalDate(const QString &name, const QString &noDateText)
{
    auto *box = new DateCombo;
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd MMMM, yyyy"));
    box->allowNoDate(noDateText);
    return box;
}

void fitCaptionToPlace(QWidget *control)
{
    auto *label = qobject_cast<QLabel *>(control);
    const auto fits = [control, label] {
        if (control->sizeHint().width() > control->width())
            return false;
        return !label || label->fontMetrics().height() <= control->height();
    };
    QFont font = control->font();
    while (font.pointSizeF() > kSmallestCaption && !fits()) {
        font.setPointSizeF(qMax(kSmallestCaption, font.pointSizeF() - 0.5));
        control->setFont(font);
    }
}

void letHiddenButtonsGiveWay(QWidget *pad)
{
    for (QPushButton *button : pad->findChildren<QPushButton *>()) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        button->setSizePolicy(policy);
    }
}

} // namespace zerv

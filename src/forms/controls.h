#pragma once

#include "forms/typednumber.h"
#include "platform/boxcaption.h"
#include "platform/dateedit.h"

#include <QCheckBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QColor;
class QAbstractItemView;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QTabWidget;

#include <functional>
#include <utility>

namespace zerv {

class Grid;

// The control kinds the form services recognise. Windows build their controls from these classes
// (and from the plain Qt check boxes, labels, line edits, combo boxes and tab widgets); the button
// modes act only on the two button kinds, so a window's record buttons are EnhancedButtons.

// The enhanced command button: nearly every button of a window.
class EnhancedButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int stateColour READ stateColour WRITE setStateColour)
public:
    explicit EnhancedButton(const QString &text = {}, QWidget *parent = nullptr);

    // A colour number (0x00BBGGRR) a window gives the button to show a state (the layer buttons
    // of the pads: 0 on, 255 off), shown as a swatch on its face. -1, the default: none.
    int stateColour() const { return m_stateColour; }
    void setStateColour(int colour);

    // A row short of room narrows the button down to its caption, never below it.
    QSize minimumSizeHint() const override;

    // A caption wider than a face of its design's size shows whole: on a second line where the
    // face is tall enough, else in a smaller font. The font it shows in, and the room it has.
    QFont captionFont() const;
    QRect captionRoom() const;
    // How a caption is set within its room.
    static constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool captionFitsOnOneLine() const;

    int m_stateColour = -1;
};

// The 3-D command button: the hidden close button cmdEscape and a few tool buttons.
class CommandButton3D : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton3D(const QString &text = {}, QWidget *parent = nullptr);
};

// Each paragraph of a multi-line box reads from the side its text starts on: one whose first letter
// is of a right-to-left script (Arabic, Hebrew) starts at the right, as it is shown or typed.
void followTextDirection(QPlainTextEdit *box);

// A long-text box with a length limit that stops further typing and cuts pasted text. Its
// paragraphs read from the side they start on (followTextDirection).
class MemoBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoBox(QWidget *parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    // 0: no limit.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }

protected:
    // A frame while the box has the focus, read-only or not (paintFocusFrame).
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void enforceLimit();
    int m_maxLength = 0;
    bool m_cutting = false;
};

// Money: the currency symbol of the setting Data/CurrencySymbol in front, two decimals. A cost or
// value: a negative amount typed is refused.
class CurrencyBox : public TypedNumberBox
{
    Q_OBJECT
public:
    explicit CurrencyBox(QWidget *parent = nullptr);
    void setSymbol(const QString &symbol) { setPrefix(symbol); }
    QString symbol() const { return prefix(); }
};

// Plain numbers; range and decimals as the window needs them.
class NumberBox : public TypedNumberBox
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);
    NumberBox(double minimum, double maximum, int decimals, QWidget *parent = nullptr);

    // For a figure that may be small (0.00135): the box keeps it to twelve places and shows the
    // places it needs, three significant digits and never fewer than `least` places.
    void showPlacesNeeded(int least = 2);

protected:
    QString textFromValue(double value) const override;

private:
    int m_leastPlaces = -1; // below 0: the box's decimals, as usual
};

// A figure with the places it needs: three significant digits, at least `least` places, trailing
// zeros beyond them dropped (0.0027, 0.00135, 0.03, 12.35).
QString placesNeededText(double value, int least, const QLocale &locale);

// A link that turns a page, as a button does: a click, or Tab to it (its link shows the focus) and
// Space or Return, emits linkActivated.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &caption, QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A check box whose caption wraps over several lines within the width the layout gives it, as a
// narrow column of options needs.
class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit WrappingCheckBox(const QString &caption, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    // The indicator's width with the gap after it, and the caption's rectangle at a width.
    int indicatorRoom() const;
    QRect captionRect(int width) const;
};

// The date box of the windows (the shared date control, platform/dateedit.h). Unless the box may
// hold no date, it shows today until the window gives it a date of its own.
class DateCombo : public DateEdit
{
    Q_OBJECT
public:
    explicit DateCombo(QWidget *parent = nullptr);
    // Shows the date unless the window has already given the box a date of its own.
    void setDefaultDate(const QDate &date);

private:
    bool m_dateGiven = false;
    bool m_settingDefault = false;
};

enum class ControlKind {
    Other,
    EnhancedButton,
    CommandButton3D,
    CheckBox,
    Label,
    TextBox, // QLineEdit, QPlainTextEdit (MemoBox), QTextEdit
    ComboBox,
    TabControl, // QTabWidget
    Grid,       // zerv::Grid
    CurrencyBox,
    NumberBox,
    DateCombo,
};

ControlKind controlKind(const QWidget *widget);

// Visits every control of the window (also inside frames, tab pages and scroll areas), in the
// window's child order; does not descend into a control's own parts (a combo box's line edit) nor
// into other windows (dialogs, MDI children).
void forEachControl(QWidget *window, const std::function<void(QWidget *)> &visit);

// The text of a text box or combo box, and setting it.
QString controlText(const QWidget *widget);
void setControlText(QWidget *widget, const QString &text);

// Wide enough at least to show the text whole (a number of its widest digits, a longest name).
void keepRoomFor(QLineEdit *box, const QString &widest);
void keepRoomForDigits(QLineEdit *box, int digits);

// Stops typing beyond the limit in a line edit, editable combo box or MemoBox (pasted text is cut
// too). The limit counts characters as a store's cut does (an emoji is one), never half of one;
// 0 lifts it.
void limitLength(QWidget *textBox, int maxLength);
// The same for a box whose text is stored trimmed, then cut: the limit counts the text without its
// leading and trailing blanks, so blanks typed first take no room from it.
void limitTrimmedLength(QLineEdit *box, int maxLength);
// The limit a box was given (0: none).
int lengthLimit(const QWidget *textBox);

// Attaches tool tips ("balloon tips") when the setting Data/UseToolTips is exactly "True"
// (its default); returns whether they were attached.
bool AttachBalloonTips(const QList<std::pair<QWidget *, QString>> &tips);

// An enhanced button with its role name (cmdSave ...) and caption.
EnhancedButton *makeButton(const QString &name, const QString &caption, QWidget *parent = nullptr);
// One place in a row of buttons for two buttons that are shown one at a time (Save where Add is,
// Cancel where Edit is): the place is as big as the larger, so neither moves when they swap and no
// other button moves when both hide. Put the returned place in the row instead of the two.
QWidget *sharedButtonPlace(QWidget *first, QWidget *second);

// A column of buttons as a window's design stands them: the first `firstTopTwips` from the top of
// the window, each next one `pitchTwips` below the one before, however many of them show.
QWidget *makeButtonColumn(const QList<QWidget *> &buttons, int firstTopTwips, int pitchTwips);

// Controls with their names, as the windows build them. A bound field's width limits typing; a
// maxLength here is for a box that no field binding covers.
QLineEdit *makeLineEdit(const QString &name, int maxLength = 0);
MemoBox *makeMemo(const QString &name);
NumberBox *makeNumberBox(const QString &name, double minimum, double maximum, int decimals = 0);
QCheckBox *makeCheckBox(const QString &name, const QString &caption);
// An editable combo box, sized as sizeByWidestRows says.
QComboBox *makeComboBox(const QString &name);

// A list whose rows are taken by a double click (or, Click, by a single click) takes the current
// row by Return, Enter or Space too: the keys report the view's doubleClicked (clicked) for it.
// The list shows a frame while it has the focus, an empty one too.
enum class RowTaking { DoubleClick, Click };
void takeRowsByKeys(QAbstractItemView *view, RowTaking taking = RowTaking::DoubleClick);
// Once the box holds many rows (a list of every process ...), its width comes from the few rows a
// quick estimate finds widest, measured, instead of from Qt measuring every row when the window
// first shows; it still shows its widest row whole. Follows the box's rows and font from then on.
void sizeByWidestRows(QComboBox *box);
// Puts the texts into the list in place of what it held, laid out once: its rows share one height
// (none of the texts breaks its line), so a list of thousands is not measured row by row. A caller
// that read the texts itself may say whether each holds one line.
void fillList(QListWidget *list, const QStringList &texts);
void fillList(QListWidget *list, const QStringList &texts, bool oneLineEach);
// A money box of two decimals, wide enough for any sum a window shows.
CurrencyBox *makeCurrencyBox(const QString &name);
// A grid with its headings and, optionally, column widths in twips.
Grid *makeGrid(const QString &name, const QStringList &headings, const QList<int> &widthsTwips = {});
// A date box shown as "dd MMMM, yyyy" that may hold no date, showing noDateText then.
DateCombo *makeOptionalDate(const QString &name, const QString &noDateText);
// The small square shpDelete that shows whether the record shown is marked deleted.
QFrame *makeDeletedMarker();
// Red for a record marked deleted, grey otherwise.
void paintDeletedMarker(QWidget *marker, bool deleted);

// The rounded outline drawn around a group of controls, within `around` (the whole widget when
// that is not valid).
void drawRoundedOutline(QWidget *on, const QColor &border, QRect around = QRect());
// A design's rounded rectangle around a group of controls: only a drawing, beneath them, letting
// the mouse through to them.
QWidget *makeRoundedFrame(const QString &name, const QColor &border, QWidget *parent);
// A window's back colour, which its labels share (they draw no background of their own).
void setBackColour(QWidget *window, const QColor &colour);
// The colour of the text typed and shown in a text box.
void setForeColour(QWidget *textBox, const QColor &colour);
// A label or check box at its designed place whose caption the screen font makes wider than the
// place (or a label's line taller): its font shrinks until the caption fits, half a point at a
// time, to 6 points at the least.
void fitCaptionToPlace(QWidget *control);
// Every caption of the tab control shows whole in the control's width, as its design asks: the
// captions take a second line and, where that is still too wide, a smaller font, never below 6
// points; the strip scrolls only past that. Follows the control's width from then on. Call it after
// the screen settings, which give the strip its font and captions.
void fitTabCaptions(QTabWidget *tabs);
// A pad swaps whole tool sets by mode: the tools it hides give up their room, so the pad keeps its size.
void letHiddenButtonsGiveWay(QWidget *pad);

} // namespace zerv

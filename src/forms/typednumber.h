#pragma once

#include <QDoubleSpinBox>
#include <QString>

#include <functional>
#include <optional>

class QLocale;

namespace zerv {

// A number as the user typed it in the locale: blanks around it, an optional sign, digits with the
// group separator only between the locale's own groups (three and three; three, then two in
// en_IN: 12,34,567) or none at all, and at most one decimal point. Full-width forms (an input
// method's "１２，５００") read as the characters they stand for; where the locale's own decimal
// point and group separator are neither "." nor "," (Arabic's "٫" and "٬"), "." and "," read as
// them too. Another locale's grouping is
// not read: in en_IN "250,000" is refused, as "2,500,00" is.
// Rounded to `places` decimals as its digits read, a half away from zero (1.005 gives 1.01, not
// the 1.00 of the nearest binary double); a negative `places` keeps every digit. None for anything
// else: "1e5", "1,2,3", "12-", "0x10", "inf".
std::optional<double> readTypedNumber(const QString &text, const QLocale &locale, int places = -1);

// What the number and money boxes share: the box reads its text with readTypedNumber, rounded to
// the places it shows, and takes it only within its range (and not below 0 where it takes no
// negative figure); an empty box holds 0 (or none, in a box that may hold no number). A box with a
// symbol in front (money's) takes the symbol typed again before the figure. Any other
// text stays as typed, also when the box loses the focus or its page is left, while the box keeps
// its last number: the window's save then refuses it (checkTypedNumbers) rather than store another
// number than the one shown. The text the box shows for its number is always taken, so a stored
// figure shown is never refused.
class TypedNumberBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // Why the box's text is not taken, as the message says it; empty when it is.
    QString refusal() const;
    // A cost, value, rate or quantity: a negative figure typed is refused (the program may still
    // show one, as a depreciation can be). Money boxes take none from the start.
    void setAcceptsNegative(bool accepts) { m_acceptsNegative = accepts; }
    bool acceptsNegative() const { return m_acceptsNegative; }

    // Room for the widest figure of the range as shown, group separators and all.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Refused { None, NotANumber, OtherCurrency, Negative, OutOfRange };
    struct Reading
    {
        double value = 0;
        Refused refused = Refused::None;
        QString text; // the figure as typed, the box's symbol taken off
    };
    Reading read(const QString &shown) const;
    // The message for a text refused, naming the box by the caption beside it (boxCaption).
    QString refusalText(const Reading &reading) const;
    // Runs the spin box's own handling, which puts the last number back over a refused text, and
    // then shows the text as it was typed.
    void keepTypedText(const std::function<void()> &handling);
    // The spin box's own hint measures the range's ends cut to 18 characters: what it left out.
    int uncountedWidth() const;

    bool m_acceptsNegative = true;
};

// Every number and money box of the window that the user can type into holds a number it takes.
// The first that does not is refused with its message, brought to the front (its tab page) and
// given the focus with its text selected; false then.
bool checkTypedNumbers(QWidget *window);

} // namespace zerv

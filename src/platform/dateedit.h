#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace zerv {

// The one date box of the program, with a drop-down calendar. It accepts 1 Jan 1900 to
// 31 Dec 2099 and may hold no date (it then shows a text of its own). What the user types is
// taken as a whole: a complete date ("31/03/2027", "31-3-27", "31032027", "31 March 2027") is
// the date, exactly, as soon as it is typed; anything else is refused with a message when the box
// is left or Enter is pressed, and the box goes back to the date it held. Emptied, a box that may
// hold no date holds none. The calendar of an empty box opens on today's month.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    static QDate firstDate() { return QDate(1900, 1, 1); }
    static QDate lastDate() { return QDate(2099, 12, 31); }

    // The date a typed text stands for (day first; a two-digit year is 1930 to 2029), or an
    // invalid date. wholeYear: only texts that give the year in four digits.
    static QDate parseTyped(const QString &text, bool wholeYear = false);

    // Lets the box hold no date: it then shows the text instead of a date and hands back no date,
    // so that a field without a date stays without one.
    void allowNoDate(const QString &text);
    bool allowsNoDate() const { return m_allowsNoDate; }
    void clearDate();
    bool hasDate() const;
    // The date shown; invalid when the box holds none.
    QDate dateOrNull() const { return hasDate() ? date() : QDate(); }
    // The date, or no date for an invalid one (in a box that allows none).
    void setDateOrNull(const QDate &date);
    // The accepted range, with the place of "no date" below it when the box allows none.
    void resetRange();

    // Takes what was typed: the date it stands for, no date for an emptied box that may hold
    // none; otherwise tells the user and shows the date held before. False when refused.
    bool commitTyping();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsNoDateText() const;
    bool isNoDateText(const QString &text) const;

    bool m_allowsNoDate = false;
    bool m_refusing = false;
    QDate m_heldDate; // the date the box held when typing began
    bool m_typing = false;
};

} // namespace zerv

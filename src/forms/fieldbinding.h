#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace zerv {

class RecordHandle;
struct FieldDef;

// One row's values by field name (letter case ignored), as a store or a window reads them. A Null
// field, and a field the row does not have, reads as an invalid QVariant.
class RecordValues
{
public:
    // The row the handle stands on; throws DbError when it stands on none.
    static RecordValues fromHandle(const RecordHandle &rs);
    // A row read by a query of its own: its key, and each field's stored value converted as a
    // handle converts it.
    static RecordValues fromStored(qint64 rowId, const QList<const FieldDef *> &fields, const QVariantList &stored);

    qint64 rowId() const { return m_rowId; }
    QVariant value(const QString &field) const { return m_values.value(field.toLower()); }
    bool isNull(const QString &field) const;
    void insert(const QString &field, const QVariant &value) { m_values.insert(field.toLower(), value); }
    bool operator==(const RecordValues &other) const = default;

private:
    qint64 m_rowId = 0;
    QHash<QString, QVariant> m_values;
};

// A store's record: its row key and its row's values as read.
struct StoredRecord
{
    qint64 rowId = 0;
    RecordValues fields;
    QVariant value(const QString &column) const { return fields.value(column); }
    // The column's text, trimmed; empty when it is Null.
    QString trimmedText(const QString &column) const;
    bool isDeleted() const;
};

// A store's read of one record: the handle under the index, left on the row at rowId. False while
// no model is open, or when the row is gone.
bool goToStoredRow(RecordHandle &rs, const QString &index, qint64 rowId);

// The record (a StoredRecord) of the row at rowId, as goToStoredRow finds it.
template<typename Record>
std::optional<Record> readStoredRecord(RecordHandle &rs, const QString &index, qint64 rowId)
{
    if (!goToStoredRow(rs, index, rowId))
        return std::nullopt;
    Record record;
    record.rowId = rowId;
    record.fields = RecordValues::fromHandle(rs);
    return record;
}

// A save that was handed the row as the window showed it refuses (DbError::Conflict, with the
// record windows' message) when the handle's row is no longer so: another user changed it meanwhile.
void refuseChangedSinceShown(const RecordHandle &rs, const std::optional<RecordValues> &shown);
// The same for a row read another way: `now` is the row as it stands.
void refuseChangedSinceShown(const RecordValues &now, const std::optional<RecordValues> &shown);
// The same for the row of a model table at rowId, read through the table's shared handle; a row
// gone since it was shown is refused too. Nothing is checked without `shown`. A row shown as none
// (rowAsShown of a missing row) refuses a row that is there now (rowId above 0).
void refuseRowChangedSinceShown(const QString &table, qint64 rowId, const std::optional<RecordValues> &shown);
// The row of a model table at rowId as the check above reads it; none (rowId 0, no values) when
// the table holds no such row.
RecordValues rowAsShown(const QString &table, qint64 rowId);
// That refusal, for a save that found the change itself (the row shown is gone, or another read differs).
[[noreturn]] void throwChangedSinceShown();

// How a box's content is stored in its field.
enum class FieldRule {
    AsIs,    // the text as it stands
    Trim,    // trimmed
    CutTrim, // cut to the width, then trimmed
    Number,  // the number in the box; a text that reads as no number is refused (DbError)
    Flag,    // 1 when checked, else 0
    YesNo,   // true or false
    Colour,  // a colour number (0x00BBGGRR)
    Date,    // the date in the box
};

// A field's storage rule, stated once: a bound box stops typing at the width and the save cuts to it.
struct FieldBindingDef
{
    QString field;
    FieldRule rule = FieldRule::Trim;
    int width = 0;  // CutTrim: the characters kept
    QVariant empty{}; // stored for a text box empty after trimming; unset: Null (AsIs: the text as it stands)
};

// What a box's content is stored as under the rule.
QVariant storedValue(const FieldBindingDef &def, const QVariant &boxValue);

// The column named (in any case) among a store's columns; DbError with `refusal` ("%1" the name)
// for a column the store does not write.
const FieldBindingDef &findColumn(const QList<FieldBindingDef> &columns, const QString &name, const char *refusal);

// A box's content: text for a text or combo box, bool for a check box, the number of a number or
// currency box, the date of a date box (invalid without one), the colour of a colour chooser
// (invalid without one); invalid for any other control.
QVariant boxContent(const QWidget *box);

// What a window's own boxes showed, so that a save hands back only what the user changed.
class ShownBoxes
{
public:
    // Remembers the box's content as it stands now (after it was shown).
    void remember(QWidget *box);
    void forget() { m_shown.clear(); }
    // Whether the box holds something else than it was shown with; a box never remembered has changed.
    bool changed(const QWidget *box) const;
    // The box's text when it changed, else none.
    std::optional<QString> changedText(const QWidget *box) const;

private:
    QHash<const QWidget *, QVariant> m_shown;
};

// How a check box shows its field.
enum class CheckRule {
    OnlyOne,     // checked when the value is 1 (or true); Null unchecked
    AnyButFalse, // unchecked when the value is false or 0; Null checked
};

// A box bound to a field: a text box, memo box, combo box, check box, number, currency or date
// box, or a colour chooser.
struct FieldBinding
{
    QWidget *control = nullptr;
    FieldBindingDef def;
    QString placeholder;      // shown for a Null field (a number box: the number, 0 when empty)
    bool trimShown = false;   // the text shown without blanks around it
    CheckRule check = CheckRule::OnlyOne;
    // What the last show put into the box.
    bool shownNull = false;
    bool wasShown = false;
    QVariant shown;
};

// The field bindings of one window. Showing puts each field into its box (a Null field as the
// placeholder; a date box keeps its date). What is handed back for saving leaves out every box that
// still shows what a Null field was shown as: the field keeps its Null. A colour chooser holding no
// colour keeps the stored colour.
class FieldBindings
{
public:
    // Binds the box; a width limits typing in a line edit or memo box.
    FieldBinding &bind(QWidget *control, const FieldBindingDef &def, const QString &placeholder = {});
    void bindCheck(QWidget *checkBox, const FieldBindingDef &def, CheckRule rule);

    void show(const RecordValues &row);
    // Forgets what was shown (a window about to add a record): every box is handed back.
    void forgetShown();
    // A window that puts its own text in a box after show (a note for an empty field): that text
    // is what was shown, so left alone it is not written back.
    void noteShown(QWidget *control);

    // Field and box content, in binding order (text; bool for a check box; number; date; colour).
    // A list box still showing its placeholder hands back an empty text: a placeholder is no value.
    // changedOnly: the boxes the user changed since the last show only.
    QList<QPair<QString, QVariant>> boxValues(bool changedOnly = false) const;
    // Field and the value to store, by each field's rule.
    QList<QPair<QString, QVariant>> storedValues() const;
    // The same for the boxes the user changed since the last show only (every box after
    // forgetShown): a field left as shown is never written back.
    QList<QPair<QString, QVariant>> changedBoxValues() const;
    QList<QPair<QString, QVariant>> changedStoredValues() const;

    const QList<FieldBinding> &all() const { return m_bindings; }

private:
    QList<QPair<QString, QVariant>> toStored(const QList<QPair<QString, QVariant>> &boxes) const;
    QList<FieldBinding> m_bindings;
};

// Makes the window's data boxes typeable or read-only: line edits, memo boxes, number, currency and
// date boxes become read-only, check boxes, combo boxes and colour choosers take no input (they keep
// their look). Buttons, grids and tab bars are not touched, nor a box marked keepReadOnly.
void setBoxesEditable(QWidget *window, bool editable);
// Marks a box that is never typed into (it only shows something) and makes it read-only.
void keepReadOnly(QWidget *box);

} // namespace zerv

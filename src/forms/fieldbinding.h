#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QWidget;

namespace zerv {

class RecordHandle;
struct FieldDef;

// One row's values by field name (letter case ignored), as a store or a window reads them. A Null
// field, and a field the row does not have, reads as an invalid QVariant. Read from a handle, it
// also knows its table and when it was read, so that a change found since can be told as this
// program's own (another window's) or another copy's; two rows compare by key and values only.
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
    // The fields (lower case) that hold something else in the other row, or that only one holds.
    QStringList fieldsDiffering(const RecordValues &other) const;
    bool operator==(const RecordValues &other) const { return m_rowId == other.m_rowId && m_values == other.m_values; }

    // Where and when it was read: its table (empty when not read from a handle), this connection's
    // change counter and the file's data_version then.
    QString table() const { return m_table; }
    quint64 readAt() const { return m_readAt; }
    qint64 dataVersion() const { return m_dataVersion; }

private:
    qint64 m_rowId = 0;
    QHash<QString, QVariant> m_values;
    QString m_table;
    quint64 m_readAt = 0;
    qint64 m_dataVersion = 0;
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
// record windows' message) where another change since (another copy's, or another window's of this
// copy) touched a field the save writes; a change to other fields is kept and the save goes on.
// Called inside the save's transaction, before it writes: the fields changed since shown are
// remembered, and as the transaction commits a save that changed any of them is refused, leaving
// the model as it was. A row marked deleted or restored since, or another row, is refused at once,
// as is any change when no transaction is open. The message says "another user" only where
// another copy can have made the change.
void refuseChangedSinceShown(const RecordHandle &rs, const std::optional<RecordValues> &shown);
// The same for a row read another way: `now` is the row as it stands (read from a handle: else any
// change is refused at once).
void refuseChangedSinceShown(const RecordValues &now, const std::optional<RecordValues> &shown);
// The same for the row of a model table at rowId, read through the table's shared handle; a row
// gone since it was shown is refused too. Nothing is checked without `shown`. A row shown as none
// (rowAsShown of a missing row) refuses a row that is there now (rowId above 0).
void refuseRowChangedSinceShown(const QString &table, qint64 rowId, const std::optional<RecordValues> &shown);
// The row of a model table at rowId as the check above reads it; none (rowId 0, no values) when
// the table holds no such row.
RecordValues rowAsShown(const QString &table, qint64 rowId);
// That refusal, for a save that found the change itself (the row shown is gone, or another read
// differs); with the row as shown, said as the row's own changes tell (see above).
[[noreturn]] void throwChangedSinceShown();
[[noreturn]] void throwChangedSinceShown(const RecordValues &shown);

// The title a save judges a rename by (RenamesRecord's `held`): the one the window showed, so that
// a title box left as shown renames nothing and keeps a rename made elsewhere meanwhile; `stored`
// when the window showed no such row.
QString titleAsShown(const std::optional<RecordValues> &shown, const QString &field, const QString &stored);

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
    int width = 0;    // CutTrim: the characters kept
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
    QString placeholder;    // shown for a Null field (a number box: the number, 0 when empty)
    bool trimShown = false; // the text shown without blanks around it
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

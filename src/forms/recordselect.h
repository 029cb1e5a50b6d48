#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zerv {

struct ModelHandles;
class RecordHandle;

// The record picker's list: each entry's text, its row in the chosen table (0 when listed from
// another table) and what a choice of it seeks, the stored values of the choice index's key fields
// (none kept where the text is the key).
class PickerEntries
{
public:
    void append(const QString &text, qint64 row);
    void append(const QString &text, const QVariantList &keys, qint64 row);
    void append(const PickerEntries &more);
    void reserve(qsizetype size);
    void clear();
    qsizetype size() const { return m_texts.size(); }
    const QStringList &texts() const { return m_texts; }
    qint64 row(qsizetype i) const { return m_rows.at(i); }
    QVariantList keys(qsizetype i) const;

private:
    QStringList m_texts;
    QList<qint64> m_rows;
    QList<QVariantList> m_keys; // empty while every text is its entry's key
};

// The list and the choice of the record picker, without the window. A kind word picks one model
// table, index and listed field; the list is read from the kind's shared record handle.
class RecordPicker
{
public:
    RecordPicker();
    explicit RecordPicker(ModelHandles &handles);

    // Stores the kind word and the key, both trimmed. The kind is matched exactly, letter case included.
    void SetData(const QString &FileName, const QString &FileKey = {});
    QString kind() const { return m_kind; }
    QString key() const { return m_key; }

    static bool isKind(const QString &kind);
    static QStringList kinds();

    // Fills the list. The handles the fill walks are put back on the index and row they stood on;
    // a handle that stood on no row is left as the kind says (its key's row, or its first row).
    // A failure ends the fill silently, with the entries read so far.
    void FillRecordList();
    const PickerEntries &entries() const { return m_entries; }
    const QStringList &texts() const { return m_entries.texts(); }
    // Whether every entry's text keeps to one line, as the fill found.
    bool oneLineEach() const { return m_oneLineEach; }

    // Chooses the entry at row: the kind's handle is set to the kind's index and stands on the
    // entry's row (on its first row when that row has gone). A row outside the list is no choice
    // and moves nothing. Throws DbError.
    bool choose(int row);
    bool hasChoice() const { return m_chosen >= 0; }
    int chosenRow() const { return m_chosen; }
    // The chosen entry's text; the empty text when no choice was made.
    QString GetData() const;

    // The record handle the kind's choice moves (null for an unknown kind).
    RecordHandle *choiceHandle() const;

    // The first entry that begins with text, letter case ignored; -1 when none or text is empty.
    static int findEntry(const QStringList &entries, const QString &text);

private:
    ModelHandles &m_handles;
    QString m_kind;
    QString m_key;
    PickerEntries m_entries;
    bool m_oneLineEach = true;
    int m_chosen = -1;
};

// The record picker window: lists the records of one kind, finds an entry by its first letters
// and hands the choice back.
//
//     frmRecordSelect picker(this);
//     picker.SetData("departments", currentTitle);
//     picker.exec();
//     const QString chosen = picker.GetData();
//     if (chosen.isEmpty())
//         return;                       // no choice: nothing was moved
//     // session().rsDepartments now stands on the chosen row
class frmRecordSelect : public QDialog
{
    Q_OBJECT

public:
    explicit frmRecordSelect(QWidget *parent = nullptr);

    void SetData(const QString &FileName, const QString &FileKey = {});
    QString GetData() const { return m_picker.GetData(); }
    void GetData(QString &strRetRec) const { strRetRec = m_picker.GetData(); }
    void OnHelp(WId) {}
    const RecordPicker &picker() const { return m_picker; }

    // Fills the list once; the first show does it when the caller has not.
    void Load();

    // Moves the list to the first entry that begins with the box's text (letter case ignored),
    // or back to its top with no selection.
    static void AutoFind(QLineEdit *txtBox, QListWidget *LstBox);

    // Shows a picker for the kind modally; returns the chosen text, empty when none was chosen.
    static QString chooseRecord(const QString &kind, const QString &key = {}, QWidget *parent = nullptr);

    QListWidget *listfrmRecordSelect = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtSearch = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeChoice(int row, bool byEnter);
    // The first entry that begins with the search text, or -1.
    int foundEntry() const;

    RecordPicker m_picker;
    bool m_loaded = false;
};

} // namespace zerv

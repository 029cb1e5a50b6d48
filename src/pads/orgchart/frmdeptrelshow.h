#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordtarget.h"
#include "forms/typedwork.h"

#include <QWidget>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class MemoBox;

// The notes of one link between two named things, kept in internalcomms under the pair. Any pad
// opens one per link: it knows only the two names. Saves only under its own pair, never while the
// model is read-only, and never stores the "No notes on file" filler.
class frmDeptRelShow : public QWidget, public RecordTarget, public TypedWork
{
    Q_OBJECT
public:
    explicit frmDeptRelShow(QWidget *parent = nullptr);

    // Both optional; each one given is kept trimmed. Loads the pair's notes.
    void SetData(const QString &sourceentity = {}, const QString &destinationentity = {});
    void setRecord(const QString &key, const QString &context = {}) override { SetData(key, context); }
    void GetData() {}
    void OnHelp() {}

    void editNotes();
    // False when the notes could not be saved (the pad stays in edit state).
    bool saveNotes();
    void printNotes();
    void quit();
    bool isEditing() const { return m_editing; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_editing; }
    bool saveTypedWork() override { return saveNotes(); }
    void dropTypedWork() override { setBrowse(); }

    QLineEdit *txtSourceEntity = nullptr;
    QLineEdit *txtDestEntity = nullptr;
    MemoBox *txtNotes = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdfrmPickQuit = nullptr;

private:
    void loadNotes();
    void setBrowse();

    QString m_source;
    QString m_destination;
    bool m_editing = false;
    RecordValues m_shownRow; // the pair's row as shown (none when there was none)
    ShownBoxes m_shownBoxes;
};

} // namespace zerv

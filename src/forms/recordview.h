#pragma once

#include "forms/recordtarget.h"

#include <QString>
#include <QWidget>

namespace zerv {

class CommandButton3D;

// RecordView: the frame of a window that shows and edits one part of the one record it was opened
// for (the department views, the colours window). The opener hands it the record (setRecord) and
// shows it; the first show loads it. Edit makes the boxes typeable, Save writes through writeView(),
// leaving while editing asks leaveQuestion() (Yes saves), Escape and Close close the child window.
// Outside edit the boxes are read-only unless the window says otherwise.
//
//   class frmDeptSWOT : public RecordView
//   {
//       void loadView() override;        // caption, the record read through its store and shown
//       bool writeView() override;       // the store's save; false keeps the edit
//   };
class RecordView : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    void setRecord(const QString &key, const QString &context = {}) override;
    // The record's key and the opener's context, trimmed.
    QString recordKey() const { return m_key; }
    QString recordContext() const { return m_context; }

    // The load (loadView, boxes read-only, access keys). The first show loads a view not yet loaded;
    // it runs once.
    void load();
    bool isEditing() const { return m_editing; }
    // Edit (while the model may be changed), Save (false when the view stays in edit: refused or
    // failed, or not editing), Close.
    bool editView();
    bool saveView();
    void closeWindow();
    // While editing asks leaveQuestion(); Yes saves. False when the view stays in edit state.
    bool confirmLeave();

protected:
    explicit RecordView(const QString &tag, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void setReadOnlyOutsideEdit(bool readOnly) { m_readOnlyOutsideEdit = readOnly; }
    // The hidden cmdEscape ("Close"): clicked (Escape), it closes the window.
    CommandButton3D *makeEscapeButton();

    // Hooks.
    virtual void loadView() = 0;
    // Before the edit state: false refuses it.
    virtual bool beginEdit() { return true; }
    // Writes the view; false keeps the edit state (it said why).
    virtual bool writeView() = 0;
    virtual void afterSave() {}
    // The buttons of browse and edit state; default: the button modes.
    virtual void showBrowseButtons();
    virtual void showEditButtons();
    // The question asked when the view is left while editing; empty: nothing is asked.
    virtual QString leaveQuestion() const;
    // Whether leaving the view for another window asks leaveQuestion() now (closing always asks).
    virtual bool asksWhenLeft() const { return true; }
    // The view came back to the front (its frame activated by the user, the window above it closed),
    // once loaded.
    virtual void activated() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void finishEdit();
    void deactivated();
    bool askToSave();

    QString m_key;
    QString m_context;
    bool m_editing = false;
    bool m_loaded = false;
    bool m_asking = false;
    bool m_readOnlyOutsideEdit = true;
};

} // namespace zerv

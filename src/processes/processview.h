#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"
#include "processes/processstore.h"

#include <QString>

class QHBoxLayout;

#include <optional>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class CommandButton3D;

// The frame of the single-process windows: each shows and edits some fields of one process. The
// opener hands it the process name (setRecord) and shows it; the view finds its process on load,
// keeps its row and saves to that row only. A process gone meanwhile (or never on file) is added
// under the name after the re-add check.
class ProcessView : public RecordView
{
    Q_OBJECT
public:
    QString processName() const { return m_name; }
    qint64 processRow() const { return m_rowId; }

    QLineEdit *txtProcessName = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    // Quit: the status bar's table panel emptied, the window closed.
    void quitView();

protected:
    ProcessView(const QString &tag, QWidget *parent);

    // The caption before the process name ("Travonel" alone without a name).
    virtual QString captionPrefix() const = 0;
    // Fills the view's lists before the process is shown.
    virtual void fillLists() {}
    // After the process's fields are shown: what the view works out from other records.
    virtual void processShown() {}
    QVariant processValue(const QString &column) const;
    void bindColumn(QWidget *box, const FieldBindingDef &def, const QString &nullText);
    // Makes the row the view's process (after an add or a rename) and shows it again from the model.
    void showProcessRow(qint64 rowId);
    // Before an edit: a process another user changed since it was shown is shown as it is now.
    void showAgainIfChanged();
    const std::optional<ProcessRecord> &shownProcess() const { return m_process; }
    // The re-add check for a process not (or no longer) on file, under that name: the restored
    // row, 0 when the name is free, none when it may not be added (the user was told why).
    std::optional<qint64> checkReAdd(const QString &name);
    // The process report module on the process rsProcess stands on (else the view's); ends
    // quietly without the module.
    void processReports();
    // The document library module on the view's process (not while editing, nor for an empty name
    // or "?"); says so when the module is missing or fails.
    void processDocuments(const QString &recordKind);
    // The window's button row: the tools on the left, Edit and the save button in the middle,
    // Quit on the right.
    QHBoxLayout *editButtonRow(const QList<QWidget *> &tools, QWidget *save);

    void loadView() override;
    bool writeView() override;
    void activated() override;

    FieldBindings m_fields;

private:
    QString m_name;
    qint64 m_rowId = 0;
    std::optional<ProcessRecord> m_process;
};

} // namespace zerv

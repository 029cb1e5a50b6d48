#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"
#include "processes/processstore.h"

#include <QString>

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
    QVariant processValue(const QString &column) const;
    void bindColumn(QWidget *box, const FieldSpec &spec, const QString &nullText);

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

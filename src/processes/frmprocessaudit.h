#pragma once

#include "processes/processview.h"

namespace zerv {

class EnhancedButton;
class Grid;

// A process's audit history: its name over the grid of audit records (kept by the optional audit
// module, so nothing here fills it), with the process reports and documents. It writes nothing:
// Edit and Save only switch between browse and edit state.
class frmProcessAudit : public ProcessView
{
    Q_OBJECT
public:
    explicit frmProcessAudit(QWidget *parent = nullptr);
    void SetData(const QString &process = {}, const QString &deptName = {}) { setRecord(process, deptName); }
    void OnHelp(WId) {}

    Grid *grdProcessAudit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;

protected:
    QString captionPrefix() const override { return QStringLiteral("Travonel, Process Audit History:- "); }
    void loadView() override;
    bool beginEdit() override;
    bool writeView() override { return true; }
    void afterSave() override;
    QString leaveQuestion() const override { return {}; }

private:
    void print();
};

} // namespace zerv

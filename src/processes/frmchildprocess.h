#pragma once

#include "forms/recordtarget.h"

#include <QWidget>

class QLineEdit;

namespace zerv {

class EnhancedButton;
class Grid;

// The live child processes of one process, listed once on load. A double-click on a child pops up
// the process menu for it; a double right-click prints the list.
class frmChildProcess : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmChildProcess(QWidget *parent = nullptr);

    void SetData(const QString &process = {}, const QString &deptName = {});
    void setRecord(const QString &key, const QString &context) override { SetData(key, context); }
    void load();
    void OnHelp(WId) {}

    QLineEdit *txtProcessName = nullptr;
    Grid *grdProcess = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setToolTips();
    void childDoubleClicked(int row);

    QString m_process;
    bool m_loaded = false;
};

} // namespace zerv

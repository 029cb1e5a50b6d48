/*
 * Adds four bound fields and two buttons to the process view, and overrides its hooks for filling
 * lists, starting an edit and finishing a save.
 */
#pragma once

#include "processes/processview.h"

class QComboBox;

namespace zerv {

class EnhancedButton;
class MemoBox;

// A process's drivers, type, inputs and outputs.
class frmProcessInput : public ProcessView
{
    Q_OBJECT
public:
    explicit frmProcessInput(QWidget *parent = nullptr);
    void SetData(const QString &process = {}, const QString &deptName = {}) { setRecord(process, deptName); }
    void OnHelp(WId) {}

    // These stay null until the constructor creates them; the window then owns them as child
    // widgets.
    MemoBox *txtDrivers = nullptr;
    QComboBox *cboProcessType = nullptr;
    MemoBox *txtInputs = nullptr;
    MemoBox *txtOutputs = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;

protected:
    QString captionPrefix() const override { return QStringLiteral("Travonel, Process Details:- "); }
    void fillLists() override;
    bool beginEdit() override;
    void afterSave() override;
};

} // namespace zerv

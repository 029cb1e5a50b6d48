#pragma once

#include "forms/recordwindow.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class EnhancedButton;
class Grid;
class MemoBox;
class NumberBox;

// The operating frequencies (series): a name, notes and a repeat rule, with the live processes
// operating at the shown one. A rename reaches every process naming the series; a delete leaves
// "." in them.
class frmProcessReportingFrequecy : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmProcessReportingFrequecy(QWidget *parent = nullptr);

    QLineEdit *txtSeries = nullptr;
    QTabWidget *tabseries = nullptr;
    NumberBox *pvnRepeatRate = nullptr;
    QComboBox *cboPerPeriod = nullptr;
    MemoBox *txtSeriesNotes = nullptr;
    Grid *grdProcess = nullptr;
    EnhancedButton *cmdDocument = nullptr;

    void FillProcessGrid();
    void documents();

protected:
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    void beginEdit() override;
    void editCancelled() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    void locateRecord() override;
    QString deletePrompt() const override;
    bool confirmDelete() override;
    void beforeLoad() override;
    void afterLoad() override;

private:
    QString shownName() const;
};

} // namespace zerv

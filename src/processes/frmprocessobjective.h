#pragma once

#include "processes/processview.h"

class QComboBox;

namespace zerv {

class EnhancedButton;
class Grid;

// The objectives one process supports: its main objective and its links to further objectives.
// In edit state a double click below the last row adds a row and a right double click removes a
// link at once (after the question); Save stores the main objective and adds the missing links.
class frmProcessObjective : public ProcessView
{
    Q_OBJECT
public:
    explicit frmProcessObjective(QWidget *parent = nullptr);
    void SetData(const QString &process = {}) { setRecord(process.isNull() ? QStringLiteral("?") : process); }
    void OnHelp(WId) {}

    QComboBox *cboObjectives = nullptr;
    Grid *grdObjective = nullptr;
    EnhancedButton *cmdPrint = nullptr;

    void FillSupportedObjectives();
    // The row event: in browse state opens the objective, in edit state (below the rows) adds a row.
    void rowEvent(int row);
    // The print request: in browse state prints the list, in edit state removes the row's link.
    void printRequest(int row);
    void report();

protected:
    QString captionPrefix() const override { return {}; }
    void fillLists() override;
    void loadView() override;
    bool beginEdit() override;
    bool writeView() override;
    void afterSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The main objective as shown, so that an untouched one is never written back.
    void showMainObjective();
    ShownBoxes m_shownMain;
};

} // namespace zerv

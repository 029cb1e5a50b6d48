#pragma once

#include "forms/recordwindow.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// The resource groups window: one group at a time (title, description, raw-material flag) with the
// resources of the group on its second tab. Groups carry no record state and no audit rows; a
// renamed group takes its resources with it and a deleted one leaves them in no group (".").
class frmDeptSupp : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmDeptSupp(QWidget *parent = nullptr);

    QTabWidget *tabfrmDeptSupp = nullptr;
    QLineEdit *txtResTypeResType = nullptr;
    MemoBox *txtResTypeTypeDesc = nullptr;
    QCheckBox *chkIsRawMaterial = nullptr;
    QLineEdit *txtResTypeResTypeTabTwo = nullptr;
    Grid *grdResource = nullptr;

protected:
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void editCancelled() override;
    bool validateRecord(bool adding) override;
    void afterWrite(bool adding, qint64 rowId) override;
    void removeRecord() override;
    QString deletePrompt() const override;
    void locateRecord() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillMembers();
    // A table without groups, shown again by Cancel or a tab change: says so in the boxes.
    void showEmptyTableTexts();
    void popupMember(int row);
    // Another child window became active while adding or editing: Yes saves.
    void leftWhileEditing();

    bool m_watchingActivation = false;
    bool m_asking = false;
    bool m_cancelling = false;
};

} // namespace zerv

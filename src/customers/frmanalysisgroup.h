#pragma once

#include "forms/recordwindow.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;
class NumberBox;

// The business analysis groupings: one group or sub-group at a time, in key order. A new group is
// stored under the next free key with its lettered sub-groups; an edit changes the row shown (its
// title and key stay). The second tab lists the questions the review database files under it.
class frmAnalysisGroup : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmAnalysisGroup(QWidget *parent = nullptr);

    enum Tab { GroupTab, QuestionsTab };

    QTabWidget *tabAnalysisGroup = nullptr;
    QLineEdit *txtAnalysisGroup = nullptr;
    QComboBox *cboAnalysisGroupParent = nullptr;
    MemoBox *txtAnalysisGroupDescription = nullptr;
    QCheckBox *chkIsLegal = nullptr;
    QComboBox *cboAnalysisGroupType = nullptr;
    NumberBox *pvnWeight = nullptr;
    NumberBox *pvnScoreOffset = nullptr;
    QLineEdit *txtAnalysisKey = nullptr;
    QLineEdit *txtAnalysisGroupTabOne = nullptr;
    Grid *grdAnalysisGroup = nullptr;
    QFrame *shpDelete = nullptr;

    // The questions of the shown group from the review database.
    void FillQuestionGrid();
    bool restoreGroup();
    // The checks made when the title or the key box is left while adding: an existing group is
    // shown instead. True when one was found.
    bool checkTitleTaken();
    bool checkKeyTaken();

protected:
    void fillLists() override;
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    bool deleteOwnWay() override;
    void locateRecord() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillParentList();
    void showRow(qint64 rowId);
    bool m_checking = false;
};

} // namespace zerv

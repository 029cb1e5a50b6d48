#pragma once

#include "committees/committeestore.h"
#include "forms/recordwindow.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// The committee record window: one committee at a time on three tabs (its details, its members,
// the departments it is attached to). It moves through the committees, adds one (after the
// re-add check), edits one (a changed title is a checked rename carried into the members and
// links), marks one deleted after a question and restores it, changes the members' appointments
// and dates, removes members and department links, and opens the member selection, the report
// options, the key personnel and document modules and the department pop-up.
// The Add, Edit, Delete, Save, Cancel and Report buttons act on the tab showing.
class frmCommittee : public RecordWindow
{
    Q_OBJECT
public:
    enum Tab { DetailsTab = 0, MembersTab = 1, DepartmentsTab = 2 };
    // The columns of the members grid.
    enum MemberColumn { ColTitle, ColForename, ColSurname, ColAppointment, ColDate, ColMemberId };

    explicit frmCommittee(QWidget *parent = nullptr);

    // The tab buttons (menus and tests may call them too).
    void addByTab();
    void deleteByTab();
    void cancelByTab();
    void reportByTab();
    void restoreCommittee();
    void openDocuments();
    // While a grid tab is in its delete state: a double click or the Delete key removes a row.
    bool isInGridDeleteState() const { return m_gridDelete; }
    // The title of the committee shown, as read ("?" when none).
    QString strCommitteeStore;

    QTabWidget *tabCommittee = nullptr;
    QLineEdit *txtCommitteeTitle = nullptr;
    MemoBox *txtRemit = nullptr;
    MemoBox *txtDescription = nullptr;
    QCheckBox *chkIsMainBoard = nullptr;
    QLineEdit *txtCommitteeTitleTab1 = nullptr;
    QLineEdit *txtCommitteeTitleTab2 = nullptr;
    Grid *grdCommitteeMember = nullptr;
    Grid *grdCommitteeDept = nullptr;
    QFrame *shpDelete = nullptr;

    // Member grid and department grid events (row and column as the grid reports them).
    void memberDoubleClicked(int row, int column);
    void memberKey(int key, Qt::KeyboardModifiers modifiers);
    void deptDoubleClicked(int row, int column);
    void deptKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    QString captionForNew() const override;
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    QString deletePrompt() const override;
    void recordMoved(Move move) override;
    void locateRecord() override;
    QString unexpectedErrorMessage() const override;

    void beforeLoad() override;
    void afterLoad() override;
    void activated() override;

private:
    QWidget *buildDetailsTab();
    QWidget *buildListTab(const QString &labelName, QLineEdit *title, Grid *grid, int widthTwips);
    void wireTabButtons();
    void fillMemberGrid(const QString &title);
    void setDateCell(int row, const QVariant &value);
    void fillDeptGrid(const QString &title);
    void setRestoreState(bool deleted);
    bool shownDeleted() const;
    void tabChanged(int index);
    void endGridDelete();
    void removeMemberRow(int row, const QString &question);
    void removeDeptRow(int row);
    void openKeyPersonnel(int row);
    void popupDepartment(int row);
    void printGrid(Grid *grid, const QString &heading);
    QList<CommitteeMemberEdit> memberEdits() const;
    CommitteeValues detailValues() const;
    bool detailsChanged() const;
    void refreshAfterActivation();

    bool m_gridDelete = false;
    // The members as the grid was filled, to tell what the user changed.
    QList<CommitteeMemberRow> m_shownMembers;
};

} // namespace zerv

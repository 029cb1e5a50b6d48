// The windows by the keyboard alone, from the menus of the real main window: Return presses the
// focused button, Escape does the window's own Quit, Close or Cancel, a key typed on a tab bar goes
// into the page it shows, and Tab reads the windows whose order was out.
#include "forms/windowkeys.h"
#include "platform/grid.h"
#include "support/keyboardfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

#include <functional>

using namespace zerv;

namespace {

struct KeyboardWindows : test::KeyboardFixture
{
    // Member Selection, from the Members page of the first committee by Alt+A.
    QWidget *openMemberSelection()
    {
        if (!openFromMenu("mnuCommittees") || !tabTo("qt_tabwidget_tabbar"))
            return nullptr;
        key(Qt::Key_Right);
        if (!tabTo("grdCommitteeMember"))
            return nullptr;
        key(Qt::Key_A, Qt::AltModifier);
        return front() && front()->objectName() == "frmCommitteeMember" ? front() : nullptr;
    }
    // The CSF window, by Return on the CSF grid of the first objective.
    QWidget *openCsfWindow()
    {
        if (!openFromMenu("mnuObjectives") || !tabTo("qt_tabwidget_tabbar"))
            return nullptr;
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        if (!tabTo("grdCSF"))
            return nullptr;
        key(Qt::Key_Return);
        return front() && front()->objectName() == "frmObjectiveCSF" ? front() : nullptr;
    }
    QString titleOf(QWidget *w, const char *box) const
    {
        auto *line = w ? w->findChild<QLineEdit *>(box) : nullptr;
        return line ? line->text() : QString();
    }
};

} // namespace

// Return on a focused button presses it, as Space does: the committee window's Next and Add, and
// Member Selection's Close.
TEST_F(KeyboardWindows, ReturnPressesTheFocusedButton)
{
    for (const Qt::Key press : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(press == Qt::Key_Return ? "Return" : "Enter");
        QWidget *committee = openFromMenu("mnuCommittees");
        ASSERT_TRUE(committee);
        const QString first = titleOf(committee, "txtCommitteeTitle");
        ASSERT_TRUE(tabTo("cmdNext"));
        key(press);
        EXPECT_NE(titleOf(committee, "txtCommitteeTitle"), first) << "Next moved on";
        ASSERT_TRUE(tabTo("cmdAdd"));
        key(press);
        EXPECT_EQ(focusName(), "txtCommitteeTitle") << "Add began a new committee";
        key(Qt::Key_Escape);
        closeAll();

        QPointer<QWidget> selection = openMemberSelection();
        ASSERT_TRUE(selection);
        ASSERT_TRUE(tabTo("cmdQuit"));
        key(press);
        EXPECT_TRUE(!selection || !selection->isVisible()) << "Close closed Member Selection";
        closeAll();
    }
}

// Escape, where nothing in the window takes it, does what the window's own Quit, Close or Cancel
// does: each of these windows closes.
TEST_F(KeyboardWindows, EscapeDoesWhatTheWindowsOwnCloseDoes)
{
    const struct
    {
        const char *window;
        std::function<QWidget *(KeyboardWindows *)> open;
    } windows[] = {
        {"CSF window", [](KeyboardWindows *t) { return t->openCsfWindow(); }},
        {"Member Selection", [](KeyboardWindows *t) { return t->openMemberSelection(); }},
        {"Process Review Forecast", [](KeyboardWindows *t) { return t->openFromMenu("mnuProcessReviewForecast"); }},
        {"Organisation catalogue", [](KeyboardWindows *t) { return t->openFromMenu("mnuOrganisationCatalogue"); }},
        {"KPI catalogue", [](KeyboardWindows *t) { return t->openFromMenu("mnuKPICatalogue"); }},
        {"Organisation orphans", [](KeyboardWindows *t) { return t->openFromMenu("mnuOrphanOrganisation"); }},
        {"Process orphans", [](KeyboardWindows *t) { return t->openFromMenu("mnuOrphanProcesses"); }},
        {"Snapshot", [](KeyboardWindows *t) { return t->openFromMenu("mnuSnapshot"); }},
        {"Maintain Current Model", [](KeyboardWindows *t) { return t->openFromMenu("mnuMaintainModel"); }},
        {"Change Current Model", [](KeyboardWindows *t) { return t->openFromMenu("mnuChangeModel"); }},
        {"File > New", [](KeyboardWindows *t) { return t->openFromMenu("mnuCreateModel"); }},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window);
        QPointer<QWidget> opened = w.open(this);
        ASSERT_TRUE(opened);
        ASSERT_EQ(keyWindowOf(QApplication::focusWidget()), opened.data());
        key(Qt::Key_Escape);
        EXPECT_TRUE(!opened || !opened->isVisible());
        EXPECT_EQ(msgs.titledTexts(), QStringList());
        closeAll();
    }
}

// Escape in a picker a record window opened (Locate) closes the picker alone: the record window
// behind it stays open, showing its record.
TEST_F(KeyboardWindows, EscapeInALocatePickerClosesThePickerAlone)
{
    for (const char *item : {"mnuProcessDesc", "mnuCustomer", "mnuCommittees"}) {
        SCOPED_TRACE(item);
        QPointer<QWidget> behind = openFromMenu(item);
        ASSERT_TRUE(behind);
        QString picker;
        keysForNext([this] { key(Qt::Key_Escape); }, &picker);
        key(Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(picker, "frmRecordSelect");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(behind);
        EXPECT_TRUE(behind->isVisible());
        closeAll();
    }
}

// A key typed with the focus on a tab bar goes into the first box of the page the bar shows, in a
// window whose title stands above its tabs (a department's mission) and in one whose title is on
// the first page (a new committee's title): nothing typed is lost on the bar.
TEST_F(KeyboardWindows, AKeyTypedOnATabBarGoesIntoThePage)
{
    const struct
    {
        const char *item;
        Qt::Key begin;   // with Alt: Edit or Add
        Qt::Key toBar;   // from the title
        const char *box; // where the typing lands
    } cases[] = {
        {"mnuDeptDesc", Qt::Key_E, Qt::Key_Tab, "txtfrmDeptShowMission"},
        {"mnuCommittees", Qt::Key_A, Qt::Key_Backtab, "txtCommitteeTitle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QWidget *w = openFromMenu(c.item);
        ASSERT_TRUE(w);
        key(c.begin, Qt::AltModifier);
        key(c.toBar);
        ASSERT_EQ(focusName(), "qt_tabwidget_tabbar");
        type("Kept");
        EXPECT_EQ(focusName(), c.box);
        QWidget *box = w->findChild<QWidget *>(c.box);
        ASSERT_TRUE(box);
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(box))
            text = line->text();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
            text = memo->toPlainText();
        EXPECT_TRUE(text.contains("Kept")) << qPrintable(text);
        msgs.setDefaultAnswer(AnswerNo);
        key(Qt::Key_Escape);
        closeAll();
    }
}

// Tab reads the resource score card's two lists together, before the buttons beside them, and
// passes the CSF window's tab-strip arrows.
TEST_F(KeyboardWindows, TabReadsTheListsAndPassesTheTabStripArrows)
{
    ASSERT_TRUE(openFromMenu("mnuKPIResourceCard"));
    const QStringList card = tabWalk();
    const qsizetype byProcess = card.indexOf("grdIndicatorByProcess");
    ASSERT_GE(byProcess, 0);
    EXPECT_EQ(card.value(byProcess + 1), "grdIndicatorByDept") << qPrintable(card.join(' '));
    closeAll();

    ASSERT_TRUE(openCsfWindow());
    const QStringList csf = tabWalk();
    EXPECT_EQ(csf.last(), "cmdQuit") << qPrintable(csf.join(' '));
    EXPECT_FALSE(csf.join(' ').contains("Scroll"));
}

// A new committee typed by Tab alone, with no Ctrl+A before each box: the "?" a box shows for
// nothing entered is replaced by what is typed, never kept after it.
TEST_F(KeyboardWindows, TypingIntoABoxShowingNothingEnteredReplacesIt)
{
    ASSERT_TRUE(openFromMenu("mnuCommittees"));
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(focusName(), "txtCommitteeTitle");
    type("Works Council");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "txtRemit");
    type("Hears the staff");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "txtDescription");
    type("Six elected members");
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(msgs.titledTexts(), QStringList());
    EXPECT_EQ(session()
                  .dbModel
                  ->scalar("SELECT committee_remit || '|' || committee_desc FROM committee "
                           "WHERE committee_title = ?",
                           {"Works Council"})
                  .toString(),
              "Hears the staff|Six elected members");
}

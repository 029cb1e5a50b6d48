// What a mouse user does, a keyboard user does too, from the windows' menus on the sample model:
// a committee typed whole, its members chosen, a CSF added from an empty grid, a perspective picked
// by Down, the focus seen and put where the next key is typed.
#include "forms/controls.h"
#include "forms/messageseam.h"
#include "forms/windowkeys.h"
#include "model/modelfactory.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/grid.h"
#include "support/keyboardfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zerv;

namespace {

struct KeyboardReach : test::KeyboardFixture
{
    QVariant stored(const QString &sql, const QVariantList &args) { return session().dbModel->scalar(sql, args); }
};

// The same on a new model, as File > New makes it.
struct KeyboardReachBoth : KeyboardReach, ::testing::WithParamInterface<bool>
{
    void openModel() override
    {
        if (!GetParam()) {
            KeyboardReach::openModel();
            return;
        }
        const QString path = folder.filePath("zerv_Fresh.mdb");
        ModelFactory::createModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
        // A new model starts without perspectives: the user adds one first (Indicator Support Files).
        session().dbModel->exec("INSERT INTO zervquads (tnname, quadrant_name, quadrant_desc) VALUES (?, ?, ?)",
                                {"Economic", "Economic", "Money"});
    }
};

INSTANTIATE_TEST_SUITE_P(SampleAndNew, KeyboardReachBoth, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "NewModel" : "Sample"; });

} // namespace

// The tab bar comes before the page it opens, the record's title on the first page among them (so
// from the title, where the window opens, Tab goes on into the page and the bar comes round last);
// the folder tree and file list of Change Current Model before the name box under them; the
// organisation pad's layer options together before its command row; in browse no tick of the
// objective takes the focus ("Shared" is worked out, never ticked).
TEST_F(KeyboardReach, TabReadsEachWindowInReadingOrder)
{
    const struct
    {
        const char *item;
        QStringList order;
    } cases[] = {
        {"mnuCommittees",
         {"txtCommitteeTitle", "txtRemit", "txtDescription", "cmdNext", "cmdBottom", "cmdLocate", "cmdPrint",
          "cmdDocument", "cmdAdd", "cmdEdit", "cmdDelete", "cmdQuit", "qt_tabwidget_tabbar"}},
        {"mnuIndDesc",
         {"txtfrmIndKPIName1", "cboEffectiveDate", "cboEndDate", "txtfrmIndAim", "cmdAdd", "cmdEdit", "cmdDelete",
          "cmdLocate", "cmdNext", "cmdBottom", "cmdQuit", "cmdReport", "cmdDocument", "qt_tabwidget_tabbar"}},
        {"mnuObjectives",
         {"txtObjectiveName", "txtObjectiveID", "txtObjectiveDesc", "cboObjectiveStartDate", "cboObjectiveEndDate",
          "cboActualStart", "cboActualEnd", "cmdNext", "cmdBottom", "cmdLocate", "cmdPrint", "cmdDocument",
          "cmdViewMovie", "cmdAdd", "cmdEdit", "cmdDelete", "cmdQuit", "qt_tabwidget_tabbar"}},
        {"mnuCustomer",
         {"txtCustomer", "txtCustomerDesc", "cmdAdd", "cmdEdit", "cmdDelete", "cmdNext", "cmdBottom", "cmdLocate",
          "cmdQuit", "cmdPrint", "cmdEMail", "cmdURL", "cmdDocument", "qt_tabwidget_tabbar"}},
        {"mnuChangeModel", {"dirTarget", "fileTarget", "txtTarget", "cmdCreate", "cmdQuit"}},
        {"mnuHeirarchy",
         {"pvtOrg",
          "idoOrg",
          "cmdZoomIn",
          "cmdZoomOut",
          "PVMultiBtn1Up",
          "PVMultiBtn1Left",
          "PVMultiBtn1Right",
          "PVMultiBtn1Down",
          "cmdAddInt",
          "cmdAddExt",
          "cmdAddLat",
          "cmdPurpose",
          "cmdCommittee",
          "cmdAddHeirarchy",
          "cmdAddInformal",
          "cmdAddText",
          "cmdShowStakeholders",
          "chkStakeholder",
          "cmdShowInternalComms",
          "chkIntComms",
          "cndShowSuppliers",
          "chkZervOrgGrid",
          "BtnEnh1",
          "chkSubDept",
          "cmdShowPurpose",
          "chkPurpose",
          "cmdShowCommittee",
          "chkCommittee",
          "cmdShowText",
          "chkText",
          "cmdDraw",
          "cmdClear",
          "cmdSave",
          "cmdPrint",
          "cmdClip",
          "cmdQuit",
          "cmdViewMovie"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(openFromMenu(c.item));
        EXPECT_EQ(tabWalk(), c.order);
        area->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
}

// Committees, Alt+A: the title, the remit and the description are typed by Tab alone (the tab bar
// stands before the page, not between the title and the remit), and Alt+S writes all three.
TEST_P(KeyboardReachBoth, ACommitteeIsTypedWholeByKeys)
{
    ASSERT_TRUE(openFromMenu("mnuCommittees"));
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(focusName(), "txtCommitteeTitle");
    key(Qt::Key_A, Qt::ControlModifier);
    type("Works Council");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "txtRemit");
    key(Qt::Key_A, Qt::ControlModifier);
    type("Hears the staff");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "txtDescription");
    key(Qt::Key_A, Qt::ControlModifier);
    type("Six elected members");
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(msgs.titledTexts(), QStringList());
    EXPECT_EQ(stored("SELECT committee_remit || '|' || committee_desc FROM committee WHERE committee_title = ?",
                     {"Works Council"})
                  .toString(),
              "Hears the staff|Six elected members");
}

// A committee's members by keys: the tab bar and Right turn to Members, Tab reaches the empty grid,
// Alt+A opens the member selection, and Return or Space on the highlighted name makes a member.
TEST_F(KeyboardReach, MembersAreChosenByKeys)
{
    for (const Qt::Key take : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(take == Qt::Key_Return ? "Return" : "Space");
        const QString title = take == Qt::Key_Return ? "Canteen Board" : "Sports Board";
        ASSERT_TRUE(openFromMenu("mnuCommittees"));
        QWidget *committee = front();
        key(Qt::Key_A, Qt::AltModifier);
        key(Qt::Key_A, Qt::ControlModifier);
        type(title);
        key(Qt::Key_S, Qt::AltModifier);
        ASSERT_EQ(msgs.titledTexts(), QStringList());
        ASSERT_TRUE(tabTo("qt_tabwidget_tabbar"));
        key(Qt::Key_Right);
        auto *tabs = committee->findChild<QTabWidget *>("tabCommittee");
        ASSERT_EQ(tabs->currentIndex(), 1);
        auto *grid = committee->findChild<Grid *>("grdCommitteeMember");
        ASSERT_EQ(grid->rows(), 0);
        EXPECT_TRUE(tabTo("grdCommitteeMember")) << "the empty members grid is reached by Tab";

        key(Qt::Key_A, Qt::AltModifier);
        QWidget *selection = front();
        ASSERT_TRUE(selection && selection->objectName() == "frmCommitteeMember");
        ASSERT_TRUE(tabTo("lisAvailable"));
        auto *available = selection->findChild<QListWidget *>("lisAvailable");
        auto *members = selection->findChild<QListWidget *>("lisMembers");
        key(Qt::Key_Down);
        ASSERT_TRUE(available->currentItem());
        const QString person = available->currentItem()->text();
        key(take);
        ASSERT_EQ(members->count(), 1);
        EXPECT_EQ(members->item(0)->text(), person);
        EXPECT_EQ(stored("SELECT count(*) FROM committeemember WHERE committee_title = ? AND recstate <> 'D'", {title})
                      .toInt(),
                  1);
        area->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
}

// A new objective by keys: Down on its empty perspective picks the first one, and on the CSF page
// Tab reaches the empty grid, where Return opens the CSF window as a double click does.
TEST_P(KeyboardReachBoth, AnObjectiveTakesItsPerspectiveAndACsfByKeys)
{
    ASSERT_TRUE(openFromMenu("mnuObjectives"));
    QWidget *objective = front();
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(focusName(), "txtObjectiveName");
    key(Qt::Key_A, Qt::ControlModifier);
    type("Cut Waste");
    ASSERT_TRUE(tabTo("cboObjQuadrant"));
    auto *perspective = objective->findChild<QComboBox *>("cboObjQuadrant");
    ASSERT_EQ(perspective->currentText(), "?");
    ASSERT_GT(perspective->count(), 1);
    const QString first = perspective->itemText(0);
    key(Qt::Key_Down);
    EXPECT_EQ(perspective->currentText(), first);
    msgs.answer(AnswerNo); // not into the process catalogue
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(stored("SELECT quadrant FROM objectives WHERE objective_name = ?", {"Cut Waste"}).toString(), first);

    auto *tabs = objective->findChild<QTabWidget *>("tabObjective");
    ASSERT_TRUE(tabTo("qt_tabwidget_tabbar"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), "CSF's");
    ASSERT_EQ(objective->findChild<Grid *>("grdCSF")->rows(), 0);
    ASSERT_TRUE(tabTo("grdCSF")) << "the empty CSF grid is reached by Tab";
    key(Qt::Key_Return);
    ASSERT_TRUE(front());
    EXPECT_EQ(front()->objectName(), "frmObjectiveCSF");
}

// A multi-line box and a grid show that they have the focus, also read-only while browsing.
TEST_F(KeyboardReach, AFocusedMultiLineBoxOrGridDrawsAFrame)
{
    ASSERT_TRUE(openFromMenu("mnuCommittees"));
    auto *remit = front()->findChild<QPlainTextEdit *>("txtRemit");
    ASSERT_TRUE(remit);
    QImage unfocused = remit->grab().toImage();
    ASSERT_TRUE(tabTo("txtRemit"));
    ASSERT_TRUE(remit->isReadOnly());
    EXPECT_NE(remit->grab().toImage(), unfocused);

    // The empty members grid of a new committee.
    key(Qt::Key_A, Qt::AltModifier);
    key(Qt::Key_A, Qt::ControlModifier);
    type("Quiet Board");
    key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(tabTo("qt_tabwidget_tabbar"));
    key(Qt::Key_Right);
    auto *members = front()->findChild<Grid *>("grdCommitteeMember");
    ASSERT_TRUE(members && members->isVisible());
    ASSERT_EQ(members->rows(), 0);
    unfocused = members->grab().toImage();
    ASSERT_TRUE(tabTo("grdCommitteeMember"));
    EXPECT_NE(members->grab().toImage(), unfocused);
}

// Add by its access key from another control (the tab bar, Close) puts the focus in the title, so
// the next keys type the new record's name.
TEST_F(KeyboardReach, AddPutsTheFocusInTheTitle)
{
    const struct
    {
        const char *item;
        const char *from;
        const char *title;
    } cases[] = {
        {"mnuCustomer", "qt_tabwidget_tabbar", "txtCustomer"},
        {"mnuCustomer", "cmdQuit", "txtCustomer"},
        {"mnuCommittees", "cmdQuit", "txtCommitteeTitle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " from " + c.from);
        ASSERT_TRUE(openFromMenu(c.item));
        ASSERT_TRUE(tabTo(c.from));
        key(Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(focusName(), c.title);
        key(Qt::Key_Escape);
        msgs.setDefaultAnswer(AnswerNo); // the add is not saved on the way out
        area->closeAllSubWindows();
        msgs.setDefaultAnswer(AnswerOk);
        QCoreApplication::processEvents();
    }
}

namespace {

// Message boxes as real modal windows, each answered No from inside its own loop, as a user does.
class ModalNo : public MessageSeam
{
public:
    ModalNo()
        : m_before(&MessageSeam::current())
    {
        MessageSeam::install(this);
    }
    ~ModalNo() override { MessageSeam::install(m_before); }
    int show(QWidget *parent, const QString &title, const QString &, MessageButtons, MessageIcon) override
    {
        QDialog box(parent);
        box.setWindowTitle(title);
        QTimer::singleShot(0, &box, &QDialog::reject);
        box.exec();
        // The window system gives the program's window the keyboard back only a moment later.
        QApplication::setActiveWindow(nullptr);
        ++asked;
        return AnswerNo;
    }
    int asked = 0;

private:
    MessageSeam *m_before;
};

} // namespace

// Process Defect List: Edit, Save by mouse, No to the fact table question: Save hides while the
// question is open, and once it closes the focus is put on the first box, not on Close, so Space
// closes nothing.
TEST_F(KeyboardReach, TheFocusIsPutRightOnceAQuestionCloses)
{
    RecordHandle &rs = session().rsProcess;
    rs.setIndex("process_name");
    rs.seek("=", QStringLiteral("Make and Deliver Garden Furniture"));
    WindowRegistry::runMenuCommand("mnuProcessDefectOpportunities");
    QPointer<QWidget> list = front();
    ASSERT_TRUE(list && list->objectName() == "frmProcessDefectList");
    auto *edit = list->findChild<QAbstractButton *>("cmdEdit");
    auto *save = list->findChild<QAbstractButton *>("cmdSave");
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(save->isVisible());
    ModalNo modal;
    save->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(save, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(modal.asked, 1);
    EXPECT_TRUE(save->isHidden());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QCoreApplication::processEvents();
    EXPECT_NE(focusName(), "cmdQuit");
    EXPECT_EQ(keyWindowOf(QApplication::focusWidget()), list.data());
    key(Qt::Key_Space);
    EXPECT_TRUE(list && list->isVisible()) << "Space closed the window";
}

// Every pad's drawing is reached by Tab. On the organisation chart the arrows select a department
// and move it, and Shift+F10 or the Menu key open its pop-up, as a right click on it does.
TEST_F(KeyboardReach, ThePadsAreWorkedByKeys)
{
    QStringList popped;
    setPopupHandler([&popped](QMenu *menu, QWidget *) { popped << menu->objectName(); });
    for (const char *item : {"mnuHeirarchy", "mnuProcessPad", "mnuStategyMaps", "mnudeppttscorecard", "mnuKPITech",
                             "mnuKPIResourceCard"}) {
        SCOPED_TRACE(item);
        QWidget *pad = openFromMenu(item);
        ASSERT_TRUE(pad);
        auto *drawing = pad->findChild<DiagramControl *>();
        ASSERT_TRUE(drawing);
        EXPECT_TRUE(tabTo(drawing->objectName()));
        msgs.setDefaultAnswer(AnswerNo); // closing: the chart is not saved
        area->closeAllSubWindows();
        QCoreApplication::processEvents();
    }

    auto *drawing = openFromMenu("mnuHeirarchy")->findChild<DiagramControl *>();
    ASSERT_TRUE(tabTo(drawing->objectName()));
    key(Qt::Key_Down);
    ASSERT_TRUE(drawing->selectedSymbol());
    EXPECT_LT(drawing->selectedSymbol()->userId(), DiagramTitleKeyUserId) << "the chart's title is passed by";
    // Down the chart to a department.
    const auto isDept = [](const QString &c) { return c == "Org Head" || c == "Internal Dept"; };
    for (int i = 0; i < 10 && !isDept(drawing->selectedSymbol()->className()); ++i)
        key(Qt::Key_Down, Qt::ControlModifier);
    DiagramSymbol *dept = drawing->selectedSymbol();
    ASSERT_TRUE(isDept(dept->className())) << qPrintable(dept->className());
    const QPoint before = dept->bounds().topLeft();
    key(Qt::Key_Right);
    EXPECT_EQ(dept->bounds().topLeft(), before + QPoint(10, 0));
    for (const auto &[k, mods] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}}) {
        popped.clear();
        key(k, mods);
        EXPECT_EQ(popped, QStringList({"mnuEntity"}));
    }
    EXPECT_EQ(msgs.titledTexts(), QStringList());
}

// Every pad opened from its menu: a symbol from its add command finds a free place, and Quit with
// that addition unsaved asks whether to save it (Cancel stays, No closes without saving). File,
// Exit stops at the first window whose question is answered Cancel.

#include "committees/frmcommittee.h"
#include "pads/orgchart/frmzervorg.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/scorecard/frmindorg.h"
#include "pads/scorecard/frmkpirel.h"
#include "pads/strategymap/frmbuildorgfromkpis.h"
#include "pads/strategymap/strategymapdrawing.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "support/productionchoosers.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace zerv::test {

namespace {

// Checks what becomes of unsaved work when a pad is quit or the whole program is exited. The first
// test walks a list of pads: it opens each from its menu, runs its add command twice, then quits
// once with Cancel and once with No. The second leaves an organisation chart and a committee
// window unsaved, brings one to the front, triggers the exit and checks which questions came and
// which windows stayed. In both, the answers are queued in msgs before the action that raises the
// questions.
struct PadCase
{
    const char *name;
    const char *menuItem;
    const char *quitButton;
    QString question;
    // Adds through the pad's own command.
    std::function<void(QWidget *pad, MainMenus *menus)> add;
    // Makes the pad ready for additions.
    std::function<void(QWidget *pad)> prepare = {};
};

QAbstractButton *buttonOf(QWidget *pad, const char *name)
{
    return pad->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Searches by type alone, so the caller needs no object name; a pad without a drawing gives null,
// which the test asserts against.
DiagramControl *drawingOf(QWidget *pad)
{
    return pad->findChild<DiagramControl *>();
}

using PadChangesTest = SampleWindowFixture;

TEST_F(PadChangesTest, QuitWithAnUnsavedAdditionAsksOnEveryPad)
{
    const auto choosers = productionsModelChosen();
    const auto click = [](QWidget *pad, const char *name) {
        QAbstractButton *b = buttonOf(pad, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
    // The lambdas hold click by reference, so it has to be declared before this list and outlive
    // it. The add function gets both the pad and the menus because the cause-and-effect map adds
    // through a menu action, the others through a button.
    const QList<PadCase> cases = {
        {"organisation chart", "mnuHeirarchy", "cmdQuit", "Do you want to save the changes to the chart?",
         [&](QWidget *pad, MainMenus *) { click(pad, "cmdAddText"); }},
        {"process pad", "mnuProcessPad", "cmdQuit", "Do you want to save the changes to the model?",
         [&](QWidget *pad, MainMenus *) {
             // Clears the selection before each add, so the second starts as the first did even if
             // the new symbol was left selected.
             qobject_cast<frmProcessModel *>(pad)->pad()->deselectAll();
             click(pad, "cmdProcess2");
         },
         [&](QWidget *pad) {
             auto *p = qobject_cast<frmProcessModel *>(pad);
             click(pad, "cmdDept");
             DiagramSymbol *top = nullptr;
             // Runs through every symbol without stopping, so if several carry this text the last
             // one is used.
             for (DiagramSymbol *s : p->pad()->symbols()) {
                 if (s->text() == "Top Process")
                     top = s;
             }
             ASSERT_NE(top, nullptr);
             p->pad()->deselectAll();
             top->setSelected(true);
             // Calls the pad's click handler directly, with no mouse event sent, so the selection
             // is set by hand first: this symbol and no other.
             p->symbolClicked(top, DiagramRightButton);
         }},
        {"cause-and-effect map", "mnuStategyMaps", "cmdfrmIndOrgQuit", "Do you want to save the changes to the map?",
         [](QWidget *, MainMenus *menus) { menus->action("mnuStrategyObjective")->trigger(); }},
        {"score card", "mnuIndHeir", "cmdfrmIndOrgQuit", "Do you want to save the changes to the score card?",
         [&](QWidget *pad, MainMenus *) { click(pad, "cmdKPIText"); }},
        {"KPI information plan", "mnuKPITech", "cmdfrmIndOrgQuit",
         "Do you want to save the changes to the KPI information plan?",
         [&](QWidget *pad, MainMenus *) { click(pad, "cmdKPIFin"); }},
    };
    for (const PadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Window counts are compared with this figure, so a case needs no fixed number of open
        // windows: one more after opening, the same after Cancel, back to this after No.
        const int before = area->subWindowList().size();
        menus->action(c.menuItem)->trigger();
        ASSERT_EQ(area->subWindowList().size(), before + 1);
        // subWindowList gives windows in the order they were created unless told otherwise, so the
        // last is the one just opened.
        QWidget *pad = area->subWindowList().last()->widget();
        DiagramControl *drawing = drawingOf(pad);
        ASSERT_NE(drawing, nullptr);
        QCoreApplication::processEvents();
        if (c.prepare)
            c.prepare(pad);
        c.add(pad, menus);
        // Counted after the first add, so the check below measures the second alone: 5 symbols
        // here must become 6.
        const int symbols = drawing->symbolCount();
        // The add command puts it where nothing else stands, twice over.
        c.add(pad, menus);
        ASSERT_EQ(drawing->symbolCount(), symbols + 1);
        const QList<DiagramSymbol *> all = drawing->symbols();
        // Takes the symbol at the end of the list as the one just added; the comparison below
        // skips it, as it would overlap itself.
        const QRect last = all.last()->bounds();
        EXPECT_GE(last.left(), DiagramControl::PlaceEdge);
        for (DiagramSymbol *s : all) {
            if (s != all.last()) {
                // Rectangles intersect when they share at least one pixel, so symbols standing
                // edge to edge still pass.
                EXPECT_FALSE(s->bounds().intersects(last)) << s->text().toStdString();
            }
        }

        msgs.clear();
        msgs.answer(AnswerCancel);
        buttonOf(pad, c.quitButton)->click();
        QCoreApplication::processEvents();
        // Stops the test here if no question came, since the next check reads the last message.
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.lastText(), c.question);
        EXPECT_EQ(area->subWindowList().size(), before + 1) << "Cancel stays";

        msgs.clear();
        // Cancel left the addition unsaved, so the second Quit has to ask again, and this answer
        // is for that question.
        msgs.answer(AnswerNo);
        buttonOf(pad, c.quitButton)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(area->subWindowList().size(), before) << "No closes";
    }
}

// File, Exit with an unsaved addition on the organisation chart and a committee being edited: the
// window on top asks first; a Cancel on the pad's question (or a save the committee window cannot
// make) stops the exit there, and no window behind it closes or loses its work.
TEST_F(PadChangesTest, ExitStopsAtTheFirstWindowThatStaysOpen)
{
    // The answers are used in the order the messages come. The questions field counts every
    // message shown, including a refusal that is no question about saving, so it can exceed the
    // number of answers.
    struct Case
    {
        const char *name;
        bool padOnTop;
        QList<int> answers;
        int questions;
        bool padAsked;
        bool padOpen;
        bool committeeOpen;
    };
    // In the second row Yes starts the committee's save, and its refusal is the second message, so
    // the pad is never asked. In the third, No closes the committee and the exit reaches the pad,
    // where Cancel stops it: two questions, the pad still open, the committee gone.
    const QList<Case> cases = {
        {"the pad on top, Cancel", true, {AnswerCancel}, 1, true, true, true},
        {"the committee on top, its save refused", false, {AnswerYes}, 2, false, true, true},
        {"the committee dropped, then Cancel on the pad", false, {AnswerNo, AnswerCancel}, 2, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        menus->action("mnuHeirarchy")->trigger();
        ASSERT_EQ(area->subWindowList().size(), 1);
        QMdiSubWindow *padFrame = area->subWindowList().last();
        QCoreApplication::processEvents();
        buttonOf(padFrame->widget(), "cmdAddText")->click();
        menus->action("mnuCommittees")->trigger();
        auto *committee = child<frmCommittee>();
        ASSERT_NE(committee, nullptr);
        QMdiSubWindow *committeeFrame = qobject_cast<QMdiSubWindow *>(committee->parentWidget());
        ASSERT_TRUE(committee->editRecord());
        // Another committee's title, which the save refuses: the window stays editing with it typed.
        auto *title = committee->findChild<QLineEdit *>("txtCommitteeTitle");
        ASSERT_NE(title, nullptr);
        // Leaves out the title already in the box, which would be no clash, and rows whose
        // recstate is 'D'.
        const QString taken = session()
                                  .dbModel
                                  ->scalar("SELECT committee_title FROM committee WHERE "
                                           "committee_title <> ? AND recstate <> 'D' LIMIT 1",
                                           {title->text()})
                                  .toString();
        // With no second committee to borrow a title from, the save would have nothing to refuse
        // and the second case would prove nothing.
        ASSERT_FALSE(taken.isEmpty());
        title->setText(taken);
        // The exit begins with the window on top. The committee was opened last, so the first case
        // has to bring the pad forward.
        area->setActiveSubWindow(c.padOnTop ? padFrame : committeeFrame);

        msgs.clear();
        for (int answer : c.answers)
            msgs.answer(answer);
        menus->action("mnuExit")->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(msgs.seen().size(), c.questions) << msgs.titledTexts().join("\n").toStdString();
        EXPECT_EQ(msgs.titledTexts().contains("The Travonel: Do you want to save the changes to the chart?"),
                  c.padAsked);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(session().isOpen()) << "the exit went on";
        EXPECT_EQ(area->subWindowList().contains(padFrame), c.padOpen);
        // Only the pointer's value is looked up in the list, so the check works even if the window
        // has already been deleted.
        EXPECT_EQ(area->subWindowList().contains(committeeFrame), c.committeeOpen);
        // In the third case the committee window has closed, so committee and title must not be
        // used there.
        if (c.committeeOpen) {
            EXPECT_TRUE(committee->isEditing());
            EXPECT_EQ(title->text(), taken);
        }

        // Leave the next case a clean workspace.
        msgs.clear();
        // However many questions the closing windows raise, No answers them all and nothing is
        // saved; the default goes back to OK straight after.
        msgs.setDefaultAnswer(AnswerNo);
        area->closeAllSubWindows();
        msgs.setDefaultAnswer(AnswerOk);
        // Removes closed windows still waiting for deletion, so the next case can count on finding
        // exactly one window after opening the pad.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(area->subWindowList().isEmpty());
    }
}

} // namespace

} // namespace zerv::test

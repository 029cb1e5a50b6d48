/*
 * Tests the window for a single critical success factor on the small "Grow Sales" model, with no
 * main window around it. open() makes the window, gives it the objective and a CSF title and shows
 * it; the tests then add, edit, cancel and delete through the window's methods and compare the
 * stored row, read by csf(), with the boxes. Each call of open() replaces the window held in w.
 */
#include "objectives/frmobjectivecsf.h"
#include "forms/controls.h"
#include "objectives/objectivefixture.h"
#include "support/nothingcut.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace zerv;
using namespace zerv::test;

namespace {

struct CsfWindowTest : ObjectiveFixture
{
    // The objective is passed with a blank at each end, yet the window has to find it and show the
    // trimmed name in its title.
    frmObjectiveCSF *open(const QString &title)
    {
        w = std::make_unique<frmObjectiveCSF>();
        w->setRecord(" Grow Sales ", title);
        w->show();
        return w.get();
    }
    // Searches by title alone, which is enough while no two objectives in the model share a CSF
    // title.
    QVariant csf(const QString &title, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM objectivecsf WHERE CSFTitle = ?", {title});
    }
    std::unique_ptr<frmObjectiveCSF> w;
};

TEST_F(CsfWindowTest, AddChecksTheTypedTitleAndRefusesPlaceholders)
{
    open("Trained staff");
    EXPECT_EQ(w->windowTitle(), "Objective CSF Grow Sales");
    EXPECT_EQ(w->txtCSFNotes->text(), "?");
    EXPECT_FALSE(w->dtPlannedIn->hasDate()) << "a date never set shows as not set";
    ASSERT_TRUE(w->addCSF());
    for (const auto &[typed, why] :
         {std::pair<QString, QString>{"trained staff ", "trained staff already exists for this objective!"},
          {" ? ", "You MUST enter a critical success factor title!"},
          {"", "You MUST enter a critical success factor title!"}}) {
        // "trained staff " clashes with "Trained staff", so neither case nor outer blanks make a
        // title different. A refusal leaves the window in Add, and the next title is tried in the
        // same add.
        w->txtCSFTitle->setText(typed);
        EXPECT_FALSE(w->saveCSF());
        EXPECT_EQ(msgs.lastText(), why);
        EXPECT_EQ(w->state(), frmObjectiveCSF::State::Add);
    }
    w->txtCSFTitle->setText(" Good data ");
    w->txtCSFNotes->setText("Clean records");
    ASSERT_TRUE(w->saveCSF());
    EXPECT_EQ(csf("Good data", "objective_name"), "Grow Sales");
    EXPECT_EQ(csf("Good data", "CSFdescription"), "Clean records");
    EXPECT_EQ(csf("Good data", "financialimpact"), "?");
    EXPECT_FALSE(csf("Good data", "planneddatein").isValid());
    EXPECT_EQ(w->heldTitle(), "Good data");
    // A retitle may not take another CSF's title either.
    ASSERT_TRUE(w->editCSF());
    w->txtCSFTitle->setText("Trained Staff");
    EXPECT_FALSE(w->saveCSF());
    EXPECT_EQ(count("SELECT count(*) FROM objectivecsf"), 2);
}

TEST_F(CsfWindowTest, AnEmptyDateStaysEmptyThroughAnEditAndCancelShowsTheStoredRow)
{
    open("Trained staff");
    ASSERT_TRUE(w->editCSF());
    w->txtCSFNotes->setText("Sales course");
    w->pvnfin->setValue(2.5);
    w->dtActualIn->setDate(QDate(2025, 3, 4));
    // The score boxes hold whole numbers: what a box shows is what is stored.
    const QString shown = w->pvnfin->text();
    // Without decimals the box cannot show 2.5 and rounds it. Comparing with the box's own text
    // keeps the test independent of which way the half goes.
    EXPECT_EQ(w->pvnfin->decimals(), 0);
    ASSERT_TRUE(w->saveCSF());
    EXPECT_FALSE(csf("Trained staff", "planneddatein").isValid());
    EXPECT_EQ(csf("Trained staff", "actualdatein"), "2025-03-04");
    EXPECT_EQ(csf("Trained staff", "economicscore").toString(), shown);
    EXPECT_FALSE(w->dtPlannedIn->hasDate());

    ASSERT_TRUE(w->editCSF());
    w->txtCSFNotes->setText("typed, not saved");
    w->cancelCSF();
    EXPECT_EQ(w->txtCSFNotes->text(), "Sales course");
}

TEST_F(CsfWindowTest, NewCsfWindowStartsInAddAndDeleteRemovesTheRow)
{
    open("?");
    EXPECT_EQ(w->state(), frmObjectiveCSF::State::Add);
    // The further pages open only once the CSF is stored: page 1 is closed before the save, page 5
    // is open after it.
    EXPECT_FALSE(w->tabCSF->isTabEnabled(1));
    EXPECT_EQ(w->txtCSFTitle->text(), "?");
    w->txtCSFTitle->setText("Fast quotes");
    ASSERT_TRUE(w->saveCSF());
    EXPECT_TRUE(w->tabCSF->isTabEnabled(5));
    // An untouched text is stored as "" from a window opened for a new CSF, but as "?" after
    // addCSF() in the first test.
    EXPECT_EQ(csf("Fast quotes", "financialimpact"), "");
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteCSF());
    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->deleteCSF());
    EXPECT_EQ(count("SELECT count(*) FROM objectivecsf WHERE CSFTitle = 'Fast quotes'"), 0);
    EXPECT_FALSE(w->isVisible());
}

} // namespace

TEST_F(CsfWindowTest, OpensAtItsDesignedWidthWithItsTabsScrollingWhole)
{
    open("Trained staff");
    EXPECT_EQ(w->width(), 445);
    QTabBar *bar = w->tabCSF->tabBar();
    EXPECT_TRUE(bar->usesScrollButtons());
    // The last tab lies beyond the strip's end until the strip scrolls to it.
    EXPECT_FALSE(bar->rect().contains(bar->tabRect(bar->count() - 1)));
    // Each press of Right moves on by one tab, so count() - 1 presses lead from the first to the
    // last.
    for (int i = 1; i < bar->count(); ++i)
        QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(w->tabCSF->currentIndex(), bar->count() - 1);
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(bar->count() - 1)));
    expectNothingCut(w.get());
}

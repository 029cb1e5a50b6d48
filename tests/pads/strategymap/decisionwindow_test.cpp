// The decision window and its store: the decision's links of its own process model, the row it
// keeps and the strand colours of its outcomes.

#include "mapfixture.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "pads/strategymap/decisionstore.h"
#include "pads/strategymap/frmporcessorshow.h"
#include "pads/strategymap/strategymapregistration.h"
#include "platform/grid.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Decision OR1 of the model "Make": Feed -> OR1 -> Saw, Plane, Sand; the same-named decision of
// the model "Other": Stock -> OR1 -> Burn.
struct DecisionTest : MapFixture
{
    // The base set-up runs first because the links are added to the model it opens. Feed and Plane
    // are stored with stray blanks so that the tests also cover trimming.
    void SetUp() override
    {
        MapFixture::SetUp();
        link("Make", " Feed ", "OR1");
        for (const char *outcome : {"Saw", "Plane ", "Sand"})
            link("Make", "OR1", outcome);
        link("Other", "OR1", "Burn");
        link("Other", "Stock", "OR1");
    }
    // Every strand starts as Red, a colour the store is not expected to write, so a link still Red
    // afterwards is one that was left alone.
    void link(const QString &model, const QString &from, const QString &to)
    {
        add("process_relations", {{"parent_process", model},
                                  {"source_entity", from},
                                  {"dest_entity", to},
                                  {"strandcolour", "Red"},
                                  {"recstate", "."}});
    }
    // The query does not filter by model, so Burn of the model "Other" shows up at the end and
    // reveals a save that strays. The inner select puts the rows in the order they were added
    // before they are joined.
    QString colours()
    {
        return state("SELECT group_concat(trim(dest_entity) || '=' || strandcolour, ' ') FROM "
                     "(SELECT * FROM process_relations WHERE source_entity = 'OR1' ORDER BY rowid)");
    }
    static QStringList rowsOf(const Grid *grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, 0);
        return out;
    }
};

// Both models have a decision OR1, so the name alone is not enough to find its links; the model
// has to match as well.
TEST_F(DecisionTest, OnlyItsOwnModelsLinksAreListed)
{
    EXPECT_EQ(DecisionStore::outcomes(" Make ", "OR1"), QStringList({"Saw", "Plane", "Sand"}));
    EXPECT_EQ(DecisionStore::drivers("Make", "OR1"), QStringList({"Feed"}));
    EXPECT_EQ(DecisionStore::outcomes("Other", "OR1"), QStringList({"Burn"}));
}

TEST_F(DecisionTest, PreferredOutcomeColoursOnlyItsOwnLinks)
{
    struct Case
    {
        const char *preferred;
        const char *colours;
    };
    // An outcome's name colours that link Pref and its siblings standard. "Select Option" matches
    // no link, so all three turn standard, while a lone dot leaves the colours untouched.
    const Case cases[] = {
        {" Plane ", "Saw=standard Plane=Pref Sand=standard Burn=Red"},
        {"Select Option", "Saw=standard Plane=standard Sand=standard Burn=Red"},
        {" . ", "Saw=Red Plane=Red Sand=Red Burn=Red"},
    };
    for (const Case &c : cases) {
        // Back to Red for each case, since the colours left by the previous one would hide whether
        // this one wrote anything.
        db().exec("UPDATE process_relations SET strandcolour = 'Red'");
        DecisionStore::saveDecision("Make", "OR1", {c.preferred, " why ", " wood "}, true);
        EXPECT_EQ(colours(), c.colours) << c.preferred;
        // The preferred option is stored with its blanks, as passed, although it is matched
        // without them. The two notes are trimmed.
        EXPECT_EQ(state("SELECT preferedoption || '|' || Description || '|' || influencingfactors || '|' || recstate "
                        "FROM tblprocess_or"),
                  QString(c.preferred) + "|why|wood|E");
    }
    EXPECT_EQ(count("SELECT count(*) FROM tblprocess_or WHERE process_name = 'Make' AND or_name = 'OR1'"), 1)
        << "saving again edits the one row";
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE recstate <> '.'"), 0) << "links keep their state";
}

// The last argument says whether the decision may be edited. Without it no row is added, yet the
// choice still recolours the strands.
TEST_F(DecisionTest, OutsideEditModeOnlyTheColoursAreWritten)
{
    DecisionStore::saveDecision("Make", "OR1", {"Saw", "notes", "factors"}, false);
    EXPECT_EQ(count("SELECT count(*) FROM tblprocess_or"), 0);
    EXPECT_EQ(colours(), "Saw=Pref Plane=standard Sand=standard Burn=Red");
}

TEST_F(DecisionTest, AFailedSaveChangesNothing)
{
    // The trigger makes the recolouring fail. The decision's row must then be missing too, so the
    // two writes stand or fall together.
    db().exec("CREATE TRIGGER failing BEFORE UPDATE ON process_relations BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(DecisionStore::saveDecision("Make", "OR1", {"Saw", "notes", "factors"}, true), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM tblprocess_or"), 0);
}

TEST_F(DecisionTest, WindowWithoutARowShowsTheLinksOutcomesAndAddsTheRow)
{
    frmPorcessorShow window;
    window.SetData(" Make ", " OR1 ");
    window.show();
    EXPECT_EQ(window.windowTitle(), " ");
    EXPECT_EQ(window.txtNotes->toPlainText(), "No notes on file");
    // Without a stored row both grids stay empty, although the links exist and fill the outcome
    // box. The counts cannot be negative, so a sum of 0 covers both.
    EXPECT_EQ(window.grdInputs->rows() + window.grdOutputs->rows(), 0);
    EXPECT_EQ(window.cboOutcomes->count(), 3);
    EXPECT_TRUE(window.cmdSave->isHidden());
    window.editDecision();
    EXPECT_TRUE(window.cmdEdit->isHidden());
    // Index 1 is Plane, as the box lists the outcomes in link order: Saw, Plane, Sand.
    window.cboOutcomes->setCurrentIndex(1);
    window.txtNotes->setPlainText("  Plane first ");
    // A successful save also ends editing and hides the save button again. The row it adds has the
    // state E, not A.
    EXPECT_TRUE(window.saveDecision());
    EXPECT_FALSE(window.isEditing());
    EXPECT_TRUE(window.cmdSave->isHidden());
    EXPECT_EQ(state("SELECT process_name || '|' || or_name || '|' || preferedoption || '|' || Description || '|' "
                    "|| recstate FROM tblprocess_or"),
              "Make|OR1|Plane|Plane first|E");
    EXPECT_EQ(colours(), "Saw=standard Plane=Pref Sand=standard Burn=Red");
}

TEST_F(DecisionTest, WindowShowsTheDecisionsRowAndCaption)
{
    add("tblprocess_or", {{"process_name", "Make"}, {"or_name", "OR1"}, {"Description", "cut first"}});
    {
        frmPorcessorShow window;
        window.SetData("Make", "OR1");
        window.show();
        EXPECT_EQ(window.windowTitle(), "Process Decision");
        EXPECT_EQ(window.cboOutcomes->currentText(), "Select Option");
        EXPECT_EQ(window.txtNotes->toPlainText(), "cut first");
        EXPECT_EQ(window.txtInfluencingFactors->toPlainText(), ".");
        EXPECT_EQ(rowsOf(window.grdOutputs), QStringList({"Saw", "Plane", "Sand"}));
        EXPECT_EQ(rowsOf(window.grdInputs), QStringList({"Feed"}));
    }
    // A second window is opened for the changed row. The title is trimmed before it is put behind
    // the fixed caption, and the stored option selects the entry in the box.
    db().exec("UPDATE tblprocess_or SET or_title = ' Which tool? ', preferedoption = 'Sand'");
    frmPorcessorShow titled;
    titled.SetData("Make", "OR1");
    titled.show();
    EXPECT_EQ(titled.windowTitle(), "Process Decision: Which tool?");
    EXPECT_EQ(titled.cboOutcomes->currentText(), "Sand");
}

TEST_F(DecisionTest, PrintHandsTheDecisionToTheCatalogueOnlyWithKpis)
{
    RegisterStrategyMapWindows();
    // The window is made by its registered name, which covers the registration too. The pointer
    // from the cast only borrows it; the unique_ptr stays the owner.
    std::unique_ptr<QWidget> registered(WindowRegistry::newWindow("frmPorcessorShow"));
    auto *window = qobject_cast<frmPorcessorShow *>(registered.get());
    ASSERT_NE(window, nullptr);
    add("tblprocess_or", {{"process_name", "Make"}, {"or_name", "OR1"}, {"preferedoption", "Saw"}});
    window->SetData("Make", "OR1");
    {
        // The block ends this job before the next one starts, so the headings checked at the end
        // belong to the second print alone.
        CatalogueReportJob job("test");
        window->printDecision();
        EXPECT_EQ(job.headings(), QList<QString>({"Process Decision"}));
    }
    const QString text = DecisionStore::reportText("Make", "OR1");
    EXPECT_TRUE(text.contains("Possible Outcomes\n  Saw\n  Plane\n  Sand\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Preferred Outcome: Saw"));
    // The decision and its links are still there, so the missing KPIs are the only reason for the
    // second print to stay empty.
    db().exec("DELETE FROM kpis");
    CatalogueReportJob job("test");
    window->printDecision();
    EXPECT_TRUE(job.headings().isEmpty()) << "a model without KPIs prints nothing";
    // Clears the registrations made at the top, which would otherwise last into later tests of the
    // same process.
    WindowRegistry::reset();
}

} // namespace

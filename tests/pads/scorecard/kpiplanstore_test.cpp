// The KPI information plan's reads and save, without a window.

#include "planfixture.h"

#include "forms/messageseam.h"
#include "pads/scorecard/kpiplanstore.h"
#include "platform/dberror.h"
#include "platform/settings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using KpiPlanStoreTest = PlanFixture;

// Writes each relative as "name|class", with "|placeholder" added when that flag is set, so one
// list comparison checks names, classes, flags and order together.
QStringList describe(const QList<KpiPlanRelative> &relatives)
{
    QStringList out;
    for (const KpiPlanRelative &r : relatives)
        out << QString("%1|%2%3").arg(r.name, r.symbolClass, r.placeholder ? "|placeholder" : "");
    return out;
}

// Builds a symbol in the field order save() takes. An empty userName claims no earlier name, while
// one that differs from the text asks for a rename. Symbols may share the default id 2, because
// links and results refer to positions in the list.
KpiPlanSymbol planSymbol(const QString &cls, const QString &text, const QString &userName = {}, qint32 id = 2)
{
    return {cls, text, userName, id};
}

TEST_F(KpiPlanStoreTest, ChildrenAndParentsWithTheirPlaceholders)
{
    bool found = false;
    // The spaces round the name show that the lookup trims it. Of Margin's four link rows two come
    // back: Sales, and Old under the text "No Child Title".
    EXPECT_EQ(describe(KpiPlanStore::children(" Margin ", &found)),
              QStringList({"Sales|KPI Effective", "No Child Title|KPI Evolve|placeholder"}))
        << "a deleted child stands as a placeholder; a missing one and a deleted link are left out";
    EXPECT_TRUE(found);
    EXPECT_EQ(describe(KpiPlanStore::parents("Sales", &found)),
              QStringList({"Margin|KPI Economic", "No Parent Title|KPI Evolve|placeholder"}))
        << "Margin's quadrant is stored as its title \"Money\"; a missing parent is a placeholder, a deleted one "
           "is left out";
    // Sales is the parent in no link row. The flag was true after Margin's children, so false here
    // shows that an empty result clears it.
    EXPECT_TRUE(describe(KpiPlanStore::children("Sales", &found)).isEmpty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(KpiPlanStore::hasKpiLinks());
}

TEST_F(KpiPlanStoreTest, SponsorUsersAndProcesses)
{
    // Orphan names a department that has no row, which is a different case from Sales, where no
    // sponsor is named at all.
    add("kpis", {{"Name", "Orphan"}, {"quadrant", "Economic"}, {"dept_title", "Nowhere"}, {"recstate", "."}});
    struct Case
    {
        const char *kpi;
        const char *text;
        bool isDepartment;
    };
    // The two failures differ only in the exclamation mark: with it no sponsor is named, without
    // it the named department can't be found. Neither counts as a department.
    for (const Case &c : {Case{"Margin", "Finance", true}, Case{"Sales", "No Sponsor On Record!", false},
                          Case{"Orphan", "No Sponsor On Record", false}}) {
        const std::optional<KpiPlanSponsor> s = KpiPlanStore::sponsor(c.kpi);
        // Stops the test here, since reading through an empty optional below would be undefined.
        ASSERT_TRUE(s.has_value()) << c.kpi;
        EXPECT_EQ(s->text, c.text) << c.kpi;
        EXPECT_EQ(s->isDepartment, c.isDepartment) << c.kpi;
    }
    EXPECT_EQ(KpiPlanStore::sponsor("Margin")->textColour, 255);
    EXPECT_EQ(KpiPlanStore::sponsor("Margin")->backColour, 65280);
    EXPECT_FALSE(KpiPlanStore::sponsor("Nobody").has_value());

    // users() also returns the rows that aren't to be drawn, each with its flags, so the caller
    // can tell a row taken off (Sales Office) from a department that is deleted or missing (Dead,
    // Nowhere).
    QStringList users;
    for (const KpiPlanUser &u : KpiPlanStore::users("Margin"))
        users << QString("%1|%2|%3").arg(u.department).arg(u.rowTakenOff).arg(u.drawn);
    EXPECT_EQ(users, QStringList({"Finance|0|1", "Dead|0|0", "Nowhere|0|0", "Sales Office|1|0"}));

    // Make is linked twice and stays twice. Ship, Lost Process and Pack drop out because the
    // process is deleted, the process is missing, or the link row is deleted.
    EXPECT_EQ(KpiPlanStore::processes("Margin"), QStringList({"Make", "Make"}));
}

TEST_F(KpiPlanStoreTest, StatusPictureTakesTheColoursAndTheKpiWindowsWords)
{
    // Gives a status word other than the three colours a picture of its own, which the "Upper"
    // case below must find.
    Settings::setValue("KPI", "Upper", "up.png");
    struct Case
    {
        QVariant status;
        QString picture; // file name; empty: no dot
    };
    // The match is case sensitive: "Amber" has a picture and "amber" has none. The empty QVariant
    // stores NULL, which must give no dot either.
    for (const Case &c : {Case{"Red", "red.bmp"}, Case{"Amber", "amber.bmp"}, Case{"Green", "green.bmp"},
                          Case{"Upper", "up.png"}, Case{"amber", ""}, Case{".", ""}, Case{QVariant(), ""}}) {
        db().exec("UPDATE kpis SET currentstatus = ?, usemyimages = 0 WHERE Name = 'Margin'", {c.status});
        const QString picture = KpiPlanStore::statusPicture("Margin");
        EXPECT_EQ(QFileInfo(picture).fileName(), c.picture) << c.status.toString().toStdString();
    }
    EXPECT_TRUE(KpiPlanStore::statusPicture("Nobody").isEmpty());
}

TEST_F(KpiPlanStoreTest, SaveAddsNewKpisOnceAndPassesOverTheRest)
{
    // Two spaces and 250 letters tell the order of the steps: trimming first and then cutting
    // leaves 200 letters, while cutting first would leave only 198.
    const QString longName = "  " + QString(250, 'x');
    const QList<KpiPlanSymbol> symbols = {
        planSymbol("KPI Economic", " Profit "),
        planSymbol("KPI Economic", "Profit", {}, 3),
        planSymbol("KPI Evolve", longName),
        planSymbol("KPI Effective", "Margin"),          // live: nothing, whatever its class
        planSymbol("Generic Rectangle", "Finance Two"), // not a KPI class
        planSymbol("dashboard", "."),
        planSymbol("KPI Evolve", "No Child Title"),
        planSymbol("KPI Economic", "   "),
        planSymbol("KPI Economic", "Key Title", {}, 20000004),
    };
    const KpiPlanSaveResult result = KpiPlanStore::save(symbols, {});
    EXPECT_TRUE(result.unsaved.isEmpty());
    // Row ids above 4 pass over the KPIs already in the model. " Profit " and "Profit" give one
    // row, as they are the same name once trimmed.
    EXPECT_EQ(db().rows("SELECT Name, quadrant, recstate, dept_title FROM kpis WHERE rowid > 4 ORDER BY rowid"),
              QList<QVariantList>(
                  {{"Profit", "Money", "A", QVariant()}, {QString(200, 'x'), "Growth", "A", QVariant()}}))
        << "trimmed, cut to 200, the quadrant's title";
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Margin' AND recstate = '.'"), 1);
    EXPECT_TRUE(audit().isEmpty());
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(KpiPlanStoreTest, SaveWritesLinksBetweenKpisOnceEachWayTrimmedAndCut)
{
    // Clears the fixture's links so that the whole table can be compared, in row order, with what
    // save() wrote.
    db().exec("DELETE FROM kpi_link");
    link("Margin", "Sales", "D");
    const QString longName = QString(230, 'y');
    const QList<KpiPlanSymbol> symbols = {
        planSymbol("KPI Economic", "Margin"),
        planSymbol("KPI Effective", " Sales "),
        planSymbol("Spare1", longName),
        planSymbol("KPI Evolve", "No Child Title"),
        planSymbol("Generic Rectangle", "Finance"),
    };
    // Each pair is parent and child by position in symbols. {0, 1} comes twice and must give one
    // row, while {1, 0} is a link of its own; {0, 3} ends at a placeholder and {0, 4} at a
    // department.
    const QList<KpiPlanLink> links = {{0, 1}, {1, 0}, {0, 1}, {1, 2}, {0, 3}, {0, 4}};
    KpiPlanStore::save(symbols, links);
    const QStringList once = {"Margin>Sales A", "Sales>Margin A", "Sales>" + QString(200, 'y') + " A"};
    // The local list hides the fixture's method of the same name, hence this->. The revived row
    // keeps its first place because rows are read by rowid.
    EXPECT_EQ(this->links(), once) << "the deleted row is revived; placeholders and departments are not written";
    KpiPlanStore::save(symbols, links);
    EXPECT_EQ(this->links(), once) << "a second save adds nothing";
}

TEST_F(KpiPlanStoreTest, RenameIsCarriedOrLeavesTheSymbolAndItsLinksUnsaved)
{
    const QList<KpiPlanSymbol> symbols = {planSymbol("KPI Economic", "Gross Margin", "Margin"),
                                          planSymbol("KPI Effective", "Gone", "Sales", 3),
                                          planSymbol("KPI Evolve", "Fresh", {}, 4)};
    // Link {0, 2} starts at the renamed KPI and {1, 2} at the one whose rename is refused, so only
    // the first may be written.
    const KpiPlanSaveResult result = KpiPlanStore::save(symbols, {{0, 2}, {1, 2}});
    EXPECT_EQ(result.renamed, QList<int>({0}));
    EXPECT_EQ(result.unsaved, QList<int>({1})) << "Gone is another KPI's name: the cascade declines";
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Gross Margin'"), 1);
    // The four are Margin's old rows to Sales, Old, Lost and Gone: a rename reaches rows marked
    // deleted and rows whose child is missing too.
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = 'Gross Margin' AND child_kpi <> 'Fresh'"), 4)
        << "carried into the links";
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE child_kpi = 'Fresh'"), 1) << "only the saved symbol's link";
}

TEST_F(KpiPlanStoreTest, AKpiMarkedDeletedIsRestoredOrLeftOff)
{
    const QList<KpiPlanSymbol> old = {planSymbol("KPI Economic", "Old")};
    // The answer is set before the save, which asks its question while it runs.
    msgs.answer(AnswerNo);
    EXPECT_EQ(KpiPlanStore::save(old, {}).unsaved, QList<int>({0}));
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Old'"), 1) << "no second row beside the deleted one";
    EXPECT_EQ(msgs.seen().size(), 2) << "the question, then why nothing was added";
    msgs.answer(AnswerYes);
    EXPECT_TRUE(KpiPlanStore::save(old, {}).unsaved.isEmpty());
    EXPECT_EQ(db().scalar("SELECT recstate FROM kpis WHERE Name = 'Old'").toString(), "A");
}

TEST_F(KpiPlanStoreTest, InjectedFailureChangesNothing)
{
    const QStringList before = links();
    // ABORT undoes only the failing statement in SQLite, so the rename and the new KPI go away
    // only if save() holds all its writes in one transaction.
    db().exec("CREATE TRIGGER injected BEFORE INSERT ON kpi_link BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QList<KpiPlanSymbol> symbols = {planSymbol("KPI Economic", "Gross Margin", "Margin"),
                                          planSymbol("KPI Economic", "Profit", {}, 3)};
    EXPECT_THROW(KpiPlanStore::save(symbols, {{0, 1}}), DbError);
    // The rename also rewrites link rows, so an unchanged list shows that this part was undone as
    // well.
    EXPECT_EQ(links(), before);
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name IN ('Gross Margin', 'Profit')"), 0);
}

TEST_F(KpiPlanStoreTest, ADeletedLinkIsFlaggedFromAnyKpiClass)
{
    struct Case
    {
        const char *sourceClass;
        const char *parent;
        const char *child;
        bool flagged;
    };
    // A KPI class is enough, even if the parent has no KPI row (Nobody). The row Old to Sales
    // exists, but a department's class as source leaves it alone, and a link without a row returns
    // false.
    for (const Case &c :
         {Case{"KPI Economic", " Margin ", "Sales", true}, Case{"Spare2", "Nobody", "Sales", true},
          Case{"Generic Rectangle", "Old", "Sales", false}, Case{"KPI Economic", "Margin", "Nothing", false}}) {
        EXPECT_EQ(KpiPlanStore::flagLinkDeleted(c.sourceClass, c.parent, c.child), c.flagged) << c.sourceClass;
    }
    EXPECT_EQ(links(), QStringList({"Margin>Sales D", "Margin>Old .", "Margin>Lost .", "Margin>Gone D",
                                    "Nobody>Sales D", "Old>Sales ."}));
    // Comes last because the session stays read-only from here on. Old to Sales is still a live
    // row, so only the missing edit right can refuse it; a save with nothing to write is refused
    // too.
    session().setEditAllowed(false);
    EXPECT_THROW(KpiPlanStore::flagLinkDeleted("KPI Economic", "Old", "Sales"), DbError);
    EXPECT_THROW(KpiPlanStore::save({}, {}), DbError);
}

} // namespace

// The score card table as the builder reads and writes it, without a window.

#include "cardfixture.h"

#include "forms/messageseam.h"
#include "model/deletecascades.h"
#include "model/renamecascades.h"
#include "pads/scorecard/scorecardstore.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using ScoreCardStoreTest = CardFixture;

// The braces fill the symbol in order, so top comes before left. A saved card row takes top into
// coordx: the rename test below passes 50, 60 and reads back a coordx of 50.
ScoreCardSymbol kpiSymbol(const QString &cls, const QString &text, const QString &userName, qint32 id, int top, int left)
{
    return {cls, text, userName, id, top, left};
}

// The department is passed with blanks around it to show that the lookup ignores them. A row needs
// both its own state and its KPI's state to be live, and its KPI must exist, before it is
// returned.
TEST_F(ScoreCardStoreTest, CardLeavesOutRowsTakenOffAndKpisMissingOrDeleted)
{
    const QList<ScoreCardKpi> card = ScoreCardStore::readCard(" Finance ");
    ASSERT_EQ(card.size(), 2) << "Old (KPI marked D), Lost (no KPI) and Gone (row D) are not drawn";
    EXPECT_EQ(card.at(0).name, "Margin");
    // The key word is expected here, not the title "Money" that the same perspective carries in
    // the table of perspectives.
    EXPECT_EQ(card.at(0).keyWord, "Economic");
    EXPECT_EQ(QPoint(card.at(0).left, card.at(0).top), QPoint(240, 120));
    EXPECT_FALSE(card.at(0).placedAutomatically);
    EXPECT_EQ(card.at(1).name, "Sales");
    // Sales has no stored coordinates, so it comes back at the fallback place 1000, 1000 with the
    // automatic flag set, which lets a caller tell it from a KPI somebody placed there.
    EXPECT_EQ(QPoint(card.at(1).left, card.at(1).top), QPoint(1000, 1000));
    EXPECT_TRUE(card.at(1).placedAutomatically);
    EXPECT_FALSE(card.at(1).statusPicture.isEmpty());

    // A place beyond 16 bits counts as no place.
    db().exec("UPDATE zerv SET coordx = 70000 WHERE Name = 'Margin'");
    EXPECT_TRUE(ScoreCardStore::readCard("Finance").at(0).placedAutomatically);
    // A department without card rows gives an empty list and no error.
    EXPECT_TRUE(ScoreCardStore::readCard("Nobody").isEmpty());
}

// The list follows a fixed set of six key words, not the rows found. Deleting two rows must
// therefore leave six entries, with an empty title where the row is gone.
TEST_F(ScoreCardStoreTest, PerspectivesKeepTheKeyOrderAndMissingOnesAreEmpty)
{
    db().exec("DELETE FROM zervquads WHERE tnname IN ('Spare 1', 'Efficient')");
    db().exec("UPDATE zervquads SET bitmappath = 'pictures/money.png' WHERE tnname = 'Economic'");
    QStringList seen;
    for (const ScoreCardPerspective &p : ScoreCardStore::perspectives())
        seen << p.keyWord + '|' + p.symbolClass + '|' + p.title + '|' + p.picture;
    // Each entry reads key word, symbol class, title, picture. The two spare perspectives have
    // classes without the KPI prefix and without the blank, so "Spare 1" pairs with "Spare1".
    EXPECT_EQ(seen, QStringList({"Economic|KPI Economic|Money|pictures/money.png", "Effective|KPI Effective|Effective|",
                                 "Efficient|KPI Efficient||", "Evolve|KPI Evolve|Growth|", "Spare 1|Spare1||",
                                 "Spare 2|Spare2|Spare 2|"}));
}

TEST_F(ScoreCardStoreTest, RelativesAreLiveInternalDepartmentsAndTheHead)
{
    // Finance gets five parents, of which Acme, Dead and Missing must be filtered out. Only the
    // links are written here; whether a relative is shown depends on its department.
    for (const char *parent : {"Head", "Acme", "Dead", "Missing", "Sales Office"})
        structure(parent, "Finance");
    structure("Finance", "Sales Office");
    structure("Finance", "Head");
    const auto text = [](const QList<ScoreCardRelative> &list) {
        QStringList out;
        for (const ScoreCardRelative &r : list)
            out << r.title + '|' + r.className;
        return out;
    };
    // The class depends on the side of the link: Sales Office is a "Parent Dept" above and a
    // "Generic Rectangle" below, while Head stays "Org Head" on both. The expected order is that
    // in which the links were added, not the alphabet.
    EXPECT_EQ(text(ScoreCardStore::parents("Finance")), QStringList({"Head|Org Head", "Sales Office|Parent Dept"}));
    EXPECT_EQ(text(ScoreCardStore::children("Finance")),
              QStringList({"Sales Office|Generic Rectangle", "Head|Org Head"}));
}

// Rows that cannot be drawn stay in the list with drawn set to false. Dropping them would shift
// the position of every later note, and with it the id it takes.
TEST_F(ScoreCardStoreTest, NotesWithoutTextOrPlaceAreNotDrawn)
{
    add("diagramnotes", {{"diagram", "Finance"}, {"Notes", "First"}, {"coordx", 10}, {"coordy", 20}});
    add("diagramnotes", {{"diagram", "Finance"}, {"coordx", 10}, {"coordy", 20}});
    add("diagramnotes", {{"diagram", "Finance"}, {"Notes", "No place"}, {"coordx", QVariant()}, {"coordy", 20}});
    // 40000 is above 32767, the largest signed 16-bit value, so it counts as no place, just like
    // the null above.
    add("diagramnotes", {{"diagram", "Finance"}, {"Notes", "Too far"}, {"coordx", 40000}, {"coordy", 20}});
    add("diagramnotes", {{"diagram", "Finance"}, {"Notes", "Last"}, {"coordx", 30}, {"coordy", 40}});
    add("diagramnotes", {{"diagram", "Organisation"}, {"Notes", "Other"}, {"coordx", 1}, {"coordy", 1}});
    const QList<ScoreCardNote> notes = ScoreCardStore::notes("Finance");
    ASSERT_EQ(notes.size(), 5) << "every row of the department takes its id";
    QList<bool> drawn;
    for (const ScoreCardNote &n : notes)
        drawn << n.drawn;
    EXPECT_EQ(drawn, QList<bool>({true, false, false, false, true}));
    // The last note is still at index 4, behind three undrawn ones. For notes coordx is the left
    // and coordy the top, the other way round from a saved KPI.
    EXPECT_EQ(QPoint(notes.at(4).left, notes.at(4).top), QPoint(30, 40));
}

TEST_F(ScoreCardStoreTest, SaveAddsMovesRevivesAndPassesOverWhatIsNoKpi)
{
    // Margin moves, Profit is new and Gone has a card row marked D. The other five must be passed
    // over: two have no KPI class and no KPI text, one has blank text, one is plain text, and
    // "Money" has a KPI class but the id 20000004.
    const QList<ScoreCardSymbol> symbols = {
        kpiSymbol("Generic Rectangle", "Finance", "Finance", 1, 480, 400),
        kpiSymbol("KPI Economic", "Margin", "Margin", 2, 500, 600),
        kpiSymbol("dashboard", ".", "MarginR", 3, 500, 700),
        kpiSymbol("KPI Economic", "  Profit ", "", 4, 560, 320),
        kpiSymbol("KPI Evolve", "Gone", "Gone", 5, 10, 20),
        kpiSymbol("KPI Effective", "   ", "", 6, 1, 1),
        kpiSymbol("Text Class", "Note", "", 7, 1, 1),
        kpiSymbol("KPI Economic", "Money", "", 20000004, 960, 80),
    };
    const ScoreCardSaveResult result = ScoreCardStore::save("Finance", symbols, "Zerv for Finance");
    EXPECT_TRUE(result.renamed.isEmpty());
    // Symbols that are passed over are not reported as unsaved; that list is for KPIs that could
    // not be stored.
    EXPECT_TRUE(result.unsaved.isEmpty());
    // Sales, Old and Lost have no symbol in the list and keep their rows as they were, so saving
    // does not take a KPI off the card. Gone turns from D to E at its new place, and the name "
    // Profit " is stored trimmed.
    EXPECT_EQ(cards(), QStringList({"Margin|Finance|Economic|500|600|E", "Sales|Finance|Effective|-|-|.",
                                    "Old|Finance|Economic|200|200|.", "Lost|Finance|Economic|300|300|.",
                                    "Gone|Finance|Evolve|10|20|E", "Profit|Finance|Economic|560|320|A"}));
    // The new KPI stores its perspective's title, not the key word.
    EXPECT_EQ(db().rows("SELECT dept_title, quadrant, aim, kpi_parent, xlinkfinance, xlinkevolve, recstate FROM kpis "
                        "WHERE Name = 'Profit'"),
              QList<QVariantList>({{"Finance", "Money", "No aim on record", "?", "?", "?", "A"}}));
    // Only the new KPI and its new card row are logged. Moving Margin and reviving Gone leave no
    // entry.
    EXPECT_EQ(audit(), QStringList({"Add Profit Finance", "Add Profit"}));
}

// The two names differ only in case and must count as the same KPI on the same card, which would
// otherwise get two rows.
TEST_F(ScoreCardStoreTest, KpiDeptKeyHoldsOneRowPerKpiOnACard)
{
    const ScoreCardSaveResult result = ScoreCardStore::save("Sales Office",
                                                            {kpiSymbol("KPI Economic", "Margin", "", 2, 10, 10),
                                                             kpiSymbol("KPI Economic", "margin", "", 3, 90, 90)},
                                                            "Zerv for Sales Office");
    EXPECT_TRUE(result.unsaved.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE dept_title = 'Sales Office'"), 1);
    EXPECT_EQ(db().rows("SELECT coordx, recstate FROM zerv WHERE dept_title = 'Sales Office'"),
              QList<QVariantList>({{90, "E"}}))
        << "the second symbol finds the row the first added and moves it";
    // One entry, because the second symbol was an update and not an add.
    EXPECT_EQ(audit(), QStringList({"Add Margin Sales Office"}));
}

// The user name holds the name the KPI was loaded with and the text the one typed since, so a
// difference between the two asks for a rename.
TEST_F(ScoreCardStoreTest, RenameIsCarriedOrLeavesTheSymbolUnsaved)
{
    // A second card with Margin shows that the rename reaches departments other than the one being
    // saved.
    card("Margin", "Sales Office", "Economic", 1, 1);
    const ScoreCardSaveResult result = ScoreCardStore::save("Finance",
                                                            {kpiSymbol("KPI Economic", "Gross Margin", "Margin", 2, 50,
                                                                       60),
                                                             kpiSymbol("KPI Effective", "Gone", "Sales", 3, 70, 80)},
                                                            "Zerv for Finance");
    // Both lists hold positions in the symbol list passed in, not symbol ids: 0 is the symbol with
    // id 2, and 1 the one with id 3.
    EXPECT_EQ(result.renamed, QList<int>({0}));
    EXPECT_EQ(result.unsaved, QList<int>({1})) << "Gone is another KPI's name: the cascade declines";
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Gross Margin'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Gross Margin'"), 2) << "both cards";
    EXPECT_EQ(db().rows("SELECT coordx, recstate FROM zerv WHERE Name = 'Gross Margin' AND dept_title = 'Finance'"),
              QList<QVariantList>({{50, "E"}}));
    // The row is looked up by rowid, so the check holds whatever name it carries. The place 70, 80
    // must not have been written either, since the coordinates belong to a symbol whose name was
    // refused.
    EXPECT_EQ(db().rows("SELECT Name, coordx, recstate FROM zerv WHERE rowid = 2"),
              QList<QVariantList>({{"Sales", QVariant(), "."}}))
        << "the declined symbol wrote nothing";
}

// Sales Office has no row for Old yet, so saving needs a new card row for a KPI that is itself
// marked D. The user's answer decides whether that KPI comes back.
TEST_F(ScoreCardStoreTest, AKpiMarkedDeletedIsRestoredOrLeftOff)
{
    const QList<ScoreCardSymbol> old = {kpiSymbol("KPI Economic", "Old", "", 2, 5, 5)};
    msgs.answer(AnswerNo);
    ScoreCardSaveResult result = ScoreCardStore::save("Sales Office", old, "Zerv for Sales Office");
    EXPECT_EQ(result.unsaved, QList<int>({0}));
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE dept_title = 'Sales Office'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Old'"), 1) << "no second row beside the deleted one";
    EXPECT_EQ(msgs.seen().size(), 2) << "the question, then why nothing was added";

    msgs.answer(AnswerYes);
    result = ScoreCardStore::save("Sales Office", old, "Zerv for Sales Office");
    EXPECT_TRUE(result.unsaved.isEmpty());
    EXPECT_EQ(db().scalar("SELECT recstate FROM kpis WHERE Name = 'Old'").toString(), "A");
    EXPECT_EQ(db().scalar("SELECT recstate FROM zerv WHERE Name = 'Old' AND dept_title = 'Sales Office'").toString(),
              "A");
    // Only the card row is logged. The refused first save left no entry, and neither does the
    // restored KPI.
    EXPECT_EQ(audit(), QStringList({"Add Old Sales Office"}));
}

TEST_F(ScoreCardStoreTest, InjectedFailureChangesNothing)
{
    const QStringList before = cards();
    db().exec("CREATE TRIGGER injected BEFORE INSERT ON kpis BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // The list joins a rename with a new KPI. When the trigger aborts the insert, whatever the
    // rename wrote has to be undone as well, so the whole save is one unit.
    const QList<ScoreCardSymbol> symbols = {kpiSymbol("KPI Economic", "Gross Margin", "Margin", 2, 50, 60),
                                            kpiSymbol("KPI Economic", "Profit", "", 3, 1, 1)};
    EXPECT_THROW(ScoreCardStore::save("Finance", symbols, "Zerv for Finance"), DbError);
    EXPECT_EQ(cards(), before);
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name IN ('Gross Margin', 'Profit')"), 0);
    // Audit entries must vanish with the data, or the log would tell of changes that never took
    // place.
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(ScoreCardStoreTest, TakeOffMarksThePairOnceAndNeedsAWritableModel)
{
    // The return value is the number of rows marked: 1 the first time, 0 once the pair is already
    // D. Blanks around either name are ignored.
    EXPECT_EQ(ScoreCardStore::takeOff(" Margin", "Finance ", "Zerv for Finance"), 1);
    EXPECT_EQ(ScoreCardStore::takeOff("Margin", "Finance", "Zerv for Finance"), 0) << "already off the card";
    EXPECT_EQ(db().scalar("SELECT recstate FROM zerv WHERE Name = 'Margin'").toString(), "D");
    EXPECT_EQ(audit(), QStringList({"FlagDel Margin Finance"}));
    session().setEditAllowed(false);
    EXPECT_THROW(ScoreCardStore::takeOff("Sales", "Finance", "Zerv for Finance"), DbError);
    // Even an empty symbol list throws, so the check for edit rights does not depend on there
    // being something to write.
    EXPECT_THROW(ScoreCardStore::save("Finance", {}, "Zerv for Finance"), DbError);
}

// The fixture's Finance card and the two added here make three rows. Deleting only marks them D,
// which already empties the card as read; purging then removes them from the table.
TEST_F(ScoreCardStoreTest, OneKpiOnThreeCardsThroughRenameDeleteAndPurge)
{
    card("Margin", "Sales Office", "Economic", 1, 1);
    card("Margin", "Head", "Economic", 1, 1);
    ASSERT_EQ(RenameKPI("Margin", "Profit"), CascadeResult::Done);
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Profit'"), 3);
    ASSERT_EQ(DeleteKPI("Profit"), CascadeResult::Done);
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Profit' AND recstate = 'D'"), 3);
    EXPECT_TRUE(ScoreCardStore::readCard("Sales Office").isEmpty());
    ASSERT_EQ(PurgeKPI("Profit"), CascadeResult::Done);
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Profit'"), 0);
}

} // namespace

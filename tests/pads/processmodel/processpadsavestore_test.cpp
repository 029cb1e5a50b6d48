#include "pads/processmodel/processpadsaverows.h"
#include "padsavefixture.h"
#include "platform/dberror.h"

#include <functional>

namespace zerv::test {

TEST_F(PadSave, ProcessesPlacedAndSavedAgainAsEdits)
{
    put("Process", "Cut", 120, 200);
    put("ownedprocess", "Paint", 300, 210);
    save();
    EXPECT_EQ(rows("SELECT process_name, parent_process, dept_title, printorder, recstate FROM process "
                   "WHERE process_name <> 'Build' ORDER BY _rowid_"),
              QStringList({"Cut|Build|Works|1|A", "Paint|Build|Works|2|A"}));
    EXPECT_EQ(rows("SELECT process_name, coord_x, coord_y, recstate FROM dept_process ORDER BY _rowid_"),
              QStringList({"Cut|120|200|A", "Paint|300|210|A"}));
    // The Top Process is marked decomposed and has no placement in its own model.
    EXPECT_EQ(rows("SELECT parent_process, decomposed, recstate FROM process WHERE process_name = 'Build'"),
              QStringList({".|1|E"}));

    symbol("Cut")->moveTo(150, 250);
    save();
    EXPECT_EQ(rows("SELECT process_name, coord_x, coord_y, recstate FROM dept_process ORDER BY _rowid_"),
              QStringList({"Cut|150|250|E", "Paint|300|210|E"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM process"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAuditTrail WHERE operation = 'Add'"), 4);
}

TEST_F(PadSave, RenameOnlyFromANamedSymbol)
{
    process("Cut", "Build", "Works");
    placed("Cut", 100, 100);
    put("Process", "Saw", 100, 100, "Cut"); // renamed on the pad
    put("Process", "Drill", 200, 100, "");  // new: no rename from an empty name
    EXPECT_TRUE(save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM process WHERE process_name = 'Cut'"), 0);
    EXPECT_EQ(rows("SELECT process_name FROM dept_process ORDER BY _rowid_"), QStringList({"Saw", "Drill"}));
    for (const SeenMessage &m : messages.seen())
        EXPECT_FALSE(m.text.contains("Drill")) << m.text.toStdString();
}

// A rename to a name another record holds is refused and told once per symbol; the symbol, its
// placement and its links stay unsaved under either name.
TEST_F(PadSave, RefusedRenameLeavesTheSymbolAndItsLinksUnsaved)
{
    process("Cut", "Build", "Works");
    placed("Cut", 100, 100);
    process("Design", "Other", "Office");
    add("kpis", {{"Name", "Margin"}, {"recstate", "."}});
    add("kpis", {{"Name", "Yield"}, {"recstate", "."}});
    add("customer", {{"customer", "Shop"}, {"recstate", "."}});
    add("customer", {{"customer", "Mall"}, {"recstate", "."}});
    DiagramSymbol *cut = put("Process", "Design", 150, 150, "Cut");
    DiagramSymbol *kpi = put("KPI Economic", "Yield", 300, 300, "Margin");
    DiagramSymbol *shop = put("Customer", "Mall", 500, 300, "Shop");
    DiagramSymbol *paint = put("Process", "Paint", 300, 100);
    link(cut, paint);
    link(kpi, cut);
    link(shop, paint);
    EXPECT_FALSE(save());
    EXPECT_EQ(messages.titledTexts(), QStringList({"The Travonel: Design already exists in your model!",
                                                   "The Travonel: Yield already exists in your model!",
                                                   "The Travonel: Mall already exists in your model!"}));
    EXPECT_EQ(rows("SELECT process_name, coord_x, coord_y FROM dept_process ORDER BY _rowid_"),
              QStringList({"Cut|100|100", "Paint|300|100"}));
    EXPECT_TRUE(relations().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_kpi"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_customer"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM process WHERE process_name IN ('Cut', 'Design')"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kpis WHERE Name IN ('Margin', 'Yield')"), 2);
}

// A note at the pad's left edge is kept by a save and drawn there again.
TEST_F(PadSave, NoteAtTheLeftEdgeSurvivesSaveAndReload)
{
    add("diagramnotes", {{"diagram", "Build"},
                         {"Notes", "Edge note"},
                         {"coordx", 0},
                         {"coordy", 50},
                         {"TextWidth", 120},
                         {"TextHeight", 40}});
    for (int round = 0; round < 2; ++round) {
        control.clear();
        startSymbols();
        drawing.DrawTextNotes();
        ASSERT_NE(symbol("Edge note"), nullptr);
        EXPECT_EQ(symbol("Edge note")->left(), 0);
        save();
        EXPECT_EQ(rows("SELECT Notes, coordx, coordy FROM diagramnotes"), QStringList({"Edge note|0|50"}));
    }
}

TEST_F(PadSave, PlaceholdersAreNotSavedAndSaidOnce)
{
    put("Process", "Process", 100, 100);
    put("Process", "Process", 200, 100);
    DiagramSymbol *cut = put("Process", "Cut", 300, 100);
    link(control.symbols().at(2), cut);
    save();
    EXPECT_EQ(count("SELECT COUNT(*) FROM process WHERE process_name = 'Process'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_relations"), 0);
    EXPECT_EQ(messages.seen().size(), 1);
}

TEST_F(PadSave, LongNamesAreCutOnceBeforeTheSeek)
{
    const QString longName = QString(250, 'x');
    put("Process", longName, 100, 100);
    save();
    save();
    EXPECT_EQ(count("SELECT COUNT(*) FROM process WHERE length(process_name) = 200"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM dept_process WHERE length(process_name) = 200"), 1);
}

// Per kind of existing row: none, live, marked deleted with the restore declined or accepted.
TEST_F(PadSave, SeekThenAdd)
{
    struct Case
    {
        const char *state; // nullptr: no row
        int answer;
        QString expected; // recstate after the save, "" when no row
        int placements;
    };
    const QList<Case> cases = {{nullptr, AnswerOk, "A", 1},
                               {".", AnswerOk, "E", 1},
                               {"D", AnswerNo, "D", 0},
                               {"D", AnswerYes, "A", 1}};
    for (const Case &c : cases) {
        db().exec("DELETE FROM process WHERE process_name = 'Cut'");
        db().exec("DELETE FROM dept_process");
        control.clear();
        startSymbols();
        if (c.state)
            process("Cut", "Build", "Works", c.state);
        put("Process", "Cut", 100, 100);
        messages.clear();
        messages.setDefaultAnswer(c.answer);
        save();
        SCOPED_TRACE(c.state ? c.state : "none");
        EXPECT_EQ(rows("SELECT recstate FROM process WHERE process_name = 'Cut'"), QStringList({c.expected}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM dept_process WHERE process_name = 'Cut'"), c.placements);
    }
}

// The link dispatch by class pair, both directions.
TEST_F(PadSave, RelationRowsByClassPair)
{
    struct Case
    {
        QString fromClass, fromText, toClass, toText;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"Process", "Cut", "Process", "Paint", {"Cut|Paint|A"}},
        {"ownedprocess", "Cut", "Process", "Paint", {"Cut|Paint|A"}},
        {"KPI Economic", "Margin", "Process", "Cut", {"Margin|Cut|A"}},
        {"Process", "Cut", "KPI Economic", "Margin", {"Margin|Cut|A"}},
        {"ownedprocess", "Cut", "isitsystem", "SAP", {"SAP|Cut|A"}},
        {"isitsystem", "SAP", "ownedprocess", "Cut", {"SAP|Cut|A"}},
        {"Customer", "Shop", "Process", "Cut", {"Shop|Cut|A"}},
        {"Process", "Cut", "Customer", "Shop", {"Shop|Cut|A"}},
        {"Customer", "Shop", "KPI Economic", "Margin", {}},
        {"Stakeholder", "Bank", "Customer", "Shop", {}},
        {"storeage", "Yard", "Process", "Cut", {"Yard|Cut|A"}},
    };
    for (const Case &c : cases) {
        db().exec("DELETE FROM process_relations");
        control.clear();
        startSymbols();
        DiagramSymbol *from = put(c.fromClass, c.fromText, 100, 100);
        DiagramSymbol *to = put(c.toClass, c.toText, 300, 100);
        link(from, to);
        save();
        SCOPED_TRACE((c.fromClass + ">" + c.toClass).toStdString());
        EXPECT_EQ(relations(), c.expected);
    }
}

TEST_F(PadSave, DecisionsLinkByTheirNames)
{
    DiagramSymbol *a = put("process_or", "Buy or make?", 100, 100, "Choice 1");
    DiagramSymbol *b = put("process_or", "Which wood?", 200, 100, "Choice 2");
    DiagramSymbol *cut = put("Process", "Cut", 300, 100);
    link(a, b);
    link(a, cut);
    link(cut, b);
    save();
    EXPECT_EQ(relations(), QStringList({"Choice 1|Choice 2|A", "Choice 1|Cut|A", "Cut|Choice 2|A"}));
}

TEST_F(PadSave, SavedAgainOneRowPerLinkMarkedEdited)
{
    DiagramSymbol *cut = put("Process", "Cut", 100, 100);
    DiagramSymbol *paint = put("Process", "Paint", 200, 100);
    link(cut, paint);
    save();
    save();
    EXPECT_EQ(relations(), QStringList({"Cut|Paint|E"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAuditTrail WHERE amendmenttype = 'Process Relation'"), 1);
}

TEST_F(PadSave, TopProcessLinksWarnOnceAndWriteNothing)
{
    DiagramSymbol *cut = put("Process", "Cut", 100, 100);
    DiagramSymbol *paint = put("Process", "Paint", 200, 100);
    link(drawing.topProcessSymbol(), cut);
    link(paint, drawing.topProcessSymbol());
    link(drawing.departmentBox(), drawing.topProcessSymbol());
    save();
    EXPECT_TRUE(relations().isEmpty());
    ASSERT_EQ(messages.seen().size(), 1);
    EXPECT_EQ(messages.lastText(), "You have tried to connect the top process symbol to another process model "
                                   "element.  These links WILL NOT be saved!");
}

// A KPI, customer, supplier, resource, IS/IT system or document drawn to the Top Process gets its
// own link row on the Top Process, no relation row and no warning; stores, owned processes and
// decisions drawn to it are left alone as quietly; the same links drawn from the Top Process warn.
TEST_F(PadSave, ElementsDrawnToTheTopProcessKeepTheirLinkRowWithoutAWarning)
{
    struct Case
    {
        QString cls, text, check;
    };
    const QList<Case> cases = {
        {"KPI Economic", "Margin", "SELECT process_name FROM process_kpi WHERE Name = 'Margin'"},
        {"Customer", "Shop", "SELECT process_name FROM process_customer WHERE customer = 'Shop'"},
        {"Supplier", "Mill", "SELECT process_name FROM processsupplier WHERE supplier = 'Mill'"},
        {"Resource", "Lathe", "SELECT process_name FROM process_resource WHERE res_desc = 'Lathe'"},
        {"isitsystem", "SAP", "SELECT process_name FROM tblProcessIT WHERE Title = 'SAP'"},
        {"document", "Manual",
         "SELECT LinkedTo FROM tblDocumentRegister WHERE DocumentName = 'Manual' AND parent_process = 'Build'"},
        {"storeage", "Yard", {}},
        {"ownedprocess", "Cut", {}},
    };
    const auto warnings = [this] {
        return messages.titledTexts().filter("You have tried to connect the top process symbol").size();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cls.toStdString());
        messages.clear();
        control.clear();
        startSymbols();
        DiagramSymbol *element = put(c.cls, c.text, 100, 300);
        link(element, drawing.topProcessSymbol());
        save();
        EXPECT_TRUE(relations().isEmpty());
        EXPECT_EQ(warnings(), 0);
        if (!c.check.isEmpty()) {
            EXPECT_EQ(rows(c.check), QStringList{"Build"});
        }

        messages.clear();
        control.clear();
        startSymbols();
        link(drawing.topProcessSymbol(), put(c.cls, c.text + " 2", 100, 300));
        save();
        EXPECT_EQ(warnings(), 1);
    }
}

TEST_F(PadSave, DeleteSymbolRelationsKeepsOtherModels)
{
    relation("Cut", "Paint");
    relation("Saw", "Cut");
    relation("Cut", "Paint", QVariant(), ".", "Other");
    ProcessPadSaveStore::DeleteSymbolRelations("Build", "Cut");
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_relations"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_relations WHERE parent_process = 'Other'"), 1);
}

} // namespace zerv::test

namespace zerv::test {

namespace {

// What a run of the row helpers answers and leaves, with plain statements or in a walk; the
// transaction is rolled back.
QStringList ranPlain(const std::function<QStringList()> &run)
{
    Database::Transaction t(session().writableDatabase());
    return run();
}

QStringList ranInAWalk(const std::function<QStringList()> &run)
{
    Database::Transaction t(session().writableDatabase());
    const padrows::WalkRows rows(session().writableDatabase());
    return run();
}

} // namespace

// A walk reads each table once and then seeks and writes by row key: every seek and write in it
// must meet the rows the plain statements meet (keys read as a reader reads them, blanks around cut
// and letter case of any script ignored, a live row before one marked "D", rows added or rewritten
// during the walk seen by later seeks).
TEST_F(PadSave, WalkRowsMeetTheRowsThePlainStatementsMeet)
{
    relation("Cut", "Paint", QVariant(), "D");
    relation("cut", "PAINT");
    relation("Café", "Saw");
    relation("Only", "Gone", QVariant(), "D");
    using padrows::Key;
    const auto run = [this] {
        Database &d = db();
        QStringList seen;
        const auto seek = [&](const Key &key) {
            const std::optional<QString> state = padrows::found(d, "process_relations", key);
            seen << (state ? "found " + *state : QString("none"));
        };
        const auto upsert = [&](const Key &key, const QString &state) {
            seen << (padrows::upsert(d, "process_relations", key, {"recstate"}, {state},
                                     {"parent_process", "dest_entity", "source_entity", "recstate"},
                                     {key.at(0).value, key.at(1).value, key.at(2).value, "A"})
                         ? "added"
                         : "rewritten");
        };
        const Key paint{{"parent_process", "build"}, {"dest_entity", "paint"}, {"source_entity", "CUT"}};
        seek(paint);
        upsert(paint, "E");
        seek({{"parent_process", "Build"}, {"dest_entity", "Paint"}, {"source_entity", "Cut "}});
        seek({{"parent_process", "Build"}, {"dest_entity", "Saw"}, {"source_entity", "cAFé"}});
        upsert({{"parent_process", "Build"}, {"dest_entity", "Saw"}, {"source_entity", "CAFÉ"}}, "E");
        seek({{"parent_process", "BUILD"}, {"dest_entity", "saw"}, {"source_entity", "cafÉ"}});
        upsert({{"parent_process", "Build"}, {"dest_entity", "Gone"}, {"source_entity", "Only"}}, "E");
        seek({{"parent_process", "Build"}, {"dest_entity", "gone"}, {"source_entity", "only"}});
        // Another key shape on the same table, then the first again.
        seen << (padrows::rewrite(d, "process_relations", {{"parent_process", "Build"}, {"source_entity", "cut"}},
                                  {"recstate"}, {"D"})
                     ? "rewritten"
                     : "none");
        seek(paint);
        padrows::insert(d, "process_relations", {"parent_process", "dest_entity", "source_entity", "recstate"},
                        {"Build", "Paint", "Cut", "E"});
        seek(paint);
        upsert({{"parent_process", "Other"}, {"dest_entity", "Paint"}, {"source_entity", "Cut"}}, "E");
        return seen << modelDump();
    };
    const QStringList plain = ranPlain(run);
    EXPECT_EQ(ranInAWalk(run), plain);
    EXPECT_EQ(plain.mid(0, 12), QStringList({"found .", "rewritten", "found E", "found .", "rewritten", "found E",
                                             "rewritten", "found E", "rewritten", "found D", "found E", "added"}))
        << plain.join('\n').toStdString();
}

// A walk holds back rewrites of whole numbers and a plain state and writes them per table in one
// statement: what lands is what the statements one by one would have written, nulls and types
// included, also for a row written twice and around rewrites of another kind.
TEST_F(PadSave, HeldRewritesLandAsTheirStatementsWould)
{
    placed("Cut", 10, 10, "Works", "A");
    placed("Paint", 20, 20, "Works", "D");
    relation("Cut", "Paint");
    const QStringList moved = {"coord_x", "coord_y", "recstate"};
    const QStringList added = {"dept_title", "parent_process", "process_name", "coord_x", "coord_y", "recstate"};
    const auto at = [](const QString &name) -> padrows::Key {
        return {{"parent_process", "Build"}, {"dept_title", "Works"}, {"process_name", name}};
    };
    const auto run = [&] {
        Database &d = db();
        const auto place = [&](const QString &name, const QVariant &x, const QVariant &y, const QString &state) {
            padrows::upsert(d, "dept_process", at(name), moved, {x, y, state}, added,
                            {"Works", "Build", name, x, y, "A"});
        };
        place("Cut", 100, 100, "E");
        place("Cut", 150, 160, "E");
        padrows::rewrite(d, "dept_process", at("Cut"), {"Notes"}, {"note"});
        place("Cut", 170, 180, "E");
        place("Paint", QVariant(), 5, "A");
        place("Saw", 1, 2, "E");
        const std::optional<QString> paint = padrows::found(d, "dept_process", at("Paint"));
        padrows::rewriteFound(d, "process_relations",
                              {{"parent_process", "Build"}, {"dest_entity", "Paint"}, {"source_entity", "Cut"}},
                              {"recstate"}, {"E"});
        QStringList seen{paint.value_or("none")};
        padrows::writeRows();
        return seen << rows("SELECT process_name, coord_x, typeof(coord_x), coord_y, typeof(coord_y), Notes, recstate "
                            "FROM dept_process ORDER BY _rowid_")
                    << rows("SELECT recstate FROM process_relations");
    };
    const QStringList plain = ranPlain(run);
    EXPECT_EQ(ranInAWalk(run), plain);
    EXPECT_EQ(plain, QStringList({"A", "Cut|170|integer|180|integer|note|E", "Paint||null|5|integer||A",
                                  "Saw|1|integer|2|integer||A", "E"}));
}

// A checked rewrite says what it expects the row to hold and counts the rows it changed: a row no
// longer so (moved or marked deleted since it was read) is not written over, with plain statements
// or held back in a walk, and the save fails rather than write it.
TEST_F(PadSave, ACheckedRewriteWritesOnlyOverWhatItExpects)
{
    // What the row holds (its left edge and state) and whether the rewrite expecting 10 goes in.
    const struct
    {
        const char *name, *state;
        QVariant storedX;
        bool written;
    } cases[] = {
        {"as read", ".", 10, true},
        {"moved since", ".", 15, false},
        {"marked deleted since", "D", 10, false},
        {"no place read", ".", QVariant(), false},
    };
    const QStringList moved = {"coord_x", "coord_y", "recstate"};
    for (const auto &c : cases) {
        for (const bool inAWalk : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inAWalk ? " in a walk" : ""));
            db().exec("DELETE FROM dept_process");
            const qint64 row = placed("Cut", c.storedX, 20, "Works", c.state);
            const auto run = [&] {
                Database &d = db();
                Database::Transaction t(d);
                std::optional<padrows::WalkRows> walk;
                if (inAWalk)
                    walk.emplace(d);
                padrows::rewriteChecked(d, "dept_process", row, {moved, {100, 200, "E"}},
                                        {{"coord_x", "coord_y"}, {10, 20}});
                padrows::writeRows();
                walk.reset();
                t.commit();
            };
            if (c.written) {
                run();
                EXPECT_EQ(rows("SELECT coord_x, coord_y, recstate FROM dept_process"), QStringList{"100|200|E"});
            } else {
                EXPECT_THROW(run(), DbError);
                EXPECT_EQ(rows("SELECT coord_x, coord_y, recstate FROM dept_process"),
                          QStringList{c.storedX.toString() + "|20|" + c.state});
            }
        }
    }
}

// The same process drawn twice is one row: the place of the symbol saved last stays.
TEST_F(PadSave, ProcessDrawnTwiceKeepsTheLastPlace)
{
    put("Process", "Cut", 120, 200);
    put("Process", "Cut", 300, 310);
    save();
    EXPECT_EQ(rows("SELECT process_name, coord_x, coord_y, recstate FROM dept_process"),
              QStringList({"Cut|300|310|E"}));
    symbol("Cut")->moveTo(130, 210);
    save();
    EXPECT_EQ(rows("SELECT process_name, coord_x, coord_y, recstate FROM dept_process"),
              QStringList({"Cut|300|310|E"}));
    EXPECT_EQ(rows("SELECT printorder, recstate FROM process WHERE process_name = 'Cut'"), QStringList({"1|E"}));
}

} // namespace zerv::test

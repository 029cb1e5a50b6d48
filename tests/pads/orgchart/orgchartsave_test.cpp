/*
 * Saves edited organisation charts to the model and checks the rows that result. A test draws the
 * chart from the rows, changes it as a user would by adding, moving, renaming and linking, then
 * saves: the control is read into plain lists, and those are written. Drawing again shows what was
 * stored. Around this the tests use messages, audit rows, triggers, progress reports and further
 * connections to the same file to see which rows are written, when, and how the save gets on with
 * other copies of the program.
 */
#include "orgfixture.h"

#include "model/renamecascades.h"
#include "pads/orgchart/orgchartdelete.h"
#include "pads/orgchart/orgchartsave.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QFile>

#include <optional>

namespace zerv::test {

namespace {

const QString kForm = "Travonel, Organisation Pad";

} // namespace

// Starts with the standard organisation already in the model but not yet drawn, so a test can add
// rows of its own before it calls draw().
struct OrgSaveTest : OrgFixture
{
    void SetUp() override
    {
        OrgFixture::SetUp();
        addOrganisation();
    }

    // Builds the pad anew from the model. Edits that were not saved are lost, and symbol pointers
    // taken before the call must not be used after it.
    void draw() { drawing.DrawOrgChart(allLayers()); }

    // Works in two steps, as the program's save does with its lists: the control is read first,
    // then the lists are saved. The result holds the texts and names as the save settled them,
    // which can differ from what the pad still shows.
    ChartSaveResult save()
    {
        QList<ChartSymbol> symbols;
        QList<ChartLink> links;
        OrgChartSave::readChart(control, symbols, links);
        return OrgChartSave::save(symbols, links, kForm, true);
    }

    DiagramSymbol *addNew(const QString &className, const QString &text, int left, int top)
    {
        DiagramSymbolDef def;
        def.className = className;
        def.text = text;
        // The id grows with the number of symbols, so symbols added one after the other get
        // different ids, and they stay below the range of the title and key.
        def.userId = 500 + int(control.symbolCount());
        def.left = left;
        def.top = top;
        def.width = 80;
        def.height = 40;
        return control.addSymbol(def);
    }
    DiagramLink *linkUp(DiagramSymbol *from, DiagramSymbol *to, const QString &className = OrgClass::Structure)
    {
        DiagramLinkDef def;
        def.className = className;
        def.source.symbol = from;
        def.destination.symbol = to;
        return control.addLink(def);
    }

    QStringList rows(const QString &sql) { return rowsOf(sql, {}); }
    // Joins the cells of a row with "|" so that a whole row compares as one text. NULL is spelt
    // out as "null" to tell it from an empty text.
    QStringList rowsOf(const QString &sql, const QVariantList &params)
    {
        QStringList out;
        for (const QVariantList &r : db().rows(sql, params)) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? "null" : v.toString());
            out << cells.join('|');
        }
        return out;
    }
    QStringList structure()
    {
        // Ordered by row id, so the links come in the order they were stored.
        return rows("SELECT source_entity, dest_entity, recstate FROM tblorganisationstructure ORDER BY _rowid_");
    }
};

TEST_F(OrgSaveTest, ChartRoundTripKeepsAdditionsRenamesMovesAndLinks)
{
    draw();
    DiagramSymbol *head = symbol("Head");
    // The symbol first bears a placeholder name, as a new one does. Left so it would not be saved;
    // the new text in the next line makes it a department.
    DiagramSymbol *planning = addNew(OrgClass::Department, "New Dept (Internal)", head->left(), head->top() + 80);
    planning->setText("Planning & Design");
    linkUp(head, planning);
    symbol("Sales")->moveTo(250, 320);
    // Works was drawn from a row, so the new text is a rename of that row and not a new
    // department.
    symbol("Works")->setText("Works,East");
    msgs.clear();

    const ChartSaveResult result = save();
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.titledTexts().join('\n').toStdString();
    // The save cleans titles: "&" becomes " and " between the blanks already there, which gives
    // two blanks on each side, and "," becomes " - ". The cleaned title is the one stored, linked
    // and audited.
    EXPECT_TRUE(result.texts.contains("Planning  and  Design"));
    // The head stands at 400,40, so the symbol placed 80 below it is stored at 400,120. State "A"
    // marks an added row, "E" an edited one.
    EXPECT_EQ(rows("SELECT dept_title, intent_loc_x, intent_loc_y, layer_desc, recstate FROM departments WHERE "
                   "dept_title LIKE 'Planning%'"),
              QStringList{"Planning  and  Design|400|120|Internal Dept|A"});
    EXPECT_EQ(rows("SELECT intent_loc_x, intent_loc_y, recstate FROM departments WHERE dept_title = 'Sales'"),
              QStringList{"250|320|E"});
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Works - East'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Works'"), 0);
    // The rename reached the links; the new link is added, the drawn ones re-marked.
    EXPECT_TRUE(structure().contains("Head|Planning  and  Design|A"));
    EXPECT_TRUE(structure().contains("Head|Works - East|E"));
    EXPECT_TRUE(audit().contains("Add Planning  and  Design"));
    EXPECT_TRUE(audit().contains("Edit Sales"));

    // Reopened, the chart is the one drawn.
    draw();
    ASSERT_NE(symbol("Planning  and  Design"), nullptr);
    EXPECT_EQ(symbol("Planning  and  Design")->left(), 400);
    EXPECT_EQ(symbol("Planning  and  Design")->top(), 120);
    EXPECT_EQ(symbol("Sales")->left(), 250);
    EXPECT_TRUE(linkEnds(OrgClass::Structure).contains("Head>Planning  and  Design"));

    // Saving again keeps one row per link, each re-marked "E".
    const int links = count("SELECT count(*) FROM tblorganisationstructure");
    save();
    save();
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure"), links);
    EXPECT_TRUE(structure().contains("Head|Planning  and  Design|E"));
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title LIKE 'Planning%'"), 1);
}

// Renames of a parent and its children in one save, each symbol moved: every parent the cascades
// carried stays carried, whichever symbol the save meets first. A long save says how far it got.
TEST_F(OrgSaveTest, RenamedParentsAndMovedChildrenInOneSave)
{
    draw();
    symbol("Head")->setText("Head Office, North");
    symbol("Sales")->setText("Sales & Marketing");
    // Every symbol but the title and key is moved, so each department has a place to write besides
    // any rename. Writing it must not put an old parent name back over one the renames carried.
    for (DiagramSymbol *s : control.symbols()) {
        if (s->userId() < DiagramTitleKeyUserId)
            s->moveTo(s->left() + 20, s->top() + 20);
    }
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    OrgChartSave::readChart(control, symbols, links);
    QList<std::pair<int, int>> told;
    ChartSaveProgress progress;
    // With no delay before the first report, even this short save tells its progress.
    progress.afterMs = 0;
    progress.report = [&](int done, int total) { told.append({done, total}); };
    OrgChartSave::save(symbols, links, kForm, true, progress);
    // The parents are the cleaned new names. "Head Office, North" becomes "Head Office -  North"
    // with two blanks: one from the " - " and one that stood after the comma.
    EXPECT_EQ(rows("SELECT dept_title, Parent FROM departments WHERE dept_title IN ('Sales  and  Marketing', "
                   "'Works', 'Sales North', 'Growth') ORDER BY dept_title"),
              QStringList({"Growth|Head Office -  North", "Sales  and  Marketing|Head Office -  North",
                           "Sales North|Sales  and  Marketing", "Works|Head Office -  North"}));
    EXPECT_EQ(rows("SELECT intent_loc_x FROM departments WHERE dept_title = 'Sales North'"), QStringList{"220"});
    ASSERT_FALSE(told.isEmpty());
    // The departments of every kind and the head are counted, not the title and key.
    const auto departments = std::count_if(symbols.cbegin(), symbols.cend(), [](const ChartSymbol &s) {
        return s.userId < DiagramTitleKeyUserId
               && (s.className == OrgClass::Department || s.className == OrgClass::SubBranch
                   || s.className == OrgClass::Supplier || s.className == OrgClass::Purpose
                   || s.className == OrgClass::Head);
    });
    // The total is known from the first report on and does not grow as the save proceeds.
    EXPECT_EQ(told.first().second, departments);
    EXPECT_LE(told.last().first, told.last().second);
}

// The count of departments saved is told while the renames are being made, not only after.
TEST_F(OrgSaveTest, DepartmentsSavedAreCountedWhileTheRenamesAreMade)
{
    const int togetherFrom = DepartmentRenames::togetherFrom();
    // The setting is static and so shared by every test in the process; it is kept above and put
    // back after the save. Lowered to 2, it lets the four renames here count as many.
    DepartmentRenames::setTogetherFrom(2, 1);
    draw();
    const QStringList renamed{"Sales", "Works", "Sales North", "Growth"};
    for (const QString &title : renamed)
        symbol(title)->setText(title + " & Co");
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    OrgChartSave::readChart(control, symbols, links);
    struct Told
    {
        int done;
        int total;
        int written; // renamed rows in the model when told
    };
    QList<Told> told;
    ChartSaveProgress progress;
    progress.afterMs = 0;
    progress.everyMs = 0;
    // The query runs inside the save, on the connection that writes, so it sees rows that are
    // written but not yet committed.
    progress.report = [&](int done, int total) {
        told.append({done, total, count("SELECT count(*) FROM departments WHERE dept_title LIKE '% and  Co'")});
    };
    OrgChartSave::save(symbols, links, kForm, true, progress);
    DepartmentRenames::setTogetherFrom(togetherFrom);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title LIKE '% and  Co'"), renamed.size());
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last().done, told.last().total);
    bool midway = false;
    for (qsizetype i = 0; i < told.size(); ++i) {
        EXPECT_LE(told.at(i).done, told.at(i).total);
        if (i > 0) {
            EXPECT_GE(told.at(i).done, told.at(i - 1).done);
        }
        // At least one report must come when one to three of the four rows are renamed. If
        // progress were told only before or after the renames, this would stay false.
        midway = midway || (told.at(i).written > 0 && told.at(i).written < renamed.size());
    }
    EXPECT_TRUE(midway);
}

TEST_F(OrgSaveTest, RelationDispatchByClassPair)
{
    struct Case
    {
        QString source;      // class of S
        QString destination; // class of D
        QString link;
        QStringList expected; // rows added: "table:upper>lower"
    };
    const QString R = OrgClass::Department, Sup = OrgClass::Supplier, Sub = OrgClass::SubBranch, P = OrgClass::Purpose,
                  St = OrgClass::Stakeholder, Sys = OrgClass::ISIT, T = OrgClass::Text, C = OrgClass::Committee,
                  H = OrgClass::Head;
    // Which end is stored first depends on the classes. A supplier, purpose or stakeholder drawn
    // below a department is put first; in tblISITRel the system is first and in deptcommittee the
    // committee, whichever way the link was drawn. Links with systems or committees can fill two
    // tables, and money links store nothing.
    const QList<Case> cases = {
        {R, R, OrgClass::Structure, {"s:S>D"}},
        {Sys, R, OrgClass::Structure, {"i:S>D", "s:D>S"}},
        {R, Sup, OrgClass::Structure, {"s:D>S"}},
        {Sys, Sup, OrgClass::Structure, {"i:S>D"}},
        {R, Sub, OrgClass::Structure, {"s:S>D"}},
        {R, P, OrgClass::Structure, {"s:D>S"}},
        {R, St, OrgClass::Structure, {"s:D>S"}},
        {R, Sys, OrgClass::Structure, {"s:D>S", "i:D>S"}},
        {C, R, OrgClass::Structure, {"s:S>D", "c:S>D"}},
        {R, C, OrgClass::Structure, {"s:S>D", "c:D>S"}},
        {H, C, OrgClass::Structure, {"s:S>D", "c:D>S"}},
        {R, R, OrgClass::Informal, {"n:S>D"}},
        {R, R, OrgClass::MoneyOut, {}},
        {R, R, OrgClass::MoneyIn, {}},
        // Notes and placeholders name no record: nothing is stored for them.
        {T, R, OrgClass::Structure, {}},
        {R, T, OrgClass::Structure, {}},
        {R, R, "placeholder", {}},
        {T, R, OrgClass::Informal, {}},
    };
    // The letter names the table a row came from. UNION ALL keeps equal rows, so a link stored
    // twice would show twice.
    const QString dump = "SELECT 's:' || source_entity || '>' || dest_entity FROM tblorganisationstructure UNION ALL "
                         "SELECT 'i:' || Source || '>' || Dest FROM tblISITRel UNION ALL "
                         "SELECT 'c:' || committee_title || '>' || dept_title FROM deptcommittee UNION ALL "
                         "SELECT 'n:' || source_entity || '>' || dest_entity FROM internalcomms";
    for (const Case &c : cases) {
        SCOPED_TRACE((c.source + " -> " + c.destination + " " + c.link).toStdString());
        for (const char *table : {"tblorganisationstructure", "tblISITRel", "deptcommittee", "internalcomms",
                                  "departments", "committee", "stakeholder", "tblISIT", "diagramnotes"})
            db().exec(QString("DELETE FROM \"%1\"").arg(table));
        control.clear();
        // "placeholder" in the link column is a mark and not a class: the link is then an ordinary
        // structure link, and the destination takes its class's placeholder text in place of "D".
        const bool placeholder = c.link == "placeholder";
        DiagramSymbol *s = addNew(c.source, "S", 100, 100);
        DiagramSymbol *d = addNew(c.destination, placeholder ? OrgChartSave::placeholderOf(c.destination) : "D", 300,
                                  100);
        linkUp(s, d, placeholder ? OrgClass::Structure : c.link);
        save();
        QStringList expected = c.expected;
        QStringList got = rows(dump);
        // The dump lists structure rows first, the table of cases does not, so both sides are
        // sorted before they are compared.
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected);
    }
}

TEST_F(OrgSaveTest, FailureMidSaveLeavesTheModelAndTheChartAsTheyWere)
{
    draw();
    DiagramSymbol *head = symbol("Head");
    // A new department with a new link forces an insert into the structure table, where the
    // trigger below stops the save. The move and the rename give the save other changes it has to
    // undo.
    DiagramSymbol *planning = addNew(OrgClass::Department, "Planning", head->left(), head->top() + 80);
    linkUp(head, planning);
    symbol("Sales")->moveTo(250, 320);
    symbol("Works")->setText("Works & Yard");
    db().exec("CREATE TRIGGER boom BEFORE INSERT ON tblorganisationstructure BEGIN SELECT RAISE(ABORT, 'boom'); END");
    // Taken after the trigger is made, so that only the save's own doing can alter the dump.
    const QStringList before = modelDump();
    EXPECT_THROW(save(), DbError);
    EXPECT_EQ(modelDump(), before);
    // The chart keeps what the user drew.
    EXPECT_EQ(symbol("Works & Yard")->userName(), "Works");
    EXPECT_EQ(symbol("Sales")->left(), 250);
}

TEST_F(OrgSaveTest, RenameToANameInUseKeepsTheTitleAndTheSaveGoesOn)
{
    draw();
    // The pointer is taken before the rename, because afterwards two symbols bear the text
    // "Sales".
    DiagramSymbol *works = symbol("Works");
    works->setText("Sales");
    works->moveTo(610, 310);
    const ChartSaveResult result = save();
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales'"), 1);
    // Only the title is refused. The new place is stored under the old title, and the result names
    // the symbol "Works".
    EXPECT_EQ(rows("SELECT intent_loc_x, intent_loc_y FROM departments WHERE dept_title = 'Works'"),
              QStringList{"610|310"});
    EXPECT_TRUE(result.names.contains("Works"));
    EXPECT_FALSE(msgs.seen().isEmpty()); // the cascade said why
}

TEST_F(OrgSaveTest, NewSymbolNamedLikeADeletedRecordAsksAndDeclinedIsNotSaved)
{
    draw();
    DiagramSymbol *head = symbol("Head");
    DiagramSymbol *again = addNew(OrgClass::Supplier, "Old Stores", 10, 10);
    linkUp(head, again);
    DiagramSymbol *dept = addNew(OrgClass::Department, "Sales", 20, 20); // a live name: not added again
    Q_UNUSED(dept);
    // The answer to the question whether the deleted record is to be restored. With No neither the
    // record nor its link is written.
    msgs.answer(AnswerNo);
    save();
    EXPECT_TRUE(msgs.titledTexts().join('\n').contains("Old Stores already exists but has previously been deleted"));
    EXPECT_TRUE(msgs.lastText().contains("Old Stores already exists in your model as a deleted record"));
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Old Stores'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales'"), 1);
    // Links in state "." are those the fixture stored, so they are left out of the count; "A" or
    // "E" would come from the save.
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE dest_entity = 'Old Stores' AND "
                    "recstate <> '.'"),
              0);

    // Answered Yes, it is restored and linked.
    draw();
    // Added again because draw() emptied the pad of the symbol that was declined.
    again = addNew(OrgClass::Supplier, "Old Stores", 10, 10);
    linkUp(symbol("Head"), again);
    msgs.answer(AnswerYes);
    save();
    // The deleted row itself goes to state "A"; there is no second row. The link is stored with
    // the supplier first although it was drawn from the head.
    EXPECT_EQ(rows("SELECT recstate FROM departments WHERE dept_title = 'Old Stores'"), QStringList{"A"});
    EXPECT_TRUE(structure().contains("Old Stores|Head|A"));
}

TEST_F(OrgSaveTest, EditedNoteUpdatesItsRowAndPlaceholdersAreNotSaved)
{
    draw();
    DiagramSymbol *note = symbol("Works open at eight");
    ASSERT_NE(note, nullptr);
    // Text and place both change, yet the row drawn from is updated: one organisation note is
    // left, not an old one and a new one.
    note->setText("Works open at nine");
    note->moveTo(60, 920);
    // These three symbols still bear placeholder texts, and no table gains a row from them.
    addNew(OrgClass::Text, " new text ", 1, 1);
    addNew(OrgClass::Committee, "New Committee", 5, 5);
    addNew(OrgClass::SubBranch, "New Dept (Internal Sub Branch)", 5, 5);
    save();
    EXPECT_EQ(rows("SELECT Notes, coordx, coordy FROM diagramnotes WHERE diagram = 'Organisation'"),
              QStringList{"Works open at nine|60|920"});
    EXPECT_EQ(count("SELECT count(*) FROM committee"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title LIKE 'New%'"), 0);
}

TEST_F(OrgSaveTest, SubBranchLinkSetsTheParentWithARecordState)
{
    draw();
    DiagramSymbol *branch = addNew(OrgClass::SubBranch, "Works Yard", 600, 400);
    // A sub-branch link runs from the branch to its parent, so the destination gives the Parent
    // column its value.
    linkUp(branch, symbol("Works"), OrgClass::SubBranchLink);
    DiagramSymbol *unsaved = addNew(OrgClass::SubBranch, "New Dept (Internal Sub Branch)", 600, 480);
    linkUp(unsaved, symbol("Works"), OrgClass::SubBranchLink);
    save();
    // The state is "E" although the branch is new; a new department joined by a plain structure
    // link ends at "A".
    EXPECT_EQ(rows("SELECT Parent, layer_desc, recstate FROM departments WHERE dept_title = 'Works Yard'"),
              QStringList{"Works|Internal Sub Branch|E"});
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title LIKE 'New%'"), 0);
}

TEST_F(OrgSaveTest, SubBranchUnderTwoParentsTakesTheLastAndASecondSaveRewritesNoParent)
{
    draw();
    DiagramSymbol *branch = addNew(OrgClass::SubBranch, "Works Yard", 600, 400);
    linkUp(branch, symbol("Works"), OrgClass::SubBranchLink);
    // Both links claim to give the parent. The later one wins, so Sales is stored.
    linkUp(branch, symbol("Sales"), OrgClass::SubBranchLink);
    save();
    EXPECT_EQ(rows("SELECT Parent, layer_desc, recstate FROM departments WHERE dept_title = 'Works Yard'"),
              QStringList{"Sales|Internal Sub Branch|E"});
    // Nothing changed since: no parent is written, not even there and back.
    db().exec("CREATE TEMP TABLE parentWrites (title TEXT)");
    // SQLite fires this trigger whenever an UPDATE sets the column, even to the value it had. A
    // save that wrote Works and then Sales again would leave two rows, though the end result
    // looked untouched.
    db().exec("CREATE TEMP TRIGGER parentWritten AFTER UPDATE OF Parent ON departments "
              "BEGIN INSERT INTO parentWrites VALUES (new.dept_title); END");
    save();
    EXPECT_EQ(rows("SELECT title FROM parentWrites"), QStringList{});
    EXPECT_EQ(rows("SELECT Parent FROM departments WHERE dept_title = 'Works Yard'"), QStringList{"Sales"});
    db().exec("DROP TRIGGER parentWritten");
}

TEST_F(OrgSaveTest, StakeholdersCommitteesAndSystemsAreCheckedAndPlaced)
{
    // The deleted record has to be in the model before the chart is drawn and a new symbol with
    // the same name is added.
    add("stakeholder", {{"stakeholder_name", "Bank"}, {"recstate", "D"}});
    draw();
    symbol("Board")->moveTo(720, 60);
    symbol("Board")->setText("Main Board");
    addNew(OrgClass::Stakeholder, "Bank", 10, 10);
    addNew(OrgClass::ISIT, "Ledger", 30, 30);
    msgs.answer(AnswerNo);
    save();
    EXPECT_EQ(rows("SELECT committee_title, coord_x, coord_y FROM committee"), QStringList{"Main Board|720|60"});
    // The rename is carried to both of the committee's rows in deptcommittee.
    EXPECT_EQ(count("SELECT count(*) FROM deptcommittee WHERE committee_title = 'Main Board'"), 2);
    EXPECT_EQ(rows("SELECT stakeholder_name, recstate FROM stakeholder WHERE stakeholder_name = 'Bank'"),
              QStringList{"Bank|D"});
    EXPECT_EQ(rows("SELECT Title, coordx, coordy, recstate FROM tblISIT"), QStringList{"Ledger|30|30|A"});
}

// A few symbols moved or a great many: either way each moved row is written but the one another
// copy moved since the drawing, which keeps their place and is told.
TEST_F(OrgSaveTest, APlaceAnotherCopyGaveIsKeptHoweverManySymbolsMoved)
{
    for (int n = 0; n < 80; ++n)
        placed(QString("Branch %1").arg(n), "Works", "Internal Dept", 20 * n, 1200);
    // Two moved symbols and eighty stand for a small and a large save, which must come to the same
    // result.
    for (const int moves : {2, 80}) {
        SCOPED_TRACE(moves);
        draw();
        {
            // A second connection plays the other copy. It writes after the drawing and before the
            // save, and the block closes it so that it holds no lock when the save begins.
            Database other(db().path(), Database::OpenMode::ReadWrite);
            // The new left is the number of moves, so it differs between the rounds and the second
            // round makes a real change too.
            ASSERT_EQ(other.exec("UPDATE departments SET intent_loc_x = ?, intent_loc_y = 7 WHERE dept_title = 'Sales'",
                                 {moves}),
                      1);
        }
        symbol("Sales")->moveTo(250, 320);
        // One branch fewer than the number of moves, as Sales is the remaining one. The new top
        // holds the number as well, 1302 or 1380, so the count below takes in only rows written in
        // this round.
        for (int n = 0; n + 1 < moves; ++n)
            symbol(QString("Branch %1").arg(n))->moveTo(20 * n, 1300 + moves);
        msgs.clear();
        save();
        EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Another user has moved Sales since the chart was "
                                                  "drawn: the place they gave is kept."});
        EXPECT_EQ(rows("SELECT intent_loc_x, intent_loc_y FROM departments WHERE dept_title = 'Sales'"),
                  QStringList{QString("%1|7").arg(moves)});
        EXPECT_EQ(count(QString("SELECT count(*) FROM departments WHERE intent_loc_y = %1").arg(1300 + moves)),
                  moves - 1);
    }
}

TEST_F(OrgSaveTest, LinkAndNoteDeletesTouchOnlyTheirOwnRows)
{
    add("tblOrgBudget", {{"donating", "Sales"}, {"receiving", "Works"}, {"recstate", "."}});
    // The name is trimmed, and only the link in the given direction is marked: Works to Sales
    // stays ".". The budget row has the same two ends but belongs to another table and is not
    // touched. The return value is the number of rows marked.
    EXPECT_EQ(OrgChartDelete::markInformalLink(" Sales ", "Works", kForm), 1);
    EXPECT_EQ(rows("SELECT recstate FROM internalcomms ORDER BY _rowid_"), (QStringList{"D", "."}));
    EXPECT_EQ(rows("SELECT recstate FROM tblOrgBudget"), QStringList{"."});
    EXPECT_EQ(OrgChartDelete::markStructureLinks("Head", "Sales", kForm), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE recstate = 'D'"), 1);
    EXPECT_EQ(OrgChartDelete::markCommitteeLinks("Board", "Works"), 1);
    EXPECT_EQ(rows("SELECT recstate FROM deptcommittee ORDER BY _rowid_"), (QStringList{".", "D"}));

    // A note goes by its drawn text and place; another note at that place stays.
    add("diagramnotes", {{"diagram", "Organisation"}, {"Notes", "New hires"}, {"coordx", 40}, {"coordy", 900}});
    // A note's row is removed outright, while the links above are only marked "D".
    EXPECT_EQ(OrgChartDelete::deleteNote("New hires", 40, 900), 1);
    EXPECT_EQ(rows("SELECT Notes FROM diagramnotes WHERE diagram = 'Organisation'"),
              QStringList{"Works open at eight"});
    // Moved since the drawing: the only note of that text.
    EXPECT_EQ(OrgChartDelete::deleteNote("Works open at eight", 0, 0), 1);
}

// Two links drawn from rows between the same two departments, whose stored row another copy
// turned round since: the first one saved adds the row as drawn, and the second finds that row
// rather than adding it again.
TEST_F(OrgSaveTest, ARowTheSaveAddedIsFoundByTheNextLinkOfThePair)
{
    draw();
    DiagramLink *red = linkUp(symbol("Head"), symbol("Sales"), OrgClass::RedLine);
    ASSERT_NE(red, nullptr);
    // Makes the save treat the red line as drawn from a stored row, like the structure link
    // already on the chart between the same two departments.
    red->markDrawnFromRow();
    // Done after the drawing, so both links on the pad now run the opposite way to the stored row.
    db().exec("UPDATE tblorganisationstructure SET source_entity = 'Sales', dest_entity = 'Head' "
              "WHERE source_entity = 'Head' AND dest_entity = 'Sales'");
    msgs.clear();

    save();
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE source_entity = 'Head' AND "
                    "dest_entity = 'Sales'"),
              1);
    // The row that was turned round stays as the other copy left it.
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE source_entity = 'Sales' AND "
                    "dest_entity = 'Head'"),
              1);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.titledTexts().join('\n').toStdString();
}

// New symbols that read as one name stand for one record, whoever spelt it first: a look-alike of
// a name held before the save, or of one another new symbol of this save brings in. What was drawn
// with either (links, a sub-branch's parent) goes to that record, and each such merge is told as
// what it is.
TEST_F(OrgSaveTest, NewSymbolsThatReadAsOneNameStandForOneRecordAndEachMergeIsTold)
{
    // The two spellings differ in length as well: the half-width form writes the voiced sound with
    // two characters, the full-width form with one. A comparison character by character would take
    // them for different names.
    const QString halfWidth = QString::fromUtf8("ｾｲｿﾞｳ課");
    const QString fullWidth = QString::fromUtf8("セイゾウ課");
    const QString sales = QString::fromUtf8("営業部");
    struct Case
    {
        const char *name;
        QString className;
        QString first;     // a new symbol, or empty
        QString second;    // the new symbol that merges
        QString linkClass; // Works -> second for a structure link, else second -> Works
        QString stored;    // the one record both stand for
        QString told;
        QStringList links; // what the link is stored as
        QString parent;    // the record's parent afterwards, for a sub-branch
    };
    // The message names the other spelling only where the two differ by more than a blank at the
    // end. Names that clash within this save are said to be drawn twice; names held before it are
    // said to exist in the model already.
    const QList<Case> cases = {
        {"both new, half-width first",
         OrgClass::Department,
         halfWidth,
         fullWidth,
         OrgClass::Structure,
         halfWidth,
         fullWidth + " is drawn twice on this chart, also as \"" + halfWidth + "\": both symbols stand for \""
             + halfWidth + "\".",
         {"Works>" + halfWidth},
         {}},
        {"both new, full-width first",
         OrgClass::Department,
         fullWidth,
         halfWidth,
         OrgClass::Structure,
         fullWidth,
         halfWidth + " is drawn twice on this chart, also as \"" + fullWidth + "\": both symbols stand for \""
             + fullWidth + "\".",
         {"Works>" + fullWidth},
         {}},
        {"both new, spelt alike",
         OrgClass::Department,
         "Planning",
         "Planning",
         OrgClass::Structure,
         "Planning",
         "Planning is drawn twice on this chart: both symbols stand for it.",
         {"Works>Planning"},
         {}},
        {"sub-branches, the parent drawn from the second",
         OrgClass::SubBranch,
         halfWidth,
         fullWidth,
         OrgClass::SubBranchLink,
         halfWidth,
         fullWidth + " is drawn twice on this chart, also as \"" + halfWidth + "\": both symbols stand for \""
             + halfWidth + "\".",
         {halfWidth + ">Works"},
         "Works"},
        // The in-place editor leaves an ideographic space as a plain one.
        {"a held title with a blank after it",
         OrgClass::Department,
         {},
         sales + " ",
         OrgClass::Structure,
         sales,
         sales + " already exists in your model: the new symbol stands for it.",
         {"Works>" + sales},
         {}},
        {"a held title in full-width letters",
         OrgClass::Department,
         {},
         QString::fromUtf8("ＳＡＬＥＳ"),
         OrgClass::Structure,
         "Sales",
         QString::fromUtf8("ＳＡＬＥＳ")
             + " already exists in your model as \"Sales\": "
               "the new symbol stands for it.",
         {"Works>Sales"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"tblorganisationstructure", "internalcomms", "departments"})
            db().exec(QString("DELETE FROM %1").arg(table));
        addOrganisation();
        placed(sales, "Head", "Internal Dept", 300, 600);
        draw();
        // Without a first symbol the case is about a title the model holds already, and the second
        // symbol alone has to be matched to it.
        if (!c.first.isEmpty())
            addNew(c.className, c.first, 10, 800);
        DiagramSymbol *second = addNew(c.className, c.second, 200, 800);
        // The link hangs on the symbol that merges, not on the one that gives the record its name,
        // so it shows whether links follow the merge.
        if (c.linkClass == OrgClass::Structure)
            linkUp(symbol("Works"), second);
        else
            linkUp(second, symbol("Works"), c.linkClass);
        msgs.clear();
        const ChartSaveResult result = save();
        EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: " + c.told});
        // The symbol under test was added last, so its settled name is the last in the list.
        EXPECT_EQ(result.names.last(), c.stored) << "the symbol stands for the record";
        int held = 0;
        // Counted with isSameKey over every title, so a second row under another spelling would be
        // seen.
        for (const QString &title : rows("SELECT dept_title FROM departments"))
            held += isSameKey(title, c.stored) ? 1 : 0;
        EXPECT_EQ(held, 1);
        for (const QString &link : c.links) {
            const QStringList ends = link.split('>');
            EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE source_entity = ? AND dest_entity = ?",
                            {ends.at(0), ends.at(1)}),
                      1)
                << link.toStdString();
        }
        // Nothing may be linked under the spelling that was given up. Where both spellings are the
        // same this would contradict the check above, so it is skipped.
        if (c.second != c.stored) {
            EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE ? IN (source_entity, dest_entity)",
                            {c.second}),
                      0);
        }
        if (!c.parent.isEmpty()) {
            EXPECT_EQ(rowsOf("SELECT Parent FROM departments WHERE dept_title = ?", {c.stored}), QStringList{c.parent});
        }
    }
}

// Links drawn from rows whose first end the save would not put first (a sub-branch above a purpose,
// a supplier above a supplier, a purpose above a purpose) are found as the rows hold them: a save of
// the chart as drawn adds no row, and re-marks those it found.
TEST_F(OrgSaveTest, ASaveOfTheChartAsDrawnAddsNoLink)
{
    placed("Pine Co", "Works", "Supplier", 900, 500);
    placed("Vision", "Head", "Purpose", 600, 700);
    link("Sales North", "Growth");
    link("Timber Co", "Pine Co");
    link("Growth", "Vision");
    draw();
    // These lines make sure the links are drawn in the direction the rows hold them. Otherwise the
    // save would not meet the case this test is about.
    ASSERT_TRUE(linkEnds(OrgClass::SubBranchLink).contains("Sales North>Growth"));
    ASSERT_TRUE(linkEnds(OrgClass::RedLine).contains("Timber Co>Pine Co"));
    ASSERT_TRUE(linkEnds(OrgClass::Structure).contains("Growth>Vision"));
    // Counts rows between the two names in either direction, so a copy of the link stored the
    // other way round would be found too.
    const QString between = "SELECT count(*) FROM tblorganisationstructure WHERE ? IN (source_entity, dest_entity) "
                            "AND ? IN (source_entity, dest_entity)";
    // The second round saves a chart that was drawn from the rows the first save left, now in
    // state "E".
    for (int n = 0; n < 2; ++n) {
        save();
        draw();
        for (const auto &[a, b] : {std::pair{"Sales North", "Growth"}, {"Timber Co", "Pine Co"}, {"Growth", "Vision"}}) {
            SCOPED_TRACE(std::string(a) + " - " + b);
            EXPECT_EQ(count(between, {QString(a), QString(b)}), 1);
            EXPECT_EQ(
                rowsOf("SELECT recstate FROM tblorganisationstructure WHERE source_entity = ? AND dest_entity = ?",
                       {QString(a), QString(b)}),
                QStringList{"E"});
        }
    }
}

// A link between a committee and a department or the head is drawn again from the committee, in
// whichever direction the user drew it: the next save finds the structure link it stored, and a
// save of the chart as drawn adds no row.
TEST_F(OrgSaveTest, ACommitteeLinkDrawnEitherWayIsStoredOnce)
{
    struct Case
    {
        const char *other;
        bool fromCommittee;
    };
    // One total for both tables, since a committee link is stored in each of them.
    const auto linkRows = [this] {
        return count("SELECT (SELECT count(*) FROM tblorganisationstructure) + (SELECT count(*) FROM deptcommittee)");
    };
    for (const Case &c : {Case{"Head", false}, Case{"Head", true}, Case{"Works", false}, Case{"Works", true}}) {
        SCOPED_TRACE(std::string(c.other) + (c.fromCommittee ? " <- Audit" : " -> Audit"));
        for (const char *table : {"tblorganisationstructure", "deptcommittee", "committee"})
            db().exec(QString("DELETE FROM %1").arg(table));
        // Drawn after the tables are emptied, so the pad holds no committee or link from the round
        // before.
        draw();
        DiagramSymbol *audit = addNew(OrgClass::Committee, "Audit", 900, 300);
        if (c.fromCommittee)
            linkUp(audit, symbol(c.other));
        else
            linkUp(symbol(c.other), audit);
        save();
        // ?1 stands twice in the query but is bound once. The condition takes either order of the
        // ends, so two rows for one link, one each way, would count as 2.
        const QString between
            = "SELECT count(*) FROM %1 WHERE (%2 = 'Audit' AND %3 = ?1) OR (%2 = ?1 AND %3 = 'Audit')";
        EXPECT_EQ(count(between.arg("tblorganisationstructure", "source_entity", "dest_entity"), {c.other}), 1);
        EXPECT_EQ(count(between.arg("deptcommittee", "committee_title", "dept_title"), {c.other}), 1);
        draw();
        // Taken after the chart is drawn from the stored rows, so any rise comes from saving that
        // drawing and not from the user's link.
        const int before = linkRows();
        save();
        draw();
        save();
        EXPECT_EQ(count(between.arg("tblorganisationstructure", "source_entity", "dest_entity"), {c.other}), 1);
        EXPECT_EQ(linkRows(), before) << "no link added";
    }
}

// A save writes a row only where what it writes differs from what is stored: links found as they
// are, already re-marked, are left alone and audited no more; with nothing changed the save writes
// nothing and leaves the file free to other copies' writes while it runs.
TEST_F(OrgSaveTest, ASaveWritesOnlyTheRowsItChanges)
{
    Settings::setValue("Data", "UseAudit", "True");
    draw();
    // The first save still changes rows, as states go from "." to "E". The measuring below needs a
    // chart with nothing left to change.
    save();
    draw();
    save(); // every link drawn from a row now holds "E"
    draw();
    const QString path = db().path();
    const auto auditRows = [this] { return count("SELECT count(*) FROM tblAuditTrail"); };

    // Nothing changed.
    const qint64 changes = db().scalar("SELECT total_changes()").toLongLong();
    const int audited = auditRows();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    OrgChartSave::readChart(control, symbols, links);
    // Stays empty if progress is never reported; that is told apart from a report at which the
    // other copy could not write.
    std::optional<bool> otherCouldWrite;
    ChartSaveProgress progress;
    progress.afterMs = 0;
    progress.everyMs = 0;
    // Runs in the middle of the save. The first report is enough, so later ones return at once.
    progress.report = [&](int, int) {
        if (otherCouldWrite)
            return;
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // BEGIN IMMEDIATE asks for the write lock straight away and fails if another connection
        // holds it. It is rolled back at once, as the save goes on after the report.
        otherCouldWrite = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    };
    OrgChartSave::save(symbols, links, kForm, true, progress);
    EXPECT_EQ(db().scalar("SELECT total_changes()").toLongLong(), changes);
    EXPECT_EQ(auditRows(), audited);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == bytes) << "the file is as it was";
    file.close();
    ASSERT_TRUE(otherCouldWrite.has_value());
    EXPECT_TRUE(*otherCouldWrite) << "the save held the write lock";

    // Every symbol moved: their places are written, and nothing else.
    db().exec("CREATE TABLE written (tbl TEXT, rid INTEGER)");
    // The triggers note each updated row with its table, so a link row written without need would
    // appear under its own table name.
    for (const char *table : {"departments", "tblorganisationstructure", "deptcommittee", "internalcomms",
                              "stakeholder", "committee", "diagramnotes"})
        db().exec(QString("CREATE TRIGGER written_%1 AFTER UPDATE ON %1 BEGIN INSERT INTO written VALUES ('%1', "
                          "new.rowid); END")
                      .arg(table));
    int moved = 0;
    for (DiagramSymbol *s : control.symbols()) {
        if (s->userId() < DiagramTitleKeyUserId) {
            s->moveTo(s->left() + 10, s->top() + 10);
            // Counts only symbols of a class that has a placeholder text; the figure is the number
            // of records expected to be written.
            moved += OrgChartSave::placeholderOf(s->className()).isEmpty() ? 0 : 1;
        }
    }
    const int auditedBefore = auditRows();
    save();
    // The 3 taken off are the committee, the note and the stakeholder, which have their own
    // tables. No link table may appear in the list.
    EXPECT_EQ(rows("SELECT tbl, count(*) FROM written GROUP BY tbl ORDER BY tbl"),
              (QStringList{"committee|1", QString("departments|%1").arg(moved - 3), "diagramnotes|1", "stakeholder|1"}));
    // The earlier number of audit rows serves as the last row id, which holds as long as no audit
    // row is deleted.
    EXPECT_EQ(count("SELECT count(*) FROM tblAuditTrail WHERE operation = 'Edit' AND _rowid_ > ?", {auditedBefore}),
              moved);
    EXPECT_EQ(auditRows() - auditedBefore, moved) << "one Edit per record moved, nothing for the links";
}

// A save that finds another copy writing the file as it comes to write starts again and waits its
// turn: what it writes is saved whole, and nothing is said.
TEST_F(OrgSaveTest, ASaveThatMeetsAnotherCopyWritingWaitsItsTurn)
{
    draw();
    symbol("Sales")->moveTo(250, 320);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db().path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The other connection takes the write lock before the save starts, so the save is bound to
    // run into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other copy ends its write once this one waits for the file.
    struct Waiting
    {
        sqlite3 *other;
        int waits = 0;
    } waiting{other};
    sqlite3 *mine = db().sql().getHandle();
    // SQLite calls the handler when the file is locked. The handler ends the other write and
    // returns 1, which tells SQLite to try again, so the wait is played out on one thread. It has
    // to be a plain function, hence the state passed through the data pointer.
    sqlite3_busy_handler(
        mine,
        [](void *data, int) {
            auto *w = static_cast<Waiting *>(data);
            ++w->waits;
            sqlite3_exec(w->other, "ROLLBACK", nullptr, nullptr, nullptr);
            return 1;
        },
        &waiting);
    msgs.clear();
    save();
    // Setting the timeout replaces the handler, which points to a local variable and must not
    // outlive this test.
    sqlite3_busy_timeout(mine, Database::busyTimeout());
    sqlite3_close(other);
    // A single wait is enough, because the lock is gone after the first call.
    EXPECT_EQ(waiting.waits, 1);
    EXPECT_EQ(rows("SELECT intent_loc_x, intent_loc_y FROM departments WHERE dept_title = 'Sales'"),
              QStringList{"250|320"});
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.titledTexts().join('\n').toStdString();
}

} // namespace zerv::test

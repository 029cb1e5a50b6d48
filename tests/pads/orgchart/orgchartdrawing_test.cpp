/*
 * Draws organisation charts from rows put into a model database and checks what lands on the
 * diagram control, in the tree and in the message log. A test adds rows through the fixture, calls
 * the drawing, then reads symbols and links back by class, text or user id. The layers share a
 * running counter for ids, and a row without a place is put a step on from an earlier one, so the
 * order of rows and calls matters. Other tests switch layers against a dump of the model and work
 * the mouse wheel, the scroll origin and the tree.
 */
#include "orgfixture.h"

#include "forms/scrollpad.h"
#include "model/samplemodel.h"

#include <QFile>

namespace zerv::test {

namespace {

using Classes = QMap<QString, int>;

} // namespace

TEST_F(OrgFixture, FullDrawingHasEveryLayerTitleKeyAndTree)
{
    addOrganisation();
    ASSERT_TRUE(drawing.DrawOrgChart(allLayers()));

    // Each count is one or more above the model's rows because the key draws an example of every
    // shape. The three rectangles are Sales, Works and the key's "Department"; the three texts are
    // the title, the key's heading and the one note.
    EXPECT_EQ(symbolClasses(), (Classes{{"Org Head", 2},
                                        {"Generic Rectangle", 3},
                                        {"Supplier", 2},
                                        {"Internal Dept", 2},
                                        {"Stakeholder", 2},
                                        {"Generic Circle", 2},
                                        {"Container", 2},
                                        {"Text Class", 3}}));
    EXPECT_EQ(linkClasses(),
              (Classes{{"Generic Relation", 5}, {"Red Line", 2}, {"Internal Rel", 1}, {"Internal Comms", 2}}));
    // The lists are compared in order, so this also fixes the order of drawing: the head's
    // departments, then the purpose, then the committee. Purpose and committee links start at the
    // purpose or committee, not at the head.
    EXPECT_EQ(linkEnds("Generic Relation"),
              (QStringList{"Head>Sales", "Head>Works", "Growth>Head", "Board>Head", "Board>Works"}));
    EXPECT_EQ(linkEnds("Red Line"), (QStringList{"Timber Co>Works", "Shareholders>Head"}));
    EXPECT_EQ(linkEnds("Internal Rel"), QStringList{"Sales>Sales North"});
    // symbol() gives null for a text that is not on the pad. Old Stores has a row, but it is
    // marked deleted.
    EXPECT_EQ(symbol("Old Stores"), nullptr);
    EXPECT_EQ(symbol("A process note"), nullptr);

    // Title and key: ids 20,000,000 to 20,000,008 in the key's order.
    QStringList key;
    for (DiagramSymbol *s : control.symbols()) {
        // The user id alone separates title and key from the chart. The loop keeps the control's
        // own order, so the list below also checks that the ids rise by one from symbol to symbol.
        if (s->userId() >= DiagramTitleKeyUserId)
            key << QString("%1 %2").arg(s->userId()).arg(s->text());
    }
    EXPECT_EQ(key, (QStringList{"20000000 Org Head", "20000001 Travonel, Organisation Chart for Head",
                                "20000002 Diagram Key", "20000003 Department", "20000004 External Service Provider",
                                "20000005 Internal Sub Dept", "20000006 Stakeholder", "20000007 Purpose",
                                "20000008 Committee"}));
    // Placed departments get no node of their own; the head does.
    EXPECT_EQ(treeTexts(), QStringList{"Head"});
    // The stakeholder's id lies below the title and key range, so a filter on
    // DiagramTitleKeyUserId leaves the stakeholder on the chart's side.
    EXPECT_EQ(symbol("Shareholders")->userId(), 13000001);
    // The user name holds the title the symbol was drawn with. It stays when the text is edited,
    // which is how a later save can tell a rename from a new symbol.
    EXPECT_EQ(symbol("Head")->userName(), "Head");
}

TEST_F(OrgFixture, DrawTwiceGivesOneChart)
{
    addOrganisation();
    // A department without a place gets a tree node beside the head's. With placed departments
    // alone the tree would hold just "Head", and a doubled or lost department node could not show.
    unplaced("Depot", "Works", "Internal Dept");
    ASSERT_TRUE(drawing.DrawOrgChart(allLayers()));
    const Classes symbols = symbolClasses();
    const Classes links = linkClasses();
    const QStringList nodes = treeTexts();
    // The second drawing has to clear what the first left on the pad and in the tree, or every
    // count below would double.
    ASSERT_TRUE(drawing.DrawOrgChart(allLayers()));
    EXPECT_EQ(symbolClasses(), symbols);
    EXPECT_EQ(linkClasses(), links);
    EXPECT_EQ(treeTexts(), nodes);
    EXPECT_EQ(nodes, (QStringList{"Head", "Depot"}));
}

TEST_F(OrgFixture, EmptyModelDrawsNothing)
{
    // With no rows the call returns false before even the title and key are drawn, so the pad
    // holds 0 symbols and not the 9 of an empty chart with its key.
    EXPECT_FALSE(drawing.DrawOrgChart(allLayers()));
    EXPECT_EQ(control.symbolCount(), 0);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

// Links below the head are made in one pass and links below departments in another, and the number
// in the user name runs on: 1 and 2 under the head, then 3 and 4 under A and C. The number carries
// a blank in front, hence "| 1" in the expected texts.
TEST_F(OrgFixture, HierarchyLinksNumberOnAcrossBothPasses)
{
    placed("Head", "ORGANISATIONAL HEAD", "ORGANISATIONAL HEAD", 0, 0);
    placed("B", "Head", "Internal Dept", 0, 100);
    placed("A", "Head", "Internal Dept", 100, 100);
    placed("C", "A", " Internal Dept ", 100, 200);
    placed("E", "A", "internal dept", 100, 300);
    link("Head", "A");
    link("Head", "B");
    link("A", "C");
    // Marked "D", so it is not drawn and uses up no number: C>E still gets 4.
    link("A", "E", "D");
    link("C", "E");
    // E's layer is written in small letters, so E starts no link and this row stays undrawn. E can
    // still be the lower end of one, as C>E shows.
    link("E", "A");
    ASSERT_TRUE(drawing.DrawOrgChart({}));
    QStringList got;
    for (DiagramLink *l : control.links())
        got << l->source()->text() + ">" + l->destination()->text() + "|" + l->userName();
    // "C" counts as an internal department (blanks trimmed), "internal dept" does not.
    EXPECT_EQ(got, (QStringList{"Head>A| 1", "Head>B| 2", "A>C| 3", "C>E| 4"}));
}

// Where the drawers put symbols and how big they are, in one table.
TEST_F(OrgFixture, PlacementAndSizeTable)
{
    struct Expect
    {
        QString text;
        QString className;
        int left, top, width, height;
    };
    // The setup fills the tables through the fixture it is handed, and the draw function runs the
    // whole chart or a single layer. Symbols that are not listed under expect may be on the pad
    // too; they are not checked.
    struct Case
    {
        const char *name;
        std::function<void(OrgFixture &)> setup;
        std::function<void(OrgChartDrawing &)> draw;
        QList<Expect> expect;
    };
    const auto chart = [](OrgChartDrawing &d) { d.DrawOrgChart({}); };
    // The layer is captured by value, since the returned function is called long after this call's
    // argument is gone.
    const auto layer = [](OrgLayer l) { return [l](OrgChartDrawing &d) { d.drawLayer(l); }; };
    // Places and sizes are passed as variants so that a case can store NULL as well as 0. The
    // drawing treats them differently: an unplaced department with width 0 is drawn 0 wide, while
    // a missing width gives the default of 160.
    const auto sized = [](OrgFixture &f, const QString &title, const QString &layerDesc, const QVariant &x,
                          const QVariant &y, const QVariant &w, const QVariant &h) {
        f.add("departments", {{"dept_title", title},
                              {"Parent", "Head"},
                              {"layer_desc", layerDesc},
                              {"recstate", "."},
                              {"intent_loc_x", x},
                              {"intent_loc_y", y},
                              {"intentwide", w},
                              {"intentheight", h}});
    };
    const QVariant null;
    // Longer than the 80 characters the drawing keeps of a note, so the text notes case can look
    // for the shortened text.
    const QString longNote = QString(120, QChar('n'));
    const QList<Case> cases = {
        {"three unplaced departments",
         [](OrgFixture &f) {
             // The cursor starts at 60,120 and moves 40 right and 80 down before each unplaced
             // symbol: A lands on 100,200, B on 140,280 and C on 180,360. Unplaced departments are
             // 40 high, placed ones 80.
             f.unplaced("A", "Head", "Internal Dept");
             f.unplaced("B", "Head", "Internal Dept");
             f.unplaced("C", "Head", "Internal Dept");
         },
         chart,
         {{"A", "Generic Rectangle", 100, 200, 160, 40},
          {"B", "Generic Rectangle", 140, 280, 160, 40},
          {"C", "Generic Rectangle", 180, 360, 160, 40}}},
        {"unplaced after placed; deleted rows do not move the cursor",
         [](OrgFixture &f) {
             f.placed("P", "Head", "Internal Dept", 1000, 500);
             // If this row and the one with no record state took a step each, U would land on
             // 1120,740. It is expected one step after P, at 1000 + 40 and 500 + 80.
             f.add("departments", {{"dept_title", "Gone"},
                                   {"layer_desc", "Internal Dept"},
                                   {"recstate", "D"},
                                   {"intent_loc_y", QVariant()}});
             f.add("departments",
                   {{"dept_title", "Null state"}, {"layer_desc", "Internal Dept"}, {"intent_loc_y", QVariant()}});
             f.unplaced("U", "Head", "Internal Dept");
         },
         chart,
         {{"P", "Generic Rectangle", 1000, 500, 160, 80}, {"U", "Generic Rectangle", 1040, 580, 160, 40}}},
        {"stored sizes of departments and head",
         [&](OrgFixture &f) {
             // A placed department with width 0 falls back to 160 by 80 and loses its stored
             // height of 30 as well. The unplaced one in the next line keeps 0 by 30 as stored.
             sized(f, "Zero placed", "Internal Dept", 10, 10, 0, 30);
             sized(f, "Zero unplaced", "Internal Dept", null, null, 0, 30);
             // The head follows the same cursor, one step after "Zero unplaced" (50,90 becomes
             // 90,170), but is 80 high even without a place.
             f.unplaced("Boss", "ORGANISATIONAL HEAD", "ORGANISATIONAL HEAD");
             sized(f, "Wide", "Internal Dept", 10, 10, 200, null);
         },
         chart,
         {{"Zero placed", "Generic Rectangle", 10, 10, 160, 80},
          {"Zero unplaced", "Generic Rectangle", 50, 90, 0, 30},
          {"Boss", "Org Head", 90, 170, 160, 80},
          {"Wide", "Generic Rectangle", 10, 10, 200, 80}}},
        // The drawing goes on past the 16-bit range; the control holds places at its edge.
        {"about 500 unplaced departments pass the 16-bit range",
         [](OrgFixture &f) {
             // One transaction round the inserts spares SQLite a commit for each of the 500 rows.
             Database::Transaction t(f.db());
             for (int i = 0; i < 500; ++i)
                 f.unplaced(QString("D%1").arg(i), "Head", "Internal Dept");
             // The cursor itself is not held at 32767. D400 gets 120 + 80 * 401 = 32200 and still
             // fits; D450 would get 36200 and is held at the edge while its left keeps growing.
             // Far is held in both directions, and After, one step on from 40000,70000, is held
             // too.
             f.placed("Far", "Head", "Internal Dept", 40000, 70000);
             f.unplaced("After", "Head", "Internal Dept");
             t.commit();
         },
         chart,
         {{"D400", "Generic Rectangle", 60 + 40 * 401, 120 + 80 * 401, 160, 40},
          {"D450", "Generic Rectangle", 60 + 40 * 451, 32767, 160, 40},
          {"D499", "Generic Rectangle", 60 + 40 * 500, 32767, 160, 40},
          {"Far", "Generic Rectangle", 32767, 32767, 160, 80},
          {"After", "Generic Rectangle", 32767, 32767, 160, 40}}},
        {"suppliers: placed, then two unplaced; stored size",
         [&](OrgFixture &f) {
             sized(f, "S1", "Supplier", 500, 300, 200, 60);
             f.unplaced("S2", "Works", "Supplier");
             // A height without a width is ignored: S3 gets 160 by 40, not 99 high. Its place is
             // two steps on from S1, 500 + 80 and 300 + 160.
             sized(f, "S3", "Supplier", null, null, null, 99);
         },
         layer(OrgLayer::Suppliers),
         {{"S1", "Supplier", 500, 300, 200, 60},
          {"S2", "Supplier", 540, 380, 160, 40},
          {"S3", "Supplier", 580, 460, 160, 40}}},
        {"first supplier unplaced",
         [](OrgFixture &f) { f.unplaced("S", "Works", "Supplier"); },
         layer(OrgLayer::Suppliers),
         {{"S", "Supplier", 100, 200, 160, 40}}},
        {"purpose after a placed department",
         [](OrgFixture &f) {
             // This department is not part of the layer being drawn, yet its place sets the
             // cursor: the purpose comes out at 700 + 40, 40 + 80.
             f.placed("Dept", "Head", "Internal Dept", 700, 40);
             f.unplaced("Aim", "Head", "Purpose");
         },
         layer(OrgLayer::Purposes),
         {{"Aim", "Generic Circle", 740, 120, 80, 40}}},
        {"sub-branch unplaced",
         [](OrgFixture &f) { f.unplaced("Branch", "Works", "Internal Sub Branch"); },
         layer(OrgLayer::SubDepts),
         {{"Branch", "Internal Dept", 100, 200, 160, 40}}},
        {"committees: placed then unplaced; width without height",
         [](OrgFixture &f) {
             f.add("committee", {{"committee_title", "A Board"},
                                 {"coord_x", 500},
                                 {"coord_y", 300},
                                 {"intWidth", 0},
                                 {"recstate", "."}});
             // A width without a height is used with the default height, so B Board is 120 by 40.
             // The width of 0 in the row before gives the default 80 by 40.
             f.add("committee", {{"committee_title", "B Board"},
                                 {"coord_x", QVariant()},
                                 {"coord_y", QVariant()},
                                 {"intWidth", 120},
                                 {"intHeight", QVariant()},
                                 {"recstate", "."}});
         },
         layer(OrgLayer::Committees),
         {{"A Board", "Container", 500, 300, 80, 40}, {"B Board", "Container", 540, 380, 120, 40}}},
        {"stakeholder without a place goes to the cursor",
         [](OrgFixture &f) {
             f.add("stakeholder", {{"stakeholder_name", "Bank"},
                                   {"coord_x", QVariant()},
                                   {"coord_y", QVariant()},
                                   {"intWidth", 100},
                                   {"intHeight", QVariant()},
                                   {"recstate", "."}});
             f.add("stakeholder", {{"stakeholder_name", "Town"}, {"coord_x", 300}, {"coord_y", 600}, {"recstate", "."}});
         },
         layer(OrgLayer::Stakeholders),
         {{"Bank", "Stakeholder", 100, 200, 100, 40}, {"Town", "Stakeholder", 300, 600, 80, 40}}},
        {"text notes",
         [&](OrgFixture &f) {
             f.add("diagramnotes", {{"diagram", "Organisation"},
                                    {"Notes", longNote},
                                    {"coordx", QVariant()},
                                    {"coordy", QVariant()},
                                    {"TextWidth", QVariant()}});
             // The blank after "Organisation" does not keep the note off the chart, and a NULL
             // text is drawn as an empty one, which the expectation finds by "".
             f.add("diagramnotes", {{"diagram", "Organisation "},
                                    {"Notes", QVariant()},
                                    {"coordx", 10},
                                    {"coordy", 20},
                                    {"TextWidth", 50},
                                    {"TextHeight", 30}});
         },
         layer(OrgLayer::TextNotes),
         {{longNote.left(80), "Text Class", 100, 200, 100, 80}, {"", "Text Class", 10, 20, 50, 30}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"departments", "committee", "stakeholder", "diagramnotes"})
            db().exec(QString("DELETE FROM \"%1\"").arg(table));
        c.setup(*this);
        // The head is added after the case's own rows, so they stand before it in the table. The
        // expected places count from those rows and not from the head's 0,0.
        placed("Head", "ORGANISATIONAL HEAD", "ORGANISATIONAL HEAD", 0, 0);
        // Cleared so that symbol() cannot find a symbol left by the case before.
        control.clear();
        c.draw(drawing);
        for (const Expect &e : c.expect) {
            DiagramSymbol *s = symbol(e.text);
            // The lines below use the pointer, so a missing symbol has to end the test here; the
            // remaining cases are then not run.
            ASSERT_NE(s, nullptr) << e.text.toStdString();
            EXPECT_EQ(s->className(), e.className) << e.text.toStdString();
            EXPECT_EQ(QRect(s->left(), s->top(), s->width(), s->height()), QRect(e.left, e.top, e.width, e.height))
                << e.text.toStdString();
        }
        EXPECT_TRUE(msgs.seen().isEmpty());
    }
}

TEST_F(OrgFixture, IsitLayerOnlyWithItsModule)
{
    add("tblISIT", {{"Title", "Ledger"}, {"coordx", QVariant()}, {"coordy", QVariant()}, {"recstate", "."}});
    add("tblISIT", {{"Title", "Payroll"}, {"coordx", 300}, {"coordy", 300}, {"recstate", "."}});
    add("tblISITRel", {{"Source", "Ledger"}, {"Dest", "Payroll"}, {"recstate", "."}});
    drawing.lgOrgEntCtr = 1;
    // Without the module's library the layer draws nothing but still moves the counter on by 1000,
    // from 1 to 1001.
    drawing.drawLayer(OrgLayer::ISIT);
    EXPECT_EQ(control.symbolCount(), 0);
    EXPECT_EQ(drawing.lgOrgEntCtr, 1001);

    makeLibrary("HalvernTNISIT.dll");
    drawing.drawLayer(OrgLayer::ISIT);
    ASSERT_NE(symbol("Ledger"), nullptr);
    // Ledger has no place and goes to the cursor's first spot at 50 by 50; Payroll has one and is
    // 80 by 80.
    EXPECT_EQ(symbol("Ledger")->bounds(), QRect(100, 200, 50, 50));
    EXPECT_EQ(symbol("Payroll")->bounds(), QRect(300, 300, 80, 80));
    EXPECT_EQ(linkEnds("isitlink"), QStringList{"Ledger>Payroll"});
}

TEST_F(OrgFixture, InformalLinksSkipDeletedRows)
{
    addOrganisation();
    // Depot is drawn as a symbol, so nothing but the record state can keep its two links off the
    // chart.
    placed("Depot", "Works", "Internal Dept", 900, 300);
    add("internalcomms", {{"source_entity", "Sales"}, {"dest_entity", "Depot"}, {"recstate", "D"}});
    // A blank before the "D" still counts as deleted.
    add("internalcomms", {{"source_entity", "Depot"}, {"dest_entity", "Sales"}, {"recstate", " D"}});
    // "?" names no symbol on the pad, so there is no end to draw this link from.
    add("internalcomms", {{"source_entity", "?"}, {"dest_entity", "Sales"}, {"recstate", "."}});
    ASSERT_TRUE(drawing.DrawOrgChart({}));
    // A known start makes the ids predictable: the two links drawn take 21 and 22, and the rows
    // passed over take no number.
    drawing.lgOrgEntCtr = 20;
    drawing.AddInformal();
    EXPECT_EQ(linkEnds("Internal Comms"), (QStringList{"Sales>Works", "Works>Sales"}));
    QList<qint32> ids;
    for (DiagramLink *l : control.links()) {
        if (l->className() == "Internal Comms")
            ids << l->userId();
    }
    EXPECT_EQ(ids, (QList<qint32>{21, 22}));

    drawing.DeleteInformal();
    // Deleting gives the two numbers back, so the counter is where it stood before the links were
    // drawn.
    EXPECT_EQ(drawing.lgOrgEntCtr, 20);
    // The name is trimmed before it is matched, and links in both directions are drawn. Links
    // drawn for a single department carry user id 0 instead of a number from the counter.
    drawing.DrawInternalCommsLinks(" Sales ");
    EXPECT_EQ(linkEnds("Internal Comms"), (QStringList{"Sales>Works", "Works>Sales"}));
    for (DiagramLink *l : control.links()) {
        if (l->className() == "Internal Comms") {
            EXPECT_EQ(l->userId(), 0);
        }
    }
    drawing.DeleteInformal();
    drawing.DrawInternalCommsLinks("Depot");
    EXPECT_TRUE(linkEnds("Internal Comms").isEmpty());
    EXPECT_EQ(linkEnds("Generic Relation"), (QStringList{"Head>Sales", "Head>Works"}));
}

TEST_F(OrgFixture, MoneyFlowsOnlyWithTheFinanceLibrary)
{
    addOrganisation();
    add("tblOrgBudget", {{"donating", "Sales"}, {"receiving", "Works"}, {"recstate", "."}});
    add("tblOrgBudget", {{"donating", "Works"}, {"receiving", "Sales"}, {"recstate", "."}});
    add("tblOrgBudget", {{"donating", "Sales "}, {"receiving", "Head"}, {"recstate", "D"}});
    ASSERT_TRUE(drawing.DrawOrgChart({}));
    // The budget rows are there, but without the finance library nothing is drawn from them.
    drawing.DrawMoneyFlowLinks("Sales");
    EXPECT_TRUE(linkEnds("moneyout").isEmpty());

    makeLibrary("halvernTNFinance.dll");
    drawing.DrawMoneyFlowLinks("Sales");
    EXPECT_EQ(linkEnds("moneyout"), QStringList{"Sales>Works"});
    // Read after the drawing, because the check is on what the delete takes back: one number.
    const qint32 before = drawing.lgOrgEntCtr;
    drawing.DeleteMoney();
    EXPECT_TRUE(linkEnds("moneyout").isEmpty());
    EXPECT_EQ(drawing.lgOrgEntCtr, before - 1);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(OrgFixture, LayerSwitchesLeaveTheModelAndTheKey)
{
    addOrganisation();
    // The dump is compared again at the end. Taking a layer off the pad deletes symbols and links
    // there, and none of that may reach the model.
    const QStringList model = modelDump();
    ASSERT_TRUE(drawing.DrawOrgChart(allLayers()));
    const Classes symbols = symbolClasses();
    const Classes links = linkClasses();
    for (OrgLayer layer : {OrgLayer::SubDepts, OrgLayer::Purposes, OrgLayer::Suppliers, OrgLayer::Stakeholders,
                           OrgLayer::Committees, OrgLayer::TextNotes, OrgLayer::Informal}) {
        drawing.switchLayer(layer, false);
    }
    // Only the head, the departments, their links, the title and the key are left.
    EXPECT_EQ(symbolClasses(), (Classes{{"Org Head", 2},
                                        {"Generic Rectangle", 3},
                                        {"Supplier", 1},
                                        {"Internal Dept", 1},
                                        {"Stakeholder", 1},
                                        {"Generic Circle", 1},
                                        {"Container", 1},
                                        {"Text Class", 2}}));
    EXPECT_EQ(linkClasses(), (Classes{{"Generic Relation", 2}}));
    // The layers come back in another order than they went, so the counts must not depend on the
    // order of switching.
    for (OrgLayer layer : {OrgLayer::Purposes, OrgLayer::Suppliers, OrgLayer::SubDepts, OrgLayer::Stakeholders,
                           OrgLayer::Informal, OrgLayer::Committees, OrgLayer::TextNotes}) {
        drawing.switchLayer(layer, true);
    }
    EXPECT_EQ(symbolClasses(), symbols);
    EXPECT_EQ(linkClasses(), links);
    EXPECT_EQ(modelDump(), model);
    // The flags belong to the drawing object and outlive a switch, so their values are checked
    // once the last layer is back.
    EXPECT_EQ(drawing.boolLayerRemoval, 0);
    EXPECT_EQ(drawing.boolCommsDeleteToModel, -1);
    EXPECT_EQ(drawing.boolNoteDeleteToModel, -1);
}

TEST_F(OrgFixture, TextNotesOffKeepsTheStaffList)
{
    addOrganisation();
    add("diagramnotes",
        {{"diagram", "Organisation"}, {"Notes", "  Staff List of the works"}, {"coordx", 0}, {"coordy", 0}});
    // The test for the staff list minds upper and lower case: this note goes with the layer, while
    // the one above stays in spite of its leading blanks.
    add("diagramnotes",
        {{"diagram", "Organisation"}, {"Notes", "staff list in lower case"}, {"coordx", 0}, {"coordy", 0}});
    OrgLayers layers;
    layers.textNotes = true;
    ASSERT_TRUE(drawing.DrawOrgChart(layers));
    drawing.switchLayer(OrgLayer::TextNotes, false);
    EXPECT_NE(symbol("  Staff List of the works"), nullptr);
    EXPECT_EQ(symbol("Works open at eight"), nullptr);
    EXPECT_EQ(symbol("staff list in lower case"), nullptr);
}

TEST_F(OrgFixture, SwitchesDoNothingOnAnEmptyPad)
{
    addOrganisation();
    // Only the title and key are drawn, nine symbols in all. Without a chart on the pad, switching
    // a layer on adds nothing, although the model has rows for it.
    drawing.DrawTitleAndKey();
    drawing.switchLayer(OrgLayer::Committees, true);
    drawing.switchLayer(OrgLayer::Informal, true);
    EXPECT_EQ(control.symbolCount(), 9);
}

TEST_F(OrgFixture, SampleModelShowsEveryLayerItHolds)
{
    session().closeDatabase();
    // The test works on a copy in the fixture's folder, so the sample file itself is not the one
    // opened.
    const QString copy = folder.filePath("zerv_Sample.mdb");
    ASSERT_TRUE(QFile::copy(sampleModelPath(), copy));
    session().openDatabase(copy);
    const QStringList model = modelDump();
    ASSERT_TRUE(drawing.DrawOrgChart(allLayers()));
    const Classes symbols = symbolClasses();
    // The key alone gives one supplier, for instance, so a count of 1 there would mean that the
    // layer drew nothing.
    for (const char *cls :
         {"Org Head", "Generic Rectangle", "Supplier", "Internal Dept", "Stakeholder", "Container", "Text Class"})
        EXPECT_GT(symbols.value(cls), 1) << cls;
    const Classes links = linkClasses();
    for (const char *cls : {"Generic Relation", "Red Line", "Internal Rel", "Internal Comms"})
        EXPECT_GT(links.value(cls), 0) << cls;
    EXPECT_EQ(treeTexts().size(), 1);
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(modelDump(), model);
}

TEST_F(OrgFixture, WheelKeyStateTable)
{
    struct Row
    {
        int delta, keyState;
        OrgWheelStep::Kind kind;
        Qt::Orientation orientation;
        int step, zoom;
    };
    // Key state 1, alone or with others, scrolls up and down; 2 alone scrolls sideways; 0 zooms; 4
    // and 6 do nothing. Only the sign of the delta counts, so -40 scrolls the same 100 as -120.
    // The step has the opposite sign to the delta when vertical and the same sign when horizontal.
    const Row rows[] = {
        {-120, 1, OrgWheelStep::Scroll, Qt::Vertical, 100, 0},
        {120, 3, OrgWheelStep::Scroll, Qt::Vertical, -100, 0},
        {-40, 7, OrgWheelStep::Scroll, Qt::Vertical, 100, 0},
        {-120, 0, OrgWheelStep::Zoom, Qt::Vertical, 0, DiagramZoomOut},
        {30, 0, OrgWheelStep::Zoom, Qt::Vertical, 0, DiagramZoomIn},
        {-120, 2, OrgWheelStep::Scroll, Qt::Horizontal, -100, 0},
        {120, 2, OrgWheelStep::Scroll, Qt::Horizontal, 100, 0},
        {-120, 4, OrgWheelStep::Nothing, Qt::Vertical, 0, 0},
        {120, 6, OrgWheelStep::Nothing, Qt::Vertical, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QString("delta %1 key state %2").arg(r.delta).arg(r.keyState).toStdString());
        const OrgWheelStep s = OrgChartDrawing::wheelStep(r.delta, r.keyState);
        EXPECT_EQ(s.kind, r.kind);
        // Orientation and step are compared for scrolling only, and the zoom direction for zooming
        // only; in the other rows the table just fills those columns.
        if (s.kind == OrgWheelStep::Scroll) {
            EXPECT_EQ(s.orientation, r.orientation);
            EXPECT_EQ(s.step, r.step);
        }
        if (s.kind == OrgWheelStep::Zoom) {
            EXPECT_EQ(s.zoomDirection, r.zoom);
        }
    }
    addOrganisation();
    ASSERT_TRUE(drawing.DrawOrgChart({}));
    const int level = control.zoomLevel();
    drawing.wheelTurned(-120, 0);
    EXPECT_EQ(control.zoomLevel(), level - 1);
    drawing.wheelTurned(-120, 4);
    EXPECT_EQ(control.zoomLevel(), level - 1);
}

TEST_F(OrgFixture, ScrollPadFromZeroAndFromOne)
{
    // An origin of 0 or below goes to 1 whichever way the step points. From 1 the step is added,
    // giving -99 or 101, and the sum is held at 32767: 32700 + 100 would be 32800.
    EXPECT_EQ(scrollPadOrigin(0, 100), 1);
    EXPECT_EQ(scrollPadOrigin(0, -100), 1);
    EXPECT_EQ(scrollPadOrigin(-99, -100), 1);
    EXPECT_EQ(scrollPadOrigin(1, -100), -99);
    EXPECT_EQ(scrollPadOrigin(1, 100), 101);
    EXPECT_EQ(scrollPadOrigin(32700, 100), 32767);
}

TEST_F(OrgFixture, TreeDoubleClicks)
{
    addOrganisation();
    // A row that links the head to itself must not list the head among its own children.
    link("Head", "Head");
    ASSERT_TRUE(drawing.DrawOrgChart({}));
    QTreeWidgetItem *head = tree.topLevelItem(0);
    ASSERT_NE(head, nullptr);
    drawing.expandTreeNode(head);
    drawing.expandTreeNode(head);
    QStringList children;
    for (int i = 0; i < head->childCount(); ++i)
        children << head->child(i)->text(0);
    // Old Stores is marked deleted; each double click lists the children again.
    EXPECT_EQ(children, (QStringList{"Sales", "Works", "Sales", "Works"}));

    // Sales is selected first to show that focusing a node replaces the selection: one symbol is
    // selected afterwards, and it is Works.
    symbol("Sales")->setSelected(true);
    drawing.focusTreeNode(head->child(1));
    ASSERT_EQ(control.selectedSymbolCount(), 1);
    EXPECT_EQ(control.selectedSymbol()->text(), "Works");
}

TEST_F(OrgFixture, FocusOrgHeadZoomsOutEightStepsPerHead)
{
    addOrganisation();
    ASSERT_TRUE(drawing.DrawOrgChart({}));
    const int level = control.zoomLevel();
    drawing.FocusOrgHead();
    // The model has one head, so the zoom goes out by eight steps once. Focusing leaves no symbol
    // selected.
    EXPECT_EQ(control.zoomLevel(), level - 8);
    EXPECT_EQ(control.selectedSymbolCount(), 0);
}

} // namespace zerv::test

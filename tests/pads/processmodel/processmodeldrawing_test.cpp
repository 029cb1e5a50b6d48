/*
 * Checks what a stored process model looks like once drawn: which rows become symbols, where they
 * land, which links join them, and that drawing leaves the tables as they were. The tests share
 * one path: store masters and placing rows, call startSymbols(), run one draw step or drawModel(),
 * then compare the pad as lists of text. A symbol reads as class, text, "left,top" and "width x
 * height", a link as class and "source>destination". The lists are compared in order, so the
 * sequence of the draw calls matters. A second drawing on the same control needs control.clear()
 * and startSymbols() again.
 */
#include "processpadfixture.h"

#include <optional>

namespace zerv::test {

using Drawing = ProcessPadFixture;

// Processes: owned or not, rows and processes marked "D", a missing process, default places.
TEST_F(Drawing, ProcessesByKindStateAndPlace)
{
    // The pad shows the department "Works", so a process stored under Works is drawn as
    // "ownedprocess" and one under Finishing as plain "Process".
    process("Build", "Build", "Works", ".", -1);
    process("Cut", "Build", "Works", ".", -1);
    process("Paint", "Build", "Finishing");
    process("Sand", "Build", "Works", "D");
    process("Pack", "Build", "Works");
    placed("Cut", 500, 300);
    placed("Paint");        // no place: 120 right of the previous left, top 200
    placed("Sand", 10, 10); // its process is marked "D"
    placed("Pack", 20, 20, "Works", "D");
    // The row id is kept to prove later that this very row survived the drawing.
    const qint64 ghost = placed("Ghost", 30, 30); // names no process
    placed("Start Process 1", 40, 40);
    // Taken after the last insert and before the drawing, so that any difference at the end comes
    // from DrawProcesses().
    const QStringList before = modelDump();
    startSymbols();
    drawing.DrawProcesses();
    EXPECT_EQ(drawn(), QStringList({"ownedprocess Cut 500,300 80x80", "Process Paint 620,200 80x80"}));
    // "Cut" is the drawn process stored with -1, and the frame is expected to show it.
    EXPECT_EQ(symbol("Cut")->frame(), 4);
    // Drawing never deletes: the row naming a missing process stays.
    EXPECT_EQ(count("SELECT count(*) FROM dept_process WHERE _rowid_ = ?", {ghost}), 1);
    EXPECT_EQ(modelDump(), before);
}

// A placed row finds its process in any letter case (also past ASCII) and with blanks; of two
// rows for one name the live one counts.
TEST_F(Drawing, ProcessesFoundByTheirKey)
{
    // Both names have the same key once case and blanks are ignored. Had the row marked "D" won,
    // nothing would be drawn; the live one belongs to Finishing, hence "Process" and not
    // "ownedprocess" below.
    process("Cut", "Build", "Works", "D");
    process("cut ", "Build", "Finishing");
    process("\u00d6len", "Build", "Works");
    process("Sand", "Build", "Works"); // not placed
    placed("CUT", 100, 100);
    placed(" \u00f6len", 300, 100);
    startSymbols();
    drawing.DrawProcesses();
    // The key serves for the lookup only: the symbol keeps the spelling of its placed row, here
    // even the leading blank.
    EXPECT_EQ(drawn(), QStringList({"Process CUT 100,100 80x80", "ownedprocess  \u00f6len 300,100 80x80"}));
}

// With no drawable row for the department the other departments' rows are drawn, without
// those marked "D"; with none at all the children are laid out in date order with the note.
TEST_F(Drawing, ProcessFallbacks)
{
    process("Cut", "Build", "Works");
    process("Paint", "Build", "Works", "D");
    process("Oil", "Build", "Works");
    // The one row left to draw: "Paint" fails on its process and "Oil" on its own mark. Having no
    // place, "Cut" goes 120 right of a starting left of 200, to 320, at top 200.
    placed("Cut", QVariant(), QVariant(), "Finishing");
    placed("Paint", 10, 10, "Finishing");
    placed("Oil", 10, 10, "Finishing", "D");
    startSymbols();
    drawing.DrawProcesses();
    EXPECT_EQ(drawn(), QStringList({"Process Cut 320,200 80x80"}));

    // Without any placed rows the second fallback takes over. The control is cleared as well, or
    // the symbol of the first part would be counted again.
    db().exec("DELETE FROM dept_process");
    control.clear();
    startSymbols();
    // "Late" is stored before "Early", so the order expected below can come only from the dates
    // and not from the order of insertion.
    add("process", {{"process_name", "Late"}, {"parent_process", "Build"}, {"StartDate", "2026-05-01"}});
    add("process", {{"process_name", "Early"}, {"parent_process", "Build"}, {"StartDate", "2026-01-01"}});
    drawing.DrawProcesses();
    const QStringList out = drawn();
    // Stops the test here if the count is wrong, since last() on an empty list is not allowed.
    ASSERT_EQ(out.size(), 5);
    // The process marked "D" stays off; rows without a start come first. Without a Start symbol the
    // row and its note begin at the drawing's edge, never beyond it.
    EXPECT_EQ(out.mid(0, 4), QStringList({"Process Cut 1,1 80x80", "Process Oil 121,1 80x80",
                                          "Process Early 241,1 80x80", "Process Late 361,1 80x80"}));
    // The row steps by 120 from left 1: 1, 121, 241, 361. The note sits right under it, at top 1 +
    // 80 = 81.
    EXPECT_EQ(out.last(), "Text Class KPI Insertion not completed, Process elements placed in date order 1,81 240x80");
}

// Every element kind: a live row with its master, one marked "D", one whose master is gone.
TEST_F(Drawing, ElementsLiveMasterDeleted)
{
    add("customer", {{"customer", "Acme"}, {"recstate", "."}});
    add("customer", {{"customer", "Gone"}, {"recstate", "D"}});
    // Stored as "acme" but drawn as "Acme": the master is found in any letter case and gives the
    // symbol its text.
    add("process_customer",
        {{"parent_process", "Build"}, {"customer", "acme"}, {"coord_x", 10}, {"coord_y", 20}, {"recstate", "."}});
    add("process_customer",
        {{"parent_process", "Build"}, {"customer", "Gone"}, {"coord_x", 10}, {"coord_y", 20}, {"recstate", "."}});
    // No customer has this name, so the row is not drawn, just like the one above whose master is
    // marked "D".
    add("process_customer", {{"parent_process", "Build"}, {"customer", "?"}, {"recstate", "."}});
    add("tblISIT", {{"Title", "Ledger"}, {"recstate", "."}});
    // Null coordinates fall back to a default place, which depends on the kind: 100,100 for this
    // one, 1000,1000 for the document further down.
    add("tblProcessIT", {{"dept_title", "Works"},
                         {"parent_process", "Build"},
                         {"Title", "Ledger"},
                         {"recstate", "."},
                         {"coord_x", QVariant()},
                         {"coord_y", QVariant()}});
    // Same title and model but another department; drawn as well, it would show up as a second
    // Ledger.
    add("tblProcessIT", {{"dept_title", "Other"}, {"parent_process", "Build"}, {"Title", "Ledger"}, {"recstate", "."}});
    // Lane owners are stored with their coordinates swapped: coordx 300 and coordy 50 are drawn at
    // left 50, top 300.
    add("tblSwimLaneOwner", {{"parent_process", "Build"},
                             {"dept_title", "Works"},
                             {"laneowner", "Foreman"},
                             {"coordx", 300},
                             {"coordy", 50},
                             {"recstate", "."}});
    add("stakeholder", {{"stakeholder_name", "Bank"}, {"recstate", "."}});
    add("tblProcessStakeholder", {{"parent_process", "Build"},
                                  {"stakeholder_name", "Bank"},
                                  {"recstate", "."},
                                  {"coordx", QVariant()},
                                  {"coordy", QVariant()}});
    add("tblProcessStakeholder", {{"parent_process", "Build"}, {"stakeholder_name", "Bank"}, {"recstate", "D"}});
    add("tblStore", {{"storetitle", "Yard"}, {"recstate", "."}});
    add("tblProcessStore", {{"parent_process", "Build"},
                            {"storetitle", "Yard"},
                            {"recstate", "."},
                            {"coordx", QVariant()},
                            {"coordy", QVariant()}});
    // The title is drawn without its blanks, while or_name becomes the symbol's user name.
    // Relations refer to a decision by that name and not by its title.
    add("tblprocess_or", {{"process_name", "Build"},
                          {"or_title", " Which wood "},
                          {"or_name", "OR7"},
                          {"coord_x", 5},
                          {"coord_y", 6},
                          {"recstate", "."}});
    add("tblprocess_or", {{"process_name", "Build"}, {"or_title", "Decision"}, {"or_name", "OR8"}, {"recstate", "D"}});
    add("tblDocumentRegister", {{"LinkedTo", "Build"},
                                {"DocumentName", "Manual"},
                                {"recstate", "."},
                                {"coordx", QVariant()},
                                {"coordy", QVariant()}});
    add("resources", {{"res_desc", "Saw"}, {"recstate", "."}});
    add("process_resource", {{"parent_process", "Build"},
                             {"dept_title", "Works"},
                             {"res_desc", "Saw"},
                             {"coord_x", 1},
                             {"coord_y", 2},
                             {"recstate", "."}});
    // The same resource placed by Finishing. The symbol expected at 1,2 shows that the row of the
    // pad's own department is the one used.
    add("process_resource", {{"parent_process", "Build"},
                             {"dept_title", "Finishing"},
                             {"res_desc", "Saw"},
                             {"coord_x", 9},
                             {"coord_y", 9},
                             {"recstate", "."}});
    // The supplier's name is matched here by a row in departments.
    add("departments", {{"dept_title", "Timber Co"}, {"recstate", "."}});
    add("processsupplier", {{"dept_title", "Works"},
                            {"parent_process", "Build"},
                            {"supplier", "Timber Co"},
                            {"recstate", "."},
                            {"coord_x", QVariant()},
                            {"coord_y", QVariant()}});

    startSymbols();
    // The order of this list is the order of the symbols expected below. Store is included
    // although it must draw nothing yet.
    for (PadElement kind :
         {PadElement::Resource, PadElement::Customer, PadElement::Supplier, PadElement::Stakeholder, PadElement::ISIT,
          PadElement::Document, PadElement::Store, PadElement::Decision, PadElement::LaneOwner})
        drawing.DrawElements(kind);
    EXPECT_EQ(drawn(), QStringList({"Resource Saw 1,2 80x40", "Customer Acme 10,20 80x40",
                                    "Supplier Timber Co 100,100 80x40", "Stakeholder Bank 100,100 80x40",
                                    "isitsystem Ledger 100,100 50x50", "document Manual 1000,1000 50x40",
                                    "process_or Which wood 5,6 40x40", "laneowner Foreman 50,300 60x40"}));
    EXPECT_EQ(symbol("Which wood")->userName(), "OR7");
    // Stores wait for their module; a deleted decision is not drawn and stays in the model.
    EXPECT_EQ(count("SELECT count(*) FROM tblprocess_or"), 2);
    program.addFile("halverntnstores.dll");
    // Only the store is drawn again, onto the symbols already there, so the check looks for one
    // entry instead of comparing the whole list.
    drawing.DrawElements(PadElement::Store);
    EXPECT_TRUE(drawn().contains("storeage Yard 100,100 95x50"));
}

// Showing never writes: a decision never named and notes without a place, or left of the pad's
// edge, are drawn (the notes at the edge) and kept, on a read-only model and on a writable one.
TEST_F(Drawing, LoadingKeepsEveryRow)
{
    add("tblprocess_or", {{"process_name", "Build"},
                          {"or_title", "Decision"},
                          {"or_name", "OR8"},
                          {"coord_x", 200},
                          {"coord_y", 300},
                          {"recstate", "."}});
    add("diagramnotes", {{"diagram", "Build"}, {"Notes", "At the edge"}, {"coordx", 0}, {"coordy", 40}});
    // A negative left is moved to 0 on the pad only; the table must still hold -30 afterwards,
    // which the dump checks.
    add("diagramnotes", {{"diagram", "Build"}, {"Notes", "Left of it"}, {"coordx", -30}, {"coordy", 80}});
    add("diagramnotes", {{"diagram", "Build"}, {"Notes", "Unplaced"}});
    const QStringList before = modelDump();
    // Both passes are compared with the same dump, so a write in the first pass would make the
    // second fail too.
    for (const bool editable : {false, true}) {
        session().setEditAllowed(editable);
        control.clear();
        startSymbols();
        drawing.drawModel(ProcessLayers::all());
        EXPECT_EQ(modelDump(), before);
        const QStringList shown = drawn();
        for (const char *expected : {"process_or Decision 200,300 40x40", "Text Class At the edge 0,40 80x80",
                                     "Text Class Left of it 0,80 80x80", "Text Class Unplaced 0,0 80x80"})
            EXPECT_TRUE(shown.contains(expected)) << expected << " in " << shown.join(", ").toStdString();
    }
}

TEST_F(Drawing, KpisWithTheirDots)
{
    addPerspectives();
    add("kpis", {{"Name", "Yield"}, {"quadrant", "Efficient"}, {"recstate", "."}});
    add("kpis", {{"Name", "Spend"}, {"quadrant", "Economic View"}, {"recstate", "."}}); // stored by its title
    // The blank after the "D" must not hide the mark: "Old" stays off the pad although its own
    // process_kpi row is live.
    add("kpis", {{"Name", "Old"}, {"quadrant", "Evolve"}, {"recstate", "D "}});
    add("process_kpi",
        {{"parent_process", "Build"}, {"Name", "Yield"}, {"coord_x", 300}, {"coord_y", 200}, {"recstate", "."}});
    add("process_kpi", {{"parent_process", "Build"},
                        {"Name", "Spend"},
                        {"recstate", "."},
                        {"coord_x", QVariant()},
                        {"coord_y", QVariant()}});
    add("process_kpi", {{"parent_process", "Build"}, {"Name", "Old"}, {"recstate", "."}});
    startSymbols();
    // Ids are handed out from this counter, so the expected ones are given relative to its value
    // before the drawing.
    const qint32 before = drawing.lngUserID;
    drawing.DrawKPIs();
    // The dot stands 100 right of its KPI at the same top: 300 gives 400, and the default left
    // 1000 gives 1100. "Economic View" is turned into the perspective's name, "Economic".
    EXPECT_EQ(drawn(), QStringList({"KPI Efficient Yield 300,200 80x80", "dashboard . 400,200 20x20",
                                    "KPI Economic Spend 1000,1000 80x80", "dashboard . 1100,1000 20x20"}));
    EXPECT_EQ(symbol("Yield")->userId(), before + 1);
    // The dot is found by the KPI's name with "R" added and an id 8 above the starting value,
    // where the KPI itself has 1 above.
    EXPECT_EQ(control.findSymbol("YieldR", before + 8)->className(), "dashboard");
}

TEST_F(Drawing, RelationsByStrandWordAndEnds)
{
    process("Cut", "Build", "Works");
    process("Paint", "Build", "Works");
    process("Oil", "Build", "Works");
    placed("Cut", 100, 100);
    placed("Paint", 300, 100);
    placed("Oil", 500, 100);
    add("tblprocess_or", {{"process_name", "Build"}, {"or_title", "Which coat"}, {"or_name", "OR5"}, {"recstate", "."}});
    // The blanks around the word are ignored and a red link is drawn. The lower-case "red" in the
    // next row gives a Generic Relation instead.
    relation("Cut", "Paint", " Red ");
    relation("Paint", "OR5", "red");
    // "OR5" is the decision's or_name, and the link has to reach the symbol whose text is "Which
    // coat".
    relation("OR5", "Oil", "Pref");
    // This row and the next two draw nothing: one is marked "D", one leads back to its own process
    // once the blanks are gone, one ends at a name that is not on the pad.
    relation("Oil", "Cut", "doublebl", "D");
    relation("Cut", " Cut ");
    relation("Cut", "Nowhere");
    relation("Paint", "Cut", "Blue", ".", "Build "); // a stored key with a trailing blank
    startSymbols();
    drawing.drawModel(ProcessLayers::all());
    // Works>Build comes from no relation row of this test. It takes index 0, so the first process
    // link is at index 1.
    EXPECT_EQ(linkEnds(), QStringList({"Generic Relation Works>Build", "Red Relationship Cut>Paint",
                                       "Generic Relation Paint>Which coat", "Pref Relationship Which coat>Oil",
                                       "Blue Relationship Paint>Cut"}));
    // The first process link carries the end ids 50,001 and 50,002.
    EXPECT_EQ(control.links().at(1)->userName(), "Cut50001");
    // Drawing again adds no second link.
    drawing.DrawRelations();
    // Still Works>Build plus the four relations; a relation already drawn has to be recognised,
    // not linked again.
    EXPECT_EQ(control.linkCount(), 5);
}

// The pad draws the relations twice in one read (the second time reaching the lane owners drawn
// after the first): kept reads draw the same links with the same keys, and are kept only while
// asked for.
TEST_F(Drawing, RelationsDrawnTwiceFromKeptReads)
{
    process("Cut", "Build", "Works");
    placed("Cut", 100, 100);
    add("tblSwimLaneOwner", {{"parent_process", "Build"},
                             {"dept_title", "Works"},
                             {"laneowner", "Foreman"},
                             {"coordx", 300},
                             {"coordy", 50},
                             {"recstate", "."}});
    add("tblDocumentList", {{"DocumentName", "Manual"}, {"recstate", "."}});
    add("tblDocumentList", {{"DocumentName", "Guide"}, {"recstate", "."}});
    for (const char *document : {"Manual", "Guide"})
        add("tblDocumentRegister", {{"dept_title", "Works"},
                                    {"parent_process", "Build"},
                                    {"LinkedTo", "Build"},
                                    {"DocumentName", document},
                                    {"recstate", "."}});
    // Linked to "Cut", spelled "manual" and marked as amended: the link Manual>Cut becomes a
    // "doubleline", while "Guide", without such a row, keeps the generic one.
    add("tblDocumentRegister", {{"dept_title", "Works"},
                                {"parent_process", "Build"},
                                {"LinkedTo", "Cut"},
                                {"DocumentName", "manual"},
                                {"isamended", -1},
                                {"recstate", "."}});
    relation("Cut", "Foreman", "Red");
    relation("Manual", "Cut");
    relation("Guide", "Cut");
    // Draws the whole model from scratch and returns its links with the final id counter. The
    // counter is set back to 1 first, as the ids go into the result and two runs could not be
    // compared otherwise.
    const auto show = [&](bool keep) {
        control.clear();
        drawing.lngUserID = 1;
        startSymbols();
        // Optional, so that one lambda serves both cases. It lives until the lambda returns and so
        // covers both drawings of the relations, but nothing after them.
        std::optional<ProcessModelDrawing::KeptReads> kept;
        if (keep)
            kept.emplace(drawing);
        drawing.drawModel(ProcessLayers::all());
        drawing.DrawRelations();
        QStringList links;
        for (DiagramLink *l : control.links())
            links << QString("%1 %2>%3 %4 %5")
                         .arg(l->className(), l->source()->text(), l->destination()->text(), l->userName())
                         .arg(l->userId());
        return std::pair{links, drawing.lngUserID};
    };
    const auto read = show(false);
    // The lane owner's link comes from the second run.
    EXPECT_EQ(read.first,
              QStringList({"Generic Relation Works>Build 1st Relation 3", "doubleline Manual>Cut Manual50002107 107",
                           "Generic Relation Guide>Cut Guide50004111 111",
                           "Red Relationship Cut>Foreman Cut50001 115"}));
    EXPECT_EQ(show(true), read);

    // Stored after the kept reads have ended. The new link can appear only if DrawRelations()
    // reads the table again.
    relation("Foreman", "Cut", "Blue");
    drawing.DrawRelations();
    EXPECT_TRUE(linkEnds().contains("Blue Relationship Foreman>Cut"));
}

TEST_F(Drawing, LanesSwapTheirFieldsAndNotesKeepTheirSize)
{
    // The stored x and y change places: start 100,300 is drawn at 300,100 and end 100,900 at
    // 900,100. Both ends carry the start's name, so "4laneend" appears nowhere, and the "D" does
    // not keep a lane off the pad.
    add("tblSwimLane", {{"parent_process", "Build"},
                        {"dept_title", "Works"},
                        {"lanestartname", "1lanestart"},
                        {"laneendname", "4laneend"},
                        {"startx", 100},
                        {"starty", 300},
                        {"endx", 100},
                        {"endy", 900},
                        {"recstate", "D"}});
    // 90 characters go in and 80 are drawn. Without a stored size the note gets 80x80; the one
    // below keeps its 200x30.
    add("diagramnotes", {{"diagram", "Build"}, {"Notes", QString(90, 'n')}, {"coordx", 40}, {"coordy", 60}});
    add("diagramnotes", {{"diagram", "Build"},
                         {"Notes", "Sized"},
                         {"coordx", 40},
                         {"coordy", 60},
                         {"TextWidth", 200},
                         {"TextHeight", 30}});
    startSymbols();
    drawing.DrawSwimLanes();
    drawing.DrawTextNotes();
    EXPECT_EQ(drawn(),
              QStringList({"lanestart 1lanestart 300,100 20x20", "laneend 1lanestart 900,100 20x20",
                           "Text Class " + QString(80, 'n') + " 40,60 80x80", "Text Class Sized 40,60 200x30"}));
    EXPECT_EQ(linkEnds().last(), "swimlane 1lanestart>1lanestart");
}

TEST_F(Drawing, LayerOffAndOnLeavesTablesAndDoublesNothing)
{
    process("Cut", "Build", "Works");
    placed("Cut", 100, 100);
    add("customer", {{"customer", "Acme"}, {"recstate", "."}});
    add("process_customer",
        {{"parent_process", "Build"}, {"customer", "Acme"}, {"coord_x", 10}, {"coord_y", 20}, {"recstate", "."}});
    // Gives the customer a link, so that taking the layer off has to remove a link along with the
    // symbol.
    relation("Acme", "Cut");
    startSymbols();
    drawing.drawModel(ProcessLayers::all());
    const QStringList symbols = drawn();
    const QStringList links = linkEnds();
    const QStringList before = modelDump();
    drawing.removeLayer(ProcessLayer::Customers);
    EXPECT_FALSE(symbol("Acme"));
    // Exactly one link goes, the one that ended at "Acme"; the others must stay.
    EXPECT_EQ(control.linkCount(), links.size() - 1);
    // Drawing the layer has to bring back the link as well as the symbol, without doubling what
    // stayed on the pad.
    drawing.drawLayer(ProcessLayer::Customers);
    EXPECT_EQ(drawn(), symbols);
    EXPECT_EQ(control.linkCount(), links.size());
    // Compared after both steps, so neither hiding nor showing a layer may touch the stored rows.
    EXPECT_EQ(modelDump(), before);
}

} // namespace zerv::test

/*
 * Checks what saving the process pad writes for the kinds of symbol it can hold. A test puts
 * symbols on control, links them, calls save and reads the tables; many then redraw from the model
 * and save again, which shows whether the rows can be drawn and are met rather than doubled. The
 * tests share the model, the pad, the level and the scripted messages of the fixture, so loops
 * clear what an earlier pass left. After a redraw symbols are looked up anew, because the pad has
 * been emptied and filled again.
 */
#include "padsavefixture.h"

#include "forms/chartsetup.h"
#include "platform/settings.h"

#include <QRegularExpression>

namespace zerv::test {

namespace {

struct PadSaveKinds : PadSave
{
    void SetUp() override
    {
        PadSave::SetUp();
        // LevelAndOwnershipOffer turns one of these settings on, so both are removed before a test
        // starts.
        Settings::remove("Objective", "AssumeProcessKPI");
        Settings::remove("Objective", "TopLevelProcess");
        // The program folder starts without module files, so this one is added before anything is
        // drawn or saved.
        program.addFile("halverntnstores.dll");
        addPerspectives();
        process("Cut", "Build", "Works");
        // The same place at which most tests put the symbol of Cut, so saving it does not move it.
        placed("Cut", 100, 300);
    }
    // Every element link row of the model: "kind element>other".
    QStringList linkRows()
    {
        // Customers have a second sort of row, with the Top Process itself as process_name, that
        // holds their place on the model. The filter on Build leaves it out, so that one link
        // gives one entry here. Stores, decisions and stakeholders have no part in the union, as
        // their links are kept in process_relations alone.
        return rows("SELECT 'kpi ' || Name || '>' || process_name FROM process_kpi "
                    "UNION ALL SELECT 'customer ' || customer || '>' || process_name FROM process_customer "
                    "WHERE process_name <> 'Build' "
                    "UNION ALL SELECT 'supplier ' || supplier || '>' || process_name FROM processsupplier "
                    "UNION ALL SELECT 'resource ' || res_desc || '>' || process_name FROM process_resource "
                    "UNION ALL SELECT 'it ' || Title || '>' || process_name FROM tblProcessIT "
                    "UNION ALL SELECT 'document ' || DocumentName || '>' || LinkedTo FROM tblDocumentRegister "
                    "WHERE dept_title IS NOT NULL "
                    "UNION ALL SELECT 'lane ' || lanestartname || '>' || laneendname FROM tblSwimLane");
    }
    void clearLinks()
    {
        // Empties the link tables but not the master tables, so a KPI or customer saved in an
        // earlier pass is still known in the next one.
        for (const char *table : {"process_kpi", "process_customer", "processsupplier", "process_resource",
                                  "tblProcessIT", "tblDocumentRegister", "tblSwimLane", "process_relations"})
            db().exec(QString("DELETE FROM %1").arg(table));
        control.clear();
        startSymbols();
    }
    // "class text left,top" of the pad's symbols of the classes asked for.
    QStringList shown(const QStringList &classes)
    {
        QStringList out;
        for (DiagramSymbol *s : control.symbols()) {
            if (classes.contains(s->className()))
                out << QString("%1 %2 %3,%4").arg(s->className(), s->text()).arg(s->left()).arg(s->top());
        }
        // A customer served by several processes is drawn once per process, at one place.
        out.removeDuplicates();
        // Sorted so that a list taken before a save compares with one taken after a redraw,
        // whatever order the symbols were added in.
        out.sort();
        return out;
    }
    void redraw()
    {
        // Clearing first makes the pad show just what the model holds; a symbol that was not saved
        // is gone after this.
        control.clear();
        startSymbols();
        drawing.drawModel(ProcessLayers::all());
    }
};

// Lane starts and ends are left out because they carry no text here; their places are checked in
// tblSwimLane instead.
const QStringList kElementClasses = {"ownedprocess", "KPI Economic", "Customer",    "Supplier",
                                     "Resource",     "isitsystem",   "Stakeholder", "storeage",
                                     "process_or",   "document",     "laneowner",   "Text Class"};

} // namespace

// Each kind added, named, linked, placed and saved comes back where it was left; saved again,
// one row per link, rewritten.
TEST_F(PadSaveKinds, RoundTripEveryKind)
{
    // A process of the pad's own department is drawn as owned.
    DiagramSymbol *cut = put("ownedprocess", "Cut", 100, 300, "Cut");
    // The links run in both directions on purpose: the KPI points at the process and the process
    // points at the customer. The rows expected below put the element first either way.
    link(put("KPI Economic", "Margin", 200, 100), cut);
    link(cut, put("Customer", "Shop", 300, 100));
    link(put("Supplier", "Timber Co", 400, 100), cut);
    link(put("Resource", "Saw", 500, 100), cut);
    link(cut, put("isitsystem", "SAP", 600, 100));
    put("Stakeholder", "Bank", 700, 100);
    link(put("storeage", "Yard", 800, 100), cut);
    // The text is the decision's title and the last argument its name, which end up in or_title
    // and or_name.
    link(put("process_or", "Buy or make?", 100, 500, "OR1"), cut);
    link(put("document", "Manual", 200, 500), cut);
    put("laneowner", "Works", 300, 500);
    control.addSymbol({"Text Class", "Remember the glue", "7", ++nextId, 400, 500, 120, 80});
    DiagramSymbol *start = put("lanestart", "", 50, 60, "1lanestart");
    DiagramSymbol *end = put("laneend", "", 900, 60, "4laneend");
    // The ninth link of the pad, and the one that becomes a row of tblSwimLane instead of a
    // relation.
    link(start, end);
    // Taken before the save, so the redraw is compared with what the user left and not with what
    // was stored.
    const QStringList left = shown(kElementClasses);
    save();
    EXPECT_TRUE(messages.seen().isEmpty()) << messages.lastText().toStdString();

    redraw();
    EXPECT_EQ(shown(kElementClasses), left);
    // Lanes store their places crossed over: x holds the distance from the top and y the one from
    // the left. The start put at left 50, top 60 is stored as 60|50, and the end at 900, 60 as
    // 60|900.
    EXPECT_EQ(rows("SELECT startx, starty, endx, endy FROM tblSwimLane"), QStringList({"60|50|60|900"}));

    // The second save works on symbols drawn from rows, so it has to find those rows again; adding
    // new ones would double the entries below.
    save();
    EXPECT_EQ(linkRows(),
              QStringList({"kpi Margin>Cut", "customer Shop>Cut", "supplier Timber Co>Cut", "resource Saw>Cut",
                           "it SAP>Cut", "document Manual>Cut", "lane 1lanestart>4laneend"}));
    for (const char *table : {"process_kpi", "process_customer", "processsupplier", "process_resource", "tblProcessIT",
                              "tblProcessStakeholder", "tblProcessStore", "tblDocumentRegister", "process_relations"}) {
        // Rows the second save met are marked E. An A left here would mean that a row had been
        // added again instead of rewritten.
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE recstate <> 'E'").arg(table)), 0);
    }
    // Nine links less the lane's own leaves eight.
    EXPECT_EQ(relations().size(), 8);
    // Unlike the link rows, a decision keeps its A through the second save.
    EXPECT_EQ(rows("SELECT or_name, or_title, recstate FROM tblprocess_or"), QStringList({"OR1|Buy or make?|A"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblSwimLaneOwner"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM diagramnotes"), 1);
    // The Level box left at its placeholder stores no level.
    EXPECT_EQ(count("SELECT COUNT(*) FROM process WHERE process_name = 'Build' AND processlevel IS NULL"), 1);
}

// The link dispatch by class pair, in both directions: the element's own link row is written only
// towards a process (documents towards anything), with the element first.
TEST_F(PadSaveKinds, ElementLinksByClassPair)
{
    // links is what linkRows must return, and relations the rows of process_relations as source,
    // destination and state. Both empty means that the link on the pad leaves no trace in these
    // tables.
    struct Case
    {
        QString fromClass, fromText, toClass, toText;
        QStringList links;
        QStringList relations;
    };
    // The pairs show three outcomes. A KPI with a process gives a link row and a relation. A
    // document with a customer gives its link row but no relation. A store or stakeholder with a
    // process gives a relation alone. Two elements such as a resource and a stakeholder give
    // neither.
    const QList<Case> cases = {
        {"KPI Economic", "Margin", "Process", "Cut", {"kpi Margin>Cut"}, {"Margin|Cut|A"}},
        {"Process", "Cut", "Spare2", "Margin", {"kpi Margin>Cut"}, {"Margin|Cut|A"}},
        {"Customer", "Shop", "ownedprocess", "Cut", {"customer Shop>Cut"}, {"Shop|Cut|A"}},
        {"Process", "Cut", "Customer", "Shop", {"customer Shop>Cut"}, {"Shop|Cut|A"}},
        {"Customer", "Shop", "KPI Evolve", "Margin", {}, {}},
        {"Supplier", "Timber Co", "Process", "Cut", {"supplier Timber Co>Cut"}, {"Timber Co|Cut|A"}},
        {"Process", "Cut", "Supplier", "Timber Co", {"supplier Timber Co>Cut"}, {"Timber Co|Cut|A"}},
        {"Resource", "Saw", "Process", "Cut", {"resource Saw>Cut"}, {"Saw|Cut|A"}},
        {"ownedprocess", "Cut", "Resource", "Saw", {"resource Saw>Cut"}, {"Saw|Cut|A"}},
        {"Resource", "Saw", "Stakeholder", "Bank", {}, {}},
        {"isitsystem", "SAP", "ownedprocess", "Cut", {"it SAP>Cut"}, {"SAP|Cut|A"}},
        {"Process", "Cut", "isitsystem", "SAP", {"it SAP>Cut"}, {"SAP|Cut|A"}},
        {"document", "Manual", "Customer", "Shop", {"document Manual>Shop"}, {}},
        {"Process", "Cut", "document", "Manual", {"document Manual>Cut"}, {"Manual|Cut|A"}},
        {"storeage", "Yard", "Process", "Cut", {}, {"Yard|Cut|A"}},
        {"Stakeholder", "Bank", "Process", "Cut", {}, {"Bank|Cut|A"}},
    };
    for (const Case &c : cases) {
        // Needed in each pass: rows of the case before would be listed too, and a relation met
        // again would not have the state A of a new one.
        clearLinks();
        link(put(c.fromClass, c.fromText, 100, 100), put(c.toClass, c.toText, 300, 100));
        save();
        SCOPED_TRACE((c.fromClass + ">" + c.toClass).toStdString());
        EXPECT_EQ(linkRows(), c.links);
        EXPECT_EQ(relations(), c.relations);
    }
}

// Per kind, the master row sought before it is added: none, a live one, one marked deleted.
TEST_F(PadSaveKinds, SeekThenAddPerKind)
{
    struct Case
    {
        QString cls, table, field;
        // A plain pointer, because "no row at all" has to differ from a row with some state.
        const char *state; // nullptr: no row
        QString expected;
    };
    QList<Case> cases;
    // Class, master table and name field. A supplier has no table of its own and is sought among
    // the departments.
    const QList<std::tuple<QString, QString, QString>> kinds = {{"KPI Evolve", "kpis", "Name"},
                                                                {"Customer", "customer", "customer"},
                                                                {"Supplier", "departments", "dept_title"},
                                                                {"Resource", "resources", "res_desc"},
                                                                {"isitsystem", "tblISIT", "Title"},
                                                                {"Stakeholder", "stakeholder", "stakeholder_name"},
                                                                {"storeage", "tblStore", "storetitle"}};
    for (const auto &[cls, table, field] : kinds) {
        // Three cases per kind: a new name is added as A, a live row keeps its state, and a
        // deleted one stays deleted without a second row beside it. Seven kinds make 21 cases, and
        // the two for the spare KPI bring them to 23.
        cases.append({cls, table, field, nullptr, "A"});
        cases.append({cls, table, field, ".", "."});
        cases.append({cls, table, field, "D", "D"});
    }
    // A spare KPI met again is marked edited, unless it is deleted.
    cases.append({"Spare1", "kpis", "Name", ".", "E"});
    cases.append({"Spare1", "kpis", "Name", "D", "D"});
    for (const Case &c : cases) {
        SCOPED_TRACE((c.cls + " " + (c.state ? c.state : "none")).toStdString());
        // KPI Evolve and Spare1 share the table kpis, and the cases of one kind share a name, so
        // the row of the case before has to go first.
        db().exec(QString("DELETE FROM %1 WHERE %2 = 'Oak'").arg(c.table, c.field));
        control.clear();
        startSymbols();
        if (c.state)
            add(c.table, {{c.field, "Oak"}, {"recstate", c.state}});
        // Linked, so that its place is kept.
        link(put(c.cls, "Oak", 100, 100), put("ownedprocess", "Cut", 100, 300, "Cut"));
        messages.clear();
        save();
        // The list has one entry, so this checks the state and also that no second Oak was added.
        EXPECT_EQ(rows(QString("SELECT recstate FROM %1 WHERE %2 = 'Oak'").arg(c.table, c.field)),
                  QStringList({c.expected}));
        EXPECT_TRUE(messages.seen().isEmpty()) << messages.lastText().toStdString();
    }
}

// A place on the model marked deleted comes back with the symbol drawn again.
TEST_F(PadSaveKinds, PlacesMarkedDeletedReturn)
{
    // The three kinds whose place on the model has a row of its own, which needs no link to a
    // process. For a customer that is the row with the Top Process as its process.
    add("tblProcessStakeholder", {{"parent_process", "Build"}, {"stakeholder_name", "Bank"}, {"recstate", "D"}});
    add("tblProcessStore", {{"parent_process", "Build"}, {"storetitle", "Yard"}, {"recstate", "D"}});
    add("process_customer",
        {{"parent_process", "Build"}, {"process_name", "Build"}, {"customer", "Shop"}, {"recstate", "D"}});
    put("Stakeholder", "Bank", 110, 120);
    put("storeage", "Yard", 130, 140);
    put("Customer", "Shop", 150, 160);
    save();
    // The rows are reused: three rows come back, now marked E and with the new coordinates, the
    // left in x and the top in y.
    EXPECT_EQ(rows("SELECT stakeholder_name, coordx, coordy, recstate FROM tblProcessStakeholder "
                   "UNION ALL SELECT storetitle, coordx, coordy, recstate FROM tblProcessStore "
                   "UNION ALL SELECT customer, coord_x, coord_y, recstate FROM process_customer"),
              QStringList({"Bank|110|120|E", "Yard|130|140|E", "Shop|150|160|E"}));
}

TEST_F(PadSaveKinds, PlaceholdersOfEveryKindAreSkippedAndSaidOnce)
{
    // Texts that stand for "not named yet": the default text of a new symbol, an empty one, or a
    // document's dot or question mark. The note's blanks check that the text is trimmed before it
    // is compared.
    for (const auto &[cls, text] : QList<std::pair<QString, QString>>{{"Resource", "Resource"},
                                                                      {"Customer", "Customer"},
                                                                      {"Supplier", "Supplier"},
                                                                      {"isitsystem", "New ISIT System"},
                                                                      {"laneowner", "laneowner"},
                                                                      {"KPI Efficient", ""},
                                                                      {"document", "New Doc"},
                                                                      {"document", "."},
                                                                      {"document", "?"},
                                                                      {"Stakeholder", "New Stakeholder"},
                                                                      {"storeage", "storeage"},
                                                                      {"Text Class", " text 80 chars max "}})
        put(cls, text, 100, 100);
    put("process_or", "Decision", 100, 100, "OR3");
    // Carries a real text, but is skipped as well; the key NoModelling sets it apart from a note
    // of the user's.
    control.addSymbol({"Text Class", "KPI Insertion not completed", "NoModelling", ++nextId, 100, 100, 240, 80});
    const QStringList before = modelDump();
    save();
    const QStringList after = modelDump();
    QStringList written;
    for (const QString &row : after) {
        // A row whose content changed also counts as written, since whole rows are compared as
        // text. Process and audit rows are left out because a save touches them even when no
        // element is stored.
        if (!before.contains(row) && !row.startsWith("process: ") && !row.startsWith("tblAuditTrail: "))
            written << row;
    }
    EXPECT_TRUE(written.isEmpty()) << written.join('\n').toStdString();
    // Thirteen placeholders of different kinds, yet one message for the whole save and not one per
    // symbol.
    ASSERT_EQ(messages.seen().size(), 1);
    EXPECT_TRUE(messages.lastText().contains("New ISIT System")) << messages.lastText().toStdString();
}

// A new name holding a character that cannot be seen is not saved, nor its links, and said once;
// the rest of the pad is saved.
TEST_F(PadSaveKinds, NewNamesHoldingInvisibleCharactersAreNotSaved)
{
    DiagramSymbol *cut = put("ownedprocess", "Cut", 100, 300, "Cut");
    // The character stands at the end, in the middle or at the start, so checking just the ends of
    // a name would not do. In the second name the escape takes exactly four digits, so the "aw"
    // after it is plain text.
    for (const auto &[cls, text] : QList<std::pair<QString, QString>>{{"Customer", "Shop\u200B"},
                                                                      {"Resource", "S\u00ADaw"},
                                                                      {"KPI Economic", "\u202EMargin"},
                                                                      {"Process", "Glue\u2066"}})
        link(put(cls, text, 300, 100), cut);
    link(cut, put("Customer", "Market", 500, 100));
    const QStringList before = modelDump();
    save();
    QStringList written;
    for (const QString &row : modelDump()) {
        // Process rows are kept in this comparison, unlike in the placeholder test, because one of
        // the four refused names is a process.
        if (!before.contains(row) && !row.startsWith("tblAuditTrail: "))
            written << row;
    }
    // Guards against passing for the wrong reason: if the save had stopped altogether, the loop
    // below would find nothing to object to.
    EXPECT_FALSE(written.filter("Market").isEmpty());
    for (const QString &row : written)
        EXPECT_FALSE(row.contains(QRegularExpression("[\u200B\u00AD\u202E\u2066]"))) << row.toStdString();
    ASSERT_EQ(messages.seen().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith("Names holding invisible characters"))
        << messages.lastText().toStdString();
}

TEST_F(PadSaveKinds, LongNamesAreCutOnceSoASecondSaveMeetsTheRows)
{
    // Fifty characters more than the 200 that the name is stored with.
    const QString name = QString(250, 'c');
    link(put("Customer", name, 100, 100), put("Process", "Cut", 300, 300, "Cut"));
    save();
    save();
    // If the name were sought at its full 250 characters but stored at 200, the second save would
    // not find it and would add another customer.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer WHERE length(customer) = 200"), 1);
    // One row for the link to Cut and one for the customer's place on Build, still two after the
    // second save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_customer"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM process_relations WHERE length(source_entity) = 200"), 1);
}

// A supplier is a department of the layer "Supplier" below the pad's department.
TEST_F(PadSaveKinds, NewSupplierIsADepartmentOfThePad)
{
    // Left without a link on purpose: the department is added even though nothing keeps the
    // symbol's place.
    put("Supplier", "Timber Co", 100, 100);
    save();
    EXPECT_EQ(rows("SELECT Parent, layer_desc, objective_id, address_2, depturl, intent_loc_x, budget, docprefix, "
                   "recstate FROM departments WHERE dept_title = 'Timber Co'"),
              QStringList({"Works|Supplier|No Mission Held|?|N/K|1000|0|?|A"}));
    // The structure link runs from the supplier to the pad's department, not the other way.
    EXPECT_EQ(rows("SELECT source_entity, dest_entity FROM tblorganisationstructure"),
              QStringList({"Timber Co|Works"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAuditTrail WHERE amendmenttype = 'Dept (Supplier)' AND "
                    "operation = 'Add'"),
              1);
}

TEST_F(PadSaveKinds, StoreRenameCarriesPlacesAndLinksAndRefusesAHeldTitle)
{
    add("tblStore", {{"storetitle", "Yard"}, {"recstate", "."}});
    add("tblStore", {{"storetitle", "Shed"}, {"recstate", "."}});
    add("tblProcessStore", {{"parent_process", "Build"}, {"storetitle", "Yard"}, {"recstate", "."}});
    relation("Yard", "Cut");
    // The text is the new name and the last argument the name the symbol was drawn under. The two
    // differing is what makes this a rename.
    DiagramSymbol *yard = put("storeage", "Depot", 100, 100, "Yard");
    save();
    // Depot stands first in row order, in Yard's old position, so the row was renamed and not
    // replaced by a new one behind Shed.
    EXPECT_EQ(rows("SELECT storetitle FROM tblStore ORDER BY _rowid_"), QStringList({"Depot", "Shed"}));
    EXPECT_EQ(rows("SELECT storetitle, recstate FROM tblProcessStore"), QStringList({"Depot|E"}));
    EXPECT_EQ(rows("SELECT source_entity FROM process_relations"), QStringList({"Depot"}));

    // Shed is held: the store keeps its name and is saved under it.
    control.clear();
    // The first symbol is dropped, so that the second save deals with one store alone, now known
    // as Depot.
    startSymbols();
    yard = put("storeage", "Shed", 100, 100, "Depot");
    save();
    EXPECT_EQ(rows("SELECT storetitle FROM tblStore ORDER BY _rowid_"), QStringList({"Depot", "Shed"}));
    // A refused rename does not lose the symbol: its place is still saved, under the name the
    // record has.
    EXPECT_EQ(rows("SELECT storetitle FROM tblProcessStore"), QStringList({"Depot"}));
    EXPECT_EQ(messages.lastText(), "Shed already exists in your model!");
    Q_UNUSED(yard);
}

TEST_F(PadSaveKinds, RenamedLaneOwnerKeepsOneRow)
{
    add("tblSwimLaneOwner", {{"parent_process", "Build"},
                             {"dept_title", "Works"},
                             {"laneowner", "Finishing"},
                             {"coordx", 10},
                             {"coordy", 20},
                             {"swimlanenotes", "night shift"},
                             {"recstate", "."}});
    // Drawn as Finishing, now called Painting and moved as well. The old name is what leads the
    // save to the row.
    put("laneowner", "Painting", 40, 120, "Finishing");
    save();
    // The notes were never on the pad, so their survival shows that the row was updated and not
    // deleted and added. As with lanes, the coordinates are crossed over: left 40, top 120 is
    // stored as 120|40.
    EXPECT_EQ(rows("SELECT laneowner, coordx, coordy, swimlanenotes, recstate FROM tblSwimLaneOwner"),
              QStringList({"Painting|120|40|night shift|A"}));
}

TEST_F(PadSaveKinds, EditedNoteRewritesItsOwnRow)
{
    add("diagramnotes", {{"diagram", "Build"}, {"Notes", "Glue first"}, {"coordx", 10}, {"coordy", 10}});
    // The note has to be drawn from its row here, because the save finds that row by what the
    // symbol kept from the draw; its text is about to change.
    redraw();
    DiagramSymbol *note = symbol("Glue first");
    ASSERT_NE(note, nullptr);
    note->setText("Glue and clamp first");
    note->moveTo(50, 60);
    save();
    // One row with the new text and place: sought by text, the edited note would have been added
    // beside the old one. Notes are stored uncrossed, left in x and top in y.
    EXPECT_EQ(rows("SELECT Notes, coordx, coordy FROM diagramnotes"), QStringList({"Glue and clamp first|50|60"}));
    redraw();
    save();
    EXPECT_EQ(count("SELECT COUNT(*) FROM diagramnotes"), 1);
    // A note keeps 80 characters, the last one whole.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 79 letters, an emoji and an x make 81 characters, but 82 units in a QString, where the emoji
    // takes two. A cut after 80 units would leave half of it.
    symbol("Glue and clamp first")->setText(QString(79, 'n') + emoji + "x");
    save();
    // From character 79 on there is one n, 6E, and the emoji's four bytes, F09F9880. The x,
    // character 81, has gone.
    EXPECT_EQ(rows("SELECT hex(substr(Notes, 79)) FROM diagramnotes"), QStringList({"6EF09F9880"}));
}

// A decision drawn from the model keeps the title another user gave it since, while its symbol
// shows the title it was drawn with; a title the user types on the pad is written.
TEST_F(PadSaveKinds, DecisionTitleIsWrittenOnlyWhenTheUserChangedIt)
{
    add("tblprocess_or", {{"process_name", "Build"},
                          {"or_name", "OR1"},
                          {"or_title", "Buy or make?"},
                          {"coord_x", 100},
                          {"coord_y", 500},
                          {"recstate", "."}});
    // Drawing fixes the title that the save later compares with, so the other user's change has to
    // come after it.
    redraw();
    DiagramSymbol *decision = symbol("Buy or make?");
    ASSERT_NE(decision, nullptr);
    {
        // A second connection to the same file stands for the other user. The block closes it
        // before the pad saves.
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE tblprocess_or SET or_title = 'Rent or buy?' WHERE or_name = 'OR1'");
    }
    // Moves the symbol without touching its title, so the save has a place to write but no title.
    decision->moveTo(140, 500);
    save();
    // Both changes survive: the other user's title and this pad's new x. Writing back the title on
    // the symbol would have undone the first.
    EXPECT_EQ(rows("SELECT or_title, coord_x, recstate FROM tblprocess_or"), QStringList({"Rent or buy?|140|A"}));

    redraw();
    // After the redraw the symbol shows the stored title, so this edit has nothing to clash with
    // and is written.
    symbol("Rent or buy?")->setText("Rent?");
    save();
    EXPECT_EQ(rows("SELECT or_title FROM tblprocess_or"), QStringList({"Rent?"}));

    // Retitled in both copies: the other user's title stays, and the user is told.
    redraw();
    {
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE tblprocess_or SET or_title = 'Lease?' WHERE or_name = 'OR1'");
    }
    symbol("Rent?")->setText("Hire?");
    // Looked up by the new text, as setText has already changed it.
    symbol("Hire?")->moveTo(180, 500);
    save();
    // Just the title is given up; the move to 180 made in the same save is kept.
    EXPECT_EQ(rows("SELECT or_title, coord_x FROM tblprocess_or"), QStringList({"Lease?|180"}));
    // The message names the title the symbol was drawn with, not the one the user typed or the one
    // now stored.
    EXPECT_EQ(messages.lastText(), goneSinceDrawnText({"the title of \"Rent?\""}, "process model"));
}

TEST_F(PadSaveKinds, LevelAndOwnershipOffer)
{
    // Gives Build to another department than the pad's, which is the condition for the question
    // about taking it over.
    db().exec("UPDATE process SET dept_title = 'Finishing' WHERE process_name = 'Build'");
    // A child with a dot for its department, to see what becomes of a process that no named
    // department holds.
    process("Sand", "Build", ".");
    level = "Activity";
    messages.setDefaultAnswer(AnswerNo);
    save();
    // No keeps the owner, yet the level chosen on the pad is stored all the same.
    EXPECT_EQ(rows("SELECT dept_title, processlevel FROM process WHERE process_name = 'Build'"),
              QStringList({"Finishing|Activity"}));
    EXPECT_EQ(messages.lastText(), "Do you want Works to take responsibility for Build?");

    // Changed between the two saves, so the second one both takes the process over and records it
    // as an objective.
    Settings::setValue("Objective", "TopLevelProcess", "True");
    messages.setDefaultAnswer(AnswerYes);
    save();
    // Sand was not put on the pad and still ends up with Works, as a child of Build.
    EXPECT_EQ(rows("SELECT process_name, dept_title, recstate FROM process ORDER BY _rowid_"),
              QStringList({"Build|Works|E", "Cut|Works|E", "Sand|Works|E"}));
    // Written with the setting on: Build becomes an objective of Works, and a row of the same name
    // is added to the objectives.
    EXPECT_EQ(rows("SELECT dept_title, objective_name, recstate FROM dept_objective"), QStringList({"Works|Build|A"}));
    EXPECT_EQ(rows("SELECT objective_name, recstate FROM objectives"), QStringList({"Build|A"}));
}

// The Level box's placeholder is never stored: left at "Select" the level stays unset, and choosing
// it over a level takes the level away.
TEST_F(PadSaveKinds, LevelPlaceholderStoresNoLevel)
{
    // The null is turned into a visible word, since rows would show a null and an empty level
    // alike.
    const QString level = "SELECT IFNULL(processlevel, '<null>') FROM process WHERE process_name = 'Build'";
    // The three run in turn on one model: unset stays unset, a level is stored without its blanks,
    // and the placeholder then takes that level away again.
    for (const auto &[shown, stored] :
         {std::pair("Select", "<null>"), std::pair(" Procedure ", "Procedure"), std::pair("Select", "<null>")}) {
        SCOPED_TRACE(shown);
        // The local query string hides the fixture's level, so the member has to be reached
        // through this.
        this->level = shown;
        save();
        EXPECT_EQ(rows(level), QStringList{stored});
    }
}

// A symbol whose place only its link rows keep, placed with no link to a process saved for it, is
// named in the save's message: it would not be drawn again. One linked is not, nor one drawn from
// its row.
TEST_F(PadSaveKinds, SymbolsNoLinkKeepsAreNamed)
{
    DiagramSymbol *cut = put("ownedprocess", "Cut", 100, 300, "Cut");
    put("KPI Economic", "Margin", 200, 100);
    put("Resource", "Saw", 500, 100);
    link(put("isitsystem", "SAP", 600, 100), cut);
    // Linked, but to a stakeholder: no supplier row is written for that, so Timber Co counts as
    // unplaced just like Margin and Saw.
    link(put("Supplier", "Timber Co", 400, 100), put("Stakeholder", "Bank", 700, 100));
    // Unlinked too, but not named: a customer's place has its own row on the model, as has the
    // stakeholder's.
    put("Customer", "Shop", 300, 100);
    save();
    EXPECT_EQ(messages.titledTexts(),
              QStringList{"The Travonel: No link to a process holds the place of Margin, Saw, Timber Co, so it is "
                          "not kept on the model: link it to a process and save again."});
    redraw();
    // Shows that the message was right: of the four elements asked for, the one linked to a
    // process is drawn again.
    EXPECT_EQ(shown({"KPI Economic", "Resource", "isitsystem", "Supplier"}), QStringList{"isitsystem SAP 600,100"});
    messages.clear();
    // Nothing to tell this time, as the symbols that had no place are no longer on the pad.
    save();
    EXPECT_TRUE(messages.seen().isEmpty()) << messages.lastText().toStdString();
}

// A link row another tool stored with a blank after or before its Top Process is one of the pad's
// own: drawn, moved and saved without a word, the move kept.
TEST_F(PadSaveKinds, LinkRowsWithBlanksAroundTheirTopProcessAreDrawnAndSaved)
{
    add("kpis", {{"Name", "Margin"}, {"quadrant", "Economic"}, {"recstate", "."}});
    add("customer", {{"customer", "Shop"}, {"recstate", "."}});
    // The relations carry the Top Process without blanks, so the link row alone has the odd
    // spelling.
    relation("Margin", "Cut");
    relation("Shop", "Cut");
    const struct
    {
        const char *table;
        const char *field;
        const char *name;
    } kinds[] = {{"process_kpi", "Name", "Margin"}, {"process_customer", "customer", "Shop"}};
    // The last one differs in letter case as well as in blanks and must be taken for Build too.
    for (const char *parent : {"Build ", " Build", "BUILD  "}) {
        for (const auto &kind : kinds) {
            SCOPED_TRACE(std::string(kind.table) + " of \"" + parent + "\"");
            // Leaves one row in the table under test, so the check at the end sees the row with
            // the odd spelling and no other.
            db().exec(QString("DELETE FROM %1").arg(kind.table));
            add(kind.table, {{"parent_process", parent},
                             {"process_name", "Cut"},
                             {kind.field, kind.name},
                             {"dept_title", "Works"},
                             {"coord_x", 400},
                             {"coord_y", 100},
                             {"recstate", "."}});
            redraw();
            DiagramSymbol *drawn = symbol(kind.name);
            ASSERT_NE(drawn, nullptr);
            drawn->moveTo(420, 160);
            messages.clear();
            save();
            EXPECT_TRUE(messages.seen().isEmpty()) << messages.lastText().toStdString();
            // One entry means that the move went into the row as it was found. A search for plain
            // "Build" would have missed it and left the old place or added a second row.
            EXPECT_EQ(rows(QString("SELECT coord_x || ',' || coord_y FROM %1").arg(kind.table)),
                      QStringList{"420,160"});
        }
    }
}

// A name typed on the pad that reads as a record's name, whatever its letter case in any script,
// is that record: the save adds no second one beside it, and a second save meets the rows of the
// first.
TEST_F(PadSaveKinds, ANameThatReadsAsARecordsIsThatRecord)
{
    // The symbol's class, the record's table and name field, and the table of its links.
    const struct
    {
        const char *cls, *table, *field, *link;
    } kinds[] = {{"KPI Economic", "kpis", "Name", "process_kpi"},
                 {"Customer", "customer", "customer", "process_customer"},
                 {"Resource", "resources", "res_desc", "process_resource"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.table);
        // The accented letter is the point: SQLite's own NOCASE folds just the ASCII letters, so
        // it would take these two spellings for different names.
        add(kind.table, {{kind.field, "Zoë"}, {"recstate", "."}});
        clearLinks();
        link(put(kind.cls, "ZOË", 400, 100), put("Process", "Cut", 100, 300, "Cut"));
        save();
        save();
        // The record keeps its own spelling and state; the capitals typed on the pad are not
        // written over it.
        EXPECT_EQ(rows(QString("SELECT %1, recstate FROM %2").arg(kind.field, kind.table)), QStringList{"Zoë|."});
        // One link row after two saves, so the second found the first one's row despite the
        // spelling on the pad.
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE process_name = 'Cut'").arg(kind.link)), 1);
    }
}

// An element drawn once per process it serves, renamed on one of its symbols: the save renames the
// record once, its twins follow, nothing is told, and the pad draws all of them again under the
// new name with their links. A name another record holds is refused once, for all of them.
TEST_F(PadSaveKinds, RenamingOneOfAnElementsTwinsRenamesThemAll)
{
    // A second process to serve, so that the element has two link rows and is drawn twice.
    process("Paint", "Build", "Works");
    placed("Paint", 400, 300);
    struct Case
    {
        QString cls, table, field, links, oldName, newName;
        // Further fields the master row needs; a KPI has to name its perspective, a customer
        // nothing.
        QVariantMap master;
    };
    const QList<Case> cases = {
        {"Customer", "customer", "customer", "process_customer", "Shop", "Garden Shop", {}},
        {"KPI Economic", "kpis", "Name", "process_kpi", "Margin", "Gross Margin", {{"quadrant", "Economic"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cls.toStdString());
        QVariantMap master = c.master;
        master.insert(c.field, c.oldName);
        master.insert("recstate", ".");
        add(c.table, master);
        for (const auto &[process, left] : {std::pair("Cut", 100), std::pair("Paint", 500)}) {
            add(c.links, {{"parent_process", "Build"},
                          {"process_name", process},
                          {c.field, c.oldName},
                          {"dept_title", "Works"},
                          {"coord_x", left},
                          {"coord_y", 100},
                          {"recstate", "."}});
            relation(c.oldName, process);
        }
        QVariantMap held = c.master;
        // A second record of the same kind, whose name the first rename tries to take.
        held.insert(c.field, "Held");
        held.insert("recstate", ".");
        add(c.table, held);
        // Redraws before it collects, so a second call also throws away the text left by the
        // refused rename. The pointers from an earlier call must not be used after it.
        const auto twins = [&] {
            redraw();
            QList<DiagramSymbol *> out;
            for (DiagramSymbol *s : control.symbols()) {
                if (s->text() == c.oldName)
                    out << s;
            }
            return out;
        };
        // The master names followed by the link names, in row order, so one comparison shows that
        // nothing was renamed in either table.
        const auto names = [&] {
            return rows(QString("SELECT %1 FROM %2 ORDER BY _rowid_").arg(c.field, c.table))
                   + rows(QString("SELECT %1 FROM %2 WHERE process_name <> 'Build' ORDER BY _rowid_")
                              .arg(c.field, c.links));
        };
        const QStringList before = names();
        QList<DiagramSymbol *> drawnTwins = twins();
        ASSERT_EQ(drawnTwins.size(), 2);
        // Just one of the two gets the new text; the other still shows the old name when the save
        // reaches it.
        drawnTwins.last()->setText("Held");
        messages.clear();
        save();
        // One message, although two symbols stand for the record.
        EXPECT_EQ(messages.titledTexts(), QStringList({"The Travonel: Held already exists in your model!"}));
        EXPECT_EQ(names(), before);

        drawnTwins = twins();
        ASSERT_EQ(drawnTwins.size(), 2);
        // The expected picture is built from the current one: the same places under the new name,
        // so "Customer Shop 100,100" becomes "Customer Garden Shop 100,100".
        const QStringList drawn = shown({c.cls}).replaceInStrings(c.oldName, c.newName);
        drawnTwins.last()->setText(c.newName);
        messages.clear();
        save();
        EXPECT_TRUE(messages.seen().isEmpty()) << messages.lastText().toStdString();
        // A twin still showing the old name could have been saved as a new record; two names, with
        // Held untouched, show that it was not.
        EXPECT_EQ(rows(QString("SELECT %1 FROM %2 ORDER BY _rowid_").arg(c.field, c.table)),
                  QStringList({c.newName, "Held"}));
        EXPECT_EQ(rows(QString("SELECT DISTINCT %1 FROM %2 WHERE process_name <> 'Build'").arg(c.field, c.links)),
                  QStringList({c.newName}));
        // Marked E, so the relations were carried over to the new name and not added afresh.
        EXPECT_EQ(relations(), QStringList({c.newName + "|Cut|E", c.newName + "|Paint|E"}));
        redraw();
        EXPECT_EQ(shown({c.cls}), drawn);
        // The next case expects exactly two relations and two twins, so the links of this one have
        // to go.
        clearLinks();
    }
}

// A supplier renamed on the pad is saved as a new supplier of the department, with its structure
// link; the one it was drawn from stays as it was.
TEST_F(PadSaveKinds, RenamedSupplierIsSavedAsANewOne)
{
    add("departments", {{"dept_title", "Timber Co"}, {"layer_desc", "Supplier"}, {"recstate", "."}});
    // The link of the old supplier, there to show that it is left alone and that the new one gets
    // its own.
    add("tblorganisationstructure", {{"source_entity", "Timber Co"}, {"dest_entity", "Works"}});
    add("processsupplier", {{"parent_process", "Build"},
                            {"dept_title", "Works"},
                            {"process_name", "Cut"},
                            {"supplier", "Timber Co"},
                            {"coord_x", 400},
                            {"coord_y", 100},
                            {"recstate", "."}});
    relation("Timber Co", "Cut");
    redraw();
    ASSERT_NE(symbol("Timber Co"), nullptr);
    // Changes the text of a symbol drawn from a row, the same edit that renames a customer or a
    // store.
    symbol("Timber Co")->setText("Timber Two");
    save();
    // Two departments instead of one renamed: a supplier is a department, and the record it was
    // drawn from keeps its name.
    EXPECT_EQ(rows("SELECT dept_title, layer_desc FROM departments WHERE dept_title LIKE 'Timber%' ORDER BY _rowid_"),
              QStringList({"Timber Co|Supplier", "Timber Two|Supplier"}));
    EXPECT_EQ(rows("SELECT source_entity, dest_entity FROM tblorganisationstructure ORDER BY _rowid_"),
              QStringList({"Timber Co|Works", "Timber Two|Works"}));
}

// A failure in the middle of a save leaves the model as it was.
TEST_F(PadSaveKinds, FailureMidSaveChangesNothing)
{
    // Makes the insert of the system's link row fail. Being a database trigger, it stops the save
    // from inside, after the save has begun, without any change to the code under test.
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON tblProcessIT BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    DiagramSymbol *cut = put("Process", "Cut", 150, 150, "Cut");
    // The pad also holds a customer, a KPI and a new process, so there is other work in the same
    // save that must not stay behind.
    put("Customer", "Shop", 300, 100);
    link(put("KPI Economic", "Margin", 200, 100), cut);
    link(cut, put("isitsystem", "SAP", 600, 100));
    put("Process", "Paint", 400, 400);
    // Taken after the trigger is created, so the one difference that could show up is something
    // the save wrote.
    const QStringList before = modelDump();
    // The error has to reach the caller; a save that swallowed it would look like a success to the
    // user.
    EXPECT_ANY_THROW(save());
    EXPECT_EQ(modelDump(), before);
}

} // namespace zerv::test

/*
 * Runs the pad's delete store against two Top Processes, Build and Other, that hold the same
 * names, so that a delete reaching past the open model shows up as a changed row. SetUp fills both
 * models. The tests queue answers in msgs, call the store with a symbol class and a record name,
 * then compare the outcome, the messages, the rows left and the audit trail. Answers have to be
 * queued before the call that asks for them.
 */
#include "pads/processmodel/processpaddeletestore.h"
#include "processpadfixture.h"
#include "support/testsupport.h"

#include "forms/messageseam.h"

namespace zerv::test {

namespace {

// "Works" models "Build" (Cut and Paint); "Other" is another Top Process whose model names the
// same things, and must keep them.
struct PadDelete : ProcessPadFixture
{
    void SetUp() override
    {
        // Has to run first, since the rows below go into the model it opens.
        ProcessPadFixture::SetUp();
        process("Build", ".", "Works");
        process("Cut", "Build", "Works");
        process("Paint", "Build", "Finishing");
        // A child of Cut, so that taking Cut out of the catalogue leaves a sub-process to account
        // for.
        process("Trim", "Cut", "Works");
        placed("Cut", 100, 100);
        placed("Paint", 300, 100);
        // Another department's placement of Cut in Build, which outlasts a delete made for Works
        // unless the catalogue entry goes too.
        placed("Cut", 100, 100, "Finishing");
        add("dept_process", {{"dept_title", "Works"}, {"parent_process", "Other"}, {"process_name", "Cut"}});
        // Gives both models the same nine relations: Cut>Paint and eight elements pointing at Cut.
        // Ledger and Sales get rows of their own but no relation, so deleting them must leave the
        // relation list alone.
        for (const QString top : {"Build", "Other"}) {
            relation("Cut", "Paint", {}, ".", top);
            for (const char *element : {"Speed", "Acme", "Bolts", "Saw", "Bank", "Shed", "OR3", "Plan"})
                relation(element, "Cut", {}, ".", top);
            add("process_kpi", {{"parent_process", top}, {"process_name", "Cut"}, {"Name", "Speed"}});
            add("process_customer", {{"parent_process", top}, {"process_name", "Cut"}, {"customer", "Acme"}});
            add("processsupplier",
                {{"dept_title", "Works"}, {"parent_process", top}, {"process_name", "Cut"}, {"supplier", "Bolts"}});
            add("process_resource",
                {{"dept_title", "Works"}, {"parent_process", top}, {"process_name", "Cut"}, {"res_desc", "Saw"}});
            add("tblProcessIT",
                {{"dept_title", "Works"}, {"parent_process", top}, {"process_name", "Cut"}, {"Title", "Ledger"}});
            add("tblProcessStakeholder", {{"parent_process", top}, {"stakeholder_name", "Bank"}, {"recstate", "."}});
            add("tblProcessStore", {{"parent_process", top}, {"storetitle", "Shed"}});
            add("tblprocess_or", {{"process_name", top}, {"or_name", "OR3"}, {"or_title", "Which saw"}});
            add("tblDocumentRegister", {{"LinkedTo", top}, {"DocumentName", "Plan"}});
            add("tblSwimLaneOwner", {{"parent_process", top}, {"dept_title", "Works"}, {"laneowner", "Sales"}});
            add("tblSwimLane", {{"parent_process", top}, {"lanestartname", "1lanestart"}, {"laneendname", "4laneend"}});
            add("diagramnotes", {{"diagram", top}, {"Notes", "Check twice"}});
        }
        // The lanes of Cut's own model.
        add("tblSwimLane", {{"parent_process", "Cut"}, {"lanestartname", "1lanestart"}});
        add("tblSwimLaneOwner", {{"parent_process", "Cut"}, {"dept_title", "Works"}, {"laneowner", "Sales"}});
        // deleteSymbol is given no model name, so the store gets the pad's caption, which ends in
        // the Top Process, before it is used.
        store.setCaption("Process Model: Build");
    }
    // The relation rows of a Top Process as "source>dest state".
    QStringList relationsOf(const QString &top)
    {
        // IFNULL is needed because joining a null with || gives null in SQLite, which would blank
        // the whole entry instead of just its state.
        return rows("SELECT source_entity || '>' || dest_entity || ' ' || IFNULL(recstate, '') FROM process_relations "
                    "WHERE parent_process = '"
                    + top + "' ORDER BY _rowid_");
    }

    ProcessPadDeleteStore store;
};

} // namespace

TEST_F(PadDelete, ProcessAnsweredNoChangesNothing)
{
    const QStringList before = modelDump();
    // One answer is enough: a No to the first question must end the delete before the catalogue
    // question comes up.
    msgs.answer(AnswerNo);
    EXPECT_EQ(store.deleteSymbol("Process", "Cut"), PadDeleteOutcome::Keep);
    EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Are you sure you want to delete selected process?"});
    EXPECT_EQ(modelDump(), before);
}

// The parameter is the answer to the second question, about the catalogue; the first is answered
// Yes in both runs.
struct PadDeleteProcess : PadDelete, ::testing::WithParamInterface<bool>
{};

TEST_P(PadDeleteProcess, LeavesTheModelAndOnASecondYesTheCatalogue)
{
    const bool catalogue = GetParam();
    msgs.answer(AnswerYes);
    // Answers are used in the order they were queued, the model's question first and the
    // catalogue's second.
    msgs.answer(catalogue ? AnswerYes : AnswerNo);
    EXPECT_EQ(store.deleteSymbol("ownedprocess", "Cut"), PadDeleteOutcome::Remove);
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: Are you sure you want to delete selected process?",
                                               "The Travonel: Do you want to delete Cut from the process catalogue?"}));
    // This department's placement, and the process's links in this model, have gone.
    EXPECT_EQ(rows("SELECT dept_title || ' ' || parent_process FROM dept_process WHERE process_name = 'Cut' "
                   "ORDER BY _rowid_"),
              catalogue ? QStringList() : QStringList({"Finishing Build", "Works Other"}));
    // All nine relations of Build have Cut at one end, so none is left.
    EXPECT_TRUE(relationsOf("Build").isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM process_kpi WHERE parent_process = 'Build'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE parent_process = 'Build'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM process_resource WHERE parent_process = 'Build'"), 0);
    // Other's KPI link stays as long as Cut is in the catalogue and goes with it, while Other's
    // nine relation rows are still there in both runs.
    EXPECT_EQ(count("SELECT count(*) FROM process_kpi WHERE parent_process = 'Other'"), catalogue ? 0 : 1);
    EXPECT_EQ(relationsOf("Other").size(), 9);
    EXPECT_EQ(count("SELECT count(*) FROM tblSwimLane WHERE parent_process = 'Cut'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tblSwimLaneOwner WHERE parent_process = 'Cut'"), 0);
    // Three lanes were set up, one each for Build, Other and Cut; losing Cut's leaves two.
    EXPECT_EQ(count("SELECT count(*) FROM tblSwimLane"), 2);
    // The catalogue keeps the process, or it goes with what names it: its sub-process is an orphan.
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Cut'"), catalogue ? 0 : 1);
    // The orphan's parent becomes a question mark; it is not moved up to Build, the parent of Cut.
    EXPECT_EQ(db().scalar("SELECT parent_process FROM process WHERE process_name = 'Trim'").toString(),
              catalogue ? "?" : "Cut");
    const QStringList trail = audit();
    // The flag entries for the department and for the Top Process are written whatever the second
    // answer is; the final one depends on it.
    EXPECT_TRUE(trail.contains("FlagDel Works Cut"));
    EXPECT_TRUE(trail.contains("FlagDel Build Cut"));
    EXPECT_EQ(trail.contains("FinalDel Cut"), catalogue);
}

INSTANTIATE_TEST_SUITE_P(CatalogueQuestion, PadDeleteProcess, ::testing::Bool());

TEST_F(PadDelete, UnsavedSymbolsOnlyLeaveThePad)
{
    const QStringList before = modelDump();
    for (const QString cls :
         {"Process", "KPI Economic", "Customer", "Supplier", "Resource", "isitsystem", "Stakeholder", "storeage",
          "process_or", "document", "laneowner", "Text Class", "lanestart", "dashboard"}) {
        // Without this, lastText would still return the process's warning when a later class is
        // checked.
        msgs.clear();
        EXPECT_EQ(store.deleteSymbol(cls, ""), PadDeleteOutcome::Remove) << cls.toStdString();
        // Only a process says so.
        EXPECT_EQ(msgs.lastText(), cls == "Process" ? "This process has not been saved to the model, no supporting "
                                                      "data will be removed!"
                                                    : "")
            << cls.toStdString();
    }
    // A status dot stands for no record.
    EXPECT_EQ(store.deleteSymbol("dashboard", "SpeedR"), PadDeleteOutcome::Remove);
    EXPECT_EQ(modelDump(), before);
}

TEST_F(PadDelete, EachClassTakesItsRowsOfThisModelOnly)
{
    struct Case
    {
        QString className;
        QString record;
        QString table;
        QString where; // the element's rows, per Top Process
        // A leading 0 makes the state lambda count rows; otherwise it reads recstate. "D|" is
        // flagged in Build and null in Other, whose row was added without a state, and "D|." is
        // the stakeholder, whose rows were added with one.
        QString after; // "Build|Other": the rows' states left (their count where they are removed)
    };
    const QList<Case> cases = {
        {"KPI Evolve", "Speed", "process_kpi", "Name = 'Speed'", "0|1"},
        {"Customer", "Acme", "process_customer", "customer = 'Acme'", "D|"},
        {"Supplier", "Bolts", "processsupplier", "supplier = 'Bolts'", "D|"},
        {"Resource", "Saw", "process_resource", "res_desc = 'Saw'", "D|"},
        {"isitsystem", "Ledger", "tblProcessIT", "Title = 'Ledger'", "D|"},
        {"Stakeholder", "Bank", "tblProcessStakeholder", "stakeholder_name = 'Bank'", "D|."},
        {"storeage", "Shed", "tblProcessStore", "storetitle = 'Shed'", "0|1"},
        {"process_or", "OR3", "tblprocess_or", "or_name = 'OR3'", "0|1"},
        {"document", "Plan", "tblDocumentRegister", "DocumentName = 'Plan'", "0|1"},
        {"laneowner", "Sales", "tblSwimLaneOwner", "laneowner = 'Sales' AND dept_title = 'Works'", "0|1"},
        {"lanestart", "1lanestart", "tblSwimLane", "lanestartname = '1lanestart'", "0|1"},
        {"laneend", "4laneend", "tblSwimLane", "laneendname = '4laneend'", "0|1"},
    };
    const auto state = [this](const Case &c, const QString &top) {
        // The column that names the Top Process differs in two of the tables, so the filter picks
        // it by table.
        const QString key = c.table == "tblprocess_or"         ? "process_name"
                            : c.table == "tblDocumentRegister" ? "LinkedTo"
                                                               : "parent_process";
        const QString where = c.where + " AND " + key + " = '" + top + "'";
        if (c.after.startsWith('0'))
            return QString::number(count("SELECT count(*) FROM " + c.table + " WHERE " + where));
        return rows("SELECT IFNULL(recstate, '') FROM " + c.table + " WHERE " + where).join(',');
    };
    const QStringList other = relationsOf("Other");
    // The expected list, which shrinks as the cases run one after another on the same model. The
    // audit entries add up in the same way, so reordering the cases changes the list expected at
    // the end.
    QStringList build = relationsOf("Build");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        // The blanks around the name check that the store trims it before it looks for rows.
        EXPECT_EQ(store.deleteSymbol(c.className, " " + c.record + " "), PadDeleteOutcome::Remove);
        EXPECT_TRUE(msgs.seen().isEmpty());
        EXPECT_EQ(state(c, "Build") + "|" + state(c, "Other"), c.after);
        // The symbol's links of this model have gone; the other Top Process's model keeps all of them.
        build.removeAll(c.record + ">Cut .");
        // For Ledger, Sales and the two lane ends removeAll finds nothing, so the relations must
        // be the same as before the call.
        EXPECT_EQ(relationsOf("Build"), build);
        EXPECT_EQ(relationsOf("Other"), other);
    }
    // Eight of the twelve cases took one relation each, which leaves one of the nine.
    EXPECT_EQ(build, QStringList{"Cut>Paint ."});
    // The KPI's removals and the customer's and resource's flags are audited.
    EXPECT_EQ(audit(), QStringList({"FlagDel Build Speed", "FlagDel Build Speed", "FlagDel Build Acme", "FlagDel Acme",
                                    "FlagDel Build Saw"}));
}

TEST_F(PadDelete, NoteAskedBothWays)
{
    const QStringList before = modelDump();
    msgs.answer(AnswerNo);
    EXPECT_EQ(store.deleteSymbol("Text Class", "Check twice"), PadDeleteOutcome::Keep);
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete selected text?");
    EXPECT_EQ(modelDump(), before);
    msgs.answer(AnswerYes);
    EXPECT_EQ(store.deleteSymbol("Text Class", "Check twice"), PadDeleteOutcome::Remove);
    EXPECT_EQ(rows("SELECT diagram FROM diagramnotes"), QStringList{"Other"});
    // A note not in the model is not asked about.
    msgs.clear();
    // Other still holds a note with this very text, so the search has to keep to Build to find
    // nothing worth asking about.
    EXPECT_EQ(store.deleteSymbol("Text Class", "Check twice"), PadDeleteOutcome::Remove);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(PadDelete, LinkDeletedEitherDirectionInThisModelOnly)
{
    // Adds the reverse of the Cut>Paint row from SetUp, so one call meets both directions and
    // returns 2.
    relation("Paint", "Cut");
    EXPECT_EQ(store.DeleteLinkRelations("Build", " Paint", "Cut "), 2);
    EXPECT_FALSE(relationsOf("Build").contains("Cut>Paint ."));
    EXPECT_TRUE(relationsOf("Other").contains("Cut>Paint ."));
    // Both entries carry the names in the order of the call, Paint then Cut, although one of the
    // rows was stored the other way round.
    EXPECT_EQ(audit(), QStringList({"FlagDel Paint Cut", "FlagDel Paint Cut"}));
    EXPECT_EQ(store.DeleteLinkRelations("Build", "Paint", "Cut"), 0);
    // An empty end matches no row; it does not stand for any source.
    EXPECT_EQ(store.DeleteLinkRelations("Build", "", "Cut"), 0);

    EXPECT_EQ(store.DeleteSwimLane("Build", "1lanestart"), 1);
    // The lanes of Other and of Cut's own model have the same start name and must remain.
    EXPECT_EQ(count("SELECT count(*) FROM tblSwimLane WHERE lanestartname = '1lanestart'"), 2);
}

} // namespace zerv::test

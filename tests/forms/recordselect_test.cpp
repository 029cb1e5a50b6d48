/*
 * Checks choosing a record from a list, both in the picker that builds the list and in the window
 * around it. SetData takes a kind and a key, which decide the rows FillRecordList offers; choose
 * then puts the session's handle for that kind on the row behind the entry and sets its index.
 * Until a choice succeeds, GetData stays empty and the handle must keep its row and index. The
 * tests use a small model with rows that must be left out, then the sample model, and drive the
 * window by keys and mouse.
 */
#include "forms/recordselect.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/samplemodel.h"
#include "model/schema.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// A small model with, for every kind, rows it lists and rows it must leave out.
class RecordSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = m_folder.filePath("zerv_T.mdb");
        ModelFactory::createModel(path);
        session().openDatabase(path);
        Database &db = *session().dbModel;
        // Runs the statement once for each inner list, whose values fill the ? marks in order.
        auto rows = [&db](const QString &sql, const QList<QVariantList> &values) {
            for (const QVariantList &v : values)
                db.exec(sql, v);
        };
        // An invalid QVariant stands for SQL NULL, which lets a row with no state or no title be
        // told apart from one with empty text.
        const QVariant null;
        // One transaction covers the inserts that follow, so they are committed together and not
        // row by row. Rows added below the commit() at the end would fall outside it.
        Database::Transaction transaction(db);
        // A deleted "Sales" comes first: a choice of "Sales" must land on the live one.
        rows("INSERT INTO departments (dept_title, layer_desc, recstate) VALUES (?,?,?)",
             {{"Sales", "Department", "D"},
              {"Sales", "Department", "A"},
              {"Buying", "Supplier", "."},
              {"Acme Supplies", " Supplier ", "E"},
              {"Old Dept", "Supplier", "D"},
              {".", "Department", "A"},
              {"No State", "Department", null},
              {"Wholesale", "supplier", "A"}});
        // The three KPI lists differ on these rows. "kpis" with the key Economic gives Margin and
        // Waste, so the spaces around " Economic " are ignored. "kpis" without a key adds Cycle
        // time and also the "." row. "kpis2" leaves the "." row out but gives Cycle time even with
        // the key Economic, so its key does not filter.
        rows("INSERT INTO kpis (Name, quadrant, recstate) VALUES (?,?,?)", {{"Margin", "Economic", "A"},
                                                                            {"Cycle time", "Efficient", "E"},
                                                                            {"Waste", " Economic ", "."},
                                                                            {"Dropped", "Economic", "D"},
                                                                            {".", "Economic", "A"}});
        rows("INSERT INTO tblDocumentList (DocumentName, recstate) VALUES (?,?)", {{"Manual", "A"}, {"Policy", "D"}});
        rows("INSERT INTO tblISIT (Title, recstate) VALUES (?,?)", {{"Ledger", "A"}, {"Payroll", "."}, {".", "A"}});
        // The type that is NULL must not turn up as an empty entry.
        rows("INSERT INTO objectivetype (objectivetype) VALUES (?)", {{"Tactical"}, {"Strategic"}, {null}});
        rows("INSERT INTO org_layers (layer_title) VALUES (?)", {{"Supplier"}, {"Department"}});
        // M1 and M5 share forename and surname and differ only in title, so choosing "Smith Prof
        // John" must land on M5 and not on the first John Smith. M3 has no title and is not
        // listed. The spaces around " Ann " must not reach the entry.
        rows("INSERT INTO member (memberid, Title, forename, surname, recstate) VALUES (?,?,?,?,?)",
             {{"M1", "Mr", "John", "Smith", "A"},
              {"M2", "Dr", " Ann ", "Van der Berg", "A"},
              {"M3", null, "No", "Title", "A"},
              {"M4", "Ms", "Gone", "Away", "D"},
              {"M5", "Prof", "John", "Smith", "E"}});
        rows("INSERT INTO resources (res_desc, recstate) VALUES (?,?)", {{"Lathe", "A"}, {"Drill", "D"}, {".", "A"}});
        // A department's own resources are listed even when deleted: Sales gives Phone, then
        // Lathe. A department with no rows here, such as "Nowhere", gets the general resources
        // list instead.
        rows("INSERT INTO dept_resource (dept_title, res_desc, recstate) VALUES (?,?,?)",
             {{"Sales", "Phone", "D"}, {"Buying", "Van", "A"}, {"Sales", "Lathe", "A"}});
        rows("INSERT INTO res_type (res_type) VALUES (?)", {{"Person"}, {"Machine"}});
        rows("INSERT INTO techniques (technique) VALUES (?)", {{"Survey"}});
        // Monthly is deleted and still expected in the list: this kind does not filter on
        // recstate. The same goes for Region among the analysis groups below.
        rows("INSERT INTO series (series_name, recstate) VALUES (?,?)", {{"Weekly", "A"}, {"Monthly", "D"}});
        rows("INSERT INTO tblStore (storetitle, recstate) VALUES (?,?)", {{"Main store", "A"}, {"Old store", "D"}});
        rows("INSERT INTO objectives (objective_name, recstate) VALUES (?,?)", {{"Grow", "A"}, {"Shrink", "D"}});
        // A decomposed value of -1 marks a decomposed process. "process2" puts those first, so
        // Assemble, Pack and Test come before Build and Check, while "process" and "process3" give
        // one run in name order.
        rows("INSERT INTO process (process_name, decomposed, recstate) VALUES (?,?,?)", {{"Pack", -1, "E"},
                                                                                         {"Assemble", -1, "A"},
                                                                                         {"Build", 0, "A"},
                                                                                         {"Check", 0, "A"},
                                                                                         {"Deliver", -1, "D"},
                                                                                         {"Test", -1, "."},
                                                                                         {".", -1, "A"}});
        rows("INSERT INTO process_type (process_type) VALUES (?)", {{"Support"}, {"Core"}});
        rows("INSERT INTO stakeholder (stakeholder_name, recstate) VALUES (?,?)", {{"Bank", "A"}, {"Council", "D"}});
        rows("INSERT INTO customer (customer, recstate) VALUES (?,?)", {{"Retail", "A"}, {".", "A"}, {"Lost", "D"}});
        rows("INSERT INTO committee (committee_title, recstate) VALUES (?,?)",
             {{"Board", "A"}, {"?", "A"}, {"Audit", "D"}});
        rows("INSERT INTO analysisgroup (AnalysisGroup, recstate) VALUES (?,?)",
             {{"Sector", "A"}, {"?", "A"}, {"Region", "D"}});
        // The "?" row is not listed but it matters: with it gone, Chair is no longer listed
        // either, as a later test shows.
        rows("INSERT INTO committeerole (Role) VALUES (?)", {{"Chair"}, {"?"}});
        rows("INSERT INTO tblBudgetCode (budgetcodetitle) VALUES (?)", {{"Capital"}, {"?"}});
        transaction.commit();
    }

    // The session outlives the test, so the model is closed here, before m_folder is destroyed
    // along with the fixture.
    void TearDown() override { session().closeDatabase(); }

    test::TestFolder m_folder;
};

// One run of the picker: what SetData is given, the entries expected in order, and where the
// handle must stand after the choice.
struct KindCase
{
    const char *kind;
    const char *key;
    QStringList listed;
    int choose;              // entry to choose, -1 for none
    const char *handleField; // field of the kind's handle read after the choice
    const char *handleValue; // its value on the row the handle stands on
    const char *handleIndex; // the index the handle has after the choice
};

} // namespace

TEST_F(RecordSelectTest, EveryKindListsItsRowsAndAChoiceLeavesTheHandleOnTheChosenRow)
{
    // In "departments" the deleted Sales, the "." row and the row without a state drop out, which
    // leaves Sales at entry 2. Two rows bear that title, so the case reads recstate: "A" proves
    // that the handle is on the live one. "supplier" takes " Supplier " with its spaces but not
    // the lower-case "supplier" of Wholesale, so there the letter case counts.
    const QList<KindCase> cases = {
        {"departments", "", {"Acme Supplies", "Buying", "Sales", "Wholesale"}, 2, "recstate", "A", "title"},
        {"supplier", "", {"Acme Supplies", "Buying"}, 1, "dept_title", "Buying", "title"},
        {"document", "", {"Manual"}, 0, "DocumentName", "Manual", "documentname"},
        {"isit", "", {"Ledger", "Payroll"}, 1, "Title", "Payroll", "title"},
        {"kpis", "Economic", {"Margin", "Waste"}, 1, "Name", "Waste", "name"},
        {"kpis", "", {".", "Cycle time", "Margin", "Waste"}, 1, "Name", "Cycle time", "name"},
        {"kpis2", "Economic", {"Cycle time", "Margin", "Waste"}, 2, "Name", "Waste", "name"},
        {"objectivetype", "", {"Strategic", "Tactical"}, 1, "objectivetype", "Tactical", "objectivetype"},
        {"org_layer", "", {"Department", "Supplier"}, 0, "layer_title", "Department", "layer_title"},
        {"Member",
         "",
         {"Smith Mr John", "Smith Prof John", "Van der Berg Dr Ann"},
         1,
         "memberid",
         "M5",
         "surname_forename"},
        {"resources", "", {".", "Lathe"}, 1, "res_desc", "Lathe", "description"},
        {"resources2", "Sales", {"Phone", "Lathe"}, 1, "res_desc", "Lathe", "description"},
        {"resources2", "Nowhere", {".", "Lathe"}, 1, "res_desc", "Lathe", "description"},
        {"res_type", "", {"Machine", "Person"}, 1, "res_type", "Person", "res_type"},
        {"technique", "", {"Survey"}, 0, "technique", "Survey", "technique"},
        {"series", "", {"Monthly", "Weekly"}, 0, "series_name", "Monthly", "series_name"},
        {"Store", "", {"Main store"}, 0, "storetitle", "Main store", "storetitle"},
        {"objective", "", {"Grow"}, 0, "objective_name", "Grow", "objective_name"},
        {"process", "", {"Assemble", "Build", "Check", "Pack", "Test"}, 3, "process_name", "Pack", "process_name"},
        {"process2", "", {"Assemble", "Pack", "Test", "Build", "Check"}, 3, "process_name", "Build", "process_name"},
        {"process3", "", {"Assemble", "Build", "Check", "Pack", "Test"}, 2, "process_name", "Check", "process_name"},
        {"process_type", "", {"Core", "Support"}, 1, "process_type", "Support", "process_type"},
        {"stakeholder", "", {"Bank"}, 0, "stakeholder_name", "Bank", "stakeholder_name"},
        {"customer", "", {".", "Retail"}, 1, "customer", "Retail", "customer"},
        {"committee", "", {"Board"}, 0, "committee_title", "Board", "committee_title"},
        {"Analysis", "", {"Region", "Sector"}, 0, "AnalysisGroup", "Region", "analysisgroup"},
        {"committeeroles", "", {"Chair"}, 0, "Role", "Chair", "role"},
        {"Budget", "", {"Capital"}, 0, "budgetcodetitle", "Capital", "budgetcodetitle"},
        // Kind words are matched exactly.
        {"member", "", {}, -1, nullptr, nullptr, nullptr},
        {"budget", "", {}, -1, nullptr, nullptr, nullptr},
    };
    // Collects the kinds tried, so that a kind added to RecordPicker without a case here fails the
    // check at the end.
    QStringList covered;
    for (const KindCase &c : cases) {
        SCOPED_TRACE(QString("%1 [%2]").arg(c.kind, c.key).toStdString());
        covered.append(c.kind);
        RecordPicker picker;
        // The kind is wrapped in spaces on purpose: they must be trimmed before it is matched.
        picker.SetData(QString(" %1 ").arg(c.kind), c.key);
        picker.FillRecordList();
        EXPECT_EQ(picker.texts().join(" | ").toStdString(), c.listed.join(" | ").toStdString());
        if (c.choose < 0)
            continue;
        // Fatal on failure, because the lines below read a handle that only a choice puts in
        // place.
        ASSERT_TRUE(picker.choose(c.choose));
        EXPECT_EQ(picker.GetData(), c.listed.at(c.choose));
        RecordHandle *h = picker.choiceHandle();
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->hasCurrentRow());
        EXPECT_EQ(h->index(), c.handleIndex);
        EXPECT_EQ(h->text(c.handleField), c.handleValue);
    }
    for (const QString &kind : RecordPicker::kinds())
        EXPECT_TRUE(covered.contains(kind)) << kind.toStdString();
    // The table has 30 cases for 26 kinds: kpis and resources2 come twice, and the lower-case
    // "member" and "budget" are no kinds at all.
    EXPECT_EQ(RecordPicker::kinds().size(), 26);
}

TEST_F(RecordSelectTest, KindsNeedingTwoRowsListNothingFromOne)
{
    // Leaves Chair as the only row. The same row was listed while the "?" row stood beside it.
    session().dbModel->exec("DELETE FROM committeerole WHERE Role = '?'");
    RecordPicker picker;
    picker.SetData("committeeroles");
    picker.FillRecordList();
    EXPECT_TRUE(picker.texts().isEmpty());
    // Entry 0 is out of range in an empty list, and choose answers false.
    EXPECT_FALSE(picker.choose(0));
}

TEST_F(RecordSelectTest, BudgetKindReadsTheFinanceDatabaseWhenItIsOpen)
{
    const QString financePath = m_folder.filePath("TNFinance.mdb");
    ModelFactory::createDatabase(financePath, financeSchema());
    Database finance(financePath, Database::OpenMode::ReadWrite);
    finance.exec("INSERT INTO tblBudgetCode (budgetcodetitle) VALUES ('Revenue'), ('Overheads'), ('?')");
    // The session's handle now belongs to the finance database, and the list must follow it:
    // Overheads and Revenue appear, in name order, and the model's own Capital does not.
    session().rsBudgetCode = RecordHandle(&finance, financeSchema().table("tblBudgetCode"));

    RecordPicker picker;
    picker.SetData("Budget");
    picker.FillRecordList();
    EXPECT_EQ(picker.texts(), QStringList({"Overheads", "Revenue"}));
    ASSERT_TRUE(picker.choose(1));
    EXPECT_EQ(session().rsBudgetCode.text("budgetcodetitle"), "Revenue");
    // finance is local to this test while the handle lives on in the session, so the handle has to
    // let go before finance is destroyed.
    session().rsBudgetCode.close();
}

TEST_F(RecordSelectTest, WithoutAChoiceGetDataIsEmptyAndTheHandleStaysWhereItStood)
{
    RecordHandle &depts = session().rsDepartments;
    // A choice from "departments" would set the index to title, so starting from another index and
    // from the last row makes an unwanted move show.
    depts.setIndex("org_layer");
    depts.moveLast();
    const qint64 before = depts.rowId();

    // The key "Sales" is also the text of an entry, and still must not count as a choice.
    for (const char *key : {"", "Sales"}) {
        RecordPicker picker;
        picker.SetData("departments", key);
        picker.FillRecordList();
        ASSERT_FALSE(picker.texts().isEmpty());
        EXPECT_FALSE(picker.choose(-1)); // Enter with no entry selected
        EXPECT_FALSE(picker.hasChoice());
        EXPECT_EQ(picker.GetData(), QString());
        EXPECT_EQ(depts.index(), "org_layer");
        EXPECT_EQ(depts.rowId(), before);
    }
}

TEST_F(RecordSelectTest, ClosingTheWindowWithoutAChoiceMovesNothing)
{
    RecordHandle &kpis = session().rsKPIs;
    // A KPI choice leaves the index on name, so quadrant is a start that would show a change.
    kpis.setIndex("quadrant");
    kpis.moveFirst();
    const qint64 before = kpis.rowId();

    // Escape, a letter typed into the list, and the close box: none of them is a choice.
    const QList<std::function<void(frmRecordSelect &)>> closers = {
        [](frmRecordSelect &w) { QTest::keyClick(w.listfrmRecordSelect, Qt::Key_Escape); },
        [](frmRecordSelect &w) { QTest::keyClick(w.listfrmRecordSelect, Qt::Key_M); },
        [](frmRecordSelect &w) { w.close(); },
    };
    for (const auto &closeIt : closers) {
        frmRecordSelect window;
        window.SetData("kpis2", "Margin");
        window.show();
        // The key "Margin" does not narrow this kind: the three KPIs are still listed.
        ASSERT_EQ(window.listfrmRecordSelect->count(), 3);
        // An entry is selected before closing, to show that a selection alone is not a choice.
        window.listfrmRecordSelect->setCurrentRow(1);
        closeIt(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_EQ(window.GetData(), QString());
        EXPECT_EQ(kpis.index(), "quadrant");
        EXPECT_EQ(kpis.rowId(), before);
    }
}

TEST_F(RecordSelectTest, EnterAndDoubleClickChooseTheSelectedEntry)
{
    frmRecordSelect window;
    window.SetData("objectivetype");
    window.show();
    EXPECT_EQ(window.windowTitle(), "The Travonel, Record Search");
    EXPECT_TRUE(window.listfrmRecordSelect->selectedItems().isEmpty()); // nothing chosen in advance
    // The types are sorted, so Strategic is entry 0 and Tactical entry 1.
    window.listfrmRecordSelect->setCurrentRow(1);
    QTest::keyClick(window.listfrmRecordSelect, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.GetData(), "Tactical");
    EXPECT_EQ(session().rsObjectiveType.text("objectivetype"), "Tactical");

    frmRecordSelect second;
    second.SetData("process_type");
    second.show();
    // The click position comes from the list's layout, so the window has to be on screen before it
    // is worked out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QListWidgetItem *item = second.listfrmRecordSelect->item(0);
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the list itself.
    const QRect rect = second.listfrmRecordSelect->visualItemRect(item);
    // A real double-click begins with a press and release.
    QTest::mouseClick(second.listfrmRecordSelect->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(second.listfrmRecordSelect->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.GetData(), "Core");
    EXPECT_EQ(session().rsProcessType.text("process_type"), "Core");
}

TEST_F(RecordSelectTest, MemberWithAManyWordSurnameIsFound)
{
    RecordPicker picker;
    picker.SetData("Member");
    picker.FillRecordList();
    // The entry is surname, title and forename joined by spaces. Cutting it at the first space
    // would give "Van" as the surname, so the row has to be found some other way.
    const int row = int(picker.texts().indexOf("Van der Berg Dr Ann"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(picker.choose(row));
    EXPECT_EQ(session().rsMember.text("memberid"), "M2");
    EXPECT_EQ(session().rsMember.index(), "surname_forename");
}

TEST_F(RecordSelectTest, AChosenRowThatWentAwayLeavesTheHandleOnTheFirstRow)
{
    RecordPicker picker;
    picker.SetData("objective");
    picker.FillRecordList();
    // The row goes after the list was filled, so the picker still offers an entry with nothing
    // behind it. The choice succeeds and GetData keeps the text, but the handle falls back to the
    // first row: Shrink, the only one left, even though it is deleted.
    session().dbModel->exec("DELETE FROM objectives WHERE objective_name = 'Grow'");
    ASSERT_TRUE(picker.choose(0));
    EXPECT_EQ(picker.GetData(), "Grow");
    EXPECT_EQ(session().rsObjectives.text("objective_name"), "Shrink");
}

TEST_F(RecordSelectTest, SearchScrollsToTheFirstEntryBeginningWithTheText)
{
    // The match is on the beginning of an entry and ignores case: "BU" passes over Acme and finds
    // buying at 1. An empty text finds nothing, and does not match the first entry.
    EXPECT_EQ(RecordPicker::findEntry({"Acme", "buying", "Bank"}, "BU"), 1);
    EXPECT_EQ(RecordPicker::findEntry({"Acme", "buying"}, "x"), -1);
    EXPECT_EQ(RecordPicker::findEntry({"Acme"}, ""), -1);

    Database::Transaction transaction(*session().dbModel);
    // Adds T00 to T59, padded to two digits so that name order is number order. The list must be
    // longer than the window, or there would be nothing to scroll.
    for (int i = 0; i < 60; ++i)
        session().dbModel->exec("INSERT INTO techniques (technique) VALUES (?)",
                                {QString("T%1").arg(i, 2, 10, QChar('0'))});
    transaction.commit();
    frmRecordSelect window;
    window.SetData("technique");
    window.show();
    QListWidget *list = window.listfrmRecordSelect;
    list->setCurrentRow(3);
    QTest::keyClicks(window.txtSearch, "t4");
    // The point (2, 2) lies on the topmost visible entry, so this reads how far the list has
    // scrolled and not what is selected.
    EXPECT_EQ(list->itemAt(2, 2)->text(), "T40");
    EXPECT_EQ(list->currentRow(), 3); // the search never chooses
    // The search text is now "t4x", which no entry begins with. The selection is dropped, but the
    // list stays where it had scrolled to.
    QTest::keyClicks(window.txtSearch, "x");
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->itemAt(2, 2)->text(), "T40");
    // An empty search goes back to the top, where Survey sorts before T00.
    window.txtSearch->clear();
    EXPECT_EQ(list->itemAt(2, 2)->text(), "Survey");
    EXPECT_FALSE(window.isHidden());
}

// The search text is red, whether an entry begins with it or not, and Enter in the search box
// chooses the entry it found; the window is tall enough for its search box.
TEST_F(RecordSelectTest, TheSearchTextIsRedAndEnterChoosesTheEntryFound)
{
    frmRecordSelect window;
    window.SetData("objectivetype");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GE(window.height(), window.minimumSizeHint().height());
    EXPECT_LE(window.txtSearch->geometry().bottom(), window.rect().bottom());
    const QColor red(255, 0, 0);
    const auto textColour = [&window] { return window.txtSearch->palette().color(QPalette::Text); };
    // The texts cover a match, no match, an empty box and a match in capitals. "TAC" has to stay
    // last, because Enter below acts on whatever the box holds then.
    for (const char *typed : {"ta", "tx", "", "TAC"}) {
        window.txtSearch->setText(QString::fromLatin1(typed));
        EXPECT_EQ(textColour(), red) << typed;
    }
    // "TAC" finds "Tactical": Enter chooses it.
    QTest::keyClick(window.txtSearch, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.GetData(), "Tactical");
    EXPECT_EQ(session().rsObjectiveType.text("objectivetype"), "Tactical");

    // Enter on a text that finds nothing chooses nothing and leaves the picker open.
    frmRecordSelect second;
    second.SetData("objectivetype");
    second.show();
    second.txtSearch->setText("zz");
    QTest::keyClick(second.txtSearch, Qt::Key_Return);
    EXPECT_TRUE(second.isVisible());
}

// Stands outside the fixture because it opens a model of its own, so it also has to close the
// session itself at the end.
TEST(RecordSelectSample, EveryKindListsTheSampleModelsRows)
{
    test::TestFolder folder;
    const QString path = folder.filePath("zerv_SampleandSons.mdb");
    writeSampleModel(path);
    session().openDatabase(path);
    Database &db = *session().dbModel;

    struct SampleCase
    {
        const char *kind;
        const char *key;
        const char *table; // every row of the table is listed, unless `listed` says otherwise
        // Null for Member, whose entry is put together from three fields and so has no single
        // field to compare.
        const char *field; // the chosen row's field that holds the entry's text
        QStringList listed;
    };
    const QList<SampleCase> cases = {
        {"departments", "", "departments", "dept_title", {}},
        {"supplier", "", nullptr, "dept_title", {"Brightfix Hardware Supplies", "Oakwood Timber Merchants"}},
        {"document", "", "tblDocumentList", "DocumentName", {}},
        {"isit", "", "tblISIT", "Title", {}},
        {"kpis", "Economic", nullptr, "Name", {"Debtor Days", "Gross Margin on Furniture Sales"}},
        {"kpis", "", "kpis", "Name", {}},
        {"kpis2", "Economic", "kpis", "Name", {}},
        {"objectivetype", "", "objectivetype", "objectivetype", {}},
        {"org_layer", "", "org_layers", "layer_title", {}},
        {"Member", "", "member", nullptr, {}},
        {"resources", "", "resources", "res_desc", {}},
        // Its own resources, then those its model of the Top Process draws (saved by the pad).
        {"resources2",
         "Finishing and Assembly",
         nullptr,
         "res_desc",
         {"Finishing Operative", "Spray Finishing Booth", "Stainless Steel Fixings", "Teak Oil Finish", "CNC Router",
          "Delivery Driver", "Delivery Van", "FSC Oak Boards", "Master Joiner", "Sales Adviser"}},
        {"res_type", "", "res_type", "res_type", {}},
        {"technique", "", "techniques", "technique", {}},
        {"series", "", "series", "series_name", {}},
        {"Store", "", "tblStore", "storetitle", {}},
        {"objective", "", "objectives", "objective_name", {}},
        {"process", "", "process", "process_name", {}},
        {"process2", "", "process", "process_name", {}},
        {"process3", "", "process", "process_name", {}},
        {"process_type", "", "process_type", "process_type", {}},
        {"stakeholder", "", "stakeholder", "stakeholder_name", {}},
        {"customer", "", "customer", "customer", {}},
        {"committee", "", "committee", "committee_title", {}},
        {"Analysis", "", "analysisgroup", "AnalysisGroup", {}},
        {"committeeroles", "", "committeerole", "Role", {}},
        {"Budget", "", "tblBudgetCode", "budgetcodetitle", {}},
    };
    QStringList covered;
    for (const SampleCase &c : cases) {
        SCOPED_TRACE(QString("%1 [%2]").arg(c.kind, c.key).toStdString());
        covered.append(c.kind);
        RecordPicker picker;
        picker.SetData(c.kind, c.key);
        picker.FillRecordList();
        // Comparing with the full row count works only while the sample tables hold no rows that
        // the kind leaves out. A deleted customer added to the sample, for example, would break
        // this check without a fault in the picker.
        if (c.table)
            EXPECT_EQ(picker.texts().size(), db.scalar(QString("SELECT count(*) FROM %1").arg(c.table)).toInt());
        else
            EXPECT_EQ(picker.texts().join(" | ").toStdString(), c.listed.join(" | ").toStdString());
        if (picker.texts().isEmpty())
            continue;
        // Each entry chosen in turn leaves the handle on its row.
        for (int row = 0; row < picker.texts().size(); ++row) {
            ASSERT_TRUE(picker.choose(row));
            // For a member the entry is rebuilt from the row as surname, title and forename, the
            // order in which the picker lists them.
            const QString shown = c.field ? picker.choiceHandle()->text(c.field)
                                          : picker.choiceHandle()->text("surname") + " "
                                                + picker.choiceHandle()->text("Title") + " "
                                                + picker.choiceHandle()->text("forename");
            EXPECT_EQ(shown, picker.texts().at(row));
        }
    }
    for (const QString &kind : RecordPicker::kinds())
        EXPECT_TRUE(covered.contains(kind)) << kind.toStdString();

    // The decomposed processes come first, each group in name order.
    RecordPicker process2;
    process2.SetData("process2");
    process2.FillRecordList();
    // Four entries are enough to show the break between the groups: the names run from Design to
    // Manage, then start again at Approve, the first process that is not decomposed.
    EXPECT_EQ(process2.texts().mid(0, 4).join(" | ").toStdString(),
              "Design New Product Range | Make and Deliver Garden Furniture | Manage Customer Accounts | "
              "Approve Design for Production");
    session().closeDatabase();
}

TEST_F(RecordSelectTest, AFailingChoiceIsReportedAndEnterClosesThePicker)
{
    test::ScriptedMessages messages;
    frmRecordSelect window;
    window.SetData("customer");
    window.show();
    ASSERT_EQ(window.listfrmRecordSelect->count(), 2);
    // Closed only after the list was filled, so the entries are there and it is the choice that
    // fails.
    session().rsCustomer.close(); // the handle fails from here on
    window.listfrmRecordSelect->setCurrentRow(1);
    QListWidgetItem *item = window.listfrmRecordSelect->item(1);
    // The signal is sent directly, so no mouse position is needed and the window need not be on
    // screen.
    emit window.listfrmRecordSelect->itemDoubleClicked(item);
    ASSERT_EQ(messages.seen().size(), 1);
    EXPECT_EQ(messages.seen().first().title, "The Travonel");
    EXPECT_EQ(messages.lastText(),
              "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777");
    EXPECT_TRUE(window.isVisible()); // after a double-click the user may choose again
    // Enter runs into the same failure and reports it a second time, but unlike the double-click
    // it then closes the window.
    QTest::keyClick(window.listfrmRecordSelect, Qt::Key_Return);
    EXPECT_EQ(messages.seen().size(), 2);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.GetData(), QString()); // a failed choice is no choice
}

TEST_F(RecordSelectTest, KpisOfAPerspectiveIncludeThoseHeldUnderItsTitle)
{
    Database &db = session().database();
    // Gives the perspective Evolve the title Learning. A KPI may be filed under either word, so
    // the key "Evolve" must find both Growth and Skills, the latter in spite of the space before
    // its quadrant.
    db.exec("INSERT INTO zervquads (tnname, quadrant_name) VALUES ('Evolve', 'Learning')");
    db.exec(
        "INSERT INTO kpis (Name, quadrant, recstate) VALUES ('Skills', ' Learning', 'A'), ('Growth', 'Evolve', 'A')");
    RecordPicker picker;
    picker.SetData("kpis", "Evolve");
    picker.FillRecordList();
    EXPECT_EQ(picker.texts(), QStringList({"Growth", "Skills"}));
}

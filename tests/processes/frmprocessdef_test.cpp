/*
 * Checks the process impact window against a small model built in SetUp: which texts and stock
 * lines it shows, what Save writes, and when it refuses. The tests drive the window through its
 * buttons and grid, then read the tables back directly, so a difference between what is shown and
 * what is stored comes to light. Confirmations are answered through msgs, with the reply set
 * before the step that asks.
 */
#include "processes/frmprocessdef.h"

#include "forms/controls.h"
#include "platform/grid.h"
#include "support/modelfixture.h"

#include <QLineEdit>
#include <QTest>

namespace zerv::test {

namespace {

// "Make" holds Oak (raw material, 12.50 each) and Ash (marked deleted) in stock, and a line for a
// resource no longer on file.
struct FrmProcessDefTest : OpenModelFixture
{
    void SetUp() override
    {
        // The base SetUp has to come first, since add() needs the open model.
        OpenModelFixture::SetUp();
        make = add("process", {{"process_name", "Make"},
                               {"parent_process", "Top"},
                               {"recstate", "A"},
                               {"cost_of_doing", "Happy customers"}});
        // Money is held in ten-thousandths, so 125000 is 12.50.
        resource("Oak", 125000, -1, 0, "A");
        resource("Ash", 0, -1, 0, "D");
        resource("Beech", -5, -1, 0, "A");
        // Lathe is flagged both as raw material and as fixed asset, which keeps it out of the
        // resource choices.
        resource("Lathe", 0, -1, -1, "A");
        stock("Oak", 2, 1, 3);
        stock("Ash", 1, 1, 1);
        stock("Gone", 1, 0, 0);
    }
    void resource(const QString &name, qint64 each, int raw, int fixed, const QString &state)
    {
        add("resources", {{"res_desc", name},
                          {"res_partno", name + "-1"},
                          {"valueeach", each},
                          {"israwmaterial", raw},
                          {"isfixedasset", fixed},
                          {"recstate", state}});
    }
    void stock(const QString &resource, int good, int repair, int scrap)
    {
        add("tblProcessInventory", {{"process_name", "Make"},
                                    {"parent_process", "Top"},
                                    {"res_desc", resource},
                                    {"goodinventory", good},
                                    {"inrepairinventory", repair},
                                    {"baddinventory", scrap}});
    }
    // SetData runs before show, so the window comes up with Make already loaded; the caller owns
    // it.
    std::unique_ptr<frmProcessDef> open()
    {
        auto w = std::make_unique<frmProcessDef>();
        w->SetData("Make", "Records");
        w->show();
        return w;
    }
    // Flattens the stock table to one string, cells joined by commas and rows by blanks. Ordering
    // by _rowid_ makes rows added by a save come last, so one comparison covers both content and
    // order.
    QString stockRows()
    {
        QStringList out;
        for (const QVariantList &r :
             db().rows("SELECT process_name, parent_process, res_desc, goodinventory, "
                       "inrepairinventory, baddinventory FROM tblProcessInventory ORDER BY _rowid_")) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            out << cells.join(',');
        }
        return out.join(' ');
    }
    // The column name is spliced in as a quoted identifier because a parameter can stand only for
    // a value. A NULL comes back as an empty string, so tests that care about NULL query the
    // variant themselves.
    QString field(const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM process WHERE _rowid_ = ?", {make}).toString();
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    qint64 make = 0;
};

} // namespace

TEST_F(FrmProcessDefTest, ShowsTheTextsAndTheLiveStockWithLineValuesAndOffersTheOtherRawMaterials)
{
    Settings::setValue("Data", "CurrencySymbol", "$");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Travonel, Process Impact:- Make");
    EXPECT_EQ(w->txtControls->text(), "No Control Information held!");
    EXPECT_EQ(w->txtCostOfDoing->text(), "Happy customers");
    EXPECT_EQ(w->txtCostOfNotDoing->text(), "No Cost Information held!");
    ASSERT_EQ(w->grdInventory->rows(), 1); // Ash is marked deleted, Gone is not on file
    EXPECT_EQ(w->grdInventory->rowValues(0),
              QVariantList(
                  {"Oak", "Oak-1", 2, 1, 3, 6, "$25.00"})); // the 2 good at 12.50, as the money boxes show money
    // Oak is left out because it already has a line, and Lathe as a fixed asset. Ash is still
    // offered although its resource is marked deleted.
    EXPECT_EQ(w->grdInventory->columnChoices(frmProcessDef::ResDesc), QStringList({"Ash", "Beech"}));
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInventory"), 3); // showing deletes nothing
}

TEST_F(FrmProcessDefTest, SaveWritesTheTextsAndOneRowPerPairAuditedAsAnEdit)
{
    auto w = open();
    click(w->cmdEdit);
    // Clearing a text is a change, so Save stores a default wording, which differs from the
    // placeholder shown for a text never held.
    w->txtControls->setText("");
    w->grdInventory->setCell(0, frmProcessDef::Good, "5");
    w->addStockLine();
    w->grdInventory->setCell(1, frmProcessDef::ResDesc, "Beech");
    // This quantity belongs to the line that loses, so it must not be merged into the stored Beech
    // row.
    w->grdInventory->setCell(1, frmProcessDef::Scrap, "-2");
    w->addStockLine();
    w->grdInventory->setCell(2, frmProcessDef::ResDesc, "Beech"); // the later line of one resource wins
    w->grdInventory->setCell(2, frmProcessDef::Good, "7");
    w->addStockLine(); // an empty line is not saved
    click(w->cmdSave);
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(field("Controls"), "No Process Controls Held!");
    EXPECT_EQ(field("cost_of_doing"), "Happy customers");
    EXPECT_TRUE(db().scalar("SELECT cost_of_not_doing FROM process").isNull()); // the placeholder stays unwritten
    EXPECT_EQ(field("recstate"), "E");
    // Ash and Gone were never in the grid, yet their rows survive: Save must not delete what it
    // did not show. Oak keeps its 1 in repair and 3 scrap, and the new Beech row takes the parent
    // from the process.
    EXPECT_EQ(stockRows(), "Make,Top,Oak,5,1,3 Make,Top,Ash,1,1,1 Make,Top,Gone,1,0,0 Make,Top,Beech,7,0,0");
    EXPECT_EQ(audit(), QStringList({"Edit Make"}));
}

TEST_F(FrmProcessDefTest, AQuantityThatIsNoWholeNumberIsNamedAndNothingIsWritten)
{
    auto w = open();
    click(w->cmdEdit);
    w->txtControls->setText("Legislation");
    w->addStockLine();
    w->grdInventory->setCell(1, frmProcessDef::ResDesc, "Beech");
    // The fraction sits in the second row, and the message counts rows from 1, hence "row 2".
    w->grdInventory->setCell(1, frmProcessDef::InRepair, "2.5");
    const QString before = stockRows();
    click(w->cmdSave);
    EXPECT_TRUE(w->isEditing());
    EXPECT_EQ(msgs.lastText(), "The stock quantities of row 2 (Beech) must be whole numbers!  Nothing has been saved.");
    EXPECT_EQ(stockRows(), before);
    // The text typed before the bad quantity stays unwritten too, so the check has to come before
    // the first write.
    EXPECT_TRUE(db().scalar("SELECT Controls FROM process").isNull());
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(FrmProcessDefTest, ADoubleRightClickDeletesAStoredLineAfterAskingAndADoubleClickBelowAddsOneWhileEditing)
{
    auto w = open();
    // Adding needs edit mode, while the deletions below work in browsing and go straight to the
    // table.
    w->addStockLine(); // browsing: nothing added
    EXPECT_EQ(w->grdInventory->rows(), 1);
    msgs.answer(AnswerNo);
    w->deleteStockLine(0);
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInventory WHERE res_desc = 'Oak'"), 1);
    msgs.answer(AnswerYes);
    w->deleteStockLine(0);
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete this record?");
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInventory WHERE res_desc = 'Oak'"), 0);
    EXPECT_EQ(w->grdInventory->rows(), 0);
    // Deleting a stock line leaves no audit row, unlike saving an edit.
    EXPECT_TRUE(audit().isEmpty());

    click(w->cmdEdit);
    // A point 5 pixels above the bottom edge; with the last row gone it lies below the rows.
    const QPoint below(5, w->grdInventory->viewport()->height() - 5);
    w->tabImpact->setCurrentIndex(1);
    QTest::mouseDClick(w->grdInventory->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(w->grdInventory->rows(), 1);
}

} // namespace zerv::test

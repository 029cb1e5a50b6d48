/*
 * Exercises the customer window, its pop-up views and the report options through their widgets and
 * methods, then checks the stored rows, the audit entries and the messages. Most tests use the
 * customers Acme, Bolt and Gone Ltd from the fixture, with acme, bolt and gone as their row ids.
 * The pop-up views are told their record with setRecord() before load(), and an edit runs from
 * editView() to saveView(). The last test replaces the fixture's model with the sample model.
 */
#include "customerfixture.h"

#include "customers/frmcustomer.h"
#include "customers/frmcustomerprint.h"
#include "customers/frmcustviews.h"
#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "model/samplemodel.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zerv;
using namespace zerv::test;

namespace {

// The window is not built in SetUp but by open(), so that a test can change settings before it
// loads.
struct FrmCustomerTest : CustomerFixture
{
    void SetUp() override
    {
        CustomerFixture::SetUp();
        msgs.setDefaultAnswer(AnswerYes);
    }
    // Messages raised by loading are dropped, so counts and last texts in a test begin after this
    // call.
    void open()
    {
        w = std::make_unique<frmCustomer>();
        w->load();
        msgs.clear();
    }
    // Walks from the first record until the title matches, at most 20 steps. A failed assertion
    // leaves this helper but not the calling test, which then goes on with the wrong record shown.
    void show(const QString &title)
    {
        w->moveFirst();
        for (int i = 0; i < 20 && w->txtCustomer->text() != title; ++i)
            w->moveNext();
        ASSERT_EQ(w->txtCustomer->text(), title);
    }
    // A Qt widget counts as visible only when its window is shown too, so a test must call the
    // window's own show() before relying on a true result.
    bool restoreShown() { return w->button("cmdRestore")->isVisible(); }
    QStringList column(Grid *grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, col);
        return out;
    }

    std::unique_ptr<frmCustomer> w;
};

TEST_F(FrmCustomerTest, NavigationPassesOverDeletedCustomersUnlessTheyAreToBeSeen)
{
    open();
    EXPECT_EQ(w->txtCustomer->text(), "Acme");
    EXPECT_EQ(w->windowTitle(), "Customer Record Acme");
    EXPECT_EQ(w->txtCustomer3->text(), "Acme");
    QStringList seen{w->txtCustomer->text()};
    // The fixture holds four customers, so four moves are enough to come past the place of each of
    // them.
    for (int i = 0; i < 4; ++i) {
        w->moveNext();
        seen << w->txtCustomer->text();
    }
    EXPECT_FALSE(seen.contains("Gone Ltd"));

    // Changed while the window is open: navigation must follow the setting without a reload.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    w->show();
    show("Gone Ltd");
    EXPECT_EQ(w->windowTitle(), "Customer Record Gone Ltd This record is deleted!");
    EXPECT_TRUE(restoreShown());
    EXPECT_EQ(w->shpDelete->palette().color(QPalette::Window), QColor(Qt::red));
    show("Acme");
    EXPECT_FALSE(restoreShown());
}

TEST_F(FrmCustomerTest, AddClearsEveryBoxAndSavesOnlyWhatWasTyped)
{
    open();
    ASSERT_TRUE(w->addRecord());
    // An untouched text box holds "?", and that is also what the table gets for it. The status box
    // is the exception: it starts empty.
    for (QLineEdit *box : {w->txtCustomer, w->txtCustomerContact, w->txtTelNo, w->txtEMail, w->txtFax, w->txtURL,
                           w->txtPostCode, w->txtAddress[0], w->txtCustomer2})
        EXPECT_EQ(box->text(), "?") << box->objectName().toStdString();
    EXPECT_EQ(w->cboCustomerStatus->currentText(), "");
    w->txtCustomer->setText("Crane");
    // An emptied box falls back to "?" on saving, the same as one never touched.
    w->txtCustomerContact->setText("");
    ASSERT_TRUE(w->saveRecord());
    const qint64 row = db().scalar("SELECT _rowid_ FROM customer WHERE customer = 'Crane'").toLongLong();
    EXPECT_EQ(field("customer", row, "Contact"), "?");
    EXPECT_EQ(field("customer", row, "telno"), "?");
    EXPECT_EQ(field("customer", row, "email"), "?");
    EXPECT_TRUE(field("customer", row, "Status").isNull()); // no status chosen: none stored
    EXPECT_EQ(field("customer", row, "recstate"), "A");
    EXPECT_EQ(w->windowTitle(), "Customer Record Crane");
}

TEST_F(FrmCustomerTest, AnAddUnderAHeldTitleStaysInAddState)
{
    open();
    w->addRecord();
    w->txtCustomer->setText("Bolt");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    EXPECT_EQ(msgs.lastText(), "Bolt already exists in your model!");
    // The refused save adds no row to the fixture's four customers.
    EXPECT_EQ(count("SELECT count(*) FROM customer"), 4);
}

// Links name their customer by title, not by row id, so a rename must rewrite them as well: all
// four of Acme's links are found under the new title, and the audit entry bears it too.
TEST_F(FrmCustomerTest, EditRenamesTheCustomerAndItsLinksFollow)
{
    open();
    ASSERT_TRUE(w->editRecord());
    w->txtCustomer->setText("Acme Holdings");
    w->txtTelNo->setText("999");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(field("customer", acme, "customer"), "Acme Holdings");
    EXPECT_EQ(field("customer", acme, "telno"), "999");
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Acme Holdings'"), 4);
    EXPECT_EQ(audit(), QStringList{"Edit Acme Holdings"});

    ASSERT_TRUE(w->editRecord());
    // Titles are compared without regard to case. As "bolt" differs in spelling from the held
    // "Bolt", the message adds the stored form, and the window stays in Edit state with nothing
    // saved.
    w->txtCustomer->setText("bolt");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(), "bolt already exists in your model as \"Bolt\"!");
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
}

TEST_F(FrmCustomerTest, DeleteAsksOnceAndMarksOnlyOnYes)
{
    open();
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(field("customer", acme, "recstate"), ".");
    EXPECT_TRUE(audit().isEmpty());

    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->deleteShownRecord());
    // The messages are not cleared between the two attempts, so the question refused above counts
    // here too.
    EXPECT_EQ(msgs.seen().size(), 3); // the two questions and the first-record note
    EXPECT_EQ(field("customer", acme, "recstate"), "D");
    // Three of Acme's links still read "." although the customer itself is now marked D.
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Acme' AND recstate = '.'"), 3);
    EXPECT_EQ(audit(), QStringList{"FlagDel Acme"});
    // After the delete the window moves on to a customer that is still live.
    EXPECT_EQ(w->txtCustomer->text(), "Bolt");
}

TEST_F(FrmCustomerTest, RestoreRecallsTheCustomerAndItsDeletedLinks)
{
    // Must be on before the window can reach Gone Ltd, which is marked deleted.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    open();
    w->show();
    show("Gone Ltd");
    ASSERT_TRUE(w->restoreCustomer());
    EXPECT_EQ(field("customer", gone, "recstate"), ".");
    // The customer returns to "." while its link comes back as "A", so the two states are checked
    // separately.
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Gone Ltd' AND recstate = 'A'"), 1);
    EXPECT_EQ(w->windowTitle(), "Customer Record Gone Ltd");
    EXPECT_FALSE(restoreShown());
    EXPECT_EQ(audit(), QStringList{"Restore Gone Ltd"});
}

TEST_F(FrmCustomerTest, TheProcessesPageListsEveryLinkWithItsStartDate)
{
    open();
    w->TabProcess->setCurrentIndex(frmCustomer::ProcessLinks);
    // Formatted with the same locale call as the expected fixed date, so the test does not depend
    // on the machine's language.
    const QString today = QLocale().toString(QDate::currentDate(), "d MMMM yyyy");
    EXPECT_EQ(column(w->grdProcess, 0), (QStringList{"Make", "Sell", "?", "Lost"}));
    // The first link shows its own date, 1 March 2025, and the other three show today's.
    EXPECT_EQ(column(w->grdProcess, 1),
              (QStringList{QLocale().toString(QDate(2025, 3, 1), "d MMMM yyyy"), today, today, today}));
    // The page stays open during the move, so the grid has to be refilled for Bolt, which has no
    // links.
    w->moveNext();
    EXPECT_EQ(w->grdProcess->rows(), 0);
}

TEST_F(FrmCustomerTest, TheDescriptionEditorTakesTheTextTypedInAddMode)
{
    open();
    w->addRecord();
    w->txtCustomerDesc->setText("Short");
    QString caption;
    // The double click below blocks while the modal editor is open, so the steps inside the editor
    // are queued before it.
    QTimer::singleShot(0, [&caption] {
        auto *editor = qobject_cast<frmExpandText *>(QApplication::activeModalWidget());
        // If some other window or none is modal, the caption stays empty and the check after the
        // click fails.
        if (!editor)
            return;
        caption = editor->windowTitle();
        // Appending starts a new paragraph, which is where the line break in "Short\nLonger" comes
        // from.
        editor->txtSentText->appendPlainText("Longer");
        editor->cmdQuit->click();
    });
    // The click goes to the viewport because that is the child widget which receives mouse events
    // in a scrolling text box.
    QTest::mouseDClick(w->txtCustomerDesc->viewport(), Qt::LeftButton);
    // The question mark is the placeholder title of the record being added, as no title was typed.
    EXPECT_EQ(caption, "? Customer Description");
    EXPECT_EQ(w->txtCustomerDesc->text(), "Short\nLonger");
}

TEST_F(FrmCustomerTest, TheWebAndMailToolsOpenTheShownCustomersAddresses)
{
    open();
    // Collects the addresses instead of starting a browser or mail program, so it has to exist
    // before the first click.
    OpenedUrls shell;
    w->button("cmdURL")->click();
    w->button("cmdEMail")->click();
    w->moveNext(); // Bolt: no web or mail address held
    w->button("cmdURL")->click();
    w->button("cmdEMail")->click();
    // Four clicks but two addresses: both tools do nothing for Bolt.
    ASSERT_EQ(shell.urls.size(), 2);
    EXPECT_EQ(shell.urls[0].toString(), "http://acme.example");
    EXPECT_EQ(shell.urls[1].scheme(), "mailto");
    EXPECT_TRUE(shell.urls[1].toString().contains("a@acme.example"));
}

// The pop-up windows --------------------------------------------------------------------------------

using CustomerViewTest = CustomerFixture;

TEST_F(CustomerViewTest, TheAddressBlockSavesToItsOwnCustomerWithACheckedRename)
{
    frmCustShow w;
    w.setRecord("Acme", "Acme");
    w.load();
    EXPECT_EQ(w.windowTitle(), "Travonel, Customer Details Acme");
    EXPECT_EQ(w.txtAddress[0]->text(), "No Address details held!");
    ASSERT_TRUE(w.editView());
    w.txtCustomer->setText("Acme Two");
    // One step over the field's limit: of the 60 letters typed, 50 are stored.
    w.txtAddress[1]->setText(QString(60, 'a'));
    // Blanks alone count as empty, so both the table and the box end up with "?".
    w.txtURL->setText("  ");
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(field("customer", acme, "customer"), "Acme Two");
    EXPECT_EQ(field("customer", acme, "address_2"), QString(50, 'a'));
    EXPECT_FALSE(field("customer", acme, "address_1").isValid()); // an untouched placeholder stays Null
    EXPECT_EQ(field("customer", acme, "URL"), "?");
    EXPECT_EQ(w.txtURL->text(), "?");
    // Still four customers, so the rename changed Acme's row and did not add a second one.
    EXPECT_EQ(count("SELECT count(*) FROM customer"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Acme Two'"), 4);

    ASSERT_TRUE(w.editView());
    w.txtCustomer->setText("Bolt");
    EXPECT_FALSE(w.saveView());
    EXPECT_EQ(msgs.lastText(), "Bolt already exists in your model!");
}

TEST_F(CustomerViewTest, TheDescriptionWindowKeepsTypedTextWhenActivatedAgain)
{
    frmCustDescription w;
    w.setRecord("Acme", "Acme");
    w.load();
    Workspace workspace(&w);
    EXPECT_EQ(w.cboCustomerStatus->currentText(), "ACTIVE");
    ASSERT_TRUE(w.editView());
    w.txtCustDesc->setText("Typed");
    session().rsCustomer.goToRow(bolt); // another window moves the shared handle
    // Being activated again must not reload the boxes, or the text typed above would be lost.
    workspace.bringBack();
    EXPECT_EQ(w.txtCustDesc->text(), "Typed");
    w.cboCustomerStatus->setEditText("DORMANT");
    // The save must go to the customer the window was opened on, not to the one the shared handle
    // now points at. Bolt's status is read below to prove it.
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(field("customer", acme, "Description"), "Typed");
    EXPECT_EQ(field("customer", acme, "Status"), "DORMANT");
    EXPECT_EQ(field("customer", bolt, "Status"), "ACTIVE");
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(CustomerViewTest, TheLinkWindowShowsAndSavesTheLinkOfItsThreeKeys)
{
    // The parent process comes from the session, while setRecord() gives the process and the
    // customer. Together they pick out the link, so the session must be filled before load().
    session().strParentProcess = "Make";
    session().strCurrentDept = "Works";
    frmCustStatus w;
    w.setRecord("Cut", "Acme");
    w.load();
    EXPECT_EQ(w.topProcess(), "Make");
    EXPECT_EQ(w.txtServiceDelivered->text(), "?");
    ASSERT_TRUE(w.editView());
    w.txtServiceDelivered->setText(" Chairs ");
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE parent_process = 'Make' AND process_name = 'Cut' "
                    "AND customer = 'Acme' AND service_delivered = 'Chairs'"),
              1);
    // Saving the link leaves the customer's own record as it was.
    EXPECT_EQ(field("customer", acme, "Status"), "ACTIVE");
}

// The report options ---------------------------------------------------------------------------------

TEST_F(CustomerViewTest, TheCatalogueReportsEveryLiveCustomerToPdf)
{
    const QString pdf = folder.filePath("customers.pdf");
    // The output file belongs to the job class and not to one window, so it is set before the
    // report runs and cleared afterwards to keep later reports from writing to it.
    CatalogueReportJob::setOutputFile(pdf);
    RegisterCustomerReportSections();
    frmCustomerCatalogue w;
    w.show();
    w.chkHeader->setChecked(true);
    w.chkCustomerInterface->setChecked(true);
    EXPECT_TRUE(w.report());
    CatalogueReportJob::setOutputFile(QString());
    // Proves that a file with some content was written, not what it contains.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    w.reset();
    EXPECT_FALSE(w.chkHeader->isChecked());
    EXPECT_FALSE(w.chkCustomerInterface->isChecked());
}

// The name is trimmed when taken over, "  Acme " giving "Acme", and a "?" leaves the box empty
// instead of being shown as a customer.
TEST_F(CustomerViewTest, TheReportWindowTakesItsCustomerUnlessItIsAPlaceholder)
{
    frmCustomerPrint w;
    w.setRecord("  Acme ");
    w.show();
    EXPECT_EQ(w.txtCommitteeTitle->text(), "Acme");
    frmCustomerPrint none;
    none.setRecord("?");
    none.show();
    EXPECT_EQ(none.txtCommitteeTitle->text(), "");
}

} // namespace

namespace {

// On the sample model.
struct SampleCustomerTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        session().closeDatabase();
        path = folder.filePath("sample.mdb");
        writeSampleModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
        msgs.setDefaultAnswer(AnswerYes);
    }
};

TEST_F(SampleCustomerTest, GreenacreIsServedByMakeAndDeliverGardenFurniture)
{
    frmCustomer w;
    w.load();
    // The links page is chosen before the search, so the grid has to follow the moves to
    // Greenacre.
    w.TabProcess->setCurrentIndex(frmCustomer::ProcessLinks);
    for (int i = 0; i < 10 && w.txtCustomer->text() != "Greenacre Garden Centres"; ++i)
        w.moveNext();
    ASSERT_EQ(w.txtCustomer->text(), "Greenacre Garden Centres");
    // A fatal check, so the first cell is not read from an empty grid.
    ASSERT_GT(w.grdProcess->rows(), 0);
    EXPECT_EQ(w.grdProcess->cellText(0, 0), "Make and Deliver Garden Furniture");
    EXPECT_EQ(w.cboCustomerStatus->currentText(), "ACTIVE");
}

} // namespace

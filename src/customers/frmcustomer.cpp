/*
 * Shows and edits the customer table held in session().rsCustomer by overriding the steps of
 * RecordWindow. The constructor builds three pages, binds their boxes to CustomerStore columns and
 * wires the buttons. When a record is shown, the bound boxes are filled first, then the title is
 * copied to the other two pages, and the process grid is read from the last copy. A save checks a
 * changed title in validateRecord, then storeRecord hands the title and the changed values to
 * CustomerStore, which also does the delete marking and the restore.
 */
#include "customers/frmcustomer.h"

#include "customers/customerstore.h"
#include "customers/customertools.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kCaption = QStringLiteral("Travonel, Customer Details");
const QString kTable = QStringLiteral("Current Table: Customer ");

} // namespace

frmCustomer::frmCustomer(QWidget *parent)
    : RecordWindow(session().rsCustomer, QStringLiteral("frmCustomer"), parent)
{
    setFixedBorder(this);
    setWindowTitle(kCaption);
    setTableStatus(kTable);
    setIndexName(QStringLiteral("customer"));
    setRecordKind(QStringLiteral("customer"));
    // The register never asks whether to save when the user leaves a record being edited.
    setAskToSaveOnLeave(false);
    // Wherever it was left, the register opens centred.
    setOpeningPlace(this, OpeningPlace::Centred);

    // The three build functions create the boxes that the bindings, the tool tips and the
    // connections below use, so they have to run first. The tabs are added in the order of the
    // Page enum, because currentIndex() is compared with ProcessLinks and set to Description.
    TabProcess = new QTabWidget;
    TabProcess->setObjectName(QStringLiteral("TabProcess"));
    TabProcess->addTab(buildDescriptionPage(), QStringLiteral("Customer Description"));
    TabProcess->addTab(buildContactPage(), QStringLiteral("Customer Contact Details"));
    TabProcess->addTab(buildProcessPage(), QStringLiteral("Customer Process Links"));

    bindField(txtCustomer, CustomerStore::column("customer"), QStringLiteral("No Customer Title")).trimShown = true;
    bindField(txtCustomerDesc, CustomerStore::column("Description"), QStringLiteral("No Descriptive Notes On Record"));
    bindField(cboCustomerStatus, CustomerStore::column("Status"), QStringLiteral("?"));
    bindField(txtCustomerContact, CustomerStore::column("Contact"), QStringLiteral("No contact On Record"));
    // The list counts from 0 and the columns from 1: txtAddress[0] is bound to address_1 and
    // txtAddress[4] to address_5.
    for (int i = 0; i < txtAddress.size(); ++i)
        bindField(txtAddress[i], CustomerStore::column(QStringLiteral("address_%1").arg(i + 1)), QStringLiteral("?"));
    bindField(txtPostCode, CustomerStore::column("postcode"), QStringLiteral("?"));
    bindField(txtTelNo, CustomerStore::column("telno"), QStringLiteral("?"));
    bindField(txtFax, CustomerStore::column("fax"), QStringLiteral("?"));
    bindField(txtEMail, CustomerStore::column("email"), QStringLiteral("?"));
    bindField(txtURL, CustomerStore::column("URL"), QStringLiteral("?"));
    // These two repeat the title on the other pages. They are not bound to a column, so text typed
    // in them would never reach the store; displayRecord and beginAdd set them.
    for (QLineEdit *copy : {txtCustomer2, txtCustomer3})
        keepReadOnly(copy);

    shpDelete = makeDeletedMarker();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabProcess, 1);
    auto *row = createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop", "cmdPrevious",
                                 "cmdNext", "cmdBottom", "cmdLocate", "cmdQuit"},
                                {{QStringLiteral("cmdQuit"), QStringLiteral("&Quit")}});
    row->insertWidget(0, shpDelete);
    row->insertWidget(1, makeButton(QStringLiteral("cmdRestore"), QStringLiteral("Restore"), this));
    layout->addLayout(row);
    auto *tools = new QHBoxLayout;
    for (const auto &[name, caption] :
         {std::pair{"cmdPrint", "&Report"}, {"cmdEMail", "Mail"}, {"cmdURL", "Web Site"}, {"cmdDocument", "Docs"}})
        tools->addWidget(makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this));
    tools->addStretch(1);
    layout->addLayout(tools);
    txtURL->setToolTip(QStringLiteral("Customer Web address.  When Adding or Editing the fowmat is www.example.com"));
    txtEMail->setToolTip(QStringLiteral("Customer EMail address"));

    connect(button(QStringLiteral("cmdRestore")), &QAbstractButton::clicked, this,
            [this] { runTrapped([this] { restoreCustomer(); }); });
    // The report takes the title from the box as it stands at the click, whereas mail and
    // documents below use the values of the shown record.
    connect(button(QStringLiteral("cmdPrint")), &QAbstractButton::clicked, this,
            [this] { CustomerTools::openReportOptions(txtCustomer->text()); });
    connect(button(QStringLiteral("cmdEMail")), &QAbstractButton::clicked, this,
            [this] { CustomerTools::mail(shownRecord().value(QStringLiteral("email")), this); });
    connect(button(QStringLiteral("cmdURL")), &QAbstractButton::clicked, this,
            [this] { CustomerTools::openWeb(txtURL->text()); });
    // Documents are looked up by the stored title, not the box, and the button does nothing during
    // an edit, when the two may differ.
    connect(button(QStringLiteral("cmdDocument")), &QAbstractButton::clicked, this, [this] {
        if (!isEditing())
            CustomerTools::openDocuments(shownRecord().value(QStringLiteral("customer")), this);
    });
    setCancelAudit(QStringLiteral("Customer"), txtCustomer);
    // The links are read only when their page is in view: here on turning to it, and in
    // displayRecord when it is already the current page. During an add or edit the grid is left as
    // it is, so an add keeps the empty grid beginAdd made.
    connect(TabProcess, &QTabWidget::currentChanged, this, [this](int page) {
        if (!isEditing() && page == ProcessLinks)
            runTrapped([this] { FillProcessGrid(); });
    });
    connect(grdProcess, &Grid::gridClick, this, [this](int row, int column) { openProcessModel(row, column); });
    // An exception from printing is stopped here, since one must not travel out of a slot into
    // Qt's event loop. The title copy of this page heads the print.
    connect(grdProcess, &Grid::printRequest, this, [this](int, int) {
        try {
            grdProcess->printWithDialog(trimSpaces(txtCustomer3->text()), this);
        } catch (const std::exception &) {
        }
    });
}

QWidget *frmCustomer::buildDescriptionPage()
{
    txtCustomer = makeLineEdit(QStringLiteral("txtCustomer"));
    txtCustomerDesc = makeMemo(QStringLiteral("txtCustomerDesc"));
    cboCustomerStatus = CustomerTools::makeStatusBox();
    // Both functions ask the window at the moment they are called, so the answer follows the
    // current edit state and the title then in the box.
    CustomerTools::installLongText(
        txtCustomerDesc, [this] { return isEditing(); },
        [this] { return trimSpaces(txtCustomer->text()) + " Customer Description"; });
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Customer Title"), txtCustomer);
    form->addRow(QStringLiteral("Description"), txtCustomerDesc);
    form->addRow(QStringLiteral("Status"), cboCustomerStatus);
    return page;
}

QWidget *frmCustomer::buildContactPage()
{
    txtCustomer2 = makeLineEdit(QStringLiteral("txtCustomer2"));
    txtCustomerContact = makeLineEdit(QStringLiteral("txtCustomerContact"));
    // Object names run from txtAddress_1 to txtAddress_5. The constructor's binding loop takes its
    // length from this list, so another line here also needs an address column of the next number.
    for (int i = 1; i <= 5; ++i)
        txtAddress.append(makeLineEdit(QStringLiteral("txtAddress_%1").arg(i)));
    txtPostCode = makeLineEdit(QStringLiteral("txtPostCode"));
    txtTelNo = makeLineEdit(QStringLiteral("txtTelNo"));
    txtFax = makeLineEdit(QStringLiteral("txtFax"));
    txtEMail = makeLineEdit(QStringLiteral("txtEMail"));
    txtURL = makeLineEdit(QStringLiteral("txtURL"));
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Customer Title"), txtCustomer2);
    form->addRow(QStringLiteral("Customer Contact"), txtCustomerContact);
    // Only the first address line carries the label; the loop below adds the others under it with
    // an empty one.
    form->addRow(QStringLiteral("Address Details"), txtAddress.first());
    for (int i = 1; i < txtAddress.size(); ++i)
        form->addRow(QString(), txtAddress[i]);
    form->addRow(QStringLiteral("Post Code"), txtPostCode);
    form->addRow(QStringLiteral("Telephone"), txtTelNo);
    form->addRow(QStringLiteral("FAX"), txtFax);
    form->addRow(QStringLiteral("E Mail"), txtEMail);
    form->addRow(QStringLiteral("Web Address"), txtURL);
    return page;
}

QWidget *frmCustomer::buildProcessPage()
{
    txtCustomer3 = makeLineEdit(QStringLiteral("txtCustomer3"));
    // Column 0 has to stay the parent process: openProcessModel answers clicks in that column
    // alone and reads the name from it.
    grdProcess = new Grid({QStringLiteral("Parent Process"), QStringLiteral("Start Date")});
    grdProcess->setObjectName(QStringLiteral("grdProcess"));
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Customer Title"), txtCustomer3);
    form->addRow(grdProcess);
    return page;
}

void frmCustomer::FillCustomerStatus()
{
    CustomerTools::fillStatusBox(cboCustomerStatus);
}

void frmCustomer::fillLists()
{
    FillCustomerStatus();
}

QString frmCustomer::captionForNew() const
{
    return QStringLiteral("Customer Record ") + trimSpaces(txtCustomer->text());
}

// The order matters. The base call fills the bound title box, the copies are taken from it, and
// FillProcessGrid then looks up the links by txtCustomer3; filling the grid earlier would list the
// processes of the customer shown before.
void frmCustomer::displayRecord()
{
    SetTableStatus(kTable);
    RecordWindow::displayRecord();
    txtCustomer2->setText(txtCustomer->text());
    txtCustomer3->setText(txtCustomer2->text());
    // A recstate of "D" marks a deleted customer, who is still shown, with the marker and a longer
    // window title. That title is also what later saves, deletes and restores pass to the store.
    const bool deleted = shownRecord().value(QStringLiteral("recstate")).toString() == QLatin1String("D");
    setWindowTitle(captionForNew() + (deleted ? QStringLiteral(" This record is deleted!") : QString()));
    showDeletedState(shpDelete, deleted);
    if (TabProcess->currentIndex() == ProcessLinks)
        FillProcessGrid();
}

void frmCustomer::noRecordToShow()
{
    showDeletedState(shpDelete, false);
}

// Rows are cleared before the test for a shown record, so with none the grid ends up empty rather
// than keeping old links. A link without a parent process is listed as "?".
void frmCustomer::FillProcessGrid()
{
    grdProcess->clearRows();
    if (!hasShownRecord())
        return;
    for (const ServingProcess &line : CustomerStore::servingProcesses(txtCustomer3->text()))
        grdProcess->addRow({line.parentProcess.isNull() ? QVariant(QStringLiteral("?")) : line.parentProcess,
                            QLocale().toString(line.startDate, QStringLiteral("d MMMM yyyy"))});
}

void frmCustomer::openProcessModel(int row, int column)
{
    // Clicks on the heading, on the date column or outside the rows are ignored.
    if (row == Grid::HeadingRow || column != 0 || row < 0)
        return;
    try {
        RecordHandle &rs = session().rsProcess;
        if (!rs.isOpen() || rs.recordCount() <= 0)
            return;
        const QVariant parent = grdProcess->cell(row, 0);
        // The chosen name is kept in the session as well as passed on. An empty cell leaves the
        // session's earlier name in place, and the window opens with that.
        if (!parent.isNull() && parent.isValid())
            session().strParentProcess = parent.toString();
        openDetailWindow(QStringLiteral("frmProcessModel"),
                         {QStringLiteral("General Model"), session().strParentProcess});
    } catch (const std::exception &) {
        // The pointer is put back before the message, so it is normal while the user reads it; the
        // call at the end covers the way without an exception.
        setDefaultMousePointer();
        ShowInfo(Support::reportFault(), this);
    }
    setDefaultMousePointer();
}

// Sets what the field bindings do not cover: the title copies, the status text, the grid and the
// deleted marker. It ends on the first page, where the title is typed.
void frmCustomer::beginAdd()
{
    // A new customer starts from empty boxes: nothing of the customer shown before is kept.
    txtCustomer2->setText(QStringLiteral("?"));
    txtCustomer3->setText(QStringLiteral("?"));
    cboCustomerStatus->setEditText(QString());
    grdProcess->clearRows();
    showDeletedState(shpDelete, false);
    TabProcess->setCurrentIndex(Description);
}

namespace {

// A box left as it was shown keeps its stored value (after Add nothing was shown: every box).
CustomerValues valuesOf(FieldBindings &fields)
{
    // The title is taken out because addCustomer and saveCustomer receive it as an argument of
    // their own; left in, it would arrive twice, the second time as raw box text.
    CustomerValues values = fields.changedBoxValues();
    values.removeIf([](const QPair<QString, QVariant> &p) { return p.first == QLatin1String("customer"); });
    return values;
}

} // namespace

// Only an edit is checked here, and only when it renames. The row is read afresh, so the typed
// title is compared with what the store holds now and not with what was shown when the edit began.
bool frmCustomer::validateRecord(bool adding)
{
    if (!adding) {
        const std::optional<CustomerRecord> now = CustomerStore::readCustomer(shownRowId());
        if (!now)
            return true; // the save reports the missing row
        // The typed title is first put in its stored form, so a difference that this form removes
        // does not count as a rename and skips the refusal check.
        const QString wanted = CustomerStore::storedTitle(txtCustomer->text());
        if (wanted == now->title())
            return true;
        // An empty answer means the title may be used. Otherwise the reason is shown and false is
        // returned, which refuses the save.
        if (const QString why = CustomerStore::titleRefusal(shownRowId(), wanted); !why.isEmpty()) {
            ShowInfo(why, this);
            return false;
        }
        return true;
    }
    // The add is the save's (storeRecord).
    return true;
}

// Returns the id of the row written: for an add the one addedRowOf finds from the store's answer
// and the stored title, for an edit the shown row, whose id a rename does not change.
qint64 frmCustomer::storeRecord(bool adding)
{
    // The re-add check, the row and its audit row are the save's; a refused title keeps the window
    // adding with what was typed.
    if (adding)
        return addedRowOf(CustomerStore::addCustomer(txtCustomer->text(), valuesOf(fields()), auditCaption()),
                          CustomerStore::storedTitle(txtCustomer->text()));
    // The record as it was shown goes along with the changed values, so the store has both the
    // earlier and the new state.
    CustomerStore::saveCustomer(shownRowId(), txtCustomer->text(), valuesOf(fields()), windowTitle(), shownRecord());
    return shownRowId();
}

QString frmCustomer::deletePrompt() const
{
    return QStringLiteral("Do you want to delete selected data?");
}

void frmCustomer::removeRecord()
{
    // The customer row alone: its links keep their state.
    CustomerStore::markDeleted(shownRowId(), windowTitle());
}

// Does nothing during an edit, without edit rights or with no record shown. The result tells
// whether the store restored the customer, not whether the display was renewed.
bool frmCustomer::restoreCustomer()
{
    if (isEditing() || !editAllowed() || !hasShownRecord())
        return false;
    const bool done = CustomerStore::restoreCustomer(shownRowId(), windowTitle());
    // The row is found and shown again whatever the store answered, so the marker and window title
    // follow its present state.
    if (seekShownRecord())
        showCurrentRecord();
    setDefaultMousePointer();
    return done;
}

void frmCustomer::locateRecord()
{
    // An empty answer means nothing was picked, and the display stays as it was.
    if (!pickRecordToLocate(QStringLiteral("customer"), QStringLiteral(" ")).isEmpty())
        showCurrentRecord();
}

QString frmCustomer::unexpectedErrorMessage() const
{
    return Support::reportFault();
}

} // namespace zerv

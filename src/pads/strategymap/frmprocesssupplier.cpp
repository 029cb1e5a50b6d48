/*
 * Shows the link between a process and a supplier: what is supplied, how, how often and to which
 * address. SetData stores the three keys, the first show event calls loadLink, and Edit opens the
 * boxes for typing. saveLink hands the store the changes against the row and texts remembered at
 * loading, then loads again so that both are fresh. Mail, web site, documents and the report work
 * from the supplier or process name and leave the link itself alone.
 */
#include "pads/strategymap/frmprocesssupplier.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Used for mail and for documents, so both report an unexpected failure in the same words.
const QString kUnexpected = QStringLiteral(
    "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777");

} // namespace

frmProcessSupplier::frmProcessSupplier(QWidget *parent)
    : QWidget(parent)
{
    setFixedBorder(this);
    setObjectName(QStringLiteral("frmProcessSupplier"));
    setWindowTitle(QStringLiteral("Process Supplier Relationship"));
    // Only its height is designed; its width is what its controls need.
    setOpeningSize(this, 0, 7260);
    txtSupplier = makeLineEdit("txtSupplier");
    // Starts from the box's own font, so family and size stay and only weight and slant change.
    QFont bold = txtSupplier->font();
    bold.setBold(true);
    bold.setItalic(true);
    txtSupplier->setFont(bold);
    txtProcess = makeLineEdit("txtProcess");
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Supplier Title"), txtSupplier);
    head->addRow(QStringLiteral("Process"), txtProcess);

    tabSupplier = new QTabWidget(this);
    tabSupplier->setObjectName(QStringLiteral("tabSupplier"));
    txtServiceDescription = makeMemo("txtServiceDescription");
    txtDeliveryDescription = makeMemo("txtDeliveryDescription");
    tabSupplier->addTab(txtServiceDescription, QStringLiteral("Service Description"));
    tabSupplier->addTab(txtDeliveryDescription, QStringLiteral("Method of Delivery"));
    auto *delivered = new QWidget(tabSupplier);
    auto *form = new QFormLayout(delivered);
    cboDeliveryPeriod = new QComboBox(delivered);
    cboDeliveryPeriod->setObjectName(QStringLiteral("cboDeliveryPeriod"));
    cboDeliveryPeriod->setEditable(true);
    form->addRow(QStringLiteral("Delivery Period"), cboDeliveryPeriod);
    // Object names run from txtAddress1 to txtAddress5 while the list runs from 0 to 4, so
    // txtAddress[0] is the box named txtAddress1. Loading and saving rely on this order.
    for (int i = 1; i <= 5; ++i) {
        QLineEdit *line = makeLineEdit(QString("txtAddress%1").arg(i));
        // Stored trimmed, then cut to 30: blanks typed before the address take no room.
        limitTrimmedLength(line, 30);
        txtAddress.append(line);
        form->addRow(i == 1 ? QStringLiteral("Address") : QString(), line);
    }
    tabSupplier->addTab(delivered, QStringLiteral("Service Delivered to:"));

    cmdQuit = makeButton("cmdQuit", "&Quit", this);
    cmdEMail = makeButton("cmdEMail", "Mail", this);
    cmdURL = makeButton("cmdURL", "Web Site", this);
    cmdEdit = makeButton("cmdEdit", "&Edit", this);
    cmdPrint = makeButton("cmdPrint", "&Print", this);
    cmdSave = makeButton("cmdSave", "&Save", this);
    cmdDocument = makeButton("cmdDocument", "Docs", this);
    auto *buttons = new QHBoxLayout;
    for (EnhancedButton *b : {cmdEMail, cmdURL, cmdDocument, cmdPrint})
        buttons->addWidget(b);
    // Edit and Save take the same spot, as each belongs to one mode only.
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(tabSupplier, 1);
    layout->addLayout(buttons);
    // The answer is false in edit mode too, so the long text editor does not take over the text of
    // these two boxes.
    InstallLongTextBox(txtServiceDescription, [] { return false; });
    InstallLongTextBox(txtDeliveryDescription, [] { return false; });

    connect(cmdQuit, &QPushButton::clicked, this, &frmProcessSupplier::closeWindow);
    connect(cmdEdit, &QPushButton::clicked, this, &frmProcessSupplier::editLink);
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveLink(); });
    connect(cmdEMail, &QPushButton::clicked, this, &frmProcessSupplier::mailSupplier);
    connect(cmdURL, &QPushButton::clicked, this, &frmProcessSupplier::openWebSite);
    connect(cmdDocument, &QPushButton::clicked, this, &frmProcessSupplier::showDocuments);
    connect(cmdPrint, &QPushButton::clicked, this, &frmProcessSupplier::printReport);
}

// Must run before the first show, which loads by these keys. Later calls change nothing on screen
// until loadLink() runs again, though a save would already use the new keys.
void frmProcessSupplier::SetData(const QString &topProcess, const QString &process, const QString &supplier)
{
    strTopProcess = trimSpaces(topProcess);
    strProcess = trimSpaces(process);
    strSupplier = trimSpaces(supplier);
}

// Later show events must not load again, as that would replace unsaved typing with the stored
// link. The flag is set first so that a show event during the load does nothing.
void frmProcessSupplier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadLink();
    }
}

// Also runs after each successful save, so it has to reset everything an earlier load left: mode,
// page, period list and remembered texts.
void frmProcessSupplier::loadLink()
{
    m_editing = false;
    tabSupplier->setCurrentIndex(0);
    cboDeliveryPeriod->clear();
    try {
        cboDeliveryPeriod->addItems(StrategyMapStore::deliveryPeriods());
    } catch (const DbError &) {
        cboDeliveryPeriod->setEditText(QStringLiteral("No series on record!"));
    }
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    txtSupplier->setText(strSupplier);
    txtProcess->setText(strProcess);
    // Stays at its defaults when the read fails, and the boxes are then filled from those.
    SupplierLinkNotes notes;
    try {
        notes = StrategyMapStore::supplierLink(strTopProcess, strProcess, strSupplier);
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
    // A link that is not found gets "?" as a period to pick. The search, which gives -1 for no
    // match, keeps it from being listed twice.
    if (!notes.found && cboDeliveryPeriod->findText("?") < 0)
        cboDeliveryPeriod->addItem(QStringLiteral("?"));
    txtServiceDescription->setText(notes.serviceDescription);
    txtDeliveryDescription->setText(notes.deliveryDescription);
    // Sets the text without needing a list entry, so a stored period that is no longer among the
    // choices still shows.
    cboDeliveryPeriod->setEditText(notes.deliveryPeriod);
    // value() gives an empty text past the end of the list: with three stored lines, boxes four
    // and five are cleared.
    for (int i = 0; i < 5; ++i)
        txtAddress[i]->setText(notes.address.value(i));
    // A save hands over what the user changed of the link shown; every box for a new link.
    m_shownRow = notes.row;
    // Old texts are dropped first, and new ones are remembered only for a link that has a row on
    // file. This must come after the boxes are filled, because their present text becomes the
    // basis for the next save.
    m_shownBoxes.forget();
    if (m_shownRow.rowId() > 0)
        forEachControl(this, [this](QWidget *box) { m_shownBoxes.remember(box); });
}

void frmProcessSupplier::editLink()
{
    SetEditMode(this);
    m_editing = true;
}

// Returns true once the link is stored and shown again. On a DbError it returns before the reload,
// which would otherwise overwrite the typing.
bool frmProcessSupplier::saveLink()
{
    SupplierLinkSave save;
    save.serviceDescription = m_shownBoxes.changedText(txtServiceDescription);
    save.deliveryDescription = m_shownBoxes.changedText(txtDeliveryDescription);
    save.deliveryPeriod = m_shownBoxes.changedText(cboDeliveryPeriod);
    // Appended from the first box to the last, the same order in which loadLink reads the lines
    // back.
    for (QLineEdit *line : std::as_const(txtAddress))
        save.address.append(m_shownBoxes.changedText(line));
    save.shown = m_shownRow;
    try {
        StrategyMapStore::saveSupplierLink(strTopProcess, strProcess, strSupplier, session().strCurrentDept, save);
    } catch (const DbError &e) {
        // Stays in edit mode with the typing kept.
        messageBox(kAppTitle, "The supplier link could not be saved: " + e.message(), MessageButtons::Ok,
                   MessageIcon::Warning, this);
        return false;
    }
    // Shown again as stored, in browse mode and on the same page: a further save starts from it.
    const int page = tabSupplier->currentIndex();
    // Ends edit mode and takes the row just written as the new basis for changes.
    loadLink();
    // Needed because loadLink() goes back to the first page.
    tabSupplier->setCurrentIndex(page);
    return true;
}

void frmProcessSupplier::mailSupplier()
{
    try {
        QVariant mail, web;
        // The lookup goes by the name in the box. When it finds nothing, no mail is started and no
        // message appears.
        if (StrategyMapStore::departmentAddresses(txtSupplier->text(), &mail, &web))
            RecordLinks::composeMail(mail, QString(), kUnexpected, StyleInformation, this);
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(kUnexpected, this);
    }
    setDefaultMousePointer();
}

void frmProcessSupplier::openWebSite()
{
    try {
        QVariant mail, web;
        if (!StrategyMapStore::departmentAddresses(trimSpaces(txtSupplier->text()), &mail, &web))
            return;
        // A lone "." counts as no address and ends quietly, before openWebAddress with its
        // messages is reached.
        if (trimSpaces(web.toString()) == QLatin1String("."))
            return;
        // The address keeps a scheme it has: only http and https open.
        RecordLinks::openWebAddress(web, QStringLiteral("There is no URL on file for displayed Supplier"),
                                    QStringLiteral("There us no URL on file for displayed Supplier!"), this);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void frmProcessSupplier::showDocuments()
{
    const QString key = trimSpaces(strSupplier);
    // An empty key, "?" and "." name no supplier, so there are no documents to open.
    if (key.isEmpty() || key == QLatin1String("?") || key == QLatin1String("."))
        return;
    RecordLinks::openDocuments(key, "Supplier", kUnexpected, StyleInformation, this);
}

void frmProcessSupplier::printReport()
{
    try {
        // The report covers the process by name; the supplier is not passed on.
        tryRunModule(ModuleId::ProcessReport, {{"DataPath", RecordLinks::dataPath()}, {"ProcessName", strProcess}},
                     "ShowProcessReports", this);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void frmProcessSupplier::closeWindow()
{
    // In an MDI area the surrounding sub-window is closed and takes this widget with it.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

// Qt passes on double clicks that a child does not accept, so this runs for the free areas of the
// window, in edit mode as well. Closing comes last, since the window may not outlive it.
void frmProcessSupplier::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    closeWindow();
}

} // namespace zerv

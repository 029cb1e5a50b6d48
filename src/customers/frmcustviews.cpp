/*
 * Builds the three small windows that show and edit one customer: address block, description, and
 * link to a process. The base class makes the title box and buttons, finds the customer, and does
 * the checked save; each derived window binds its own boxes and supplies loadView, display and
 * writeView. Loading runs from recordKey through findAndShow to display, after which the box
 * contents are remembered so that a save can pick out what changed. The row id and the last-read
 * record are shared state: they tell the save which customer to write and what the user saw.
 */
#include "customers/frmcustviews.h"

#include "customers/customerstore.h"
#include "customers/customertools.h"
#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/recordwindow.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Sizes are in twips, 1440 to the inch, so 6480 is 4.5 inches. The size is set first because
// centring depends on it.
void centre(QWidget *window, int widthTwips, int heightTwips)
{
    setOpeningSize(window, widthTwips, heightTwips);
    centreOnScreenUnlessChild(window);
}

} // namespace

// The title box is created without a parent, unlike the buttons given one here. Each derived
// constructor must therefore put txtCustomer into its form and then call buildFrame, which brings
// the form into the window.
CustomerView::CustomerView(const QString &name, const QString &webCaption, QWidget *parent)
    : RecordView(name, parent)
{
    txtCustomer = makeLineEdit(QStringLiteral("txtCustomer"), CustomerStore::TitleWidth);
    QFont font = txtCustomer->font();
    font.setBold(true);
    font.setItalic(true);
    txtCustomer->setFont(font);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    cmdEMail = makeButton(QStringLiteral("cmdEMail"), QStringLiteral("Mail"), this);
    cmdURL = makeButton(QStringLiteral("cmdURL"), webCaption, this);
    cmdEscape = makeEscapeButton();
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { quitView(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { CustomerTools::openReportOptions(m_customer); });
    // Docs does nothing while editing, when the title box may hold a title that has not been
    // saved.
    connect(cmdDocument, &QPushButton::clicked, this, [this] {
        if (!isEditing())
            CustomerTools::openDocuments(txtCustomer->text(), this);
    });
    // A title of "?" stands for no customer, so no mail is started for it. The call is virtual:
    // the description window runs its own mailCustomer.
    connect(cmdEMail, &QPushButton::clicked, this, [this] {
        if (CustomerTools::customersHeld() && trimSpaces(txtCustomer->text()) != QLatin1String("?"))
            mailCustomer();
    });
    // Only the address window has a txtURL box, and there the address in the box is used, even one
    // just typed. The other windows fall back on the URL of the record last read.
    connect(cmdURL, &QPushButton::clicked, this, [this] {
        auto *box = findChild<QLineEdit *>(QStringLiteral("txtURL"));
        CustomerTools::openWeb(box ? QVariant(box->text()) : customerValue(QStringLiteral("URL")));
    });
}

// Call this once, at the end of a derived constructor: it installs the window's only top-level
// layout, and Qt refuses a second one. The body takes all spare height, so the button row stays at
// the bottom.
void CustomerView::buildFrame(QWidget *body)
{
    auto *buttons = new QHBoxLayout;
    for (EnhancedButton *b : {cmdPrint, cmdDocument, cmdEMail, cmdURL})
        buttons->addWidget(b);
    // Edit and Save occupy one place in the row.
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
}

QVariant CustomerView::customerValue(const QString &column) const
{
    return m_record.value(column);
}

// The old record and row are cleared before the search, so a failed look-up cannot leave a
// previous customer behind for a later save to write to. A database error counts as not found; in
// both cases the row id ends as 0 and the boxes keep what they showed.
bool CustomerView::findAndShow(const QString &title)
{
    m_record = RecordValues();
    m_rowId = 0;
    try {
        m_rowId = CustomerStore::findCustomer(title);
        if (const auto record = CustomerStore::readCustomer(m_rowId)) {
            m_record = record->fields;
            showRecord();
            return true;
        }
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
    // The search may have given a row whose record could not then be read, so the id is put back
    // to 0 here.
    m_rowId = 0;
    return false;
}

// The order matters: display fills the boxes first, then their contents are remembered as the
// baseline that later changes are measured against. Remembering earlier would make the window's
// own filling look like typing by the user.
void CustomerView::showRecord()
{
    display();
    m_boxes.forget();
    forEachControl(this, [this](QWidget *box) { m_boxes.remember(box); });
}

// Reads the row again and redraws only when it differs from m_record, which also renews the
// baseline for changed boxes. When the read fails the edit starts on the values already shown,
// since the result is true on every path.
bool CustomerView::beginEdit()
{
    try {
        if (const auto now = CustomerStore::readCustomer(m_rowId); now && now->fields != m_record) {
            m_record = now->fields;
            showRecord();
        }
    } catch (const DbError &) {
    }
    return true;
}

// Checks a changed title, writes the title with the given column values, then reads the row back.
// False leaves the user's typing in the boxes, as nothing is redrawn on the refusal paths.
bool CustomerView::saveToCustomer(const CustomerValues &stored, const QString &auditForm)
{
    const QString title = txtCustomer->text();
    if (trimSpaces(title).isEmpty())
        return true; // nothing is written for an empty title
    try {
        // The window's own customer: a changed title is its checked rename.
        if (const auto now = CustomerStore::readCustomer(m_rowId)) {
            // Titles are compared in their stored form, so a difference that storedTitle removes
            // does not count as a rename and skips the refusal check.
            const QString wanted = CustomerStore::storedTitle(title);
            if (wanted != now->title()) {
                if (const QString why = CustomerStore::titleRefusal(m_rowId, wanted); !why.isEmpty()) {
                    ShowInfo(why, this);
                    return false;
                }
            }
        }
        // The record last shown goes along only when the window has a row; with row id 0 there is
        // nothing the user could have seen, so no record is passed.
        const AddOutcome saved = CustomerStore::saveOwnCustomer(m_rowId, title, stored, auditForm,
                                                                m_rowId ? std::optional<RecordValues>(m_record)
                                                                        : std::nullopt);
        if (!acceptAddOutcome(saved, CustomerStore::storedTitle(title), this))
            return false;
        // The row is taken from the outcome, because the window may have started without one.
        // Reading it back makes the stored values the new m_record and the new baseline, so the
        // next save does not send the same changes again.
        m_rowId = saved.rowId;
        if (const auto record = CustomerStore::readCustomer(m_rowId)) {
            m_record = record->fields;
            showRecord();
        }
        return true;
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The customer could not be saved: ") + e.message(), this);
        return false;
    }
}

void CustomerView::mailCustomer()
{
    CustomerTools::mail(customerValue(QStringLiteral("email")), this);
}

void CustomerView::quitView()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    closeWindow();
}

// Several windows write to the same table panel, so this one puts its own text back when it
// becomes active.
void CustomerView::activated()
{
    SetTableStatus(m_tableText);
}

// The address block ------------------------------------------------------------------------------

frmCustShow::frmCustShow(QWidget *parent)
    : CustomerView(QStringLiteral("frmCustShow"), QStringLiteral("Web Site"), parent)
{
    txtCustomerContact = makeLineEdit(QStringLiteral("txtCustomerContact"));
    // Control names count from 1 but the list from 0: txtAddress[0] is txtAddress_1.
    for (int i = 1; i <= 5; ++i)
        txtAddress.append(makeLineEdit(QStringLiteral("txtAddress_%1").arg(i)));
    txtPostCode = makeLineEdit(QStringLiteral("txtPostCode"));
    txtTelNo = makeLineEdit(QStringLiteral("txtTelNo"));
    txtFax = makeLineEdit(QStringLiteral("txtFax"));
    txtEMail = makeLineEdit(QStringLiteral("txtEMail"));
    txtURL = makeLineEdit(QStringLiteral("txtURL"));
    // Gives a box its length limit, its column and the text shown for a null value in one step, so
    // the limit and the binding cannot be set for different boxes.
    const auto bind = [this](QLineEdit *box, const char *column, int width, const char *nullText) {
        limitLength(box, width);
        m_fields.bind(box, FieldBindingDef{QString::fromLatin1(column), FieldRule::AsIs}, QString::fromLatin1(nullText));
    };
    bind(txtCustomerContact, "Contact", 70, "No Customer Contact held!");
    // Index 0 binds address_1 and index 4 binds address_5. The temporary byte array behind
    // constData lives until the call returns, and bind copies it into a QString before then;
    // keeping the pointer any longer would leave it dangling.
    for (int i = 0; i < txtAddress.size(); ++i)
        bind(txtAddress[i], QStringLiteral("address_%1").arg(i + 1).toLatin1().constData(), 50,
             i == 0 ? "No Address details held!" : "?");
    bind(txtPostCode, "postcode", 10, "?");
    bind(txtTelNo, "telno", 30, "?");
    bind(txtFax, "fax", 30, "?");
    bind(txtEMail, "email", 30, "?");
    bind(txtURL, "URL", 200, "?");

    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Customer Title"), txtCustomer);
    form->addRow(QStringLiteral("Address Block"), txtAddress.first());
    for (int i = 1; i < txtAddress.size(); ++i)
        form->addRow(QString(), txtAddress[i]);
    form->addRow(QStringLiteral("Contact"), txtCustomerContact);
    form->addRow(QStringLiteral("Post Code"), txtPostCode);
    form->addRow(QStringLiteral("Telephone No"), txtTelNo);
    form->addRow(QStringLiteral("Fax"), txtFax);
    form->addRow(QStringLiteral("E Mail"), txtEMail);
    form->addRow(QStringLiteral("Web Address"), txtURL);
    buildFrame(body);
}

// The key is taken first, as the caption and the search both use it. Browse mode and the screen
// settings are applied before findAndShow, which fills the boxes last.
void frmCustShow::loadView()
{
    m_customer = recordKey();
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    SetTableStatus(m_tableText);
    centre(this, 6480, 5505);
    setWindowTitle(m_customer.isEmpty() ? QStringLiteral("Travonel")
                                        : QStringLiteral("Travonel, Customer Details ") + m_customer);
    findAndShow(m_customer);
}

// The title is shown by hand rather than through m_fields. That keeps it out of changedBoxValues,
// and saveToCustomer takes it from the box to run its rename check.
void frmCustShow::display()
{
    const QVariant title = m_record.value(QStringLiteral("customer"));
    txtCustomer->setText(title.isNull() ? QStringLiteral("No Customer Title held!") : title.toString());
    m_fields.show(m_record);
}

// Collects only the boxes whose contents changed, so an untouched placeholder such as "No Address
// details held!" is not gathered as data. The window's caption is handed on as the audit form
// name.
bool frmCustShow::writeView()
{
    CustomerValues stored;
    for (const auto &[column, box] : m_fields.changedBoxValues())
        stored.append({column, CustomerStore::storedValue(column, box, CustomerLayout::AddressBlock)});
    return saveToCustomer(stored, windowTitle());
}

// The description window --------------------------------------------------------------------------

frmCustDescription::frmCustDescription(QWidget *parent)
    : CustomerView(QStringLiteral("frmCustDescription"), QStringLiteral("Web "), parent)
{
    txtCustDesc = makeMemo(QStringLiteral("txtCustDesc"));
    cboCustomerStatus = CustomerTools::makeStatusBox();
    m_fields.bind(txtCustDesc, FieldBindingDef{QStringLiteral("Description"), FieldRule::AsIs, 0, QStringLiteral("?")},
                  QStringLiteral("?"));
    // A null status shows as "Not Held", and the shown text is trimmed. StatusWidth is the same
    // limit the status look-up window passes for its words.
    m_fields
        .bind(cboCustomerStatus,
              FieldBindingDef{QStringLiteral("Status"), FieldRule::CutTrim, CustomerStore::StatusWidth,
                              QStringLiteral(".")},
              QStringLiteral("Not Held"))
        .trimShown
        = true;
    // Both functions are called when needed, not now, so the memo follows the edit state and the
    // title box as they are at that moment.
    CustomerTools::installLongText(
        txtCustDesc, [this] { return isEditing(); },
        [this] { return trimSpaces(txtCustomer->text()) + " Customer Description"; });
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Customer Title"), txtCustomer);
    form->addRow(QStringLiteral("Description"), txtCustDesc);
    form->addRow(QStringLiteral("Current Status"), cboCustomerStatus);
    buildFrame(body);
}

// The address is turned into text first, so a null one reaches SendEMail as an empty string.
void frmCustDescription::mailCustomer()
{
    SendEMail(customerValue(QStringLiteral("email")).toString());
    setDefaultMousePointer();
}

void frmCustDescription::loadView()
{
    m_customer = recordKey();
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    // The list is filled before findAndShow, because adding items to a combo box can change its
    // current text, and display must have the last word on that.
    CustomerTools::fillStatusBox(cboCustomerStatus);
    centre(this, 6480, 5505);
    SetTableStatus(m_tableText);
    setWindowTitle(m_customer.isEmpty() ? QStringLiteral("Travonel")
                                        : QStringLiteral("Travonel Customer Details ") + m_customer);
    findAndShow(m_customer);
}

void frmCustDescription::display()
{
    const QVariant title = m_record.value(QStringLiteral("customer"));
    txtCustomer->setText(title.isNull() ? QStringLiteral("No Customer Title held!") : title.toString());
    m_fields.show(m_record);
}

// A description of blanks alone is stored as "?", while any other text keeps its leading and
// trailing blanks. The status goes through storedValue instead.
bool frmCustDescription::writeView()
{
    CustomerValues stored;
    for (const auto &[column, box] : m_fields.changedBoxValues()) {
        const QString text = box.toString();
        if (column == QLatin1String("Description"))
            stored.append({column, trimSpaces(text).isEmpty() ? QStringLiteral("?") : text});
        else
            stored.append({column, CustomerStore::storedValue(column, box)});
    }
    // No audit row: the description window keeps none.
    return saveToCustomer(stored, QString());
}

// The customer-process interface window ------------------------------------------------------------

frmCustStatus::frmCustStatus(QWidget *parent)
    : CustomerView(QStringLiteral("frmCustStatus"), QStringLiteral("Web Site"), parent)
{
    // Replaces the base class's default text; both loadView and activated read this member.
    m_tableText = QStringLiteral("Current Table: Customer Process ");
    // Customer and process are keys of the link being shown, so neither can be typed over here.
    keepReadOnly(txtCustomer);
    txtProcess = makeLineEdit(QStringLiteral("txtProcess"));
    keepReadOnly(txtProcess);
    txtCostOfLosing = makeMemo(QStringLiteral("txtCostOfLosing"));
    txtServiceDelivered = makeMemo(QStringLiteral("txtServiceDelivered"));
    cboCustomerStatus = CustomerTools::makeStatusBox();
    CustomerTools::installLongText(
        txtCostOfLosing, [this] { return isEditing(); },
        [this] { return trimSpaces(txtCustomer->text()) + " Customer Cost of Losing"; });
    CustomerTools::installLongText(
        txtServiceDelivered, [this] { return isEditing(); },
        [this] { return trimSpaces(txtCustomer->text()) + " Customer Service Delivered"; });
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Customer Title"), txtCustomer);
    form->addRow(QStringLiteral("Process Interface"), txtProcess);
    form->addRow(QStringLiteral("Value to Organisation"), txtCostOfLosing);
    form->addRow(QStringLiteral("Service Delivered"), txtServiceDelivered);
    form->addRow(QStringLiteral("Current Status"), cboCustomerStatus);
    buildFrame(body);
}

// Completes a two-part key with the session's parent process, read at the time of the call, and
// leaves the rest to SetData.
void frmCustStatus::setRecord(const QString &process, const QString &customer)
{
    SetData(session().strParentProcess, process, customer);
}

// Turns blank keys into "?", so a customer of two spaces is looked up as "?". The customer becomes
// the record key that loadView reads back, with the process second, the reverse of this class's
// own setRecord.
void frmCustStatus::SetData(const QString &topProcess, const QString &process, const QString &customer)
{
    const auto keyOf = [](const QString &text) {
        const QString t = trimSpaces(text);
        return t.isEmpty() ? QStringLiteral("?") : t;
    };
    m_topProcess = keyOf(topProcess);
    m_process = keyOf(process);
    // The class name is needed: an unqualified call would reach this class's setRecord, which
    // calls SetData again without end.
    RecordView::setRecord(keyOf(customer), m_process);
}

void frmCustStatus::loadView()
{
    m_customer = recordKey();
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    CustomerTools::fillStatusBox(cboCustomerStatus);
    centre(this, 6480, 6540);
    SetTableStatus(m_tableText);
    setWindowTitle(m_customer.isEmpty() ? QStringLiteral("Travonel")
                                        : QStringLiteral("Travonel Customer Details ") + m_customer);
    // Both keys are written before the search, so they stay visible when the customer is not found
    // and display never runs.
    txtProcess->setText(m_process);
    txtCustomer->setText(m_customer);
    findAndShow(m_customer);
}

// Fills the title and status from the customer's record, then the two texts from the link row,
// which is read separately by its three keys. A missing link or a null text shows as "?".
void frmCustStatus::display()
{
    const QVariant title = m_record.value(QStringLiteral("customer"));
    txtCustomer->setText(title.isNull() ? QStringLiteral("No Customer Title held!") : title.toString());
    const QVariant status = m_record.value(QStringLiteral("Status"));
    cboCustomerStatus->setEditText(status.isNull() ? QStringLiteral("Not Held") : trimSpaces(status.toString()));
    // Cleared before the read, so a failed read cannot leave the row of an earlier link in place.
    m_shownLink.reset();
    try {
        const auto link = CustomerStore::readLink(m_topProcess, m_process, m_customer);
        const auto shown = [](const QVariant &v) { return v.isNull() ? QStringLiteral("?") : v.toString(); };
        txtCostOfLosing->setText(link ? shown(link->costOfLosing) : QStringLiteral("?"));
        txtServiceDelivered->setText(link ? shown(link->serviceDelivered) : QStringLiteral("?"));
        // An empty record here means the link was looked for and none is on file; a member left
        // unset means the read did not succeed.
        m_shownLink = link ? link->row : RecordValues();
    } catch (const DbError &) {
    }
}

// Saves the link texts and the customer's status in one saveLink call. An entry left without a
// value marks a box the user did not change: with a link on file and only the service text edited,
// costOfLosing stays unset.
bool frmCustStatus::writeView()
{
    try {
        // A box only when the user changed it (a status shown for a missing one is no data); a
        // link not yet on file takes both texts.
        const bool newLink = !m_shownLink || m_shownLink->rowId() <= 0;
        const auto typed = [&](QWidget *box) {
            return newLink ? std::optional<QString>(controlText(box)) : m_boxes.changedText(box);
        };
        CustomerLinkSave save;
        save.serviceDelivered = typed(txtServiceDelivered);
        save.costOfLosing = typed(txtCostOfLosing);
        if (m_boxes.changed(cboCustomerStatus))
            save.status = cboCustomerStatus->currentText();
        // The link and customer as last shown travel with the changes; the customer is left out
        // when no row was found.
        save.shownLink = m_shownLink;
        save.shownCustomer = m_rowId ? std::optional<RecordValues>(m_record) : std::nullopt;
        CustomerStore::saveLink(m_topProcess, m_process, m_customer, session().strCurrentDept, save);
        // Reading again after the save brings in the link row just written. Without it m_shownLink
        // would still say that no link exists, and the next save would treat it as new.
        findAndShow(m_customer);
        return true;
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The customer link could not be saved: ") + e.message(), this);
        return false;
    }
}

} // namespace zerv

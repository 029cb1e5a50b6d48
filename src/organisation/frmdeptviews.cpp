/*
 * Shows one department in four views (description, SWOT, PEST and address) on a common frame, and
 * writes edits back through DepartmentStore. A view's constructor makes its boxes, binds them to
 * columns in the shared m_fields and then calls buildFrame. After that loadView finds and displays
 * the row, beginEdit opens the title and fills the type list, and writeView saves and reads the
 * record back. The shared state is the row id, which decides between changing a department and
 * adding one, and the record as last read, which a save is compared with and the link buttons take
 * their addresses from.
 */
#include "organisation/frmdeptviews.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "organisation/departmentstore.h"
#include "organisation/deptboxes.h"
#include "organisation/deptlinks.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

} // namespace

// The frame --------------------------------------------------------------------------------------

DeptView::DeptView(Kind kind, const QString &name, QWidget *parent)
    : RecordView(name, parent)
    , m_kind(kind)
{
    txtfrmDeptShowTitle = makeLineEdit(QStringLiteral("txtfrmDeptShowTitle"), 200);
    QFont font = txtfrmDeptShowTitle->font();
    font.setBold(true);
    font.setItalic(true);
    txtfrmDeptShowTitle->setFont(font);
    // The address view has no type box, so later code tests cboOrgLayer before using it.
    if (kind != Kind::Address) {
        cboOrgLayer = new QComboBox;
        cboOrgLayer->setObjectName(QStringLiteral("cboOrgLayer"));
        // The box must be editable: it has to show a stored type while its list is empty or lacks
        // that type, and setCurrentText ignores such a text on a fixed list.
        cboOrgLayer->setEditable(true);
        bindColumn(cboOrgLayer, "layer_desc", QStringLiteral("No department type"));
    }
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    const bool analysis = kind == Kind::Swot || kind == Kind::Pest;
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), analysis ? QStringLiteral("&Report") : QStringLiteral("&Print"),
                          this);
    cmdEscape = makeEscapeButton();
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { quitView(); });
    // The title is read from the box at the moment of the click, not from m_title.
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { DeptLinks::openReportOptions(txtfrmDeptShowTitle->text(), failureText(), failureStyle(), this); });
}

// Views name columns by plain strings; DepartmentStore::column turns them into what m_fields
// needs. The null text is what the box shows for a column without a value.
void DeptView::bindColumn(QWidget *box, const QString &column, const QString &nullText)
{
    m_fields.bind(box, DepartmentStore::column(column), nullText);
}

void DeptView::bindCheck(QWidget *box, const QString &column, CheckRule rule)
{
    m_fields.bindCheck(box, DepartmentStore::column(column), rule);
}

// Call this last in a view's constructor, when the body and the link buttons exist. It installs
// the layout on the window, and a widget accepts only one, so a second call would not take effect.
void DeptView::buildFrame(QWidget *body, const QList<EnhancedButton *> &links)
{
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Department Title"), txtfrmDeptShowTitle);
    if (cboOrgLayer)
        head->addRow(QStringLiteral("Department Type"), cboOrgLayer);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addWidget(cmdPrint);
    for (EnhancedButton *b : links)
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
}

// The handler is moved into the connection and lives as long as that does. Exceptions are stopped
// here because Qt does not support them leaving a slot; the mouse pointer is reset in case the
// handler had changed it before it threw.
EnhancedButton *DeptView::linkButton(const QString &name, const QString &caption, std::function<void()> handler)
{
    EnhancedButton *b = makeButton(name, caption, this);
    connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] {
        try {
            handler();
        } catch (const std::exception &) {
            setDefaultMousePointer();
        }
    });
    return b;
}

EnhancedButton *DeptView::documentsButton(const QString &caption)
{
    return linkButton(QStringLiteral("cmdDocument"), caption, [this] {
        // Documents are opened by title, and the title can change during an edit, so the click
        // does nothing until the edit ends.
        if (!isEditing())
            RecordLinks::openDocuments(departmentTitle(), "Department", failureText(), failureStyle(), this);
    });
}

// Takes a function instead of a value, so the address is fetched at each click. The address view
// passes the text in its box, even if not yet saved; the other views pass the stored column.
EnhancedButton *DeptView::mailButton(std::function<QVariant()> address)
{
    return linkButton(QStringLiteral("cmdEMail"), QStringLiteral("Mail"), [this, address = std::move(address)] {
        RecordLinks::composeMail(address(), {}, failureText(), failureStyle(), this);
    });
}

// The address view words its failures differently and shows them in another message style, so
// callers should ask here and in failureStyle() instead of naming a text themselves.
QString DeptView::failureText() const
{
    return m_kind == Kind::Address ? Support::reportThisFault() : Support::contactFault();
}

int DeptView::failureStyle() const
{
    return m_kind == Kind::Address ? StyleQuestion : StyleInformation;
}

// Mouse events of a scrolling text box arrive at its viewport, not at the box, which is why the
// filter is set there. Qt calls the filter installed last first, so the order of the two
// installations matters.
void DeptView::installTextBox(MemoBox *box, bool editorWaits)
{
    InstallLongTextBox(
        box, [this] { return isEditing(); }, nullptr, editorWaits);
    // Installed after the editor's filter, so it sees the double-click first.
    box->viewport()->installEventFilter(this);
    m_textViewports.append(box->viewport());
}

// Only notes that a text was double clicked and passes the event on, so the long text editor still
// gets it. loadView and a successful writeView clear the note.
bool DeptView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_textViewports.contains(watched))
        m_textExpanded = true;
    return RecordView::eventFilter(watched, event);
}

// Prepares the window first and reads the record last. If no record comes back the boxes are not
// filled, and with a row id of zero a later save takes the path for a new department in writeView.
void DeptView::loadView()
{
    m_textExpanded = false;
    m_title = recordKey();
    // Sizes are in twips, 1440 to the inch, so 7485 is about 5.2 inches.
    const QSize twips = m_kind == Kind::Swot          ? QSize(7485, 6000)
                        : m_kind == Kind::Pest        ? QSize(7485, 6200)
                        : m_kind == Kind::Description ? QSize(7455, 7305)
                                                      : QSize(7530, 7590);
    setOpeningSize(this, twips.width(), twips.height());
    // The address view makes these two calls in the opposite order. Where both set the same
    // property the later call wins, so keep the order for each kind.
    if (m_kind == Kind::Address) {
        ApplyScreenSettings(this);
        SetBrowseMode(this);
    } else {
        SetBrowseMode(this);
        ApplyScreenSettings(this);
    }
    // Only the SWOT and PEST views have a tab widget of this name; they open on their first topic.
    if (auto *tabs = findChild<QTabWidget *>(QStringLiteral("tabMission")))
        tabs->setCurrentIndex(0);
    SetTableStatus(QStringLiteral("Current Table: Departments "));
    // Drops types left from an earlier edit. It must come before display(), because clearing an
    // editable box empties its text as well.
    if (cboOrgLayer)
        cboOrgLayer->clear();
    centreOnScreenUnlessChild(this);
    // Indexed by the number of the Kind, so the order must follow that enum. Number 0 with the
    // title "Sales" gives "Department Details:- Sales".
    static const char *prefixes[] = {"Department Details:- ", "SWOT Analysis ", "PEST Analysis ", "Location Details "};
    setWindowTitle(m_title.isEmpty() ? QStringLiteral("Travonel")
                                     : QString::fromLatin1(prefixes[int(m_kind)]) + m_title);
    // The title is typed only while editing.
    keepReadOnly(txtfrmDeptShowTitle);
    try {
        m_rowId = DepartmentStore::findDepartment(m_title);
        m_department = DepartmentStore::readDepartment(m_rowId);
        if (m_department)
            display(*m_department);
    } catch (const DbError &) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, failureText(), failureStyle(), this);
    }
}

// The title is not bound in m_fields, so it is set here. A null title shows the placeholder, while
// an empty one is shown as empty.
void DeptView::display(const DepartmentRecord &department)
{
    const QVariant title = department.value("dept_title");
    txtfrmDeptShowTitle->setText(title.isValid() && !title.isNull() ? title.toString()
                                                                    : QStringLiteral("No Department Title held!"));
    m_fields.show(department.fields);
}

// Gives the value as last read from the store, not what is typed in a box, and an invalid QVariant
// when no record was read.
QVariant DeptView::departmentValue(const QString &column) const
{
    return m_department ? m_department->value(column) : QVariant();
}

// Undoes the keepReadOnly of loadView; writeView locks the title again after a save. The type list
// is filled only now, as browsing needs just the current text. Always returns true, so this step
// never refuses an edit.
bool DeptView::beginEdit()
{
    txtfrmDeptShowTitle->setReadOnly(false);
    txtfrmDeptShowTitle->setEnabled(true);
    fillTypeList();
    return true;
}

void DeptView::showEditButtons()
{
    cmdEdit->hide();
    SetEditMode(this);
}

// Rebuilds the list from the session's layer table while keeping the text on display, which is
// saved first because clear() would empty it.
void DeptView::fillTypeList()
{
    if (!cboOrgLayer)
        return;
    const QString shown = cboOrgLayer->currentText();
    cboOrgLayer->clear();
    RecordHandle &layers = session().rsOrgLayers;
    // An empty table is handled apart, so the handle is never moved to a first row that does not
    // exist.
    if (layers.recordCount() == 0) {
        cboOrgLayer->addItem(QStringLiteral("No Layer types on file!"));
    } else {
        layers.moveFirst();
        while (!layers.eof()) {
            const QVariant title = layers.value("layer_title");
            // The description view leaves this type out, the SWOT and PEST views offer it. Spaces
            // around the title are ignored but case counts, so " ORGANISATIONAL HEAD " matches and
            // "Organisational Head" does not.
            const bool head = trimSpaces(title.toString()) == QLatin1String("ORGANISATIONAL HEAD");
            if (title.isValid() && !title.isNull() && !(m_kind == Kind::Description && head))
                cboOrgLayer->addItem(title.toString());
            // Stands outside the condition, so a skipped row is passed too; otherwise the loop
            // would never end.
            layers.moveNext();
        }
        // The handle is shared through the session, so it is put back on the first row instead of
        // being left past the end. The row it stood on before is not restored.
        layers.moveFirst();
    }
    // Puts back a type even if the list does not offer it, such as the head type in the
    // description view.
    cboOrgLayer->setCurrentText(shown);
}

// Changes the department when a row id is known, otherwise adds one or brings back a deleted one
// under the typed title. Returns false after a refusal or a store error caught here, and then
// leaves m_department and m_title as they were.
bool DeptView::writeView()
{
    const QString typed = txtfrmDeptShowTitle->text();
    // Both forms of the title are needed: the typed one is compared with what was shown, the
    // stored one is what refusals and new rows work with.
    const QString wanted = DepartmentStore::storedTitle(typed);
    const QString caption = windowTitle();
    try {
        if (m_rowId) {
            // The view's own department; a changed title is its checked rename.
            const std::optional<DepartmentRecord> now = DepartmentStore::readDepartment(m_rowId);
            const QString stored = now ? now->title() : QString();
            // Two states are compared: the values as last displayed, and the title the row holds
            // now, which may have changed since.
            const std::optional<RecordValues> shown = m_department ? std::optional(m_department->fields) : std::nullopt;
            if (RenamesRecord(titleAsShown(shown, QStringLiteral("dept_title"), stored), typed, wanted)) {
                if (const QString why = DepartmentStore::titleRefusal(m_rowId, wanted); !why.isEmpty()) {
                    ShowInfo(why, this);
                    // A refused title is replaced by the stored one, so the box does not keep a
                    // name the department cannot have.
                    txtfrmDeptShowTitle->setText(stored);
                    return false;
                }
            }
            DepartmentEdit edit;
            edit.title = typed;
            // A box left as it was shown keeps its stored value.
            edit.values = m_fields.changedBoxValues();
            // The SWOT and PEST views have the type box too, but save without this flag.
            edit.reverseLinksOnTypeChange = m_kind == Kind::Description;
            edit.shown = shown;
            DepartmentStore::saveDepartment(m_rowId, edit, caption);
        } else {
            // No department was found for the view: a new one under the title in the box.
            if (wanted.isEmpty()) {
                ShowInfo(QStringLiteral("A department must have a title!"), this);
                return false;
            }
            // Must come before CheckNewDepartment, because that call can itself bring a deleted
            // department back and so change the table.
            session().requireWritable();
            switch (CheckNewDepartment(wanted)) {
            case ReAddResult::InUse:
                ShowInfo(heldKeyRefusal(QStringLiteral("departments"), QStringLiteral("dept_title"), wanted, 0), this);
                return false;
            case ReAddResult::Failed:
                return false;
            // The departments handle stands on the restored row. All box values are written, not
            // just the changed ones, since no record was displayed to compare them with.
            case ReAddResult::Restored: {
                DepartmentEdit edit;
                edit.values = m_fields.boxValues();
                // The id is taken before the save, so it does not depend on where the handle
                // stands afterwards.
                const qint64 row = session().rsDepartments.rowId();
                DepartmentStore::saveDepartment(row, edit, caption);
                m_rowId = row;
                break;
            }
            case ReAddResult::KeptDeleted:
                ShowInfo(keptDeletedMessage(wanted), this);
                return false;
            case ReAddResult::Free:
                // From here on the view has a row id, so the next save changes this department
                // instead of adding another.
                m_rowId = DepartmentStore::addDepartment(wanted, m_fields.boxValues(), caption);
                break;
            }
        }
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, QStringLiteral("The department could not be saved: ") + e.message(),
                    failureStyle(), this);
        return false;
    }
    // Reads back what the store kept, so that the next save compares with it and the link buttons
    // use the new addresses. The boxes are not filled again here.
    m_department = DepartmentStore::readDepartment(m_rowId);
    m_title = m_department ? m_department->title() : QString();
    keepReadOnly(txtfrmDeptShowTitle);
    m_textExpanded = false;
    return true;
}

void DeptView::quitView()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    closeWindow();
}

QString DeptView::leaveQuestion() const
{
    return m_kind == Kind::Description ? QStringLiteral("Would you like to save amended data?")
                                       : QStringLiteral("Do you want to save amended data?");
}

// Another window may have written its own table name to the status line meanwhile, so it is set
// again on activation.
void DeptView::activated()
{
    SetTableStatus(QStringLiteral("Current Table: Departments "));
}

// The description view ---------------------------------------------------------------------------

frmDeptShow::frmDeptShow(QWidget *parent)
    : DeptView(Kind::Description, QStringLiteral("frmDeptShow"), parent)
{
    // The boxes are made and assigned inside the addRow calls, so the members are set only once
    // these lines have run; binding and filters must follow them.
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Mission Statement"),
                 txtfrmDeptShowMission = makeMemo(QStringLiteral("txtfrmDeptShowMission")));
    form->addRow(QStringLiteral("Description"), txtDeptDesc = makeMemo(QStringLiteral("txtDeptDesc")));
    form->addRow(QStringLiteral("Model Path"), txtDeptModelPath = makeLineEdit(QStringLiteral("txtDeptModelPath")));
    form->addRow(chkPublishWebPages = makeCheckBox(QStringLiteral("chkPublishWebPages"),
                                                   QStringLiteral("Publish Web Pages for this Department")));
    form->addRow(chkAssignBenefit = makeCheckBox(QStringLiteral("chkAssignBenefit"), QStringLiteral("Assign Benefit")));
    form->addRow(
        chkDeclareBenefit = makeCheckBox(QStringLiteral("chkDeclareBenefit"), QStringLiteral("Declare Benefit")));

    // The mission statement is kept in the column objective_id, whatever that name suggests.
    bindColumn(txtfrmDeptShowMission, "objective_id", "No Mission Statement held!");
    bindColumn(txtDeptDesc, "dept_desc", "No description held!");
    bindColumn(txtDeptModelPath, "deptmodelpath", kNotHeld);
    bindCheck(chkPublishWebPages, "publishwebpages", CheckRule::AnyButFalse);
    bindCheck(chkAssignBenefit, "assignbenefit", CheckRule::AnyButFalse);
    bindCheck(chkDeclareBenefit, "declarebenefit", CheckRule::AnyButFalse);
    for (MemoBox *box : {txtfrmDeptShowMission, txtDeptDesc})
        installTextBox(box, true);
    // Double clicks on this line open a file dialog. A line edit has no viewport, so the filter
    // sits on the box itself.
    txtDeptModelPath->installEventFilter(this);

    using namespace DeptLinks;
    using namespace RecordLinks;
    const QString noUrl = QStringLiteral("There is no valid URL for the selected Department!");
    buildFrame(body, {
                         documentsButton(QStringLiteral("Doc Lib")),
                         mailButton([this] { return departmentValue("e_mail"); }),
                         linkButton("cmdURL", "Web Site",
                                    [this, noUrl] { openWebAddress(departmentValue("depturl"), noUrl, noUrl, this); }),
                         linkButton("BtnEnh1", "Wkg Docs",
                                    [this, noUrl] {
                                        openWebAddress(departmentValue("workingdocumentpath"), noUrl, noUrl, this);
                                    }),
                         linkButton("BtnEnh2", "Ctrl Docs",
                                    [this, noUrl] {
                                        openWebAddress(departmentValue("controlleddocumentpath"), noUrl, noUrl, this);
                                    }),
                         linkButton("cmdModel", "Model",
                                    [this] { viewDepartmentModel(departmentValue("deptmodelpath"), this); }),
                     });
}

// A double click on the model path is always consumed, so it does not select a word even in
// browse; the dialog opens only while editing.
bool frmDeptShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDeptModelPath && event->type() == QEvent::MouseButtonDblClick) {
        if (isEditing()) {
            const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open Organisation Model"),
                                                                QString(), QStringLiteral("Models (*.mdb)"));
            // A cancelled dialog gives an empty string, and the old path stays. Qt returns forward
            // slashes, so on Windows C:/models/a.mdb is stored in the box as C:\models\a.mdb.
            if (!chosen.isEmpty())
                txtDeptModelPath->setText(QDir::toNativeSeparators(chosen));
        }
        return true;
    }
    return DeptView::eventFilter(watched, event);
}

// The SWOT and PEST views --------------------------------------------------------------------------

DeptAnalysisView::DeptAnalysisView(Kind kind, const QList<Topic> &topics, QWidget *parent)
    : DeptView(kind, kind == Kind::Swot ? QStringLiteral("frmDeptSWOT") : QStringLiteral("frmDeptPest"), parent)
{
    tabMission = new QTabWidget;
    // loadView finds the tabs by this name to go back to the first one.
    tabMission->setObjectName(QStringLiteral("tabMission"));
    for (const Topic &t : topics) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        MemoBox *text = makeMemo(QString::fromLatin1(t.box));
        NumberBox *score = makeNumberBox(QString::fromLatin1(t.scoreBox), 0, 100);
        grid->addWidget(text, 0, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Score")), 1, 0);
        grid->addWidget(score, 1, 1);
        // The third column takes the spare width, which keeps the score beside its label at the
        // left.
        grid->setColumnStretch(2, 1);
        tabMission->addTab(page, QString::fromLatin1(t.tab));
        // The two lists run in step: the same index gives the text and the score of one topic, in
        // tab order.
        texts.append(text);
        scores.append(score);
        bindColumn(text, QString::fromLatin1(t.column), QString::fromLatin1(t.nullText));
        bindColumn(score, QString::fromLatin1(t.scoreColumn), {});
        // The threats hold the view up; the other SWOT texts and the PEST texts do not.
        installTextBox(text, qstrcmp(t.box, "txtThreats") == 0);
    }
    using namespace DeptLinks;
    using namespace RecordLinks;
    buildFrame(tabMission,
               {
                   documentsButton(QStringLiteral("Docs")),
                   mailButton([this] { return departmentValue("e_mail"); }),
                   linkButton("cmdURL", "Web Site",
                              [this] {
                                  openWebAddress(departmentValue("depturl"),
                                                 QStringLiteral("There is no valid URL for selected Department!"),
                                                 QStringLiteral("There is no valid URL for selected Department"), this);
                              }),
               });
}

// A topic lists its tab, text box, text column, null text, score box and score column in that
// order, and the order of topics is the order of tabs.
frmDeptSWOT::frmDeptSWOT(QWidget *parent)
    : DeptAnalysisView(Kind::Swot,
                       {{"Strengths", "txtStrengths", "strengths", "No strengths Background held!", "pvnStrength",
                         "strengthscore"},
                        {"Weaknesses", "txtWeaknesses", "weaknesses", "No weaknesses description held!", "pvnWeakness",
                         "weaknessscore"},
                        {"Opportunities", "txtOpportunities", "opportunities", "No opportunities background held!",
                         "pvnOpportunity", "opportunityscore"},
                        {"Threats", "txtThreats", "threats", "No threats background held!", "pvnThreat", "threatscore"}},
                       parent)
{
    setFixedBorder(this);
}

// The Technological topic must stay last, because the code below reaches its box through
// texts.last(). The Economic tab keeps its text in the column environment but its score in
// econscore.
frmDeptPest::frmDeptPest(QWidget *parent)
    : DeptAnalysisView(Kind::Pest,
                       {{"Political", "txtPolitical", "political", "No Political Background held!", "pvnPolscore",
                         "polscore"},
                        {"Economic", "txtEnvironment", "environment", "No Environment description held!",
                         "pvnEconscore", "econscore"},
                        {"Social", "txtSocialTwo", "social", "No Social background held!", "pvnSocial", "socialscore"},
                        {"Technological", "txtTechnologyTwo", "technological", "No Technological background held!",
                         "pvnTech", "techscore"}},
                       parent)
{
    setFixedBorder(this);
    // Focus events go to the box itself, not to its viewport, so the filter set by installTextBox
    // would not see them.
    texts.last()->installEventFilter(this);
}

bool frmDeptPest::eventFilter(QObject *watched, QEvent *event)
{
    // The technological box checks the spelling as one types, when the user's setting asks for it.
    if (watched == texts.last() && event->type() == QEvent::FocusIn && isEditing() && session().boolSpellAsYouType != 0)
        InstallSpellAsYouType(texts.last());
    return DeptAnalysisView::eventFilter(watched, event);
}

// The address view -------------------------------------------------------------------------------

frmDeptAddress::frmDeptAddress(QWidget *parent)
    : DeptView(Kind::Address, QStringLiteral("frmDeptAddress"), parent)
{
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Contact"), txtContact = makeLineEdit(QStringLiteral("txtContact")));
    // Makes txtAddress1 to txtAddress5; only the first row carries the label. afterSave copies the
    // lines in this order.
    for (int i = 0; i < 5; ++i) {
        txtAddress.append(makeLineEdit(QStringLiteral("txtAddress%1").arg(i + 1)));
        form->addRow(i == 0 ? QStringLiteral("Address Block") : QString(), txtAddress.last());
    }
    form->addRow(QString(), txtPostCode = makeLineEdit(QStringLiteral("txtPostCode")));
    form->addRow(QStringLiteral("Telephone"), txtTelephone = makeLineEdit(QStringLiteral("txtTelephone")));
    QFont bold = txtTelephone->font();
    bold.setBold(true);
    txtTelephone->setFont(bold);
    form->addRow(QStringLiteral("Fax"), txtFAX = makeLineEdit(QStringLiteral("txtFAX")));
    form->addRow(QStringLiteral("E-Mail"), txtEMail = makeLineEdit(QStringLiteral("txtEMail")));
    form->addRow(QStringLiteral("URL"), txtDeptURL = makeLineEdit(QStringLiteral("txtDeptURL")));
    form->addRow(QStringLiteral("VAT No"), txtVATNo = makeLineEdit(QStringLiteral("txtVATNo")));
    form->addRow(QStringLiteral("Registration No"),
                 txtRegistrationNo = makeLineEdit(QStringLiteral("txtRegistrationNo")));
    form->addRow(QStringLiteral("SIC Code"), txtSICCode = makeLineEdit(QStringLiteral("txtSICCode")));

    // Boxes are found by object name, so a name in kAddressBoxes must match one given above. The
    // loop has to follow the addRow calls, since these make the boxes children of body and
    // findChild would return null before that.
    for (const auto &[box, column] : kAddressBoxes)
        bindColumn(body->findChild<QWidget *>(QLatin1String(box)), QLatin1String(column), kNotHeld);
    txtfrmDeptShowTitle->installEventFilter(this);
    txtPostCode->installEventFilter(this);

    using namespace DeptLinks;
    using namespace RecordLinks;
    buildFrame(body, {
                         documentsButton(QStringLiteral("Docs")),
                         mailButton([this] { return QVariant(txtEMail->text()); }),
                         linkButton("cmdURL", "Web Site",
                                    [this] {
                                        const QString none = QStringLiteral(
                                            "There is no URL associated with displayed department!");
                                        openWebAddress(departmentValue("depturl"), none, none, this);
                                    }),
                     });
}

// Offers to copy the contact to the personnel table once the department is saved. It works from
// the boxes, and any answer but Yes ends it without a copy.
void frmDeptAddress::afterSave()
{
    ContactCopy copy;
    copy.contact = txtContact->text();
    if (DepartmentStore::isPlaceholderText(copy.contact))
        return; // no one to copy
    if (ShowMessage(kAppKey, kAppTitle, QStringLiteral("Do you want to add this contact to the Key Personnel database?"),
                    StyleQuestion, this)
        != AnswerYes)
        return;
    for (QLineEdit *line : std::as_const(txtAddress))
        copy.address << line->text();
    copy.postCode = txtPostCode->text();
    copy.telephone = txtTelephone->text();
    copy.email = txtEMail->text();
    copy.deptTitle = txtfrmDeptShowTitle->text();
    // The copy is a separate write with its own message: if it fails, the department saved before
    // stays saved.
    try {
        DepartmentStore::CopyContactToMember(copy, windowTitle());
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, QStringLiteral("The contact could not be added: ") + e.message(),
                    StyleInformation, this);
    }
}

// Swaps a typed small letter for a new key event with the capital. Typing "a" sends "A", which
// comes through this filter again, equals its own upper case and goes on to the box, so there is
// no endless loop.
bool frmDeptAddress::eventFilter(QObject *watched, QEvent *event)
{
    // The title and the post code take capitals as they are typed.
    if ((watched == txtfrmDeptShowTitle || watched == txtPostCode) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and combinations with Ctrl, Alt or Meta go
        // through unchanged, so shortcuts keep working.
        if (!text.isEmpty() && text != text.toUpper()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(),
                            ushort(key->count()));
            // sendEvent delivers before it returns, so the event may live on the stack. Returning
            // true then drops the original key; otherwise both letters would appear.
            QCoreApplication::sendEvent(watched, &upper);
            return true;
        }
    }
    return DeptView::eventFilter(watched, event);
}

} // namespace zerv

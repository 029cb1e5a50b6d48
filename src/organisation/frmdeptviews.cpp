#include "organisation/frmdeptviews.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "organisation/departmentstore.h"
#include "organisation/deptlinks.h"
#include "forms/tablestatus.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kNotHeld = QStringLiteral("N/A");

QLineEdit *lineEdit(const QString &name, int maxLength = 0)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

MemoBox *memo(const QString &name)
{
    auto *box = new MemoBox;
    box->setObjectName(name);
    return box;
}

QCheckBox *checkBox(const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

} // namespace

// The frame --------------------------------------------------------------------------------------

DeptView::DeptView(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    txtfrmDeptShowTitle = lineEdit(QStringLiteral("txtfrmDeptShowTitle"), 200);
    QFont font = txtfrmDeptShowTitle->font();
    font.setBold(true);
    font.setItalic(true);
    txtfrmDeptShowTitle->setFont(font);
    if (kind != Kind::Address) {
        cboOrgLayer = new QComboBox;
        cboOrgLayer->setObjectName(QStringLiteral("cboOrgLayer"));
        cboOrgLayer->setEditable(true);
        m_fields.addText(cboOrgLayer, "layer_desc", "No department type");
    }
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    const bool analysis = kind == Kind::Swot || kind == Kind::Pest;
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), analysis ? QStringLiteral("&Report") : QStringLiteral("&Print"), this);
    cmdEscape = new CommandButton3D(QStringLiteral("Close"), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->hide();
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { quitView(); });
    connect(cmdEscape, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        DeptLinks::openReportOptions(txtfrmDeptShowTitle->text(), failureText(), failureStyle(), this);
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (cmdEscape->isEnabled())
            close();
    });
}

void DeptView::buildFrame(QWidget *body, const QList<EnhancedButton *> &links)
{
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Department Title"), txtfrmDeptShowTitle);
    if (cboOrgLayer)
        head->addRow(QStringLiteral("Department Type"), cboOrgLayer);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdSave);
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

void DeptView::SetData(const QString &Department, const QString &dept_name)
{
    m_title = trimSpaces(Department);
    m_deptName = trimSpaces(dept_name);
}

QString DeptView::failureText() const
{
    return m_kind == Kind::Address ? Support::reportThisFault() : Support::contactFault();
}

int DeptView::failureStyle() const
{
    return m_kind == Kind::Address ? StyleQuestion : StyleInformation;
}

void DeptView::load()
{
    m_loaded = true;
    const QSize twips = m_kind == Kind::Swot          ? QSize(7485, 6000)
                        : m_kind == Kind::Pest        ? QSize(7485, 6200)
                        : m_kind == Kind::Description ? QSize(7455, 7305)
                                                      : QSize(7530, 7590);
    resize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    if (m_kind == Kind::Address) {
        ApplyScreenSettings(this);
        SetBrowseMode(this);
    } else {
        SetBrowseMode(this);
        ApplyScreenSettings(this);
    }
    if (auto *tabs = findChild<QTabWidget *>(QStringLiteral("tabMission")))
        tabs->setCurrentIndex(0);
    SetTableStatus(QStringLiteral("Current Table: Departments "));
    if (cboOrgLayer)
        cboOrgLayer->clear();
    if (!qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }
    static const char *prefixes[] = {"Department Details:- ", "SWOT Analysis ", "PEST Analysis ",
                                     "Location Details "};
    setWindowTitle(m_title.isEmpty() ? QStringLiteral("Travonel")
                                     : QString::fromLatin1(prefixes[int(m_kind)]) + m_title);
    // The title is typed only while editing.
    txtfrmDeptShowTitle->setReadOnly(true);
    try {
        m_rowId = DepartmentStore::findDepartment(m_title);
        if (m_rowId)
            display();
    } catch (const DbError &) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, failureText(), failureStyle(), this);
    }
}

void DeptView::display()
{
    RecordHandle &rs = session().rsDepartments;
    const QVariant title = rs.value("dept_title");
    txtfrmDeptShowTitle->setText(title.isValid() && !title.isNull() ? title.toString()
                                                                    : QStringLiteral("No Department Title held!"));
    m_fields.show(rs);
}

QVariant DeptView::departmentValue(const QString &column)
{
    RecordHandle &rs = session().rsDepartments;
    if (!m_rowId || !rs.isOpen() || !rs.goToRow(m_rowId))
        return {};
    return rs.value(column);
}

bool DeptView::editView()
{
    if (boolDeptEdit || !session().isWritable())
        return false;
    txtfrmDeptShowTitle->setReadOnly(false);
    txtfrmDeptShowTitle->setEnabled(true);
    fillTypeList();
    boolDeptEdit = true;
    cmdEdit->hide();
    SetEditMode(this);
    return true;
}

void DeptView::fillTypeList()
{
    if (!cboOrgLayer)
        return;
    const QString shown = cboOrgLayer->currentText();
    cboOrgLayer->clear();
    RecordHandle &layers = session().rsOrgLayers;
    if (layers.recordCount() == 0) {
        cboOrgLayer->addItem(QStringLiteral("No Layer types on file!"));
    } else {
        layers.moveFirst();
        while (!layers.eof()) {
            const QVariant title = layers.value("layer_title");
            const bool head = trimSpaces(title.toString()) == QLatin1String("ORGANISATIONAL HEAD");
            if (title.isValid() && !title.isNull() && !(m_kind == Kind::Description && head))
                cboOrgLayer->addItem(title.toString());
            layers.moveNext();
        }
        layers.moveFirst();
    }
    cboOrgLayer->setCurrentText(shown);
}

bool DeptView::saveView()
{
    if (!boolDeptEdit) {
        finishEdit();
        return true;
    }
    const QString typed = txtfrmDeptShowTitle->text();
    const QString wanted = DepartmentStore::storedTitle(typed);
    const QString caption = windowTitle();
    try {
        if (m_rowId) {
            // The view's own department; a changed title is its checked rename.
            const QString stored = trimSpaces(departmentValue("dept_title").toString());
            if (wanted != stored) {
                if (const QString why = DepartmentStore::titleRefusal(m_rowId, wanted); !why.isEmpty()) {
                    ShowInfo(why, this);
                    txtfrmDeptShowTitle->setText(stored);
                    return false;
                }
            }
            DepartmentEdit edit;
            edit.title = typed;
            edit.values = m_fields.values();
            edit.reverseLinksOnTypeChange = m_kind == Kind::Description;
            DepartmentStore::saveDepartment(m_rowId, edit, caption);
        } else {
            // No department was found for the view: a new one under the title in the box.
            if (wanted.isEmpty()) {
                ShowInfo(QStringLiteral("A department must have a title!"), this);
                return false;
            }
            session().requireWritable();
            switch (CheckNewDepartment(wanted)) {
            case ReAddResult::InUse:
                ShowInfo(wanted + QStringLiteral(" already exists in your model!"), this);
                return false;
            case ReAddResult::Failed:
                return false;
            case ReAddResult::Restored: {
                DepartmentEdit edit;
                edit.values = m_fields.values();
                const qint64 row = session().rsDepartments.rowId();
                DepartmentStore::saveDepartment(row, edit, caption);
                m_rowId = row;
                break;
            }
            case ReAddResult::Free:
            case ReAddResult::KeptDeleted:
                m_rowId = DepartmentStore::addDepartment(wanted, m_fields.values(), caption);
                break;
            }
        }
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, QStringLiteral("The department could not be saved: ") + e.message(),
                    failureStyle(), this);
        return false;
    }
    m_title = trimSpaces(departmentValue("dept_title").toString());
    finishEdit();
    afterSave();
    return true;
}

void DeptView::finishEdit()
{
    txtfrmDeptShowTitle->setReadOnly(true);
    SetBrowseMode(this);
    boolDeptEdit = false;
}

void DeptView::quitView()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

bool DeptView::confirmLeave()
{
    if (!boolDeptEdit)
        return true;
    const QString question = m_kind == Kind::Description ? QStringLiteral("Would you like to save amended data?")
                                                         : QStringLiteral("Do you want to save amended data?");
    m_asking = true;
    const bool yes = AskYesNo(question, this);
    m_asking = false;
    return yes ? saveView() : true;
}

void DeptView::deactivated()
{
    // A box of the view's own (a question, the text editor) takes the focus without leaving it.
    if (!boolDeptEdit || m_asking || QApplication::activeModalWidget())
        return;
    const QString question = m_kind == Kind::Description ? QStringLiteral("Would you like to save amended data?")
                                                         : QStringLiteral("Do you want to save amended data?");
    m_asking = true;
    if (AskYesNo(question, this))
        saveView();
    m_asking = false;
}

void DeptView::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        load();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                            deactivated();
                        else if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                            SetTableStatus(QStringLiteral("Current Table: Departments "));
                    });
        }
    }
    QWidget::showEvent(event);
}

bool DeptView::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        deactivated();
    else if (event->type() == QEvent::WindowActivate)
        SetTableStatus(QStringLiteral("Current Table: Departments "));
    return QWidget::event(event);
}

void DeptView::closeEvent(QCloseEvent *event)
{
    if (!confirmLeave()) {
        event->ignore();
        return;
    }
    event->accept();
}

// The description view ---------------------------------------------------------------------------

frmDeptShow::frmDeptShow(QWidget *parent)
    : DeptView(Kind::Description, parent)
{
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Mission Statement"), txtfrmDeptShowMission = memo(QStringLiteral("txtfrmDeptShowMission")));
    form->addRow(QStringLiteral("Description"), txtDeptDesc = memo(QStringLiteral("txtDeptDesc")));
    form->addRow(QStringLiteral("Model Path"), txtDeptModelPath = lineEdit(QStringLiteral("txtDeptModelPath")));
    form->addRow(chkPublishWebPages = checkBox(QStringLiteral("chkPublishWebPages"),
                                               QStringLiteral("Publish Web Pages for this Department")));
    form->addRow(chkAssignBenefit = checkBox(QStringLiteral("chkAssignBenefit"), QStringLiteral("Assign Benefit")));
    form->addRow(chkDeclareBenefit = checkBox(QStringLiteral("chkDeclareBenefit"), QStringLiteral("Declare Benefit")));

    m_fields.addText(txtfrmDeptShowMission, "objective_id", "No Mission Statement held!");
    m_fields.addText(txtDeptDesc, "dept_desc", "No description held!");
    m_fields.addText(txtDeptModelPath, "deptmodelpath", kNotHeld);
    m_fields.addCheck(chkPublishWebPages, "publishwebpages", DeptFieldSet::Check::AnyButFalse);
    m_fields.addCheck(chkAssignBenefit, "assignbenefit", DeptFieldSet::Check::AnyButFalse);
    m_fields.addCheck(chkDeclareBenefit, "declarebenefit", DeptFieldSet::Check::AnyButFalse);
    for (MemoBox *box : {txtfrmDeptShowMission, txtDeptDesc})
        InstallLongTextBox(box, [this] { return boolDeptEdit; });
    txtDeptModelPath->installEventFilter(this);

    using namespace DeptLinks;
    const QString noUrl = QStringLiteral("There is no valid URL for the selected Department!");
    buildFrame(body, {
        linkButton("cmdDocument", "Doc Lib",
                   [this] {
                       if (!boolDeptEdit)
                           openDocuments(departmentTitle(), "Department", failureText(), failureStyle(), this);
                   }),
        linkButton("cmdEMail", "Mail",
                   [this] { composeMail(departmentValue("e_mail"), false, failureText(), failureStyle(), this); }),
        linkButton("cmdURL", "Web Site", [this, noUrl] { openWebAddress(departmentValue("depturl"), noUrl, noUrl, this); }),
        linkButton("BtnEnh1", "Wkg Docs",
                   [this, noUrl] { openWebAddress(departmentValue("workingdocumentpath"), noUrl, noUrl, this); }),
        linkButton("BtnEnh2", "Ctrl Docs",
                   [this, noUrl] { openWebAddress(departmentValue("controlleddocumentpath"), noUrl, noUrl, this); }),
        linkButton("cmdModel", "Model", [this] { viewDepartmentModel(departmentValue("deptmodelpath"), this); }),
    });
}

bool frmDeptShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDeptModelPath && event->type() == QEvent::MouseButtonDblClick) {
        if (boolDeptEdit) {
            const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open Organisation Model"),
                                                                QString(), QStringLiteral("Models (*.mdb)"));
            if (!chosen.isEmpty())
                txtDeptModelPath->setText(QDir::toNativeSeparators(chosen));
        }
        return true;
    }
    return DeptView::eventFilter(watched, event);
}

// The SWOT and PEST views --------------------------------------------------------------------------

DeptAnalysisView::DeptAnalysisView(Kind kind, const QList<Topic> &topics, QWidget *parent)
    : DeptView(kind, parent)
{
    tabMission = new QTabWidget;
    tabMission->setObjectName(QStringLiteral("tabMission"));
    for (const Topic &t : topics) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        MemoBox *text = memo(QString::fromLatin1(t.box));
        auto *score = new NumberBox(0, 100, 0);
        score->setObjectName(QString::fromLatin1(t.scoreBox));
        grid->addWidget(text, 0, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Score")), 1, 0);
        grid->addWidget(score, 1, 1);
        grid->setColumnStretch(2, 1);
        tabMission->addTab(page, QString::fromLatin1(t.tab));
        texts.append(text);
        scores.append(score);
        m_fields.addText(text, QString::fromLatin1(t.column), QString::fromLatin1(t.nullText));
        m_fields.addNumber(score, QString::fromLatin1(t.scoreColumn));
        InstallLongTextBox(text, [this] { return boolDeptEdit; });
    }
    using namespace DeptLinks;
    buildFrame(tabMission, {
        linkButton("cmdDocument", "Docs",
                   [this] {
                       if (!boolDeptEdit)
                           openDocuments(departmentTitle(), "Department", failureText(), failureStyle(), this);
                   }),
        linkButton("cmdEMail", "Mail",
                   [this] { composeMail(departmentValue("e_mail"), false, failureText(), failureStyle(), this); }),
        linkButton("cmdURL", "Web Site",
                   [this] {
                       openWebAddress(departmentValue("depturl"),
                                      QStringLiteral("There is no valid URL for selected Department!"),
                                      QStringLiteral("There is no valid URL for selected Department"), this);
                   }),
    });
}

frmDeptSWOT::frmDeptSWOT(QWidget *parent)
    : DeptAnalysisView(Kind::Swot,
                       {{"Strengths", "txtStrengths", "strengths", "No strengths Background held!", "pvnStrength",
                         "strengthscore"},
                        {"Weaknesses", "txtWeaknesses", "weaknesses", "No weaknesses description held!", "pvnWeakness",
                         "weaknessscore"},
                        {"Opportunities", "txtOpportunities", "opportunities", "No opportunities background held!",
                         "pvnOpportunity", "opportunityscore"},
                        {"Threats", "txtThreats", "threats", "No threats background held!", "pvnThreat",
                         "threatscore"}},
                       parent)
{
}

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
    texts.last()->installEventFilter(this);
}

bool frmDeptPest::eventFilter(QObject *watched, QEvent *event)
{
    // The technological box checks the spelling as one types, when the user's setting asks for it.
    if (watched == texts.last() && event->type() == QEvent::FocusIn && boolDeptEdit
        && session().boolSpellAsYouType != 0)
        InstallSpellAsYouType(texts.last());
    return DeptAnalysisView::eventFilter(watched, event);
}

// The address view -------------------------------------------------------------------------------

frmDeptAddress::frmDeptAddress(QWidget *parent)
    : DeptView(Kind::Address, parent)
{
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Contact"), txtContact = lineEdit(QStringLiteral("txtContact"), 50));
    for (int i = 0; i < 5; ++i) {
        txtAddress.append(lineEdit(QStringLiteral("txtAddress%1").arg(i + 1), 50));
        form->addRow(i == 0 ? QStringLiteral("Address Block") : QString(), txtAddress.last());
    }
    form->addRow(QString(), txtPostCode = lineEdit(QStringLiteral("txtPostCode"), 40));
    form->addRow(QStringLiteral("Telephone"), txtTelephone = lineEdit(QStringLiteral("txtTelephone"), 40));
    QFont bold = txtTelephone->font();
    bold.setBold(true);
    txtTelephone->setFont(bold);
    form->addRow(QStringLiteral("Fax"), txtFAX = lineEdit(QStringLiteral("txtFAX"), 50));
    form->addRow(QStringLiteral("E-Mail"), txtEMail = lineEdit(QStringLiteral("txtEMail"), 50));
    form->addRow(QStringLiteral("URL"), txtDeptURL = lineEdit(QStringLiteral("txtDeptURL"), 250));
    form->addRow(QStringLiteral("VAT No"), txtVATNo = lineEdit(QStringLiteral("txtVATNo"), 30));
    form->addRow(QStringLiteral("Registration No"), txtRegistrationNo = lineEdit(QStringLiteral("txtRegistrationNo"), 30));
    form->addRow(QStringLiteral("SIC Code"), txtSICCode = lineEdit(QStringLiteral("txtSICCode"), 30));

    m_fields.addText(txtContact, "Contact", kNotHeld);
    for (int i = 0; i < 5; ++i)
        m_fields.addText(txtAddress.at(i), QStringLiteral("address_%1").arg(i + 1), kNotHeld);
    m_fields.addText(txtPostCode, "post_code", kNotHeld);
    m_fields.addText(txtFAX, "fax", kNotHeld);
    m_fields.addText(txtTelephone, "telephone", kNotHeld);
    m_fields.addText(txtEMail, "e_mail", kNotHeld);
    m_fields.addText(txtDeptURL, "depturl", kNotHeld);
    m_fields.addText(txtVATNo, "vatno", kNotHeld);
    m_fields.addText(txtRegistrationNo, "RegistrationNo", kNotHeld);
    m_fields.addText(txtSICCode, "siccode", kNotHeld);
    txtfrmDeptShowTitle->installEventFilter(this);
    txtPostCode->installEventFilter(this);

    using namespace DeptLinks;
    buildFrame(body, {
        linkButton("cmdDocument", "Docs",
                   [this] {
                       if (!boolDeptEdit)
                           openDocuments(departmentTitle(), "Department", failureText(), failureStyle(), this);
                   }),
        linkButton("cmdEMail", "Mail",
                   [this] { composeMail(txtEMail->text(), false, failureText(), failureStyle(), this); }),
        linkButton("cmdURL", "Web Site",
                   [this] {
                       const QString none = QStringLiteral("There is no URL associated with displayed department!");
                       openWebAddress(departmentValue("depturl"), none, none, this);
                   }),
    });
}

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
    try {
        DepartmentStore::CopyContactToMember(copy, windowTitle());
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, QStringLiteral("The contact could not be added: ") + e.message(),
                    StyleInformation, this);
    }
}

bool frmDeptAddress::eventFilter(QObject *watched, QEvent *event)
{
    // The title and the post code take capitals as they are typed.
    if ((watched == txtfrmDeptShowTitle || watched == txtPostCode) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text != text.toUpper()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(),
                            ushort(key->count()));
            QCoreApplication::sendEvent(watched, &upper);
            return true;
        }
    }
    return DeptView::eventFilter(watched, event);
}

} // namespace zerv

/*
 * Builds and runs the window that shows, edits and deletes one department at a time. The
 * constructor creates the tabs and boxes, binds the boxes to columns and connects the buttons, in
 * that order, since each step needs what the one before it made. A display starts from
 * shownRecord: displayRecord fills the bound boxes, then the pictures and the grids from the same
 * row. On a save, validateRecord settles the title in its box and storeRecord then passes that
 * title and the changed boxes to DepartmentStore. The link buttons take their argument from the
 * department on screen and hand it to other windows.
 */
#include "organisation/frmdept.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/modules.h"
#include "forms/navigation.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/renamecascades.h"
#include "organisation/departmentstore.h"
#include "organisation/deptboxes.h"
#include "organisation/deptlinks.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Stands in the title box in two cases: the row shown has a null title, or ClearDeptRecord has
// emptied the window.
const QString kNoTitle = QStringLiteral("No Title on file");
// Shared null text of three columns: vorrelurl, controlleddocumentpath and workingdocumentpath.
const QString kNoVorrel = QStringLiteral("No Vorrel URL held!");
const QString kNoMailAddress = QStringLiteral("You must have a valid E Mail address for thies Department!");

// Ends each line with a line break, the last one too, so {"a", "", "b"} gives a, a blank line and
// b, with a break after b. An empty list gives an empty tip.
QString tipLines(const QStringList &lines)
{
    QString tip;
    for (const QString &line : lines)
        tip += line + '\n';
    return tip;
}

} // namespace

// Every box has to exist before it is bound. The build functions set the member pointers that
// bindColumn takes, and the address boxes are searched for under tabDept, so the tabs are added
// before the first binding.
frmDept::frmDept(QWidget *parent)
    : RecordWindow(session().rsDepartments, QStringLiteral("frmDept"), parent)
{
    setWindowTitle(QStringLiteral("Department Record"));
    setTableStatus(QStringLiteral("Current Table: Deptss "));
    setIndexName(QStringLiteral("title"));
    setRecordKind(QStringLiteral("department"));
    // The stored position is taken on load; the window stores none of its own.
    setPositionPolicy(PositionPolicy::Restore);
    // Load and the return after a delete show the first row by title, whatever its state, unannounced.
    setFirstRecord(FirstRecord::FirstRow);

    txtDeptTitle = makeLineEdit(QStringLiteral("txtDeptTitle"), 200);
    QFont titleFont = txtDeptTitle->font();
    titleFont.setBold(true);
    txtDeptTitle->setFont(titleFont);

    // The order of the addTab calls fixes the tab indexes. Mission and Description is 0, which
    // fillLists selects, and Activity Based Costing is 5, which kCostingTab has to match. A tab
    // inserted before the costing tab shifts that index, and updateCostingTab would then switch
    // the wrong page.
    tabDept = new QTabWidget;
    tabDept->setObjectName(QStringLiteral("tabDept"));
    tabDept->addTab(buildMissionTab(), QStringLiteral("Mission and Description"));
    tabDept->addTab(buildAddressTab(), QStringLiteral("Address Details"));
    // The SWOT and PEST boxes are made here and not in buildAnalysisTab, because both pages share
    // that function and differ in the members they fill.
    txtStrengths = makeMemo(QStringLiteral("txtStrengths"));
    txtWeaknesses = makeMemo(QStringLiteral("txtWeaknesses"));
    txtOpportunities = makeMemo(QStringLiteral("txtOpportunities"));
    txtThreats = makeMemo(QStringLiteral("txtThreats"));
    pvnStrength = makeNumberBox(QStringLiteral("pvnStrength"), 0, 100);
    pvnWeakness = makeNumberBox(QStringLiteral("pvnWeakness"), 0, 100);
    pvnOpportunity = makeNumberBox(QStringLiteral("pvnOpportunity"), 0, 100);
    pvnThreat = makeNumberBox(QStringLiteral("pvnThreat"), 0, 100);
    tabDept->addTab(buildAnalysisTab({txtStrengths, txtWeaknesses, txtOpportunities, txtThreats},
                                     {pvnStrength, pvnWeakness, pvnOpportunity, pvnThreat},
                                     {"Strengths", "Weaknesses", "Opportunities", "Threats"}),
                    QStringLiteral("SWOT"));
    txtPolitical = makeMemo(QStringLiteral("txtPolitical"));
    txtEnvironment = makeMemo(QStringLiteral("txtEnvironment"));
    txtSocialTwo = makeMemo(QStringLiteral("txtSocialTwo"));
    txtTechnologyTwo = makeMemo(QStringLiteral("txtTechnologyTwo"));
    pvnPolscore = makeNumberBox(QStringLiteral("pvnPolscore"), 0, 100);
    pvnEconscore = makeNumberBox(QStringLiteral("pvnEconscore"), 0, 100);
    pvnSocial = makeNumberBox(QStringLiteral("pvnSocial"), 0, 100);
    pvnTech = makeNumberBox(QStringLiteral("pvnTech"), 0, 100);
    // The three lists are matched by position, whatever the members are called: the second entry
    // puts txtEnvironment and pvnEconscore under the heading Economic.
    tabDept->addTab(buildAnalysisTab({txtPolitical, txtEnvironment, txtSocialTwo, txtTechnologyTwo},
                                     {pvnPolscore, pvnEconscore, pvnSocial, pvnTech},
                                     {"Political", "Economic", "Social", "Technological"}),
                    QStringLiteral("PEST"));
    tabDept->addTab(buildImageTab(), QStringLiteral("Image Files"));
    // The seven headings are in the order of the cells that fillGrids adds, from the process name
    // through the allocated times to the used times. A column moved here must be moved there too.
    grdabc = new Grid({"Process", "Days Alloc", "Hours Alloc", "Mins Alloc", "Days Used", "Hours Used", "Mins Used"},
                      {2490, 990, 990, 990, 990, 990, 990});
    grdabc->setObjectName(QStringLiteral("grdabc"));
    auto *costing = new QWidget;
    (new QVBoxLayout(costing))->addWidget(grdabc);
    tabDept->addTab(costing, QStringLiteral("Activity Based Costing"));
    tabDept->addTab(buildUrlTab(), QStringLiteral("URLs"));
    tabDept->addTab(buildHierarchyTab(), QStringLiteral("Hierarchy"));

    // Boxes and their columns, in the order the display fills them.
    bindColumn(txtfrmDeptShowMission, "objective_id", "No Mission Statement held!");
    // The last argument is the text shown for a null column. It stands in the box only:
    // storeRecord passes on changed boxes, so a null description left as "No description held!" is
    // not written to the table as text.
    bindColumn(txtDeptDesc, "dept_desc", "No description held!");
    bindColumn(txtVorrelURL, "vorrelurl", kNoVorrel);
    bindColumn(txtControledDocFolder, "controlleddocumentpath", kNoVorrel);
    bindColumn(txtWorkingDocFolder, "workingdocumentpath", kNoVorrel);
    bindColumn(cboOrgLayer, "layer_desc", "No department type");
    // The two benefit columns are read by the OnlyOne rule, while useweblogo further down takes
    // AnyButFalse. Keep each rule with its column, as the rule goes with the values held there.
    bindCheck(chkAssignBenefit, DepartmentStore::column("assignbenefit"), CheckRule::OnlyOne);
    bindCheck(chkDeclareBenefit, DepartmentStore::column("declarebenefit"), CheckRule::OnlyOne);
    bindColumn(txtDeptModelPath, "deptmodelpath", kNotHeld);
    // Each entry of kAddressBoxes pairs an object name with a column. findChild returns null for a
    // name it does not find, so renaming a box in a build function means changing its entry in the
    // table as well.
    for (const auto &[box, column] : kAddressBoxes)
        bindColumn(tabDept->findChild<QWidget *>(QLatin1String(box)), QLatin1String(column), kNotHeld);
    bindColumn(txtStrengths, "strengths", "No strengths Background held!");
    bindColumn(txtWeaknesses, "weaknesses", "No weaknesses description held!");
    bindColumn(txtOpportunities, "opportunities", "No opportunities background held!");
    bindColumn(txtThreats, "threats", "No threats background held!");
    bindColumn(ccFore, "forecolour", {});
    bindColumn(ccBack, "backcolour", {});
    bindColumn(pvnStrength, "strengthscore", {});
    bindColumn(pvnWeakness, "weaknessscore", {});
    bindColumn(pvnOpportunity, "opportunityscore", {});
    bindColumn(pvnThreat, "threatscore", {});
    bindColumn(txtPolitical, "political", "No Political Background held!");
    bindColumn(txtEnvironment, "environment", "No Environment description held!");
    // A null path shows as "." in the box. The pictures do not depend on that text, because
    // displayRecord gives showPicture the column value and not the content of the box.
    bindColumn(txtOrgBitMap, "bitmappath", ".");
    bindColumn(txtLocalLogoPath, "locallogopath", ".");
    bindColumn(txtWebLogoPath, "weblogopath", ".");
    bindColumn(txtSocialTwo, "social", "No Social background held!");
    bindColumn(txtTechnologyTwo, "technological", "No Technological background held!");
    bindCheck(chkUseLogo, DepartmentStore::column("useweblogo"), CheckRule::AnyButFalse);
    bindColumn(PVWidth, "intentwide", {});
    bindColumn(PVNHeight, "intentheight", {});
    bindColumn(PVNTop, "intent_loc_x", {});
    bindColumn(PVNLeft, "intent_loc_y", {});
    bindColumn(pvnPolscore, "polscore", {});
    bindColumn(pvnEconscore, "econscore", {});
    bindColumn(pvnSocial, "socialscore", {});
    bindColumn(pvnTech, "techscore", {});

    // Long texts: double-click opens the text editor, F7 checks the spelling while editing.
    for (MemoBox *box : {txtfrmDeptShowMission, txtDeptDesc, txtStrengths, txtWeaknesses, txtOpportunities, txtThreats,
                         txtPolitical, txtEnvironment, txtSocialTwo, txtTechnologyTwo})
        InstallLongTextBox(box, [this] { return isEditing(); });
    // Double-clicks on these three boxes reach eventFilter, which lets the user pick a file. The
    // web logo path is not among them and is typed in.
    for (QLineEdit *box : {txtDeptModelPath, txtOrgBitMap, txtLocalLogoPath})
        box->installEventFilter(this);

    auto *title = new QHBoxLayout;
    title->addWidget(txtDeptTitle, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(tabDept, 1);
    layout->addLayout(createButtonRow({"cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdLocate", "cmdTop",
                                       "cmdPrevious", "cmdNext", "cmdBottom", "cmdQuit"}));
    auto *links = new QHBoxLayout;
    // The object names do not follow the captions: cmdImage opens the processes, cmdImages the
    // images, cmdPrint2 the objectives and cmdExpand the staff. connectLinkButtons looks the
    // buttons up by object name, so a caption can change freely but a name cannot.
    const std::pair<const char *, const char *> linkButtons[] = {
        {"cmdReport", "&Report"}, {"cmdDocument", "Docs"},  {"cmdEMail", "Mail"},       {"cmdModel", "Model"},
        {"cmdDashboard", "Dash"}, {"cmdActual", "Finance"}, {"cmdPrint2", "Objective"}, {"cmdImage", "Process"},
        {"cmdExpand", "Staff"},   {"cmdImages", "Images"},  {"cmdViewMovie", "Demo"},
    };
    for (const auto &[name, caption] : linkButtons)
        links->addWidget(makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this));
    links->addStretch(1);
    layout->addLayout(links);
    // Comes after the buttons of this row and the Visit and Web Site buttons of the tabs have been
    // made. link() passes over a name it cannot find, so an earlier call would leave those buttons
    // dead without any message.
    connectLinkButtons();

    // One handler serves the three grids. The grid is captured by value in each connection, so
    // gridDoubleClicked can tell which of them was hit.
    for (Grid *grid : {grdabc, grdReportsTo, grdReporttedTo})
        connect(grid, &Grid::gridDoubleClick, this,
                [this, grid](int row, int column) { runTrapped([=, this] { gridDoubleClicked(grid, row, column); }); });
    setOpeningSize(this, 11000, 8200);
}

// Sets the member pointers inside the addRow calls, for the constructor to bind afterwards. The
// layout gives the boxes to the page as children and the tab widget takes over the page, so
// nothing made here is deleted by hand.
QWidget *frmDept::buildMissionTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Mission Statement"),
                 txtfrmDeptShowMission = makeMemo(QStringLiteral("txtfrmDeptShowMission")));
    form->addRow(QStringLiteral("Description"), txtDeptDesc = makeMemo(QStringLiteral("txtDeptDesc")));
    cboOrgLayer = new QComboBox;
    cboOrgLayer->setObjectName(QStringLiteral("cboOrgLayer"));
    // An editable box can hold a text outside its list, such as the null text "No department type"
    // or a type that was typed in earlier.
    cboOrgLayer->setEditable(true);
    form->addRow(QStringLiteral("Department Type"), cboOrgLayer);
    auto *checks = new QHBoxLayout;
    checks->addWidget(
        chkAssignBenefit = makeCheckBox(QStringLiteral("chkAssignBenefit"), QStringLiteral("Assign Benefit")));
    checks->addWidget(
        chkDeclareBenefit = makeCheckBox(QStringLiteral("chkDeclareBenefit"), QStringLiteral("Declare Benefit")));
    checks->addStretch(1);
    form->addRow(checks);
    form->addRow(QStringLiteral("Model Path"), txtDeptModelPath = makeLineEdit(QStringLiteral("txtDeptModelPath")));
    return page;
}

QWidget *frmDept::buildAddressTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Contact"), txtContact = makeLineEdit(QStringLiteral("txtContact")));
    // Makes txtAddress1 to txtAddress5, counting names from 1 while i counts from 0. The first row
    // carries the label for the whole block and the other four have none.
    for (int i = 0; i < 5; ++i) {
        txtAddress.append(makeLineEdit(QStringLiteral("txtAddress%1").arg(i + 1)));
        form->addRow(i == 0 ? QStringLiteral("Address Block") : QString(), txtAddress.last());
    }
    form->addRow(QString(), txtPostCode = makeLineEdit(QStringLiteral("txtPostCode")));
    form->addRow(QStringLiteral("Telephone"), txtTelephone = makeLineEdit(QStringLiteral("txtTelephone")));
    form->addRow(QStringLiteral("Fax"), txtFAX = makeLineEdit(QStringLiteral("txtFAX")));
    form->addRow(QStringLiteral("E-Mail"), txtEMail = makeLineEdit(QStringLiteral("txtEMail")));
    form->addRow(QStringLiteral("VAT No"), txtVATNo = makeLineEdit(QStringLiteral("txtVATNo")));
    form->addRow(QStringLiteral("Registration No"),
                 txtRegistrationNo = makeLineEdit(QStringLiteral("txtRegistrationNo")));
    form->addRow(QStringLiteral("SIC Code"), txtSICCode = makeLineEdit(QStringLiteral("txtSICCode")));
    return page;
}

// Lays out label, score and text blocks two to a line, for SWOT as for PEST. The lists belong
// together by position, and scores and labels need at least as many entries as texts, because at()
// does not accept an index past the end.
QWidget *frmDept::buildAnalysisTab(const QList<MemoBox *> &texts, const QList<NumberBox *> &scores,
                                   const QStringList &labels)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < texts.size(); ++i) {
        // A block covers two grid rows and two grid columns. For i = 3 the label goes to row 2,
        // column 2, the score to row 2, column 3, and the text to row 3 across columns 2 and 3.
        // For i = 0 the same sums give rows 0 and 1 and columns 0 and 1.
        grid->addWidget(new QLabel(labels.at(i)), (i / 2) * 2, (i % 2) * 2);
        grid->addWidget(scores.at(i), (i / 2) * 2, (i % 2) * 2 + 1);
        grid->addWidget(texts.at(i), (i / 2) * 2 + 1, (i % 2) * 2, 1, 2);
    }
    return page;
}

QWidget *frmDept::buildImageTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    ccFore = new ColourChooser;
    ccFore->setObjectName(QStringLiteral("ccFore"));
    ccBack = new ColourChooser;
    ccBack->setObjectName(QStringLiteral("ccBack"));
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Fore Colour")), 0, 0);
    grid->addWidget(ccFore, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Back Colour")), 0, 2);
    grid->addWidget(ccBack, 0, 3);
    // Both picture frames get a fixed size of 96 by 72 pixels. showPicture scales to the size of
    // the label, so a large file cannot stretch the page.
    const auto picture = [](const QString &name) {
        auto *label = new QLabel;
        label->setObjectName(name);
        label->setFixedSize(96, 72);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Bitmap")), 1, 0);
    grid->addWidget(txtOrgBitMap = makeLineEdit(QStringLiteral("txtOrgBitMap")), 1, 1, 1, 2);
    grid->addWidget(PVChart = picture(QStringLiteral("PVChart")), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Local Logo Path")), 2, 0);
    grid->addWidget(txtLocalLogoPath = makeLineEdit(QStringLiteral("txtLocalLogoPath")), 2, 1, 1, 2);
    grid->addWidget(PVLocal = picture(QStringLiteral("PVLocal")), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Web Logo Path")), 3, 0);
    grid->addWidget(txtWebLogoPath = makeLineEdit(QStringLiteral("txtWebLogoPath")), 3, 1, 1, 3);
    grid->addWidget(chkUseLogo = makeCheckBox(QStringLiteral("chkUseLogo"),
                                              QStringLiteral("Use Images in Diagrams and Web Vorrel")),
                    4, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Vorrel URL")), 5, 0);
    grid->addWidget(txtVorrelURL = makeLineEdit(QStringLiteral("txtVorrelURL")), 5, 1, 1, 2);
    grid->addWidget(makeButton(QStringLiteral("cmdVorrelEditURL"), QStringLiteral("Visit"), this), 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Top")), 6, 0);
    // The chart position and size boxes are made with limits of -100000 and 100000, so negative
    // values can be entered, unlike the scores, which are made with 0 and 100.
    grid->addWidget(PVNTop = makeNumberBox(QStringLiteral("PVNTop"), -100000, 100000), 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Left")), 6, 2);
    grid->addWidget(PVNLeft = makeNumberBox(QStringLiteral("PVNLeft"), -100000, 100000), 6, 3);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Height")), 7, 0);
    grid->addWidget(PVNHeight = makeNumberBox(QStringLiteral("PVNHeight"), -100000, 100000), 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Org Chart Width")), 7, 2);
    grid->addWidget(PVWidth = makeNumberBox(QStringLiteral("PVWidth"), -100000, 100000), 7, 3);
    // Row 8 is empty and takes the spare height, which keeps the rows above it together at the top
    // of the page.
    grid->setRowStretch(8, 1);
    return page;
}

QWidget *frmDept::buildUrlTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("URL")), 0, 0);
    grid->addWidget(txtDeptURL = makeLineEdit(QStringLiteral("txtDeptURL")), 0, 1);
    grid->addWidget(makeButton(QStringLiteral("cmdURL"), QStringLiteral("Web Site"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Working Documents URL")), 1, 0);
    grid->addWidget(txtWorkingDocFolder = makeLineEdit(QStringLiteral("txtWorkingDocFolder")), 1, 1);
    grid->addWidget(makeButton(QStringLiteral("cmdWorkingDocs"), QStringLiteral("Visit"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Controlled Documents URL")), 2, 0);
    grid->addWidget(txtControledDocFolder = makeLineEdit(QStringLiteral("txtControledDocFolder")), 2, 1);
    grid->addWidget(makeButton(QStringLiteral("cmdControlledDocs"), QStringLiteral("Visit"), this), 2, 2);
    grid->setRowStretch(3, 1);
    return page;
}

// Both grids have a single column that holds a department title. gridDoubleClicked reads the title
// from column 0, so a further column has to go to the right of it.
QWidget *frmDept::buildHierarchyTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    grdReportsTo = new Grid({"Reports To"}, {7890});
    grdReportsTo->setObjectName(QStringLiteral("grdReportsTo"));
    grdReporttedTo = new Grid({"Reported To By"}, {7890});
    grdReporttedTo->setObjectName(QStringLiteral("grdReporttedTo"));
    layout->addWidget(grdReportsTo);
    layout->addWidget(grdReporttedTo);
    return page;
}

// Connects a button, found by its object name, to a handler that runs inside runTrapped. The
// handler is copied into the connection, so the caller may pass a temporary lambda. A name without
// a button is passed over.
void frmDept::link(const char *name, const std::function<void()> &handler)
{
    if (QAbstractButton *b = button(QString::fromLatin1(name)))
        connect(b, &QAbstractButton::clicked, this, [this, handler] { runTrapped(handler); });
}

// The handlers ask for their values at the moment of the click, so the connections are made once
// and still follow the department on screen.
void frmDept::connectLinkButtons()
{
    using namespace DeptLinks;
    using namespace RecordLinks;
    // isOpen comes first, so a closed recordset is not asked for its count. The handlers keep
    // their own copy of this lambda, which holds nothing but the window pointer and so stays
    // usable after this function has returned.
    const auto hasRows = [this] { return handle().isOpen() && handle().recordCount() > 0; };
    // Documents and images open only outside an edit and with at least one row. Mail and model
    // below need a row but are open during an edit too.
    link("cmdDocument", [=, this] {
        if (hasRows() && !isEditing())
            openDocuments(shownValue("dept_title"), "department", Support::reportFault(), StyleInformation, this);
    });
    link("cmdImages", [=, this] {
        if (hasRows() && !isEditing())
            openImages(shownValue("dept_title"), this);
    });
    link("cmdEMail", [=, this] {
        if (hasRows())
            composeMail(shownValue("e_mail"), kNoMailAddress, Support::reportThisFault(), StyleQuestion, this);
    });
    // The web buttons open the value of the record shown, not the text in the box beside them. An
    // address typed during an edit is therefore not the one visited until it has been saved and
    // shown again.
    link("cmdURL", [this] { launchWebPage(shownValue("depturl"), true, this); });
    link("cmdVorrelEditURL", [this] { launchWebPage(shownValue("vorrelurl"), true, this); });
    link("cmdWorkingDocs", [this] { launchWebPage(shownValue("workingdocumentpath"), false, this); });
    link("cmdControlledDocs", [this] { launchWebPage(shownValue("controlleddocumentpath"), false, this); });
    link("cmdViewMovie", [this] { showDemonstration(this); });
    link("cmdModel", [=, this] {
        if (hasRows())
            viewDepartmentModel(shownValue("deptmodelpath"), this);
    });
    link("cmdActual", [this] { openBudget(txtDeptTitle->text(), this); });
    link("cmdDashboard", [this] { openDashboard(shownValue("dept_title"), this); });
    link("cmdReport", [this] { openReports(shownValue("dept_title"), this); });
    link("cmdExpand", [this] { openRelationWindow("frmDeptKeyPeopleShow", shownValue("dept_title")); });
    link("cmdImage", [this] { openRelationWindow("frmDeptProcess", shownValue("dept_title")); });
    link("cmdPrint2", [this] { openRelationWindow("frmDeptObjShow", shownValue("dept_title")); });
}

// Reads the record behind the display and not the boxes, so text that is typed but not saved does
// not appear here, and neither do the null texts. A null column comes back as a null value for the
// caller to test.
QVariant frmDept::shownValue(const QString &column) const
{
    return shownRecord().value(column);
}

// Turns the short column name into the store's own through DepartmentStore::column, so the calls
// in the constructor can use plain names. The bindCheck calls do not pass through here and make
// that conversion themselves.
void frmDept::bindColumn(QWidget *box, const QString &column, const QString &nullText)
{
    bindField(box, DepartmentStore::column(column), nullText);
}

void frmDept::fillLists()
{
    // FillOrgLayer: the four kinds of element; any other text may be typed.
    cboOrgLayer->clear();
    // addItems appends to what is there, so without the clear before it a second call would list
    // the four types twice.
    cboOrgLayer->addItems({"ORGANISATIONAL HEAD", "Internal Dept", "Internal Sub Branch", "Supplier"});
    tabDept->setCurrentIndex(0);
    SetToolTips();
    updateCostingTab();
}

// Asks again whether the costing module is present, so a changed answer reaches the tab without a
// new record being displayed.
void frmDept::activated()
{
    updateCostingTab();
}

// Disables the costing tab without removing it, so the indexes of the tabs after it stay the same.
// fillGrids makes the same module check and leaves grdabc empty when the module is absent.
void frmDept::updateCostingTab()
{
    tabDept->setTabEnabled(kCostingTab, ModulePresent(ModuleId::ActivityCosting));
}

// Fills the window from the row shown. The grids are emptied first because fillGrids only appends;
// otherwise the rows of one department would pile up below those of the department before it.
void frmDept::displayRecord()
{
    const RecordValues &row = shownRecord();
    for (Grid *grid : {grdabc, grdReportsTo, grdReporttedTo})
        grid->clearRows();
    const QVariant title = row.value("dept_title");
    // Only a title that is really held goes into session().strCurrentDept. The other branch
    // changes the box and the caption and nothing in the session.
    if (title.isValid() && !title.isNull()) {
        const QString t = trimSpaces(title.toString());
        txtDeptTitle->setText(t);
        session().strCurrentDept = t;
        setWindowTitle(QStringLiteral("Department Record: ") + t);
    } else {
        txtDeptTitle->setText(kNoTitle);
        setWindowTitle(QStringLiteral("No Department record to display!"));
    }
    fields().show(row);
    showPicture(PVChart, QStringLiteral("Chart Image"), row.value("bitmappath"));
    showPicture(PVLocal, QStringLiteral("Org Image"), row.value("locallogopath"));
    // Passes the title as stored, without the trimming done for the box and the caption. A null
    // title arrives there as an empty string.
    fillGrids(title.toString());
    updateCostingTab();
    showDemoButton();
}

// Browse mode hides the demonstration button; the window offers it again after a display and a load.
void frmDept::showDemoButton()
{
    if (QAbstractButton *movie = button(QStringLiteral("cmdViewMovie"))) {
        movie->setEnabled(true);
        movie->setVisible(true);
    }
}

void frmDept::afterLoad()
{
    showDemoButton();
}

// Empties the label and its tip before anything is tested. Each early return then leaves an empty
// frame, where the picture of the department shown before would otherwise stay.
void frmDept::showPicture(QLabel *picture, const QString &caption, const QVariant &path)
{
    picture->clear();
    picture->setToolTip(QString());
    const QString file = path.toString();
    if (!path.isValid() || path.isNull() || !FileExists(file))
        return;
    // A file can exist and still not load as an image, for example when it is damaged or of an
    // unknown format. The pixmap is null then and the frame stays empty.
    const QPixmap pixmap(file);
    if (pixmap.isNull())
        return;
    // Keeps the proportions within the 96 by 72 label: an image of 960 by 360 becomes 96 by 36. A
    // smaller one is enlarged, so 48 by 36 fills the whole frame.
    picture->setPixmap(pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setToolTip(caption);
}

// Adds to the grids without clearing them, which displayRecord does beforehand. The flag of
// reportingLines picks the direction: true for the departments this one reports to, false for
// those that report to it.
void frmDept::fillGrids(const QString &title)
{
    for (const QString &parent : DepartmentStore::reportingLines(title, true))
        grdReportsTo->addRow({parent});
    for (const QString &child : DepartmentStore::reportingLines(title, false))
        grdReporttedTo->addRow({child});
    for (Grid *grid : {grdReportsTo, grdReporttedTo}) {
        // An empty grid has no cell 0, 0 to select.
        if (grid->rows() > 0)
            grid->setCurrentCell(0, 0);
    }
    // Stands after the two hierarchy grids on purpose of order: they are filled with or without
    // the costing module, and only the process times depend on it.
    if (!ModulePresent(ModuleId::ActivityCosting))
        return;
    for (const ProcessTimeRow &p : DepartmentStore::processTimes(title))
        grdabc->addRow({p.process, p.allocDays, p.allocHours, p.allocMinutes, p.usedDays, p.usedHours, p.usedMinutes});
}

// The costing grid sorts by the column whose heading was hit, and a double-click on its data rows
// does nothing. In the two hierarchy grids a double-click on a row moves the window to the
// department named there.
void frmDept::gridDoubleClicked(Grid *grid, int row, int column)
{
    if (grid == grdabc) {
        if (row == Grid::HeadingRow && grid->rows() > 0)
            grid->sortBy(column);
        return;
    }
    // Only data rows name a department, so a negative row number, like an empty grid, ends the
    // matter here.
    if (grid->rows() == 0 || row < 0)
        return;
    const QString title = trimSpaces(grid->cellText(row, 0));
    // A cell with just "." names no department. During an edit the move is refused as well,
    // because showing another record would overwrite the boxes the user is still changing.
    if (title == QLatin1String(".") || isEditing() || handle().recordCount() == 0)
        return;
    // A result of 0 leaves the window on the department it already shows. Any other result means
    // there is a row to display.
    if (DepartmentStore::findDepartment(title) != 0)
        showCurrentRecord();
    setDefaultMousePointer();
}

void frmDept::clearRecord()
{
    ClearDeptRecord();
}

// Works on the boxes and the caption alone: the stored row and session().strCurrentDept stay as
// they are.
void frmDept::ClearDeptRecord()
{
    txtDeptTitle->setText(kNoTitle);
    setWindowTitle(QStringLiteral(" "));
    // The list type is written out because memo boxes and a combo box have different pointer
    // types, from which the compiler cannot work out a common one.
    for (QWidget *box : std::initializer_list<QWidget *>{txtfrmDeptShowMission, txtDeptDesc, cboOrgLayer})
        setControlText(box, QStringLiteral(" "));
    for (QLineEdit *box : {txtDeptModelPath, txtContact, txtPostCode, txtFAX, txtTelephone, txtEMail, txtDeptURL,
                           txtVATNo, txtRegistrationNo, txtSICCode})
        box->setText(kNotHeld);
    for (QLineEdit *box : std::as_const(txtAddress))
        box->setText(kNotHeld);
    for (MemoBox *box :
         {txtStrengths, txtWeaknesses, txtOpportunities, txtThreats, txtEnvironment, txtSocialTwo, txtTechnologyTwo})
        box->setText(QStringLiteral(" "));
    txtPolitical->setText(QString());
    for (NumberBox *box :
         {pvnStrength, pvnWeakness, pvnOpportunity, pvnThreat, pvnPolscore, pvnEconscore, pvnSocial, pvnTech})
        box->setValue(0);
}

void frmDept::noRecordToShow()
{
    HideDeptButtons();
}

// cmdQuit is not in the list, so a window without a record can still be closed. Names that have no
// button are passed over.
void frmDept::HideDeptButtons()
{
    for (const char *name : {"cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop", "cmdNext", "cmdPrevious",
                             "cmdBottom", "cmdLocate", "cmdReport", "cmdDocument", "cmdEMail", "cmdURL", "cmdModel",
                             "cmdActual", "cmdDashboard", "cmdPrint2", "cmdImage"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
}

void frmDept::beginEdit()
{
    strOldDeptTitle = trimSpaces(txtDeptTitle->text());
}

// Returns true when the save may go on. Only a changed title can be refused here; the remaining
// boxes are not examined.
bool frmDept::validateRecord(bool)
{
    QString title = txtDeptTitle->text();
    // The cleaned title goes back into the box because storeRecord reads it from there. Without
    // this step the save would take the text as it was typed.
    txtDeptTitle->setText(ReplaceSpecialChars(title));
    // Reads the row again, so the title is checked against what is stored now and not just against
    // what was on screen when the edit began.
    const std::optional<DepartmentRecord> now = DepartmentStore::readDepartment(shownRowId());
    if (!now)
        return true; // the save reports the missing row
    const QString stored = now->title();
    const QString wanted = DepartmentStore::storedTitle(title);
    // A save that does not rename the department skips the check of the title. wanted is the title
    // in the form the store would keep it, so the comparison has the shown, the typed and the
    // stored form at hand.
    if (!RenamesRecord(titleAsShown(shownRecord(), QStringLiteral("dept_title"), stored), title, wanted))
        return true;
    // An empty answer means that the title can be used. Any other text is the reason against it
    // and is shown to the user as it stands.
    const QString why = DepartmentStore::titleRefusal(shownRowId(), wanted);
    if (why.isEmpty())
        return true;
    ShowInfo(why, this);
    // The department keeps its title; the other changes can still be saved.
    txtDeptTitle->setText(stored);
    return false;
}

// Changes an existing department and creates none, so the row id it returns is the one it started
// with. The title travels in a field of its own, apart from the values of the bound boxes.
qint64 frmDept::storeRecord(bool)
{
    DepartmentEdit edit;
    edit.title = txtDeptTitle->text();
    // A box left as it was shown keeps its stored value.
    edit.values = fields().changedBoxValues();
    edit.reverseLinksOnTypeChange = true;
    // Gives the store the values the user started from, next to the changed ones.
    edit.shown = shownRecord();
    DepartmentStore::saveDepartment(shownRowId(), edit, windowTitle());
    return shownRowId();
}

void frmDept::recordMoved(Move move)
{
    // Bottom leaves the browse buttons: all four navigation buttons shown.
    if (move == Move::Last)
        setBrowseButtons();
}

QString frmDept::unexpectedErrorMessage() const
{
    return Support::reportFault();
}

void frmDept::locateRecord()
{
    // Nothing chosen: the department shown stays.
    if (!pickRecordToLocate(QStringLiteral("departments"), QStringLiteral(" ")).isEmpty())
        showCurrentRecord();
}

void frmDept::deleteDepartment()
{
    deleteShownRecord();
}

// The department is purged by its title, so a row with a null title is left alone. The result is
// true in both cases.
bool frmDept::deleteOwnWay()
{
    // While the purge's question is open only Close is offered.
    SetEditMode(this);
    // Has to come after SetEditMode, which sets the buttons for an edit; hidden before that call,
    // these two could be shown again.
    for (const char *name : {"cmdSave", "cmdCancel"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    const QVariant title = shownValue("dept_title");
    if (title.isValid() && !title.isNull())
        PurgeDepartment(title.toString());
    return true;
}

// Returning true keeps the double-click from the line edit, which would otherwise select the word
// under the mouse. That holds outside an edit too, when pickPath does nothing. Other events go on
// to RecordWindow.
bool frmDept::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            runTrapped([this, box] { pickPath(box); });
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

// Lets the user choose a file for one of the path boxes, during an edit only. The texts set at the
// start serve the chart bitmap; the model box replaces title and filter, and the local logo box
// accepts JPEG and GIF files besides bitmaps.
void frmDept::pickPath(QLineEdit *box)
{
    if (!isEditing())
        return;
    QString title = QStringLiteral("Chart Bitmap");
    QString filter = QStringLiteral("Bitmap (*.bmp)");
    if (box == txtDeptModelPath) {
        title = QStringLiteral("Open Organisation Model");
        filter = QStringLiteral("Models (*.mdb)");
    } else if (box == txtLocalLogoPath) {
        filter = QStringLiteral("Bitmap (*.bmp);; JPEG (*.jpg);; GIF (*.gif)");
    }
    const QString chosen = QFileDialog::getOpenFileName(this, title, QString(), filter);
    // A cancelled dialog returns an empty string, and the box then keeps its path. Qt returns
    // paths with forward slashes, so on Windows C:/maps/a.bmp is put in the box as C:\maps\a.bmp.
    if (!chosen.isEmpty())
        box->setText(QDir::toNativeSeparators(chosen));
}

// Looks up buttons and uses the box pointers, so it can run only after the constructor has made
// them; fillLists calls it.
void frmDept::SetToolTips()
{
    const QString e1 = QStringLiteral("Double left click to load a text expander. ");
    const QString e2 = QStringLiteral("Shift F7 to spell check. ");
    // p and s are half sentences that the next entry of the list completes: p is followed by "SWOT
    // is external. " and s by "PEST is internal. ". They end in a space but still get a line break
    // from tipLines.
    const QString p = QStringLiteral("It is recommended that PEST is an internal assessment while ");
    const QString s = QStringLiteral("It is recommended that SWOT is an external assessment while ");
    // The return type is spelled out as QWidget so that buttons and boxes can stand in the same
    // table of tips.
    const auto b = [this](const char *name) -> QWidget * { return button(QString::fromLatin1(name)); };
    AttachBalloonTips({
        {b("cmdQuit"), "Left click to close down this screen"},
        {b("cmdDelete"), "Left click to delete the current department"},
        {b("cmdSave"), "Left click to save the current edit operation"},
        {b("cmdCancel"), "Left click to cancel the current edit operation"},
        {b("cmdEdit"), tipLines({"To edit the current department record left click here", "",
                                 "You can add departments only through the Organisation Modelling pad."})},
        {b("cmdTop"), "Left click to move to the first department record"},
        {b("cmdNext"), "Left click to move to the next department record"},
        {b("cmdPrevious"), "Left click to move to the previous department record"},
        {b("cmdBottom"), "Left click to move to the last department record"},
        {b("cmdLocate"), "Left click to search the departments list"},
        {b("cmdReport"), "Left click to select report options"},
        {b("cmdDocument"), "Left click to load related document library"},
        {b("cmdActual"), "Left click to load related finance data (Add on must be installed)"},
        {b("cmdDashboard"), "Left click to load related scorecard data (Add on must be installed)"},
        {b("cmdPrint2"), "Left click to load objective list"},
        {b("cmdImage"), "Left click to load related process library"},
        {b("cmdModel"), "Left click to load department model (if created)"},
        {b("cmdExpand"), "Left click to view Key Personnel list"},
        {b("cmdViewMovie"), "Left click to view on line demo (Flash Player required)"},
        {txtDeptTitle, "Current Department Title"},
        {cboOrgLayer, "Organisation Element types"},
        {txtDeptModelPath,
         tipLines({"If a separate model for the displayed Department has been created,",
                   "and the path to it is displayed here, the model button can be used ", "to display it. ", "",
                   "When editing, double left click to load a navigation window to find ",
                   "a model path to insert into this field. "})},
        {txtfrmDeptShowMission, tipLines({"Record deparmental mission statement details here,",
                                          "departmental missions should be drawn from the main ",
                                          "organisation mission and should be supported by objectives. ", "", e1, e2})},
        {txtDeptDesc, tipLines({"Record deparmental description details here,",
                                "describe role and principle functions, relate to mission. ", "", e1, e2})},
        {txtPolitical,
         tipLines({"Record deparmental political (small p) background here,",
                   "it is recommended that PEST is an internal assessment while ", "SWOT is external. ", "", e1, e2})},
        {txtEnvironment, tipLines({"Record deparmental economic background here, relate to Finance screens. ", p,
                                   "SWOT is external. ", "", e1, e2})},
        {txtSocialTwo, tipLines({"Record deparmental social background here, relate to Finance screens. ", p,
                                 "SWOT is external. ", "", e1, e2})},
        {txtTechnologyTwo, tipLines({"Record deparmental technological background here. ",
                                     "If you have the IS/IT module fitted, relate this to modelled systems ", p,
                                     "SWOT is external. ", "", e1, e2})},
        {txtStrengths, tipLines({"Record deparmental strengths here. ", s, "PEST is internal. ", "", e1, e2})},
        {txtWeaknesses, tipLines({"Record deparmental weaknesses here. ", s, "PEST is internal. ", "", e1, e2})},
        {txtOpportunities, tipLines({"Record deparmental opportunities here. ", s, "PEST is internal. ", "", e1, e2})},
        {txtThreats, tipLines({"Record deparmental threats here. ", s, "PEST is internal. ", "", e1, e2})},
    });
}

} // namespace zerv

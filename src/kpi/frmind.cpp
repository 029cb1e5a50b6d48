/*
 * Shows one KPI record across six tabs and lets the user browse, add, edit, delete and locate
 * records, with popup menus, reports, documents and measure screens reached from it. The
 * constructor builds the widgets first and then binds and wires them, because the later steps copy
 * the pointers that the tab builders fill in. A record reaches the boxes through displayRecord,
 * partly by the base window's field bindings and partly by hand. For the hand-filled boxes,
 * rememberShown notes what was displayed and collectValues compares against that note when saving,
 * so a default standing in for a Null is not written back. The editing state held by RecordWindow
 * steers tab changes, grid events and the question asked on leaving the window.
 */
#include "kpi/frmind.h"
#include "kpi/kpigridlinks.h"

#include "forms/analogmeter.h"
#include "forms/buttonmodes.h"
#include "forms/colourchooser.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/navigation.h"
#include "forms/popupmenus.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "kpi/kpistatusimage.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "model/selection.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The caption of the KPI of that name, as shown and as audit rows name the window.
QString kpiCaption(const QString &name)
{
    return QStringLiteral("Indicator Description ") + trimSpaces(name);
}

const QString kCaption = QStringLiteral("Travonel, Indicators");
const QString kNoName = QStringLiteral("No Name Held On Record!");
const QString kTableStatus = QStringLiteral("Current Table: KPIs ");
// The low byte is red, the next green and the next blue, so kYellow is kRed plus kGreen. Qt's QRgb
// has red and blue the other way round, so these values have to go through ColourChooser rather
// than straight into a QColor.
constexpr qint32 kGreen = 0x0000FF00;
constexpr qint32 kRed = 0x000000FF;
constexpr qint32 kYellow = 0x0000FFFF;

// An editable box whose typed text is not added to its list. It has no parent at first; the layout
// it is put into hands it to the page that owns it.
QComboBox *makeCombo(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    sizeByWidestRows(box);
    return box;
}

DateCombo *makeDate(const QString &name)
{
    auto *box = new DateCombo;
    box->setObjectName(name);
    return box;
}

// Refills a list; the text the box shows stays.
void refill(QComboBox *box, const QStringList &items)
{
    // The text is read first because clear() also empties the edit line of an editable combo box.
    const QString shown = box->currentText();
    box->clear();
    box->addItems(items);
    // Adding items to an empty combo box selects the first one and shows it. Taking the selection
    // away again empties the edit line, so the saved text has to go back last. With "Sales" shown
    // and a new list of "Admin" and "Stores", the box ends with "Sales" and no selected row, even
    // though the list does not hold it.
    box->setCurrentIndex(-1);
    box->setEditText(shown);
}

// An invalid variant and a null one count alike. Zero, false and an empty text that is not null
// are real values here and do not get a fallback.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// No line break follows the last part, so text added after the result carries on from it unless it
// brings its own break, as the tail in ShowScreenTips does.
QString lines(const QStringList &parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

} // namespace

// The six title boxes have to exist before the tab builders run, since each builder places its own
// into a layout without creating it.
frmInd::frmInd(QWidget *parent)
    : RecordWindow(session().rsKPIs, QStringLiteral("frmInd"), parent)
{
    setWindowTitle(kCaption);
    setTableStatus(kTableStatus);
    setIndexName(QStringLiteral("name"));

    // This is the one title box the user types in; validateRecord and storeRecord read the title
    // from here. It is made before setCancelAudit, which takes the pointer.
    txtfrmIndKPIName1 = makeLineEdit(QStringLiteral("txtfrmIndKPIName1"), TitleLimit);
    setCancelAudit(QStringLiteral("KPIs"), txtfrmIndKPIName1);
    setCancelledAddShowsFirst(true);
    for (auto [box, name] : {std::pair{&txtfrmIndKPIName2, "txtfrmIndKPIName2"},
                             {&txtfrmIndKPIName3, "txtfrmIndKPIName3"},
                             {&txtfrmIndKPIName4, "txtfrmIndKPIName4"},
                             {&txtfrmIndKPIName5, "txtfrmIndKPIName5"},
                             {&txtfrmIndKPIName6, "txtfrmIndKPIName6"}}) {
        *box = makeLineEdit(QString::fromLatin1(name));
        // The other five repeat the title on the later pages. Their numbers do not follow the
        // tabs: 2 is on the information tab, 3 and 5 are on the two risk pages, 4 is on the
        // objectives tab and 6 is on the scoring tab. The gauge tab has none.
        keepReadOnly(*box);
    }

    // The order of these addTab calls has to agree with DescriptionTab and ObjectivesTab, which
    // are used as tab positions. The tab handler in wireCommands also compares with "up to
    // ObjectivesTab", so a tab inserted in front of it changes which tabs read the record again.
    tabfrmInd = new QTabWidget;
    tabfrmInd->setObjectName(QStringLiteral("tabfrmInd"));
    tabfrmInd->addTab(buildDescriptionTab(), QStringLiteral("Indicator Description"));
    tabfrmInd->addTab(buildInformationTab(), QStringLiteral("Information Definition"));
    tabfrmInd->addTab(buildRiskTab(), QStringLiteral("Risk Analysis and Links"));
    tabfrmInd->addTab(buildObjectivesTab(), QStringLiteral("Supported Objectives"));
    tabfrmInd->addTab(buildScoringTab(), QStringLiteral("Scoring Guide"));
    tabfrmInd->addTab(buildGaugeTab(), QStringLiteral("Gauge Configuration"));

    shpDelete = makeDeletedMarker();
    // Placed above the tabs rather than on one of them, so the small status picture stays in view
    // whichever tab is open.
    pvBitMap = new QLabel;
    pvBitMap->setObjectName(QStringLiteral("pvBitMap"));
    pvBitMap->setFixedSize(32, 32);
    pvBitMap->setAlignment(Qt::AlignCenter);

    auto *top = new QHBoxLayout;
    top->addWidget(shpDelete);
    top->addStretch(1);
    top->addWidget(pvBitMap);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabfrmInd, 1);
    layout->addLayout(createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdLocate", "cmdTop",
                                       "cmdPrevious", "cmdNext", "cmdBottom", "cmdQuit"}));
    auto *more = new QHBoxLayout;
    const std::pair<const char *, const char *> others[] = {{"cmdReport", "&Report"},
                                                            {"cmdDocument", "Docs"},
                                                            {"cmdIntRes", "Int Res"},
                                                            {"cmdInternalScore", "Int Score"},
                                                            {"cmdExtResults", "Ext Res"},
                                                            {"cmdExternalScore", "Ext Score"}};
    // The handlers find these buttons by object name. wireCommands and SetMeasureButtons use the
    // four measure buttons without testing the lookup, so a name changed here has to change there
    // too.
    for (const auto &[name, caption] : others)
        more->addWidget(makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this));
    more->addStretch(1);
    layout->addLayout(more);

    bindBoxes();
    wireGrids();
    wireCommands();
    setOpeningSize(this, 11400, 8400);
}

// Each box is stored in its member within the same expression that places it. The layout makes the
// page its parent, so the page owns the boxes and the members just point at them.
QWidget *frmInd::buildDescriptionTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("KPI Title")), 0, 0);
    grid->addWidget(txtfrmIndKPIName1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Effective Date")), 1, 0);
    grid->addWidget(cboEffectiveDate = makeDate(QStringLiteral("cboEffectiveDate")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("End Date")), 1, 2);
    grid->addWidget(cboEndDate = makeDate(QStringLiteral("cboEndDate")), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Sponsor Department")), 2, 0);
    grid->addWidget(cmbfrmIndDeptTitle = makeCombo(QStringLiteral("cmbfrmIndDeptTitle")), 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Scorecard Perspective")), 3, 0);
    grid->addWidget(cmbfrmIndQuadrant = makeCombo(QStringLiteral("cmbfrmIndQuadrant")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Lead/Lag")), 3, 2);
    grid->addWidget(cboType = makeCombo(QStringLiteral("cboType")), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description/Aim")), 4, 0);
    grid->addWidget(txtfrmIndAim = makeMemo(QStringLiteral("txtfrmIndAim")), 4, 1, 1, 3);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkEFQM = makeCheckBox(QStringLiteral("chkEFQM"), QStringLiteral("Survey")));
    checks->addWidget(chkInternal = makeCheckBox(QStringLiteral("chkInternal"), QStringLiteral("Internal")));
    checks->addWidget(chkBenchmarked = makeCheckBox(QStringLiteral("chkBenchmarked"), QStringLiteral("Benchmarked")));
    checks->addWidget(chkCustomer = makeCheckBox(QStringLiteral("chkCustomer"), QStringLiteral("Customer")));
    checks->addWidget(chkPeople = makeCheckBox(QStringLiteral("chkPeople"), QStringLiteral("People")));
    checks->addWidget(chkSociety = makeCheckBox(QStringLiteral("chkSociety"), QStringLiteral("Society")));
    checks->addStretch(1);
    grid->addLayout(checks, 5, 0, 1, 4);
    // Neither this picture nor the meter below has a column bound to it. displayRecord chooses the
    // picture from the stored status, and showMeters draws the meter from the boxes of the gauge
    // tab.
    picCurrentStatus = new QLabel;
    picCurrentStatus->setObjectName(QStringLiteral("picCurrentStatus"));
    picCurrentStatus->setFixedSize(48, 48);
    picCurrentStatus->setAlignment(Qt::AlignCenter);
    rdgIndicator = new AnalogMeter;
    rdgIndicator->setObjectName(QStringLiteral("rdgIndicator"));
    grid->addWidget(picCurrentStatus, 6, 0, Qt::AlignTop);
    grid->addWidget(rdgIndicator, 6, 1, 1, 3);
    return page;
}

QWidget *frmInd::buildInformationTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("KPI Title")), 0, 0);
    grid->addWidget(txtfrmIndKPIName2, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Method of Calculation and Data Sources")), 1, 0);
    grid->addWidget(txtIndFormula = makeMemo(QStringLiteral("txtIndFormula")), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Target")), 2, 0);
    grid->addWidget(txtfrmIndAverage = makeLineEdit(QStringLiteral("txtfrmIndAverage")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Expressed As")), 2, 2);
    grid->addWidget(txtfrmIndExpressedAs = makeLineEdit(QStringLiteral("txtfrmIndExpressedAs")), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Best Case")), 3, 0);
    grid->addWidget(txtfrmIndUpperTolerance = makeLineEdit(QStringLiteral("txtfrmIndUpperTolerance")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Worst Case")), 3, 2);
    grid->addWidget(txtfrmIndLowerTolerance = makeLineEdit(QStringLiteral("txtfrmIndLowerTolerance")), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Measurement Technique")), 4, 0);
    grid->addWidget(cmbfrmIndTechnique = makeCombo(QStringLiteral("cmbfrmIndTechnique")), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Measurement Period/Series")), 4, 2);
    grid->addWidget(cmbfrmIndSeries = makeCombo(QStringLiteral("cmbfrmIndSeries")), 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Supporting Analysis Group")), 5, 0);
    grid->addWidget(cboAnalysisGroup = makeCombo(QStringLiteral("cboAnalysisGroup")), 5, 1);
    grid->addWidget(chkfrmIndThreshold = makeCheckBox(QStringLiteral("chkfrmIndThreshold"),
                                                      QStringLiteral("Threshold")),
                    5, 2);
    // This box and the next stand for the single column recordasscore. bindBoxes makes them
    // exclude each other and manualValue turns the pair back into one flag, so neither is bound to
    // a field on its own.
    grid->addWidget(chkRecordInstance = makeCheckBox(QStringLiteral("chkRecordInstance"),
                                                     QStringLiteral("Record as \"Quantative\"")),
                    6, 0);
    grid->addWidget(chkRecordScore = makeCheckBox(QStringLiteral("chkRecordScore"),
                                                  QStringLiteral("Record as \"Qualitiative\"")),
                    6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Anticipated Minimum")), 7, 0);
    grid->addWidget(txtAnticipatedMinimum = makeLineEdit(QStringLiteral("txtAnticipatedMinimum")), 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Anticipated Maximum")), 7, 2);
    grid->addWidget(txtAnticipatedMaximum = makeLineEdit(QStringLiteral("txtAnticipatedMaximum")), 7, 3);
    return page;
}

// The two pages sit in a tab widget of their own. Switching between them does not reach the
// handler on tabfrmInd, so it neither reads the record again nor touches an edit.
QWidget *frmInd::buildRiskTab()
{
    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("tabRiskPages"));
    auto *links = new QWidget;
    auto *grid = new QGridLayout(links);
    grid->addWidget(new QLabel(QStringLiteral("KPI Title")), 0, 0);
    grid->addWidget(txtfrmIndKPIName3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Risk Analysis")), 1, 0);
    grid->addWidget(txtfrmIndBadnessCheck = makeMemo(QStringLiteral("txtfrmIndBadnessCheck")), 1, 1);
    // This grid lists the parents of the KPI shown, and grdKPIParent below lists its children, as
    // the headings say and as FillGrids fills them. The member names read the other way round, so
    // go by the headings when changing either.
    grdChildKPI = makeGrid(QStringLiteral("grdChildKPI"), {"Parent KPIs", "Quadrant"}, {3600, 1800});
    grdKPIParent = makeGrid(QStringLiteral("grdKPIParent"), {"Child KPI's", "Quadrant"}, {3600, 1800});
    auto *kpis = new QHBoxLayout;
    kpis->addWidget(grdChildKPI);
    kpis->addWidget(grdKPIParent);
    grid->addLayout(kpis, 2, 0, 1, 2);
    pages->addTab(links, QStringLiteral("Risk and KPI Links"));

    auto *use = new QWidget;
    auto *useGrid = new QGridLayout(use);
    useGrid->addWidget(new QLabel(QStringLiteral("KPI Title")), 0, 0);
    useGrid->addWidget(txtfrmIndKPIName5, 0, 1);
    grdInformationDelivery = makeGrid(QStringLiteral("grdInformationDelivery"), {" Department Scorecard Appearances"},
                                      {5400});
    grdInformationCollection = makeGrid(QStringLiteral("grdInformationCollection"), {"Process Data Collection Points"},
                                        {5400});
    auto *grids = new QHBoxLayout;
    grids->addWidget(grdInformationDelivery);
    grids->addWidget(grdInformationCollection);
    useGrid->addLayout(grids, 1, 0, 1, 2);
    pages->addTab(use, QStringLiteral("Delivery and Collection"));

    auto *page = new QWidget;
    (new QVBoxLayout(page))->addWidget(pages);
    return page;
}

QWidget *frmInd::buildObjectivesTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("KPI Title")), 0, 0);
    grid->addWidget(txtfrmIndKPIName4, 0, 1);
    grid->addWidget(grdObjective = makeGrid(QStringLiteral("grdObjective"), {"Objective Title"}, {7200}), 1, 0, 1, 2);
    return page;
}

QWidget *frmInd::buildScoringTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("KPI Title")), 0, 0);
    grid->addWidget(txtfrmIndKPIName6, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Next Reporting Date")), 1, 0);
    grid->addWidget(cboNextReportDate = makeDate(QStringLiteral("cboNextReportDate")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current Status")), 1, 2);
    // Its three choices are filled by FillTechnique. Picking another status here does not change
    // the pictures, which follow the stored status the next time the record is displayed.
    grid->addWidget(cboCurrentStatus = makeCombo(QStringLiteral("cboCurrentStatus")), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Scoring Guidelines")), 2, 0);
    grid->addWidget(txtScoreInstructions = makeMemo(QStringLiteral("txtScoreInstructions")), 2, 1, 1, 3);
    return page;
}

// Three meters share the three colours, but each takes its bands from its own pair of boxes. The
// first pair drives rdgIndicator, which is on the description tab; the Upper and Lower pairs drive
// the two meters on this page.
QWidget *frmInd::buildGaugeTab()
{
    const auto number = [](const char *name) { return makeNumberBox(QString::fromLatin1(name), -1e9, 1e9, 2); };
    const auto chooser = [](const char *name) {
        auto *c = new ColourChooser;
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("tabGaugePages"));
    auto *gauges = new QWidget;
    auto *grid = new QGridLayout(gauges);
    grid->addWidget(new QLabel(QStringLiteral("Target Start")), 0, 0);
    grid->addWidget(pvnMeanStart = number("pvnMeanStart"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Target Finish")), 0, 2);
    grid->addWidget(pvnUpperStart = number("pvnUpperStart"), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Upper Gauge Target Start")), 1, 0);
    grid->addWidget(pvnUpperMeanStart = number("pvnUpperMeanStart"), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Upper Gauge Target Finish")), 1, 2);
    grid->addWidget(pvnUpperUpperStart = number("pvnUpperUpperStart"), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Lower Gauge Target Start")), 2, 0);
    grid->addWidget(pvnLowerMeanStart = number("pvnLowerMeanStart"), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Lower Gauge Target Finish")), 2, 2);
    grid->addWidget(pvnLowerUpperStart = number("pvnLowerUpperStart"), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Upper Trigger")), 3, 0);
    // The two triggers are saved with the record but take no part in drawing: showMeters does not
    // read them, and bindBoxes does not connect them to it.
    grid->addWidget(pvnUpperTrigger = number("pvnUpperTrigger"), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Lower Trigger")), 3, 2);
    grid->addWidget(pvnLowerTrigger = number("pvnLowerTrigger"), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Min Colour")), 4, 0);
    grid->addWidget(colMin = chooser("colMin"), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Target Colour")), 4, 2);
    grid->addWidget(colAverage = chooser("colAverage"), 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Max Colour")), 5, 0);
    grid->addWidget(colMax = chooser("colMax"), 5, 1);
    rdgUpper = new AnalogMeter;
    rdgUpper->setObjectName(QStringLiteral("rdgUpper"));
    rdgLower = new AnalogMeter;
    rdgLower->setObjectName(QStringLiteral("rdgLower"));
    grid->addWidget(rdgLower, 6, 0, 1, 2);
    grid->addWidget(rdgUpper, 6, 2, 1, 2);
    grid->addWidget(chkPublicScore = makeCheckBox(QStringLiteral("chkPublicScore"),
                                                  QStringLiteral("Allow Public Score Recording")),
                    7, 0, 1, 2);
    grid->addWidget(chkThisIsATopLevelIndicator = makeCheckBox(QStringLiteral("chkThisIsATopLevelIndicator"),
                                                               QStringLiteral("This Is A Top Level Indicator")),
                    7, 2, 1, 2);
    pages->addTab(gauges, QStringLiteral("Gauges"));

    auto *images = new QWidget;
    auto *form = new QFormLayout(images);
    // Besides typing, a double-click on one of the three path boxes opens a file dialog; see
    // eventFilter.
    form->addRow(QStringLiteral("Upper Image"), txtUpperImage = makeLineEdit(QStringLiteral("txtUpperImage")));
    form->addRow(QStringLiteral("Achieveable Mean Image"),
                 txtAverageImage = makeLineEdit(QStringLiteral("txtAverageImage")));
    form->addRow(QStringLiteral("Lower Image"), txtLowerImage = makeLineEdit(QStringLiteral("txtLowerImage")));
    form->addRow(chkUseMyImages = makeCheckBox(QStringLiteral("chkUseMyImages"),
                                               QStringLiteral("Use these images to indicate status")));
    pages->addTab(images, QStringLiteral("Status Images"));

    auto *page = new QWidget;
    (new QVBoxLayout(page))->addWidget(pages);
    return page;
}

// Ties boxes to columns for the base window's field handling. Dates, numbers, colours and the
// record-as pair are left out on purpose: displayRecord fills them and rememberShown and
// collectValues track them. A new box of those kinds belongs in those three methods instead.
void frmInd::bindBoxes()
{
    // Takes a column's rule from KpiStore, so that the box and the store treat the text alike. A
    // column that KpiStore does not know, or one with another rule, is bound as it is, with width
    // 0.
    const auto def = [](const QString &column) {
        const KpiColumn *c = KpiStore::column(column);
        FieldBindingDef s{column, FieldRule::AsIs, 0, {}};
        if (c && c->rule == KpiRule::CutTrim) {
            s.rule = FieldRule::CutTrim;
            // The width goes along only with the cut-and-trim rule; the yes/no and as-is rules
            // keep 0.
            s.width = c->width;
        } else if (c && c->rule == KpiRule::Flag) {
            s.rule = FieldRule::YesNo;
        }
        return s;
    };
    // What a Null field shows, in the order the display fills the boxes.
    const std::tuple<QWidget *, const char *, const char *, bool> texts[] = {
        {cmbfrmIndDeptTitle, "dept_title", "No Sponsor Held On Record", false},
        {cmbfrmIndQuadrant, "quadrant", "No Quadrant", true},
        {cboType, "Type", "?", false},
        {txtfrmIndAim, "aim", "No Aim Held On Record", false},
        {txtScoreInstructions, "scoreinstructions", "?", false},
        {txtUpperImage, "upperscoreimage", "?", false},
        {txtLowerImage, "lowerscoreimage", "?", false},
        {txtAverageImage, "averagescoreimage", "?", false},
        {cboCurrentStatus, "currentstatus", "Select", true},
        {txtIndFormula, "Formula", "No Calculation Method Held On Record", false},
        {txtfrmIndAverage, "Average", "0", false},
        {txtfrmIndUpperTolerance, "upper_tolerance", "0", false},
        {txtfrmIndLowerTolerance, "lower_tolerance", "0", false},
        {txtfrmIndExpressedAs, "expressed_as", " ", false},
        {txtfrmIndBadnessCheck, "badness_check", "No Validation Check On Record", false},
        {cmbfrmIndTechnique, "technique", " ", false},
        {cmbfrmIndSeries, "series", " ", false},
        {cboAnalysisGroup, "AnalysisGroup", "No Associated Analysis Group", false},
        {txtAnticipatedMinimum, "anticipatedminimum", "0", false},
        {txtAnticipatedMaximum, "anticipatedmaximum", "0", false},
    };
    // Only quadrant and currentstatus are shown trimmed. The null text is for display: an aim that
    // is Null shows "No Aim Held On Record", and while the user leaves it alone it is not among
    // the changed box values that collectValues picks up.
    for (const auto &[box, column, nullText, trimmed] : texts)
        bindField(box, def(QString::fromLatin1(column)), QString::fromLatin1(nullText)).trimShown = trimmed;
    // Ticked for any value but false; the threshold only when true.
    for (const auto &[box, column] : {std::pair<QCheckBox *, const char *>{chkEFQM, "efqm"},
                                      {chkInternal, "internal"},
                                      {chkBenchmarked, "benchmarked"},
                                      {chkSociety, "society"},
                                      {chkCustomer, "customer"},
                                      {chkPeople, "people"},
                                      {chkThisIsATopLevelIndicator, "thisisatoplevelindicator"},
                                      {chkPublicScore, "publicscore"},
                                      {chkUseMyImages, "usemyimages"}})
        bindCheck(box, def(QString::fromLatin1(column)), CheckRule::AnyButFalse);
    bindCheck(chkfrmIndThreshold, def(QStringLiteral("threshold")), CheckRule::OnlyOne);

    // The editing state is passed as a function because this setup runs once, while the state
    // changes many times during the life of the window.
    for (MemoBox *box : {txtfrmIndAim, txtIndFormula, txtfrmIndBadnessCheck, txtScoreInstructions})
        InstallLongTextBox(box, [this] { return isEditing(); });
    // Sends the events of the three image path boxes through eventFilter, which waits for a
    // double-click.
    for (QLineEdit *box : {txtUpperImage, txtAverageImage, txtLowerImage})
        box->installEventFilter(this);

    // The record-as boxes exclude each other; both may be unticked.
    connect(chkRecordInstance, &QCheckBox::toggled, this, [this](bool on) {
        // Acts on ticking only. Without this test, ticking one box would untick the other, whose
        // signal would then untick the first again, and the user's tick would be lost.
        if (on)
            chkRecordScore->setChecked(false);
    });
    connect(chkRecordScore, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkRecordInstance->setChecked(false);
    });
    // The meters follow the bands and colours as they are typed.
    for (NumberBox *box :
         {pvnMeanStart, pvnUpperStart, pvnUpperMeanStart, pvnUpperUpperStart, pvnLowerMeanStart, pvnLowerUpperStart})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { showMeters(); });
    // Choosing a colour redraws all three meters, since they share the colours.
    for (ColourChooser *chooser : {colMin, colMax, colAverage})
        connect(chooser, &ColourChooser::colourChosen, this, [this] { showMeters(); });
}

// Connects the double-click, print and key events of the five grids. Each print takes its heading
// from the title box on the same page as the grid, which is why the two risk pages pass different
// boxes.
void frmInd::wireGrids()
{
    for (Grid *grid : {grdChildKPI, grdKPIParent}) {
        connect(grid, &Grid::gridDoubleClick, this,
                [this, grid](int row, int) { runTrapped([=, this] { kpiGridEvent(grid, row); }); });
        connect(grid, &Grid::printRequest, this, [this, grid] { printGrid(grid, txtfrmIndKPIName3); });
    }
    connect(grdObjective, &Grid::gridDoubleClick, this,
            [this](int row, int) { runTrapped([=, this] { objectiveGridEvent(row); }); });
    connect(grdObjective, &Grid::printRequest, this, [this] { printGrid(grdObjective, txtfrmIndKPIName4); });
    connect(grdInformationCollection, &Grid::gridDoubleClick, this,
            [this](int row, int) { runTrapped([=, this] { collectionGridEvent(row); }); });
    // The true marks a double-click, for which deliveryGridEvent also wants a live department. The
    // keyboard route below passes false.
    connect(grdInformationDelivery, &Grid::gridDoubleClick, this,
            [this](int row, int) { runTrapped([=, this] { deliveryGridEvent(row, true); }); });
    for (Grid *grid : {grdInformationCollection, grdInformationDelivery})
        connect(grid, &Grid::printRequest, this, [this, grid] { printGrid(grid, txtfrmIndKPIName5); });
    // Ctrl+Page Down acts on the row of the current cell; any other shift state does nothing.
    for (Grid *grid : {grdChildKPI, grdKPIParent, grdObjective, grdInformationCollection, grdInformationDelivery}) {
        connect(grid, &Grid::gridKeyPress, this, [this, grid](int key, Qt::KeyboardModifiers modifiers) {
            // The modifiers have to equal Ctrl exactly, so Ctrl+Shift+Page Down is ignored. A
            // negative current row means that there is no current cell to act on.
            if (key != Qt::Key_PageDown || modifiers != Qt::ControlModifier || grid->currentRow() < 0)
                return;
            // The row is read once and copied into the handler, so the action stays with the row
            // on which the key was pressed.
            const int row = grid->currentRow();
            runTrapped([=, this] {
                // The last branch takes whatever is not named before it, which today means the two
                // KPI grids. A further grid added to the loop needs a branch of its own, or its
                // first column would be taken for a KPI name.
                if (grid == grdObjective)
                    objectiveGridEvent(row);
                else if (grid == grdInformationCollection)
                    collectionGridEvent(row);
                else if (grid == grdInformationDelivery)
                    deliveryGridEvent(row, false);
                else
                    kpiGridEvent(grid, row);
            });
        });
    }
}

void frmInd::wireCommands()
{
    // A name without a button is passed over. The handler is copied into the connection, because
    // the function passed in is gone once this call returns.
    const auto link = [this](const char *name, const std::function<void()> &handler) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { runTrapped(handler); });
    };
    link("cmdReport", [this] { openReport(); });
    link("cmdDocument", [this] { openDocuments(); });
    // The four measure buttons differ only in the method name handed to runMeasure.
    link("cmdIntRes", [this] { runMeasure(QStringLiteral("ShowInternalResults")); });
    link("cmdInternalScore", [this] { runMeasure(QStringLiteral("RecordInternalScores")); });
    link("cmdExtResults", [this] { runMeasure(QStringLiteral("ShowExternalResults")); });
    link("cmdExternalScore", [this] { runMeasure(QStringLiteral("ShowExternalScoring")); });

    // Runs on tab changes made by the user and on those made by code. While editing it must not
    // read the record again, as that would overwrite what was typed.
    connect(tabfrmInd, &QTabWidget::currentChanged, this, [this](int tab) {
        if (isEditing()) {
            // The objectives are not shown while adding or editing; what was typed stays.
            if (tab == ObjectivesTab)
                tabfrmInd->setCurrentIndex(DescriptionTab);
            return;
        }
        // Outside an edit, opening one of the first four tabs reads the record again, so the page
        // follows changes made elsewhere. The scoring and gauge tabs keep what is already on
        // screen. If the record can no longer be found, the display is left alone.
        if (tab <= ObjectivesTab && seekShownRecord())
            showCurrentRecord();
    });
    // Back in browsing, the drop-down lists are emptied while the texts stay; fillEditLists loads
    // them again for the next add or edit.
    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        if (state == State::Browse)
            ClearLists();
    });
    connect(this, &RecordWindow::recordShown, this, [this] {
        // During an add or edit the measure buttons keep the state the editing mode gave them.
        if (!isEditing())
            SetMeasureButtons();
    });
    // Fixed tips of the measure buttons, whatever the tips setting says.
    const std::pair<const char *, const char *> tips[]
        = {{"cmdIntRes", "Click here to see Travonel internal KPI results"},
           {"cmdInternalScore", "Click here to record Travonel internal KPI scores"},
           {"cmdExtResults", "Click here to see external KPI result links"},
           {"cmdExternalScore", "Click here to see external KPI scoring links"}};
    for (const auto &[name, tip] : tips)
        button(QString::fromLatin1(name))->setToolTip(QString::fromLatin1(tip));
}

// Sets the window up for browsing. The lead/lag and analysis group lists are not loaded here;
// fillEditLists adds them when an add or edit begins.
void frmInd::fillLists()
{
    ShowScreenTips();
    for (Grid *grid : {grdObjective, grdChildKPI, grdKPIParent, grdInformationDelivery, grdInformationCollection})
        grid->clearRows();
    FillDept();
    fillquadrant();
    FillSeries();
    FillTechnique();
    tabfrmInd->setCurrentIndex(DescriptionTab);
}

void frmInd::FillDept()
{
    refill(cmbfrmIndDeptTitle, KpiStore::departmentList());
}

void frmInd::fillquadrant()
{
    refill(cmbfrmIndQuadrant, KpiStore::perspectiveList());
}

// Fills two lists, not one: the status box gets its three fixed words here as well. Both fillLists
// and fillEditLists rely on this call for it, so a split has to update both.
void frmInd::FillTechnique()
{
    refill(cmbfrmIndTechnique, KpiStore::techniqueList());
    refill(cboCurrentStatus, {QStringLiteral("Upper"), QStringLiteral("Mean"), QStringLiteral("Lower")});
}

void frmInd::FillSeries()
{
    refill(cmbfrmIndSeries, KpiStore::seriesList());
}

// A database error while reading the groups costs this one list, and the remaining boxes stay
// usable. The other fill methods let such an error go on to their caller.
void frmInd::FillAnalysisGroups()
{
    try {
        refill(cboAnalysisGroup, KpiStore::analysisGroupList());
    } catch (const DbError &) {
        // The notice goes into the list as its only entry. The text already in the box stays,
        // because refill puts it back.
        refill(cboAnalysisGroup, {QStringLiteral("No Analysis Groups!")});
    }
}

// Undoes fillEditLists, except for the status list, which keeps its three words while browsing.
void frmInd::ClearLists()
{
    // The lists go; the texts shown stay until the record is shown again.
    for (QComboBox *box :
         {cmbfrmIndQuadrant, cboType, cmbfrmIndDeptTitle, cmbfrmIndTechnique, cmbfrmIndSeries, cboAnalysisGroup})
        refill(box, {});
}

// Runs at the start of each add and edit, because ClearLists has emptied most of the lists since
// the last one, and the store may have gained or lost entries meanwhile.
void frmInd::fillEditLists()
{
    refill(cboType, {QStringLiteral("Lead"), QStringLiteral("Lag")});
    FillDept();
    fillquadrant();
    FillSeries();
    FillTechnique();
    FillAnalysisGroups();
}

// Puts one title into all six boxes. While editing, just the first stays enabled, so there is one
// place to type; while browsing, all are enabled.
void frmInd::setTitleBoxes(const QString &text, bool editing)
{
    const QList<QLineEdit *> boxes = {txtfrmIndKPIName1, txtfrmIndKPIName2, txtfrmIndKPIName3,
                                      txtfrmIndKPIName4, txtfrmIndKPIName5, txtfrmIndKPIName6};
    for (QLineEdit *box : boxes) {
        box->setText(text);
        // setText leaves the cursor at the end, which would scroll a long title; position 0 brings
        // its beginning into view.
        box->setCursorPosition(0);
        box->setEnabled(!editing || box == txtfrmIndKPIName1);
    }
}

// Colours the text of the perspective box and the six title boxes. KpiStore::WindowTextColour
// stands for "no colour of its own" and gives the boxes back their normal look.
void frmInd::paintPerspective(quint32 colour)
{
    for (QWidget *box :
         std::initializer_list<QWidget *>{cmbfrmIndQuadrant, txtfrmIndKPIName1, txtfrmIndKPIName2, txtfrmIndKPIName3,
                                          txtfrmIndKPIName4, txtfrmIndKPIName5, txtfrmIndKPIName6}) {
        // Starts from the application's palette for this kind of widget, not from the box's
        // present one. Otherwise the colour of the previous record would stay when the next has
        // none.
        QPalette palette = QApplication::palette(box);
        if (colour != KpiStore::WindowTextColour) {
            palette.setColor(QPalette::Text, ColourChooser::toColor(qint32(colour)));
            palette.setColor(QPalette::ButtonText, ColourChooser::toColor(qint32(colour)));
        }
        box->setPalette(palette);
    }
}

// An add has no stored name yet, so the caption comes from the title typed so far.
QString frmInd::captionForNew() const
{
    return kpiCaption(txtfrmIndKPIName1->text());
}

// Fills the window from the shown record: titles and marker first, then the bound fields, then the
// boxes set by hand, and last the grids. Whatever is set by hand and saved has to be filled before
// rememberShown runs; otherwise the note would hold the previous record's value and collectValues
// would take the difference for a change by the user.
void frmInd::displayRecord()
{
    const RecordValues &row = shownRecord();
    const QVariant name = row.value(QStringLiteral("Name"));
    if (!isNull(name)) {
        strKPIStore = name.toString();
        // "D" marks a deleted record. A Null state turns into an empty text and therefore counts
        // as not deleted here.
        const bool deleted = trimSpaces(row.value(QStringLiteral("recstate")).toString()) == QLatin1String("D");
        setWindowTitle(kpiCaption(strKPIStore) + (deleted ? QStringLiteral(":  This record is deleted!!") : QString()));
        paintDeletedMarker(shpDelete, deleted);
        setTitleBoxes(name.toString(), isEditing());
    } else {
        // A record without a name shows the same notice in all six boxes. FillGrids stops for such
        // a record too, since there is no name to look links up by.
        for (QLineEdit *box : {txtfrmIndKPIName1, txtfrmIndKPIName2, txtfrmIndKPIName3, txtfrmIndKPIName4,
                               txtfrmIndKPIName5, txtfrmIndKPIName6})
            box->setText(kNoName);
    }
    fields().show(row);
    // The colour is looked up by the key word found in the trimmed perspective text; a Null
    // perspective gets the normal text colour.
    const QVariant quadrant = row.value(QStringLiteral("quadrant"));
    paintPerspective(isNull(quadrant)
                         ? KpiStore::WindowTextColour
                         : KpiStore::perspectiveColour(KpiStore::perspectiveKeyWord(trimSpaces(quadrant.toString()))));

    // The next reporting date is shown moved on; Save writes it.
    cboNextReportDate->setDate(KpiStore::nextReportDate(row.value(QStringLiteral("nextreportdate")),
                                                        row.value(QStringLiteral("series")),
                                                        QDateTime::currentDateTime()));
    // A Null date is shown as today. rememberShown notes that same day, so saving without touching
    // the box leaves the column Null.
    for (const auto &[box, column] : {std::pair{cboEffectiveDate, "effect_date"}, {cboEndDate, "end_date"}}) {
        const QVariant date = row.value(QString::fromLatin1(column));
        box->setDate(isNull(date) ? QDate::currentDate() : date.toDate());
    }

    // The spacer goes in first, so a KPI without a status, or one whose picture cannot be loaded,
    // does not keep the previous record's picture in this label.
    picCurrentStatus->setPixmap(QPixmap(kpiSpacerPicture()));
    const QVariant status = row.value(QStringLiteral("currentstatus"));
    if (!isNull(status)) {
        const QPixmap picture(GetKPIStatusImage(name.toString(), status.toString()));
        if (!picture.isNull()) {
            // The proportions are kept within each label's square: a picture of 96 by 48 pixels
            // becomes 48 by 24 here and 32 by 16 in the label above the tabs.
            picCurrentStatus->setPixmap(picture.scaled(picCurrentStatus->size(), Qt::KeepAspectRatio));
            pvBitMap->setPixmap(picture.scaled(pvBitMap->size(), Qt::KeepAspectRatio));
        }
    }

    for (const auto &[chooser, column, fallback] : {std::tuple{colMin, "lowercolour", kGreen},
                                                    {colMax, "uppercolour", kRed},
                                                    {colAverage, "averagecolour", kYellow}}) {
        const QVariant colour = row.value(QString::fromLatin1(column));
        // Only a Null takes the fallback. A stored 0 is passed on as a colour like any other
        // number.
        chooser->setColour(isNull(colour) ? fallback : qint32(colour.toLongLong()));
    }
    // The bands fall back to 30 and 70, the same figures beginAdd sets, and the triggers to 0.
    // Keep the two places alike, so that a new KPI and one with Null bands show the same meters.
    for (const auto &[box, column, fallback] : {std::tuple{pvnMeanStart, "meanstart", 30.0},
                                                {pvnUpperStart, "upperstart", 70.0},
                                                {pvnUpperMeanStart, "uppermeanstart", 30.0},
                                                {pvnUpperUpperStart, "upperupperstart", 70.0},
                                                {pvnLowerMeanStart, "lowermeanstart", 30.0},
                                                {pvnLowerUpperStart, "lowerupperstart", 70.0},
                                                {pvnUpperTrigger, "uppertrigger", 0.0},
                                                {pvnLowerTrigger, "lowertrigger", 0.0}}) {
        const QVariant value = row.value(QString::fromLatin1(column));
        box->setValue(isNull(value) ? fallback : value.toDouble());
    }
    // A Null flag reads as false, so after a display exactly one box of the pair is ticked,
    // "Quantative" being the default.
    const bool asScore = row.value(QStringLiteral("recordasscore")).toBool();
    chkRecordScore->setChecked(asScore);
    chkRecordInstance->setChecked(!asScore);
    // A number box signals only when its value changes. If this record has the same bands as the
    // one before but other colours, no box signal would redraw the meters, so it is done here
    // outright.
    showMeters();
    rdgIndicator->setVisible(true);
    // Comes before the grids are read, so that if one of those reads fails the note already
    // matches the boxes on screen.
    rememberShown();
    FillGrids(name.toString());
}

// Redraws the three meters from the boxes, not from the record, and so shows unsaved changes too.
// A chooser without a colour takes the same default that displayRecord uses for a Null.
void frmInd::showMeters()
{
    const qint32 lower = colMin->hasColour() ? colMin->colour() : kGreen;
    const qint32 upper = colMax->hasColour() ? colMax->colour() : kRed;
    const qint32 target = colAverage->hasColour() ? colAverage->colour() : kYellow;
    for (AnalogMeter *meter : {rdgLower, rdgUpper, rdgIndicator})
        meter->setColours(lower, target, upper);
    rdgIndicator->setBands(pvnMeanStart->value(), pvnUpperStart->value());
    rdgUpper->setBands(pvnUpperMeanStart->value(), pvnUpperUpperStart->value());
    rdgLower->setBands(pvnLowerMeanStart->value(), pvnLowerUpperStart->value());
}

void frmInd::FillGrids(const QString &name)
{
    // Cleared before the name is tested and before the reads, so that a nameless record or a
    // failed read does not leave the previous KPI's links on screen.
    for (Grid *grid : {grdInformationDelivery, grdInformationCollection, grdKPIParent, grdChildKPI, grdObjective})
        grid->clearRows();
    // Tests the record instead of the name passed in, because a Null name arrives here as an empty
    // text.
    if (isNull(shownRecord().value(QStringLiteral("Name"))))
        return;
    for (const LinkedKpi &k : KpiStore::parentKpis(name))
        grdChildKPI->addRow({k.name, k.perspective});
    for (const LinkedKpi &k : KpiStore::childKpis(name))
        grdKPIParent->addRow({k.name, k.perspective});
    for (const QString &dept : KpiStore::scorecardDepartments(name))
        grdInformationDelivery->addRow({dept});
    for (const QString &process : KpiStore::collectionProcesses(name))
        grdInformationCollection->addRow({process});
    for (const QString &objective : KpiStore::supportedObjectives(name))
        grdObjective->addRow({objective});
}

// Gives the present value of a hand-filled box according to its type, in the same form for
// rememberShown and collectValues, so that the two can be compared. Whatever is not a date, number
// or colour box falls through to the record-as pair, so another type of box needs a branch of its
// own before that.
QVariant frmInd::manualValue(const QWidget *box) const
{
    if (auto *date = qobject_cast<const DateCombo *>(box))
        return date->date();
    if (auto *number = qobject_cast<const NumberBox *>(box))
        return number->value();
    if (auto *chooser = qobject_cast<const ColourChooser *>(box))
        return chooser->colour();
    // The record-as pair, as the one flag it stores; none when neither box is ticked.
    const auto flag = KpiStore::recordAsScore(chkRecordScore->isChecked(), chkRecordInstance->isChecked());
    // With neither box ticked the result is an invalid variant, which collectValues leaves out, so
    // the stored flag stays.
    return flag ? QVariant(*flag) : QVariant();
}

// Notes each hand-filled box with its column and present value. The list also tells collectValues
// which of these boxes to save at all, so a box missing here is not stored. The next reporting
// date is absent because it is compared with the stored date, not with the one shown.
void frmInd::rememberShown()
{
    m_shown.clear();
    const std::pair<QWidget *, const char *> boxes[] = {{cboEffectiveDate, "effect_date"},
                                                        {cboEndDate, "end_date"},
                                                        {pvnMeanStart, "meanstart"},
                                                        {pvnUpperStart, "upperstart"},
                                                        {pvnUpperMeanStart, "uppermeanstart"},
                                                        {pvnUpperUpperStart, "upperupperstart"},
                                                        {pvnLowerMeanStart, "lowermeanstart"},
                                                        {pvnLowerUpperStart, "lowerupperstart"},
                                                        {pvnUpperTrigger, "uppertrigger"},
                                                        {pvnLowerTrigger, "lowertrigger"},
                                                        {colMin, "lowercolour"},
                                                        {colMax, "uppercolour"},
                                                        {colAverage, "averagecolour"},
                                                        {chkRecordScore, "recordasscore"}};
    for (const auto &[box, column] : boxes) {
        const QString field = QString::fromLatin1(column);
        m_shown.append({field, box, manualValue(box)});
    }
}

// Gathers the columns to write from three sources: the bound boxes, the boxes noted by
// rememberShown, and the next reporting date. The title is not among them; storeRecord passes it
// on separately.
KpiValues frmInd::collectValues(bool adding)
{
    // A box left as it was shown keeps its stored value (after Add nothing was shown: every box).
    KpiValues values = fields().changedBoxValues();
    for (const Shown &s : m_shown) {
        const QVariant now = manualValue(s.box);
        // If meanstart is Null, the box shows 30 and 30 is noted. Left at 30 it is skipped and the
        // column stays Null; changed to 35 it is written as 35. When adding, the comparison is
        // dropped and 30 is written too.
        if (!now.isValid() || (!adding && now == s.value))
            continue;
        values.append({s.field, now});
    }
    // The next reporting date shown moved on (or changed by the user) is stored.
    const QDate next = cboNextReportDate->date();
    // Compares with the stored date, so a date that was merely shown moved on counts as a change.
    // If 1 March is stored and the box shows 1 April, an edit saves 1 April even when the user did
    // not touch the box.
    if (adding || next != shownRecord().value(QStringLiteral("nextreportdate")).toDate())
        values.append({QStringLiteral("nextreportdate"), next});
    return values;
}

void frmInd::clearRecord()
{
    ClearForm(this);
}

// Blanks the boxes in this list and the threshold tick. Dates, gauge boxes and grids are left as
// they are.
void frmInd::ClearMainTab()
{
    for (QWidget *box : std::initializer_list<QWidget *>{txtfrmIndKPIName1, txtfrmIndKPIName2, txtfrmIndKPIName3,
                                                         cmbfrmIndDeptTitle, cmbfrmIndQuadrant, txtfrmIndAim,
                                                         txtIndFormula, txtfrmIndAverage, txtfrmIndUpperTolerance,
                                                         txtfrmIndLowerTolerance, txtfrmIndExpressedAs, cmbfrmIndSeries})
        setControlText(box, QString());
    chkfrmIndThreshold->setChecked(false);
}

void frmInd::noRecordToShow()
{
    SetEmptyTableMode();
    rdgIndicator->setVisible(true);
}

// The state of the window when there is no record: the buttons that need one are hidden. cmdQuit
// is not in the list, so the window can still be closed from its own button.
void frmInd::SetEmptyTableMode()
{
    ClearMainTab();
    for (const char *name : {"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate", "cmdEdit", "cmdDelete",
                             "cmdSave", "cmdCancel", "cmdReport"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    // Adding is the way out of an empty table, so the button is offered whenever editing is
    // allowed.
    if (QAbstractButton *add = button(QStringLiteral("cmdAdd")))
        add->setVisible(editAllowed());
}

// Shows the two internal buttons and the two external ones according to which library is present.
// It asks on each call, and it runs again after a record is shown, moved to or located.
void frmInd::SetMeasureButtons()
{
    const bool soft = LibraryPresent(QStringLiteral("halvernSoftMeasures.dll"));
    const bool external = LibraryPresent(QStringLiteral("halvernTNExternalMeasures.dll"));
    for (const auto &[name, shown] : {std::pair{"cmdInternalScore", soft},
                                      {"cmdIntRes", soft},
                                      {"cmdExternalScore", external},
                                      {"cmdExtResults", external}}) {
        QAbstractButton *b = button(QString::fromLatin1(name));
        b->setVisible(shown);
        b->setEnabled(shown);
    }
}

// Prepares a blank record. The lists are filled before the boxes are blanked, because refill keeps
// whatever text it finds, which at that point still belongs to the record shown before.
void frmInd::beginAdd()
{
    fillEditLists();
    tabfrmInd->setCurrentIndex(DescriptionTab);
    // Every box blank: what is left blank is stored as its column's blank text.
    forEachControl(this, [](QWidget *w) {
        if (controlKind(w) == ControlKind::TextBox || controlKind(w) == ControlKind::ComboBox)
            setControlText(w, QString());
    });
    // These rows are the links of the record shown before; the new KPI has none yet.
    for (Grid *grid : {grdObjective, grdChildKPI, grdKPIParent, grdInformationDelivery, grdInformationCollection})
        grid->clearRows();
    // The same defaults that displayRecord uses for Null colours, so the record looks alike before
    // and after it is saved.
    colMin->setColour(kGreen);
    colMax->setColour(kRed);
    colAverage->setColour(kYellow);
    for (NumberBox *box : {pvnMeanStart, pvnUpperMeanStart, pvnLowerMeanStart})
        box->setValue(30);
    for (NumberBox *box : {pvnUpperStart, pvnUpperUpperStart, pvnLowerUpperStart})
        box->setValue(70);
    // Ticking this one unticks the other through the handler in bindBoxes, so the pair does not
    // have to be reset separately.
    chkRecordInstance->setChecked(true);
    cboNextReportDate->setDate(QDate::currentDate());
    paintPerspective(KpiStore::WindowTextColour);
    // An add writes these boxes whether they changed or not, but the note is still needed, because
    // collectValues goes through it to find them.
    rememberShown();
    txtfrmIndKPIName1->setFocus();
}

void frmInd::beginEdit()
{
    // The tab handler catches a move to the objectives tab during an edit, but not a user who is
    // there already when the edit starts, so that case is dealt with here.
    if (tabfrmInd->currentIndex() == ObjectivesTab)
        tabfrmInd->setCurrentIndex(DescriptionTab);
    fillEditLists();
    // The text stays the same; the call is made for its second argument, which disables the five
    // copies of the title.
    setTitleBoxes(txtfrmIndKPIName1->text(), true);
}

// Decides whether storeRecord may go ahead. An edit only has its title checked. An add also looks
// for a KPI that already has the name, and only the answer Free lets it continue; the other
// answers return false without adding a record.
bool frmInd::validateRecord(bool adding)
{
    const QString title = txtfrmIndKPIName1->text();
    // Pasted text is held to the typing limit too.
    if (characterCount(trimSpaces(title)) > TitleLimit) {
        // The 70 in the text is written out separately from TitleLimit, so a change of the limit
        // has to be made in both places.
        ShowInfo(QStringLiteral("KPI Titles can only be up to 70 characters long!"), this);
        txtfrmIndKPIName1->setFocus();
        return false;
    }
    if (!adding) {
        // An empty answer means that the title is accepted; otherwise it is the message to show.
        const QString why = KpiStore::titleRefusal(shownRowId(), title);
        if (!why.isEmpty())
            ShowInfo(why, this);
        return why.isEmpty();
    }
    // The check is made on the name in the form it will be stored in, not as typed, so that it
    // compares like with like.
    const QString name = KpiStore::storedName(title, true);
    switch (CheckNewKPI(name)) {
    case ReAddResult::Free:
        return true;
    case ReAddResult::KeptDeleted:
        // The deleted KPI keeps its name: nothing is added and the typed values stay.
        ShowInfo(keptDeletedMessage(name), this);
        return false;
    case ReAddResult::Restored: {
        // The restored KPI is shown; what was typed is not written.
        const qint64 restored = handle().rowId();
        // The row number is taken before this call because ending the add moves on to the first
        // record, as the constructor asks for. Read afterwards, it would belong to the wrong KPI.
        cancelEdit();
        if (handle().goToRow(restored))
            showCurrentRecord();
        // The add has ended by now, so false here means that there is nothing left to store, not
        // that the user has to correct something.
        return false;
    }
    case ReAddResult::InUse:
    case ReAddResult::Failed:
        break;
    }
    return false; // the check has told the user; the typed values stay
}

// Writes the record and gives back its row. For an add the caption comes from auditCaption, as the
// window title does not belong to the new KPI. For an edit it is the window title, which
// displayRecord built from the stored name, so a changed title is still recorded under the name it
// had.
qint64 frmInd::storeRecord(bool adding)
{
    const QString title = txtfrmIndKPIName1->text();
    const KpiValues values = collectValues(adding);
    if (adding)
        return KpiStore::addKpi(title, values, auditCaption());
    KpiStore::saveKpi(shownRowId(), title, values, windowTitle(), shownRecord());
    return shownRowId();
}

void frmInd::removeRecord()
{
    // The KPI shown, whatever its title box holds; a cascade that did not run has told the user.
    KpiStore::deleteKpi(shownRowId(), windowTitle());
}

void frmInd::recordMoved(Move move)
{
    if (move == Move::Last)
        setBrowseButtons();
    // Comes after setBrowseButtons, so that the choice made by library has the last word on the
    // measure buttons.
    SetMeasureButtons();
}

// An empty answer from the picker means that nothing was chosen, and the present record stays on
// screen.
void frmInd::locateRecord()
{
    const QString chosen = pickRecordToLocate(QStringLiteral("kpis2"), txtfrmIndKPIName1->text(), 2);
    if (chosen.isEmpty())
        return;
    const qint64 row = KpiStore::findKpi(chosen);
    // The row number serves for this test alone. Even when it is 0, a record is shown as long as
    // the handle stands on a row.
    if (row != 0 || handle().hasCurrentRow())
        showCurrentRecord();
    SetMeasureButtons();
}

// Offers the KPI menu for a linked KPI. The name is taken from the first column, whichever cell
// was clicked, and during an edit nothing happens.
void frmInd::kpiGridEvent(Grid *grid, int row)
{
    if (isEditing() || row < 0)
        return;
    const QVariant name = grid->cell(row, 0);
    if (isNull(name))
        return;
    // The menu is given just its own name and the window, so the chosen KPI travels in the shared
    // selection and has to be set before the menu opens.
    selection().strSelectedKPI = name.toString();
    PopupMainMenu(QStringLiteral("mnuKPIS"), this);
}

// Has no editing test like the other grid events, because the objectives tab is kept off screen
// during an add or edit.
void frmInd::objectiveGridEvent(int row)
{
    if (row >= 0)
        openObjectiveFromCell(grdObjective->cell(row, 0));
}

// Looks up the clicked process in the session's shared handle. This changes the index and position
// of that handle for whoever else uses it, so other code should not count on finding it where it
// was.
void frmInd::collectionGridEvent(int row)
{
    RecordHandle &processes = session().rsProcess;
    if (isEditing() || row < 0 || !processes.isOpen() || processes.recordCount() == 0)
        return;
    // The index has to be chosen before the seek, since the seek compares the cell with the key of
    // the current index.
    processes.setIndex(QStringLiteral("process_name"));
    processes.moveFirst();
    processes.seek("=", grdInformationCollection->cell(row, 0));
    if (processes.noMatch()) {
        ShowInfo(QStringLiteral("No data matches search criteria!"), this);
        return;
    }
    // Passes on the name from the record found, not the text of the cell.
    ShowProcessPopup(processes.text(QStringLiteral("process_name")), this);
}

// Works like collectionGridEvent, but a department that is not found ends it without a message.
// The chosen department is not passed to the menu; the only trace left of it is the position of
// the shared handle, so nothing should move that handle before the menu opens.
void frmInd::deliveryGridEvent(int row, bool doubleClick)
{
    RecordHandle &departments = session().rsDepartments;
    if (isEditing() || row < 0)
        return;
    const QVariant title = grdInformationDelivery->cell(row, 0);
    if (isNull(title) || !departments.isOpen() || departments.recordCount() == 0)
        return;
    departments.setIndex(QStringLiteral("title"));
    departments.moveFirst();
    departments.seek("=", title);
    if (departments.noMatch())
        return;
    // A double-click offers the menu only for a live department.
    const QVariant state = departments.value(QStringLiteral("recstate"));
    // A Null state counts as not live here, so a double-click on such a department does nothing,
    // while Ctrl+Page Down still opens the menu.
    if (doubleClick && (isNull(state) || trimSpaces(state.toString()) == QLatin1String("D")))
        return;
    PopupMainMenu(QStringLiteral("mnuEntity"), this);
}

// Called straight from the print signal and not through runTrapped, so the catch below is what
// keeps a printing error from escaping into Qt's event handling.
void frmInd::printGrid(Grid *grid, QLineEdit *titleBox)
{
    try {
        grid->printWithDialog(trimSpaces(titleBox->text()), this);
    } catch (const std::exception &) {
        // a print that fails ends quietly
    }
}

void frmInd::openReport()
{
    QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmKPIPrint"));
    if (!window)
        return;
    // The new window is not on screen yet; it gets its record first, so that it does not appear
    // without one.
    handRecord(window, txtfrmIndKPIName1->text());
    WindowRegistry::showWindow(window);
}

// Works on the stored name, not the title box, so an unsaved new title is not used as a key. A
// missing record, a Null or blank name and the placeholder "?" end it quietly, since documents
// could not be linked to such a name.
void frmInd::openDocuments()
{
    const QVariant name = shownRecord().value(QStringLiteral("Name"));
    const QString key = trimSpaces(name.toString());
    if (!hasShownRecord() || isNull(name) || key.isEmpty() || key == QLatin1String("?"))
        return;
    // A failed run is the one outcome for which this method shows a message itself.
    if (runModuleCommand(ModuleId::DocumentLibrary,
                         {{QStringLiteral("DataPath"),
                           trimSpaces(Settings::value("Data", "datapath", "No Default File"))},
                          {QStringLiteral("RecordKind"), QStringLiteral("KPI")},
                          {QStringLiteral("RecordName"), key}},
                         QStringLiteral("ShowDocuments"), this)
        == ModuleRun::Failed)
        ShowInfo(unexpectedErrorMessage(), this);
}

// Shared by the four measure buttons. The KPI name comes from the stored record and is empty when
// that is Null; the department is the fixed text "GLOBAL" rather than the KPI's sponsor.
void frmInd::runMeasure(const QString &method)
{
    const QString folder = Settings::value("Data", "modelpath", "No Default File");
    const QString path = Settings::value("Data", "datapath", "No Default File");
    tryRunModule(ModuleId::SoftMeasures,
                 {{QStringLiteral("DataPath"), path},
                  {QStringLiteral("ModelFolder"), folder},
                  {QStringLiteral("KPIName"), trimSpaces(shownRecord().value(QStringLiteral("Name")).toString())},
                  {QStringLiteral("DepartmentTitle"), QStringLiteral("GLOBAL")}},
                 method, this);
}

void frmInd::ShowScreenTips()
{
    // Begins with two line breaks of its own, so adding it directly to the result of lines leaves
    // one blank line between the tip and this advice.
    const QString tail = QStringLiteral("\r\n\r\nWhen editing, you can press F7 to spell check.\r\n"
                                        "Double left click to open the text expansion screen.");
    const QString notes = QStringLiteral("This text area if it contains data, shows notes made by users ");
    const QString anticipated = QStringLiteral("This text area if it contains data, shows the antcipated ");
    const auto b = [this](const char *name) -> QWidget * { return button(QString::fromLatin1(name)); };
    // Builds the tip for a number box. For "achievable mean" the second line reads "achievable
    // mean for the current KPI definition.  Enter ", and the third completes the sentence.
    const auto numbers = [&](const char *what) {
        return lines({anticipated, QStringLiteral("%1 for the current KPI definition.  Enter ").arg(QLatin1String(what)),
                      QStringLiteral("numeric values here.")})
               + tail;
    };
    // The four measure buttons are missing from this table because wireCommands gives them fixed
    // tips.
    AttachBalloonTips({
        {b("cmdTop"), "Left click to move to first KPI record"},
        {b("cmdNext"), "Left click to move to the next KPI record"},
        {b("cmdPrevious"), "Left click to move to previous KPI record"},
        {b("cmdBottom"), "Left click to move to last KPI record"},
        {b("cmdAdd"), "Left click create a new KPI record"},
        {b("cmdEdit"),
         lines({"Left click to edit the KPI record", "Be aware, you can only edit data in the first three tabs."})},
        {b("cmdSave"), "Left click to save KPI amendments"},
        {b("cmdCancel"), "Left click to cancel current add or edit operation"},
        {b("cmdLocate"), "Left click to activate KPI search facility"},
        {b("cmdReport"), "Left click to load report generator"},
        {b("cmdDocument"), "Left click to link documents to current KPI record"},
        {grdChildKPI, lines({"This grid, if it contains data, shows KPI entries ",
                             "for indicators that are the parent of the displayed ",
                             "KPI as decided, or drawn through the KPI Information",
                             "drawing pad.  Double left click on an entry to view", "the KPI Drop down menu"})},
        {grdKPIParent, lines({"This grid, if it contains data, shows KPI entries ",
                              "for indicators that are children of the displayed ",
                              "KPI as decided, or drawn through the KPI Information",
                              "drawing pad.  Double left click on an entry to view", "the KPI Drop down menu"})},
        {grdInformationDelivery,
         lines({"This grid, if it contains data, shows KPI scorecard ",
                "entries for those organisation elements that have included ",
                "the current KPI record in their scorecard.", "drawing pad.  Double left click on an entry to view",
                "the Department down menu"})},
        {grdInformationCollection, lines({"This grid, if it contains data, shows KPI process catalogue ",
                                          "entries for those process models that have included the ",
                                          "the current KPI definition and linked it to a process stage.",
                                          "Double left click on an entry to view the process drop down menu"})},
        {grdObjective, lines({"This grid, if it contains data, shows objective entries ",
                              "for those business objectives that have been linked to the ",
                              "the current KPI through linked processes.",
                              "Double left click on an entry to view the objective definition screen"})},
        {txtfrmIndBadnessCheck,
         lines({notes, "to describe any risk associated with the current KPI definition "}) + tail},
        {txtfrmIndAim, lines({notes, "to describe the main purpose of current KPI."}) + tail},
        {txtIndFormula, lines({notes, "to describe the primary method of calculation supporting the KPI.",
                               "you should include data locations in your description."})
                            + tail},
        {txtScoreInstructions, lines({"This text area if it contains data, shows notes made by KPI owners ",
                                      "to provide guidance for on line users who need to record performance ",
                                      "results based on the current KPI definition displayed here."})
                                   + tail},
        {txtfrmIndUpperTolerance, numbers("upper level tolerance")},
        {txtfrmIndLowerTolerance, numbers("lower level tolerance")},
        {txtfrmIndAverage, numbers("achievable mean")},
        {txtAnticipatedMaximum, numbers("maximum recordable value")},
        {txtAnticipatedMinimum, numbers("minimum recordable value")},
    });
}

// Starts watching the main window's area for the moment the user leaves this window. It is done
// here and not in the constructor because the window gets its child-window frame only after it has
// been built.
void frmInd::showEvent(QShowEvent *event)
{
    // Show events can come repeatedly, and a second connection would ask the save question twice.
    // The flag is set only once an area is found, so a window first shown on its own tries again
    // at the next show.
    if (!m_subWindowWatched) {
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (QMdiArea *area = sub ? sub->mdiArea() : nullptr) {
            m_subWindowWatched = true;
            // Left for another child window of the program, not for another program (which leaves
            // none active): the question then waits until the user is back to see it.
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
                // Returning before m_lastActive changes keeps this window on record as the last
                // active one. Going to another program and back to this window asks nothing;
                // coming back to a different child window asks then.
                if (!active)
                    return;
                const bool left = m_lastActive == sub && active != sub;
                // Updated before the question is asked, because the question can cause further
                // activations while it is open, and those have to see the new state.
                m_lastActive = active;
                if (left)
                    deactivated();
            });
            // This window may already be active when the watching starts, and no signal would
            // report that. Without this line, leaving it for the first time could go unnoticed.
            m_lastActive = area->activeSubWindow();
        }
    }
    RecordWindow::showEvent(event);
}

// Reads the record again when the user returns, as another window may have changed it meanwhile.
// If it is gone, the first record is shown instead.
void frmInd::activated()
{
    // An add or edit in progress, and what was typed, stay as they are.
    if (isEditing() || !hasShownRecord())
        return;
    runTrapped([this] {
        if (seekShownRecord())
            showCurrentRecord();
        else
            showFirstRecord(FirstRecord::FirstRow);
    });
}

// Offers to save an open add or edit when the user leaves for another child window. With an empty
// table nothing is asked, so a first record being added simply stays open.
void frmInd::deactivated()
{
    // The window's own boxes (a question, the text editor, the picker) take the focus without leaving it.
    if (!isEditing() || m_asking || QApplication::activeModalWidget() || handle().recordCount() == 0)
        return;
    // Keeps a second question from opening if this method is reached again while the first is
    // still on screen.
    m_asking = true;
    const bool yes = AskYesNo(QStringLiteral("Do you want to save amended data?"), this);
    m_asking = false;
    // A "no" discards nothing: the edit stays open with what was typed, and the question comes
    // again the next time the window is left.
    if (yes)
        saveRecord();
}

// Opens a picture chooser on a double-click. It does not check which box was clicked, so whatever
// line edit gets this window as its event filter opens the chooser too.
bool frmInd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            // In every mode; the path reaches the model only through Save.
            const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open file"), QString(),
                                                                QStringLiteral("Local image Files (*.bmp*)"));
            // Cancelling the dialog gives an empty name, and the path already in the box stays.
            if (!chosen.isEmpty())
                box->setText(chosen);
            // Stops the double-click here, so that the box does not also select a word in the
            // path.
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

} // namespace zerv

/*
 * Lists the defects of one process and of its child processes, works out its sigma measures, and
 * saves them with the two production rates and the period. The first show runs load(); after that
 * activated() refreshes the window whenever it comes to the front or a defect is written.
 * ShowDefectMeasures reads the process into the boxes, loadDefects fills the grids, and
 * computeMeasures works from those widgets, so the steps must run in that order. save() repeats
 * the last two steps, stores the figures, and can also append them to a facts database. A second,
 * smaller window shows defect headings under a title naming a process and a defect.
 */
#include "processes/frmprocessdefectlist.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/numberornone.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"
#include "processes/frmdefectentry.h"
#include "processes/processmeasurestore.h"
#include "processes/processstore.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kTitle = QStringLiteral("The Travonel");

// Texts the period list shows for a period that is not stored; saving one keeps the stored period.
bool isPeriodPlaceholder(const QString &text)
{
    const QString t = trimSpaces(text);
    return t == QLatin1String("No Time Series!") || t == QLatin1String("No Series!")
           || t == QLatin1String("No Time Series On File!");
}

// Null or text that is no number counts as 0: "3.5" gives 3.5 and "n/a" gives 0. Callers therefore
// cannot tell a missing figure from a real zero.
double numberOf(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? v : 0.0;
}

// Boxes for worked-out figures are read-only for good; setEditing unlocks only the two rate boxes.
NumberBox *measureBox(const char *name)
{
    NumberBox *box = makeNumberBox(QString::fromLatin1(name), -1e15, 1e15, 2);
    box->setReadOnly(true);
    return box;
}

} // namespace

frmProcessDefectList::frmProcessDefectList(QWidget *parent)
    : QWidget(parent)
{
    setFixedBorder(this);
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            activated();
    });
    // A defect written in a defect window shows here at once, not only on coming back.
    connect(&DefectChanges::hub(), &DefectChanges::written, this, &frmProcessDefectList::activated);
    setObjectName(QStringLiteral("frmProcessDefectList"));
    txtProcessName = makeLineEdit(QStringLiteral("txtProcessName"));
    txtProcessName->setReadOnly(true);
    grdDefects = new Grid({QStringLiteral("Defect Opportunities"), QStringLiteral("Anticipated Rate"),
                           QStringLiteral("Actual Rate")},
                          {4200, 1800, 1800});
    grdDefects->setObjectName(QStringLiteral("grdDefects"));
    // Below the last defect (all of an empty grid) a double click adds one.
    grdDefects->setDoubleClickBelowRows(true);
    grdChildDefects = new Grid({QStringLiteral(" Child Process Defect Opportunity"), QStringLiteral("Anticipated Rate"),
                                QStringLiteral("Actual Rate"), QStringLiteral("Process Name")},
                               {3600, 1500, 1500, 3000});
    grdChildDefects->setObjectName(QStringLiteral("grdChildDefects"));
    pvnachievedProductionRate = makeNumberBox(QStringLiteral("pvnachievedProductionRate"), -1e12, 1e12, 2);
    pvnNoOfTimesInSeries = makeNumberBox(QStringLiteral("pvnNoOfTimesInSeries"), -1e12, 1e12, 2);
    // How many times the process runs: never below none.
    pvnachievedProductionRate->setAcceptsNegative(false);
    pvnNoOfTimesInSeries->setAcceptsNegative(false);
    cboSeries = new QComboBox;
    cboSeries->setObjectName(QStringLiteral("cboSeries"));
    cboSeries->setEditable(true);
    pvnDefectRate = measureBox("pvnDefectRate");
    pvnProcessYield = measureBox("pvnProcessYield");
    allowNoNumber(pvnProcessYield); // no yield without achieved output
    pvnDefectsPerUnit = measureBox("pvnDefectsPerUnit");
    // Ratios can be much smaller than the two places of a measure box: 0.004 would show there as
    // 0.00.
    pvnDefectsPerUnit->showPlacesNeeded();
    pvnDPO = measureBox("pvnDPO");
    pvnDPO->showPlacesNeeded();
    pvnDefectsPerMillion = measureBox("pvnDefectsPerMillion");
    pvnSigMaScore = measureBox("pvnSigMaScore");
    // One eighth is 0.125, which two places cannot hold.
    pvnSigMaScore->setDecimals(3); // the conversion table's ratings go in eighths
    // A process can be without a rating, and the empty box keeps that apart from a rating of 0.
    allowNoNumber(pvnSigMaScore);
    pvnUsedCapacity = measureBox("pvnUsedCapacity");
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);

    auto *rates = new QFormLayout;
    rates->addRow(QStringLiteral("Achieved Production Rate"), pvnachievedProductionRate);
    rates->addRow(QStringLiteral("Planned Production Rate "), pvnNoOfTimesInSeries);
    rates->addRow(QStringLiteral("Process Exit Period"), cboSeries);
    auto *measures = new QFormLayout;
    measures->addRow(QStringLiteral("Process Defect Rate"), pvnDefectRate);
    measures->addRow(QStringLiteral("Process Yield"), pvnProcessYield);
    measures->addRow(QStringLiteral("Defects Per Unit"), pvnDefectsPerUnit);
    measures->addRow(QStringLiteral("Defects Per Opportunity"), pvnDPO);
    measures->addRow(QStringLiteral("Defects Per Million"), pvnDefectsPerMillion);
    measures->addRow(QStringLiteral("SIGMA 6 Rating"), pvnSigMaScore);
    measures->addRow(QStringLiteral("Running %"), pvnUsedCapacity);
    auto *figures = new QVBoxLayout;
    figures->addLayout(rates);
    figures->addLayout(measures);
    figures->addStretch(1);
    auto *grids = new QVBoxLayout;
    grids->addWidget(txtProcessName);
    grids->addWidget(grdDefects, 1);
    grids->addWidget(new QLabel(QStringLiteral("Child Process Defects")));
    grids->addWidget(grdChildDefects, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(grids, 2);
    body->addLayout(figures, 1);
    auto *buttons = new QHBoxLayout;
    // Edit and Save can share one place because setEditing never shows both at the same time.
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(cmdEdit, &QAbstractButton::clicked, this, [this] {
        if (session().isWritable())
            setEditing(true);
    });
    // The edit ends before the reload, which then puts the stored rates and period back over what
    // was typed.
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] {
        setEditing(false);
        ShowDefectMeasures();
    });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { save(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    connect(grdDefects, &Grid::gridDoubleClick, this, &frmProcessDefectList::defectDoubleClicked);
    // Prints the process's own defects only; the child grid has no print handler here.
    connect(grdDefects, &Grid::printRequest, this, [this] {
        try {
            grdDefects->printWithDialog(trimSpaces(txtProcessName->text()) + QStringLiteral(" SIGMA Six Efficiency"),
                                        this);
        } catch (const std::exception &) {
        }
    });
    SetData();
}

// Only keeps the name. The title, the name box and the figures take it up in load(), which runs at
// the first show, so the name has to be set before then. A blank name becomes "NA".
void frmProcessDefectList::SetData(const QString &strProcess)
{
    m_process = trimSpaces(strProcess);
    if (m_process.isEmpty())
        m_process = QStringLiteral("NA");
}

// Only builds the path, from the model folder in the settings or else the program folder; with a
// folder of C:/models it gives C:/models/organisationfacts.mdb. appendFacts tests whether the file
// exists.
QString frmProcessDefectList::factsPath()
{
    return QDir(Settings::value("Data", "modelpath", programFolder())).filePath(QStringLiteral("organisationfacts.mdb"));
}

void frmProcessDefectList::load()
{
    // Set first, so that load() runs once and activated() takes over the refreshing from here on.
    m_loaded = true;
    setWindowTitle("Process Defect List: " + m_process);
    txtProcessName->setText(m_process);
    // The conversion table has to be filled before ShowDefectMeasures below, because
    // computeMeasures hands it on to get the sigma rating. If it cannot be read, the defects and
    // rates are still shown.
    try {
        ProcessStore::FillSigmaConversion();
    } catch (const std::exception &) {
    }
    FillSeries();
    setEditing(false);
    ShowDefectMeasures();
}

void frmProcessDefectList::showEvent(QShowEvent *event)
{
    // A window can be shown many times, after being hidden for instance, but only the first show
    // loads. It does so before the base class handles the event, so the figures are in place by
    // then.
    if (!m_loaded) {
        load();
    }
    QWidget::showEvent(event);
}

// Coming back from a defect window shows the defects again. An edit in progress goes on: its typed
// rates and period stay, and the measures are worked out from them and the defects now held.
void frmProcessDefectList::activated()
{
    if (!m_loaded)
        return;
    // The full refresh below would overwrite the typed rates and also reset what m_shownBoxes
    // remembers, so save() would no longer see them as changed. During an edit only the grids and
    // the measures are renewed.
    if (m_editing) {
        try {
            loadDefects();
            computeMeasures();
        } catch (const std::exception &) {
        }
        return;
    }
    FillSeries();
    ShowDefectMeasures();
}

// Switches the controls only and reads nothing, so callers that need stored figures call
// ShowDefectMeasures afterwards. In a session that is not writable the Edit button stays hidden.
void frmProcessDefectList::setEditing(bool editing)
{
    m_editing = editing;
    cmdEdit->setVisible(!editing && session().isWritable());
    cmdSave->setVisible(editing);
    cmdCancel->setVisible(editing);
    for (NumberBox *box : {pvnachievedProductionRate, pvnNoOfTimesInSeries})
        box->setReadOnly(!editing);
    cboSeries->setEnabled(editing);
}

void frmProcessDefectList::FillSeries()
{
    // Clearing the list also clears the text on view, so the text is kept and put back. The combo
    // box is editable, so the text returns even when it is not in the list or the list could not
    // be read.
    const QString shown = cboSeries->currentText();
    cboSeries->clear();
    try {
        cboSeries->addItems(ProcessStore::seriesList());
    } catch (const std::exception &) {
    }
    cboSeries->setCurrentText(shown);
}

void frmProcessDefectList::ShowDefectMeasures()
{
    // Everything from the last reading is cleared before the model is asked. A process that is not
    // found, or a read that fails, then leaves empty figures and not those shown earlier.
    for (NumberBox *box : {pvnDefectRate, pvnProcessYield, pvnDefectsPerUnit, pvnDPO, pvnDefectsPerMillion,
                           pvnSigMaScore, pvnUsedCapacity})
        box->setValue(0);
    // No rating is shown as none, since the 0 set by the loop would read as a rating.
    setNumberOrNone(pvnSigMaScore, std::nullopt);
    m_measures = SigmaMeasures();
    grdDefects->clearRows();
    grdChildDefects->clearRows();
    m_found = false;
    m_parent.clear();
    m_shown.reset();
    m_shownBoxes.forget();
    try {
        // When the process is not found, m_found stays false; loadDefects then fills nothing and a
        // double click opens no defect window.
        const std::optional<ProcessRecord> process = ProcessStore::readProcess(
            ProcessStore::findProcess(trimSpaces(txtProcessName->text())));
        if (!process) {
            setDefaultMousePointer();
            return;
        }
        m_found = true;
        m_parent = trimSpaces(process->value(QStringLiteral("parent_process")).toString());
        pvnachievedProductionRate->setValue(numberOf(process->value(QStringLiteral("achievedProductionRate"))));
        pvnNoOfTimesInSeries->setValue(numberOf(process->value(QStringLiteral("productexitrate"))));
        const QString period = trimSpaces(process->value(QStringLiteral("productexitrateperiod")).toString());
        // A null series shows "No Time Series!", whatever the period holds. With a series, a
        // period of "." shows "No Series!" and any other period is shown as stored. Both texts are
        // placeholders that save() does not store as a period.
        cboSeries->setCurrentText(process->fields.isNull(QStringLiteral("series")) ? QStringLiteral("No Time Series!")
                                  : period != QLatin1String(".")                   ? period
                                                                                   : QStringLiteral("No Series!"));
        m_shown = process->fields;
        // Remembered only once the boxes hold the stored values. Done earlier, the loading itself
        // would count as a change by the user, and save() would write rates nobody had typed.
        for (QWidget *box : std::initializer_list<QWidget *>{pvnachievedProductionRate, pvnNoOfTimesInSeries, cboSeries})
            m_shownBoxes.remember(box);
        loadDefects();
        computeMeasures();
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// Errors are left to the callers, each of which calls this inside a try block. Since
// computeMeasures reads the grid filled here, it has to come after this.
void frmProcessDefectList::loadDefects()
{
    grdDefects->clearRows();
    grdChildDefects->clearRows();
    if (!m_found)
        return;
    const QString key = trimSpaces(txtProcessName->text());
    for (const DefectRow &row : ProcessStore::defects(key))
        grdDefects->addRow({row.title, row.anticipated, row.score});
    // Child defects are for viewing only: computeMeasures and the defect count of a fact use the
    // other grid.
    for (const ChildDefectRow &row : ProcessMeasureStore::childDefects(key))
        grdChildDefects->addRow({row.title, row.anticipated, row.score, row.process});
    if (grdDefects->rows() > 0)
        grdDefects->setCurrentCell(0, 0);
}

// All seven measures from the defect grid as it stands and the two rate boxes.
void frmProcessDefectList::computeMeasures()
{
    // Takes column 2, the actual rate; the anticipated rate plays no part. A row without a number
    // still counts as an opportunity, so actual rates of 2, blank and 3 give the scores 2, 0 and
    // 3.
    QList<double> scores;
    for (int r = 0; r < grdDefects->rows(); ++r)
        scores.append(numberOf(grdDefects->cell(r, 2)));
    // The rates come from the boxes and not from the stored record, so rates typed during an edit
    // are worked in before they are saved.
    const SigmaMeasures m = ProcessStore::ComputeSigmaMetrics(scores, pvnachievedProductionRate->value(),
                                                              pvnNoOfTimesInSeries->value(),
                                                              ProcessStore::sigmaConversion());
    pvnDefectRate->setValue(m.defectRate);
    // Yield and sigma can each be missing, unlike the other five, and a missing one is shown as
    // none.
    setNumberOrNone(pvnProcessYield, m.yield);
    pvnDefectsPerUnit->setValue(m.defectsPerUnit);
    pvnDPO->setValue(m.defectsPerOpportunity);
    pvnDefectsPerMillion->setValue(m.defectsPerMillion);
    setNumberOrNone(pvnSigMaScore, m.sigma);
    pvnUsedCapacity->setValue(m.runningPercent);
    // Kept for appendFacts, which takes its two ratios from here and not from the boxes.
    m_measures = m;
}

void frmProcessDefectList::save()
{
    // Typed numbers that fail the check stop the save before anything is read or stored, and the
    // edit stays open.
    if (!m_editing || !checkTypedNumbers(this))
        return;
    try {
        // The defects the model holds now (also those added since the grid was filled) and the
        // rates typed are worked into every measure before anything is stored or appended; the
        // figures stored are the ones then shown.
        loadDefects();
        computeMeasures();
        DefectMeasuresSave figures;
        figures.defectsPerMillion = pvnDefectsPerMillion->value();
        figures.defectRate = pvnDefectRate->value();
        figures.yield = numberOrNone(pvnProcessYield);
        // The measures are worked out afresh; the rates and period only when the user changed them.
        if (m_shownBoxes.changed(pvnachievedProductionRate))
            figures.achieved = pvnachievedProductionRate->value();
        // If the user changes only the planned rate, from 40 to 50, planned is set to 50 while
        // achieved and period are not set at all.
        if (m_shownBoxes.changed(pvnNoOfTimesInSeries))
            figures.planned = pvnNoOfTimesInSeries->value();
        if (m_shownBoxes.changed(cboSeries) && !isPeriodPlaceholder(cboSeries->currentText()))
            figures.period = trimSpaces(cboSeries->currentText());
        // The record's fields as they were read go along with the new figures.
        figures.shown = m_shown;
        ProcessMeasureStore::saveDefectMeasures(m_process, figures);
    } catch (const DbError &e) {
        // Returning here leaves the edit open with the typed rates in place, so the user can try
        // again. The question about the fact table is not reached.
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The process could not be saved: ") + e.message(), this);
        return;
    }
    // Asked only once the process is stored. The facts are taken from the boxes and m_measures, so
    // they must be appended before ShowDefectMeasures below clears and refills both.
    if (messageBox(kTitle, QStringLiteral("Do you want to add displayed data into the model performance fact table?"),
                   MessageButtons::YesNo, MessageIcon::Question, this)
        == AnswerYes)
        appendFacts();
    setEditing(false);
    ShowDefectMeasures();
}

void frmProcessDefectList::appendFacts()
{
    // When there is no facts database this step simply ends; the process itself has been saved by
    // then.
    const QString path = factsPath();
    if (!QFileInfo::exists(path))
        return;
    ProcessFact fact;
    fact.process = trimSpaces(txtProcessName->text());
    fact.parent = m_parent;
    fact.exitRate = pvnNoOfTimesInSeries->value();
    fact.defectsPerMillion = pvnDefectsPerMillion->value();
    fact.achieved = pvnachievedProductionRate->value();
    fact.defectRate = pvnDefectRate->value();
    fact.runningPercent = pvnUsedCapacity->value();
    // Both can be none, and the fact then carries no value for them in place of a misleading 0.
    fact.sigma = numberOrNone(pvnSigMaScore);
    fact.yield = numberOrNone(pvnProcessYield);
    // Counts the rows of the process's own grid, the same rows the measures were worked out from.
    fact.defectCount = grdDefects->rows();
    // Small figures unrounded, as worked out.
    fact.defectsPerOpportunity = m_measures.defectsPerOpportunity;
    fact.defectsPerUnit = m_measures.defectsPerUnit;
    try {
        // A failure here brings a warning only. The process stays saved, and save() goes on to end
        // the edit.
        ProcessMeasureStore::appendProcessFact(path, fact);
    } catch (const std::exception &e) {
        setDefaultMousePointer();
        messageBox(kTitle,
                   QStringLiteral("The displayed data could not be added to the process fact table: ")
                       + QString::fromUtf8(e.what()),
                   MessageButtons::Ok, MessageIcon::Warning, this);
        return;
    }
    setDefaultMousePointer();
    messageBox(QStringLiteral("The Travonel Process Analyser"),
               QStringLiteral("Displayed data added to process fact table!"), MessageButtons::Ok,
               MessageIcon::Information, this);
}

void frmProcessDefectList::defectDoubleClicked(int row, int column)
{
    // With three defects listed, a double click on the heading sorts by that column, rows 0 to 2
    // open the defect for editing, and any other row opens the window for a new one. Sorting comes
    // before the m_found test because it needs only the grid.
    if (row == Grid::HeadingRow && grdDefects->rows() > 0) {
        grdDefects->sortBy(column);
        return;
    }
    if (!m_found)
        return;
    // The heading of an empty grid has nothing to sort: it adds, as the empty rows below it do.
    try {
        if (row < 0 || row >= grdDefects->rows()) {
            openDetailWindow(QStringLiteral("frmAddDefect"), {m_process});
            return;
        }
        // The defect is named by the title in column 0 and not by its row number, so the right one
        // opens after the grid has been sorted.
        openDetailWindow(QStringLiteral("frmEditDefect"), {m_process, grdDefects->cellText(row, 0)});
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

frmProcessFMEA::frmProcessFMEA(QWidget *parent)
    : QWidget(parent)
{
    setFixedBorder(this);
    setObjectName(QStringLiteral("frmProcessFMEA"));
    grdDefects = new Grid({QStringLiteral("Defect Opportunities"), QStringLiteral("Anticipated Rate"),
                           QStringLiteral("Actual Rate")},
                          {4200, 1800, 1800});
    grdDefects->setObjectName(QStringLiteral("grdDefects"));
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDefects, 1);
    layout->addLayout(buttons);
    // Gives the window a complete title from the start, with "NA" for both names until a caller
    // sets them.
    SetData(QString(), QString());
}

// Changes the title and nothing else. Each name falls back to "NA" on its own: "Paint" with a
// blank defect gives "Process FMEA: Paint Defect Opportunity : NA".
void frmProcessFMEA::SetData(const QString &strProcess, const QString &strDefect)
{
    const QString process = trimSpaces(strProcess).isEmpty() ? QStringLiteral("NA") : trimSpaces(strProcess);
    const QString defect = trimSpaces(strDefect).isEmpty() ? QStringLiteral("NA") : trimSpaces(strDefect);
    setWindowTitle("Process FMEA: " + process + " Defect Opportunity : " + defect);
}

} // namespace zerv

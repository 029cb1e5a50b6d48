/*
 * Shows one decision of a process with its drivers, outcomes, preferred outcome and notes, and
 * lets the user edit, save and print it. SetData stores the keys, and the first show event loads
 * the record through DecisionStore. Loading and saving both note the row and box texts as shown,
 * and the next save is worked out against them. m_editing decides which of Edit and Save is
 * visible and whether there is typed work to ask about. Printing passes the keys as one subject
 * string, which the writer registered at the end splits again.
 */
#include "pads/strategymap/frmporcessorshow.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/translation.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "pads/strategymap/decisionstore.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Shared by printDecision and RegisterDecisionReport: the group and section title asked for must
// be the ones the writer is registered under.
const QString kGroup = QStringLiteral("ProcessOr");

} // namespace

frmPorcessorShow::frmPorcessorShow(QWidget *parent)
    : QWidget(parent)
{
    // The window can come to the front before its first load, and until then it leaves the table
    // status alone.
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            SetTableStatus(QStringLiteral("Current Table: Process Or "));
    });
    setObjectName(QStringLiteral("frmPorcessorShow"));
    setWindowTitle(QStringLiteral(" "));
    grdInputs = new Grid({QStringLiteral("Decision Drivers")}, {}, this);
    grdInputs->setObjectName(QStringLiteral("grdInputs"));
    grdOutputs = new Grid({QStringLiteral("Possible Outcomes")}, {}, this);
    grdOutputs->setObjectName(QStringLiteral("grdOutputs"));
    cboOutcomes = new QComboBox(this);
    cboOutcomes->setObjectName(QStringLiteral("cboOutcomes"));
    cboOutcomes->setEditable(true);
    sizeByWidestRows(cboOutcomes);
    txtNotes = makeMemo(QStringLiteral("txtNotes"));
    txtInfluencingFactors = makeMemo(QStringLiteral("txtInfluencingFactors"));
    cmdfrmPickQuit = makeButton(QStringLiteral("cmdfrmPickQuit"), QStringLiteral("Close"), this);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);

    auto *grids = new QHBoxLayout;
    grids->addWidget(grdInputs);
    grids->addWidget(grdOutputs);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Preferred Outcome"), cboOutcomes);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Decision Description"), this));
    texts->addWidget(txtNotes, 1);
    texts->addWidget(new QLabel(QStringLiteral("Influencing Factors"), this));
    texts->addWidget(txtInfluencingFactors, 1);
    auto *buttons = new QHBoxLayout;
    // Edit and Save share one place: only one of them shows.
    for (EnhancedButton *b : {cmdfrmPickQuit, cmdPrint})
        buttons->addWidget(b);
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(form);
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);

    // The boxes are never locked; the editor takes their text over only in edit mode.
    InstallLongTextBox(txtNotes, [this] { return m_editing; });
    // The lambda reads m_editing each time it is called, so installing it once serves both modes.
    InstallLongTextBox(txtInfluencingFactors, [this] { return m_editing; });

    connect(cmdEdit, &QPushButton::clicked, this, &frmPorcessorShow::editDecision);
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveDecision(); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmPorcessorShow::printDecision);
    connect(cmdfrmPickQuit, &QPushButton::clicked, this, &frmPorcessorShow::closeWindow);
}

// Only stores the keys. The show event loads just once, so new keys on a window already shown need
// a loadDecision() call; otherwise a save would write the boxes of one decision under the keys of
// another.
void frmPorcessorShow::SetData(const QString &process, const QString &decision)
{
    strProcess = QStringLiteral("?");
    strOr = QStringLiteral("?");
    strProcess = trimSpaces(process);
    strOr = trimSpaces(decision);
}

// Show events come again whenever the window is hidden and shown. Loading only at the first one
// keeps the user's typing, and setting the flag before the load keeps a nested show event from
// starting a second load.
void frmPorcessorShow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadDecision();
    }
}

// Changes the flag and the two buttons only. The boxes keep their text, also when dropTypedWork()
// comes through here.
void frmPorcessorShow::setEditing(bool editing)
{
    m_editing = editing;
    cmdSave->setEnabled(editing);
    cmdSave->setVisible(editing);
    cmdEdit->setEnabled(!editing);
    cmdEdit->setVisible(!editing);
}

void frmPorcessorShow::loadDecision()
{
    setEditing(false);
    // Inside an MDI area the sub-window is what has to be sized and centred; standing alone, the
    // widget is its own frame.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    // Sizes are in twips, 1440 to the inch. At 96 dpi, with 15 twips to a pixel, this is 439 by
    // 537 pixels.
    frame->resize(twipsToPixels(6585), twipsToPixels(8055));
    grdInputs->clearRows();
    grdOutputs->clearRows();
    for (const char *text : {"Parent Entity", "Child Entity", "Comments", "Communication Link Notes"})
        TranslateReportText(QStringLiteral("ZERV"), QString::fromLatin1(text));
    SetTableStatus(QStringLiteral("Current Table: Process or "));
    centreWindow(frame);
    txtNotes->setPlainText(QStringLiteral("No notes on file"));
    cboOutcomes->clear();
    // Emptied before the reads, so that a decision that is not found leaves no earlier row or box
    // text for a save to compare with.
    m_shownRow = RecordValues();
    m_shownBoxes.forget();
    QStringList outcomes;
    try {
        // The list is kept for the outcomes grid, which is filled further down once the record is
        // found. If this read fails, the list stays empty and loading goes on.
        outcomes = DecisionStore::outcomes(strProcess, strOr);
        cboOutcomes->addItems(outcomes);
    } catch (const DbError &) {
    }
    DecisionRecord record;
    try {
        record = DecisionStore::readDecision(strProcess, strOr);
    } catch (const DbError &) {
    }
    // Without a record the window keeps its blank title, the "No notes on file" text and two empty
    // grids, while the outcomes read above can still be picked.
    if (!record.found)
        return;
    setWindowTitle(record.title.isValid() ? "Process Decision: " + trimSpaces(record.title.toString())
                                          : QStringLiteral("Process Decision"));
    // The placeholder stands in only for a value that is not there; a stored empty text is shown
    // empty.
    const auto shown = [](const QVariant &v, const QString &none) { return v.isValid() ? v.toString() : none; };
    cboOutcomes->setEditText(shown(record.preferredOption, QStringLiteral("Select Option")));
    txtNotes->setPlainText(shown(record.description, QStringLiteral(".")));
    txtInfluencingFactors->setPlainText(shown(record.influencingFactors, QStringLiteral(".")));
    // Has to follow the filling of the boxes, since their present text is what gets remembered. An
    // untouched "." or "Select Option" then does not count as a change.
    rememberShown(record.row);
    for (const QString &outcome : std::as_const(outcomes))
        grdOutputs->addRow({outcome});
    // The drivers are fetched as a whole before the first row is added, so a failed read leaves
    // this grid empty and the rest of the decision on show.
    try {
        for (const QString &driver : DecisionStore::drivers(strProcess, strOr))
            grdInputs->addRow({driver});
    } catch (const DbError &) {
    }
    setDefaultMousePointer();
}

void frmPorcessorShow::rememberShown(const RecordValues &row)
{
    // A save hands over what the user changed of the row shown; every box for a new row.
    m_shownRow = row;
    // The casts give the braced list a single element type; three different pointer types would
    // not compile in this loop.
    for (QWidget *box : {static_cast<QWidget *>(cboOutcomes), static_cast<QWidget *>(txtNotes),
                         static_cast<QWidget *>(txtInfluencingFactors)})
        m_shownBoxes.remember(box);
}

void frmPorcessorShow::editDecision()
{
    setEditing(true);
}

bool frmPorcessorShow::saveDecision()
{
    DecisionEdit edit;
    edit.preferredOption = m_shownBoxes.changedText(cboOutcomes);
    edit.description = m_shownBoxes.changedText(txtNotes);
    edit.influencingFactors = m_shownBoxes.changedText(txtInfluencingFactors);
    // Outside edit mode the outcome is handed over in full, changed or not.
    if (!m_editing)
        edit.preferredOption = cboOutcomes->currentText(); // the links alone follow it
    edit.shown = m_shownRow;
    try {
        DecisionStore::saveDecision(strProcess, strOr, edit, m_editing);
    } catch (const DbError &e) {
        setDefaultMousePointer();
        // Another user's change is told; other failures stay quiet, as the window always did.
        // Nothing was written and the typing stays.
        if (e.kind() == DbError::Conflict)
            ShowInfo(e.message(), this);
        return false;
    }
    // The row as stored now is the one shown: a further save starts from it.
    try {
        // The write has already succeeded here, so a failed read back still ends edit mode and
        // returns true; the row remembered before then stays.
        rememberShown(DecisionStore::readDecision(strProcess, strOr).row);
    } catch (const DbError &) {
    }
    setEditing(false);
    return true;
}

void frmPorcessorShow::printDecision()
{
    try {
        if (DecisionStore::hasKpis()) {
            CatalogueReport report;
            report.setModelPath(session().strModelPath);
            // Process "Sales" and decision "Approve" give "Sales~Approve", the form the report
            // writer below takes apart.
            report.setSubject(trimSpaces(strProcess) + "~" + trimSpaces(strOr));
            report.setReportGroup(kGroup);
            report.setSectionTitle(kGroup);
            report.setScope(false);
            report.setReportTitle(QStringLiteral("Process Decision Report"));
            report.run();
        }
    } catch (const std::exception &e) {
        tellReportNotPrinted(e);
    }
    setDefaultMousePointer();
}

void frmPorcessorShow::closeWindow()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    // The cast gives null when the parent is missing or is no MDI sub-window, and the widget then
    // closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void RegisterDecisionReport()
{
    CatalogueReport::addWriter(
        kGroup, kGroup,
        [](const CatalogueRequest &request) {
            // The first "~" separates the keys and the rest belongs to the decision: "Sales~A~B"
            // gives "Sales" and "A~B". A decision name may therefore contain "~", but a process
            // name must not.
            const QString process = request.subject.section(QLatin1Char('~'), 0, 0);
            const QString decision = request.subject.section(QLatin1Char('~'), 1);
            return DecisionStore::reportText(process, decision);
        },
        QStringLiteral("Process Decision"));
}

} // namespace zerv

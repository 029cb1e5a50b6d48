/*
 * Shows one KPI in several detail windows and saves back what the user changed. KpiDetailWindow
 * carries the shared course: loadView finds the row, showStoredKpi reads it, lets the subclass
 * fill its boxes in showKpi and then remembers their contents. On a save, the subclass gathers its
 * changes in writeView and hands the store call to saveFields, which either shows the refusal or
 * shows the stored values again. What was last shown goes along with the save, so that the store
 * can refuse data changed since.
 */
#include "kpi/kpidetailwindows.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/recordlinks.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "kpi/kpidetailstore.h"
#include "kpi/kpigridlinks.h"
#include "kpi/kpistatusimage.h"
#include "kpi/kpistore.h"
#include "model/modelsession.h"
#include "model/seeding.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The score guide's figures are kept to ten characters.
constexpr int kFigureWidth = 10;

} // namespace

// The frame --------------------------------------------------------------------------------------

KpiDetailWindow::KpiDetailWindow(const Frame &frame, QWidget *parent)
    : RecordView(frame.form, parent)
    , m_frame(frame)
{
    txtKPITitle = makeLineEdit(QStringLiteral("txtKPITitle"));
    // The window saves to the KPI it was opened for: the title only shows it.
    keepReadOnly(txtKPITitle);
    QFont font = txtKPITitle->font();
    font.setBold(true);
    txtKPITitle->setFont(font);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), frame.printCaption, this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    // In a window that is not editable cmdEdit and cmdSave stay null, so shared code has to test
    // them first, as buildFrame does.
    if (frame.editable) {
        cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
        cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
        connect(cmdEdit, &QPushButton::clicked, this, [this] { editView(); });
        connect(cmdSave, &QPushButton::clicked, this, [this] { saveView(); });
    }
    connect(cmdQuit, &QPushButton::clicked, this, [this] { quitView(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { openPrint(); });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { openDocuments(); });
}

// Called from each subclass constructor once its body is made, because the body does not exist yet
// while the base constructor runs. The buttons do exist by then. The stretch of 1 gives spare
// height to the body.
void KpiDetailWindow::buildFrame(QWidget *body)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdDocument);
    buttons->addStretch(1);
    if (cmdEdit)
        buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtKPITitle);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
}

void KpiDetailWindow::useDescriptionBox(QWidget *box)
{
    // The box gets a test to call and not a fixed answer, because the window goes in and out of
    // editing after this is set up.
    InstallLongTextBox(box, [this] { return isEditing(); });
}

void KpiDetailWindow::loadView()
{
    // A default QSize is invalid, so a frame without a size leaves the opening size alone.
    if (m_frame.twips.isValid())
        setOpeningSize(this, m_frame.twips.width(), m_frame.twips.height());
    ApplyScreenSettings(this);
    // Set before the KPI is read, so the window stands in browse mode even when the read below
    // fails.
    showBrowseButtons();
    SetTableStatus(QStringLiteral("Current Table: KPIs "));
    centreOnScreenUnlessChild(this);
    // Three cases: a frame with an empty caption shows that caption when no KPI was handed over,
    // and its normal caption followed by ":- " when one was. A frame without an empty caption
    // shows the normal one either way. The saves pass this title on as the form name for the audit
    // row, so a change here shows there too.
    if (!m_frame.emptyCaption.isEmpty() && kpiName().isEmpty())
        setWindowTitle(m_frame.emptyCaption);
    else if (!m_frame.emptyCaption.isEmpty())
        setWindowTitle(m_frame.caption + QStringLiteral(":- "));
    else
        setWindowTitle(m_frame.caption);
    try {
        // 0 stands for "no stored row", whether the name is empty or not found. saveFields and
        // openDocuments test for it.
        m_rowId = kpiName().isEmpty() ? 0 : KpiStore::findKpi(kpiName());
        showStoredKpi();
    } catch (const DbError &) {
        // what was filled so far stays
        setDefaultMousePointer();
    }
}

void KpiDetailWindow::activated()
{
    // quitView of another detail window leaves the status text without a table name, so it is set
    // again when this window becomes active.
    SetTableStatus(QStringLiteral("Current Table: KPIs "));
}

void KpiDetailWindow::showStoredKpi()
{
    const std::optional<KpiRecord> kpi = KpiStore::readKpi(m_rowId);
    m_shownRow = kpi ? std::optional<RecordValues>(kpi->fields) : std::nullopt;
    // Both sets of notes belong to the values shown before. They are cleared ahead of showKpi,
    // because showPlaceholder enters the new placeholders while it runs.
    m_boxes.forget();
    m_placeholders.clear();
    showKpi(kpi);
    // Must come after showKpi. Remembered earlier, the loaded values would count as changes by the
    // user and be written back on the next save.
    forEachControl(this, [this](QWidget *box) { m_boxes.remember(box); });
}

bool KpiDetailWindow::beginEdit()
{
    // Another user changed the KPI since it was shown: edit what is there now.
    try {
        // Compares the whole record, and also notices a KPI that has appeared or gone since. A
        // read that fails is passed over and editing starts on what is shown; the save makes its
        // own check later.
        const std::optional<KpiRecord> now = KpiStore::readKpi(m_rowId);
        if ((now ? std::optional<RecordValues>(now->fields) : std::nullopt) != m_shownRow)
            showStoredKpi();
    } catch (const DbError &) {
    }
    // These boxes show values that the window does not save, so they are closed to input until
    // browse mode returns.
    for (QWidget *box : m_lockedWhileEditing)
        box->setEnabled(false);
    return true;
}

void KpiDetailWindow::showBrowseButtons()
{
    // Takes back the lock set by beginEdit. loadView comes through here too, when nothing has been
    // locked yet.
    for (QWidget *box : m_lockedWhileEditing)
        box->setEnabled(true);
    SetBrowseMode(this);
}

void KpiDetailWindow::showEditButtons()
{
    SetEditMode(this);
}

void KpiDetailWindow::quitView()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    closeWindow();
}

void KpiDetailWindow::openDocuments()
{
    const QString key = kpiName();
    // The documents are looked up by KPI name, so a stored row and a real name are needed; "?" is
    // the text shown where there is none.
    if (isEditing() || m_rowId == 0 || key.isEmpty() || key == QLatin1String("?"))
        return;
    RecordLinks::openDocuments(key, QStringLiteral("KPI"), Support::contactFault(), StyleInformation, this);
}

void KpiDetailWindow::openPrint()
{
    try {
        QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmKPIPrint"));
        if (!window)
            return;
        // Handed over before the window is shown, since frmKPIPrint fills its box from the name
        // again on its first show.
        handRecord(window, txtKPITitle->text());
        WindowRegistry::showWindow(window);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void KpiDetailWindow::showText(QWidget *box, const QVariant &value, const QString &nullText)
{
    // A Null is shown as nullText and noted as a placeholder. A real value removes the note left
    // by an earlier Null, because otherwise a typed text equal to the old placeholder would not be
    // saved.
    if (kpivalue::isNull(value))
        showPlaceholder(box, nullText);
    else {
        m_placeholders.remove(box);
        setControlText(box, value.toString());
    }
}

void KpiDetailWindow::showPlaceholder(QWidget *box, const QString &text)
{
    // The note lets typedText tell this text from the user's own, so "Not Held" shown for a Null
    // is not stored as a value.
    m_placeholders.insert(box, text);
    setControlText(box, text);
}

QVariant KpiDetailWindow::typedText(QWidget *box) const
{
    // An invalid result tells the store to leave the column alone. A box that the user emptied
    // gives an empty but valid text, which is written.
    if (!m_boxes.changed(box))
        return {};
    const QString text = controlText(box);
    const auto it = m_placeholders.constFind(box);
    // A text equal to the placeholder counts as nothing typed, even if the box is reported as
    // changed.
    if (it != m_placeholders.constEnd() && *it == text)
        return {};
    return text;
}

bool KpiDetailWindow::saveFields(const std::function<void()> &save)
{
    try {
        // A DbError shows its message and returns before the boxes are filled again, so what the
        // user typed is still there to correct. Other exceptions pass on to the caller.
        save();
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    }
    // A KPI added by the save is the window's KPI from now on; the boxes show it as stored.
    try {
        // The save is already committed here, so a failed read must not turn the result into
        // false; the boxes may then still show the typed values.
        if (m_rowId == 0)
            m_rowId = KpiStore::findKpi(kpiName());
        showStoredKpi();
    } catch (const DbError &) {
    }
    return true;
}

// Method of calculation ------------------------------------------------------------------------

frmKPIMethod::frmKPIMethod(QWidget *parent)
    : KpiDetailWindow({QStringLiteral("frmKPIMethod"), QStringLiteral("Travonel, KPI Method of Calculation"),
                       QStringLiteral("Travonel, Department Resource"), QSize(6780, 5250)},
                      parent)
{
    txtKPIMethod = makeMemo(QStringLiteral("txtKPIMethod"));
    txtKPIExpressedAs = makeLineEdit(QStringLiteral("txtKPIExpressedAs"));
    cboSeries = makeComboBox(QStringLiteral("cboSeries"));
    cboTechnique = makeComboBox(QStringLiteral("cboTechnique"));
    chkRecordScore = makeCheckBox(QStringLiteral("chkRecordScore"), QStringLiteral("Record as \"Score\""));
    chkRecordInstance = makeCheckBox(QStringLiteral("chkRecordInstance"), QStringLiteral("Record as \"Instance\""));
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(new QLabel(QStringLiteral("Method of Calculation")));
    form->addRow(txtKPIMethod);
    form->addRow(QStringLiteral("Expressed As"), txtKPIExpressedAs);
    form->addRow(QStringLiteral("Reporting Period"), cboSeries);
    form->addRow(QStringLiteral("Measurement Technique"), cboTechnique);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkRecordScore);
    checks->addWidget(chkRecordInstance);
    form->addRow(checks);
    buildFrame(body);
    useDescriptionBox(txtKPIMethod);
}

void frmKPIMethod::showKpi(const std::optional<KpiRecord> &kpi)
{
    // QComboBox selects the first item when items go into an empty box. Index -1 takes that choice
    // away, so a KPI without a series does not seem to have the first one.
    auto refill = [](QComboBox *box, const QStringList &items) {
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
    };
    // Both lists are filled before any value is shown, since clearing them later would wipe the
    // shown choice.
    refill(cboTechnique, KpiStore::techniqueList());
    refill(cboSeries, KpiStore::seriesList());
    if (!kpi) {
        txtKPITitle->setText(kpiName());
        // Set as placeholders, so a save sends only the boxes in which the "?" was replaced. With
        // no stored row under the name, that save adds the KPI.
        for (QWidget *box : std::initializer_list<QWidget *>{txtKPIMethod, txtKPIExpressedAs, cboSeries, cboTechnique})
            showPlaceholder(box, QStringLiteral("?"));
        return;
    }
    const QString blank = QStringLiteral(" ");
    showText(txtKPITitle, kpi->value("Name"), blank);
    showText(txtKPIMethod, kpi->value("Formula"), blank);
    showText(txtKPIExpressedAs, kpi->value("expressed_as"), blank);
    showText(cboSeries, kpi->value("series"), blank);
    showText(cboTechnique, kpi->value("technique"), blank);
    const QVariant score = kpi->value("recordasscore");
    // Null counts as score: Null or true ticks "Score", and a stored false ticks "Instance".
    const bool asScore = kpivalue::isNull(score) || score.toBool();
    chkRecordScore->setChecked(asScore);
    chkRecordInstance->setChecked(!asScore);
}

bool frmKPIMethod::writeView()
{
    // Two boxes show one stored flag, so a change in either causes the write, and the value is
    // taken from chkRecordScore.
    const bool recordAsChanged = boxChanged(chkRecordScore) || boxChanged(chkRecordInstance);
    const KpiFields fields = {{"Formula", typedText(txtKPIMethod)},
                              {"expressed_as", typedText(txtKPIExpressedAs)},
                              {"technique", typedText(cboTechnique)},
                              {"series", typedText(cboSeries)},
                              {"recordasscore", recordAsChanged ? QVariant(chkRecordScore->isChecked()) : QVariant()}};
    return saveFields([&] { KpiDetailStore::saveKpiFields(kpiName(), fields, windowTitle(), shownRow()); });
}

// Risk analysis --------------------------------------------------------------------------------

frmKPIValidation::frmKPIValidation(QWidget *parent)
    : KpiDetailWindow({QStringLiteral("frmKPIValidation"), QStringLiteral("Travonel, KPI Details"),
                       QStringLiteral("Travonel, Department KPI"), QSize(6780, 5250)},
                      parent)
{
    txtKPIDeptTitle = makeLineEdit(QStringLiteral("txtKPIDeptTitle"));
    keepReadOnly(txtKPIDeptTitle);
    txtKPIBadnessCheck = makeMemo(QStringLiteral("txtKPIBadnessCheck"));
    cboKPIList = makeComboBox(QStringLiteral("cboKPIList"));
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Sponsored by:"), txtKPIDeptTitle);
    form->addRow(new QLabel(QStringLiteral("Risk Analysis")));
    form->addRow(txtKPIBadnessCheck);
    form->addRow(QStringLiteral("Parent KPI"), cboKPIList);
    buildFrame(body);
    useDescriptionBox(txtKPIBadnessCheck);
    // writeView saves the risk text alone; changes made in these two boxes would be lost, so they
    // are locked during an edit.
    m_lockedWhileEditing = {txtKPIDeptTitle, cboKPIList};
}

void frmKPIValidation::showKpi(const std::optional<KpiRecord> &kpi)
{
    cboKPIList->clear();
    cboKPIList->addItems(KpiDetailStore::allKpiNames());
    if (!kpi) {
        txtKPITitle->setText(kpiName());
        for (QWidget *box : std::initializer_list<QWidget *>{txtKPIBadnessCheck, txtKPIDeptTitle, cboKPIList})
            showPlaceholder(box, QStringLiteral("?"));
        return;
    }
    showText(txtKPITitle, kpi->value("Name"), QStringLiteral(" "));
    showText(txtKPIDeptTitle, kpi->value("dept_title"), QStringLiteral("Not Held"));
    showText(txtKPIBadnessCheck, kpi->value("badness_check"), QStringLiteral("Not Held"));
    showText(cboKPIList, kpi->value("kpi_parent"), QStringLiteral("Not held"));
}

bool frmKPIValidation::writeView()
{
    const QVariant typed = typedText(txtKPIBadnessCheck);
    // The unchanged case has to stay invalid. Trimming it without the test would make a valid
    // empty text and wipe the stored analysis.
    const KpiFields fields = {{"badness_check", typed.isValid() ? QVariant(trimSpaces(typed.toString())) : QVariant()}};
    return saveFields([&] { KpiDetailStore::saveKpiFields(kpiName(), fields, windowTitle(), shownRow()); });
}

// Score guide ----------------------------------------------------------------------------------

KpiScoreGuide::KpiScoreGuide(const QString &form, QWidget *parent)
    : KpiDetailWindow({form, QStringLiteral("Travonel, KPI Details"), QStringLiteral("Travonel, KPI Details"),
                       QSize(7965, 4575)},
                      parent)
{
    txtKPIDesc = makeMemo(QStringLiteral("txtKPIDesc"));
    txtKPIQuadrant = makeLineEdit(QStringLiteral("txtKPIQuadrant"));
    // The perspective is the KPI window's to change.
    keepReadOnly(txtKPIQuadrant);
    txtKPITarget = makeLineEdit(QStringLiteral("txtKPITarget"));
    txtKPIUpper = makeLineEdit(QStringLiteral("txtKPIUpper"));
    txtKPILower = makeLineEdit(QStringLiteral("txtKPILower"));
    txtAnticipatedMinimum = makeLineEdit(QStringLiteral("txtAnticipatedMinimum"));
    txtAnticipatedMaximum = makeLineEdit(QStringLiteral("txtAnticipatedMaximum"));
    picCurrentStatus = new QLabel;
    picCurrentStatus->setObjectName(QStringLiteral("picCurrentStatus"));
    picCurrentStatus->setFixedSize(48, 48);
    chkRecordScore = makeCheckBox(QStringLiteral("chkRecordScore"), QStringLiteral("Record as \"Qualitative\""));
    chkRecordInstance = makeCheckBox(QStringLiteral("chkRecordInstance"), QStringLiteral("Record as \"Quantitative\""));
    chkEFQM = makeCheckBox(QStringLiteral("chkEFQM"), QStringLiteral("Survey"));
    chkInternal = makeCheckBox(QStringLiteral("chkInternal"), QStringLiteral("Internal"));
    chkBenchmarked = makeCheckBox(QStringLiteral("chkBenchmarked"), QStringLiteral("Benchmarked"));
    chkCustomer = makeCheckBox(QStringLiteral("chkCustomer"), QStringLiteral("Customer"));
    chkPeople = makeCheckBox(QStringLiteral("chkPeople"), QStringLiteral("People"));
    chkSociety = makeCheckBox(QStringLiteral("chkSociety"), QStringLiteral("Society"));
    lblWeighting = new QLabel(QStringLiteral("Score Card Weighting"));
    lblWeighting->setObjectName(QStringLiteral("lblWeighting"));
    pvnWeighting = makeNumberBox(QStringLiteral("pvnWeighting"), 0, 1000, 2);

    // Sets both colour roles, because a QLabel draws its text with WindowText and a QLineEdit with
    // Text.
    auto colour = [](QWidget *w, const char *name) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, QColor(QLatin1String(name)));
        p.setColor(QPalette::Text, QColor(QLatin1String(name)));
        w->setPalette(p);
    };
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->addWidget(txtKPIDesc, 0, 0, 3, 2);
    grid->addWidget(picCurrentStatus, 0, 2, Qt::AlignTop);
    // The description takes rows 0 to 2, so the captioned boxes start at row 3.
    int row = 3;
    auto pair = [&](const QString &caption, QWidget *box, const char *labelColour) {
        auto *label = new QLabel(caption);
        if (labelColour)
            colour(label, labelColour);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    };
    pair(QStringLiteral("Score Card Perspective"), txtKPIQuadrant, nullptr);
    pair(QStringLiteral("Target Value"), txtKPITarget, nullptr);
    pair(QStringLiteral("Best Case"), txtKPIUpper, "green");
    pair(QStringLiteral("Worst Case"), txtKPILower, "red");
    pair(QStringLiteral("Anticipated Best Possible"), txtAnticipatedMaximum, "green");
    pair(QStringLiteral("Anticipated Worst Possible"), txtAnticipatedMinimum, "red");
    colour(txtAnticipatedMaximum, "green");
    colour(txtAnticipatedMinimum, "red");
    colour(txtKPILower, "darkred");
    colour(lblWeighting, "red");
    grid->addWidget(lblWeighting, row, 0);
    grid->addWidget(pvnWeighting, row, 1);
    auto *checks = new QGridLayout;
    checks->addWidget(chkRecordScore, 0, 0);
    checks->addWidget(chkRecordInstance, 1, 0);
    int i = 0;
    for (QCheckBox *box : {chkEFQM, chkInternal, chkBenchmarked, chkCustomer, chkPeople, chkSociety}) {
        // Fills downwards, three boxes to a column: the fifth box, with i = 4, goes to row 1,
        // column 2. Column 0 is kept for the two record boxes.
        checks->addWidget(box, i % 3, 1 + i / 3);
        ++i;
    }
    // After six captioned boxes row is 9, where the weighting stands. A span of 9 - 2 = 7 rows
    // from row 3 ends exactly there, and follows along if a box is added above.
    grid->addLayout(checks, 3, 2, row - 2, 1, Qt::AlignTop);
    // The values show whole; typing stops at the ten characters a save keeps of each (stored
    // trimmed but the target, which a new KPI keeps whole: showKpi limits it).
    for (QLineEdit *box : {txtKPITarget, txtKPIUpper, txtKPILower, txtAnticipatedMinimum, txtAnticipatedMaximum})
        keepRoomForDigits(box, kFigureWidth);
    for (QLineEdit *box : {txtKPIUpper, txtKPILower, txtAnticipatedMinimum, txtAnticipatedMaximum})
        limitTrimmedLength(box, kFigureWidth);
    grid->setColumnStretch(1, 1);
    buildFrame(body);
    useDescriptionBox(txtKPIDesc);
    m_lockedWhileEditing = {txtKPIQuadrant};
}

QList<std::pair<QCheckBox *, QString>> KpiScoreGuide::flags() const
{
    // showKpi and writeView both go through this list, so a box entered here with its column is
    // read and saved without further code.
    return {{chkEFQM, "efqm"},         {chkBenchmarked, "benchmarked"}, {chkInternal, "internal"},
            {chkCustomer, "customer"}, {chkPeople, "people"},           {chkSociety, "society"}};
}

void KpiScoreGuide::showKpi(const std::optional<KpiRecord> &kpi)
{
    const QString department = recordContext();
    // The weighting belongs to a department's score card, so it is shown only with a usable
    // department. An empty context, "?" or the KPI's own name does not count as one.
    m_weighting = !department.isEmpty() && department != QLatin1String("?") && department != kpiName();
    lblWeighting->setVisible(m_weighting);
    pvnWeighting->setVisible(m_weighting);
    pvnWeighting->setEnabled(m_weighting);
    // Dropped first, so that a weighting from an earlier reading is not compared on the next save
    // when none is shown now.
    m_shownWeighting.reset();
    // A stored KPI gets the ten-character limit; 0 is passed for one not stored yet, whose target
    // writeView sends uncut.
    limitLength(txtKPITarget, kpi ? kFigureWidth : 0);
    if (m_weighting) {
        // Kept as the store gave it and not as the number box holds it. The store compares it
        // exactly, so a value rounded by the box would look like a change by another user.
        m_shownWeighting = KpiDetailStore::weighting(kpiName(), department);
        pvnWeighting->setValue(*m_shownWeighting);
    }
    if (!kpi) {
        if (session().database().scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM kpis LIMIT 1)")).toInt()
            == 0)
            txtKPITitle->setText(kpiName());
        return;
    }
    showText(txtKPITitle, kpi->value("Name"), QStringLiteral(" "));
    showText(txtKPIDesc, kpi->value("aim"), QStringLiteral("No description/aim on record!"));
    const QVariant quadrant = kpi->value("quadrant");
    // The box shows a title looked up from the stored value, not the value itself. As it is never
    // sent by writeView, no placeholder note is needed.
    setControlText(txtKPIQuadrant, kpivalue::isNull(quadrant) ? QStringLiteral("Not held")
                                                              : GetQuadrantTitle(trimSpaces(quadrant.toString())));
    keepRoomFor(txtKPIQuadrant, txtKPIQuadrant->text());
    showText(txtKPITarget, kpi->value("Average"), QStringLiteral("Not Held"));
    showText(txtKPIUpper, kpi->value("upper_tolerance"), QStringLiteral("0"));
    showText(txtKPILower, kpi->value("lower_tolerance"), QStringLiteral("0"));
    // Put in first, so a KPI without a status, or one whose picture cannot be loaded, does not
    // keep the picture shown before.
    picCurrentStatus->setPixmap(QPixmap(kpiSpacerPicture()));
    const QVariant status = kpi->value("currentstatus");
    if (!kpivalue::isNull(status)) {
        const QPixmap picture(GetKPIStatusImage(kpi->name(), status.toString()));
        if (!picture.isNull())
            picCurrentStatus->setPixmap(picture.scaled(picCurrentStatus->size(), Qt::KeepAspectRatio));
    }
    showText(txtAnticipatedMinimum, kpi->value("anticipatedminimum"), QStringLiteral("0"));
    showText(txtAnticipatedMaximum, kpi->value("anticipatedmaximum"), QStringLiteral("0"));
    // A Null flag converts to false and leaves its box clear; it stays Null in the table unless
    // the user changes the box.
    for (const auto &[box, column] : flags())
        box->setChecked(kpi->value(column).toBool());
    const bool asScore = kpi->value("recordasscore").toBool();
    chkRecordScore->setChecked(asScore);
    chkRecordInstance->setChecked(!asScore);
}

bool KpiScoreGuide::writeView()
{
    // Looked up at the time of the save, because it decides the target: cut to ten characters for
    // a KPI that exists, sent whole for one this save adds.
    const bool adding = KpiStore::findKpi(kpiName()) == 0;
    // Trims before it cuts, so leading spaces do not use up the ten places: two spaces and eleven
    // digits leave the first ten digits. An unchanged box stays invalid and is not written.
    auto cut10 = [this](QWidget *box) {
        const QVariant typed = typedText(box);
        return typed.isValid() ? QVariant(cutTo(trimSpaces(typed.toString()), kFigureWidth)) : QVariant();
    };
    QVariant target = typedText(txtKPITarget);
    if (target.isValid() && !adding)
        target = cutTo(target.toString(), kFigureWidth);
    KpiFields fields = {{"aim", typedText(txtKPIDesc)},
                        {"Average", target},
                        {"upper_tolerance", cut10(txtKPIUpper)},
                        {"lower_tolerance", cut10(txtKPILower)},
                        {"anticipatedminimum", cut10(txtAnticipatedMinimum)},
                        {"anticipatedmaximum", cut10(txtAnticipatedMaximum)},
                        {"recordasscore", boxChanged(chkRecordScore) || boxChanged(chkRecordInstance)
                                              ? QVariant(chkRecordScore->isChecked())
                                              : QVariant()}};
    // Each flag goes by its own box, so changing one does not overwrite another that someone else
    // has set.
    for (const auto &[box, column] : flags())
        fields.append({column, boxChanged(box) ? QVariant(box->isChecked()) : QVariant()});
    // Starts as Saved because the store leaves it alone when it gets a null pointer; without a
    // weighting on show, neither message below appears.
    WeightingSave weighting = WeightingSave::Saved;
    // None means the user left the weighting alone. The store then keeps the stored one but still
    // reports whether there is an entry.
    const std::optional<double> typedWeighting = boxChanged(pvnWeighting) ? std::optional<double>(pvnWeighting->value())
                                                                          : std::nullopt;
    const bool saved = saveFields([&] {
        KpiDetailStore::saveScoreGuide(kpiName(), fields, windowTitle(), recordContext(), typedWeighting,
                                       m_weighting ? &weighting : nullptr, shownRow(), m_shownWeighting);
    });
    // The KPI fields are stored by now. These messages tell only that the weighting found no score
    // card entry, so the result stays true.
    if (saved && weighting == WeightingSave::NoScorecards)
        ShowInfo(QStringLiteral("Plese save scorecard details before trying to amend KPI Data!"), this);
    else if (saved && weighting == WeightingSave::NoEntry)
        ShowInfo(QStringLiteral("Please save scorecard details before trying to amend KPI data!"), this);
    return saved;
}

// Data status ----------------------------------------------------------------------------------

frmKPIDataStatus::frmKPIDataStatus(QWidget *parent)
    : KpiDetailWindow({QStringLiteral("frmKPIDataStatus"), QStringLiteral("Travonel, KPI Details"), QString(),
                       QSize(7965, 4575), true, QStringLiteral("&Report")},
                      parent)
{
    txtKPIDesc = makeMemo(QStringLiteral("txtKPIDesc"));
    cboCollectDeliver = makeComboBox(QStringLiteral("cboCollectDeliver"));
    // showKpi selects these texts and writeView compares with the first of them word for word, so
    // a new wording has to be made in all three places.
    cboCollectDeliver->addItems({QStringLiteral("Data Collection Point"), QStringLiteral("Data Delivery Point")});
    cboCollectDeliver->setCurrentIndex(-1);
    txtKPIQuadrant = makeLineEdit(QStringLiteral("txtKPIQuadrant"));
    keepReadOnly(txtKPIQuadrant);
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(txtKPIDesc);
    form->addRow(QStringLiteral("Data Collection/Delivery?"), cboCollectDeliver);
    form->addRow(QStringLiteral("Score Card Quadrant"), txtKPIQuadrant);
    buildFrame(body);
    useDescriptionBox(txtKPIDesc);
    m_lockedWhileEditing = {txtKPIQuadrant};
}

void frmKPIDataStatus::SetData(const QString &dept, const QString &parent, const QString &kpi)
{
    // Department and parent are set before setRecord, because showKpi needs them together with the
    // KPI name to find the status row.
    m_dept = dept;
    m_parent = trimSpaces(parent);
    setRecord(kpi, m_parent);
}

void frmKPIDataStatus::showKpi(const std::optional<KpiRecord> &kpi)
{
    // The status belongs to a department, a parent process and a KPI name together, so it is read
    // by that key and not from the KPI record.
    Q_UNUSED(kpi);
    txtKPITitle->setText(kpiName());
    const std::optional<DataStatus> status = KpiDetailStore::readDataStatus(m_dept, m_parent, kpiName());
    // Kept for writeView, which passes it on for the comparison. Null means there was no row, and
    // a save then always sends a delivery choice.
    m_status = status ? std::make_shared<const DataStatus>(*status) : nullptr;
    if (!status)
        return;
    // Null and blank remarks get different texts, but both are placeholders and are not saved as
    // remarks.
    if (kpivalue::isNull(status->remarks))
        showPlaceholder(txtKPIDesc, QStringLiteral("No Supporting Comments on record!"));
    else if (trimSpaces(status->remarks.toString()).isEmpty())
        showPlaceholder(txtKPIDesc, QStringLiteral("No Supporting Remarks on record"));
    else
        showText(txtKPIDesc, status->remarks, {});
    cboCollectDeliver->setCurrentText(status->collectDeliver.toBool() ? QStringLiteral("Data Delivery Point")
                                                                      : QStringLiteral("Data Collection Point"));
}

void frmKPIDataStatus::showEditButtons()
{
    // Swaps just these two buttons, where the base class puts the whole window into edit mode with
    // SetEditMode.
    cmdEdit->hide();
    cmdSave->show();
}

bool frmKPIDataStatus::writeView()
{
    QVariant remarks = typedText(txtKPIDesc);
    // Remarks that the user emptied are stored as this sentence, which also goes into the box.
    // From then on it is a real remark and is shown as one, not as a placeholder.
    if (remarks.isValid() && trimSpaces(remarks.toString()).isEmpty()) {
        remarks = QStringLiteral("No Supporting comments on record!");
        txtKPIDesc->setText(remarks.toString());
    }
    std::optional<bool> delivery;
    // Without a row the choice is sent even if untouched. Whatever is not the collection text
    // counts as delivery, so an empty box gives true, the same as the store's default for a new
    // row.
    if (!m_status || boxChanged(cboCollectDeliver))
        delivery = cboCollectDeliver->currentText() != QLatin1String("Data Collection Point");
    return saveFields([&] {
        // m_status goes along instead of shownRow, because this save writes the process_kpi rows
        // and not the KPI.
        KpiDetailStore::saveDataStatus(m_dept, m_parent, kpiName(), remarks, delivery, windowTitle(),
                                       m_status ? std::optional<DataStatus>(*m_status) : std::nullopt);
    });
}

// Supported objectives -------------------------------------------------------------------------

frmKPIObj::frmKPIObj(QWidget *parent)
    : KpiDetailWindow({QStringLiteral("frmKPIObj"), QStringLiteral("Travonel, KPI Objective Information"),
                       QStringLiteral("Travonel, KPI Objectives"), QSize(6500, 4290), false},
                      parent)
{
    setFixedBorder(this);
    grdObjective = new Grid({QStringLiteral("Objectives")}, {6000});
    grdObjective->setObjectName(QStringLiteral("grdObjective"));
    buildFrame(grdObjective);
    // Exceptions are caught inside the handler, since Qt does not support letting them out of a
    // slot into its event loop. A failed click is also told to the user.
    connect(grdObjective, &Grid::gridClick, this, [this](int row, int) {
        try {
            openObjective(row);
        } catch (const std::exception &) {
            setDefaultMousePointer();
            ShowInfo(Support::contactFault(), this);
        }
    });
    connect(grdObjective, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // Ctrl+Page Down opens the current row like a click, but a failure only resets the mouse
        // pointer.
        if (key == Qt::Key_PageDown && modifiers == Qt::ControlModifier) {
            try {
                openObjective(grdObjective->currentRow());
            } catch (const std::exception &) {
                setDefaultMousePointer();
            }
        }
    });
    connect(grdObjective, &Grid::printRequest, this, [this] {
        try {
            grdObjective->printWithDialog(trimSpaces(txtKPITitle->text()), this);
        } catch (const std::exception &) {
        }
    });
}

void frmKPIObj::showKpi(const std::optional<KpiRecord> &kpi)
{
    // Cleared before the test for a record, so objectives from an earlier reading do not stay when
    // the KPI is gone.
    grdObjective->clearRows();
    if (!kpi)
        return;
    txtKPITitle->setText(kpi->isNull("Name") ? QStringLiteral(" ") : kpi->name());
    // An objective reached through two score cards comes back twice and gets two rows.
    for (const QString &objective : KpiDetailStore::scorecardObjectives(kpi->name()))
        grdObjective->addRow({objective});
}

void frmKPIObj::openObjective(int row)
{
    // A negative row, as a grid without a current row may give, is ignored. Otherwise the text in
    // column 0 is the objective name to open.
    if (row >= 0)
        openObjectiveFromCell(grdObjective->cell(row, 0));
}

} // namespace zerv

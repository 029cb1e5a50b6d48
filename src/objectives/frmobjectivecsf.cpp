/*
 * Runs the window in which one critical success factor of an objective is shown, added, edited or
 * deleted. An opener hands in the objective and title through setRecord, and the first showEvent
 * turns them into Browse or Add. setState then decides which buttons show and whether the boxes
 * take typing, while the row itself is read and written through ObjectiveStore. ShowCSFRecord
 * keeps both the row and what the boxes showed, so that boxValues can hand over an edit's changes
 * and updateCsf can compare the row with what the user saw.
 */
#include "objectives/frmobjectivecsf.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "forms/windowframe.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// A null column shows as "?", while an empty text shows as an empty box, so the two stay apart on
// screen.
QString shown(const QVariant &value)
{
    return value.isValid() ? trimSpaces(value.toString()) : QStringLiteral("?");
}

} // namespace

// Builds and connects the boxes, tabs and buttons but reads no record: m_objective and m_title are
// still empty here, and the data comes with the first showEvent. The buttons must exist under
// their object names before the connect calls, because button() finds them by name.
frmObjectiveCSF::frmObjectiveCSF(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmObjectiveCSF"));
    setWindowTitle(QStringLiteral("Objective CSF"));
    setFixedBorder(this);
    txtObjectiveName = makeLineEdit(QStringLiteral("txtObjectiveName"));
    keepReadOnly(txtObjectiveName);
    txtCSFTitle = makeLineEdit(QStringLiteral("txtCSFTitle"), 200);
    tabCSF = new QTabWidget;
    tabCSF->setObjectName(QStringLiteral("tabCSF"));

    txtCSFNotes = makeMemo(QStringLiteral("txtCSFNotes"));
    auto *overview = new QWidget;
    auto *ol = new QVBoxLayout(overview);
    ol->addWidget(new QLabel(QStringLiteral("Overview")));
    ol->addWidget(txtCSFNotes);
    tabCSF->addTab(overview, QStringLiteral("Overview"));

    // Builds one impact tab, a memo above a right-aligned score, and hands both boxes back through
    // the pointer references. The members stay null until their impact call has run.
    const auto impact = [this](const char *text, const char *score, MemoBox *&box, NumberBox *&number,
                               const QString &caption) {
        box = makeMemo(QString::fromLatin1(text));
        // Whole numbers: the box shows the score as it is stored.
        number = makeNumberBox(QString::fromLatin1(score), -32768, 32767);
        auto *page = new QWidget;
        auto *l = new QVBoxLayout(page);
        l->addWidget(box);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(number);
        l->addLayout(row);
        tabCSF->addTab(page, caption);
    };
    impact("txtFinancialImpact", "pvnfin", txtFinancialImpact, pvnfin, QStringLiteral("Financial Impact"));
    impact("txtEfficientImpact", "pvnEfficienty", txtEfficientImpact, pvnEfficienty,
           QStringLiteral("Efficiency Impact"));
    impact("txtEffectiveImpact", "pvnEffective", txtEffectiveImpact, pvnEffective,
           QStringLiteral("Effectiveness Impact"));
    impact("txtEvolveImpact", "pvnEvolve", txtEvolveImpact, pvnEvolve, QStringLiteral("Evolve Impact"));

    const auto date = [](const char *name) {
        return makeOptionalDate(QString::fromLatin1(name), QStringLiteral("not set"));
    };
    dtPlannedIn = date("dtPlannedIn");
    dtActualIn = date("dtActualIn");
    auto *dates = new QWidget;
    auto *dl = new QFormLayout(dates);
    dl->addRow(QStringLiteral("Planned Date In"), dtPlannedIn);
    dl->addRow(QStringLiteral("Actual Date In"), dtActualIn);
    tabCSF->addTab(dates, QStringLiteral("Key Dates"));

    // Save stands in Add's place and Cancel in Edit's, framed with Delete; Quit stands apart at the right.
    const auto make = [this](const char *name, const char *caption) {
        return makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this);
    };
    auto *record = new QFrame;
    record->setObjectName(QStringLiteral("shpRecordButtons"));
    record->setStyleSheet(
        QStringLiteral("QFrame#shpRecordButtons { border: 1px solid darkblue; border-radius: 6px; }"));
    auto *recordRow = new QHBoxLayout(record);
    recordRow->setContentsMargins(6, 6, 6, 6);
    recordRow->addWidget(sharedButtonPlace(make("cmdAdd", "&Add"), make("cmdSave", "&Save")));
    recordRow->addWidget(sharedButtonPlace(make("cmdEdit", "&Edit"), make("cmdCancel", "&Cancel")));
    recordRow->addWidget(make("cmdDelete", "&Delete"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1560);
    buttons->addWidget(record);
    buttons->addStretch(585);
    buttons->addWidget(make("cmdQuit", "&Quit"));
    buttons->addStretch(180);
    // Each title stands above its box.
    for (QLineEdit *box : {txtObjectiveName, txtCSFTitle})
        box->setMaximumWidth(twipsToPixels(5895));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Objective Title")));
    layout->addWidget(txtObjectiveName);
    layout->addWidget(new QLabel(QStringLiteral("Critical Success Factor Title")));
    layout->addWidget(txtCSFTitle);
    layout->addWidget(tabCSF, 1);
    layout->addLayout(buttons);
    setOpeningSize(this, 6675, 5880);

    // Wraps a command so that a DbError ends in a message, since an exception must not leave a
    // slot called from Qt's event loop. The inner lambda copies f because it outlives the
    // constructor. saveCSF reports the store's refusals itself; for it the wrapper covers what
    // fails afterwards, such as the reload.
    const auto trapped = [this](const std::function<void()> &f) {
        return [this, f] {
            try {
                f();
            } catch (const DbError &e) {
                setDefaultMousePointer();
                ShowInfo(e.message(), this);
            }
        };
    };
    connect(button("cmdAdd"), &QAbstractButton::clicked, this, trapped([this] { addCSF(); }));
    connect(button("cmdEdit"), &QAbstractButton::clicked, this, trapped([this] { editCSF(); }));
    connect(button("cmdSave"), &QAbstractButton::clicked, this, trapped([this] { saveCSF(); }));
    connect(button("cmdCancel"), &QAbstractButton::clicked, this, trapped([this] { cancelCSF(); }));
    connect(button("cmdDelete"), &QAbstractButton::clicked, this, trapped([this] { deleteCSF(); }));
    connect(button("cmdQuit"), &QAbstractButton::clicked, this, [this] { close(); });
    // The editor takes its text back only while editing; F7 checks while adding too.
    for (MemoBox *box : {txtCSFNotes, txtFinancialImpact, txtEfficientImpact, txtEffectiveImpact, txtEvolveImpact}) {
        InstallTextEditor(box, [this] { return m_state == State::Edit; });
        InstallSpellCheckKey(box, [this] { return m_state != State::Browse; });
    }
}

// Searches the window's descendants by object name and gives null for an unknown one. Callers use
// the result unchecked, so a button renamed in the constructor must be renamed in setState and in
// the connect calls too.
QAbstractButton *frmObjectiveCSF::button(const char *name) const
{
    return findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Keeps the trimmed keys without touching the boxes. It has to run before the window is first
// shown, since showEvent loads once; a later call would change what Edit, Cancel and Delete look
// up but not what is on screen.
void frmObjectiveCSF::setRecord(const QString &key, const QString &context)
{
    m_title = trimSpaces(context);
    m_objective = trimSpaces(key);
}

void frmObjectiveCSF::showEvent(QShowEvent *event)
{
    // A window gets a show event each time it is shown again; the flag keeps a later one from
    // loading over typed text.
    if (!m_loaded) {
        m_loaded = true;
        RestoreFormPosition(this);
        ApplyScreenSettings(this);
        // Six tabs don't fit the window's designed width in one row: the strip scrolls rather
        // than widening the window.
        tabCSF->setUsesScrollButtons(true);
        txtObjectiveName->setText(m_objective);
        setWindowTitle(QStringLiteral("Objective CSF ") + m_objective);
        tabCSF->setCurrentIndex(0);
        // A title other than "?" is taken for a stored factor, an empty title included. "?" starts
        // an addition straight away, with the impact boxes empty.
        if (m_title != QLatin1String("?")) {
            txtCSFTitle->setText(m_title);
            setState(State::Browse);
            ShowCSFRecord();
        } else {
            setState(State::Add);
            clearBoxes(QString());
        }
    }
    QWidget::showEvent(event);
}

// Add, Edit and Delete need both Browse and a writable model, so browsing a read-only model leaves
// Quit as the one visible button. Save and Cancel depend on the state alone.
void frmObjectiveCSF::setState(State state)
{
    m_state = state;
    const bool browsing = state == State::Browse;
    const bool writable = session().isWritable();
    for (const char *name : {"cmdAdd", "cmdEdit", "cmdDelete"})
        button(name)->setVisible(browsing && writable);
    for (const char *name : {"cmdSave", "cmdCancel"})
        button(name)->setVisible(!browsing);
    // A new CSF takes its title and overview first; the other tabs follow once it is stored.
    for (int i = 1; i < tabCSF->count(); ++i)
        tabCSF->setTabEnabled(i, state != State::Add);
    setBoxesEditable(this, !browsing);
}

// Blanks the boxes without touching m_title, m_shownCsf or the state. The impact text is the
// caller's choice: "?" after the Add button, empty at an opening for a new factor or a cancel with
// no stored row.
void frmObjectiveCSF::clearBoxes(const QString &impactText)
{
    txtCSFTitle->setText(QStringLiteral("?"));
    txtCSFNotes->setText(QStringLiteral("?"));
    for (MemoBox *box : {txtFinancialImpact, txtEfficientImpact, txtEffectiveImpact, txtEvolveImpact})
        box->setText(impactText);
    for (NumberBox *box : {pvnfin, pvnEfficienty, pvnEffective, pvnEvolve})
        box->setValue(0);
    dtPlannedIn->clearDate();
    dtActualIn->clearDate();
}

void frmObjectiveCSF::ShowCSFRecord()
{
    const auto csf = ObjectiveStore::findCsf(m_objective, m_title);
    // Kept even when nothing was found: an empty m_shownCsf is what makes saving an edit stop with
    // the message that the factor was removed. Forgetting the boxes before the early return keeps
    // an earlier row's values from counting as shown.
    m_shownCsf = csf;
    m_boxes.forget();
    if (!csf)
        return;
    txtCSFTitle->setText(trimSpaces(csf->title));
    txtCSFNotes->setText(shown(csf->notes));
    txtFinancialImpact->setText(shown(csf->financial));
    txtEfficientImpact->setText(shown(csf->efficient));
    txtEffectiveImpact->setText(shown(csf->effective));
    txtEvolveImpact->setText(shown(csf->evolve));
    NumberBox *scores[] = {pvnfin, pvnEfficienty, pvnEffective, pvnEvolve};
    // A null score shows as 0. Because an edit hands back a box only when it was changed, saving
    // an unrelated change leaves that null in the table.
    for (int i = 0; i < 4; ++i)
        scores[i]->setValue(csf->scores[i].isValid() ? csf->scores[i].toDouble() : 0);
    // A date never set stays "not set".
    dtPlannedIn->setDateOrNull(csf->plannedIn);
    dtActualIn->setDateOrNull(csf->actualIn);
    // Must follow the last box filled above: what is remembered here is the baseline for
    // boxValues, and a box set later would count as changed by the user.
    forEachControl(this, [this](QWidget *box) { m_boxes.remember(box); });
}

// m_title keeps the factor shown until now, which lets cancelCSF return to it when the addition is
// dropped.
bool frmObjectiveCSF::addCSF()
{
    if (m_state != State::Browse || !session().isWritable())
        return false;
    setState(State::Add);
    clearBoxes(QStringLiteral("?"));
    txtCSFTitle->setFocus();
    return true;
}

bool frmObjectiveCSF::editCSF()
{
    if (m_state != State::Browse || !session().isWritable() || !ObjectiveStore::findCsf(m_objective, m_title))
        return false;
    // Reads the row afresh before the boxes open for typing, so the comparison in updateCsf starts
    // from the values held when the edit began.
    ShowCSFRecord();
    setState(State::Edit);
    return true;
}

// An absent value tells the store to leave the column alone. If the user changes the notes and one
// score, the result carries the title and those two values, so a colleague's change to another
// impact text survives the save.
CsfValues frmObjectiveCSF::boxValues() const
{
    // An edit hands back only the boxes the user changed; an add every box.
    const bool all = m_state == State::Add;
    const auto typed = [&](const MemoBox *box) {
        return all || m_boxes.changed(box) ? std::optional<QString>(box->text()) : std::nullopt;
    };
    CsfValues v;
    v.title = txtCSFTitle->text();
    v.notes = typed(txtCSFNotes);
    v.financial = typed(txtFinancialImpact);
    v.efficient = typed(txtEfficientImpact);
    v.effective = typed(txtEffectiveImpact);
    v.evolve = typed(txtEvolveImpact);
    const NumberBox *scores[] = {pvnfin, pvnEfficienty, pvnEffective, pvnEvolve};
    for (int i = 0; i < 4; ++i) {
        if (all || m_boxes.changed(scores[i]))
            v.scores[i] = scores[i]->value();
    }
    if (all || m_boxes.changed(dtPlannedIn))
        v.plannedIn = dtPlannedIn->dateOrNull();
    if (all || m_boxes.changed(dtActualIn))
        v.actualIn = dtActualIn->dateOrNull();
    return v;
}

// False means that the typed work was not stored and the state is unchanged, which saveTypedWork
// passes on. The store's errors are caught here because the button's wrapper could not return that
// answer.
bool frmObjectiveCSF::saveCSF()
{
    if (m_state == State::Browse || !checkTypedNumbers(this))
        return false;
    const CsfValues values = boxValues();
    try {
        if (m_state == State::Add) {
            ObjectiveStore::addCsf(m_objective, values);
        } else {
            if (!m_shownCsf)
                throw DbError(QStringLiteral("The critical success factor is no longer in the model: another user "
                                             "has removed it."));
            ObjectiveStore::updateCsf(m_shownCsf->rowId, values, m_shownCsf);
        }
    } catch (const DbError &e) {
        // Nothing was stored; the typed text stays for another try.
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    }
    // Forms the key in the same steps as csfKey in the store: spaces folded, trimmed, cut to 200
    // and trimmed again. ShowCSFRecord looks the row up by this title, so the two must stay in
    // step.
    m_title = trimSpaces(cutTo(trimSpaces(foldKeySpaces(values.title)), 200));
    setState(State::Browse);
    ShowCSFRecord();
    return true;
}

// Calling it in Browse does nothing, so it can be repeated. An addition begun with "?" has no
// stored factor to return to; its boxes are cleared and the window stays open in Browse.
void frmObjectiveCSF::cancelCSF()
{
    if (m_state == State::Browse)
        return;
    setState(State::Browse);
    tabCSF->setCurrentIndex(0);
    // The stored row again, not what was typed.
    if (ObjectiveStore::findCsf(m_objective, m_title))
        ShowCSFRecord();
    else
        clearBoxes(QString());
}

bool frmObjectiveCSF::deleteCSF()
{
    if (m_state != State::Browse || !session().isWritable())
        return false;
    if (messageBox(kAppTitle, QStringLiteral("Are you sure you want to delete this record?"), MessageButtons::YesNo,
                   MessageIcon::Critical, this)
        != AnswerYes)
        return false;
    // Looked up after the question is answered, so the row deleted is the one that bears the title
    // now. If it has gone meanwhile, nothing is deleted and the window stays open.
    const auto csf = ObjectiveStore::findCsf(m_objective, m_title);
    if (!csf)
        return false;
    ObjectiveStore::deleteCsf(csf->rowId);
    close();
    return true;
}

} // namespace zerv

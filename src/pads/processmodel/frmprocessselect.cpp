/*
 * Shows a modal search dialog with three lists (top processes, child processes and objectives),
 * each with its own search box and a check box that narrows it to one department. The caller hands
 * over its data with SetData, and the first show runs Load, which resets the session's parent
 * process to "?" and fills the lists. A double click, or Return in a search box, leads to
 * pickProcess or pickObjective, which look the highlighted entry up among the stored processes.
 * Both end in finishPick, which records the name in the dialog and the session and closes it.
 * Picking an objective can also add a process record for it.
 */
#include "pads/processmodel/frmprocessselect.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/systemhelpers.h"
#include "forms/tablestatus.h"
#include "model/audittrail.h"
#include "model/modelsession.h"
#include "pads/processmodel/processpadstore.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/texttools.h"
#include "platform/titlebarhints.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// A process list: its kind (top processes or children) and whether the department's own only.
struct ProcessList
{
    QListWidget *list;
    // Compared with the row's own flag: true lists the top processes, false the child processes.
    bool decomposed;
    // When true, a row needs a department equal to the trimmed key; a row with a null department
    // is then left out.
    bool byDepartment;
};

// Fills the lists from one read of the catalogue, each laid out once.
void fillProcessLists(const QList<ProcessList> &lists, const QString &deptKey)
{
    // Both lists run parallel to the requested lists: index i holds the names gathered for
    // lists.at(i) and whether each of them fits on one line.
    QList<QStringList> names(lists.size());
    QList<bool> oneLineEach(lists.size(), true);
    try {
        // The walk is told whether at least one requested list filters by department, so one read
        // serves them together.
        const bool withDept = std::any_of(lists.cbegin(), lists.cend(),
                                          [](const ProcessList &l) { return l.byDepartment; });
        ProcessPadStore::walkProcessNames(withDept, [&](const PadProcessName &row) {
            // Rows marked "D" are never listed; a row without a record state counts as live.
            if (row.deleted || !row.decomposed)
                return;
            // The trimmed name serves only the tests. The stored spelling is what gets listed,
            // because pickProcess compares an entry with the stored name without trimming either.
            const QString name = trimSpaces(row.name);
            if (row.name.isNull() || name.isEmpty())
                return;
            for (qsizetype i = 0; i < lists.size(); ++i) {
                const ProcessList &l = lists.at(i);
                // Rows with no decomposed value were dropped above, so the optional holds one
                // here.
                if (*row.decomposed != l.decomposed)
                    continue;
                if (l.byDepartment) {
                    if (row.dept.isNull() || trimSpaces(row.dept) != deptKey)
                        continue;
                    // The placeholders left out differ by list: "?" is skipped among a
                    // department's child processes, "." in the lists that cover every department.
                    if (!l.decomposed && name == QLatin1String("?"))
                        continue;
                } else if (name == QLatin1String(".")) {
                    continue;
                }
                names[i].append(row.name);
                // One listed name that breaks its line turns the flag off for the whole list;
                // later names can't turn it back on.
                oneLineEach[i] = oneLineEach.at(i) && !row.breaksLine;
            }
        });
    } catch (const std::exception &) {
        // A failed read is not reported. The lists are still filled below with whatever was
        // gathered before the failure.
        setDefaultMousePointer();
    }
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const ProcessList &l = lists.at(i);
        // Only the department's child list gets this notice when empty. It is an ordinary entry,
        // so picking it runs the usual lookup, which gives an empty name unless a process is
        // called that.
        if (l.byDepartment && !l.decomposed && names.at(i).isEmpty())
            names[i].append(QStringLiteral("No Processes on file!"));
        fillList(l.list, names.at(i), oneLineEach.at(i));
    }
}

} // namespace

frmProcessSelect::frmProcessSelect(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProcessSelect"));
    setWindowTitle(QStringLiteral("Travonel, Record Search"));
    resize(twipsToPixels(5130), twipsToPixels(7530));
    // A modal dialog: its window manager's title bar offers no minimise or maximise either.
    askTitleBarWithoutMinMax(this, true);
    auto *layout = new QVBoxLayout(this);
    // Builds one list with its label, check box and search box. The widget pointers are references
    // to members, so each call also sets the fields that the rest of the class uses.
    const auto section = [&](const char *labelName, const QString &caption, QListWidget *&list, const char *listName,
                             QCheckBox *&box, const char *boxName, const QString &boxCaption, QLineEdit *&search,
                             const char *searchName) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(listName));
        box = new QCheckBox(boxCaption, this);
        box->setObjectName(QString::fromLatin1(boxName));
        search = new QLineEdit(this);
        search->setObjectName(QString::fromLatin1(searchName));
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addWidget(box);
        layout->addWidget(search);
        // The lambda copies the two pointers, so they must already be assigned; the references
        // themselves end with this call.
        connect(search, &QLineEdit::textChanged, this, [search, list] { frmRecordSelect::AutoFind(search, list); });
        // Return, Enter and Space choose the highlighted entry as a double click does; Return in
        // the search box the entry it found.
        takeRowsByKeys(list);
        search->installEventFilter(this);
        // eventFilter finds the list belonging to a search box through this map, and passes on
        // events from objects that aren't in it.
        m_searched.insert(search, list);
    };
    section("Label1", "TopProcesses", listParentProcess, "listParentProcess", chkFilterProcess, "chkFilterProcess",
            "Departmental Top Processes", txtSearchTop, "txtSearchTop");
    section("Label2", "Child Processes", listChildProcess, "listChildProcess", chkFilterChildProcess,
            "chkFilterChildProcess", "Departmental Child Processes", txtSearchChildren, "txtSearchChildren");
    section("Label3", "Objectives", lisObjectives, "lisObjectives", chkDeptObjectives, "chkDeptObjectives",
            "Departmental Objectives", txtSearchObjective, "txtSearchObjective");
    QFont bold = listParentProcess->font();
    bold.setBold(true);
    listParentProcess->setFont(bold);
    EnhancedButton *quit = makeButton(QStringLiteral("cmdfrmRecordSelectQuit"), QStringLiteral("Close Me"), this);
    layout->addWidget(quit, 0, Qt::AlignHCenter);

    // Each check box refills only its own list, switching between the full and the departmental
    // version.
    connect(chkFilterProcess, &QCheckBox::toggled, this,
            [this](bool on) { on ? FillDeptTopProcesses() : FillTopProcesses(); });
    connect(chkFilterChildProcess, &QCheckBox::toggled, this,
            [this](bool on) { on ? FillDeptChildProcesses() : FillChildProcesses(); });
    connect(chkDeptObjectives, &QCheckBox::toggled, this,
            [this](bool on) { on ? FillDeptObjectives() : FillObjectives(); });
    // The pick methods read the list's current row and not the item in the signal, so whoever
    // emits this signal must set the row first.
    connect(listParentProcess, &QListWidget::itemDoubleClicked, this, [this] { pickProcess(listParentProcess); });
    connect(listChildProcess, &QListWidget::itemDoubleClicked, this, [this] { pickProcess(listChildProcess); });
    connect(lisObjectives, &QListWidget::itemDoubleClicked, this, &frmProcessSelect::pickObjective);
    // Closing this way bypasses finishPick, so the session's parent process keeps the "?" that
    // Load gave it.
    connect(quit, &QPushButton::clicked, this, [this] {
        SetTableStatus(QStringLiteral("Current Table: "));
        reject();
    });
}

void frmProcessSelect::SetData(const QString &FileName, const QString &FileKey, bool boolSelectType)
{
    // Both texts are trimmed here because the department filter compares the key with trimmed
    // department names.
    m_kind = trimSpaces(FileName);
    m_deptKey = trimSpaces(FileKey);
    m_selectType = boolSelectType;
}

void frmProcessSelect::Load()
{
    // Later shows return here, so the lists, ticks and pick flags are set up once per dialog.
    if (m_loaded)
        return;
    m_loaded = true;
    SetTableStatus(QStringLiteral("Current Table: Process "));
    if (Settings::value("Data", "UseToolTips", "True") == QLatin1String("True"))
        AttachBalloonTips({{findChild<QWidget *>(QStringLiteral("cmdfrmRecordSelectQuit")),
                            QStringLiteral("Left click to close down this search facility.")}});
    // "?" stands for no process chosen; finishPick writes the same value for an empty pick.
    session().strParentProcess = QStringLiteral("?");
    boolTopProcessPicked = false;
    boolChildProcessPicked = false;
    ApplyScreenSettings(this);
    for (QCheckBox *box : {chkFilterProcess, chkFilterChildProcess, chkDeptObjectives}) {
        // Without the blocker, clearing a ticked box would emit toggled and refill its list just
        // before the fills below do so.
        const QSignalBlocker block(box);
        box->setChecked(false);
    }
    // Both process lists from one read.
    fillProcessLists({{listParentProcess, true, false}, {listChildProcess, false, false}}, m_deptKey);
    FillObjectives();
}

bool frmProcessSelect::eventFilter(QObject *watched, QEvent *event)
{
    QListWidget *list = m_searched.value(watched);
    if (!list || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The Enter key of the number pad carries the keypad modifier, so that one is masked out. With
    // another modifier, such as Shift, the key goes on to the dialog as usual.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    const QString text = static_cast<QLineEdit *>(watched)->text();
    // Nothing found chooses nothing; the key never falls through to Close Me.
    const int found = text.isEmpty() ? -1 : RecordPicker::findEntry(entries, text);
    if (found >= 0) {
        // The row is set before the signal is emitted because the pick methods take their entry
        // from the current row.
        list->setCurrentRow(found);
        emit list->itemDoubleClicked(list->item(found));
    }
    return true;
}

void frmProcessSelect::showEvent(QShowEvent *event)
{
    Load();
    QDialog::showEvent(event);
}

// --- Lists

void frmProcessSelect::fillProcesses(QListWidget *list, bool decomposed, bool byDepartment)
{
    fillProcessLists({{list, decomposed, byDepartment}}, m_deptKey);
}

void frmProcessSelect::FillTopProcesses()
{
    fillProcesses(listParentProcess, true, false);
}

void frmProcessSelect::FillChildProcesses()
{
    fillProcesses(listChildProcess, false, false);
}

void frmProcessSelect::FillDeptTopProcesses()
{
    fillProcesses(listParentProcess, true, true);
}

void frmProcessSelect::FillDeptChildProcesses()
{
    fillProcesses(listChildProcess, false, true);
}

void frmProcessSelect::FillObjectives()
{
    QStringList names;
    try {
        // A null record state counts as live and needs its own test, since in SQL a comparison
        // with null is not true. Names that differ only in case keep their row order.
        for (const QVariantList &r : session().database().rows(
                 "SELECT objective_name FROM objectives WHERE recstate IS NULL OR recstate <> 'D' "
                 "ORDER BY objective_name COLLATE NOCASE, _rowid_")) {
            const QString name = r.at(0).toString();
            if (r.at(0).isNull() || trimSpaces(name).isEmpty() || trimSpaces(name) == QLatin1String("?"))
                continue;
            names.append(name);
        }
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
    fillList(lisObjectives, names);
}

void frmProcessSelect::FillDeptObjectives()
{
    QStringList names;
    try {
        // The department here is the session's current one, not the key given to SetData, and the
        // names come in row order instead of alphabetically.
        for (const QVariantList &r :
             session().database().rows("SELECT objective_name FROM dept_objective WHERE trim(dept_title) = ? "
                                       "AND (recstate IS NULL OR recstate <> 'D') ORDER BY _rowid_",
                                       {trimSpaces(session().strCurrentDept)})) {
            if (r.at(0).isNull() || trimSpaces(r.at(0).toString()) == QLatin1String("?"))
                continue;
            names.append(r.at(0).toString());
        }
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
    fillList(lisObjectives, names);
}

// --- Picks

void frmProcessSelect::finishPick(const QString &name)
{
    m_chosen = name;
    // An empty name becomes "?" in the session while m_chosen stays empty. The dialog is accepted
    // either way, so acceptance alone doesn't mean that something was chosen.
    session().strParentProcess = name.isEmpty() ? QStringLiteral("?") : trimSpaces(name);
    accept();
}

void frmProcessSelect::pickProcess(QListWidget *list)
{
    boolTopProcessPicked = list == listParentProcess;
    boolChildProcessPicked = !boolTopProcessPicked;
    // With no row highlighted, currentRow is -1 and the first entry is taken. In an empty list
    // index 0 is not below the count of 0, so the entry stays empty and matches nothing.
    const int index = std::max(0, list->currentRow());
    const QString entry = index < list->count() ? list->item(index)->text() : QString();
    QString found;
    try {
        for (const PadProcessRow &row : ProcessPadStore::processes()) {
            if (row.name.compare(entry, Qt::CaseInsensitive) == 0 && !entry.isEmpty()) {
                // A deleted match is kept only provisionally while the search goes on. With
                // "Billing" marked "D" followed by a live "billing", the result is "billing";
                // without the live row it would be "Billing".
                found = row.name;
                if (row.recstate != QLatin1String("D"))
                    break;
            }
        }
    } catch (const std::exception &) {
    }
    finishPick(found);
}

void frmProcessSelect::pickObjective()
{
    // A picked objective counts as a child process, which agrees with the record added below with
    // decomposed set to 0.
    boolChildProcessPicked = true;
    boolTopProcessPicked = false;
    const int index = std::max(0, lisObjectives->currentRow());
    const QString objective = index < lisObjectives->count() ? trimSpaces(lisObjectives->item(index)->text())
                                                             : QString();
    // An empty pick adds nothing.
    if (objective.isEmpty()) {
        finishPick(QString());
        return;
    }
    QString found;
    try {
        for (const PadProcessRow &row : ProcessPadStore::processes()) {
            if (trimSpaces(row.name).compare(objective, Qt::CaseInsensitive) == 0) {
                found = row.name;
                if (row.recstate != QLatin1String("D"))
                    break;
            }
        }
        // A record is added only when no process bears the objective's name, not even a deleted
        // one, and the model can be written. In a read-only model the pick then ends with an empty
        // name.
        if (found.isEmpty() && session().isWritable()) {
            // The objective's own process, as a record the lists show.
            session()
                .writableDatabase()
                .exec("INSERT INTO process (process_name, objective_name, recstate, decomposed) VALUES (?, ?, 'A', 0)",
                      {cutTo(objective, 200), cutTo(objective, 200)});
            WriteAuditTrail(QStringLiteral("Travonel, Record Search"), QStringLiteral("Process"), objective,
                            QStringLiteral("Add"));
            // The name handed on is cut to 200 characters like the stored one, so a longer
            // objective still leads to its new record.
            found = cutTo(objective, 200);
        }
    } catch (const std::exception &) {
    }
    finishPick(found);
}

} // namespace zerv

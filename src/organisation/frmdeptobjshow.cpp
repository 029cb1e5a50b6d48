/*
 * Shows a department's objectives and lets the user add, retype or remove them, moving between the
 * states Browse, Add and Edit. fillDeptObjectives reads the list from DeptRelationsStore into the
 * grid and into m_shown, which keeps the rows as read, by title, so that save can send the links
 * they were shown with. beginEditing opens the grid for changes; save and cancel leave through
 * endEditing, which reads the list afresh. adopt and removeRow go to the store at once, so cancel
 * does not undo them. setRecord has to come before the first show, whose load uses the department.
 */
#include "organisation/frmdeptobjshow.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "organisation/deptrelationsstore.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QColor kPlain(255, 255, 192);
const QColor kPicked(15, 252, 15);
const QString kTableWords = QStringLiteral("Current Table: Department (Objectives) ");
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete selected data?");

// Blanks around the type are ignored. For any other type the result is an invalid QColor, which
// fillDeptObjectives takes as the sign to leave the text colour alone.
QColor typeColour(const QString &type)
{
    const QString t = trimSpaces(type);
    if (t == QLatin1String("Strategic"))
        return QColor(200, 0, 0);
    if (t == QLatin1String("Principal"))
        return QColor(0, 128, 0);
    if (t == QLatin1String("Functional"))
        return QColor(0, 0, 128);
    return {};
}

// Called from the catch blocks: the user gets the general support message, not the exception's own
// text.
void unexpectedError(QWidget *parent)
{
    setDefaultMousePointer();
    ShowMessage(kAppKey, kAppTitle, Support::contactFault(), StyleInformation, parent);
}

} // namespace

frmDeptObjShow::frmDeptObjShow(QWidget *parent)
    : QWidget(parent)
{
    // An activation that arrives before load has run is passed over, as load fills the list
    // itself.
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            activated();
    });
    // Closing deletes the window, so no pointer to it may be used past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDeptObjShow"));
    setFormTag(this, QStringLiteral("frmDeptObjShow"));
    setWindowTitle(QStringLiteral("Travonel, Departmental Objective List"));
    setFixedBorder(this);
    setOpeningSize(this, 9855, 5580);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Department Title"));
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    txtObjShowTitle = makeLineEdit(QStringLiteral("txtObjShowTitle"));
    // The department the window was opened for is its key: shown, not typed over.
    txtObjShowTitle->setReadOnly(true);
    layout->addWidget(txtObjShowTitle);
    grdDeptObjective = new Grid({"Objective Title", "Quadrant", "Status", "Objective Title2", "Objective Order"},
                                {3500, 1600, 1600, 1500, 1200}, this);
    grdDeptObjective->setObjectName(QStringLiteral("grdDeptObjective"));
    grdDeptObjective->setPrintName(QStringLiteral("objective"));
    // The status is picked from a list while editing; its column keeps that width throughout, so
    // that editing moves no heading out of sight. The list is read when editing starts.
    grdDeptObjective->setColumnEditor(2, Grid::Editor::Choice);
    grdAvailableObjective = new Grid({"Available Objectives", "Quadrant"}, {6000, 3000}, this);
    grdAvailableObjective->setObjectName(QStringLiteral("grdAvailableObjective"));
    for (Grid *grid : {grdDeptObjective, grdAvailableObjective}) {
        QFont bold = grid->font();
        bold.setBold(true);
        bold.setPointSize(8);
        grid->setFont(bold);
    }
    layout->addWidget(grdDeptObjective, 3);
    layout->addWidget(grdAvailableObjective, 2);
    grdAvailableObjective->hide();
    // One flag per grid column, 5 and 2, since sortOn indexes them by the column clicked. It turns
    // the flag before sorting, so the first double click on a heading gives a descending sort.
    m_deptAscending = QList<bool>(5, true);
    m_availableAscending = QList<bool>(2, true);

    auto *row = new QHBoxLayout;
    cmdTop = makeButton(QStringLiteral("cmdTop"), QStringLiteral("&New Obj"), this);
    cmdAdd = makeButton(QStringLiteral("cmdAdd"), QStringLiteral("&Add"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    cmdEscape = new CommandButton3D(QString(), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    row->addWidget(cmdTop);
    row->addStretch(1);
    row->addWidget(sharedButtonPlace(cmdAdd, cmdSave));
    row->addWidget(sharedButtonPlace(cmdEdit, cmdCancel));
    row->addStretch(1);
    row->addWidget(cmdQuit);
    row->addWidget(cmdEscape);
    layout->addLayout(row);

    connect(cmdTop, &QAbstractButton::clicked, this, [this] { newObjective(); });
    connect(cmdAdd, &QAbstractButton::clicked, this, [this] { add(); });
    connect(cmdEdit, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { quit(); });
    connect(cmdEscape, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    connect(grdAvailableObjective, &Grid::gridDoubleClick, this, [this](int row, int column) {
        if (row == Grid::HeadingRow)
            sortOn(grdAvailableObjective, column);
        else
            adopt(row);
    });
    connect(grdDeptObjective, &Grid::gridDoubleClick, this,
            [this](int row, int column) { deptDoubleClick(row, column); });
    connect(grdDeptObjective, &Grid::gridKeyPress, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { deptKey(key, modifiers); });
    connect(grdDeptObjective, &Grid::gridRightClick, this, [this](int row, int) { rightClick(row); });
}

// Just keeps the name; load and activated put it on show. The second value is not used.
void frmDeptObjShow::setRecord(const QString &key, const QString &)
{
    m_department = trimSpaces(key);
}

void frmDeptObjShow::showEvent(QShowEvent *event)
{
    // Showing a hidden window again does not load again; from then on activated renews the list.
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmDeptObjShow::load()
{
    // Set first, so that a show event arriving while the list is being filled does not start a
    // second load.
    m_loaded = true;
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    AttachBalloonTips(
        {{grdDeptObjective,
          "This grid is for observational use only.  It is a listing of those \r\nobjectives that have "
          "been allocated to the selected department. \r\n\r\nDouble left click on any objective to "
          "view the related objective \r\ndescription. \r\n\r\n"},
         {grdAvailableObjective, "This grid  is a listing of all objectives that have been\r\ncreated in this model. "
                                 "\r\n\r\nDouble left click on any objective to add to the current \r\ndepartment "
                                 "objective list above. \r\n\r\n"},
         {cmdEdit,
          "Left click to edit the current ojective list\r\nBe aware, you can only edit data in the first three "
          "tabs."},
         {cmdSave, "Left click to move to save objective list amendments"},
         {cmdCancel, "Left click to cancel current add or edit operation"}});
    txtObjShowTitle->setText(m_department);
    SetTableStatus(kTableWords);
    fillDeptObjectives();
}

void frmDeptObjShow::activated()
{
    SetTableStatus(kTableWords);
    txtObjShowTitle->setText(m_department);
    // Changes made elsewhere show on return; an add or edit in progress keeps what it holds.
    if (m_state == State::Browse)
        fillDeptObjectives();
}

// A cell that has no item yet gets an empty one, because the background is set on the item and
// item() gives null for such a cell.
void frmDeptObjShow::colourRow(Grid *grid, int row, int columns, const QColor &background)
{
    for (int c = 0; c < columns; ++c) {
        if (!grid->item(row, c))
            grid->setCell(row, c, QString());
        grid->item(row, c)->setBackground(background);
    }
}

// The grid and m_shown are emptied and filled together, since save and refill look up the grid's
// titles in m_shown. Errors end here with a message, so callers carry on; a failed read leaves the
// list empty.
void frmDeptObjShow::fillDeptObjectives()
{
    grdDeptObjective->clearRows();
    m_shown.clear();
    try {
        for (const DeptObjectiveRow &o : DeptRelationsStore::deptObjectives(m_department)) {
            m_shown.insert(o.objective, o);
            // The title goes in twice, in columns 0 and 3. The Status column holds the objective's
            // type, the value that typeColour and the choice list work with.
            const int row = grdDeptObjective->addRow({o.objective, o.quadrant, o.status, o.objective, o.order});
            // The background covers columns 0 to 2 and the type's text colour columns 0 to 3; the
            // order in column 4 gets neither.
            colourRow(grdDeptObjective, row, 3, kPlain);
            const QColor text = typeColour(o.status);
            for (int c = 0; text.isValid() && c < 4; ++c)
                grdDeptObjective->item(row, c)->setForeground(text);
        }
    } catch (const std::exception &) {
        unexpectedError(this);
    }
    setDefaultMousePointer();
}

// Reads the list again in the middle of an edit. For example, if "Cut waste" was read as
// Functional and the user chose Principal, types keeps Principal and chosenOver the row as read
// with Functional. After the fresh read both are put back, the choice in the cell and the old row
// in m_shown. Rows without a choice take their fresh values.
void frmDeptObjShow::refill()
{
    if (m_state == State::Browse) {
        fillDeptObjectives();
        return;
    }
    // Types chosen and titles typed but not yet saved stay where they were; a link whose type was
    // chosen keeps the row it was chosen over, so that a save still sees another user's change.
    QHash<QString, QVariant> types;
    QHash<QString, DeptObjectiveRow> chosenOver;
    QString entry;
    for (int r = 0; r < grdDeptObjective->rows(); ++r) {
        const QString title = grdDeptObjective->cellText(r, 0);
        // The entry row is tested first, so that a typed title matching a listed objective is not
        // taken for that objective's own row.
        if (r == grdDeptObjective->entryRow()) {
            entry = title;
        } else if (const auto shown = m_shown.constFind(title);
                   shown != m_shown.constEnd() && grdDeptObjective->cellText(r, 2) != shown->status) {
            types.insert(title, grdDeptObjective->cell(r, 2));
            chosenOver.insert(title, *shown);
        }
    }
    const bool adding = m_state == State::Add;
    grdDeptObjective->setEditing(false);
    fillDeptObjectives();
    // Only titles still in the fresh list get their choice back; a choice made on an objective
    // that has since left the department is dropped.
    for (int r = 0; r < grdDeptObjective->rows(); ++r) {
        const QString title = grdDeptObjective->cellText(r, 0);
        const auto it = types.constFind(title);
        if (it == types.constEnd())
            continue;
        grdDeptObjective->setCell(r, 2, it.value());
        m_shown.insert(title, chosenOver.value(title));
    }
    if (adding) {
        // Clearing the rows took the entry row with it, so it is added again at the end and marked
        // anew.
        const int row = grdDeptObjective->addRow({entry.isEmpty() ? QVariant() : QVariant(entry)});
        grdDeptObjective->setEntryRow(row);
    }
    grdDeptObjective->setEditing(true);
}

// Errors are not caught here; they pass through beginEditing to add, which reports them.
void frmDeptObjShow::fillAvailable()
{
    grdAvailableObjective->clearRows();
    for (const AvailableObjective &o : DeptRelationsStore::availableObjectives()) {
        const int row = grdAvailableObjective->addRow({o.objective, o.quadrant});
        colourRow(grdAvailableObjective, row, 2, kPlain);
    }
    setDefaultMousePointer();
}

// Runs inside the try blocks of add and edit, as it reads from the store. An entry row of -1 means
// there is none, which is how Edit works throughout.
void frmDeptObjShow::beginEditing(State state)
{
    m_state = state;
    SetEditMode(this);
    grdDeptObjective->setColumnEditor(2, Grid::Editor::Choice, DeptRelationsStore::objectiveTypes());
    grdDeptObjective->setEntryRow(-1);
    if (state == State::Add) {
        // The mark sets this row apart from the stored links: save sends it without a link,
        // removeRow refuses it, and refill and sortOn put it back at the end.
        grdDeptObjective->setEntryRow(grdDeptObjective->addRow({}));
        fillAvailable();
        grdAvailableObjective->show();
    }
    grdDeptObjective->setEditing(true);
    // The title column widens for typing a new title: the window grows where its columns no longer
    // fit, so that no heading goes out of sight.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // Pending layout requests are delivered now; otherwise minimumSizeHint could still answer
        // for the columns as they were before editing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (frame->width() < frame->minimumSizeHint().width())
            fitChildFrame(frame);
    }
}

void frmDeptObjShow::add()
{
    // The state test keeps a second call from appending another entry row.
    if (m_state != State::Browse || !session().isWritable())
        return;
    try {
        beginEditing(State::Add);
    } catch (const std::exception &) {
        unexpectedError(this);
    }
}

void frmDeptObjShow::edit()
{
    if (m_state != State::Browse || !session().isWritable())
        return;
    try {
        beginEditing(State::Edit);
    } catch (const std::exception &) {
        unexpectedError(this);
    }
}

// The common way out of Add and Edit. Nothing is undone cell by cell: the fresh read replaces the
// rows, and unsaved types and titles go with them.
void frmDeptObjShow::endEditing()
{
    grdDeptObjective->setEditing(false);
    grdDeptObjective->setEntryRow(-1);
    m_state = State::Browse;
    SetBrowseMode(this);
    grdAvailableObjective->hide();
    fillDeptObjectives();
    setDefaultMousePointer();
}

// Sends the whole list, not just the changed rows, and returns true only once it is stored. When
// the save is refused or fails, the state stays Add or Edit and editing is switched on again, so
// the user can correct the list and save once more.
bool frmDeptObjShow::save()
{
    if (m_state == State::Browse)
        return false;
    grdDeptObjective->setEditing(false); // an open choice list hands over its value
    QList<DeptObjectiveEntry> entries;
    for (int r = 0; r < grdDeptObjective->rows(); ++r) {
        DeptObjectiveEntry e{grdDeptObjective->cellText(r, 0), grdDeptObjective->cellText(r, 2), std::nullopt};
        // A link goes along only for a row whose title was read from the store. With "Cut waste"
        // listed and typed again in the entry row, the listed row carries its link and the entry
        // row std::nullopt.
        if (const auto shown = m_shown.constFind(e.objective);
            r != grdDeptObjective->entryRow() && shown != m_shown.constEnd())
            e.shown = shown->link;
        entries.append(e);
    }
    try {
        // Titles are checked before the list is saved, so one mistyped title stops the whole save.
        // Only the first unknown title is named.
        const QStringList unknown = DeptRelationsStore::unknownObjectives(entries);
        if (!unknown.isEmpty()) {
            grdDeptObjective->setEditing(true);
            ShowInfo(QStringLiteral("There is no objective titled \"") + unknown.first()
                         + QStringLiteral("\" in this model!  Please choose an objective from the list."),
                     this);
            return false;
        }
        DeptRelationsStore::saveDeptObjectives(m_department, entries);
    } catch (const DbError &e) {
        grdDeptObjective->setEditing(true);
        setDefaultMousePointer();
        // Another user's change since the list was shown is named as the record windows name it.
        if (e.kind() == DbError::Conflict)
            ShowMessage(kAppKey, kAppTitle, e.message(), StyleInformation, this);
        else
            unexpectedError(this);
        return false;
    } catch (const std::exception &) {
        grdDeptObjective->setEditing(true);
        unexpectedError(this);
        return false;
    }
    endEditing();
    return true;
}

void frmDeptObjShow::cancel()
{
    if (m_state == State::Browse)
        return;
    endEditing();
}

// Passes "?" in the title's place with the department beside it, where openObjective passes a real
// title and an empty second value. Refused during Add, but allowed in Browse and Edit.
void frmDeptObjShow::newObjective()
{
    if (m_state == State::Add)
        return;
    try {
        openDetailWindow(QStringLiteral("frmObjective"), {QStringLiteral("?"), m_department});
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void frmDeptObjShow::quit()
{
    // Takes down the table name that load and activated put up.
    SetTableStatus(QStringLiteral("Current Table: "));
    closeChildWindow(this);
}

// Gives the department an available objective straight away, without waiting for Save. Returns
// true only if the store took it; refill then shows it and keeps the unsaved choices.
bool frmDeptObjShow::adopt(int availableRow)
{
    if (m_state != State::Add || availableRow < 0 || availableRow >= grdAvailableObjective->rows())
        return false;
    // All rows go back to plain first, so that at most one shows as picked.
    for (int r = 0; r < grdAvailableObjective->rows(); ++r)
        colourRow(grdAvailableObjective, r, 2, kPlain);
    colourRow(grdAvailableObjective, availableRow, 2, kPicked);
    try {
        // An objective already adopted is left as it is, without a word.
        if (!DeptRelationsStore::adoptObjective(m_department, grdAvailableObjective->cellText(availableRow, 0)))
            return false;
        refill();
        return true;
    } catch (const std::exception &) {
        unexpectedError(this);
        return false;
    }
}

// Removes an objective from the department straight in the store, once the user agrees. The entry
// row is refused, as it stands for no stored link. The one grid row is dropped without a new read,
// so choices made in other rows stay.
bool frmDeptObjShow::removeRow(int row)
{
    if (row < 0 || row >= grdDeptObjective->rows() || row == grdDeptObjective->entryRow())
        return false;
    if (!AskYesNo(kDeleteQuestion, this))
        return false;
    try {
        // Whatever cell was chosen, the row's objective is the one removed.
        if (!DeptRelationsStore::removeObjective(m_department, grdDeptObjective->cellText(row, 0)))
            return false;
        grdDeptObjective->removeRow(row);
        // Rows below the removed one move up: with the entry row at 5 and row 2 removed, it now
        // stands at 4. An entry row above the removed one keeps its index.
        if (grdDeptObjective->entryRow() > row)
            grdDeptObjective->setEntryRow(grdDeptObjective->entryRow() - 1);
        return true;
    } catch (const std::exception &) {
        unexpectedError(this);
        return false;
    }
}

void frmDeptObjShow::openObjective(int row)
{
    if (row < 0 || row >= grdDeptObjective->rows())
        return;
    const QString title = grdDeptObjective->cellText(row, 0);
    // A blank title or "?" names no objective, "?" being what newObjective passes in place of a
    // title.
    if (trimSpaces(title).isEmpty() || trimSpaces(title) == QLatin1String("?"))
        return;
    try {
        openDetailWindow(QStringLiteral("frmObjective"), {title, QString()});
    } catch (const std::exception &) {
        unexpectedError(this);
    }
}

// What a double click does depends on the state. On a heading it sorts in all three; on a row it
// asks to delete while editing, and opens the objective while browsing.
void frmDeptObjShow::deptDoubleClick(int row, int column)
{
    if (row == Grid::HeadingRow) {
        sortOn(grdDeptObjective, column);
        return;
    }
    if (m_state != State::Browse) {
        removeRow(row);
        return;
    }
    for (int r = 0; r < grdDeptObjective->rows(); ++r)
        colourRow(grdDeptObjective, r, 3, kPlain);
    // A row outside the grid clears the old pick and opens nothing, as openObjective tests the row
    // itself.
    if (row >= 0 && row < grdDeptObjective->rows())
        colourRow(grdDeptObjective, row, 3, kPicked);
    openObjective(row);
}

void frmDeptObjShow::deptKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int row = grdDeptObjective->currentRow();
    if (m_state != State::Browse) {
        // While a cell editor is open, Delete belongs to the text being typed and must not remove
        // the row.
        if (key == Qt::Key_Delete && !grdDeptObjective->isCellEditorOpen())
            removeRow(row);
        return;
    }
    // Page Down on the number pad arrives with KeypadModifier set, so that flag is masked out.
    // Ctrl must be the only modifier left: Ctrl+Shift+Page Down opens nothing.
    if (key == Qt::Key_PageDown && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier)
        openObjective(row);
}

void frmDeptObjShow::rightClick(int row)
{
    if (row < 0 || row >= grdDeptObjective->rows())
        return;
    const int answer = messageBox(kAppTitle,
                                  QStringLiteral(
                                      "At this point you may either print the objective list, DELETE an entry "
                                      "or do nothing.  Do you want to print the Objective List"),
                                  MessageButtons::YesNo, MessageIcon::Question, this);
    if (answer == AnswerYes) {
        print();
        return;
    }
    // Any answer but Yes comes here. removeRow asks its own question, so in a writable model doing
    // nothing takes a No to both.
    if (session().isWritable())
        removeRow(row);
}

bool frmDeptObjShow::print()
{
    try {
        return grdDeptObjective->printWithDialog(trimSpaces(txtObjShowTitle->text()), this);
    } catch (const std::exception &) {
        return false;
    }
}

void frmDeptObjShow::sortOn(Grid *grid, int column)
{
    if (column < 0 || column >= grid->columnCount())
        return;
    QList<bool> &ascending = grid == grdDeptObjective ? m_deptAscending : m_availableAscending;
    ascending[column] = !ascending[column];
    if (grid == grdAvailableObjective) {
        grid->sortBy(column, ascending[column]);
        return;
    }
    // The department list keeps its order of Status, then Objective Title.
    const int entry = grid->entryRow();
    // The entry row is lifted out before sorting; otherwise it would be sorted in among the stored
    // rows and its index could point at another row. Its values are read before the removal, and
    // it goes back at the end under its new index.
    QVariantList entryValues;
    if (entry >= 0) {
        entryValues = grid->rowValues(entry);
        grid->removeRow(entry);
    }
    // Two passes, the lesser key first: titles ascending, then status. Titles stay in order within
    // a status only if sortBy leaves equal rows as they stand. The heading clicked decides just
    // the direction of the status: a first double click on Quadrant turns that column's flag from
    // true to false and sorts Status descending.
    grid->sortBy(0, true);
    grid->sortBy(2, ascending[column]);
    if (entry >= 0)
        grid->setEntryRow(grid->addRow(entryValues));
}

} // namespace zerv

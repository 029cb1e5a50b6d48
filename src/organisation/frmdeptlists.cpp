/*
 * Four windows list what belongs to one department: processes, resources, stakeholders and staff.
 * DeptListWindow carries the common course: setRecord stores the department key, the first show or
 * activation runs load, and refresh looks up the title, puts it in the title box and calls the
 * subclass's fill. Each fill queries by the text of that title box, so the title has to be set
 * before it. The subclasses add their columns, buttons and what a click on a row opens, with
 * Ctrl+Page Down as the way in from the keyboard.
 */
#include "organisation/frmdeptlists.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "organisation/deptrelationsstore.h"
#include "platform/grid.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The keypad flag is masked out so that Page Down on the numeric keypad works too. Other modifiers
// must be absent: Ctrl+Shift+Page Down leaves two flags after the mask and is refused.
bool isCtrlPageDown(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_PageDown && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void unexpectedError(QWidget *parent)
{
    // The pointer is put back first, so the user doesn't face the message with a busy pointer.
    setDefaultMousePointer();
    ShowMessage(kAppKey, kAppTitle, Support::contactFault(), StyleInformation, parent);
}

const QString kKeyPersonnelMissing = QStringLiteral(
    "You do not appear to have the key personnel management DLL loaded");

} // namespace

// Builds the frame common to the four windows. The outer layout holds label, title box, grid and
// button row, in that order, and addButton finds the row by its position; a widget put in above
// the row would break it. The virtual caption and fill are not called here, since the subclass
// isn't constructed yet; load calls them later.
DeptListWindow::DeptListWindow(const QString &tag, const QString &titleBoxName, const QString &gridName, QWidget *parent)
    : QWidget(parent)
{
    // The first activation too, also one that comes before the window's own show: loaded first.
    whenBroughtToFront(this, [this] {
        if (!m_loaded)
            load();
        activated();
    });
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(tag);
    setFormTag(this, tag);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Department Title"));
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    m_titleBox = makeLineEdit(titleBoxName);
    m_titleBox->setReadOnly(true);
    QFont bold = m_titleBox->font();
    bold.setBold(true);
    m_titleBox->setFont(bold);
    layout->addWidget(m_titleBox);
    m_grid = new Grid(this);
    m_grid->setObjectName(gridName);
    layout->addWidget(m_grid, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    row->addWidget(cmdQuit);
    cmdEscape = new CommandButton3D(QString(), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->hide();
    layout->addLayout(row);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { quit(); });
    // Unlike Quit, this hidden button closes the window without resetting the table status.
    connect(cmdEscape, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
}

// Only stores the trimmed key. Call it before the window is first shown or activated: load reads
// the list and the caption from it, and a key set later shows in the list only at the next refresh
// and leaves the caption as it was.
void DeptListWindow::setRecord(const QString &key, const QString &)
{
    m_department = trimSpaces(key);
}

// Puts a button just left of Quit, so buttons appear in the order they are added. The row starts
// as stretch, Quit; adding A inserts at index 1, adding B then inserts at index 2, giving stretch,
// A, B, Quit.
EnhancedButton *DeptListWindow::addButton(const QString &name, const QString &caption)
{
    // Item 3 of the outer layout is the button row made in the constructor. The casts are
    // unchecked, so both the position and the layout types have to stay as they are there.
    auto *row = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(3)->layout());
    EnhancedButton *b = makeButton(name, caption, this);
    row->insertWidget(row->count() - 1, b);
    return b;
}

// Connects the grid's print request to a print under the title shown at that moment. Call it once
// per window: a second call would add a second connection, and one request would print twice.
void DeptListWindow::printOnRequest(const QString &printName)
{
    m_grid->setPrintName(printName);
    connect(m_grid, &Grid::printRequest, this, [this] {
        // A cancelled dialog or a failed print ends the request without a word.
        try {
            m_grid->printWithDialog(trimSpaces(m_titleBox->text()), this);
        } catch (const std::exception &) {
        }
    });
}

void DeptListWindow::quit()
{
    // Clears the table name that load and activated put there, so the status doesn't go on naming
    // a window that has closed.
    SetTableStatus(QStringLiteral("Current Table: "));
    closeChildWindow(this);
}

// Reads the department again from its key. Title and rows are cleared first, so a department that
// is no longer found leaves an empty window instead of old data.
void DeptListWindow::refresh()
{
    m_grid->clearRows();
    m_titleBox->clear();
    try {
        const std::optional<QString> title = DeptRelationsStore::departmentTitle(m_department);
        if (!title)
            return;
        // Must come before fill, which takes the title for its query from this box.
        m_titleBox->setText(*title);
        fill();
        if (m_grid->rows() > 0)
            m_grid->setCurrentCell(0, 0);
    } catch (const std::exception &) {
        // The fill methods add row by row, so a failure halfway would otherwise leave part of a
        // list that looks complete.
        m_grid->clearRows();
        unexpectedError(this);
    }
    setDefaultMousePointer();
}

void DeptListWindow::load()
{
    // Set before the rest, so that a show or activation arriving during the load doesn't start it
    // a second time.
    m_loaded = true;
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    SetTableStatus(QStringLiteral("Current Table: ") + m_tableWords);
    setWindowTitle(caption());
    refresh();
    centreWindow(this);
}

// Sets the table status again each time, since another window may have written it in the meantime.
// The list is read again only where the subclass has asked for it with setRefreshOnActivation; the
// others keep the rows from load.
void DeptListWindow::activated()
{
    SetTableStatus(QStringLiteral("Current Table: ") + m_tableWords);
    if (m_refreshOnActivation)
        refresh();
}

void DeptListWindow::showEvent(QShowEvent *event)
{
    // Whichever comes first, show or activation, does the loading; the other finds m_loaded set.
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

// --- processes -------------------------------------------------------------------------------

frmDeptProcess::frmDeptProcess(QWidget *parent)
    : DeptListWindow(QStringLiteral("frmDeptProcess"), QStringLiteral("txtfrmDeptShowTitle"),
                     QStringLiteral("grdProcess"), parent)
{
    setOpeningSize(this, 13380, 4230);
    setTableWords(QStringLiteral("Department "));
    grid()->setColumns({"Processes", "Parent Process", "Start date"}, {5000, 5000, 2500});
    printOnRequest(QStringLiteral("process"));
    connect(grid(), &Grid::gridClick, this, [this](int row, int column) { cellClicked(row, column); });
    connect(grid(), &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // Without a current row there is no process to open. A failure in opening the model from
        // the keyboard is passed over in silence, while cellClicked reports it.
        if (!isCtrlPageDown(key, modifiers) || grid()->currentRow() < 0)
            return;
        const QString process = grid()->cellText(grid()->currentRow(), 0);
        if (!process.isEmpty()) {
            try {
                openModel(process); // the row's own process, whichever column
            } catch (const std::exception &) {
            }
        }
    });
}

QString frmDeptProcess::caption() const
{
    return department().isEmpty() ? QStringLiteral("Travonel")
                                  : QStringLiteral("Travonel, Department Processes :- ") + department();
}

void frmDeptProcess::fill()
{
    // The date is written out in words: 4 March 2024 becomes Monday, March 4, 2024. It is plain
    // text in the grid, so sorting that column would go by weekday name.
    for (const DeptProcessRow &p : DeptRelationsStore::deptProcesses(titleBox()->text()))
        grid()->addRow({p.process, p.parent, p.startDate.toString(QStringLiteral("dddd, MMMM d, yyyy"))});
    // Chosen after the rows are in, because the row count decides between the hint that nothing
    // was found and the instructions for the mouse.
    grid()->setToolTip(grid()->rows() == 0
                           ? QStringLiteral("No data matches search criteria!")
                           : QStringLiteral("Double Right Click to print list. Left mouse click on Parent Process to "
                                            "show model. Left mouse click on Process to display pop up menu"));
}

// Opens the model window for a process of this department. The session's current process and
// department are changed as well, so other code reading them sees this choice from now on.
void frmDeptProcess::openModel(const QString &process)
{
    session().strParentProcess = process;
    session().strCurrentDept = department();
    openDetailWindow(QStringLiteral("frmProcessModel"), {session().strCurrentDept, session().strParentProcess});
}

// A click on the first column shows the menu of that process, one on the second opens the model of
// the parent process. The date column, the heading and empty cells, such as a missing parent, do
// nothing.
void frmDeptProcess::cellClicked(int row, int column)
{
    if (row == Grid::HeadingRow || row < 0)
        return;
    const QString text = grid()->cellText(row, column);
    try {
        if (text.isEmpty() || column > 1)
            return;
        if (column == 0) {
            // The session is set before the menu appears, so that process and department are
            // already in place while it is open.
            session().strParentProcess = text;
            session().strCurrentDept = department();
            ShowProcessPopup(text, this);
        } else {
            openModel(text);
        }
    } catch (const std::exception &) {
        unexpectedError(this);
    }
    setDefaultMousePointer();
}

// --- resources -------------------------------------------------------------------------------

frmDeptResShow::frmDeptResShow(QWidget *parent)
    : DeptListWindow(QStringLiteral("frmDeptResShow"), QStringLiteral("txtFinShowTitle"), QStringLiteral("grdResource"),
                     parent)
{
    setOpeningSize(this, 7890, 3930);
    setTableWords(QStringLiteral("Departments (Resources) "));
    grid()->setColumns({"Resource Name", "Process"}, {3000, 4200});
    printOnRequest(QStringLiteral("objective"));
    cmdPrint = addButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { print(); });
    connect(grid(), &Grid::gridClick, this, [this](int row, int column) { cellClicked(row, column); });
    connect(grid(), &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // The key acts as a click on the current cell, so the column decides here too whether a
        // process or a resource opens.
        if (isCtrlPageDown(key, modifiers))
            cellClicked(grid()->currentRow(), grid()->currentColumn());
    });
}

QString frmDeptResShow::caption() const
{
    return department().isEmpty() ? QStringLiteral("Travonel, Department Resources")
                                  : QStringLiteral("Travonel, Department Resource Information:- ") + department();
}

void frmDeptResShow::fill()
{
    for (const DeptResourceRow &r : DeptRelationsStore::deptResources(titleBox()->text()))
        grid()->addRow({r.resource, r.process});
}

// Looks the cell's text up in the store before opening a window, and opens it with the name found
// there. An empty answer means there is nothing to open and ends the command without a message.
void frmDeptResShow::cellClicked(int row, int column)
{
    if (row < 0 || row >= grid()->rows())
        return;
    const QString text = grid()->cellText(row, column);
    try {
        if (column == 1) {
            const QString process = DeptRelationsStore::processName(text);
            if (!process.isEmpty())
                openDetailWindow(QStringLiteral("frmProcessKeyDates"), {process, QString(), QStringLiteral("1")});
        } else if (column == 0) {
            const QString resource = DeptRelationsStore::resourceName(text);
            if (!resource.isEmpty())
                openDetailWindow(QStringLiteral("frmResourceShow"), {resource, QString()});
        }
    } catch (const std::exception &) {
        unexpectedError(this);
    }
    setDefaultMousePointer();
}

// Prints straight away, without the dialog of the grid's own print request. The result is what the
// grid reports, or false if the print threw.
bool frmDeptResShow::print()
{
    bool printed = false;
    try {
        // This print goes under its own print name; the name used by the print request is put back
        // once the job has returned.
        grid()->setPrintName(QStringLiteral("deptres"));
        printed = grid()->printWithoutDialog(QStringLiteral("Department Resource List ")
                                             + trimSpaces(titleBox()->text()));
        grid()->setPrintName(QStringLiteral("objective"));
    } catch (const std::exception &) {
        unexpectedError(this);
    }
    setDefaultMousePointer();
    return printed;
}

// --- stakeholders ----------------------------------------------------------------------------

frmDeptStakeholder::frmDeptStakeholder(QWidget *parent)
    : DeptListWindow(QStringLiteral("frmDeptStakeholder"), QStringLiteral("txtObjShowTitle"),
                     QStringLiteral("grdStakeHolder"), parent)
{
    setOpeningSize(this, 8000, 3535);
    setTableWords(QStringLiteral("Departments (Stakeholders) "));
    grid()->setColumns({"Stake Holder Title"});
    // One entry for the single column. It is turned before each sort, so the first double click on
    // the heading sorts ascending.
    m_ascending = {false};
    printOnRequest(QStringLiteral("objective"));
    connect(grid(), &Grid::gridDoubleClick, this, [this](int row, int column) {
        if (row == Grid::HeadingRow) {
            m_ascending[0] = !m_ascending[0];
            grid()->sortBy(column, m_ascending[0]);
            // A heading has no stakeholder behind it, so the handler ends after the sort.
            return;
        }
        openStakeholder(row, false);
    });
    connect(grid(), &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (isCtrlPageDown(key, modifiers))
            openStakeholder(grid()->currentRow(), true);
    });
}

QString frmDeptStakeholder::caption() const
{
    return department().isEmpty() ? QStringLiteral("Travonel, Stakeholder List")
                                  : QStringLiteral("Travonel, Department Stakeholder List:- ") + department();
}

void frmDeptStakeholder::fill()
{
    for (const QString &name : DeptRelationsStore::deptStakeholders(titleBox()->text()))
        grid()->addRow({name});
}

// Opens the stakeholder of a row in the optional module, provided the store still knows the name.
// The looked-up name serves only as that test; the module is given the cell's own value.
void frmDeptStakeholder::openStakeholder(int row, bool fromKey)
{
    if (row < 0 || row >= grid()->rows())
        return;
    try {
        const QString name = DeptRelationsStore::stakeholderName(grid()->cellText(row, 0));
        if (name.isEmpty())
            return;
        RunModule(ModuleId::Stakeholder, {{"DataPath", RefreshDataPath()}, {"StakeholderName", grid()->cell(row, 0)}},
                  QStringLiteral("ShowStakeholder"));
    } catch (const std::exception &e) {
        // The check for a module that isn't installed comes first for mouse and keyboard alike.
        // For other failures the routes differ: a double click gets the general message, the key
        // says nothing.
        if (!toldModuleNotInstalled(e, this) && !fromKey)
            unexpectedError(this);
    }
    setDefaultMousePointer();
}

// --- staff -----------------------------------------------------------------------------------

frmDeptKeyPeopleShow::frmDeptKeyPeopleShow(QWidget *parent)
    : DeptListWindow(QStringLiteral("frmDeptKeyPeopleShow"), QStringLiteral("txtFinShowTitle"),
                     QStringLiteral("grdKeyPersonnel"), parent)
{
    setFixedBorder(this);
    setOpeningSize(this, 7650, 5205);
    setTableWords(QStringLiteral("Departments (Key Personnel) "));
    // Staff can be changed in other windows, so this list is read again each time it comes to the
    // front.
    setRefreshOnActivation(true);
    // MemberID has to stay the first column, because openPerson takes the person's key from column
    // 0. The rows from deptStaff are added as they come, so their values must follow this order.
    grid()->setColumns({"MemberID", "Title", "Forename", "Surname", "Tel", "Seniority"});
    grid()->setPrintName(QStringLiteral("deptstaff"));
    cmdAdd = addButton(QStringLiteral("cmdAdd"), QStringLiteral("Key Personel Screen"));
    cmdTop = addButton(QStringLiteral("cmdTop"), QStringLiteral("&Seniority"));
    cmdPrint = addButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    connect(cmdAdd, &QAbstractButton::clicked, this, [this] { keyPersonnelScreen(); });
    connect(cmdTop, &QAbstractButton::clicked, this, [this] { seniority(); });
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { print(); });
    connect(grid(), &Grid::gridDoubleClick, this, [this](int row, int) {
        // Headings are left out here, before openPerson, whose check of the user's right would
        // otherwise show its refusal for a click on no person.
        if (row != Grid::HeadingRow)
            openPerson(row);
    });
    connect(grid(), &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // Only Ctrl+Page Down asks for the person: other keys never meet the refusal.
        if (isCtrlPageDown(key, modifiers))
            openPerson(grid()->currentRow());
    });
}

QString frmDeptKeyPeopleShow::caption() const
{
    return department().isEmpty() ? QStringLiteral("Travonel, Key Personnel")
                                  : QStringLiteral("Travonel, Department Staff List");
}

void frmDeptKeyPeopleShow::activated()
{
    // The base goes first: it reads the list again and sets the table status from the window's
    // table words, which the next line then replaces with the staff list's own wording.
    DeptListWindow::activated();
    SetTableStatus(QStringLiteral("Current Table: Departments (Staff List) "));
    if (department().isEmpty())
        setWindowTitle(QStringLiteral("Travonel, Department Staff List"));
}

void frmDeptKeyPeopleShow::fill()
{
    for (const QVariantList &row : DeptRelationsStore::deptStaff(titleBox()->text()))
        grid()->addRow(row);
}

void frmDeptKeyPeopleShow::openPerson(int row)
{
    // The right is checked before the row, so a user without it gets the refusal even when no row
    // is current.
    if (!personnelRightOrTell())
        return;
    if (row < 0 || row >= grid()->rows())
        return;
    // A person the module cannot show ends the command without a word.
    try {
        showPersonnelRecord(grid()->cellText(row, 0), this);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// Starts the personnel module without a department. Only the result Failed brings the message
// about the missing DLL; other outcomes end without one here.
void frmDeptKeyPeopleShow::keyPersonnelScreen()
{
    if (!personnelRightOrTell())
        return;
    if (runModuleCommand(ModuleId::KeyPersonnel, {{"DataPath", RefreshDataPath()}}, QStringLiteral("ShowKeyPersonnel"),
                         this)
        == ModuleRun::Failed)
        tellUser(kAppTitle, kKeyPersonnelMissing, MessageIcon::Information);
    setDefaultMousePointer();
}

void frmDeptKeyPeopleShow::seniority()
{
    if (!personnelRightOrTell(false))
        return;
    if (runModuleCommand(ModuleId::KeyPersonnel,
                         {{"DataPath", RefreshDataPath()}, {"DepartmentTitle", trimSpaces(titleBox()->text())}},
                         QStringLiteral("ShowDepartmentSeniority"), this)
        == ModuleRun::Failed)
        tellUser(kAppTitle, kKeyPersonnelMissing, MessageIcon::Information);
}

bool frmDeptKeyPeopleShow::print()
{
    bool printed = false;
    try {
        // The print name set in the constructor serves this print alone, so it needs no switching
        // as in the resources window.
        printed = grid()->printWithoutDialog(QStringLiteral("Department Staff List ") + department());
    } catch (const std::exception &) {
        unexpectedError(this);
    }
    return printed;
}

} // namespace zerv

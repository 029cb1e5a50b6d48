/*
 * Edits the three impact texts of a process together with its stock lines. Loading fills the texts
 * through the bound columns and the grid from ProcessInventoryStore, and keeps the listed lines in
 * m_shownStock. On saving, writeView checks every quantity, pairs each grid line with the stock
 * row it was listed from, and hands texts and lines to the store in one call. Deleting a line does
 * not wait for Save: it goes to the store as soon as the user confirms it. After a save the grid
 * is filled from the store again.
 */
#include "processes/frmprocessdef.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/money.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/inventorypicklist.h"
#include "processes/processinventorystore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// The columns that can be typed in and that are checked before a save. writeView reads the same
// three by name and dereferences each result, so a column taken out of this list would be
// dereferenced without having been checked.
const QList<int> kQuantityColumns = {frmProcessDef::Good, frmProcessDef::InRepair, frmProcessDef::Scrap};

} // namespace

frmProcessDef::frmProcessDef(QWidget *parent)
    : ProcessView(QStringLiteral("frmProcessDef"), parent)
{
    setWindowTitle(QStringLiteral("Travonel"));
    setFixedBorder(this);
    cmdQuit->setText(QStringLiteral("Close"));
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    cmdLeanAnalysis = makeButton(QStringLiteral("cmdLeanAnalysis"), QStringLiteral("Lean"), this);
    txtControls = makeMemo(QStringLiteral("txtControls"));
    txtCostOfDoing = makeMemo(QStringLiteral("txtCostOfDoing"));
    txtCostOfNotDoing = makeMemo(QStringLiteral("txtCostOfNotDoing"));
    bindColumn(txtControls,
               {QStringLiteral("Controls"), FieldRule::AsIs, 0, QStringLiteral("No Process Controls Held!")},
               QStringLiteral("No Control Information held!"));
    bindColumn(txtCostOfDoing,
               {QStringLiteral("cost_of_doing"), FieldRule::AsIs, 0, QStringLiteral("No Cost Information Held!")},
               QStringLiteral("No Cost Information held!"));
    bindColumn(txtCostOfNotDoing,
               {QStringLiteral("cost_of_not_doing"), FieldRule::AsIs, 0, QStringLiteral("No Cost Information Held!")},
               QStringLiteral("No Cost Information held!"));
    // The box asks for the edit state at the time it needs it, so one installation here serves
    // both browsing and editing.
    for (MemoBox *box : {txtControls, txtCostOfDoing, txtCostOfNotDoing})
        InstallLongTextBox(box, [this] { return isEditing(); });

    grdInventory = new Grid({QStringLiteral("Res Desc"), QStringLiteral("Part No"), QStringLiteral("Good"),
                             QStringLiteral("In Repair"), QStringLiteral("Scrap"), QStringLiteral("Line Total"),
                             QStringLiteral("Line Value")});
    grdInventory->setObjectName(QStringLiteral("grdInventory"));
    // Adding a line depends on this: the double-click handler below takes row -1, which is no line
    // of the grid, as the request for a new one.
    grdInventory->setDoubleClickBelowRows(true);
    for (int column : kQuantityColumns)
        grdInventory->setColumnEditor(column, Grid::Editor::Text);

    auto *impact = new QWidget;
    auto *impactLayout = new QVBoxLayout(impact);
    const QList<QPair<QString, MemoBox *>> texts = {{QStringLiteral("Process Controls"), txtControls},
                                                    {QStringLiteral("Cost Of Doing"), txtCostOfDoing},
                                                    {QStringLiteral("Cost of Not Doing"), txtCostOfNotDoing}};
    for (const auto &[label, box] : texts) {
        impactLayout->addWidget(new QLabel(label));
        impactLayout->addWidget(box, 1);
    }
    tabImpact = new QTabWidget;
    tabImpact->setObjectName(QStringLiteral("tabImpact"));
    tabImpact->addTab(impact, QStringLiteral("Impact"));
    tabImpact->addTab(grdInventory, QStringLiteral("Inventory"));

    auto *layout = new QVBoxLayout(this);
    auto *name = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Process Name"));
    label->setObjectName(QStringLiteral("Label1"));
    name->addWidget(label);
    name->addWidget(txtProcessName, 1);
    layout->addLayout(name);
    layout->addWidget(tabImpact, 1);
    layout->addLayout(editButtonRow({cmdPrint, cmdDocument, cmdLeanAnalysis}, cmdSave));
    setOpeningSize(this, 8000, 7000);

    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { print(); });
    connect(cmdDocument, &QAbstractButton::clicked, this, [this] { processDocuments(QStringLiteral("Process")); });
    connect(cmdLeanAnalysis, &QAbstractButton::clicked, this, [this] { leanAnalysis(); });
    // A double click on an existing line does nothing here, and addStockLine itself ignores the
    // request while browsing.
    connect(grdInventory, &Grid::gridDoubleClick, this, [this](int row, int) {
        if (row == -1)
            addStockLine();
    });
    // The grid's print request serves as the delete command in this window; the row it carries is
    // the line to delete.
    connect(grdInventory, &Grid::printRequest, this, [this](int row, int) { deleteStockLine(row); });
    // A resource chosen for a line is no longer offered for another.
    connect(grdInventory, &Grid::cellEdited, this, [this](int, int column) {
        if (column == ResDesc)
            FillInventoryPickList(grdInventory, ResDesc);
    });
}

void frmProcessDef::loadView()
{
    // The base view goes first, because the stock grid and the Lean button both go by
    // shownProcess().
    ProcessView::loadView();
    tabImpact->setCurrentIndex(0);
    FillInventoryGrid();
    showLeanButton();
}

void frmProcessDef::FillInventoryGrid()
{
    // Grid and m_shownStock are emptied together before the read. If the read fails, both stay
    // empty, and a later save cannot pair a line with the stock of the process shown before.
    grdInventory->clearRows();
    m_shownStock.clear();
    try {
        if (shownProcess())
            m_shownStock = ProcessInventoryStore::stock(processName());
        // The values follow the order of the Column enum, by which the cells are read back on
        // deleting and saving. A change to one needs the same change to the other.
        for (const StockLine &l : std::as_const(m_shownStock))
            grdInventory->addRow(
                {l.resource, l.partNo, l.good, l.inRepair, l.scrap, l.lineTotal, moneyText(l.lineValue)});
        FillInventoryPickList(grdInventory, ResDesc);
        if (grdInventory->rows() > 0)
            grdInventory->setCurrentCell(0, 0);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void frmProcessDef::showLeanButton()
{
    // The button needs three things at once: no edit in progress, a process marked decomposed, and
    // the Stores module present. With no process on file the decomposed test is false, so the
    // button is hidden.
    const std::optional<ProcessRecord> &row = shownProcess();
    const bool decomposed = row && row->value(QStringLiteral("decomposed")).toBool();
    cmdLeanAnalysis->setVisible(!isEditing() && decomposed && ModulePresent(ModuleId::Stores));
}

bool frmProcessDef::beginEdit()
{
    // Anything typed while browsing is dropped: the process is read again.
    if (processRow())
        showProcessRow(processRow());
    // Filled again so that m_shownStock holds the stock as it is when the edit starts; writeView
    // pairs the typed lines with these rows.
    FillInventoryGrid();
    tabImpact->setCurrentIndex(0);
    txtProcessName->setEnabled(false);
    grdInventory->setEditing(true);
    return true;
}

void frmProcessDef::addStockLine()
{
    if (!isEditing())
        return;
    grdInventory->addRow({});
    FillInventoryPickList(grdInventory, ResDesc);
}

void frmProcessDef::deleteStockLine(int row)
{
    // Works while browsing as well as in an edit, but only on a real grid row and in a writable
    // session.
    if (row < 0 || row >= grdInventory->rows() || !session().isWritable())
        return;
    const QString resource = grdInventory->cellText(row, ResDesc);
    // The name comes from the record that was read. With no process on file it is empty, and the
    // test below ends the deletion.
    const QString process = shownProcess() ? shownProcess()->value(QStringLiteral("process_name")).toString()
                                           : QString();
    try {
        // A line with no stored stock, such as one just added in this edit, is left alone and no
        // question is asked.
        if (process.isEmpty() || !ProcessInventoryStore::hasStock(process, resource))
            return;
        setDefaultMousePointer();
        if (messageBox(QStringLiteral("The Travonel"), QStringLiteral("Are you sure you want to delete this record?"),
                       MessageButtons::YesNo, MessageIcon::Critical, this)
            != AnswerYes)
            return;
        ProcessInventoryStore::deleteStock(process, resource);
    } catch (const std::exception &) {
        setDefaultMousePointer();
        return;
    }
    // The line goes; an edit in progress keeps its other lines as typed.
    if (isEditing())
        grdInventory->removeRow(row);
    else
        FillInventoryGrid();
}

bool frmProcessDef::writeView()
{
    // With no process named there is nothing to write, and the edit ends as if saved.
    if (processName().isEmpty())
        return true;
    grdInventory->setEditing(false); // commits a cell still being typed
    // Switched on again at once, because a refused save leaves the user in the edit. After a
    // successful one afterSave switches it off.
    grdInventory->setEditing(true);
    // Every quantity is checked before anything is written.
    const int bad = FirstBadStockRow(grdInventory, ResDesc, kQuantityColumns);
    // The cursor goes to the Good cell of the first bad line, whichever of its three quantities
    // was refused; the message is built from the line itself.
    if (bad >= 0) {
        grdInventory->setCurrentCell(bad, Good);
        ShowInfo(BadStockMessage(grdInventory, bad, ResDesc), this);
        return false;
    }
    QList<StockEntry> entries;
    for (int row = 0; row < grdInventory->rows(); ++row) {
        StockEntry e;
        e.resource = grdInventory->cellText(row, ResDesc);
        // These three dereferences rely on the check above having stopped at a quantity that
        // cannot be read.
        e.good = *StockQuantity(grdInventory->cellText(row, Good));
        e.inRepair = *StockQuantity(grdInventory->cellText(row, InRepair));
        // Lines are paired by resource name without regard to case or outer spaces, so a listed
        // "Bolt " matches "bolt" in the grid. A line whose resource was not listed gets no shown
        // row.
        e.scrap = *StockQuantity(grdInventory->cellText(row, Scrap));
        // The stock row the list showed for this resource is checked and kept where not retyped.
        for (const StockLine &shown : std::as_const(m_shownStock)) {
            if (trimSpaces(shown.resource).compare(trimSpaces(e.resource), Qt::CaseInsensitive) == 0)
                e.shown = shown.row;
        }
        entries.append(e);
    }
    const QString caption = windowTitle();
    qint64 row = processRow();
    try {
        // Read again at the moment of saving, since the process may have been deleted or marked
        // "D" after it was shown. That decides between updating the live record and adding the
        // process back.
        const std::optional<ProcessRecord> current = ProcessStore::readProcess(row);
        if (current && trimSpaces(current->value(QStringLiteral("recstate")).toString()) != QLatin1String("D")) {
            const std::optional<ProcessRecord> &shown = shownProcess();
            // For a live record only the changed texts go to the store, along with the fields as
            // they were shown. The two calls further down pass all the texts and no shown fields,
            // as they do not update the live record that was on view.
            ProcessInventoryStore::saveImpact(row, m_fields.changedStoredValues(), entries, caption,
                                              shown ? std::optional<RecordValues>(shown->fields) : std::nullopt);
        } else {
            session().requireWritable();
            // There are three outcomes. No value gives up the save; a row number such as 42 means
            // the impact is saved to row 42; 0 means there is no row to take up, and addImpact
            // creates one.
            const std::optional<qint64> restored = checkReAdd(processName());
            if (!restored)
                return false;
            if (*restored) {
                row = *restored;
                ProcessInventoryStore::saveImpact(row, m_fields.storedValues(), entries, caption);
            } else {
                row = ProcessInventoryStore::addImpact(processName(), m_fields.storedValues(), entries, caption);
            }
        }
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The process could not be saved: ") + e.message(), this);
        return false;
    }
    // Uses the local row, not processRow(), because adding the process back can put it on a
    // different row from the one shown before.
    showProcessRow(row);
    return true;
}

void frmProcessDef::afterSave()
{
    grdInventory->setEditing(false);
    txtProcessName->setEnabled(true);
    // The entries saved carry no line totals or values, so the grid is read from the store again
    // to show them for the new quantities.
    FillInventoryGrid();
    showLeanButton();
}

void frmProcessDef::showBrowseButtons()
{
    // The base view sets its buttons first, so the rule for the Lean button is applied last.
    ProcessView::showBrowseButtons();
    showLeanButton();
}

void frmProcessDef::leanAnalysis()
{
    const std::optional<ProcessRecord> &row = shownProcess();
    // Repeats the decomposed test of the button and also needs a stored name, since that name is
    // what the module is given to work on.
    if (!row || row->value(QStringLiteral("process_name")).isNull()
        || !row->value(QStringLiteral("decomposed")).toBool())
        return;
    tryRunModule(ModuleId::Stores,
                 {{"DataPath", RefreshDataPath()},
                  {"ProcessName", row->value(QStringLiteral("process_name")).toString()}},
                 "AnalyseProcess", this);
    setDefaultMousePointer();
}

void frmProcessDef::print()
{
    // Failure to open the print window is passed over, and the pointer is reset either way.
    try {
        openDetailWindow(QStringLiteral("frmProcessPrint"), {processName()});
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

} // namespace zerv

/*
 * Shows and edits the objectives linked to one process, with a combo box for the main one and a
 * grid for the further ones. loadView fills both from the process row and ProcessLookupStore.
 * beginEdit redraws the main objective and opens the grid, writeView sends the box and the grid
 * rows to the store, and afterSave reads them back. m_shownMain ties these steps together:
 * showMainObjective records the box there and writeView asks it whether the user changed it. The
 * grid's double click and print request change meaning with the edit state, so their handlers test
 * isEditing() first.
 */
#include "processes/frmprocessobjective.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/selection.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zerv {

frmProcessObjective::frmProcessObjective(QWidget *parent)
    : ProcessView(QStringLiteral("frmProcessObjective"), parent)
{
    setWindowTitle(QStringLiteral("Supported Objectives"));
    cmdQuit->setText(QStringLiteral("Close"));
    cboObjectives = new QComboBox;
    cboObjectives->setObjectName(QStringLiteral("cboObjectives"));
    cboObjectives->setEditable(true);
    cboObjectives->setInsertPolicy(QComboBox::NoInsert);
    sizeByWidestRows(cboObjectives);
    grdObjective = new Grid({QStringLiteral("Objective Title"), QString()}, {5000, 300});
    grdObjective->setObjectName(QStringLiteral("grdObjective"));
    grdObjective->setPrintName(QStringLiteral("objective"));
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Process Name")));
    layout->addWidget(txtProcessName);
    layout->addWidget(new QLabel(QStringLiteral("Main Supported Objective")));
    layout->addWidget(cboObjectives);
    layout->addWidget(grdObjective, 1);
    layout->addLayout(editButtonRow({cmdPrint}, cmdSave));
    setOpeningSize(this, 7000, 5500);

    // An item view gets its mouse events through the viewport, so the filter sits there and not on
    // the grid itself.
    grdObjective->viewport()->installEventFilter(this);
    connect(grdObjective, &Grid::gridDoubleClick, this, [this](int row, int) { rowEvent(row); });
    connect(grdObjective, &Grid::printRequest, this, [this](int row, int) { printRequest(row); });
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { report(); });
}

void frmProcessObjective::fillLists()
{
    // One read serves both lists, so the box and the grid offer the same objectives. The box takes
    // the names as stored, the grid's choices are trimmed.
    const QStringList objectives = ProcessLookupStore::liveObjectives();
    cboObjectives->clear();
    cboObjectives->addItems(objectives);
    QStringList choices;
    for (const QString &objective : objectives)
        choices << trimSpaces(objective);
    grdObjective->setColumnEditor(0, Grid::Editor::Choice, choices);
}

void frmProcessObjective::loadView()
{
    // The rows go before the base class loads, so a process that is not on file leaves no rows of
    // the former one behind.
    grdObjective->clearRows();
    ProcessView::loadView();
    if (!processRow()) {
        // Not on file: the design caption and empty boxes.
        setWindowTitle(QStringLiteral("Supported Objectives"));
        txtProcessName->clear();
        cboObjectives->setCurrentText(QString());
        return;
    }
    setWindowTitle(processName() + QStringLiteral(" Supported Objectives"));
    showMainObjective();
    FillSupportedObjectives();
}

void frmProcessObjective::showMainObjective()
{
    const QVariant main = processValue(QStringLiteral("objective_name"));
    cboObjectives->setCurrentText(main.isNull() ? QString() : main.toString());
    // The former record is dropped and the box remembered after its text is set. The other way
    // round, writeView would take the text just loaded for a change by the user.
    m_shownMain.forget();
    m_shownMain.remember(cboObjectives);
}

void frmProcessObjective::FillSupportedObjectives()
{
    // Rebuilt from the stored links, so rows that were added but not saved disappear here. The
    // store is read before the first row is added, and a failed read leaves the grid empty without
    // a message.
    grdObjective->clearRows();
    try {
        for (const QString &objective : ProcessLookupStore::supportedObjectives(processName()))
            grdObjective->addRow({objective, QString()});
        // An empty grid has no cell to make current.
        if (grdObjective->rows() > 0)
            grdObjective->setCurrentCell(0, 0);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

bool frmProcessObjective::beginEdit()
{
    // Without a process row there is nothing to hang links on, so the edit is refused before any
    // control changes state.
    if (!processRow())
        return false;
    // The edit starts from the process as it stands now.
    showProcessRow(processRow());
    showMainObjective();
    grdObjective->setEditing(true);
    return true;
}

bool frmProcessObjective::writeView()
{
    // The rows go to the store as they stand in the grid, blank ones included. The refill in
    // afterSave then shows what was really stored.
    QStringList objectives;
    for (int row = 0; row < grdObjective->rows(); ++row)
        objectives << grdObjective->cellText(row, 0);
    try {
        // No value means leave the main objective alone, which is not the same as an empty text.
        // If the box showed "Safety" and still does, nothing is passed; if the user typed
        // "Quality", that is passed; if the user emptied the box, an empty string is passed.
        const std::optional<QString> main = m_shownMain.changed(cboObjectives)
                                                ? std::optional<QString>(cboObjectives->currentText())
                                                : std::nullopt;
        // The process fields as shown go along with the save, or no value when no process is
        // shown.
        ProcessLookupStore::saveSupportedObjectives(processName(), main, objectives,
                                                    shownProcess() ? std::optional<RecordValues>(shownProcess()->fields)
                                                                   : std::nullopt);
    } catch (const DbError &e) {
        // A database error is shown to the user and false reports the save as failed, with the
        // grid rows left as typed. Other exception types are not caught here.
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    }
    return true;
}

void frmProcessObjective::afterSave()
{
    grdObjective->setEditing(false);
    // The process row is shown afresh first, because the main objective is read from its fields
    // and the links are looked up by its name.
    showProcessRow(processRow());
    showMainObjective();
    FillSupportedObjectives(); // blank rows go
}

void frmProcessObjective::rowEvent(int row)
{
    // While editing, a row of -1 stands for the empty area and adds a row; eventFilter passes it.
    // A double click on an existing row does nothing here.
    if (isEditing()) {
        if (row < 0) {
            grdObjective->addRow({QString(), QString()});
            grdObjective->setCurrentCell(grdObjective->rows() - 1, 0);
        }
        return;
    }
    if (row < 0 || row >= grdObjective->rows())
        return;
    const QString objective = trimSpaces(grdObjective->cellText(row, 0));
    // The lookup compares the cell text exactly, with its case and any padding, against the live
    // objectives. A name that is no longer live opens no window.
    if (objective.isEmpty() || !ProcessLookupStore::liveObjectives().contains(grdObjective->cellText(row, 0)))
        return;
    // The window is handed its objective before it is shown. If the registry gives no window,
    // nothing happens.
    if (QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmObjective"))) {
        handRecord(window, objective, QString());
        WindowRegistry::showWindow(window);
    }
}

void frmProcessObjective::printRequest(int row)
{
    try {
        // An empty grid has nothing to print and no link to remove, so both meanings of the
        // request end here.
        if (grdObjective->rows() == 0)
            return;
        if (!isEditing()) {
            grdObjective->printWithDialog(trimSpaces(txtProcessName->text())
                                              + QStringLiteral(" Supported Objective List"),
                                          this);
            return;
        }
        if (row < 0 || row >= grdObjective->rows())
            return;
        const QString objective = grdObjective->cellText(row, 0);
        const QString name = processName();
        // The stored links are read again, ignoring case, to tell a saved link from a row added in
        // this edit. An unsaved row is not found, so no question is asked and the refill below
        // simply drops it.
        const bool linked = ProcessLookupStore::supportedObjectives(name).contains(objective, Qt::CaseInsensitive);
        if (linked
            && messageBox(kAppTitle,
                          QStringLiteral("Are you sure you want to delete \n\n") + objective
                              + QStringLiteral("\n\nfrom the \n\n") + name + QStringLiteral("\n\nObjective List?"),
                          MessageButtons::YesNo, MessageIcon::Critical, this)
                   == AnswerYes)
            ProcessLookupStore::removeSupportedObjective(name, objective);
        // Runs after a yes, a no and for an unsaved row alike, so the grid matches the stored
        // links again.
        FillSupportedObjectives();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessObjective::report()
{
    processReports();
}

bool frmProcessObjective::eventFilter(QObject *watched, QEvent *event)
{
    // indexAt gives an invalid index where no cell lies under the mouse, which is how the empty
    // area is told from a row. Returning true ends the event here; other events go on to the base
    // class.
    if (watched == grdObjective->viewport() && event->type() == QEvent::MouseButtonDblClick && isEditing()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !grdObjective->indexAt(mouse->position().toPoint()).isValid()) {
            rowEvent(-1);
            return true;
        }
    }
    return ProcessView::eventFilter(watched, event);
}

} // namespace zerv

/*
 * Shows one process by name over an audit grid, with buttons for its print window and its
 * documents. Loading empties the grid, lets the base view read the process, then puts the title
 * and name box right for a process that has no name or is not on file. Editing only locks the name
 * box: beginEdit disables it and afterSave enables it again, with no write in between.
 */
#include "processes/frmprocessaudit.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "platform/grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

frmProcessAudit::frmProcessAudit(QWidget *parent)
    : ProcessView(QStringLiteral("frmProcessAudit"), parent)
{
    setWindowTitle(QStringLiteral("Travonel, Process Audit History"));
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    grdProcessAudit = new Grid(
        {QStringLiteral("Process Audit Purpose"), QStringLiteral("Auditor"), QStringLiteral("Audit Date")});
    grdProcessAudit->setObjectName(QStringLiteral("grdProcessAudit"));

    auto *layout = new QVBoxLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("Process Name"));
    nameLabel->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(nameLabel);
    layout->addWidget(txtProcessName);
    auto *gridLabel = new QLabel(QStringLiteral("Process Audit Record"));
    gridLabel->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(gridLabel);
    layout->addWidget(grdProcessAudit, 1);
    layout->addLayout(editButtonRow({cmdPrint, cmdDocument}, cmdSave));
    setOpeningSize(this, 6495, 6255);

    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { print(); });
    connect(cmdDocument, &QAbstractButton::clicked, this, [this] { processDocuments(QStringLiteral("Process")); });
}

void frmProcessAudit::loadView()
{
    // Emptied before the base view reads, so no row outlives the process it belonged to.
    grdProcessAudit->clearRows();
    ProcessView::loadView();
    // Without a name the plain title is used, since captionPrefix ends in ":- " and needs a name
    // after it.
    if (processName().isEmpty())
        setWindowTitle(QStringLiteral("Travonel, Process Audit History"));
    // The name as the process table holds it; empty when the process is not on file.
    if (!shownProcess())
        txtProcessName->clear();
}

bool frmProcessAudit::beginEdit()
{
    showAgainIfChanged();
    txtProcessName->setEnabled(false);
    return true;
}

void frmProcessAudit::afterSave()
{
    txtProcessName->setEnabled(true);
}

void frmProcessAudit::print()
{
    // A print window that cannot be opened is given up without a message; the mouse pointer is
    // reset on both paths.
    try {
        openDetailWindow(QStringLiteral("frmProcessPrint"), {processName()});
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

} // namespace zerv

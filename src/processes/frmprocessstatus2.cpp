#include "processes/frmprocessstatus2.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kBoxTitle = QStringLiteral("DELMOR 32 Bit");

} // namespace

frmProcessStatus2::frmProcessStatus2(QWidget *parent)
    : RecordWindow(session().rsProcessStatus, QStringLiteral("frmProcessStatus2"), parent)
{
    setWindowTitle(QStringLiteral("Process Status Look Up"));
    setIndexName(QStringLiteral("status"));
    setAskToSaveOnLeave(false);
    setPositionPolicy(PositionPolicy::None);
    setFirstRecord(FirstRecord::FirstRow);

    txtStatus2 = makeLineEdit(QStringLiteral("txtStatus2"));
    txtStatus2->setToolTip(QStringLiteral("Process Status title, no more than 20 characters"));
    txtDesc = makeMemo(QStringLiteral("txtDesc"));
    grdStatus = new Grid({QStringLiteral("Process Name"), QString()});
    grdStatus->setObjectName(QStringLiteral("grdStatus"));
    grdStatus->setPrintName(QStringLiteral("process"));
    bindField(txtStatus2, FieldSpec{QStringLiteral("Status"), FieldRule::CutTrim, ProcessLookupStore::StatusWidth},
              QStringLiteral("?"));
    bindField(txtDesc, FieldSpec{QStringLiteral("Desc"), FieldRule::Trim}, QStringLiteral("?"));

    tabStatus = new QTabWidget;
    tabStatus->setObjectName(QStringLiteral("tabStatus"));
    auto *description = new QWidget;
    auto *form = new QVBoxLayout(description);
    form->addWidget(new QLabel(QStringLiteral("Description/Purpose")));
    form->addWidget(txtDesc);
    tabStatus->addTab(description, QStringLiteral("Description"));
    tabStatus->addTab(grdStatus, QStringLiteral("Process Catalogue"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Status")));
    layout->addWidget(txtStatus2);
    layout->addWidget(tabStatus, 1);
    layout->addLayout(createButtonRow({"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdAdd", "cmdSave", "cmdEdit",
                                       "cmdCancel", "cmdDelete", "cmdQuit"}));

    InstallLongTextBox(txtDesc, [this] { return isEditing(); });
    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        if (state == State::Browse)
            tabStatus->setTabEnabled(1, true);
    });
    connect(grdStatus, &Grid::gridDoubleClick, this, [this](int row, int) {
        if (isEditing() || row < 0)
            return;
        try {
            const QString process = grdStatus->cellText(row, 0);
            if (!process.isEmpty())
                ShowProcessPopup(process, this);
        } catch (const std::exception &) {
        }
    });
    connect(grdStatus, &Grid::printRequest, this, [this](int, int) {
        try {
            grdStatus->printWithDialog(trimSpaces(txtStatus2->text()), this);
        } catch (const std::exception &) {
        }
    });
}

void frmProcessStatus2::showEvent(QShowEvent *event)
{
    if (!m_ready) {
        m_ready = true;
        tabStatus->setCurrentIndex(0);
        load();
    }
    RecordWindow::showEvent(event);
}

void frmProcessStatus2::displayRecord()
{
    RecordWindow::displayRecord();
    FillProcessGrid();
}

void frmProcessStatus2::clearRecord()
{
    RecordWindow::clearRecord();
    grdStatus->clearRows();
}

void frmProcessStatus2::FillProcessGrid()
{
    grdStatus->clearRows();
    try {
        for (const QString &process : ProcessLookupStore::statusProcesses(txtStatus2->text()))
            grdStatus->addRow({process, QString()});
        if (grdStatus->rows() > 0)
            grdStatus->setCurrentCell(0, 0);
    } catch (const std::exception &) {
        grdStatus->clearRows();
        setDefaultMousePointer();
    }
}

void frmProcessStatus2::beginAdd()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
    txtStatus2->setFocus();
}

void frmProcessStatus2::beginEdit()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
}

bool frmProcessStatus2::validateRecord(bool adding)
{
    const QString refusal = ProcessLookupStore::statusRefusal(adding ? 0 : shownRowId(), txtStatus2->text());
    if (refusal.isEmpty())
        return true;
    setDefaultMousePointer();
    messageBox(kBoxTitle, refusal, MessageButtons::Ok, MessageIcon::Warning, this);
    return false;
}

qint64 frmProcessStatus2::storeRecord(bool adding)
{
    // The "?" a new record starts with is no description.
    const QString desc = trimSpaces(txtDesc->text()) == QLatin1String("?") ? QString() : txtDesc->text();
    if (adding)
        return ProcessLookupStore::addStatus(txtStatus2->text(), desc);
    ProcessLookupStore::updateStatus(shownRowId(), txtStatus2->text(), desc);
    return shownRowId();
}

void frmProcessStatus2::removeRecord()
{
    // For good: processes keep the code they carry.
    ProcessLookupStore::deleteStatus(shownRowId());
}

QString frmProcessStatus2::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtStatus2->text()) + QStringLiteral(" data?");
}

QString frmProcessStatus2::saveFailedMessage(const DbError &error) const
{
    return QStringLiteral("There was an error saving the process status: ") + error.message();
}

} // namespace zerv

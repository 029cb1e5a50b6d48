#include "customers/frmcustomerstatus.h"

#include "customers/customerstore.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/popupmenus.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

frmCustomerStatus::frmCustomerStatus(QWidget *parent)
    : RecordWindow(session().rsCustomerStatus, QStringLiteral("frmCustomerStatus"), parent)
{
    setWindowTitle(QStringLiteral("Customer Status Look Up"));
    setIndexName(QStringLiteral("status"));
    setLookupWindow(true);
    setAskToSaveOnLeave(false);
    setPositionPolicy(PositionPolicy::None);
    setFirstRecord(FirstRecord::FirstRow);

    txtStatus2 = makeLineEdit(QStringLiteral("txtStatus2"));
    txtDesc = makeMemo(QStringLiteral("txtDesc"));
    grdStatus = new Grid({QStringLiteral("Customer Name")});
    grdStatus->setObjectName(QStringLiteral("grdStatus"));
    bindField(txtStatus2, FieldSpec{QStringLiteral("Status"), FieldRule::CutTrim, CustomerStore::StatusWidth},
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

    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        if (state == State::Browse)
            tabStatus->setTabEnabled(1, true);
    });
    connect(grdStatus, &Grid::gridClick, this, [this](int row, int) {
        if (isEditing() || row < 0)
            return;
        try {
            const QString customer = grdStatus->cellText(row, 0);
            if (!customer.isEmpty())
                ShowCustomerPopup(customer, this);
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

void frmCustomerStatus::showEvent(QShowEvent *event)
{
    if (!m_ready) {
        m_ready = true;
        SetToolTips();
        tabStatus->setCurrentIndex(0);
        load();
    }
    RecordWindow::showEvent(event);
}

void frmCustomerStatus::SetToolTips()
{
    const auto tip = [this](const char *name, const QString &text) {
        return std::pair<QWidget *, QString>{findChild<QWidget *>(QString::fromLatin1(name)), text};
    };
    QList<std::pair<QWidget *, QString>> tips = {
        tip("cmdTop", "Left click to move to first\nProcess Status record"),
        tip("cmdNext", "Left click to move to next\nProcess Status record"),
        tip("cmdPrevious", "Left click to move to\nprevious Process Status record"),
        tip("cmdBottom", "Left click to move to\nlast Process Status record"),
        tip("cmdQuit", "Left click to close this screen"),
        tip("cmdAdd", "Left click to switch this screen to add a new record mode"),
        tip("cmdEdit", "Left click to edit displayed record"),
        tip("cmdDelete", "Left click to delete displayed record"),
        tip("cmdSave", "Left click to save new or amended data."),
        tip("cmdCancel", "Left click to cancel current Edit or Add operation"),
        tip("txtStatus2", "Process Status title, no more than 20 characters"),
        tip("txtDesc", "Process Status description.\nF7 to spel check in add or edit mode\ndouble left click to show "
                       "expanded text"),
    };
    tips.removeIf([](const std::pair<QWidget *, QString> &t) { return t.first == nullptr; });
    AttachBalloonTips(tips);
}

void frmCustomerStatus::displayRecord()
{
    RecordWindow::displayRecord();
    FillCustomerGrid();
}

void frmCustomerStatus::clearRecord()
{
    RecordWindow::clearRecord();
    grdStatus->clearRows();
}

void frmCustomerStatus::FillCustomerGrid()
{
    grdStatus->clearRows();
    try {
        for (const QString &customer : CustomerStore::customersWithStatus(txtStatus2->text()))
            grdStatus->addRow({customer, QString()});
        if (grdStatus->rows() > 0)
            grdStatus->setCurrentCell(0, 0);
    } catch (const DbError &) {
        grdStatus->clearRows();
        setDefaultMousePointer();
    }
}

void frmCustomerStatus::beginAdd()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
    txtStatus2->setFocus();
}

void frmCustomerStatus::beginEdit()
{
    tabStatus->setCurrentIndex(0);
    tabStatus->setTabEnabled(1, false);
}

qint64 frmCustomerStatus::storeRecord(bool adding)
{
    if (adding)
        return CustomerStore::addStatus(txtStatus2->text(), txtDesc->text());
    CustomerStore::updateStatus(shownRowId(), txtStatus2->text(), txtDesc->text());
    return shownRowId();
}

void frmCustomerStatus::removeRecord()
{
    // For good: a status word keeps no deleted mark, and customers keep the word they bear.
    CustomerStore::deleteStatus(shownRowId());
}

QString frmCustomerStatus::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtStatus2->text()) + QStringLiteral(" data?");
}

QString frmCustomerStatus::saveFailedMessage(const DbError &error) const
{
    return QStringLiteral("There was an error saving the customer status: ") + error.message();
}

} // namespace zerv

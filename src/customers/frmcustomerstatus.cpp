#include "customers/frmcustomerstatus.h"

#include "customers/customerstore.h"
#include "forms/formtext.h"
#include "forms/popupmenus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/texttools.h"

#include <QLineEdit>

namespace zerv {

frmCustomerStatus::frmCustomerStatus(QWidget *parent)
    : StatusLookupWindow(session().rsCustomerStatus, QStringLiteral("frmCustomerStatus"),
                         {QStringLiteral("Customer Name")}, CustomerStore::StatusWidth,
                         &CustomerStore::customersWithStatus, parent)
{
    setWindowTitle(QStringLiteral("Customer Status Look Up"));
    setTableStatus(QStringLiteral("Current Table: Customer Status "));
    setOpeningSize(this, 7530, 5385);
    setLookupWindow(true);
    openRowsOn(false, [this](const QString &customer) { ShowCustomerPopup(customer, this); });
}

void frmCustomerStatus::prepareFirstShow()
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

qint64 frmCustomerStatus::storeRecord(bool adding)
{
    if (adding)
        return CustomerStore::addStatus(txtStatus2->text(), txtDesc->text());
    CustomerStore::updateStatus(shownRowId(), txtStatus2->text(), txtDesc->text(), shownRecord());
    return shownRowId();
}

void frmCustomerStatus::removeRecord()
{
    // For good: a status word keeps no deleted mark, and customers keep the word they bear.
    CustomerStore::deleteStatus(shownRowId());
}

QString frmCustomerStatus::saveFailedMessage(const DbError &error) const
{
    return QStringLiteral("There was an error saving the customer status: ") + error.message();
}

} // namespace zerv

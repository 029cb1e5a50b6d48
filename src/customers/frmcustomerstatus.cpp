/*
 * Fits the shared status look-up window to the customer status words. The constructor hands the
 * base class the session's record set, the column heading, the width limit and the query that
 * lists the customers bearing a word, then sets the captions and the layout. The balloon tips are
 * attached in prepareFirstShow. Saving and deleting go through storeRecord and removeRecord, which
 * take the row from the base class's shownRowId and leave the database work to CustomerStore.
 */
#include "customers/frmcustomerstatus.h"

#include "customers/customerstore.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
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
    setFixedBorder(this);
    setTableStatus(QStringLiteral("Current Table: Customer Status "));
    setLookupWindow(true);
    setDeleteFailedText(QStringLiteral(
        "There was an error deleting displayed Appointment Grade!  If fault persists please contact your Help Desk!"));
    // The navigation column stands right of the tabs, the record commands in a row below them.
    placeAsDesigned({{"Label1", {120, 120, 3855, 255}},
                     {"txtStatus2", {120, 360, 3735, 375}},
                     {"tabStatus", {120, 840, 6255, 3735}},
                     {"cmdTop", {6480, 1680, 975, 375}},
                     {"cmdNext", {6480, 2160, 975, 375}},
                     {"cmdPrevious", {6480, 2640, 975, 375}},
                     {"cmdBottom", {6480, 3120, 975, 375}},
                     {"cmdAddPlace", {1560, 4800, 975, 375}},
                     {"cmdEditPlace", {2640, 4800, 975, 375}},
                     {"cmdDelete", {3720, 4800, 975, 375}},
                     {"cmdQuit", {6360, 4800, 975, 375}}},
                    7530, 5385);
    // The grey of the design, which the labels share, and the navy rounded frame (Shape2) around
    // Add, Edit and Delete.
    setBackColour(this, QColor(0xC0, 0xC0, 0xC0));
    QWidget *shape = makeRoundedFrame(QStringLiteral("Shape2"), QColor(0, 0, 0x80), this);
    // The frame keeps 120 twips clear of the three buttons on each side: they span 1560 to 4695
    // across and 4800 to 5175 down, the frame 1440 to 4815 and 4680 to 5295. Move a button and
    // these four numbers must move with it.
    shape->setGeometry(twipsToPixels(1440), twipsToPixels(4680), twipsToPixels(3375), twipsToPixels(615));
    openRowsOn(false, [this](const QString &customer) { ShowCustomerPopup(customer, this); });
}

void frmCustomerStatus::prepareFirstShow()
{
    // Looks a control up by its object name and gives a null widget when the window has no child
    // of that name.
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
    // Names that matched no control are dropped here, so AttachBalloonTips is handed existing
    // widgets only.
    tips.removeIf([](const std::pair<QWidget *, QString> &t) { return t.first == nullptr; });
    AttachBalloonTips(tips);
}

// Returns the row the record now has: the one addStatus gives for a new word, or the unchanged
// shown row after an update.
qint64 frmCustomerStatus::storeRecord(bool adding)
{
    if (adding)
        return CustomerStore::addStatus(txtStatus2->text(), txtDesc->text());
    // The record as it was shown goes along with the new texts, so the store has both what the
    // user saw and what was typed.
    CustomerStore::updateStatus(shownRowId(), txtStatus2->text(), txtDesc->text(), shownRecord());
    return shownRowId();
}

void frmCustomerStatus::removeRecord()
{
    // For good: a status word keeps no deleted mark, and customers keep the word they bear.
    CustomerStore::deleteStatus(shownRowId());
}

} // namespace zerv

/*
 * Gives the customer windows their shared actions on documents, mail, web pages and reports, and
 * builds and fills their status box. The document, mail and report actions first ask customersHeld
 * and do nothing while the model has no customer rows; openWeb works without that test. A
 * std::exception from opening the report window or reading the status list ends here and does not
 * reach the caller.
 */
#include "customers/customertools.h"

#include "customers/customerstore.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/recordlinks.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "model/modelsession.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QComboBox>
#include <QLineEdit>

namespace zerv::CustomerTools {

bool customersHeld()
{
    try {
        RecordHandle &rs = session().rsCustomer;
        // The open tests stand first so that a closed handle is not asked for its count; a throw
        // counts as no customers.
        return session().isOpen() && rs.isOpen() && rs.recordCount() > 0;
    } catch (const std::exception &) {
        return false;
    }
}

bool isUsableKey(const QVariant &key)
{
    return !RecordLinks::isAbsent(key);
}

void openDocuments(const QVariant &title, QWidget *parent)
{
    if (customersHeld() && isUsableKey(title))
        RecordLinks::openDocuments(title, QStringLiteral("Customer"), Support::reportFault(), StyleInformation, parent);
}

void mail(const QVariant &address, QWidget *parent)
{
    if (customersHeld())
        RecordLinks::composeMail(address, QString(), Support::reportFault(), StyleInformation, parent);
}

void openWeb(const QVariant &address)
{
    if (isUsableKey(address))
        OpenURL(trimSpaces(address.toString()));
    setDefaultMousePointer();
}

void openReportOptions(const QString &key)
{
    if (!customersHeld() || !isUsableKey(key))
        return;
    try {
        openDetailWindow(QStringLiteral("frmCustomerPrint"), {key});
    } catch (const std::exception &) {
    }
}

void installLongText(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title)
{
    InstallLongTextBox(box, std::move(isEditing), std::move(title));
}

QComboBox *makeStatusBox()
{
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("cboCustomerStatus"));
    box->setEditable(true);
    limitLength(box, CustomerStore::StatusWidth);
    return box;
}

void fillStatusBox(QComboBox *box)
{
    try {
        // The words are read before the box is cleared, so a failed read leaves its old items and
        // text.
        const StatusList list = CustomerStore::statusList();
        box->clear();
        box->addItems(list.items);
        // Set last, because adding items to an empty combo box selects the first one and shows its
        // text.
        box->setEditText(list.text);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

} // namespace zerv::CustomerTools

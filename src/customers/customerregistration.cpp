/*
 * Connects menu items to the windows they open. Each window name is first given to the registry
 * with a function that creates the window, and the menu items then refer to those names. Most
 * items open their window directly, while the customer window and the two pop-up items go through
 * functions that run when the item is chosen. The pop-up items read the customer from the
 * session's shared rsCustomer at that moment, so nothing about a customer is fixed at
 * registration.
 */
#include "customers/customerregistration.h"

#include "customers/frmanalysisgroup.h"
#include "customers/frmcustomer.h"
#include "customers/frmcustomerprint.h"
#include "customers/frmcustomerstatus.h"
#include "customers/frmcustviews.h"
#include "forms/menucommands.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"

#include <QWidget>

namespace zerv {

namespace {

using R = WindowRegistry;
using Kind = WindowRegistry::MenuKind;

// A customer window for the customer on whose row the pop-up left rsCustomer, untrimmed in both
// arguments. Without a live row, or on an error, it ends quietly.
void customerWindow(const QString &item, const QString &form)
{
    // The form name is captured by value because the command runs long after this function has
    // returned.
    R::setMenuCommand(item, Kind::Window,
                      [form] {
                          try {
                              RecordHandle &rs = session().rsCustomer;
                              if (!isLiveRow(rs))
                                  return;
                              const QString customer = rs.text("customer");
                              openDetailWindow(form, {customer, customer});
                          } catch (const std::exception &) {
                          }
                      },
                      {form});
}

// Has its own function, unlike the plain menu windows, because a failed load must be reported to
// the user and the shared handle put back on a known row. The open and record count tests keep
// moveFirst() away from a closed or empty table.
void customers()
{
    try {
        R::openWindow("frmCustomer");
    } catch (const std::exception &) {
        tellUser("Travonel", "There was an error loading frmCustomer!  Please contact " + Support::onPhone() + "!",
                 MessageIcon::Warning);
        RecordHandle &rs = session().rsCustomer;
        if (rs.isOpen() && rs.recordCount() > 0)
            rs.moveFirst();
    }
}

} // namespace

void RegisterCustomerCommands()
{
    // The lambdas only run when a window is wanted, so registering creates no widget.
    R::registerWindow("frmCustomer", [] { return new frmCustomer; });
    R::registerWindow("frmCustShow", [] { return new frmCustShow; });
    R::registerWindow("frmCustDescription", [] { return new frmCustDescription; });
    // The process pads open the link window through the registry (key: process, context: customer).
    R::registerWindow("frmCustStatus", [] { return new frmCustStatus; });
    R::registerWindow("frmCustomerCatalogue", [] { return new frmCustomerCatalogue; });
    R::registerWindow("frmCustomerPrint", [] { return new frmCustomerPrint; });
    R::registerWindow("frmCustomerStatus", [] { return new frmCustomerStatus; });
    R::registerWindow("frmAnalysisGroup", [] { return new frmAnalysisGroup; });
    RegisterCustomerReportSections();

    R::setMenuCommand("mnuCustomer", Kind::Window, customers, {"frmCustomer"});
    R::setMenuWindow("mnuCustomerCatalogue", "frmCustomerCatalogue");
    R::setMenuWindow("mnuAnalysisGroup", "frmAnalysisGroup");
    customerWindow("mnuCustAddress", "frmCustShow");
    customerWindow("mnuCustDesc", "frmCustDescription");
}

} // namespace zerv

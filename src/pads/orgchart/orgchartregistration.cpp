#include "pads/orgchart/orgchartregistration.h"

#include "forms/windowregistry.h"
#include "pads/orgchart/frmdeptrelshow.h"
#include "pads/orgchart/frmzervorg.h"

namespace zerv {

void RegisterOrgChartWindows()
{
    WindowRegistry::registerWindow("frmZervOrg", [] { return new frmZervOrg; });
    // A new note pad for each link any pad opens it on.
    WindowRegistry::registerWindow("frmDeptRelShow", [] { return new frmDeptRelShow; });

    // The add-object menu adds to the open chart as the pad's own add buttons do; with no chart
    // open it does nothing.
    const std::pair<const char *, const char *> addItems[] = {
        {"mnuAddOrgDept", "cmdAddInt"},         {"mnuAddOrgSupplier", "cmdAddExt"},
        {"mnuAddorgInternalDept", "cmdAddLat"}, {"mnuAddOrgStakeholder", "cmdStakeholder"},
        {"mnuAddorgPurpose", "cmdPurpose"},     {"mnuAddorgCommitee", "cmdCommittee"},
    };
    for (const auto &[item, button] : addItems) {
        WindowRegistry::setMenuCommand(QString::fromLatin1(item), [button = QString::fromLatin1(button)] {
            if (auto *pad = qobject_cast<frmZervOrg *>(WindowRegistry::openInstance(QStringLiteral("frmZervOrg"))))
                pad->addBelow(button);
        });
    }
}

} // namespace zerv

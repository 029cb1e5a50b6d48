/*
 * Turns two tables of menu items into commands on the cause-and-effect map, after registering the
 * window factories by name. One table describes symbols to add, the other which symbol classes a
 * "Show My" item accepts and which generators it runs. A command holds only its own table row: it
 * asks for the open map when it is run and passes the row to that map's drawing, so no map has to
 * exist at registration. The class names are shared with the drawing and the store, which compare
 * them as plain text.
 */
#include "pads/strategymap/strategymapregistration.h"

#include "forms/windowregistry.h"
#include "pads/strategymap/frmbuildorgfromkpis.h"
#include "pads/strategymap/frmkpilink.h"
#include "pads/strategymap/frmnewdocument.h"
#include "pads/strategymap/frmporcessorshow.h"
#include "pads/strategymap/frmprocesskpi.h"
#include "pads/strategymap/frmprocesssupplier.h"

namespace zerv {

namespace {

// These must match the store's class names exactly: "Spare1" has no space here, although its
// perspective key word is "Spare 1". The store takes a class it does not recognise for no KPI at
// all.
const QStringList kKpiClasses{"KPI Economic", "KPI Efficient", "KPI Effective", "KPI Evolve", "Spare1", "Spare2"};
// A supplier is a department: its menu's items accept it too.
const QStringList kDeptClasses{"Generic Rectangle", "Supplier"};

struct AddItem
{
    const char *item;
    const char *className;
    int width;
    int height;
};

// The class name decides which record a save writes: "Generic Rectangle" and "Supplier" both go to
// departments, told apart by layer "Internal Dept" or "Supplier".
const AddItem kAddItems[] = {
    {"mnuStrategyAddEconomic", "KPI Economic", 80, 80},
    {"mnuStrategyAddEfficient", "KPI Efficient", 80, 80},
    {"mnuStrategyAddEffective", "KPI Effective", 80, 80},
    {"mnuStrategyAddEvolve", "KPI Evolve", 80, 80},
    {"mnuStrategySpare1", "Spare1", 80, 80},
    {"mnuStrategyAddSpare2", "Spare2", 80, 80},
    {"mnuStrategyObjective", "Objective", 80, 40},
    {"mnuStrategyProcess", "Process", 80, 80},
    {"mnuStrategyDepartment", "Generic Rectangle", 80, 40},
    {"mnuStrategySupplier", "Supplier", 80, 40},
    {"mnuStrategyCustomers", "Customer", 80, 40},
    {"mnuStrategyResource", "Resource", 80, 40},
};

// A generator walks its link table in one direction only, so an item that shows both directions
// lists two.
struct LinkItem
{
    const char *item;
    QStringList accepted;
    QList<MapGenerator> generators;
};

QList<LinkItem> linkItems()
{
    using G = MapGenerator;
    // For example, with KPI "Margin" selected, ChildKpis reads the kpi_link rows whose parent_kpi
    // is "Margin", and ParentKpis those whose child_kpi is "Margin".
    return {
        {"mnuStrategyLinks", kDeptClasses, {G::DeptParents, G::DeptChildren}},
        {"mnuStrategyDeptObjectiveLinks", kDeptClasses, {G::DeptObjectives}},
        {"mnuStrategyDeptProcess", kDeptClasses, {G::DeptProcesses}},
        {"mnuStrategyDeptIndicators", kDeptClasses, {G::DeptIndicators}},
        {"mnuStrategyObjectiveDept", {"Objective"}, {G::ObjectiveDepts}},
        {"mnuStrategyObjectiveProcesses", {"Objective"}, {G::ObjectiveProcesses}},
        {"mnuStrategyProcessResources", {"Process"}, {G::ProcessResources}},
        {"mnuStrategyProcessCustomers", {"Process"}, {G::ProcessCustomers}},
        {"mnuStrategyProcessPerformanceMeasures", {"Process"}, {G::ProcessIndicators}},
        {"mnuStrategyProcessSuppliers", {"Process"}, {G::ProcessSuppliers}},
        {"mnuStrategyProcessorganisationLinks", {"Process"}, {G::ProcessDepts}},
        {"mnuStrategyIndicatorDeptLinks", kKpiClasses, {G::IndicatorDepts}},
        {"mnuStrategyIndicatorProcessLinks", kKpiClasses, {G::IndicatorProcesses}},
        {"mnuStrategyIndicatorResourceLinks", kKpiClasses, {G::IndicatorResources}},
        {"mnuStrategyIndicatorToIndicatorLinks", kKpiClasses, {G::ChildKpis, G::ParentKpis}},
        {"mnuStrategyCustomerProcesses", {"Customer"}, {G::CustomerProcesses}},
        {"mnuStrategyResourceIndicators", {"Resource"}, {G::ResourceIndicators}},
        {"mnuStrategyReourceProcesses", {"Resource"}, {G::ResourceProcesses}},
    };
}

} // namespace

void RegisterStrategyMapWindows()
{
    using R = WindowRegistry;
    using Kind = WindowRegistry::MenuKind;
    R::registerWindow("frmBuildOrgFromKPIs", [] { return new frmBuildOrgFromKPIs; });
    R::registerWindow("frmKPILink", [] { return new frmKPILink; });
    R::registerWindow("frmProcessSupplier", [] { return new frmProcessSupplier; });
    R::registerWindow("frmProcessKPI", [] { return new frmProcessKPI; });
    R::registerWindow("frmNewDocument", [] { return new frmNewDocument; });
    R::registerWindow("frmPorcessorShow", [] { return new frmPorcessorShow; });
    RegisterDecisionReport();
    const QStringList map{"frmBuildOrgFromKPIs"};
    for (const AddItem &add : kAddItems) {
        R::setMenuCommand(
            QString::fromLatin1(add.item), Kind::Command,
            [add] {
                // With no map to work on, the command does nothing.
                if (frmBuildOrgFromKPIs *pad = frmBuildOrgFromKPIs::openMap())
                    pad->drawing().addSymbol(QString::fromLatin1(add.className), add.width, add.height);
            },
            map);
    }
    // The list returned here lives only until the loop ends, so each command must capture its row
    // by value; a captured reference would dangle by the time the item is chosen.
    for (const LinkItem &link : linkItems()) {
        R::setMenuCommand(
            QString::fromLatin1(link.item), Kind::Command,
            [link] {
                if (frmBuildOrgFromKPIs *pad = frmBuildOrgFromKPIs::openMap())
                    pad->drawing().showMy(link.accepted, link.generators);
            },
            map);
    }
}

} // namespace zerv

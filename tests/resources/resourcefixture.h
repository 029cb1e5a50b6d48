/*
 * Opens a model and fills it with a small, fixed set of rows that the resource tests share. SetUp
 * builds on OpenModelFixture and keeps the row ids of four resources, which tests pass to the
 * store or to value() to read a column back. Many rows are there to be left out, being deleted,
 * unmatched or Null, and the expected lists and totals in the tests depend on them. A new row here
 * can therefore change results in several test files.
 */
#pragma once

#include "resources/resourcestore.h"
#include "support/modelfixture.h"

namespace zerv::test {

// A small resource register opened as the program's session:
//   Lathe (fixed asset, capitation 48000 over availabletime 96000: 0.5 a minute) with tasks of one
//   resource each, departments, a
//   staff member, a score card and stock; Lathe Tool (a title that begins like it);
//   Old Drill (marked "D"); Joiner (Null flags and figures). Money is stored in ten-thousandths.
struct ResourceFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        // The raw 45000 in valueeach is 4.50, which prices the stock lines further down.
        lathe = add("resources", {{"res_desc", "Lathe"},
                                  {"isfixedasset", true},
                                  {"israwmaterial", false},
                                  {"costperminute", 5000},
                                  {"usagecapitation", 480000000},
                                  {"availabletime", 96000},
                                  {"valueeach", 45000},
                                  {"recstate", "A"}});
        // It has no value each, so its stock lines are worth 0 however many are good.
        latheTool = add("resources", {{"res_desc", "Lathe Tool"}, {"recstate", "A"}});
        oldDrill = add("resources", {{"res_desc", "Old Drill"}, {"recstate", "D"}});
        // The "." state counts as live. Joiner gets no task and no card, which puts it in both
        // orphan lists.
        joiner = add("resources", {{"res_desc", "Joiner"}, {"recstate", "."}});
        add("departments", {{"dept_title", "Works"}, {"layer_desc", "Internal Dept"}, {"recstate", "."}});
        // The layer "Supplier" is what brings a department into the supplier pick lists; Works, an
        // internal one, stays out.
        add("departments", {{"dept_title", "Timber Co"}, {"layer_desc", "Supplier"}, {"recstate", "."}});
        // Only Turn has a process row. Bore below has none, so its task is listed without an
        // effective date.
        add("process", {{"process_name", "Turn"}, {"StartDate", QDate(2025, 1, 6)}, {"recstate", "."}});
        task("Works", "Turn", 30);
        // 90 minutes is more than an hour, so the list has to split it into 1 hour and 30 minutes.
        task("Works", "Bore", 90);
        task("Nowhere", "Turn", 60); // unknown department: left off
        task("Works", "Turn", 45, "Lathe Tool");
        add("dept_resource", {{"dept_title", "Works"}, {"res_desc", "Lathe"}, {"recstate", "."}});
        // The "." title stands for no department and is left out of the resource's department
        // list.
        add("dept_resource", {{"dept_title", "."}, {"res_desc", "Lathe"}, {"recstate", "."}});
        add("dept_resource", {{"dept_title", "Timber Co"}, {"res_desc", "Lathe Tool"}, {"recstate", "."}});
        // The padded forename shows that the staff list trims names.
        add("member", {{"forename", " Ann "},
                       {"surname", "Smith"},
                       {"dept_title", "Works"},
                       {"memberid", "W1"},
                       {"res_desc", "Lathe"},
                       {"recstate", "A"}});
        // Bob is marked "D" and missing from the staff list, but a rename of the resource still
        // has to reach his row.
        add("member", {{"forename", "Bob"},
                       {"surname", "Gone"},
                       {"dept_title", "Works"},
                       {"memberid", "W2"},
                       {"res_desc", "Lathe"},
                       {"recstate", "D"}});
        add("zervquads", {{"tnname", "FIN"}, {"quadrant_name", "Financial"}});
        add("zervquads", {{"tnname", "CUS"}, {"quadrant_name", "Customer"}});
        // A kpi may name its quadrant by tnname, as here, or by quadrant_name, as the next one
        // does. Both resolve to the quadrant's name, and one that matches neither is shown as
        // "N/A".
        add("kpis", {{"Name", "Uptime"}, {"quadrant", "FIN"}, {"recstate", "A"}});
        add("kpis", {{"Name", "Scrap Rate"}, {"quadrant", "Customer"}, {"recstate", "A"}});
        add("kpis", {{"Name", "Noise"}, {"quadrant", "Nowhere"}, {"recstate", "A"}});
        add("kpis", {{"Name", "Retired"}, {"quadrant", "FIN"}, {"recstate", "D"}});
        // Retired is a deleted kpi and Missing has no kpi row at all, so neither of their cards is
        // listed.
        for (const char *kpi : {"Uptime", "Scrap Rate", "Noise", "Retired", "Missing"})
            card(kpi, "A");
        // A second, deleted card for Uptime, which must not make it appear twice.
        card("Uptime", "D");
        // The line total counts all three figures, 10 + 2 + 1 = 13, while the value takes only the
        // good ones, 10 x 4.50 = 45.
        add("tblProcessInventory", {{"process_name", "Turn"},
                                    {"res_desc", "Lathe"},
                                    {"goodinventory", 10},
                                    {"inrepairinventory", 2},
                                    {"baddinventory", 1}});
        add("tblProcessInventory", {{"process_name", "Turn"},
                                    {"res_desc", "Lathe Tool"},
                                    {"goodinventory", 5},
                                    {"inrepairinventory", 0},
                                    {"baddinventory", 0}});
        add("tblProcessInTransitInventory", {{"Source", "Turn"},
                                             {"Dest", "Bore"},
                                             {"res_desc", "Lathe"},
                                             {"goodinventory", 1},
                                             {"inrepairinventory", 0},
                                             {"baddinventory", 0}});
        // The Null figure leaves this line without a total, where 0 would have given 3.
        add("tblStoreInventory", {{"storetitle", "Main Store"},
                                  {"res_desc", "Lathe"},
                                  {"goodinventory", 3},
                                  {"inrepairinventory", QVariant()},
                                  {"baddinventory", 0}});
        add("res_type", {{"res_type", "Machines"}, {"type_desc", "Machine tools"}});
        // Gives the rename a process relation whose source_entity it has to change.
        add("process_relations", {{"source_entity", "Lathe"}, {"dest_entity", "Turn"}, {"recstate", "."}});
    }
    // Adds a live task. A test that needs another state updates recstate afterwards, picking the
    // row by process name.
    void task(const QString &dept, const QString &process, QVariant minutes, const QString &resource = "Lathe")
    {
        add("process_resource", {{"dept_title", dept},
                                 {"parent_process", "Make"},
                                 {"process_name", process},
                                 {"res_desc", resource},
                                 {"AllocatedTime", minutes},
                                 {"numberthisprocess", 1},
                                 {"recstate", "."}});
    }
    void card(const QString &kpi, const QString &state)
    {
        add("tblResourceCard", {{"Name", kpi}, {"res_desc", "Lathe"}, {"recstate", state}});
    }
    // A column of the resource as the handle reads it (money in units).
    QVariant value(qint64 row, const QString &column)
    {
        // A row that can't be read gives an invalid QVariant, for which isNull() is also true. A
        // test for Null should therefore check another column as well to show that the row is
        // there.
        const auto record = ResourceStore::readResource(row);
        return record ? record->value(column) : QVariant();
    }

    // Row ids stay the same when a title changes, so tests can still read a resource after
    // renaming it.
    qint64 lathe = 0, latheTool = 0, oldDrill = 0, joiner = 0;
};

} // namespace zerv::test

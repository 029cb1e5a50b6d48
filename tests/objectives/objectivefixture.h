/*
 * Fills an opened model with the rows that the objective tests read and change. SetUp() lets the
 * base class open the model and then inserts quadrants, objectives, processes, KPIs and their
 * links; tests count and match these rows, so a change here can alter the results they expect. The
 * row ids of four rows are kept in members for value(), which finds a row by its id even after a
 * rename, while auditTrail() returns the log as short strings that can be compared as a list.
 */
#pragma once

#include "support/modelfixture.h"

namespace zerv::test {

// A small model opened as the program's session, private settings (auditing on) and scripted
// message boxes. "Grow Sales" has its own process with two sub-processes, every kind of link, a
// KPI measured twice and a critical success factor; "Cut Costs" has a process of another name
// and no department; "Old Aim" is marked deleted, "Unstated" has no record state.
struct ObjectiveFixture : OpenModelFixture
{
    // The base SetUp() has to come first, as add() needs the open model. The rows refer to each
    // other by name and not by id, so a name has to be spelt alike in every table that uses it.
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        // A quadrant has two names, and the rows below use both: "Grow Sales" and the KPI "Calls"
        // hold a quadrant_name ("Financial", "Growth"), the KPI "Orders" holds a tnname
        // ("Economic").
        add("zervquads", {{"tnname", "Economic"}, {"quadrant_name", "Financial"}});
        add("zervquads", {{"tnname", "Evolve"}, {"quadrant_name", "Growth"}});
        add("zervquads", {{"tnname", "Spare 1"}, {"quadrant_name", "Spare 1"}});
        grow = add("objectives", {{"objective_name", "Grow Sales"},
                                  {"quadrant", "Financial"},
                                  {"recstate", "."},
                                  {"descriptionn", "More orders"},
                                  {"plannedstart", "2024-01-01"}});
        cut = add("objectives", {{"objective_name", "Cut Costs"}, {"recstate", "A"}});
        oldAim = add("objectives", {{"objective_name", "Old Aim"}, {"recstate", "D"}});
        add("objectives", {{"objective_name", "Unstated"}});
        // This process is its own parent, which puts it at the top of its tree; the rows that name
        // it as their parent hang below it. Its start and end enclose those of "Find Leads" and
        // "Close Deals".
        own = add("process", {{"process_name", "Grow Sales"},
                              {"parent_process", "Grow Sales"},
                              {"objective_name", "Grow Sales"},
                              {"StartDate", "2024-02-01T00:00:00"},
                              {"enddate", "2024-06-30T00:00:00"},
                              {"Notes", "Top level"},
                              {"recstate", "."}});
        add("process", {{"process_name", "Find Leads"},
                        {"parent_process", "Grow Sales"},
                        {"objective_name", "Grow Sales"},
                        {"StartDate", "2024-03-01T00:00:00"},
                        {"enddate", "2024-03-31T00:00:00"},
                        {"Notes", "."},
                        {"recstate", "A"}});
        // Starts before "Find Leads" although it is inserted after it, so sorting by date and by
        // insertion give different orders.
        add("process", {{"process_name", "Close Deals"},
                        {"parent_process", "Grow Sales"},
                        {"objective_name", "Grow Sales"},
                        {"StartDate", "2024-02-15T00:00:00"},
                        {"enddate", "2024-04-30T00:00:00"},
                        {"Notes", "Sign contracts "},
                        {"recstate", "A"}});
        // By its columns this is a third child of "Grow Sales", but the fixture's description
        // counts only two sub-processes. It has no dates, no notes and no links.
        add("process", {{"process_name", "Start Process"},
                        {"parent_process", "Grow Sales"},
                        {"objective_name", "Grow Sales"},
                        {"recstate", "A"}});
        add("process", {{"process_name", "Audit"},
                        {"parent_process", "Audit"},
                        {"objective_name", "Cut Costs"},
                        {"recstate", "A"}});
        add("kpis", {{"Name", "Orders"},
                     {"quadrant", "Economic"},
                     {"Average", "80"},
                     {"upper_tolerance", "95"},
                     {"lower_tolerance", "60"},
                     {"expressed_as", "%"},
                     {"Formula", "Won / quoted"},
                     {"recstate", "A"}});
        add("kpis", {{"Name", "Calls"}, {"quadrant", "Growth"}, {"recstate", "A"}});
        // Marked deleted, but "Close Deals" keeps a link to it whose own state is "A". Reading the
        // links alone would therefore give that process three KPIs, where only two are still live.
        add("kpis", {{"Name", "Gone"}, {"quadrant", "Economic"}, {"recstate", "D"}});
        // "Orders" is linked to both sub-processes, so the four link rows lead to just three
        // different KPIs.
        add("process_kpi",
            {{"process_name", "Find Leads"}, {"parent_process", "Grow Sales"}, {"Name", "Orders"}, {"recstate", "A"}});
        add("process_kpi",
            {{"process_name", "Close Deals"}, {"parent_process", "Grow Sales"}, {"Name", "Orders"}, {"recstate", "A"}});
        add("process_kpi",
            {{"process_name", "Close Deals"}, {"parent_process", "Grow Sales"}, {"Name", "Calls"}, {"recstate", "A"}});
        add("process_kpi",
            {{"process_name", "Close Deals"}, {"parent_process", "Grow Sales"}, {"Name", "Gone"}, {"recstate", "A"}});
        add("process_resource", {{"process_name", "Close Deals"},
                                 {"parent_process", "Grow Sales"},
                                 {"res_desc", "Sales van"},
                                 {"recstate", "A"}});
        // This name has a blank at each end and "Sales van" has none, so the column holds both
        // kinds.
        add("process_resource", {{"process_name", "Close Deals"},
                                 {"parent_process", "Grow Sales"},
                                 {"res_desc", " Laptop "},
                                 {"recstate", "A"}});
        add("dept_process", {{"dept_title", "Sales"},
                             {"process_name", "Grow Sales"},
                             {"parent_process", "Grow Sales"},
                             {"recstate", "A"}});
        add("process_customer",
            {{"process_name", "Grow Sales"}, {"parent_process", "Grow Sales"}, {"customer", "Acme"}, {"recstate", "A"}});
        add("process_relations", {{"parent_process", "Grow Sales"},
                                  {"source_entity", "Find Leads"},
                                  {"dest_entity", "Grow Sales"},
                                  {"recstate", "A"}});
        add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Grow Sales"}, {"recstate", "A"}});
        // The link of "Buying" is marked deleted, which leaves "Sales" as the only department with
        // a live link to this objective.
        add("dept_objective", {{"dept_title", "Buying"}, {"objective_name", "Grow Sales"}, {"recstate", "D"}});
        add("objectivecsf", {{"objective_name", "Grow Sales"}, {"CSFTitle", "Trained staff"}});
        // "Audit" belongs to "Cut Costs" by its objective_name. This row ties it to "Grow Sales"
        // as well and leaves that column alone.
        add("processobjective", {{"process_name", "Audit"}, {"objective_name", "Grow Sales"}});
    }
    void TearDown() override
    {
        OpenModelFixture::TearDown();
        // The three choices are removed whether or not the test set them, so that none is carried
        // over into the next test.
        Settings::remove("Objective", "Include Process Notes");
        Settings::remove("Objective", "Include Resources");
        Settings::remove("Objective", "Include KPIs");
    }

    // Table and column are joined into the SQL, as only values can be bound; _rowid_ is SQLite's
    // built-in row key.
    QVariant value(const QString &table, qint64 row, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM \"" + table + "\" WHERE _rowid_ = ?", {row});
    }
    // The audit rows as "type/key/operation", oldest first.
    QStringList auditTrail()
    {
        QStringList rows;
        for (const QVariantList &r : db().rows("SELECT amendmenttype, recordkey, operation FROM tblAuditTrail "
                                               "ORDER BY _rowid_"))
            rows << r.at(0).toString() + '/' + r.at(1).toString() + '/' + r.at(2).toString();
        return rows;
    }
    // Row ids filled in by SetUp(). GoogleTest makes a new fixture object for each test, so they
    // never carry over; 0 means not yet set, as the ids that SQLite assigns itself start at 1.
    qint64 grow = 0;
    qint64 cut = 0;
    qint64 oldAim = 0;
    qint64 own = 0;
};

} // namespace zerv::test

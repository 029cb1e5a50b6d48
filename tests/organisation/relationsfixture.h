#pragma once

#include "support/modelfixture.h"

namespace zerv::test {

// Three departments in title order (Accounts, Sales, Stores; Gone marked "D", Blank without a
// record state) with rows of the next department after Sales in every table, so that a walk must
// stop at the department's end:
//   objectives Grow (Economic), Keep (no quadrant), Old ("D"); Sales adopted Grow and Old
//   processes Quote (parent Sell, started 2 Mar 2020), Invoice (no parent, no date), Ship ("D"),
//   Null (no record state); Quote used Van and Gone Van ("D"); stakeholders Bank, Union ("D");
//   staff Jones (no seniority) and Smith; a lane and a link of Sales in Quote.
struct RelationsFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        for (const char *title : {"Accounts", "Sales", "Stores"})
            add("departments", {{"dept_title", title}, {"recstate", "."}});
        add("departments", {{"dept_title", "Gone"}, {"recstate", "D"}});
        add("departments", {{"dept_title", "Blank"}});
        add("departments", {{"dept_title", "Sales"}, {"recstate", "D"}}); // an older deleted copy
        add("objectives", {{"objective_name", "Grow"}, {"quadrant", "Economic"}, {"recstate", "A"}});
        add("objectives", {{"objective_name", "Keep"}, {"recstate", "."}});
        add("objectives", {{"objective_name", "Old"}, {"recstate", "D"}});
        add("dept_objective",
            {{"dept_title", "Sales"}, {"objective_name", "Grow"}, {"objective_status", "Strategic"}, {"recstate", "A"}});
        add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Old"}, {"recstate", "A"}});
        add("dept_objective", {{"dept_title", "Stores"}, {"objective_name", "Keep"}, {"recstate", "A"}});
        add("process", {{"process_name", "Quote"},
                        {"dept_title", "Sales"},
                        {"parent_process", "Sell"},
                        {"StartDate", "2020-03-02T00:00:00"},
                        {"recstate", "A"}});
        add("process", {{"process_name", "Invoice"}, {"dept_title", "Sales"}, {"recstate", "."}});
        add("process", {{"process_name", "Ship"}, {"dept_title", "Sales"}, {"recstate", "D"}});
        add("process", {{"process_name", "Null"}, {"dept_title", "Sales"}});
        add("process", {{"process_name", "Count"}, {"dept_title", "Stores"}, {"recstate", "A"}});
        add("resources", {{"res_desc", "Van"}, {"recstate", "A"}});
        add("resources", {{"res_desc", "Gone Van"}, {"recstate", "D"}});
        add("process_resource",
            {{"dept_title", "Sales"}, {"res_desc", "Van"}, {"process_name", "Quote"}, {"recstate", "A"}});
        add("process_resource",
            {{"dept_title", "Sales"}, {"res_desc", "Gone Van"}, {"process_name", "Quote"}, {"recstate", "A"}});
        add("process_resource",
            {{"dept_title", "Sales"}, {"res_desc", "Van"}, {"process_name", "Invoice"}, {"recstate", "D"}});
        add("process_resource",
            {{"dept_title", "Stores"}, {"res_desc", "Van"}, {"process_name", "Count"}, {"recstate", "A"}});
        add("stakeholder", {{"stakeholder_name", "Bank"}, {"Parent", "Sales"}, {"recstate", "A"}});
        add("stakeholder", {{"stakeholder_name", "Union"}, {"Parent", "Sales"}, {"recstate", "D"}});
        add("stakeholder", {{"stakeholder_name", "Council"}, {"Parent", "Stores"}, {"recstate", "A"}});
        add("member",
            {{"memberid", "M1"}, {"forename", "Ann"}, {"surname", "Jones"}, {"dept_title", "Sales"}, {"recstate", "A"}});
        add("member", {{"memberid", "M2"},
                       {"Title", "Mr"},
                       {"forename", "Bob"},
                       {"surname", "Smith"},
                       {"telephone", "123"},
                       {"deptseniority", "Head"},
                       {"dept_title", "Sales"},
                       {"recstate", "."}});
        add("member", {{"memberid", "M3"}, {"surname", "Gone"}, {"dept_title", "Sales"}, {"recstate", "D"}});
        add("member", {{"memberid", "M4"}, {"surname", "Other"}, {"dept_title", "Stores"}, {"recstate", "A"}});
        add("dept_process",
            {{"dept_title", "Sales"}, {"process_name", "Quote"}, {"Notes", "Weekly"}, {"recstate", "A"}});
        add("tblSwimLaneOwner", {{"parent_process", "Quote"}, {"dept_title", "Sales"}, {"recstate", "A"}});
        add("tblorganisationstructure", {{"source_entity", "Accounts"}, {"dest_entity", "Sales"}, {"recstate", "D"}});
        add("zerv", {{"dept_title", "Stores"}, {"recstate", "A"}});
    }
    QList<QVariantList> linkRows(const QString &department)
    {
        return db().rows("SELECT objective_name, objective_status, recstate FROM dept_objective WHERE dept_title = ? "
                         "ORDER BY _rowid_",
                         {department});
    }
};

} // namespace zerv::test

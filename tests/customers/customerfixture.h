#pragma once

#include "customers/customerstore.h"
#include "support/modelfixture.h"

#include <QDate>

namespace zerv::test {

// A small customer register opened as the program's session:
//   Acme (live, status ACTIVE) with process links (one marked "D", one with a Null parent, one
//   to a process missing from the model) and a department link; Bolt (live); Gone Ltd (marked
//   "D", its links marked "D" and one "A"); Ghost (Null state). Status words ACTIVE, LAPSED
//   (marked "D"), "." and NEW (Null state).
struct CustomerFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        acme = add("customer", {{"customer", "Acme"},
                                {"Contact", "Ann"},
                                {"Status", "ACTIVE"},
                                {"telno", "123"},
                                {"email", "a@acme.example"},
                                {"URL", "acme.example"},
                                {"recstate", "."}});
        bolt = add("customer", {{"customer", "Bolt"}, {"Status", "ACTIVE"}, {"recstate", "A"}});
        gone = add("customer", {{"customer", "Gone Ltd"}, {"Status", "ACTIVE"}, {"recstate", "D"}});
        ghost = add("customer", {{"customer", "Ghost"}, {"Status", "ACTIVE"}});
        add("process", {{"process_name", "Make"}, {"StartDate", QDate(2025, 3, 1)}, {"recstate", "."}});
        add("process", {{"process_name", "Sell"}, {"recstate", "."}});
        link("Make", "Cut", "Acme", ".");
        link("Sell", "Quote", "Acme", "D");
        add("process_customer", {{"process_name", "Pack"}, {"customer", "Acme"}, {"recstate", "."}});
        link("Lost", "Lost", "Acme", ".");
        link("Make", "Cut", "Gone Ltd", "D");
        link("Sell", "Quote", "Gone Ltd", "A");
        add("dept_customer", {{"dept_title", "Sales"}, {"customer", "Acme"}, {"recstate", "."}});
        add("dept_customer", {{"dept_title", "Sales"}, {"customer", "Gone Ltd"}, {"recstate", "D"}});
        add("process_relations", {{"source_entity", "Acme"}, {"dest_entity", "Cut"}, {"recstate", "."}});
        add("tblCustomerStatus", {{"Status", "LAPSED"}, {"recstate", "D"}});
        add("tblCustomerStatus", {{"Status", "ACTIVE"}, {"Desc", "Buying"}, {"recstate", "."}});
        add("tblCustomerStatus", {{"Status", "."}, {"recstate", "."}});
        add("tblCustomerStatus", {{"Status", "NEW"}});
    }
    qint64 link(const QString &parent, const QString &process, const QString &customer, const QString &state)
    {
        return add("process_customer",
                   {{"parent_process", parent}, {"process_name", process}, {"customer", customer}, {"recstate", state}});
    }
    QVariant field(const QString &table, qint64 row, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM \"" + table + "\" WHERE _rowid_ = ?", {row});
    }

    qint64 acme = 0, bolt = 0, gone = 0, ghost = 0;
};

} // namespace zerv::test

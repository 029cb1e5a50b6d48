/*
 * Fills an open model with a known set of department, link, process and other rows, so that tests
 * can compare what the program reads or writes with fixed values. The base set-up has to run
 * before the rows are added. The row ids of the departments are kept in fields; deptValue takes
 * such an id to read one column back, and links reads the structure table.
 */
#pragma once

#include "support/modelfixture.h"

namespace zerv::test {

// A small organisation opened as the program's session, private settings (auditing on) and
// scripted message boxes:
//   Head (ORGANISATIONAL HEAD) - Sales (Internal Dept) - Sales North (Internal Sub Branch)
//   Timber Co (Supplier) -> Sales;  Old Stores (marked "D");  Aardvark (Null type and columns)
// with a key person, processes, a KPI and an objective link of Sales.
struct DeptFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        head = addDept(
            {{"dept_title", "Head"}, {"Parent", "ORGANISATIONAL HEAD"}, {"layer_desc", "ORGANISATIONAL HEAD"}});
        sales = addDept({{"dept_title", "Sales"},
                         {"Parent", "Head"},
                         {"layer_desc", "Internal Dept"},
                         {"Contact", "Ann Smith"},
                         {"objective_id", "Sell"},
                         {"strengthscore", 40}});
        north = addDept({{"dept_title", "Sales North"}, {"Parent", "Sales"}, {"layer_desc", "Internal Sub Branch"}});
        timber = addDept({{"dept_title", "Timber Co"}, {"Parent", "Sales"}, {"layer_desc", "Supplier"}});
        stores = addDept({{"dept_title", "Old Stores"}, {"layer_desc", "Internal Dept"}, {"recstate", "D"}});
        aardvark = addDept({{"dept_title", "Aardvark"}});
        // Head and Sales are the source of a link to the department that names them as Parent,
        // while Timber Co is the source of its link although its own Parent is Sales.
        link("Head", "Sales");
        link("Sales", "Sales North");
        link("Timber Co", "Sales");
        add("member", {{"surname", "Jones"}, {"dept_title", "Sales"}, {"recstate", "A"}});
        add("dept_process", {{"dept_title", "Sales"}, {"process_name", "Quote"}, {"recstate", "A"}});
        // Quote and Ship have decomposed -1, Quote and Invoice have recstate A, so a query that
        // tests both finds Quote alone among the three.
        add("process", {{"process_name", "Quote"},
                        {"dept_title", "Sales"},
                        {"decomposed", -1},
                        {"originaltime", 1500},
                        {"originalbalance", 600},
                        {"recstate", "A"}});
        add("process", {{"process_name", "Invoice"}, {"dept_title", "Sales"}, {"decomposed", 0}, {"recstate", "A"}});
        add("process", {{"process_name", "Ship"}, {"dept_title", "Sales"}, {"decomposed", -1}, {"recstate", "D"}});
        add("kpis", {{"Name", "Orders"}, {"dept_title", "Sales"}, {"recstate", "A"}});
        add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Grow"}, {"recstate", "A"}});
    }
    qint64 addDept(QVariantMap values)
    {
        // A state given by the caller stays, as the D of Old Stores does.
        if (!values.contains("recstate"))
            values.insert("recstate", ".");
        return add("departments", values);
    }
    void link(const QString &parent, const QString &child)
    {
        add("tblorganisationstructure", {{"source_entity", parent}, {"dest_entity", child}, {"recstate", "."}});
    }
    QVariant deptValue(qint64 row, const QString &column)
    {
        // A placeholder can bind a value but not a column name, so the name is built into the
        // statement.
        return db().scalar("SELECT \"" + column + "\" FROM departments WHERE _rowid_ = ?", {row});
    }
    QList<QVariantList> links()
    {
        // Row id order gives the links as they were added, Head to Sales before Timber Co to
        // Sales.
        return db().rows("SELECT source_entity, dest_entity FROM tblorganisationstructure ORDER BY _rowid_");
    }

    qint64 head = 0, sales = 0, north = 0, timber = 0, stores = 0, aardvark = 0;
};

} // namespace zerv::test

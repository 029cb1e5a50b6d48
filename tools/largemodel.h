/*
 * Fills model databases with made-up but repeatable data for timing runs. makeLargeModel first
 * draws lists of unique names, then writes the records and the rows that refer to them by those
 * names in one transaction, and last adds rows for three chosen names from the reference lists.
 * addProcessModel adds one crowded process diagram to a file that already exists, and
 * makeChartModel calls makeLargeModel and then rewrites the departments' positions and layers. The
 * large model's choices all come from one seeded generator, so the order of the draws is part of
 * what decides the data.
 */
#pragma once

// Writes a large model of our own for speed measurements: thousands of departments, processes,
// KPIs and resources with realistic names (quotes, commas, "&"), and link rows that refer to
// them by name. Three "hub" records are linked from every table that refers to their kind.

#include "model/modelfactory.h"
#include "platform/database.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <random>

namespace zerv::largemodel {

// Each of the five record counts must be at least 1, because later rows pick their names from the
// generated lists and nothing can be picked from an empty one. The link count may be small, as
// every link table still gets at least one row.
struct Sizes
{
    int departments = 5000;
    int processes = 20000;
    int kpis = 10000;
    int resources = 2000;
    int customers = 500;
    int links = 200000; // rows of the link tables together
    int hubLinks = 40;  // rows per referring field that name each hub
    unsigned seed = 20240611;
};

// The large model's sizes with every one divided into `parts` (the rows naming each hub stay):
// the same model, smaller, for how a command grows with the data.
inline Sizes partOf(int parts)
{
    // Whole-number division drops the remainder, so parts must lie between 1 and 500: beyond 500
    // the customers, the smallest count, would come to 0. With 10 parts there are 500 departments,
    // 50 customers and 20000 links.
    Sizes def;
    for (int *size : {&def.departments, &def.processes, &def.kpis, &def.resources, &def.customers, &def.links})
        *size /= parts;
    return def;
}

// A field that holds a name of one kind.
struct Reference
{
    // Both pointers are borrowed, so entries should be string literals. linkHub wraps them in
    // QString before comparing, since == on two char pointers would compare addresses and not
    // text.
    const char *table;
    const char *field;
};

// The fields that refer to a department, a process or a KPI by name.
inline const QList<Reference> &departmentReferences()
{
    // linkHub writes a batch of rows for each entry, so a field added here also adds rows to the
    // large model. The first entry is the field that defines a department; linkHub skips it, as
    // rows there would be further departments of the same name.
    static const QList<Reference> refs{
        {"departments", "dept_title"},
        {"departments", "Parent"},
        {"tblDocumentRegister", "LinkedTo"},
        {"member", "dept_title"},
        {"dept_process", "dept_title"},
        {"zerv", "dept_title"},
        {"dept_objective", "dept_title"},
        {"process", "dept_title"},
        {"kpis", "dept_title"},
        {"dept_resource", "dept_title"},
        {"process_relations", "dept_title"},
        {"process_relations", "source_entity"},
        {"process_relations", "dest_entity"},
        {"dept_customer", "dept_title"},
        {"internalcomms", "source_entity"},
        {"internalcomms", "dest_entity"},
        {"tblorganisationstructure", "source_entity"},
        {"tblorganisationstructure", "dest_entity"},
        {"tblOrgBudget", "donating"},
        {"tblOrgBudget", "receiving"},
        {"deptcommittee", "dept_title"},
        {"tblISITRel", "Dest"},
        {"processsupplier", "dept_title"},
        {"processsupplier", "supplier"},
        {"tblProcessIT", "dept_title"},
        {"tblSwimLaneOwner", "dept_title"},
        {"tblDocumentRegister", "dept_title"},
        {"process_kpi", "dept_title"},
        {"process_resource", "dept_title"},
        {"stakeholder", "Parent"},
        {"resources", "supplier"},
        {"resources", "alternatesupplier"},
        {"diagramnotes", "diagram"},
        {"tblProcessInTransitInventory", "Source"},
        {"tblProcessInTransitInventory", "Dest"},
    };
    return refs;
}

inline const QList<Reference> &processReferences()
{
    // Some fields can name more than one kind of record and so stand in several lists:
    // process_relations.source_entity is in all three, and gets a separate batch of rows for each
    // kind's hub.
    static const QList<Reference> refs{
        {"process", "process_name"},
        {"process", "parent_process"},
        {"tblprocess_or", "process_name"},
        {"dept_process", "process_name"},
        {"dept_process", "parent_process"},
        {"process_customer", "process_name"},
        {"process_customer", "parent_process"},
        {"process_kpi", "process_name"},
        {"process_kpi", "parent_process"},
        {"process_purpose", "process_name"},
        {"process_relations", "parent_process"},
        {"process_relations", "source_entity"},
        {"process_relations", "dest_entity"},
        {"process_resource", "process_name"},
        {"process_resource", "parent_process"},
        {"tblProcessInventory", "process_name"},
        {"tblProcessInventory", "parent_process"},
        {"tblProcessInTransitInventory", "Source"},
        {"tblProcessInTransitInventory", "Dest"},
        {"tblProcessInTransitInventory", "parent_process"},
        {"tblProcessInTransitInventory", "process_name"},
        {"tblSwimLane", "parent_process"},
        {"tblSwimLaneOwner", "parent_process"},
        {"processobjective", "process_name"},
        {"processobjective", "parent_process"},
        {"processsupplier", "process_name"},
        {"processsupplier", "parent_process"},
        {"tblProcessDefectList", "process_name"},
        {"tblProcessDefectList", "parent_process"},
        {"tblProcessFMEA", "process_name"},
        {"tblProcessFMEA", "parent_process"},
        {"tblProcessIT", "process_name"},
        {"tblProcessIT", "parent_process"},
        {"tblProcessRisk", "process_name"},
        {"tblProcessRisk", "parent_process"},
        {"tblProcessStakeholder", "process_name"},
        {"tblProcessStakeholder", "parent_process"},
        {"tblProcessStore", "process_name"},
        {"tblProcessStore", "parent_process"},
        {"tblProcessAudit", "process_name"},
        {"tblProcessAudit", "parent_process"},
        {"tblDocumentRegister", "LinkedTo"},
        {"tblDocumentRegister", "parent_process"},
        {"tblDocumentList", "LinkedTo"},
        {"diagramnotes", "diagram"},
    };
    return refs;
}

inline const QList<Reference> &kpiReferences()
{
    // As in the other lists, the entry for the record's own name, here kpis.Name, is passed over
    // by linkHub, while kpis.kpi_parent does get rows.
    static const QList<Reference> refs{
        {"kpis", "Name"},
        {"zerv", "Name"},
        {"kpi_link", "parent_kpi"},
        {"kpi_link", "child_kpi"},
        {"process_relations", "dest_entity"},
        {"process_relations", "source_entity"},
        {"process_kpi", "Name"},
        {"tblResourceCard", "Name"},
        {"kpis", "kpi_parent"},
        {"tblDocumentRegister", "LinkedTo"},
        {"tblProcessInTransitInventory", "Source"},
        {"tblProcessInTransitInventory", "Dest"},
    };
    return refs;
}

// The names exactly as their own records hold them. Rows that refer to them may differ in letter
// case or in blanks around the name, so an exact comparison does not find them all. Ordinary rows
// draw from the same name lists and can name a hub as well, so hubLinks is a lower bound per
// field, not an exact count.
struct Hubs
{
    QString department;
    QString process;
    QString kpi;
};

namespace detail {

// One generator serves every draw, so adding, removing or moving a draw changes all the values
// after it. The same seed gives the same data only with the same standard library and compiler,
// because the library's distributions, and the order in which the picks inside one + expression
// run, are not fixed by the C++ standard.
class Names
{
public:
    explicit Names(unsigned seed)
        : m_random(seed)
    {
    }

    // Gives 0 to n - 1, both included, and needs n of at least 1: with 0 the range would run from
    // 0 to -1, which the distribution does not allow.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        // Returns a reference into the list, so the list must outlive its use and must not be
        // empty.
        return list.at(below(int(list.size())));
    }

    // A name made of the parts, unique within `taken`.
    QString unique(QSet<QString> &taken, const std::function<QString()> &make)
    {
        // Names are compared in lower case, so no two differ by case alone. A clash draws a fresh
        // name and gives that one the number: if the first draw is taken, the next try may be
        // "Finance, Leeds 2" even though no plain "Finance, Leeds" exists. The number grows with
        // each try, which ends the loop even when the plain combinations have run out.
        QString name = make();
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = make() + QString(" %1").arg(n);
        taken.insert(name.toLower());
        return name;
    }

    QString department()
    {
        static const QStringList functions{"Sales & Marketing",
                                           "Finance",
                                           "Human Resources",
                                           "Research & Development",
                                           "Procurement",
                                           "Quality Assurance",
                                           "Logistics",
                                           "Customer Service",
                                           "Facilities",
                                           "IT Services",
                                           "Legal & Compliance",
                                           "Production",
                                           "Engineering",
                                           "Health, Safety & Environment",
                                           "Training"};
        static const QStringList
            places{"North",        "South", "East",    "West",    "Head Office", "O'Hare Depot",        "St. Mary's",
                   "Bristol",      "Leeds", "Glasgow", "Cardiff", "Belfast",     "Newcastle-upon-Tyne", "King's Lynn",
                   "Milton Keynes"};
        static const QStringList kinds{"", " Unit", " Team", " \"Hub\"", " Group", " Section", ", Ltd"};
        // There are 15 x 15 x 7 = 1575 combinations, fewer than the default 5000 departments, so
        // many titles end in a number from unique().
        return pick(functions) + ", " + pick(places) + pick(kinds);
    }

    QString process()
    {
        static const QStringList verbs{"Receive", "Check", "Approve",  "Pack",    "Despatch", "Invoice",
                                       "Review",  "Plan",  "Assemble", "Inspect", "Record",   "Order"};
        static const QStringList objects{"Orders",     "Goods",    "Claims", "Returns",    "Samples", "Contracts",
                                         "Timesheets", "Drawings", "Parts",  "Complaints", "Payments"};
        static const QStringList qualifiers{"",        " \"Urgent\"", " & File",    ", Area ",
                                            " (Bulk)", " & Sign-off", " - O'Neil's"};
        // A copy, so that the area number is added to this name and not to the shared table. The
        // areas run from 1 to 40.
        QString q = pick(qualifiers);
        if (q == ", Area ")
            q += QString::number(below(40) + 1);
        // The two verbs are drawn independently and may be the same. The joining "&" is in every
        // process name, so hubOf needs only a quote or an apostrophe besides to accept one.
        return pick(verbs) + " & " + pick(verbs) + " " + pick(objects) + q;
    }

    QString kpi()
    {
        static const QStringList measures{"% of", "Number of", "Average Cost of", "Value of", "Time to Close"};
        static const QStringList objects{"Orders Delivered On-Time", "Claims Paid",       "Complaints Resolved",
                                         "Parts Rejected",           "Invoices Disputed", "Staff Trained"};
        // Only the "Gold" & Silver entry holds both an ampersand and a quote, and the measures and
        // objects hold neither. Without it hubOf would find no fitting KPI and would fall back to
        // the second name in the list.
        static const QStringList whom{"",
                                      ", \"Gold\" Customers",
                                      " & Partners",
                                      ", North & South",
                                      ", \"Gold\" & Silver Customers",
                                      " (Rolling, 12 Months)",
                                      " per \"Key\" Account"};
        // Only 5 x 6 x 7 = 210 combinations exist, so nearly all of the default 10000 KPI names
        // carry a number.
        return pick(measures) + " " + pick(objects) + pick(whom);
    }

    QString resource()
    {
        static const QStringList things{"Forklift Truck", "Pallet Racking", "Laptop",      "Lathe",  "Delivery Van",
                                        "Label Printer",  "Drill",          "Welding Set", "Scanner"};
        static const QStringList detail{"", ", 2.5t \"Heavy\"", " & Spares", ", Model 7", " (Leased)", " - O'Brien's"};
        return pick(things) + pick(detail);
    }

    QString customer()
    {
        static const QStringList names{"Smith", "Jones", "O'Connor", "Patel", "Brown", "Evans", "Wilson"};
        static const QStringList forms{" & Sons", " Ltd", ", Inc.", " \"Express\"", " & Partners", " plc"};
        // Just 42 combinations. makeLargeModel passes these through unique() for customers, but
        // uses them as they come for the members' surnames, which therefore repeat.
        return pick(names) + pick(forms);
    }

    // Now and then a reference in another letter case or with blanks around it, as old models hold.
    QString variant(const QString &name)
    {
        // About 1 name in 100 comes back in capitals, and about 1 in 100 of the rest with one
        // blank after it. Blanks in front of a name come only from linkHub.
        if (chance(0.01))
            return name.toUpper();
        if (chance(0.01))
            return name + " ";
        return name;
    }

    QString state()
    {
        // Out of 100 draws on average 3 give D, 7 give A, 10 give E and 80 give a dot. The tests
        // run in rising order, so each limit is the sum of the shares so far.
        const int r = below(100);
        return r < 3 ? "D" : r < 10 ? "A" : r < 20 ? "E" : ".";
    }

private:
    std::mt19937 m_random;
};

// Inserts `count` rows into `table`: `row` fills the values of `columns` for row i.
inline void insertRows(Database &db, const QString &table, const QStringList &columns, int count,
                       const std::function<QVariantList(int)> &row)
{
    // One placeholder per column: row(i) must return its values in the order of the columns and as
    // many of them. Binding the values lets names with quotes and apostrophes through unchanged,
    // while table and column names, which cannot be bound, are quoted in the text.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append("?");
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns.append('"' + c + '"');
    const QString sql = QString("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, quotedColumns.join(", "), marks.join(", "));
    // Rows are asked for in order from 0, which callers rely on to match row i with name i and to
    // draw random values in a fixed sequence.
    for (int i = 0; i < count; ++i)
        db.exec(sql, row(i));
}

} // namespace detail

// Creates the model file at `path` (which must not exist) and fills it.
inline Hubs makeLargeModel(const QString &path, const Sizes &def = {})
{
    ModelFactory::createModel(path);
    Database db(path, Database::OpenMode::ReadWrite);
    // SQLite then does not wait for the disk, which is acceptable for a file that can be made
    // again. It has to come before the transaction, because SQLite does not change this setting
    // inside one.
    db.exec("PRAGMA synchronous=OFF");
    detail::Names r(def.seed);
    // Turns a table's share of the default 200000 link rows into a count for the wanted size: with
    // 20000 links, a share of 3000 gives 300 rows. The shares used below add up to 200000, so a
    // new table needs its share taken from another to keep the total. The product is taken in 64
    // bits because 40000 x 200000 overflows an int.
    const auto scaled = [&](int share) { return std::max(1, int(qint64(share) * def.links / 200000)); };

    // One set for all five kinds, so a name belongs to a single record. Fields such as
    // source_entity can hold several kinds and would otherwise be ambiguous.
    QSet<QString> taken;
    QStringList depts, processes, kpis, resources, customers;
    for (int i = 0; i < def.departments; ++i)
        depts.append(r.unique(taken, [&] { return r.department(); }));
    for (int i = 0; i < def.processes; ++i)
        processes.append(r.unique(taken, [&] { return r.process(); }));
    for (int i = 0; i < def.kpis; ++i)
        kpis.append(r.unique(taken, [&] { return r.kpi(); }));
    for (int i = 0; i < def.resources; ++i)
        resources.append(r.unique(taken, [&] { return r.resource(); }));
    for (int i = 0; i < def.customers; ++i)
        customers.append(r.unique(taken, [&] { return r.customer(); }));
    // Hubs whose names carry "&" and quotes (never the organisation's head).
    const auto hubOf = [](const QStringList &names) {
        // Takes the first fitting name from index 1 on. If none fits it answers the second name,
        // or the first when there is only one.
        for (int i = 1; i < names.size(); ++i) {
            if (names.at(i).contains('&') && (names.at(i).contains('"') || names.at(i).contains('\'')))
                return names.at(i);
        }
        return names.value(1, names.value(0));
    };
    const Hubs hubs{hubOf(depts), hubOf(processes), hubOf(kpis)};
    // The first tenth of the processes are the tops and the others are dealt out among them in
    // turn. With 20000 processes there are 2000 tops, and process 4321 belongs to number 321.
    const int tops = std::max(1, def.processes / 10);
    const auto topOf = [&](int process) { return processes.at(process % tops); };

    // All the rows share one transaction, as SQLite would otherwise commit after every single
    // insert. Nothing counts as written until the commit at the end.
    Database::Transaction transaction(db);
    using detail::insertRows;
    const auto dept = [&] { return r.variant(r.pick(depts)); };
    const auto proc = [&] { return r.variant(r.pick(processes)); };
    const auto kpi = [&] { return r.variant(r.pick(kpis)); };
    const auto res = [&] { return r.variant(r.pick(resources)); };
    // Picks a kind first, each with an even chance, and then a name, so the few resources are
    // named far more often apiece than the many processes. Customers are never picked.
    const auto anyEntity = [&]() -> QString {
        switch (r.below(4)) {
        case 0:
            return dept();
        case 1:
            return kpi();
        case 2:
            return res();
        default:
            return proc();
        }
    };

    insertRows(db, "departments", {"dept_title", "Parent", "layer_desc", "recstate"}, def.departments, [&](int i) {
        // The head is answered before any draw, since below() cannot take the 0 that min(i, 200)
        // gives here.
        if (i == 0)
            return QVariantList{depts.at(0), "ORGANISATIONAL HEAD", "ORGANISATIONAL HEAD", "."};
        // The parent's index is always smaller than i, so the tree has no loops: department 50
        // hangs under one of 0 to 49, department 4000 under one of 0 to 199. The "Layer n" text on
        // the next row is matched again by makeChartModel.
        const int parent = r.below(std::min(i, 200)); // a broad, shallow tree
        return QVariantList{depts.at(i), depts.at(parent), QString("Layer %1").arg(1 + r.below(6)), r.state()};
    });
    insertRows(db, "process", {"process_name", "parent_process", "dept_title", "recstate"}, def.processes, [&](int i) {
        return QVariantList{processes.at(i), i < tops ? processes.at(i) : topOf(i), dept(), r.state()};
    });
    insertRows(db, "kpis", {"Name", "dept_title", "quadrant", "recstate"}, def.kpis, [&](int i) {
        static const QStringList quads{"Economic", "Efficient", "Effective", "Evolve"};
        return QVariantList{kpis.at(i), dept(), r.pick(quads), r.state()};
    });
    insertRows(db, "resources", {"res_desc", "recstate"}, def.resources, [&](int i) {
        return QVariantList{resources.at(i), r.state()};
    });
    insertRows(db, "customer", {"customer", "recstate"}, def.customers, [&](int i) {
        return QVariantList{customers.at(i), r.state()};
    });

    // Builds the row function for tables that start with process, parent and department and end
    // with the state; the extra names go between, so the column lists must keep that order. "kpi"
    // and "res" choose their kinds and any other word gives a customer. extra is captured by copy
    // because the returned function outlives the parameter.
    const auto processRow = [&](const QStringList &extra) {
        return [&, extra](int) {
            // One index serves both fields, so the parent is the one the process has in its own
            // record, though each may be varied in case or blanks on its own.
            const int p = r.below(def.processes);
            QVariantList v{r.variant(processes.at(p)), r.variant(topOf(p)), dept()};
            for (const QString &e : extra)
                v.append(e == "kpi" ? kpi() : e == "res" ? res() : r.variant(r.pick(customers)));
            v.append(r.state());
            return v;
        };
    };
    insertRows(db, "dept_process", {"process_name", "parent_process", "dept_title", "recstate"}, scaled(20000),
               processRow({}));
    insertRows(db, "process_kpi", {"process_name", "parent_process", "dept_title", "Name", "recstate"}, scaled(22000),
               processRow({"kpi"}));
    insertRows(db, "process_resource", {"process_name", "parent_process", "dept_title", "res_desc", "recstate"},
               scaled(18000), processRow({"res"}));
    insertRows(db, "process_customer", {"process_name", "parent_process", "dept_title", "customer", "recstate"},
               scaled(6000), processRow({"customer"}));
    insertRows(db, "process_relations",
               {"dept_title", "parent_process", "source_entity", "dest_entity", "strandcolour", "recstate"},
               scaled(40000), [&](int) {
                   // The parent process is drawn apart from the two ends, so the ends need not
                   // belong to it.
                   return QVariantList{dept(),      r.variant(topOf(r.below(def.processes))),
                                       anyEntity(), anyEntity(),
                                       "standard",  r.state()};
               });
    insertRows(db, "zerv", {"dept_title", "Name", "quadrant", "recstate"}, scaled(20000), [&](int) {
        return QVariantList{dept(), kpi(), "Economic", r.state()};
    });
    insertRows(db, "kpi_link", {"parent_kpi", "child_kpi", "recstate"}, scaled(10000), [&](int) {
        return QVariantList{kpi(), kpi(), r.state()};
    });
    insertRows(db, "dept_resource", {"dept_title", "res_desc", "recstate"}, scaled(8000), [&](int) {
        return QVariantList{dept(), res(), r.state()};
    });
    insertRows(db, "dept_objective", {"dept_title", "objective_name", "recstate"}, scaled(6000), [&](int i) {
        return QVariantList{dept(), QString("Grow \"Key\" Accounts, Year %1").arg(i % 9), r.state()};
    });
    insertRows(db, "member", {"memberid", "surname", "dept_title", "recstate"}, scaled(10000), [&](int i) {
        return QVariantList{QString("M%1").arg(i), r.customer(), dept(), r.state()};
    });
    // Each of the two tables takes a share of 5000, so together they count for 10000 of the total.
    for (const char *table : {"internalcomms", "tblorganisationstructure"})
        insertRows(db, table, {"source_entity", "dest_entity", "recstate"}, scaled(5000), [&](int) {
            return QVariantList{dept(), dept(), r.state()};
        });
    insertRows(db, "tblOrgBudget", {"donating", "receiving", "budgetcode", "recstate"}, scaled(3000), [&](int) {
        return QVariantList{dept(), dept(), "CAPEX", r.state()};
    });
    insertRows(db, "tblDocumentRegister", {"LinkedTo", "DocumentName", "dept_title", "recstate"}, scaled(5000),
               [&](int i) {
                   return QVariantList{dept(), QString("Procedure, \"Rev\" %1").arg(i), dept(), r.state()};
               });
    insertRows(db, "dept_customer", {"dept_title", "customer", "recstate"}, scaled(3000), [&](int) {
        return QVariantList{dept(), r.pick(customers), r.state()};
    });
    insertRows(db, "tblprocess_or", {"process_name", "or_name", "recstate"}, scaled(3000), [&](int i) {
        return QVariantList{proc(), QString("Choice %1").arg(i), r.state()};
    });
    insertRows(db, "process_purpose", {"process_name", "recstate"}, scaled(3000), [&](int) {
        return QVariantList{proc(), r.state()};
    });
    insertRows(db, "tblProcessInventory", {"process_name", "parent_process", "res_desc"}, scaled(3000), [&](int) {
        return QVariantList{proc(), proc(), res()};
    });
    insertRows(db, "tblProcessInTransitInventory", {"Source", "Dest", "parent_process", "process_name", "res_desc"},
               scaled(2000), [&](int) {
                   return QVariantList{proc(), proc(), proc(), proc(), res()};
               });
    insertRows(db, "tblStoreInventory", {"res_desc", "storetitle"}, scaled(2000), [&](int) {
        return QVariantList{res(), "Main Store"};
    });
    insertRows(db, "tblSwimLane", {"parent_process", "dept_title", "lanestartname", "recstate"}, scaled(3000), [&](int) {
        return QVariantList{proc(), dept(), "Lane", r.state()};
    });
    insertRows(db, "tblSwimLaneOwner", {"parent_process", "dept_title", "laneowner", "recstate"}, scaled(3000),
               [&](int) {
                   return QVariantList{proc(), dept(), "Owner", r.state()};
               });

    // The hubs: named from every field that refers to their kind, also in another letter case,
    // with blanks and on rows marked deleted. (Their own rows exist already.)
    const auto linkHub = [&](const QList<Reference> &refs, const QString &name) {
        // Each row fills just the one field, plus recstate where there is one. The lists hold 34,
        // 44 and 11 fields after the skips, so the default 40 rows each add 3560 rows on top of
        // the link total.
        for (const Reference &ref : refs) {
            if (QString(ref.field) == "dept_title" && QString(ref.table) == "departments")
                continue;
            // Rows in these fields would be further records with the hub's own name. Other fields
            // of the same tables still get rows, such as process.parent_process.
            if ((QString(ref.table) == "process" && QString(ref.field) == "process_name")
                || (QString(ref.table) == "kpis" && QString(ref.field) == "Name"))
                continue;
            // Asked of the database itself, because not every listed table needs to have the
            // column and an insert naming an absent one would fail.
            const bool hasState = db.columns(ref.table).contains("recstate");
            for (int i = 0; i < def.hubLinks; ++i) {
                // Row 0 is in capitals, row 1 has blanks on both sides and the rest are exact.
                // Rows 9, 19, 29 and 39 get D, so fewer than 10 rows per field leave no D row at
                // all.
                const QString value = i == 0 ? name.toUpper() : i == 1 ? "  " + name + " " : name;
                if (hasState)
                    db.exec(QString("INSERT INTO \"%1\" (\"%2\", recstate) VALUES (?, ?)").arg(ref.table, ref.field),
                            {value, i % 10 == 9 ? "D" : "."});
                else
                    db.exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(ref.table, ref.field), {value});
            }
        }
    };
    linkHub(departmentReferences(), hubs.department);
    linkHub(processReferences(), hubs.process);
    linkHub(kpiReferences(), hubs.kpi);
    transaction.commit();
    return hubs;
}

// One department's model of one Top Process in an existing model file: about 2,000 placed symbols
// of every kind the process pad draws and `relations` process_relations rows between them, with
// every strand word. Names are exact (no letter-case or blank variants) and carry quotes but no
// "," or "&". Answers the department and the Top Process.
struct ProcessModelDef
{
    // These counts also set how many symbols there are to join: with the defaults, 1700 names can
    // be the end of a relation. Lanes and notes are drawn but never joined.
    int processes = 700;
    int kpis = 200; // each drawn with its status dot
    int customers = 100;
    int suppliers = 100;
    int stakeholders = 100;
    int systems = 100;
    int documents = 60;
    int decisions = 100;
    int resources = 200;
    int laneOwners = 40;
    int lanes = 40; // two points each
    int notes = 40;
    int relations = 3000;
};

inline std::pair<QString, QString> addProcessModel(const QString &path, const ProcessModelDef &def = {})
{
    // The file must hold the model's tables already. The names are fixed, so a second call on the
    // same file would write the same records again.
    Database db(path, Database::OpenMode::ReadWrite);
    db.exec("PRAGMA synchronous=OFF");
    const QString dept = "Pad \"Model\" Works";
    const QString top = "Build O'Brien's \"Garden\" Range";
    Database::Transaction t(db);
    // The running number keeps names apart within a kind and the kind's word keeps the kinds
    // apart: name("Step", 9) gives Step "2" No 9.
    const auto name = [](const char *kind, int i) { return QString("%1 \"%2\" No %3").arg(kind).arg(i % 7).arg(i); };
    // Symbols fill a grid of 40 columns, 120 apart both ways: number 85 falls in column 5 of row
    // 2, at x 640 and y 280.
    const auto x = [](int i) { return 40 + (i % 40) * 120; };
    const auto y = [](int i) { return 40 + (i / 40) * 120; };
    QStringList ends; // every named symbol a relation may join
    db.exec("INSERT INTO departments (dept_title, recstate) VALUES (?, '.')", {dept});
    db.exec("INSERT INTO process (process_name, parent_process, dept_title, decomposed, recstate) VALUES (?, ?, ?, -1, "
            "'.')",
            {top, top, dept});
    for (int i = 0; i < def.processes; ++i) {
        const QString p = name("Step", i);
        ends << p;
        // Every third step, from 0 on, belongs to another department, yet the dept_process row
        // below places it in this one, so the diagram also shows processes owned elsewhere.
        db.exec("INSERT INTO process (process_name, parent_process, dept_title, decomposed, flagasmilestone, recstate) "
                "VALUES (?, ?, ?, ?, ?, '.')",
                {p, top, i % 3 ? dept : QString("Other Works"), i % 5 == 0 ? -1 : 0, i % 11 == 0 ? -1 : 0});
        db.exec("INSERT INTO dept_process (dept_title, parent_process, process_name, coord_x, coord_y, recstate) "
                "VALUES (?, ?, ?, ?, ?, '.')",
                {dept, top, p, x(i), y(i)});
    }
    const char *quadrants[] = {"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"};
    for (const char *q : quadrants)
        db.exec("INSERT INTO zervquads (tnname, quadrant_name) VALUES (?, ?)", {q, q});
    // Carries the grid position on from the steps through every later kind, so each symbol of the
    // kinds that use both coordinates gets a cell of its own.
    int placed = def.processes;
    // Writes one kind of symbol: for each item a record in the master table, if one is named, then
    // the placed row in the link table, then whatever extra adds. The names go into ends so that
    // relations can join them.
    const auto element = [&](const char *kind, int count, const QString &master, const QString &masterField,
                             const QString &link, const QString &linkField, const QString &xField,
                             const QString &yField, bool byDept, const std::function<void(const QString &)> &extra) {
        for (int i = 0; i < count; ++i, ++placed) {
            const QString n = name(kind, i);
            ends << n;
            if (!master.isEmpty())
                db.exec(QString("INSERT INTO \"%1\" (\"%2\", recstate) VALUES (?, '.')").arg(master, masterField), {n});
            // For tblDocumentRegister the top process goes into LinkedTo here and into
            // parent_process further down. Any column added must have its value added at the same
            // position in vals.
            QStringList cols{linkField, xField, yField, "recstate",
                             link == "tblDocumentRegister" ? "LinkedTo" : "parent_process"};
            QVariantList vals{n, x(placed), y(placed), ".", top};
            if (byDept || link == "tblDocumentRegister") {
                cols << "dept_title";
                vals << dept;
            }
            if (link == "tblDocumentRegister") {
                cols << "parent_process";
                vals << top;
            }
            QStringList marks;
            for (int c = 0; c < cols.size(); ++c)
                marks << "?";
            db.exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (%3)").arg(link, cols.join("\", \""), marks.join(", ")),
                    vals);
            if (extra)
                extra(n);
        }
    };
    int k = 0;
    // No master table is named, because the kpis row needs a quadrant as well and is written by
    // the callback. k counts through the six quadrants in turn, so the 6 must match the array:
    // measure 4 gets Spare 1 and measure 6 Economic again.
    element("Measure", def.kpis, {}, {}, "process_kpi", "Name", "coord_x", "coord_y", false, [&](const QString &n) {
        db.exec("INSERT INTO kpis (Name, quadrant, recstate) VALUES (?, ?, '.')", {n, quadrants[k++ % 6]});
    });
    element("Buyer", def.customers, "customer", "customer", "process_customer", "customer", "coord_x", "coord_y", false,
            {});
    element("Vendor", def.suppliers, "departments", "dept_title", "processsupplier", "supplier", "coord_x", "coord_y",
            true, {});
    element("Party", def.stakeholders, "stakeholder", "stakeholder_name", "tblProcessStakeholder", "stakeholder_name",
            "coordx", "coordy", false, {});
    element("System", def.systems, "tblISIT", "Title", "tblProcessIT", "Title", "coord_x", "coord_y", true, {});
    element("Manual", def.documents, "tblDocumentList", "DocumentName", "tblDocumentRegister", "DocumentName", "coordx",
            "coordy", false, {});
    element("Tool", def.resources, "resources", "res_desc", "process_resource", "res_desc", "coord_x", "coord_y", false,
            {});
    element("Owner", def.laneOwners, {}, {}, "tblSwimLaneOwner", "laneowner", "coordy", "coordx", false, {});
    for (int i = 0; i < def.decisions; ++i, ++placed) {
        const QString key = QString("OR%1").arg(i + 1);
        // Relations refer to a decision by this key, stored in or_name, and not by its title.
        ends << key;
        db.exec("INSERT INTO tblprocess_or (process_name, or_title, or_name, coord_x, coord_y, recstate) VALUES (?, ?, "
                "?, ?, ?, '.')",
                {top, name("Choice", i), key, x(placed), y(placed)});
    }
    for (int i = 0; i < def.lanes; ++i, ++placed)
        db.exec("INSERT INTO tblSwimLane (parent_process, dept_title, lanestartname, laneendname, startx, starty, "
                "endx, endy, "
                "recstate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '.')",
                {top, dept, QString("%1lanestart").arg(i + 1), QString("%1laneend").arg(i + 1), y(placed), 20,
                 y(placed), 4000});
    for (int i = 0; i < def.notes; ++i, ++placed)
        db.exec("INSERT INTO diagramnotes (diagram, Notes, coordx, coordy, TextWidth, TextHeight) VALUES (?, ?, ?, ?, "
                "120, 40)",
                {top, name("Note", i), x(placed), y(placed)});
    // Relations take these in turn, the empty word included, so 3000 relations use each of the 13
    // at least 230 times.
    const QStringList strands{"Pref",     "Red",      "Yellow",   "Green",    "Blue",     "purple", "doubleline",
                              "standard", "doublere", "doublegr", "doublebl", "doubleye", ""};
    // A fixed seed with a plain remainder gives the same ends with every standard library, since
    // the generator's output is set by the C++ standard and the distributions' is not.
    std::mt19937 random(7);
    for (int i = 0; i < def.relations; ++i) {
        const QString source = ends.at(int(random() % ends.size()));
        QString dest = ends.at(int(random() % ends.size()));
        // A relation from a symbol to itself is moved on to the next name, and from the last back
        // to the first, without a further draw. Finding the place by name works because names in
        // ends are unique, and it takes at least two of them.
        if (dest == source)
            dest = ends.at((ends.indexOf(source) + 1) % ends.size());
        db.exec("INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, strandcolour, "
                "recstate) VALUES (?, ?, ?, ?, ?, '.')",
                {top, dept, source, dest, strands.at(i % strands.size())});
    }
    t.commit();
    return {dept, top};
}

// The organisation chart's model for the pad's measurements: 2,000 unplaced departments whose
// titles hold "," and "&", about 3,000 structure links, the layers shared out among them.
inline void makeChartModel(const QString &path)
{
    Sizes def;
    def.departments = 2000;
    def.processes = 500;
    def.kpis = 200;
    def.resources = 50;
    def.customers = 20;
    // A share of 5000 then gives 3000 rows in tblorganisationstructure, to which the hub rows add
    // 80, 40 for each of its two fields.
    def.links = 120000;
    makeLargeModel(path, def);
    Database db(path, Database::OpenMode::ReadWrite);
    db.exec("UPDATE departments SET intent_loc_x = NULL, intent_loc_y = NULL, intentwide = NULL, "
            "intentheight = NULL");
    // Layers 1 to 3 all become Internal Dept, about half of the departments. The LIKE keeps the
    // head's own description, which does not start with "Layer ", from falling into the ELSE.
    db.exec("UPDATE departments SET layer_desc = CASE layer_desc WHEN 'Layer 4' THEN 'Internal Sub Branch' "
            "WHEN 'Layer 5' THEN 'Supplier' WHEN 'Layer 6' THEN 'Purpose' ELSE 'Internal Dept' END "
            "WHERE layer_desc LIKE 'Layer %'");
}

} // namespace zerv::largemodel

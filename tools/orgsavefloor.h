#pragma once

// The floor of the organisation chart's small saves: the rows a save writes, logged while it runs,
// then written again the best way SQLite can (each found by its name through the table's index, by
// a statement prepared once), with one read of every row the save checks that no write checks.
// Shared by orgchart_bench and by tools/time_orgsave.sh through tools/orgsave_floor.

#include "platform/database.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

#include <cstdio>
#include <vector>

namespace zerv::orgsavefloor {

// The rows a save writes: the structure links by their stored ends and the departments by title.
// Rows of other tables are counted only: the floors replay these two.
struct WrittenRows
{
    std::vector<std::pair<QByteArray, QByteArray>> links;
    std::vector<QByteArray> departments;
    qint64 others = 0;
};

// Logs every row updated from now on, by triggers in the model's own schema (a save that takes a
// roomy cache changes where temporary tables live, which drops temporary ones).
inline void startLogging(Database &db)
{
    QStringList tables;
    for (const QVariantList &r : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite%'"))
        tables << r.at(0).toString();
    db.exec("CREATE TABLE written_by_save (tbl TEXT, rid INTEGER)");
    for (int n = 0; n < tables.size(); ++n)
        db.exec(QString("CREATE TRIGGER written_by_save_%1 AFTER UPDATE ON \"%2\" BEGIN INSERT INTO "
                        "written_by_save VALUES ('%2', new.rowid); END")
                    .arg(n)
                    .arg(tables.at(n)));
}

// The rows logged since startLogging, which leaves the model as it was.
inline WrittenRows stopLogging(Database &db)
{
    for (const QVariantList &r : db.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                         "'written\\_by\\_save\\_%' ESCAPE '\\'"))
        db.exec(QString("DROP TRIGGER \"%1\"").arg(r.at(0).toString()));
    WrittenRows w;
    for (const QVariantList &r : db.rows("SELECT s.source_entity, s.dest_entity FROM (SELECT DISTINCT rid FROM "
                                         "written_by_save WHERE tbl = 'tblorganisationstructure') AS x JOIN "
                                         "tblorganisationstructure AS s ON s._rowid_ = x.rid ORDER BY x.rid"))
        w.links.push_back({r.at(0).toString().toUtf8(), r.at(1).toString().toUtf8()});
    for (const QVariantList &r : db.rows("SELECT d.dept_title FROM (SELECT DISTINCT rid FROM written_by_save WHERE "
                                         "tbl = 'departments') AS x JOIN departments AS d ON d._rowid_ = x.rid "
                                         "ORDER BY x.rid"))
        w.departments.push_back(r.at(0).toString().toUtf8());
    w.others = db.scalar("SELECT count(*) FROM (SELECT DISTINCT tbl, rid FROM written_by_save WHERE tbl NOT IN "
                         "('tblorganisationstructure', 'departments'))")
                   .toLongLong();
    db.exec("DROP TABLE written_by_save");
    if (w.others)
        std::fprintf(stderr, "note: the save wrote %lld rows of other tables, which its floor leaves out\n",
                     static_cast<long long>(w.others));
    return w;
}

// Statements prepared once and stepped per row, as the best a program can do through SQLite.
struct FloorStatements
{
    explicit FloorStatements(Database &db)
        : remark(db, "UPDATE tblorganisationstructure SET recstate = 'E' WHERE source_entity = ?1 COLLATE NOCASE "
                     "AND dest_entity = ?2 COLLATE NOCASE"),
          markDepartment(db, "UPDATE departments SET recstate = 'E' WHERE dept_title = ?1 COLLATE NOCASE"),
          move(db, "UPDATE departments SET intent_loc_x = intent_loc_x + ?2, intent_loc_y = intent_loc_y + ?2 "
                   "WHERE dept_title = ?1 COLLATE NOCASE"),
          departments(db, "SELECT _rowid_, dept_title, Parent, layer_desc, recstate FROM departments"),
          informal(db, "SELECT _rowid_, source_entity, dest_entity, recstate FROM internalcomms")
    {}
    // Every row of the checked tables, each field the save compares read; a sum, so that nothing
    // read goes unused.
    qint64 readChecked()
    {
        qint64 bytes = 0;
        for (RawQuery *q : {&departments, &informal}) {
            const int columns = q->columnCount();
            while (q->step()) {
                bytes += q->integer(0);
                for (int c = 1; c < columns; ++c)
                    bytes += q->bytes(c).size();
            }
            q->reset();
        }
        return bytes;
    }
    static void run(RawQuery &q)
    {
        q.step();
        q.reset();
    }
    void remarkLinks(const WrittenRows &w)
    {
        for (const auto &[source, dest] : w.links) {
            remark.bindUtf8(1, source);
            remark.bindUtf8(2, dest);
            run(remark);
        }
    }
    // A save with nothing changed: the departments it marks, the links it re-marks.
    void unchanged(const WrittenRows &w)
    {
        for (const QByteArray &title : w.departments) {
            markDepartment.bindUtf8(1, title);
            run(markDepartment);
        }
        remarkLinks(w);
    }
    // A save after every symbol moved by `by` each way: the departments it moves, the links.
    void moved(const WrittenRows &w, int by)
    {
        for (const QByteArray &title : w.departments) {
            move.bindUtf8(1, title);
            move.bindInteger(2, by);
            run(move);
        }
        remarkLinks(w);
    }
    RawQuery remark;
    RawQuery markDepartment;
    RawQuery move;
    RawQuery departments;
    RawQuery informal;
};

} // namespace zerv::orgsavefloor

#pragma once

// The floor of the organisation chart's small saves: the rows a save writes, logged while it runs,
// then written again the best way SQLite can, after one read of every row the save checks.
// Shared by orgchart_bench and by tools/time_orgsave.sh through tools/orgsave_floor.

#include "platform/database.h"
#include "platform/rowbatch.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zerv::orgsavefloor {

// The rows a save writes, by their row keys: the structure links and the departments. Rows of
// other tables are counted only: the floors replay these two.
struct WrittenRows
{
    std::vector<qint64> links;
    std::vector<qint64> departments;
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
    for (const QVariantList &r : db.rows("SELECT DISTINCT rid FROM written_by_save WHERE tbl = "
                                         "'tblorganisationstructure' ORDER BY rid"))
        w.links.push_back(r.at(0).toLongLong());
    for (const QVariantList &r : db.rows("SELECT DISTINCT rid FROM written_by_save WHERE tbl = 'departments' ORDER "
                                         "BY rid"))
        w.departments.push_back(r.at(0).toLongLong());
    w.others = db.scalar("SELECT count(*) FROM (SELECT DISTINCT tbl, rid FROM written_by_save WHERE tbl NOT IN "
                         "('tblorganisationstructure', 'departments'))")
                   .toLongLong();
    db.exec("DROP TABLE written_by_save");
    if (w.others)
        std::fprintf(stderr, "note: the save wrote %lld rows of other tables, which its floor leaves out\n",
                     static_cast<long long>(w.others));
    return w;
}

// The best a program can do through SQLite for the same work: every row the save checks read
// once, by statements prepared once, which finds each row's key; then the rows written by those
// keys, one statement per table over a JSON list of them.
struct FloorStatements
{
    explicit FloorStatements(Database &db)
        : db(db), departments(db, "SELECT _rowid_, dept_title, Parent, layer_desc, recstate FROM departments"),
          informal(db, "SELECT _rowid_, source_entity, dest_entity, recstate FROM internalcomms"),
          structure(db, "SELECT _rowid_, source_entity, dest_entity, recstate FROM tblorganisationstructure"),
          remark(db, "UPDATE tblorganisationstructure SET recstate = 'E' WHERE _rowid_ IN (SELECT value FROM "
                     "json_each(?1))"),
          markDepartments(db, "UPDATE departments SET recstate = 'E' WHERE _rowid_ IN (SELECT value FROM "
                              "json_each(?1))"),
          move(db, "UPDATE departments SET intent_loc_x = intent_loc_x + ?2, intent_loc_y = intent_loc_y + ?2 "
                   "WHERE _rowid_ IN (SELECT value FROM json_each(?1))")
    {}
    // Every row of the checked tables, each field the save compares read; a sum, so that nothing
    // read goes unused.
    qint64 readChecked()
    {
        qint64 bytes = 0;
        for (RawQuery *q : {&departments, &informal, &structure}) {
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
    static void run(RawQuery &q, const std::vector<qint64> &rows)
    {
        if (rows.empty())
            return;
        const std::string text = rowKeysJson(rows);
        q.bindUtf8(1, QByteArrayView(text.data(), qsizetype(text.size())));
        q.step();
        q.reset();
    }
    // One save in its own transaction: with nothing changed, the departments it marks and the
    // links it re-marks; after every symbol moved by `moveBy`, the departments it moves and the
    // links. Returns what was read, for the caller to keep.
    qint64 save(const WrittenRows &w, std::optional<int> moveBy = std::nullopt)
    {
        Database::Transaction t(db);
        const qint64 read = readChecked();
        if (moveBy) {
            move.bindInteger(2, *moveBy);
            run(move, w.departments);
        } else {
            run(markDepartments, w.departments);
        }
        run(remark, w.links);
        t.commit();
        return read;
    }
    Database &db;
    RawQuery departments;
    RawQuery informal;
    RawQuery structure;
    RawQuery remark;
    RawQuery markDepartments;
    RawQuery move;
};

} // namespace zerv::orgsavefloor

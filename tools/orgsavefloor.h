#pragma once

// The floors of the organisation chart's small saves. FindingFloor does the save's work with
// SQLite and Qt's own hash: one read of every row the save checks, every drawn department and link
// found among them by its names, and only the rows that are not as the save leaves them written,
// by their keys. FloorStatements is the same handed the rows a save writes (logged while it runs),
// finding nothing. Each runs in a transaction that locks the file for writing only at its first
// write: one that writes nothing syncs nothing. renameFloor is the first save's: the renames that
// save makes as one UPDATE per table and field. Shared by orgchart_bench and by
// tools/time_orgsave.sh and tools/time_firstsave.sh through tools/orgsave_floor.

#include "largemodel.h"

#include "model/namecharacters.h"
#include "pads/orgchart/orgchartdrawing.h"
#include "pads/orgchart/orgchartsave.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/roomycache.h"
#include "platform/rowbatch.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <array>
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
        : db(db)
        , departments(db, "SELECT _rowid_, dept_title, Parent, layer_desc, recstate FROM departments")
        , informal(db, "SELECT _rowid_, source_entity, dest_entity, recstate FROM internalcomms")
        , structure(db, "SELECT _rowid_, source_entity, dest_entity, recstate FROM tblorganisationstructure")
        , remark(db, "UPDATE tblorganisationstructure SET recstate = 'E' WHERE _rowid_ IN (SELECT value FROM "
                     "json_each(?1))")
        , markDepartments(db, "UPDATE departments SET recstate = 'E' WHERE _rowid_ IN (SELECT value FROM "
                              "json_each(?1))")
        , move(db, "UPDATE departments SET intent_loc_x = intent_loc_x + ?2, intent_loc_y = intent_loc_y + ?2 "
                   "WHERE _rowid_ IN (SELECT value FROM json_each(?1))")
    {
    }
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
        Database::Transaction t(db, Database::TransactionLock::AtFirstWrite);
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

// What a chart shows that its save finds rows for, as the save reads it off the pad: each
// department by the title it was drawn under, with its box now and whether the user moved it;
// each structure and informal link by its ends (indexes into the names the symbols were drawn
// under).
struct DrawnChart
{
    struct Department
    {
        QString name;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool moved = false;
    };
    std::vector<Department> departments;
    QStringList ends;
    std::vector<std::pair<int, int>> structure;
    std::vector<std::pair<int, int>> informal;
};

inline DrawnChart drawnChartOf(DiagramControl &control)
{
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    OrgChartSave::readChart(control, symbols, links);
    DrawnChart d;
    for (const ChartSymbol &s : symbols) {
        d.ends << s.userName;
        if (!s.userName.isEmpty() && s.userId < DiagramTitleKeyUserId
            && (s.className == OrgClass::Head || s.className == OrgClass::Department
                || s.className == OrgClass::SubBranch || s.className == OrgClass::Supplier
                || s.className == OrgClass::Purpose))
            d.departments.push_back({s.userName, s.left, s.top, s.width, s.height, s.placeChanged});
    }
    for (const ChartLink &l : links) {
        if (d.ends.at(l.source).isEmpty() || d.ends.at(l.destination).isEmpty() || l.className == OrgClass::MoneyIn
            || l.className == OrgClass::MoneyOut)
            continue;
        (l.className == OrgClass::Informal ? d.informal : d.structure).emplace_back(l.source, l.destination);
    }
    return d;
}

inline QByteArray toJson(const DrawnChart &d)
{
    QJsonArray departments;
    for (const DrawnChart::Department &x : d.departments)
        departments.append(QJsonArray{x.name, x.left, x.top, x.width, x.height, x.moved});
    const auto pairs = [](const std::vector<std::pair<int, int>> &from) {
        QJsonArray out;
        for (const auto &[a, b] : from)
            out.append(QJsonArray{a, b});
        return out;
    };
    return QJsonDocument(QJsonObject{{"departments", departments},
                                     {"ends", QJsonArray::fromStringList(d.ends)},
                                     {"structure", pairs(d.structure)},
                                     {"informal", pairs(d.informal)}})
        .toJson(QJsonDocument::Compact);
}

inline DrawnChart drawnChartFromJson(const QByteArray &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    DrawnChart d;
    for (const QJsonValue &v : o.value("departments").toArray()) {
        const QJsonArray x = v.toArray();
        d.departments.push_back(
            {x.at(0).toString(), x.at(1).toInt(), x.at(2).toInt(), x.at(3).toInt(), x.at(4).toInt(), x.at(5).toBool()});
    }
    for (const QJsonValue &v : o.value("ends").toArray())
        d.ends << v.toString();
    const auto pairs = [&o](const char *name) {
        std::vector<std::pair<int, int>> out;
        for (const QJsonValue &v : o.value(name).toArray())
            out.emplace_back(v.toArray().at(0).toInt(), v.toArray().at(1).toInt());
        return out;
    };
    d.structure = pairs("structure");
    d.informal = pairs("informal");
    return d;
}

// The floor that finds its rows itself, with Qt's own hash: the same rows read as FloorStatements
// reads them (with the places when symbols moved), each filed under its key as NOCASE reads it
// (spaces at either end cut, ASCII letters in any case); each drawn department found by its drawn
// title, each drawn link by its ends' keys, made once per symbol (a structure link either way
// round), each informal one looked for; then written by their keys, only where the row is not as
// the save leaves it: the moved departments found whose stored box differs given their new boxes,
// one prepared statement each (cheaper here than one over a JSON list of boxes), and in one
// statement the structure links found that do not hold "E". The same work as the save short of
// reading names as a reader reads them (letters of every script in any case, accents composed or
// not, runs of blanks) and of comparing a moved row with the box it was drawn from.
struct FindingFloor : FloorStatements
{
    explicit FindingFloor(Database &db)
        : FloorStatements(db)
        , places(db, "SELECT _rowid_, dept_title, Parent, layer_desc, intent_loc_x, intent_loc_y, intentwide, "
                     "intentheight, recstate FROM departments")
        , place(db, "UPDATE departments SET intent_loc_x = ?1, intent_loc_y = ?2, intentwide = ?3, intentheight = ?4 "
                    "WHERE _rowid_ = ?5")
    {
    }

    static QByteArray keyOf(QByteArrayView bytes) { return bytes.trimmed().toByteArray().toLower(); }
    using PairKey = std::pair<QByteArray, QByteArray>;

    struct Stored
    {
        qint64 rowId = 0;
        std::array<std::optional<qint64>, 4> box;
    };

    // One save in its own transaction; returns how many drawn items it found, for the caller to keep.
    qint64 save(const DrawnChart &d)
    {
        Database::Transaction t(db, Database::TransactionLock::AtFirstWrite);
        const bool moved = std::any_of(d.departments.begin(), d.departments.end(),
                                       [](const DrawnChart::Department &x) { return x.moved; });
        QHash<QByteArray, Stored> depts;
        // A structure link's row key, or its negative where it holds "E" already.
        QHash<PairKey, qint64> links;
        QHash<PairKey, qint64> informalLinks;
        depts.reserve(4096);
        links.reserve(4096);
        informalLinks.reserve(4096);
        const auto live = [](const RawQuery &q) { return q.bytes(q.columnCount() - 1, true) != QByteArrayView("D"); };
        RawQuery &deptQuery = moved ? places : departments;
        while (deptQuery.step()) {
            if (!live(deptQuery) || deptQuery.isNull(1))
                continue;
            Stored row{deptQuery.integer(0), {}};
            if (moved) {
                for (int c = 0; c < 4; ++c)
                    row.box[size_t(c)] = deptQuery.isNull(4 + c) ? std::nullopt
                                                                 : std::optional<qint64>(deptQuery.integer(4 + c));
            }
            depts.emplace(keyOf(deptQuery.bytes(1)), row); // the first row of a title
        }
        deptQuery.reset();
        for (auto [q, into] : {std::pair{&structure, &links}, std::pair{&informal, &informalLinks}}) {
            while (q->step()) {
                if (live(*q)) {
                    const bool edited = q->bytes(3) == QByteArrayView("E");
                    into->emplace(PairKey(keyOf(q->bytes(1)), keyOf(q->bytes(2))),
                                  edited ? -q->integer(0) : q->integer(0));
                }
            }
            q->reset();
        }
        qint64 found = 0;
        size_t placed = 0;
        for (const DrawnChart::Department &x : d.departments) {
            const auto it = depts.constFind(keyOf(x.name.toUtf8()));
            if (it == depts.cend())
                continue;
            ++found;
            if (x.moved && it->box != std::array<std::optional<qint64>, 4>{x.left, x.top, x.width, x.height}) {
                ++placed;
                for (const auto &[at, n] : {std::pair{1, x.left}, {2, x.top}, {3, x.width}, {4, x.height}})
                    place.bindInteger(at, n);
                place.bindInteger(5, it->rowId);
                place.step();
                place.reset();
            }
        }
        std::vector<QByteArray> keys;
        keys.reserve(size_t(d.ends.size()));
        for (const QString &end : d.ends)
            keys.push_back(keyOf(end.toUtf8()));
        std::vector<qint64> remarked;
        for (const auto &[a, b] : d.structure) {
            auto it = links.constFind(PairKey(keys[size_t(a)], keys[size_t(b)]));
            if (it == links.cend())
                it = links.constFind(PairKey(keys[size_t(b)], keys[size_t(a)]));
            if (it == links.cend())
                continue;
            ++found;
            if (*it > 0)
                remarked.push_back(*it);
        }
        for (const auto &[a, b] : d.informal)
            found += informalLinks.contains(PairKey(keys[size_t(a)], keys[size_t(b)]));
        run(remark, remarked);
        t.commit();
        lastPlaced = placed;
        return found;
    }
    RawQuery places;
    RawQuery place;
    size_t lastPlaced = 0;
};

// The renames a first save of the chart makes (drawn name, cleaned text): every department of any
// kind whose text the save cleans ("," and "&").
inline std::vector<std::pair<QString, QString>> firstSaveRenames(const DiagramControl &control)
{
    std::vector<std::pair<QString, QString>> renames;
    for (DiagramSymbol *s : control.symbols()) {
        QString text = s->text();
        ReplaceSpecialChars(text);
        if (s->userId() < DiagramTitleKeyUserId && !s->userName().isEmpty() && text != s->userName()
            && (s->className() == OrgClass::Head || s->className() == OrgClass::Department
                || s->className() == OrgClass::SubBranch || s->className() == OrgClass::Supplier
                || s->className() == OrgClass::Purpose))
            renames.push_back({s->userName(), text});
    }
    return renames;
}

// The first save's floor on a model of make_large_model: its renames as one UPDATE per table and
// field over a temporary table of old and new titles, in one transaction, with the page cache the
// save takes for it.
inline void renameFloor(Database &db, const std::vector<std::pair<QString, QString>> &renames)
{
    RoomyCache cache(db); // as the save has
    Database::Transaction t(db);
    db.exec("CREATE TEMP TABLE renamed (old TEXT PRIMARY KEY, new TEXT)");
    for (const auto &[from, to] : renames)
        db.exec("INSERT OR IGNORE INTO renamed VALUES (?, ?)", {from, to});
    for (const largemodel::Reference &ref : largemodel::departmentReferences()) {
        const QString table = QString::fromLatin1(ref.table);
        const QString field = QString::fromLatin1(ref.field);
        db.exec(QString("UPDATE \"%1\" SET \"%2\" = r.new%3 FROM renamed r WHERE \"%1\".\"%2\" = r.old")
                    .arg(table, field, table == "departments" ? ", recstate = 'E'" : ""));
    }
    db.exec("DROP TABLE temp.renamed");
    t.commit();
}

} // namespace zerv::orgsavefloor

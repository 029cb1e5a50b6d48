/*
 * Fills in rows that other code expects to find and looks perspectives up by key word or title. A
 * perspective has a fixed key word in tnname and a title in quadrant_name that the user may
 * change, so a lookup goes by key word first. writeStandardPerspectives works on the database it
 * is handed; the other public functions work on the open session, and those using its shared
 * record handles move their index and position. The writers run inside transactions, so a failure
 * part way through does not leave a half-written set.
 */
#include "model/seeding.h"

#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "platform/database.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>

namespace zerv {

namespace {

const QStringList &standardPerspectives()
{
    static const QStringList words = {"Economic", "Efficient", "Effective", "Evolve"};
    return words;
}

QString blankPicturePath()
{
    return QDir(trimSpaces(programFolder())).filePath("ico/blank.gif");
}

// Seeks the key word in the perspectives table and returns the field of the row found.
QString lookUpPerspective(const QString &keyWord, const QString &field)
{
    // Tested before the table is looked at, so "No" comes back even when the perspectives table is
    // empty.
    if (keyWord == "No")
        return "No";
    RecordHandle &rs = session().rsZervQuads;
    if (rs.recordCount() == 0)
        return QString();
    // The seek goes by the current index, so the index is set first. The shared handle stays on
    // the row found.
    rs.setIndex("tnname");
    rs.seek("=", keyWord);
    if (rs.noMatch())
        return "No";
    return trimSpaces(rs.text(field));
}

} // namespace

void writeStandardPerspectives(Database &db)
{
    if (db.scalar("SELECT count(*) FROM zervquads").toInt() != 0)
        return;
    Database::Transaction t(db);
    for (const QString &word : standardPerspectives() + QStringList{"Spare 1", "Spare 2"})
        db.exec("INSERT INTO zervquads (quadrant_name, tnname, bitmappath) VALUES (?, ?, ?)",
                {word, word, blankPicturePath()});
    t.commit();
}

void AddSparePerspectives()
{
    ModelSession &s = session();
    RecordHandle &rs = s.rsZervQuads;
    if (rs.recordCount() != 4)
        return;
    Database::Transaction t(*s.dbModel);
    for (const char *spare : {"Spare 1", "Spare 2"}) {
        rs.addNew();
        rs.setValue("quadrant_name", QString(spare));
        rs.setValue("tnname", QString(spare));
        rs.setValue("bitmappath", blankPicturePath());
        rs.update();
    }
    rs.setIndex("quadrant");
    rs.moveFirst();
    while (!rs.eof()) {
        const QVariant title = rs.value("quadrant_name");
        const QString word = title.isNull() ? QString() : trimSpaces(title.toString());
        // A row still titled "Economic" gets that key word. A row retitled "Finance" matches no
        // standard word and is passed over, as are the two spares added above.
        if (!title.isNull() && standardPerspectives().contains(word)) {
            rs.edit();
            rs.setValue("tnname", word);
            rs.setValue("bitmappath", blankPicturePath());
            rs.update();
        }
        rs.moveNext();
    }
    t.commit();
}

QString GetQuadrantKey(const QString &symbolClass)
{
    static const QList<std::pair<QString, QString>> classes = {
        {"KPI Economic", "Economic"}, {"KPI Effective", "Effective"}, {"KPI Efficient", "Efficient"},
        {"KPI Evolve", "Evolve"},     {"Spare1", "Spare 1"},          {"Spare2", "Spare 2"},
    };
    QString word = "No";
    for (const auto &[cls, key] : classes) {
        if (symbolClass == cls)
            word = key;
    }
    return lookUpPerspective(word, "tnname");
}

QString GetQuadrantTitle(const QString &keyWord)
{
    static const QStringList words = {"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"};
    const QString found = lookUpPerspective(words.contains(keyWord) ? keyWord : QString("No"), "quadrant_name");
    // With the Economic row retitled "Finance", the key word "Economic" returns "Finance" here.
    // The text " finance " is no key word, so it goes on to the title search below and finds the
    // same row. An empty result, from an empty table, also returns here.
    if (found != "No")
        return found;
    // A KPI names its perspective by the title the user gave it: a title finds its own row.
    const QString title = trimSpaces(keyWord);
    if (title.isEmpty())
        return found;
    // When several rows share a title, the one added first wins.
    const QVariant row = session().database().scalar(
        "SELECT quadrant_name FROM zervquads WHERE trim(quadrant_name) = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1",
        {title});
    return row.isValid() ? trimSpaces(row.toString()) : found;
}

void SeedEmptyTables()
{
    static const char *const tables[] = {
        "objectives",
        "resources",
        "res_type",
        "zerv",
        "kpis",
        "techniques",
        "series",
        "staff",
        "sysconf",
        "dept_resource",
        "dept_objective",
        "process",
        "dept_process",
        "process_resource",
        "process_kpi",
        "process_relations",
        "process_type",
        "purpose",
        "stakeholder",
        "dept_purpose",
        "stakeholder_purpose",
        "process_purpose",
        "process_customer",
        "dept_customer",
        "customer",
        "internalcomms",
        "strategystatement",
        "charter",
    };
    ModelSession &s = session();
    if (!s.dbModel)
        return;
    try {
        Database::Transaction all(*s.dbModel);
        for (const char *table : tables) {
            try {
                // Each table has its own inner transaction. Leaving by continue or by a throw
                // skips its commit, so that table stays as it was while the outer transaction
                // carries on with the next.
                Database::Transaction one(*s.dbModel);
                RecordHandle *rs = s.byTable(table);
                if (!rs || rs->recordCount() != 0)
                    continue;
                rs->addNew();
                rs->update();
                one.commit();
            } catch (...) {
            }
        }
        all.commit();
    } catch (...) {
    }
}

} // namespace zerv

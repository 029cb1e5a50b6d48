/*
 * Runs ModelFactory on files in a test folder and inspects what it leaves on disk. A new model is
 * opened through a ModelSession, whose record handles are compared table by table with
 * modelSchema(), while an upgraded file is read back over a plain Database connection. The
 * remaining tests cover a model with a table missing and a file that is no database at all.
 */
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/recordhandle.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

TEST(ModelFactory, NewModelHoldsEveryTableAndEveryHandleOpens)
{
    test::TestFolder folder;
    const QString path = folder.filePath("zerv_New.mdb");
    ModelFactory::createModel(path);
    EXPECT_THROW(ModelFactory::createModel(path), DbError); // never replaced

    ModelSession s;
    s.openDatabase(path);
    const QList<RecordHandle *> handles = s.all();
    // The loop below checks just the handles it is given, so the count is what catches one dropped
    // from all(). It has to change together with the session's handles.
    ASSERT_EQ(handles.size(), 91);
    for (RecordHandle *h : handles) {
        EXPECT_TRUE(h->isOpen()) << h->tableName().toStdString();
        const TableDef *t = modelSchema().table(h->tableName());
        ASSERT_NE(t, nullptr);
        // The handle must accept each index name the schema declares for its table, so an index
        // that was never created shows up here by table and name.
        for (const IndexDef &i : t->indexes)
            EXPECT_NO_THROW(h->setIndex(i.name)) << t->name.toStdString() << "." << i.name.toStdString();
    }
    s.closeDatabase();
    for (RecordHandle *h : s.all())
        EXPECT_FALSE(h->isOpen());
}

TEST(ModelFactory, UpgradeAddsWhatIsMissingAndKeepsEveryRow)
{
    test::TestFolder folder;
    const QString path = folder.filePath("zerv_Old.mdb");
    {
        // The inner scope closes this connection before the upgrade opens the file. The table has
        // no recstate, so the upgrade must add a column to an existing table as well as create the
        // absent ones.
        Database db(path, Database::OpenMode::Create);
        db.exec("CREATE TABLE departments (dept_title TEXT, extra TEXT)");
        db.exec("INSERT INTO departments VALUES ('Sales', 'kept'), ('Buying', 'kept')");
    }
    ModelFactory::upgradeModel(path);
    ModelFactory::upgradeModel(path); // a second run changes nothing
    Database db(path, Database::OpenMode::ReadWrite);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM departments WHERE extra='kept'").toInt(), 2);
    EXPECT_TRUE(db.columns("departments").contains("recstate"));
    for (const TableDef &t : modelSchema().tables)
        EXPECT_TRUE(db.hasTable(t.name)) << t.name.toStdString();
}

TEST(ModelFactory, ANumberNobodyGaveStaysEmptyInEveryTableAndAYesNoIsNo)
{
    // The windows show their own value for a number that is not on file ("?" for an order, 1 and
    // 0.15 for a weight and offset, 24-hour days, an unplaced symbol): no table may give 0 instead.
    // Rows come with no field set (the seeding, a plain insert) and through the record handles.
    test::TestFolder folder;
    const QString path = folder.filePath("zerv_Defaults.mdb");
    ModelFactory::createModel(path);
    ModelSession s;
    s.openDatabase(path);
    s.setEditAllowed(true);
    // Reads the stored value by row id, past the handle, so that a conversion inside the handle
    // cannot hide a 0 that is really in the file.
    const auto check = [&](const TableDef &t, qint64 row, const char *how) {
        for (const FieldDef &f : t.fields) {
            if (!f.isNumeric() || f.type == FieldType::Counter)
                continue;
            const QVariant v
                = s.dbModel->scalar(QString("SELECT \"%1\" FROM \"%2\" WHERE _rowid_ = ?").arg(f.name, t.name), {row});
            if (f.type == FieldType::YesNo)
                EXPECT_EQ(v.toInt(), 0) << how << ' ' << t.name.toStdString() << '.' << f.name.toStdString();
            else
                EXPECT_TRUE(v.isNull()) << how << ' ' << t.name.toStdString() << '.' << f.name.toStdString() << " = "
                                        << v.toString().toStdString();
        }
    };
    for (RecordHandle *h : s.all()) {
        const TableDef *t = modelSchema().table(h->tableName());
        ASSERT_NE(t, nullptr);
        // DEFAULT VALUES names no column, so the column defaults in the file decide the row. The
        // row id is fetched on the same connection before the handle adds its own row.
        s.dbModel->exec(QString("INSERT INTO \"%1\" DEFAULT VALUES").arg(t->name));
        check(*t, s.dbModel->scalar("SELECT last_insert_rowid()").toLongLong(), "insert");
        h->addNew();
        h->update();
        check(*t, h->lastModified(), "handle");
    }
    s.closeDatabase();
}

TEST(ModelFactory, MissingTableLeavesOnlyItsHandleUnusable)
{
    test::TestFolder folder;
    const QString path = folder.filePath("zerv_Gap.mdb");
    ModelFactory::createModel(path);
    {
        Database db(path, Database::OpenMode::ReadWrite);
        // Opening the model must still succeed with the table gone; the gap shows when its own
        // handle is used.
        db.exec("DROP TABLE tblSWOT");
    }
    ModelSession s;
    s.openDatabase(path);
    EXPECT_FALSE(s.rsSWOT.isOpen());
    EXPECT_THROW(s.rsSWOT.moveFirst(), DbError);
    EXPECT_TRUE(s.rsDepartments.isOpen());
}

TEST(ModelFactory, RefusesANonDatabaseFileAndLeavesItUntouched)
{
    test::TestFolder folder;
    const QString path = folder.filePath("zerv_Junk.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Standard Jet DB\n" + QByteArray(2000, '\x01'));
    f.close();
    // The lambda closes its reader before the upgrade starts, and the whole content is compared,
    // not just the size.
    const QByteArray before = [&] {
        QFile r(path);
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();
    EXPECT_THROW(ModelFactory::upgradeModel(path), DbError);
    QFile r(path);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), before);
}

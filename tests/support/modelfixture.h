#pragma once

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QFile>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace zerv::test {

// A new, empty model opened as the program's session, private settings (auditing on) and
// scripted message boxes, with helpers that add rows and read them back. Fixtures derive from it
// and add their rows after its SetUp.
struct OpenModelFixture : ::testing::Test
{
    void SetUp() override
    {
        Settings::setValue("Data", "UseAudit", "True");
        path = folder.filePath("zerv_T.mdb");
        ModelFactory::createModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
    }
    void TearDown() override
    {
        session().closeDatabase();
        session().setEditAllowed(true);
    }

    Database &db() { return *session().dbModel; }
    // Adds a row of those values; returns its row key.
    qint64 add(const QString &table, const QVariantMap &values)
    {
        QStringList names, marks;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << '"' + it.key() + '"';
            marks << "?";
            params << it.value();
        }
        db().exec("INSERT INTO \"" + table + "\" (" + names.join(',') + ") VALUES (" + marks.join(',') + ")", params);
        return db().scalar("SELECT last_insert_rowid()").toLongLong();
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
    // The audit rows: "operation recordkey".
    QStringList audit()
    {
        QStringList out;
        for (const QVariantList &r : db().rows("SELECT operation, recordkey FROM tblAuditTrail ORDER BY _rowid_"))
            out << r.at(0).toString() + ' ' + r.at(1).toString();
        return out;
    }

    TestFolder folder;
    ScriptedMessages msgs;
    QString path;
};

// Opens a writable copy of the sample model, kept in the folder, as the program's session with
// auditing on; returns its path.
inline QString openSampleModelCopy(const TestFolder &folder)
{
    Settings::setValue("Data", "UseAudit", "True");
    const QString path = folder.filePath("zerv_SampleandSons.mdb");
    if (!QFile::copy(sampleModelPath(), path))
        throw DbError("The sample model could not be copied.");
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    session().openDatabase(path);
    session().setEditAllowed(true);
    return path;
}

} // namespace zerv::test

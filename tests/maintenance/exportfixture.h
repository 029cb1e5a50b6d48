#pragma once

#include "support/sessionfixture.h"

#include "maintenance/modelexport.h"

#include <QDir>
#include <QVariantMap>

namespace zerv::test {

// An open model (tables opened as they are, no tidy-up) and the export folder of the test's
// program folder.
class ExportTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        modelPath = newModel("zerv_Export.mdb", QString());
        session().openDatabase(modelPath);
    }

    Database &db() { return *session().dbModel; }

    void add(const QString &table, const QVariantMap &values)
    {
        QStringList columns;
        QStringList marks;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << '"' + it.key() + '"';
            marks << "?";
            params << it.value();
        }
        db().exec(QString("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", ")),
                  params);
    }

    QString exportNow(bool includeHead = false, const QString &name = "zerv_test.mdb")
    {
        return ModelExport::exportChanges(ModelExport::exportFolder(), name, includeHead);
    }

    // The fields of every row of the export's table, in the order written, joined by "|" (null "~").
    static QStringList rowsOf(const QString &exportPath, const QString &table, const QStringList &fields)
    {
        Database exported(exportPath, Database::OpenMode::ReadOnly);
        QStringList terms;
        for (const QString &f : fields)
            terms << QString("coalesce(\"%1\", '~')").arg(f);
        QStringList out;
        for (const QVariantList &row :
             exported.rows(QString("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(terms.join(" || '|' || "), table)))
            out << row.value(0).toString();
        return out;
    }

    // Every file in the export folder, hidden ones included.
    static QStringList exportFolderFiles()
    {
        return QDir(ModelExport::exportFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    QString modelPath;
};

} // namespace zerv::test

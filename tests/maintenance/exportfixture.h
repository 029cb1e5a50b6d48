#pragma once

#include "support/modelfixture.h"
#include "support/sessionfixture.h"

#include "maintenance/modelexport.h"

#include <QDir>

#include <memory>

namespace zerv::test {

// An open model (its tables opened as they are, no tidy-up) named as the session's model, in a
// program folder of its own that holds the export folder.
struct ExportTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        program = std::make_unique<TestProgramFolder>(folder.path());
        session().strModelPath = path;
        session().view = &view;
    }
    void TearDown() override
    {
        OpenModelFixture::TearDown();
        session().view = nullptr;
        session().strModelPath = kNoDefaultFileMarker;
        session().boolModelOpen = 0;
        program.reset();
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

    std::unique_ptr<TestProgramFolder> program;
    RecordingView view;
};

} // namespace zerv::test

// Another running copy of the program, a second process, has a model open while this copy reaches
// the same file by another path or under another name.

#include "support/modelfixture.h"
#include "support/sessionfixture.h"

#include "kpi/kpistore.h"
#include "organisation/departmentstore.h"
#include "platform/modelfilelock.h"
#include "processes/processmeasurestore.h"
#include "processes/processstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace zerv;
using zerv::test::SessionTest;

// A symbolic link to the model file, or to its folder, is the same model: while the other copy has
// it open by one path, a compaction by the other is refused and the file left as it was, and the
// question whether another copy holds it says so; once that copy has ended, the compaction runs and
// no lock file is left on either side.
TEST_F(SessionTest, ACompactionThroughASymbolicLinkWaitsForTheCopyThatHasTheModelOpen)
{
    const QString model = newModel("zerv_Held.mdb");
    const QString elsewhere = folder.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString fileLink = QDir(elsewhere).filePath("zerv_Link.mdb");
    ASSERT_TRUE(QFile::link(model, fileLink));
    const QString folderLink = folder.filePath("linked");
    ASSERT_TRUE(QFile::link(folder.path(), folderLink));
    const QString throughFolder = QDir(folderLink).filePath("zerv_Held.mdb");

    const struct
    {
        const char *name;
        QString opened;
        QString compacted;
    } cases[] = {
        {"link to the file", model, fileLink},
        {"link to the folder", model, throughFolder},
        {"opened through the link", fileLink, model},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QProcess> otherCopy = test::startHaltedWriter({"open", Settings::folder(), c.opened});
        ASSERT_TRUE(otherCopy);
        EXPECT_TRUE(ModelFileLock::heldByOthers(c.compacted));
        const QByteArray before = test::fileBytes(model);
        EXPECT_EQ(compactModelFile(c.compacted), CompactResult::InUse);
        EXPECT_TRUE(test::fileBytes(model) == before);

        otherCopy->kill();
        otherCopy->waitForFinished(10000);
        EXPECT_FALSE(ModelFileLock::heldByOthers(c.compacted));
        EXPECT_EQ(compactModelFile(c.compacted), CompactResult::Compacted);
        for (const QString &lockFolder : {folder.path(), elsewhere})
            EXPECT_TRUE(QDir(lockFolder).entryList({"*.ldb"}, QDir::Files | QDir::Hidden).isEmpty()) << lockFolder.toStdString();
    }
}

using AddsBesideAnotherCopy = zerv::test::OpenModelFixture;

// Another copy adds a name while this one waits for the model's write lock: every add checks the
// name once it holds the lock, and refuses it.
TEST_F(AddsBesideAnotherCopy, EveryAddChecksTheNameOnceItHoldsTheWriteLock)
{
    const struct
    {
        const char *what;
        const char *table;
        const char *field;
        std::function<void()> add;
    } cases[] = {
        {"KPI", "kpis", "Name", [] { KpiStore::addKpi("forecast", {}, "f"); }},
        {"department", "departments", "dept_title", [] { DepartmentStore::addDepartment("forecast", {}, "f"); }},
        {"process",
         "process",
         "process_name",
         [] {
             ProcessEdit edit;
             edit.name = "forecast";
             ProcessStore::addProcess(edit, "f");
         }},
        {"process from its measures", "process", "process_name", [] { ProcessMeasureStore::addProcess("forecast", {}, "f"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QString("DELETE FROM %1").arg(c.table));
        std::atomic<bool> holding = false;
        std::thread other([&] {
            Database copy(path, Database::OpenMode::ReadWrite);
            copy.exec("BEGIN IMMEDIATE");
            copy.exec(QString("INSERT INTO %1 (%2, recstate) VALUES ('Forecast', 'A')").arg(c.table, c.field));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            copy.exec("COMMIT");
        });
        while (!holding)
            std::this_thread::yield();
        try {
            c.add();
            ADD_FAILURE() << "added beside the other copy's Forecast";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains("already exists")) << e.message().toStdString();
        }
        other.join();
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1 WHERE %2 = 'Forecast' COLLATE NOCASE").arg(c.table, c.field)), 1);
    }
    EXPECT_TRUE(audit().isEmpty());
}

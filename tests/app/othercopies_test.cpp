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
#include <unistd.h>

using namespace zerv;
using zerv::test::SessionTest;

// A symbolic link to the model file, or to its folder, another name of the file itself (a second
// hard link, the file mounted over another) is the same model: while the other copy has it open by
// one path, a compaction by the other is refused and the file left as it was, a roll back cannot
// hold it alone, and the question whether another copy holds it says so; once that copy has ended,
// the compaction runs and no lock file is left on either side.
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
    const QString hardLink = QDir(elsewhere).filePath("zerv_Other.mdb");
    ASSERT_EQ(::link(QFile::encodeName(model).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString mountedAt = QDir(elsewhere).filePath("zerv_Mounted.mdb");
    {
        QFile empty(mountedAt);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }

    const struct
    {
        const char *name;
        QString opened;
        QString compacted;
        QString boundOver; // the other copy opens it through the file mounted over this one
    } cases[] = {
        {"link to the file", model, fileLink, {}},
        {"link to the folder", model, throughFolder, {}},
        {"opened through the link", fileLink, model, {}},
        {"another name of the file", hardLink, model, {}},
        {"compacted by another name of the file", model, hardLink, {}},
        {"the file mounted over another", model, model, mountedAt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.boundOver.isEmpty() && geteuid() != 0)
            continue; // only root may mount the file over another
        QStringList args{"open", Settings::folder(), c.opened};
        if (!c.boundOver.isEmpty())
            args << c.boundOver;
        std::unique_ptr<QProcess> otherCopy = test::startHaltedWriter(args);
        ASSERT_TRUE(otherCopy);
        EXPECT_TRUE(ModelFileLock::heldByOthers(c.compacted));
        const QByteArray before = test::fileBytes(model);
        EXPECT_EQ(compactModelFile(c.compacted), CompactResult::InUse);
        EXPECT_TRUE(test::fileBytes(model) == before);
        {
            ModelFileLock rollingBack;
            ASSERT_TRUE(rollingBack.acquire(c.compacted, ModelFileLock::Mode::Shared));
            EXPECT_TRUE(rollingBack.othersHold());
            EXPECT_FALSE(rollingBack.holdAlone());
        }

        otherCopy->kill();
        otherCopy->waitForFinished(10000);
        EXPECT_FALSE(ModelFileLock::heldByOthers(c.compacted));
        EXPECT_EQ(compactModelFile(c.compacted), CompactResult::Compacted);
        // A copy that is killed leaves its lock file, which the next holder by that name takes away.
        const QString killedCopys = ModelFileLock::lockFilePath(c.boundOver.isEmpty() ? c.opened : c.boundOver);
        for (const QString &lockFolder : {folder.path(), elsewhere}) {
            for (const QString &left : QDir(lockFolder).entryList({"*.ldb"}, QDir::Files | QDir::Hidden))
                EXPECT_EQ(QDir(lockFolder).filePath(left), killedCopys);
        }
        QFile::remove(killedCopys);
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
        {"process", "process", "process_name",
         [] {
             ProcessEdit edit;
             edit.name = "forecast";
             ProcessStore::addProcess(edit, "f");
         }},
        {"process from its measures", "process", "process_name",
         [] { ProcessMeasureStore::addProcess("forecast", {}, "f"); }},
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
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1 WHERE %2 = 'Forecast' COLLATE NOCASE").arg(c.table, c.field)),
                  1);
    }
    EXPECT_TRUE(audit().isEmpty());
}

// Another running copy of the program, a second process, has a model open while this copy reaches
// the same file by another path or under another name.

#include "support/sessionfixture.h"

#include "platform/modelfilelock.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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

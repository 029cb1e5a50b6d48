// Another running copy of the program, a second process, has a model open while this copy reaches
// the same file by another path or under another name.

#include "support/sessionfixture.h"

#include "platform/modelfilelock.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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

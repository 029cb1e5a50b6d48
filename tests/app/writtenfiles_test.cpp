#include "app/startup.h"
#include "maintenance/modelexport.h"
#include "model/modelfactory.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/textprinter.h"
#include "platform/wholefile.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace zerv;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Two copies killed in the middle of their work, one printing a report over a good one and one
// exporting: the good report stays whole under its name, and the next start of the program takes
// away what they left, but nothing while they still run.
TEST(WrittenFilesTest, TheOldReportStaysWholeAndTheNextStartRemovesWhatTheKilledWritesLeft)
{
    test::TestFolder folder;
    test::TestProgramFolder program(folder.filePath("program"));
    const QString reports = folder.filePath("reports");
    ASSERT_TRUE(QDir().mkpath(reports));
    const QString report = QDir(reports).filePath("catalogue.pdf");
    ASSERT_TRUE(TextPrinter("Catalogue", "The good report").printToPdf(report));
    const QByteArray good = test::fileBytes(report);
    ASSERT_TRUE(good.startsWith("%PDF-"));

    const QString model = folder.filePath("zerv_Killed.mdb");
    ModelFactory::createModel(model);
    {
        Database db(model, Database::OpenMode::ReadWrite);
        for (int i = 0; i < 200; ++i)
            db.exec("INSERT INTO departments (dept_title, recstate) VALUES (?, 'A')", {QString("Dept %1").arg(i)});
    }
    const QString exports = QDir(program.path()).filePath("ExportBU");

    auto printing = test::startHaltedWriter({"print", Settings::folder(), report});
    ASSERT_TRUE(printing);
    auto exporting = test::startHaltedWriter({"export", Settings::folder(), program.path(), model});
    ASSERT_TRUE(exporting);

    // Under way: the report still stands as it was, the new one grows under a private name.
    const QStringList printLeft = filesIn(reports);
    ASSERT_EQ(printLeft.size(), 2) << printLeft.join(", ").toStdString();
    EXPECT_EQ(printLeft.last(), "catalogue.pdf");
    EXPECT_TRUE(WholeFile::isPrivateName(printLeft.first())) << printLeft.first().toStdString();
    EXPECT_GT(QFileInfo(QDir(reports).filePath(printLeft.first())).size(), 0);
    const QStringList exportLeft = filesIn(exports);
    EXPECT_EQ(exportLeft, (QStringList{".zerv_killed.mdb.exporting1", ".zerv_killed.mdb.exporting1-journal"}));

    // A start while they run leaves their files alone.
    removeWhatKilledWritesLeft();
    EXPECT_EQ(filesIn(reports), printLeft);
    EXPECT_EQ(filesIn(exports), exportLeft);

    for (QProcess *child : {printing.get(), exporting.get()}) {
        child->kill();
        ASSERT_TRUE(child->waitForFinished(10000));
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(filesIn(reports), printLeft);
    EXPECT_EQ(filesIn(exports), exportLeft);
    EXPECT_EQ(test::fileBytes(report), good);

    removeWhatKilledWritesLeft();
    EXPECT_EQ(filesIn(reports), QStringList{"catalogue.pdf"});
    EXPECT_EQ(test::fileBytes(report), good);
    EXPECT_EQ(filesIn(exports), QStringList{});
    EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
}

// Another user's export still running in the shared export folder, its files readable by him alone:
// this user's start leaves them, for no note of his names them (and their locks cannot be asked);
// the other user's own next start takes them away once he was killed.
TEST(WrittenFilesTest, AStartLeavesAnotherUsersExportThatIsStillRunning)
{
    test::TestFolder folder;
    test::TestProgramFolder program(folder.filePath("program"));
    const QString exports = QDir(program.path()).filePath("ExportBU");
    ASSERT_TRUE(QDir().mkpath(exports));
    // Shared: every user goes through the folders and makes his files in the export folder.
    for (const QString &path : {folder.path(), program.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(exports).constData(), 0777), 0);
    const QString model = folder.filePath("zerv_Theirs.mdb");
    ModelFactory::createModel(model);
    {
        Database db(model, Database::OpenMode::ReadWrite);
        for (int i = 0; i < 200; ++i)
            db.exec("INSERT INTO departments (dept_title, recstate) VALUES (?, 'A')", {QString("Dept %1").arg(i)});
    }
    const QString theirSettings = folder.filePath("their settings");
    ASSERT_TRUE(QDir().mkpath(theirSettings));
    auto theirs = test::startHaltedWriter({"export", theirSettings, program.path(), model}, true);
    ASSERT_TRUE(theirs);
    const QStringList running = filesIn(exports);
    ASSERT_EQ(running, (QStringList{".zerv_killed.mdb.exporting1", ".zerv_killed.mdb.exporting1-journal"}));

    {
        // Run by root, this user is another; else his own files are made unreadable to him.
        test::AsAnotherUser us;
        const auto shut = [&](mode_t mode) {
            if (!us.active()) {
                for (const QString &name : running)
                    ::chmod(QFile::encodeName(QDir(exports).filePath(name)).constData(), mode);
            }
        };
        shut(0);
        removeWhatKilledWritesLeft();
        EXPECT_EQ(filesIn(exports), running);
        shut(0600);
    }

    theirs->kill();
    ASSERT_TRUE(theirs->waitForFinished(10000));
    removeWhatKilledWritesLeft();
    EXPECT_EQ(filesIn(exports), running);
    Settings::useFolder(theirSettings);
    removeWhatKilledWritesLeft();
    EXPECT_EQ(filesIn(exports), QStringList{});
}

// A report printed over another on a full disk: the print says the disk is full, the old report
// stands as it was and nothing is left beside it. The full disk is a small one of the helper's own,
// which only a user who may mount one can make.
TEST(WrittenFilesTest, APrintOnAFullDiskSaysSoAndLeavesTheOldReport)
{
    test::TestFolder folder;
    const QString disk = folder.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    QProcess child;
    child.start(QDir(QCoreApplication::applicationDirPath()).filePath("haltedwriter"),
                {"fulldisk", Settings::folder(), disk});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    if (out.trimmed() == "skip")
        GTEST_SKIP() << "no small disk can be made here";
    const QString report = QDir(disk).filePath("report.pdf");
    EXPECT_EQ(out, "printed 0\nwhy the file \"" + QDir::toNativeSeparators(report)
                       + "\" could not be written: the disk is full.\nsame 1\nfiles filler report.pdf\n");
    EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
}

// A file of two names is written over in place. A copy killed in the middle of that leaves it part
// new and part old: the next start finishes the copy from the complete new content it kept, and
// takes that away only once the file is whole; a start that cannot write it whole keeps it for the
// next. A start while the copy runs leaves it alone, and a file that another copy has written
// since stays as that copy wrote it.
TEST(WrittenFilesTest, ACopyInPlaceThatAKillCutShortIsFinishedByTheNextStart)
{
    // Since the kill: nobody wrote the report, another copy wrote it plainly, or another copy wrote
    // it whole through the program with the same first page as the copy that was cut short.
    enum Since { Nobody, PlainWrite, WholeWrite };
    for (const Since since : {Nobody, PlainWrite, WholeWrite}) {
        SCOPED_TRACE(since == Nobody       ? "written by nobody since"
                     : since == PlainWrite ? "written by another copy since"
                                           : "written whole by another copy since");
        test::TestFolder folder;
        const QString reports = folder.filePath("reports");
        ASSERT_TRUE(QDir().mkpath(reports));
        const QString report = QDir(reports).filePath("report.pdf");
        const QString second = QDir(reports).filePath("copy.pdf");
        const QByteArray old(200 * 1024, 'o');
        QByteArray fresh(1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < fresh.size(); ++i)
            fresh[i] = char('a' + i % 23);
        for (const auto &[path, content] : {std::pair{report, old}, std::pair{folder.filePath("new content"), fresh}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(content), content.size());
        }
        ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(second).constData()), 0);

        auto writing = test::startHaltedWriter({"inplace", Settings::folder(), report, folder.filePath("new content")});
        ASSERT_TRUE(writing);
        const QByteArray cut = test::fileBytes(report);
        EXPECT_NE(cut, old);
        EXPECT_NE(cut, fresh);
        removeWhatKilledWritesLeft();
        EXPECT_EQ(test::fileBytes(report), cut);
        writing->kill();
        ASSERT_TRUE(writing->waitForFinished(10000));
        EXPECT_EQ(test::fileBytes(report), cut);

        QByteArray expected = fresh;
        if (since == PlainWrite) {
            expected = "the other copy's report";
            QFile file(report);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(expected);
        } else if (since == WholeWrite) {
            expected = fresh.left(8192) + "and the other copy's ending";
            WholeFile other(second);
            ASSERT_TRUE(other.isOpen());
            QFile file(other.privatePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(expected), expected.size());
            file.close();
            ASSERT_TRUE(other.commit()) << other.error().toStdString();
        } else {
            // No file of this process may grow past 300 KiB: the copy cannot be finished.
            rlimit before{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
            const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = before;
            small.rlim_cur = 300 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            removeWhatKilledWritesLeft();
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, oldSignal);
            EXPECT_EQ(filesIn(WholeFile::notesFolder()).size(), 1);
            EXPECT_EQ(filesIn(reports).size(), 3);
        }

        removeWhatKilledWritesLeft();
        EXPECT_EQ(test::fileBytes(report), expected);
        EXPECT_EQ(test::fileBytes(second), expected);
        struct stat one = {}, other = {};
        ASSERT_EQ(::stat(QFile::encodeName(report).constData(), &one), 0);
        ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &other), 0);
        EXPECT_EQ(one.st_ino, other.st_ino);
        EXPECT_EQ(filesIn(reports), (QStringList{"copy.pdf", "report.pdf"}));
        EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
    }
}

// A copy in place cut at any byte (inside the first block, further on, after a few blocks) is
// finished by the next start only while the file is exactly what the copy left. A newer file that
// another user wrote there since stays: written in place over the same file with the same
// beginning as the new content (reports of one program share their heads), or put there under the
// name holding the very bytes the cut left.
TEST(WrittenFilesTest, ACopyInPlaceIsFinishedOnlyOverWhatTheCopyLeft)
{
    enum Since { Nobody, InPlace, PutThere };
    const QByteArray old(200 * 1024, 'o');
    QByteArray fresh(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < fresh.size(); ++i)
        fresh[i] = char('a' + i % 23);
    const QByteArray newer = fresh.left(4096) + QByteArray(300 * 1024, 'n');
    for (const char *cutAt : {"1000", "5000", "300000", ""}) {
        for (const Since since : {Nobody, InPlace, PutThere}) {
            SCOPED_TRACE(std::string("cut at ") + (*cutAt ? cutAt : "a few blocks")
                         + (since == Nobody    ? ", written by nobody since"
                            : since == InPlace ? ", written over in place since"
                                               : ", another file put there since"));
            test::TestFolder folder;
            const QString reports = folder.filePath("reports");
            ASSERT_TRUE(QDir().mkpath(reports));
            const QString report = QDir(reports).filePath("report.pdf");
            const QString second = QDir(reports).filePath("copy.pdf");
            for (const auto &[path, content] : {std::pair{report, old}, std::pair{folder.filePath("new"), fresh}}) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(content), content.size());
            }
            ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(second).constData()), 0);
            QStringList args{"inplace", Settings::folder(), report, folder.filePath("new")};
            if (*cutAt)
                args << cutAt;
            auto writing = test::startHaltedWriter(args);
            ASSERT_TRUE(writing);
            writing->kill();
            ASSERT_TRUE(writing->waitForFinished(10000));
            const QByteArray cut = test::fileBytes(report);
            if (*cutAt) {
                EXPECT_EQ(cut, fresh.left(QByteArray(cutAt).toInt()));
            }

            QByteArray expected = fresh;
            if (since == InPlace) {
                expected = newer;
                QFile file(report);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(file.write(newer), newer.size());
            } else if (since == PutThere) {
                expected = cut;
                const QString theirs = QDir(reports).filePath("theirs");
                QFile file(theirs);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(cut), cut.size());
                file.close();
                ASSERT_EQ(std::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(report).constData()), 0);
            }
            removeWhatKilledWritesLeft();
            EXPECT_TRUE(test::fileBytes(report) == expected);
            if (since != PutThere) {
                EXPECT_TRUE(test::fileBytes(second) == expected);
            }
            EXPECT_EQ(filesIn(reports), (QStringList{"copy.pdf", "report.pdf"}));
            EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
        }
    }
}

// A copy killed while it writes its settings leaves the store's temporary file beside it; the next
// start takes it away, unless a running copy is writing the store (it holds the store's lock), and
// leaves every other file of the folder.
TEST(WrittenFilesTest, TheNextStartRemovesTheTemporaryFileOfASettingsWriteThatAKillCutShort)
{
    test::TestFolder folder;
    const QString settings = Settings::folder();
    QProcess child;
    child.start(QDir(QCoreApplication::applicationDirPath()).filePath("haltedwriter"),
                {"settings", settings, "/models/zerv_Killed.mdb"});
    ASSERT_TRUE(child.waitForFinished(60000));
    if (child.exitStatus() == QProcess::NormalExit && child.readAllStandardOutput().trimmed() == "skip")
        GTEST_SKIP() << "the write cannot be killed at the moment it puts its file in place here";
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QStringList left = QDir(settings).entryList({"ZERV.ini.??????"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(test::fileBytes(QDir(settings).filePath(left.first())).contains("zerv_Killed.mdb"));
    for (const char *other : {"ZERV.ini.bak", "HalvernApp.ini"}) {
        QFile file(QDir(settings).filePath(other));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        QLockFile runningCopy(QDir(settings).filePath("ZERV.ini.lock"));
        ASSERT_TRUE(runningCopy.tryLock(0));
        removeWhatKilledWritesLeft();
        EXPECT_TRUE(QFileInfo::exists(QDir(settings).filePath(left.first())));
    }
    removeWhatKilledWritesLeft();
    EXPECT_EQ(QDir(settings).entryList({"ZERV.ini.*", "HalvernApp.ini*"}, QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"HalvernApp.ini", "ZERV.ini.bak"}));
    EXPECT_EQ(Settings::value("Data", "datapath", "none"), "none");
}

// A file written over in place on a disk that can reserve no room ahead: the free space is asked
// first, and a disk too full for the new content leaves the old one whole.
TEST(WrittenFilesTest, ACopyInPlaceOnAFullDiskThatReservesNoRoomLeavesTheOldContent)
{
    test::TestFolder folder;
    const QString disk = folder.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    QProcess child;
    child.start(QDir(QCoreApplication::applicationDirPath()).filePath("haltedwriter"),
                {"fullinplace", Settings::folder(), disk});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    if (out.trimmed() == "skip")
        GTEST_SKIP() << "no small disk that reserves no room can be made here";
    EXPECT_EQ(out,
              "committed 0\nwhy the file \"" + QDir::toNativeSeparators(QDir(disk).filePath("report.pdf"))
                  + "\" could not be written: No space left on device.\nsame 1\nfiles copy.pdf filler report.pdf\n");
    EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
}

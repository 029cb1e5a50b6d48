#include "platform/wholefile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zerv;

namespace {

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// A print that fails, writes nothing or is cut short (the printer does not say so) leaves the file that stood there as it was, and
// nothing beside it; while it runs the old file stands under the name.
TEST(WholeFileTest, AFailedOrEmptyPrintLeavesTheOldFileAsItWas)
{
    struct Case
    {
        const char *name;
        bool succeeds;
        QByteArray writes;
        const char *why;
    };
    for (const Case &c : {Case{"fails", false, "%PDF-1.4 half a report", ""},
                          Case{"writes nothing", true, "", "nothing was written to it"},
                          Case{"is cut short", true, "%PDF-1.4 half a report", "could not be written whole"}}) {
        test::TestFolder folder;
        const QString target = folder.filePath("report.pdf");
        write(target, "old report");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        QString why;
        const bool printed = printWhole(
            printer,
            [&] {
                EXPECT_NE(printer.outputFileName(), target) << c.name;
                EXPECT_EQ(test::fileBytes(target), "old report") << c.name;
                if (!c.writes.isEmpty())
                    write(printer.outputFileName(), c.writes);
                return c.succeeds;
            },
            &why);
        EXPECT_FALSE(printed) << c.name;
        EXPECT_TRUE(why.contains(c.why)) << c.name << ": " << why.toStdString();
        EXPECT_EQ(printer.outputFileName(), target) << c.name;
        EXPECT_EQ(test::fileBytes(target), "old report") << c.name;
        EXPECT_EQ(filesIn(folder.path()), QStringList{"report.pdf"}) << c.name;
        EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{}) << c.name;
    }
}

// The chosen name may be a link: the link stays and the file it points to is replaced, keeping its
// permissions.
TEST(WholeFileTest, AWholeFileReplacesWhatALinkPointsToWithItsPermissions)
{
    test::TestFolder folder;
    const QString real = folder.filePath("real.pdf");
    const QString link = folder.filePath("link.pdf");
    write(real, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(real, link));

    WholeFile file(link);
    ASSERT_TRUE(file.isOpen()) << file.error().toStdString();
    write(file.privatePath(), "new");
    ASSERT_TRUE(file.commit()) << file.error().toStdString();

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::fileBytes(real), "new");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(filesIn(folder.path()), (QStringList{"link.pdf", "real.pdf"}));
}

// The clean-up takes only its own private files: a note that names any other file goes alone.
TEST(WholeFileTest, TheCleanUpLeavesAFileOfAnotherName)
{
    test::TestFolder folder;
    const QString report = folder.filePath("report.pdf");
    write(report, "a report");
    ASSERT_TRUE(QDir().mkpath(WholeFile::notesFolder()));
    write(QDir(WholeFile::notesFolder()).filePath("1-1"), report.toUtf8());

    WholeFile::removeLeftovers();
    EXPECT_EQ(test::fileBytes(report), "a report");
    EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
}

// A file that must take a name nobody has never replaces a file that took the name while it was
// written: that one stays as it is, and nothing of the new one is left.
TEST(WholeFileTest, ANewFileNeverReplacesOneThatTookItsNameMeanwhile)
{
    test::TestFolder folder;
    const QString target = folder.filePath("snapshot.mdb");
    {
        WholeFile file(target);
        ASSERT_TRUE(file.isOpen()) << file.error().toStdString();
        write(file.privatePath(), "ours");
        write(target, "theirs");
        EXPECT_FALSE(file.commitAsNew());
        EXPECT_TRUE(file.nameTaken());
    }
    EXPECT_EQ(test::fileBytes(target), "theirs");
    EXPECT_EQ(filesIn(folder.path()), QStringList{"snapshot.mdb"});
    EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
}

namespace {

struct FileState
{
    bool exists = false;
    ino_t inode = 0;
    nlink_t names = 0;
    unsigned mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

FileState stateOf(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, st.st_ino, st.st_nlink, unsigned(st.st_mode & 07777), st.st_uid, st.st_gid};
}

void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The private files of this process left in the temporary folder.
QStringList ownLeftoversInTemp()
{
    const QString mine = QStringLiteral(".writing%1-").arg(getpid());
    QStringList left;
    for (const QString &name : filesIn(QDir::tempPath())) {
        if (WholeFile::isPrivateName(name) && name.contains(mine))
            left << name;
    }
    return left;
}

} // namespace

// Where a plain write over the file printed, a print does, and keeps what that kept: a link stays a
// link, a file of two names keeps both, the owner and the permissions stay, and the new PDF stands
// under the name. A file the user may not write is refused as a plain write refuses it. The cases
// printed by another user, and those that need a colleague's file, are tried only by root.
TEST(WholeFileTest, APrintKeepsWhatAPlainWriteKept)
{
    const QByteArray pdf = "%PDF-1.4 the new report\n%%EOF\n";
    struct Case
    {
        const char *name;
        // Makes the files in the folder; answers the name printed to.
        std::function<QString(const QString &folder)> make;
        bool byAnotherUser; // printed as a colleague would (by root only; else by this user)
        bool needsRoot;     // a file of another owner
        bool inPlace;       // the file itself is written over: no other file can take its place
        const char *refused;
    };
    const auto plain = [](const QString &path, mode_t mode) {
        write(path, "old report");
        setMode(path, mode);
    };
    const Case cases[] = {
        {"a writable file in a folder the user may not write",
         [&](const QString &folder) {
             const QString shut = QDir(folder).filePath("shut");
             QDir().mkpath(shut);
             plain(QDir(shut).filePath("report.pdf"), 0666);
             setMode(shut, 0555);
             return QDir(shut).filePath("report.pdf");
         },
         true, false, true, nullptr},
        {"a name of 244 characters",
         [&](const QString &folder) {
             const QString path = QDir(folder).filePath(QString(240, 'r') + ".pdf");
             plain(path, 0640);
             return path;
         },
         false, false, false, nullptr},
        {"a link to a file not there yet",
         [](const QString &folder) {
             const QString link = QDir(folder).filePath("link.pdf");
             EXPECT_EQ(::symlink("report.pdf", QFile::encodeName(link).constData()), 0);
             return link;
         },
         false, false, false, nullptr},
        {"a file of two names",
         [&](const QString &folder) {
             const QString path = QDir(folder).filePath("report.pdf");
             plain(path, 0640);
             EXPECT_EQ(::link(QFile::encodeName(path).constData(),
                              QFile::encodeName(QDir(folder).filePath("copy.pdf")).constData()),
                       0);
             return path;
         },
         false, false, true, nullptr},
        {"a colleague's file, printed by root",
         [&](const QString &folder) {
             const QString path = QDir(folder).filePath("report.pdf");
             plain(path, 0640);
             EXPECT_EQ(::chown(QFile::encodeName(path).constData(), test::AsAnotherUser::kUser,
                               test::AsAnotherUser::kUser),
                       0);
             return path;
         },
         false, true, false, nullptr},
        {"a colleague's file in a shared folder",
         [&](const QString &folder) {
             setMode(folder, 01777);
             const QString path = QDir(folder).filePath("report.pdf");
             plain(path, 0666);
             return path;
         },
         true, true, true, nullptr},
        {"a file the user may not write",
         [&](const QString &folder) {
             const QString path = QDir(folder).filePath("report.pdf");
             plain(path, 0444);
             return path;
         },
         true, false, false, "Permission denied"},
    };
    const bool root = geteuid() == 0;
    for (const Case &c : cases) {
        if (c.needsRoot && !root)
            continue;
        SCOPED_TRACE(c.name);
        test::TestFolder test;
        const QString folder = test.filePath("reports");
        ASSERT_TRUE(QDir().mkpath(folder));
        setMode(test.path(), 0755);
        setMode(folder, 0777);
        const QString target = c.make(folder);
        const QString file = QFileInfo(target).isSymLink() ? QFileInfo(target).symLinkTarget() : target;
        const FileState before = stateOf(file);
        const QStringList names = filesIn(QFileInfo(target).absolutePath());
        const QByteArray old = test::fileBytes(file);

        bool printed = false;
        QString why;
        {
            std::unique_ptr<test::AsAnotherUser> colleague;
            if (c.byAnotherUser)
                colleague = std::make_unique<test::AsAnotherUser>();
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            printed = printWhole(
                printer,
                [&] {
                    EXPECT_EQ(test::fileBytes(file), old); // the old file stands whole while the new is written
                    write(printer.outputFileName(), pdf);
                    return true;
                },
                &why);
        }

        if (c.refused) {
            EXPECT_FALSE(printed);
            EXPECT_TRUE(why.contains(c.refused)) << why.toStdString();
            EXPECT_EQ(test::fileBytes(file), old);
        } else {
            EXPECT_TRUE(printed) << why.toStdString();
            EXPECT_EQ(test::fileBytes(target), pdf);
        }
        const FileState after = stateOf(file);
        EXPECT_TRUE(after.exists);
        if (before.exists) {
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(after.names, before.names);
        }
        if (c.inPlace) {
            EXPECT_EQ(after.inode, before.inode);
        }
        if (before.names > 1) {
            EXPECT_EQ(test::fileBytes(QDir(folder).filePath("copy.pdf")), pdf);
        }
        if (QFileInfo(target).fileName() == "link.pdf") {
            EXPECT_TRUE(QFileInfo(target).isSymLink());
            EXPECT_EQ(test::fileBytes(QDir(folder).filePath("report.pdf")), pdf);
        }
        // Nothing is left beside it, nor in the temporary folder.
        const QStringList expected = before.exists ? names : QStringList(names) << QFileInfo(file).fileName();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        EXPECT_EQ(filesIn(QFileInfo(target).absolutePath()), sortedExpected);
        EXPECT_EQ(ownLeftoversInTemp(), QStringList{});
        EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
        setMode(QFileInfo(target).absolutePath(), 0755);
    }
}

// The note naming a private file is on the disk before the file is made, so that a kill between
// them leaves a note naming nothing, never a file no note names; the file the note names is the one
// made.
TEST(WholeFileTest, TheNoteIsWrittenBeforeThePrivateFileIsMade)
{
    test::TestFolder folder;
    const QString notes = WholeFile::notesFolder();
    ASSERT_TRUE(QDir().mkpath(notes));
    // One queue for both folders: it holds their events in the order they happened.
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    const int notesWatch = inotify_add_watch(events, QFile::encodeName(notes).constData(), IN_CLOSE_WRITE);
    const int reportsWatch = inotify_add_watch(events, QFile::encodeName(folder.path()).constData(), IN_CREATE);
    ASSERT_GE(notesWatch, 0);
    ASSERT_GE(reportsWatch, 0);
    QString made;
    {
        WholeFile file(folder.filePath("report.pdf"));
        ASSERT_TRUE(file.isOpen()) << file.error().toStdString();
        made = QFileInfo(file.privatePath()).fileName();
        const QStringList written = filesIn(notes);
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(test::fileBytes(QDir(notes).filePath(written.first())), file.privatePath().toUtf8());
    }
    QStringList seen;
    alignas(struct inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(events, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(at);
            const QString name = QFile::decodeName(event->name);
            seen << (event->wd == notesWatch ? "note written" : name == made ? "file made" : "other " + name);
            at += sizeof(struct inotify_event) + event->len;
        }
    }
    ::close(events);
    EXPECT_EQ(seen, (QStringList{"note written", "file made"}));
    EXPECT_EQ(filesIn(notes), QStringList{});
}

// A link in a sticky folder anyone may write (such as /tmp) is followed only where the system's
// guard for shared folders would let an open follow it: this user's own link, or one of the
// folder's owner. A link another user planted there under the name printed to, or on the way to
// it, is refused by name and nothing is written where it points; elsewhere links are followed.
// Links of another owner can be made by root only.
TEST(WholeFileTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    const uid_t other = test::AsAnotherUser::kUser;
    struct Case
    {
        const char *name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool victimThere; // the file the link points to is there already
        bool onTheWay;    // the link is a folder on the way to the name printed to
        bool refused;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", 01777, 0, other, true, false, true},
        {"another user's link to a file not there yet", 01777, 0, other, false, false, true},
        {"another user's link to a folder on the way", 01777, 0, other, true, true, true},
        {"this user's own link in a shared folder", 01777, 0, 0, true, false, false},
        {"the shared folder's owner's link", 01777, other, other, true, false, false},
        {"another user's link in a folder that is not sticky", 0777, 0, other, true, false, false},
    };
    const QByteArray pdf = "%PDF-1.4 the report\n%%EOF\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolder test;
        const QString shared = test.filePath("shared");
        const QString theirs = test.filePath("theirs");
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(QDir().mkpath(theirs));
        setMode(test.path(), 0755);
        const QString victim = QDir(theirs).filePath("victim.pdf");
        if (c.victimThere)
            write(victim, "their file");
        const QString link = QDir(shared).filePath(c.onTheWay ? "sub" : "report.pdf");
        const QByteArray pointsTo = QFile::encodeName(c.onTheWay ? theirs : victim);
        ASSERT_EQ(::symlink(pointsTo.constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.folderOwner, c.folderOwner), 0);
        setMode(shared, c.folderMode);
        const QString printedTo = c.onTheWay ? QDir(link).filePath("victim.pdf") : link;

        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedTo);
        QString why;
        const bool printed = printWhole(
            printer,
            [&] {
                write(printer.outputFileName(), pdf);
                return true;
            },
            &why);
        EXPECT_EQ(printed, !c.refused) << why.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        if (c.refused) {
            EXPECT_TRUE(why.contains("\"" + link + "\" is a link another user made")) << why.toStdString();
            EXPECT_EQ(test::fileBytes(victim), c.victimThere ? QByteArray("their file") : QByteArray("(unreadable)"));
            EXPECT_EQ(filesIn(theirs), c.victimThere ? QStringList{"victim.pdf"} : QStringList{});
        } else {
            EXPECT_EQ(test::fileBytes(victim), pdf);
        }
        EXPECT_EQ(filesIn(WholeFile::notesFolder()), QStringList{});
        setMode(shared, 0755);
    }
}

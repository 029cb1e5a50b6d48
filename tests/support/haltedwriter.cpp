// A copy of the program's writing stopped in the middle, for tests that kill it there: it starts a
// print to a PDF file or an export, says "halted" on its output once the write is well under way,
// and waits there to be killed.
//
//   haltedwriter print <settings folder> <pdf file>
//   haltedwriter export <settings folder> <program folder> <model file>
//   haltedwriter snapshot <settings folder> <model file> <snapshot folder>
//
// It also writes a file of several names whole, halted while it copies the new content over the
// old in place: after a few blocks, or cut at the byte given (no file of it may grow past it):
//
//   haltedwriter inplace <settings folder> <file> <file holding the new content> [<byte>]
//
// It also holds a model alone, as a copy that rolls it back does, until it is killed:
//
//   haltedwriter alone <settings folder> <model file>
//
// or has it open, as any copy that works on it does, by its path or through the file mounted over
// another file (in a mount table of its own):
//
//   haltedwriter open <settings folder> <model file> [<file to mount it over>]
//
// or keeps the model file busy, as another program may, in a transaction that takes SQLite's
// exclusive lock (readers kept out too) or its write lock (readers let in):
//
//   haltedwriter busy <settings folder> <model file> exclusive|immediate
//
// It also prints a report over another on a disk that is full: on a small disk of its own, made
// over the folder and seen by no other process, gone when it ends. It answers "skip" when it may
// not make one, else what the print said, whether the old report stayed as it was, and the files
// left in the folder:
//
//   haltedwriter fulldisk <settings folder> <folder>
//
// The same on a small disk of its own where no room can be reserved ahead (as on file systems
// that cannot), with a file of two names written over in place, whose new content fits on the disk
// once but not twice; it answers what the write said, whether the old content stayed and the files
// left in the folder:
//
//   haltedwriter fullinplace <settings folder> <folder>
//
// It also writes a setting and is killed by the system as the settings store puts its written file
// in place (answering "skip" where that cannot be arranged), which leaves the store's temporary file:
//
//   haltedwriter settings <settings folder> <value>

#include "app/modelfiles.h"
#include "maintenance/modelexport.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/progresstick.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/textprinter.h"
#include "platform/wholefile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace zerv;

namespace {

[[noreturn]] void halt()
{
    std::fputs("halted\n", stdout);
    std::fflush(stdout);
    for (;;)
        pause();
}

// A disk of its own over the folder, seen by no other process: false where none may be made.
bool smallDisk(const QString &folder, const char *size)
{
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray options = QByteArray("size=") + size;
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0;
}

// From here on the system reserves no room ahead, as a file system that cannot answers.
bool reserveNoRoom()
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// From here on the process is killed as it renames a file.
bool killedAtRename()
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return 2;
    Settings::useFolder(args.at(1));

    if (args.at(0) == QLatin1String("print") && args.size() == 3) {
        // Long enough to span many pages: it halts with some of them written.
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("Line %1 of the report that is being printed\n").arg(i);
        int ticks = 0;
        ProgressTick::install([&ticks] {
            if (++ticks == 10000)
                halt();
        });
        TextPrinter("Killed Report", text).printToPdf(args.at(2));
        return 1;
    }
    if (args.at(0) == QLatin1String("export") && args.size() == 4) {
        setProgramFolder(args.at(2));
        session().openDatabase(args.at(3));
        session().strModelPath = args.at(3);
        const QString name = QStringLiteral("zerv_killed.mdb");
        const QDir folder(ModelExport::exportFolder());
        // Halts inside the export's transaction: its private file and journal are there.
        ProgressTick::install([&] {
            for (const QFileInfo &f : folder.entryInfoList(QDir::Files | QDir::Hidden))
                if (f.fileName().endsWith(QLatin1String("-journal")))
                    halt();
        });
        ModelExport::exportChanges(folder.path(), name, false);
        return 1;
    }
    if (args.at(0) == QLatin1String("snapshot") && args.size() == 4) {
        session().openDatabase(args.at(2));
        const QDir folder(args.at(3));
        // Halts once the snapshot's private file holds part of the model.
        ProgressTick::install([&] {
            for (const QFileInfo &f : folder.entryInfoList(QDir::Files | QDir::Hidden))
                if (f.fileName().startsWith(QLatin1Char('.')) && f.size() > 0)
                    halt();
        });
        ModelFiles::takeSnapshot(*session().dbModel, folder.path(), ModelFiles::kSnapshotPrefix);
        return 1;
    }
    if (args.at(0) == QLatin1String("inplace") && (args.size() == 4 || args.size() == 5)) {
        WholeFile file(args.at(2));
        if (!file.isOpen() || !writeFile(file.privatePath(), contentOf(args.at(3))))
            return 1;
        if (args.size() == 5) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit cut{args.at(4).toULongLong(), RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &cut) != 0 || file.commit())
                return 1;
            halt();
        }
        // Halts with a few blocks of the new content copied over the old.
        int ticks = 0;
        ProgressTick::install([&ticks] {
            if (++ticks == 3)
                halt();
        });
        file.commit();
        return 1;
    }
    if (args.at(0) == QLatin1String("fullinplace") && args.size() == 3) {
        if (!smallDisk(args.at(2), "1m") || !reserveNoRoom()) {
            std::puts("skip");
            return 0;
        }
        const QDir folder(args.at(2));
        const QString report = folder.filePath(QStringLiteral("report.pdf"));
        const QByteArray old(8 * 1024, 'o');
        if (!writeFile(report, old)
            || ::link(QFile::encodeName(report).constData(), QFile::encodeName(folder.filePath("copy.pdf")).constData())
                   != 0)
            return 1;
        // Filled to the last byte, then 300 KiB given back: room for the new content once.
        QFile filler(folder.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        if (!filler.resize(filler.size() - 300 * 1024))
            return 1;
        filler.close();
        bool committed = false;
        QString why;
        {
            WholeFile file(report);
            if (!file.isOpen() || !writeFile(file.privatePath(), QByteArray(200 * 1024, 'n')))
                return 1;
            committed = file.commit();
            why = file.error();
        }
        std::printf("committed %d\nwhy %s\nsame %d\nfiles %s\n", committed ? 1 : 0, why.toUtf8().constData(),
                    contentOf(report) == old ? 1 : 0,
                    folder.entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toUtf8().constData());
        return 0;
    }
    if (args.at(0) == QLatin1String("settings") && args.size() == 3) {
        // A store whose file is there already: its new content is written beside it under another name.
        Settings::setValue(QStringLiteral("Data"), QStringLiteral("Tidy Up"), QStringLiteral("False"));
        if (!killedAtRename()) {
            std::puts("skip");
            return 0;
        }
        Settings::setValue(QStringLiteral("Data"), QStringLiteral("datapath"), args.at(2));
        return 1;
    }
    if (args.at(0) == QLatin1String("alone") && args.size() == 3) {
        session().openDatabase(args.at(2));
        if (!session().holdModelAlone())
            return 1;
        halt();
    }
    if (args.at(0) == QLatin1String("open") && (args.size() == 3 || args.size() == 4)) {
        QString model = args.at(2);
        if (args.size() == 4) {
            const QByteArray from = QFile::encodeName(model);
            const QByteArray over = QFile::encodeName(args.at(3));
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount(from.constData(), over.constData(), nullptr, MS_BIND, nullptr) != 0)
                return 1;
            model = args.at(3);
        }
        session().openDatabase(model);
        halt();
    }
    if (args.at(0) == QLatin1String("busy") && args.size() == 4) {
        Database db(args.at(2), Database::OpenMode::ReadWrite);
        db.exec(args.at(3) == QLatin1String("immediate") ? QStringLiteral("BEGIN IMMEDIATE")
                                                         : QStringLiteral("BEGIN EXCLUSIVE"));
        halt();
    }
    if (args.at(0) == QLatin1String("fulldisk") && args.size() == 3) {
        if (!smallDisk(args.at(2), "512k")) {
            std::puts("skip");
            return 0;
        }
        const QString report = QDir(args.at(2)).filePath(QStringLiteral("report.pdf"));
        if (!TextPrinter(QStringLiteral("Report"), QStringLiteral("The good report")).printToPdf(report))
            return 1;
        QFile good(report);
        good.open(QIODevice::ReadOnly);
        const QByteArray before = good.readAll();
        good.close();
        // Filled to the last byte.
        QFile filler(QDir(args.at(2)).filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QString text;
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("Line %1 of a report too long for the disk\n").arg(i);
        QString why;
        const bool printed = TextPrinter(QStringLiteral("Report"), text).printToPdf(report, &why);
        good.open(QIODevice::ReadOnly);
        std::printf("printed %d\nwhy %s\nsame %d\nfiles %s\n", printed ? 1 : 0, why.toUtf8().constData(),
                    good.readAll() == before ? 1 : 0,
                    QDir(args.at(2)).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toUtf8().constData());
        return 0;
    }
    return 2;
}

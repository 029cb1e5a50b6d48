/*
 * Runs ModelFiles against real database files: a model is made, names are completed and judged,
 * folders are listed, snapshots are taken and restored, and other users are found. Tests built on
 * the fixture start from one model, Acme, in a folder that the modelpath setting then names;
 * snapshotFolder() answers from that setting, so it has to be in place before a snapshot is asked
 * for. Copies are opened through a connection of their own, so the checks see what reached the
 * file. A second connection or a half-written file plays the part of another running copy.
 */
#include "app/modelfiles.h"

#include "model/modelfactory.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/wholefile.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <csignal>
#include <optional>

using namespace zerv;

namespace {

// Keeps no connection itself: each test opens its own in the mode it needs. A connection declared
// in a test body is closed before the folder member goes, as locals end before the fixture does.
class ModelFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modelPath = folder.filePath("zerv_Acme.mdb");
        // A DbError thrown here counts as a fatal failure to GoogleTest, so the test body does not
        // run without its model.
        ModelFiles::createModelFile(modelPath, "Acme Ltd");
        Settings::setValue("Data", "modelpath", folder.path());
    }

    test::TestFolder folder;
    QString modelPath;
};

} // namespace

TEST_F(ModelFilesTest, NewModelHoldsEveryTableAndOnlyTheHeadRow)
{
    Database db(modelPath, Database::OpenMode::ReadOnly);
    // Walks the schema rather than a list of names, so a table added to modelSchema() is checked
    // with no change here.
    for (const TableDef &table : modelSchema().tables)
        EXPECT_TRUE(db.hasTable(table.name)) << table.name.toStdString();
    const auto rows = db.rows("SELECT dept_title, layer_desc, Parent, recstate FROM departments");
    // Has to stop the test on a wrong count, since rows[0] on an empty result would be out of
    // range.
    ASSERT_EQ(rows.size(), 1);
    // The title goes into dept_title only. No department stands above the head, so Parent holds
    // the same fixed text as its layer instead of a title.
    EXPECT_EQ(rows[0], (QVariantList{"Acme Ltd", "ORGANISATIONAL HEAD", "ORGANISATIONAL HEAD", "A"}));
    // Nothing of the building is left beside the model.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zerv_Acme.mdb"});
}

TEST_F(ModelFilesTest, HeadTitleIsTrimmedAndCutTo200)
{
    const QString path = folder.filePath("zerv_Long.mdb");
    // The order shows in the result: 254 characters trimmed to 250 and then cut give 200 letters,
    // while cutting first would keep two leading blanks and leave 198.
    ModelFiles::createModelFile(path, "  " + QString(250, 'x') + "  ");
    Database db(path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(db.scalar("SELECT dept_title FROM departments").toString(), QString(200, 'x'));
}

TEST_F(ModelFilesTest, CreatingOverAnExistingFileLeavesItUntouched)
{
    const QString other = folder.filePath("zerv_Other.mdb");
    // The content is no database, so any write or rebuild by createModelFile would show when it is
    // read back.
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("precious");
    f.close();
    EXPECT_THROW(ModelFiles::createModelFile(other, "X"), DbError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
    // A missing folder is not made on the way; it ends in the same DbError as a name already
    // taken.
    EXPECT_THROW(ModelFiles::createModelFile(folder.filePath("missing/zerv_X.mdb"), "X"), DbError);
}

TEST(ModelFileNames, CompletionAndPlainNames)
{
    // Blanks are trimmed, then only the part that is lacking is added: "zerv_Acme" gets just the
    // ending. Prefix and ending are matched by exact letter case, so "ZERV_Acme.MDB" gets both
    // once more.
    const struct
    {
        const char *typed, *completed;
    } completions[] = {
        {"Acme", "zerv_Acme.mdb"},
        {"  Acme  ", "zerv_Acme.mdb"},
        {"zerv_Acme.mdb", "zerv_Acme.mdb"},
        {"zerv_Acme", "zerv_Acme.mdb"},
        {"ZERV_Acme.MDB", "zerv_ZERV_Acme.MDB.mdb"},
    };
    for (const auto &c : completions)
        EXPECT_EQ(ModelFiles::completeModelFileName(c.typed), c.completed) << c.typed;

    // Refused are separators of either kind, a leading dash, control characters, and characters
    // that are invisible or turn the reading direction. "zerv_..mdb" shows that two dots are
    // refused without a separator too.
    for (const char *bad : {"../Acme", "..", "a/b", "a\\b", "/etc/passwd", "zerv_..mdb", "new\nline", "zerv_a\tb.mdb",
                            "-rf", "--help", "bell\a", "zerv_\u202Egpj.mdb", "a\u200Bb", "a\u2028b", "del\x7f"})
        EXPECT_FALSE(ModelFiles::isPlainFileName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"zerv_Acme.mdb", "Acme Ltd", "zerv_snapshot_dated_532024_taken_at_97.mdb", "a-b",
                             "zerv_Acme: 2024.mdb", "zerv_\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE.mdb"})
        EXPECT_TRUE(ModelFiles::isPlainFileName(QString::fromUtf8(good))) << good;
    // An existing file is opened by any name that stays in its folder.
    EXPECT_TRUE(ModelFiles::staysInFolder("zerv_new\nline.mdb"));
    // The looser rule for existing files still refuses a path that climbs out of the folder.
    EXPECT_FALSE(ModelFiles::staysInFolder("../zerv_Acme.mdb"));

    // A folder that already ends in a slash gets no second one, the root included.
    EXPECT_EQ(ModelFiles::modelFilePath("/", "zerv_Acme.mdb"), "/zerv_Acme.mdb");
    EXPECT_EQ(ModelFiles::modelFilePath("/m/", "zerv_Acme.mdb"), "/m/zerv_Acme.mdb");
}

TEST(ModelFileNames, SnapshotNamesKeepTheirFormWithoutLeadingZeros)
{
    // Day, month and year run together unpadded, then hour and minute: 5, 3, 2024 give 532024, and
    // 09:07 gives 97.
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7));
    EXPECT_EQ(ModelFiles::snapshotName(ModelFiles::kSnapshotPrefix, when),
              "zerv_snapshot_dated_532024_taken_at_97.mdb");
    EXPECT_EQ(ModelFiles::snapshotName(ModelFiles::kRollBackPrefix, QDateTime(QDate(2024, 11, 30), QTime(23, 59))),
              "zerv_rollback_snapshot_dated_30112024_taken_at_2359.mdb");
}

TEST_F(ModelFilesTest, ModelFileListIgnoresLetterCase)
{
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. ZERV_Big.MDB is listed although it is empty, so the list goes by name, not
    // content.
    for (const char *name : {"ZERV_Big.MDB", "zerv_b.mdb", "other.mdb", "zerv_c.txt"})
        QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
    // The order ignores case as well: after "zerv_b" the dot sorts before the "i" of "Big".
    // Sorting by character code would put the capital Z first.
    EXPECT_EQ(ModelFiles::modelFiles(folder.path()), (QStringList{"zerv_Acme.mdb", "zerv_b.mdb", "ZERV_Big.MDB"}));
}

TEST_F(ModelFilesTest, SnapshotsInOneMinuteKeepEveryFile)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    const QString snapshots = ModelFiles::snapshotFolder();
    EXPECT_EQ(snapshots, QDir(folder.path()).filePath("snapshots"));
    const QDateTime when(QDate(2024, 1, 11), QTime(1, 50));
    // 11 January 01:50 and 1 November 15:00 give the same name.
    const QDateTime alias(QDate(2024, 11, 1), QTime(15, 0));

    const QString first = ModelFiles::takeSnapshot(db, snapshots, ModelFiles::kSnapshotPrefix, when);
    // Changes the model between two snapshots, so a second one written over the first would show
    // as "Changed" in both files.
    db.exec("UPDATE departments SET dept_title = 'Changed'");
    const QString second = ModelFiles::takeSnapshot(db, snapshots, ModelFiles::kSnapshotPrefix, alias);
    const QString third = ModelFiles::takeSnapshot(db, snapshots, ModelFiles::kSnapshotPrefix, when);

    // 11 and 1 run together as 111 just as 1 and 11 do, and 1:50 and 15:0 both give 150. The first
    // file keeps the plain name and the counter starts at _2.
    EXPECT_EQ(QFileInfo(first).fileName(), "zerv_snapshot_dated_1112024_taken_at_150.mdb");
    EXPECT_EQ(QFileInfo(second).fileName(), "zerv_snapshot_dated_1112024_taken_at_150_2.mdb");
    EXPECT_EQ(QFileInfo(third).fileName(), "zerv_snapshot_dated_1112024_taken_at_150_3.mdb");
    Database firstCopy(first, Database::OpenMode::ReadOnly);
    Database secondCopy(second, Database::OpenMode::ReadOnly);
    EXPECT_EQ(firstCopy.scalar("SELECT dept_title FROM departments").toString(), "Acme Ltd");
    EXPECT_EQ(secondCopy.scalar("SELECT dept_title FROM departments").toString(), "Changed");
    EXPECT_EQ(ModelFiles::modelFiles(snapshots).size(), 3);
}

// Another copy is writing a snapshot of the same name, not yet moved into place: this one takes
// the next name, and neither replaces the other when they are done.
TEST_F(ModelFilesTest, ASnapshotNeverTakesTheNameOfOneAnotherCopyIsWriting)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    const QString snapshots = ModelFiles::snapshotFolder();
    ASSERT_TRUE(QDir().mkpath(snapshots));
    const QDateTime when(QDate(2024, 1, 11), QTime(1, 50));
    const QString name = ModelFiles::snapshotName(ModelFiles::kSnapshotPrefix, when);
    // The other copy's bytes go to the private path and reach the final name only at commit(), so
    // the name has to count as taken from the moment this object is open.
    WholeFile otherCopy(QDir(snapshots).filePath(name));
    ASSERT_TRUE(otherCopy.isOpen());
    {
        // The inner block closes the file, and so flushes its bytes, before commit() moves it into
        // place.
        QFile written(otherCopy.privatePath());
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("the other copy's snapshot");
    }
    const QString ours = ModelFiles::takeSnapshot(db, snapshots, ModelFiles::kSnapshotPrefix, when);
    EXPECT_EQ(QFileInfo(ours).fileName(), "zerv_snapshot_dated_1112024_taken_at_150_2.mdb");
    ASSERT_TRUE(otherCopy.commit()) << otherCopy.error().toStdString();
    EXPECT_EQ(ModelFiles::modelFiles(snapshots), (QStringList{name, QFileInfo(ours).fileName()}));
    Database copy(ours, Database::OpenMode::ReadOnly);
    EXPECT_EQ(copy.scalar("SELECT dept_title FROM departments").toString(), "Acme Ltd");
}

// Another copy's write still open when the snapshot starts is not in it, and the write goes on
// once the snapshot is done; the model's own connection keeps its locks throughout.
TEST_F(ModelFilesTest, ASnapshotHoldsWhatWasCommittedWhenItStarted)
{
    // Both connections live on this one thread, so waiting for a lock could not help: nothing
    // would release it meanwhile.
    const test::NoBusyWait atOnce;
    Database db(modelPath, Database::OpenMode::ReadWrite);
    Database other(modelPath, Database::OpenMode::ReadWrite);
    // BEGIN IMMEDIATE takes the write lock at once. Under a rollback journal others may still read
    // until the commit, which is what lets the snapshot go ahead.
    other.exec("BEGIN IMMEDIATE");
    other.exec("UPDATE departments SET dept_title = 'Pending'");
    const QString snapshot = ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);
    // Under a rollback journal a commit needs every other reader gone, so a read lock left behind
    // by the snapshot would make this fail.
    other.exec("COMMIT");

    Database copy(snapshot, Database::OpenMode::ReadOnly);
    EXPECT_EQ(copy.scalar("PRAGMA quick_check").toString(), "ok");
    EXPECT_EQ(copy.scalar("SELECT dept_title FROM departments").toString(), "Acme Ltd");
    EXPECT_EQ(db.scalar("SELECT dept_title FROM departments").toString(), "Pending");
    // Reading the file for the copy left the connection's lock as it was: its write is taken alone.
    Database::Transaction writing(db);
    // By this statement at the latest db holds the write lock, so the other connection's BEGIN
    // IMMEDIATE has to fail.
    db.exec("UPDATE departments SET dept_title = 'Ours'");
    EXPECT_THROW(other.exec("BEGIN IMMEDIATE"), DbError);
    writing.commit();
}

// A model with a write-ahead log holds its latest rows beside the file: the snapshot has them too.
TEST_F(ModelFilesTest, ASnapshotOfAModelWithAWriteAheadLogHoldsItsLoggedRows)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    ASSERT_EQ(db.scalar("PRAGMA journal_mode=WAL").toString(), "wal");
    db.exec("INSERT INTO kpis (name) VALUES ('Logged')");
    // Needs a log with something in it, as a copy of the main file alone could then miss the row.
    // db has to stay open: the last connection to close folds the log into the file.
    ASSERT_GT(QFileInfo(modelPath + "-wal").size(), 0);
    const QString snapshot = ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);

    Database copy(snapshot, Database::OpenMode::ReadOnly);
    EXPECT_EQ(copy.scalar("SELECT name FROM kpis").toString(), "Logged");
}

// A snapshot whose last bytes cannot be written is no snapshot: the failure is told and no file
// takes a snapshot's name.
TEST_F(ModelFilesTest, ASnapshotWhoseEndCannotBeWrittenFailsAndLeavesNoSnapshot)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    // A file whose last part, after the whole megabytes, is a few pages long.
    db.exec("CREATE TABLE pad (b BLOB)");
    {
        // page_count includes pages not yet committed, so the loop can watch the growth inside one
        // transaction. The size on disk is read only after the commit.
        Database::Transaction growing(db);
        // Bytes past the last whole megabyte.
        const auto tail = [&db] {
            return db.scalar("PRAGMA page_count").toLongLong() * db.scalar("PRAGMA page_size").toLongLong() % (1 << 20);
        };
        // Each row adds about a page at most, so the tail cannot jump over the window. With
        // 4096-byte pages the loop stops at two or three pages.
        for (int i = 0; i < 1000 && !(tail() >= 8192 && tail() <= 12288); ++i)
            db.exec("INSERT INTO pad VALUES (zeroblob(3000))");
        ASSERT_GE(tail(), 8192);
        growing.commit();
    }
    const qint64 size = QFileInfo(modelPath).size();

    // No file of this process grows past the model's size less its last page.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that
    // takeSnapshot can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cut = before;
    // With whole megabytes plus 8192 bytes, the limit falls 4096 bytes into the tail: the
    // megabytes fit and only the last part fails. The hard limit stays, so the soft one can be
    // raised again.
    cut.rlim_cur = rlim_t(size - 4096);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    // Only a flag is set under the limit. The checks wait until both settings are back, because
    // they hold for the whole process.
    bool failed = false;
    try {
        ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);
    } catch (const DbError &) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_TRUE(failed);
    EXPECT_EQ(ModelFiles::modelFiles(ModelFiles::snapshotFolder()), QStringList());
}

// A snapshot taken while the model's own connection writes would hold pages of that write half
// done: it is refused, whether the write is the model's transaction or one begun on the connection
// itself, and taken whole once the write is over.
TEST_F(ModelFilesTest, ASnapshotIsRefusedWhileTheModelIsBeingWritten)
{
    // Both rounds use the same model file, so the second starts with the rows and the snapshot of
    // the first.
    for (const bool ownTransaction : {true, false}) {
        SCOPED_TRACE(ownTransaction ? "the model's transaction" : "a write begun on the connection");
        Database db(modelPath, Database::OpenMode::ReadWrite);
        // A small cache: the write spills its pages into the file before it commits.
        db.exec("PRAGMA cache_size=10");
        // The refusal is measured against the list as it stood, since the second round already
        // finds a snapshot there.
        const QStringList taken = ModelFiles::modelFiles(ModelFiles::snapshotFolder());
        std::optional<Database::Transaction> transaction;
        if (ownTransaction)
            transaction.emplace(db);
        else
            db.exec("BEGIN IMMEDIATE");
        // More than 150,000 characters in all, far beyond what ten pages of ordinary size hold.
        for (int i = 0; i < 500; ++i)
            db.exec("INSERT INTO kpis (name) VALUES (?)", {QString("KPI %1 ").arg(i) + QString(300, 'k')});
        try {
            ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);
            // Does not end the test, so the write below is still committed.
            ADD_FAILURE() << "taken";
        } catch (const DbError &e) {
            // Conflict sets a refusal because of the running write apart from other failures.
            EXPECT_EQ(e.kind(), DbError::Conflict) << e.message().toStdString();
        }
        EXPECT_EQ(ModelFiles::modelFiles(ModelFiles::snapshotFolder()), taken);
        if (transaction)
            transaction->commit();
        else
            db.exec("COMMIT");

        const QString snapshot = ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);
        Database copy(snapshot, Database::OpenMode::ReadOnly);
        EXPECT_EQ(copy.scalar("PRAGMA integrity_check").toString(), "ok");
        // 500 rows after the first round, 1000 after the second, which adds to them.
        EXPECT_EQ(copy.scalar("SELECT count(*) FROM kpis").toInt(), ownTransaction ? 500 : 1000);
    }
}

TEST_F(ModelFilesTest, SnapshotWithoutModelFolderIsRefused)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    Settings::setValue("Data", "modelpath", "No Default File");
    // The empty folder goes straight on to takeSnapshot, which has to refuse it rather than write
    // to some default place.
    EXPECT_EQ(ModelFiles::snapshotFolder(), QString());
    EXPECT_THROW(ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix), DbError);
    // One level only: a folder whose parent is missing is not made.
    EXPECT_THROW(ModelFiles::takeSnapshot(db, folder.filePath("gone/snapshots"), ModelFiles::kSnapshotPrefix), DbError);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("gone")));
}

TEST_F(ModelFilesTest, RestoreBringsBackEveryRowIntoTheOpenModel)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    db.exec("INSERT INTO departments (dept_title, Parent, layer_desc) VALUES ('Sales', 'Acme Ltd', 'Level 1')");
    db.exec("INSERT INTO kpis (name) VALUES ('Turnover')");
    const QStringList before = test::dumpModel(db);
    const QString snapshot = ModelFiles::takeSnapshot(db, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);

    // A row deleted, one changed, one added and a whole table dropped: the restore has to undo
    // each kind, the missing table included.
    db.exec("DELETE FROM departments WHERE dept_title = 'Sales'");
    db.exec("UPDATE kpis SET name = 'Profit'");
    db.exec("INSERT INTO process (process_name) VALUES ('Invoicing')");
    db.exec("DROP TABLE committee");
    // Added after the first dump and still there after the restore, although the dumps agree: the
    // dump does not show this table.
    db.exec("INSERT INTO tblCurrentUsers (UserName, currentmachine, loggedin) VALUES ('late', 'pc9', -1)");
    // Without this, a dump blind to the changes would let the comparison after the restore pass.
    ASSERT_NE(test::dumpModel(db), before);

    ModelFiles::restoreSnapshot(db, snapshot);
    EXPECT_EQ(test::dumpModel(db), before);
    // The open connection reads the restored model, and who is logged on now is kept.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM departments").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT loggedin FROM tblCurrentUsers WHERE UserName = 'late'").toInt(), -1);
    // Another connection sees the restored file.
    Database other(modelPath, Database::OpenMode::ReadOnly);
    EXPECT_EQ(test::dumpModel(other), before);
}

TEST_F(ModelFilesTest, RestoreOfAFileThatIsNoModelChangesNothing)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    const QStringList before = test::dumpModel(db);
    const QString bogus = folder.filePath("zerv_bogus.mdb");
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    f.close();
    const QString empty = folder.filePath("zerv_empty.mdb");
    // The temporary connection closes at the end of the statement, leaving a sound database that
    // lacks the model's tables.
    Database(empty, Database::OpenMode::Create).exec("CREATE TABLE t (a)");

    // Not a database, a database that is no model, a missing file, and the open model itself as
    // its own source.
    for (const QString &path : {bogus, empty, folder.filePath("zerv_missing.mdb"), modelPath})
        EXPECT_THROW(ModelFiles::restoreSnapshot(db, path), DbError) << path.toStdString();
    EXPECT_EQ(test::dumpModel(db), before);
}

TEST_F(ModelFilesTest, OtherUsersLoggedOnLeaveOutThisCopy)
{
    Database db(modelPath, Database::OpenMode::ReadWrite);
    const QString me = GetWindowsUserName().trimmed();
    const QString here = GetMachineName().trimmed();
    // In loggedin, -1 marks a user as logged on and 0 as logged off.
    db.exec("INSERT INTO tblCurrentUsers (UserName, currentmachine, loggedin) VALUES (?, ?, -1)", {me, here});
    db.exec("INSERT INTO tblCurrentUsers (UserName, currentmachine, loggedin) VALUES ('gone', 'pc2', 0)");
    EXPECT_TRUE(ModelFiles::otherUsersLoggedOn(db).isEmpty());
    db.exec("INSERT INTO tblCurrentUsers (UserName, currentmachine, loggedin) VALUES ('anna', 'pc3', -1)");
    EXPECT_EQ(ModelFiles::otherUsersLoggedOn(db), QStringList{"anna on pc3"});
    // The same user logged on last from another computer is another copy.
    db.exec("UPDATE tblCurrentUsers SET currentmachine = 'laptop' WHERE UserName = ?", {me});
    // Anna and this user on "laptop": a row is left out as this copy only if user and computer
    // both match.
    EXPECT_EQ(ModelFiles::otherUsersLoggedOn(db).size(), 2);
}

/*
 * Tests the life of an open model: opening with its fallback to the sample, logging users on and
 * off, the caption, compaction, file identity, and the cases that end read-only or busy. The tests
 * drive the shared session() and read the outcome from its state, from the recording view, from
 * the scripted messages and from the files themselves. Many set a setting, a caption or a path to
 * a marker value first, so that a later check can tell whether the call wrote to it. What a test
 * changes outside its own files, such as environment variables, timeouts or folder rights, it puts
 * back.
 */
#include "support/sessionfixture.h"

#include "model/audittrail.h"
#include "model/currentusers.h"
#include "model/financedb.h"
#include "model/modelidentity.h"
#include "model/schema.h"
#include "platform/modelfilelock.h"

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zerv;
using zerv::test::SessionTest;

namespace {

QString storedDataPath()
{
    // The default "unset" tells a setting that was never written from one that was written empty.
    return Settings::value("Data", "datapath", "unset");
}

} // namespace

TEST_F(SessionTest, OpenModelWithoutAPathOpensTheSampleAndRemembersIt)
{
    const QString sample = newSampleModel();
    // Blank text and the words "No Default File", with or without blanks around them, all count as
    // no path given.
    for (const QString &given : {QString(), QString("   "), QString("No Default File"), QString("  No Default File ")}) {
        // Reset in each round, so that the sample's path found afterwards was written by this
        // round and not by the one before.
        Settings::setValue("Data", "datapath", "somewhere else");
        OpenModel(given);
        // The flag holds -1 for True and 0 for False, so it is compared with these numbers.
        EXPECT_EQ(session().boolModelOpen, -1) << given.toStdString();
        EXPECT_EQ(session().modelFilePath(), sample);
        EXPECT_EQ(storedDataPath(), sample);
    }
}

TEST_F(SessionTest, OpenModelOpensTheChosenFileAndLogsTheUserOn)
{
    const QString path = newModel("zerv_Chosen.mdb");
    Settings::setValue("Data", "datapath", "kept");
    OpenModel(path);
    ASSERT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(session().strModelPath, path);
    EXPECT_EQ(storedDataPath(), "kept"); // only the sample path is remembered by this opener
    EXPECT_TRUE(view.menus);
    EXPECT_EQ(view.caption, "Travonel"); // the caller sets the caption
    for (RecordHandle *h : session().all())
        EXPECT_TRUE(h->isOpen()) << h->tableName().toStdString();

    const QString user = GetWindowsUserName().trimmed();
    // A logged-on user has loggedin -1. The row is new at this point, which recstate "A" shows;
    // the log-off below changes the same row, and its state becomes "E".
    EXPECT_EQ(scalar(path, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {user}).toInt(), -1);
    EXPECT_EQ(scalar(path, "SELECT recstate FROM tblCurrentUsers WHERE UserName = ?", {user}).toString(), "A");

    CloseModel();
    EXPECT_FALSE(session().isOpen());
    EXPECT_EQ(session().strModelPath, path); // left for the compaction
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblCurrentUsers").toInt(), 1);
    EXPECT_EQ(scalar(path, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {user}).toInt(), 0);
    EXPECT_EQ(scalar(path, "SELECT recstate FROM tblCurrentUsers WHERE UserName = ?", {user}).toString(), "E");
    CloseModel(); // a second close changes nothing
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblCurrentUsers").toInt(), 1);
}

// The close writes the audit row and the log-off in one commit, so the model is synced once.
TEST_F(SessionTest, ClosingTheModelLogsOffInOneCommit)
{
    const QString path = newModel("zerv_Closed.mdb");
    const QString user = GetWindowsUserName().trimmed();
    for (const char *audit : {"True", "False"}) {
        Settings::setValue("Data", "UseAudit", audit);
        OpenModel(path);
        ASSERT_EQ(session().boolModelOpen, -1);
        // Counted from here, after the open, so that the commits made while opening and logging on
        // stay out of the number.
        int commits = 0;
        // SQLite calls the hook for each commit on this connection. The lambda captures nothing,
        // because it has to convert to a plain C function pointer, and reaches the counter through
        // the pointer passed as the last argument.
        sqlite3_commit_hook(
            session().dbModel->sql().getHandle(),
            [](void *count) {
                ++*static_cast<int *>(count);
                // Zero lets the commit go on; any other value would make SQLite turn it into a
                // rollback.
                return 0;
            },
            &commits);
        closeOpenModel();
        EXPECT_EQ(commits, 1) << audit;
        EXPECT_EQ(scalar(path, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {user}).toInt(), 0);
    }
    // Two rounds but one row: the round with UseAudit "False" logs the user off without an audit
    // entry.
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblAuditTrail WHERE operation = 'Logged off'").toInt(), 1);
}

TEST_F(SessionTest, AFileThatCannotBeOpenedFallsBackToTheSample)
{
    const QString sample = newSampleModel("Sample and Sons");
    // Two kinds of refusal go through the same path below: a file that is not there and a file
    // that is no database.
    const QString garbage = folder.filePath("zerv_Garbage.mdb");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no database at all, only text that fills a page");
    }
    test::ScriptedMessages msgs;
    for (const QString &path : {folder.filePath("zerv_Missing.mdb"), garbage}) {
        // Cleared in each round, so that menus, caption and error count are those of this open
        // alone.
        view = {};
        msgs.clear();
        OpenModel(path);
        // Which file was refused and why, before the sample takes its place.
        ASSERT_EQ(msgs.seen().size(), 1) << path.toStdString();
        EXPECT_EQ(msgs.lastText(),
                  (path == garbage ? notAModelFileText(garbage) : "The model file \"" + path + "\" does not exist.")
                      + "\n\nThe sample model is opened in its place.");
        // The sample is open at this point and the flag is 0 all the same. That differs from an
        // open without a path, where the sample is what was asked for and the flag is -1.
        EXPECT_EQ(session().boolModelOpen, 0) << path.toStdString(); // the flag reads False
        EXPECT_EQ(session().modelFilePath(), sample);
        EXPECT_EQ(storedDataPath(), sample);
        EXPECT_TRUE(view.menus);
        EXPECT_EQ(view.caption, "Travonel for Sample and Sons");
        EXPECT_EQ(view.status, "Current Organisation Model: " + sample + " ");
        EXPECT_EQ(view.loadErrors, 0);
    }
    // 55 bytes is the length of the text written above, so nothing was added to the file or cut
    // from it.
    EXPECT_EQ(QFileInfo(garbage).size(), 55); // never touched
}

TEST_F(SessionTest, WithTheSampleMissingTooTheLoadErrorWindowShows)
{
    test::ScriptedMessages msgs;
    // No sample was made in this test, so both the requested file and its replacement are missing.
    OpenModel(folder.filePath("zerv_Missing.mdb"));
    EXPECT_EQ(session().boolModelOpen, 0);
    EXPECT_FALSE(session().isOpen());
    EXPECT_EQ(view.loadErrors, 1);
    // The refusal does not claim that the sample took its place.
    EXPECT_EQ(msgs.lastText(), "The model file \"" + folder.filePath("zerv_Missing.mdb")
                                   + "\" does not exist.\n\nThe sample model could not be opened in its place either.");
    EXPECT_FALSE(view.menus);
    EXPECT_GE(view.hidden, 1);
}

TEST_F(SessionTest, OpeningOverAnOpenModelLogsTheFirstOneOff)
{
    // Auditing is switched on so that the log-off of the first model leaves a row to look for.
    Settings::setValue("Data", "UseAudit", "True");
    const QString first = newModel("zerv_First.mdb");
    const QString second = newModel("zerv_Second.mdb", "Other Ltd");
    OpenModel(first);
    OpenModel(second);
    ASSERT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(session().modelFilePath(), second);
    // The record handles must follow the new connection; one still bound to the first model would
    // read and write the wrong file.
    EXPECT_EQ(session().rsDepartments.database(), session().dbModel.get());
    const QString user = GetWindowsUserName().trimmed();
    EXPECT_EQ(scalar(first, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {user}).toInt(), 0);
    // The audit row is looked for in the first file, with that file's path as its key: the log-off
    // has to be written before the session moves to the second model.
    EXPECT_EQ(scalar(first, "SELECT count(*) FROM tblAuditTrail WHERE operation = 'Logged off' AND recordkey = ?",
                     {first})
                  .toInt(),
              1);
    EXPECT_EQ(scalar(second, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {user}).toInt(), -1);
}

TEST_F(SessionTest, OpenCurrentModelSetsTheCaptionSeedsAndRemembersThePath)
{
    // The blanks around the title are there to show that the caption is trimmed.
    const QString path = newModel("zerv_Current.mdb", "  Head Office ");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        // Gives the table the older column name, so that the open has something to convert. It is
        // quoted because DESC is an SQL keyword.
        db.exec("ALTER TABLE objectives RENAME COLUMN descriptionn TO \"desc\"");
        db.exec("INSERT INTO objectives (objective_name, \"desc\") VALUES ('Grow', 'Grow by ten per cent')");
    }
    // The stored path may end in blanks; the status text and the remembered setting below must
    // come out without them.
    session().strModelPath = path + "  ";
    OpenCurrentModel();
    ASSERT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(view.caption, "Travonel for Head Office");
    EXPECT_EQ(view.status, "Current Organisation Model: " + path + " ");
    EXPECT_EQ(storedDataPath(), path);
    EXPECT_EQ(session().rsDepartments.index(), "title");
    // The text is read under the new column name, so the conversion has to carry the contents over
    // and not just add an empty column.
    EXPECT_EQ(session().dbModel->scalar("SELECT descriptionn FROM objectives WHERE objective_name = 'Grow'").toString(),
              "Grow by ten per cent");
    EXPECT_EQ(session().dbModel->scalar("SELECT count(*) FROM charter").toInt(), 1); // seeded
}

// A model without internalcomms gets it back, empty, when it may be written; one that may not be
// written cannot be opened by OpenCurrentModel and ends in the load error window.
TEST_F(SessionTest, OpenCurrentModelWithoutInternalCommsAddsItOrEndsInTheLoadErrorWindow)
{
    test::ScriptedMessages msgs;
    const QString path = newModel("zerv_NoComms.mdb");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        db.exec("DROP TABLE internalcomms");
    }
    const QString locked = folder.filePath("zerv_NoCommsLocked.mdb");
    // Copied before the first open, while the table is still missing; afterwards path has it back
    // and the copy would test nothing.
    QFile::copy(path, locked);
    session().strModelPath = path;
    OpenCurrentModel();
    EXPECT_EQ(session().boolModelOpen, -1);
    EXPECT_TRUE(session().rsInternalComms.isOpen());
    EXPECT_EQ(msgs.lastText(), "The model " + path + " had no table \"internalcomms\": it has been added, empty.");

    QFile(locked).setPermissions(QFile::ReadOwner);
    session().strModelPath = locked;
    OpenCurrentModel();
    EXPECT_EQ(session().boolModelOpen, 0);
    // The view is not cleared between the two opens, so a count of 1 also shows that the first one
    // raised no load error.
    EXPECT_EQ(view.loadErrors, 1);
    EXPECT_FALSE(view.menus);
    QFile(locked).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(SessionTest, PrepareModelFileKeepsAnOldObjectiveDescription)
{
    const QString path = newModel("zerv_Old.mdb");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        db.exec("ALTER TABLE objectives RENAME COLUMN descriptionn TO \"desc\"");
        db.exec("INSERT INTO objectives (objective_name, \"desc\") VALUES ('Grow', 'kept')");
    }
    PrepareModelFile(path);
    EXPECT_EQ(scalar(path, "SELECT descriptionn FROM objectives").toString(), "kept");
    PrepareModelFile(folder.filePath("zerv_Missing.mdb")); // silently nothing
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("zerv_Missing.mdb")));

    // The open that follows a preparation opens the file it is asked for, prepared or not.
    const QString other = newModel("zerv_Other.mdb");
    // Prepares one file and opens another, then prepares and opens the same one. In both cases the
    // path passed to openDatabase decides.
    PrepareModelFile(path);
    session().openDatabase(other);
    EXPECT_EQ(session().modelFilePath(), other);
    EXPECT_TRUE(session().rsDepartments.isOpen());
    PrepareModelFile(path);
    session().openDatabase(path);
    EXPECT_EQ(session().modelFilePath(), path);
    EXPECT_EQ(session().database().scalar("SELECT descriptionn FROM objectives").toString(), "kept");
    session().closeDatabase();
}

TEST_F(SessionTest, CurrentUsersKeepOneRowPerUser)
{
    const QString path = newModel("zerv_Users.mdb");
    const QString me = GetWindowsUserName().trimmed();
    // qgetenv returns an empty array both for an unset variable and for an empty one, so whether
    // USER existed is noted separately for the restore.
    const bool hadUser = qEnvironmentVariableIsSet("USER");
    const QByteArray realUser = qgetenv("USER");
    OpenModel(path);
    // The program takes the user name from this variable, so changing it lets one process act as a
    // second user: the next log-on adds a row, and two users count as logged on.
    qputenv("USER", "second.user");
    LogOnCurrentUser();
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblCurrentUsers WHERE loggedin = -1").toInt(), 2);

    // A row removed by hand: the log-off adds it again, logged off.
    session().dbModel->exec("DELETE FROM tblCurrentUsers WHERE UserName = 'second.user'");
    LogOffCurrentUser();
    // Joins state and flag into one text: 'A' for a row newly added and 0 for logged off give
    // "A0".
    EXPECT_EQ(scalar(path, "SELECT recstate || loggedin FROM tblCurrentUsers WHERE UserName = 'second.user'").toString(),
              "A0");
    // Put back before the next lines and tests run, since the variable belongs to the whole
    // process.
    hadUser ? qputenv("USER", realUser) : qunsetenv("USER");
    // The log-off concerned second.user alone; the user who opened the model is still logged on.
    EXPECT_EQ(scalar(path, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {me}).toInt(), -1);
}

TEST_F(SessionTest, CompactionKeepsEveryRowAndTheFileItself)
{
    const QString path = newModel("zerv_Compact.mdb");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        // One transaction for the 3000 inserts; without it SQLite would commit, and sync the file,
        // for each row.
        Database::Transaction t(db);
        for (int i = 0; i < 3000; ++i)
            db.exec("INSERT INTO kpis (Name, recstate) VALUES (?, 'A')", {QString("KPI %1 ").arg(i).repeated(8)});
        t.commit();
        // Keeps the rows whose rowid divides by 3 and deletes two out of three, which leaves
        // plenty of space to win back.
        db.exec("DELETE FROM kpis WHERE rowid % 3 <> 0");
    }
    // The inner query fixes the order, so the joined text shows lost, changed and reordered rows
    // alike.
    const QString before = scalar(path, "SELECT group_concat(Name, '|') FROM (SELECT Name FROM kpis ORDER BY rowid)")
                               .toString();
    const qint64 sizeBefore = QFileInfo(path).size();
    struct stat st = {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    // The inode number identifies the file itself: replacing the file by a new one under the same
    // name would change it.
    const ino_t inode = st.st_ino;

    // CompactModel takes no path; it works on the one left in strModelPath.
    session().strModelPath = path;
    EXPECT_EQ(CompactModel(), CompactResult::Compacted);
    EXPECT_LT(QFileInfo(path).size(), sizeBefore);
    EXPECT_EQ(scalar(path, "SELECT group_concat(Name, '|') FROM (SELECT Name FROM kpis ORDER BY rowid)").toString(),
              before);
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_ino, inode); // compacted in place, never deleted and copied back
    EXPECT_FALSE(QFileInfo::exists(ModelFileLock::lockFilePath(path)));
}

TEST_F(SessionTest, CompactionRefusesWhileAnotherCopyHoldsTheModel)
{
    const QString path = newModel("zerv_Held.mdb");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        db.exec("INSERT INTO kpis (Name) VALUES ('gone')");
        db.exec("DELETE FROM kpis");
    }
    // This second session lives in the same process as the test, so the lock has to tell holders
    // apart by more than their process.
    ModelSession other; // another copy of the program, through its own connection
    other.openDatabase(path);
    EXPECT_TRUE(ModelFileLock::heldByOthers(path));
    // The bytes are read while the other session is open, so the comparison after the refusal
    // covers the compaction attempt alone.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(compactModelFile(path), CompactResult::InUse);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // Closing the session gives up its hold, and the same call that was refused now succeeds.
    other.closeDatabase();
    EXPECT_FALSE(ModelFileLock::heldByOthers(path));
    EXPECT_EQ(compactModelFile(path), CompactResult::Compacted);
    EXPECT_EQ(compactModelFile(folder.filePath("zerv_Missing.mdb")), CompactResult::NoFile);
}

TEST_F(SessionTest, TheFinanceDatabaseTakesOverTheBudgetHandlesUntilTheNextOpen)
{
    const QString path = newModel("zerv_Money.mdb");
    OpenModel(path);
    // The finance file is looked for in the folder named by this setting.
    Settings::setValue("Data", "modelpath", folder.path());
    OpenFinanceDatabase(); // no finance file yet: nothing changes
    EXPECT_EQ(session().rsBudgetCode.database(), session().dbModel.get());

    const QString finance = folder.filePath("TNFinance.mdb");
    ModelFactory::createDatabase(finance, financeSchema());
    {
        Database db(finance, Database::OpenMode::ReadWrite);
        // With one table missing, the test can show that handles move over singly: a handle whose
        // table is absent stays with the model.
        db.exec("DROP TABLE tblOrgBudget");
        db.exec("INSERT INTO tblBudgetCode (budgetcodetitle) VALUES ('Travel')");
    }
    OpenFinanceDatabase();
    OpenFinanceDatabase(); // again: opened anew
    RecordHandle &codes = session().rsBudgetCode;
    ASSERT_NE(codes.database(), session().dbModel.get());
    codes.moveFirst();
    EXPECT_EQ(codes.text("budgetcodetitle"), "Travel");
    EXPECT_EQ(session().rsOrgBudget.database(), session().dbModel.get()); // the finance file lacks it

    // Opening a model binds all its handles anew, which takes the budget handles back from the
    // finance file.
    OpenModel(path);
    EXPECT_EQ(session().rsBudgetCode.database(), session().dbModel.get());
    // FinanceSession is a single shared instance that outlives the test, so it is emptied here and
    // the next test starts without it.
    FinanceSession::instance().reset();
}

TEST_F(SessionTest, SetMainCaptionNamesTheFirstHeadOrLeavesTheTexts)
{
    SetMainCaption(); // no model open
    EXPECT_EQ(view.caption, "The Travonel");

    const QString path = newModel("zerv_Heads.mdb", QString());
    session().openDatabase(path);
    session().strModelPath = path + "   ";
    // Differs from the head's mark in case only and must not be taken for a head: the marker texts
    // set next have to survive the call.
    session().dbModel->exec("INSERT INTO departments (dept_title, Parent) VALUES ('Lower', 'Organisational Head')");
    view.caption = "Before";
    view.status = "Before";
    SetMainCaption();
    EXPECT_EQ(view.caption, "Before");
    EXPECT_EQ(view.status, "Before");
    // The index is left on "title" even when no head was found.
    EXPECT_EQ(session().rsDepartments.index(), "title");

    // A leading blank before the mark does no harm, and of two heads 'First' is taken, with the
    // blanks around its title removed.
    session().dbModel->exec("INSERT INTO departments (dept_title, Parent) VALUES (' First ', ' ORGANISATIONAL HEAD'), "
                            "('Second', 'ORGANISATIONAL HEAD')");
    SetMainCaption();
    EXPECT_EQ(view.caption, "Travonel for First");
    EXPECT_EQ(view.status, "Current Organisation Model: " + path + " ");

    // Blanks after the mark count as nothing; a longer parent is no head.
    session().dbModel->exec("DELETE FROM departments WHERE Parent <> 'Organisational Head'");
    // 'Longer' is inserted first and also sorts first by title, so a comparison of just the
    // beginning of Parent would pick it instead of 'Trailing'.
    session().dbModel->exec("INSERT INTO departments (dept_title, Parent) VALUES ('Longer', 'ORGANISATIONAL HEADS'), "
                            "('Trailing', 'ORGANISATIONAL HEAD  ')");
    SetMainCaption();
    EXPECT_EQ(view.caption, "Travonel for Trailing");
}

TEST_F(SessionTest, TheWriteGuardFollowsTheEditFlagAndAReadOnlyFile)
{
    const QString path = newModel("zerv_Guard.mdb");
    // True when requireWritable throws a DbError of the kind ReadOnly whose text says so. A call
    // that throws nothing falls through to false.
    const auto refusedAsReadOnly = [] {
        try {
            session().requireWritable();
        } catch (const DbError &e) {
            return e.kind() == DbError::ReadOnly && e.message().contains("read-only");
        }
        return false;
    };
    session().openDatabase(path);
    EXPECT_TRUE(session().isWritable());
    EXPECT_NO_THROW(session().requireWritable());
    session().setEditAllowed(false);
    EXPECT_FALSE(session().isWritable());
    EXPECT_TRUE(refusedAsReadOnly());
    session().setEditAllowed(true);
    EXPECT_TRUE(session().isWritable());
    session().closeDatabase();

    // A model opened read-only is not writable whatever the flag says.
    session().dbModel = std::make_unique<Database>(path, Database::OpenMode::ReadOnly);
    EXPECT_FALSE(session().isWritable());
    EXPECT_TRUE(refusedAsReadOnly());
    // The connection was put in by hand and not by openDatabase, so it is taken out the same way.
    session().dbModel.reset();
}

TEST_F(SessionTest, AFileWithoutTheModelsTablesIsRefusedAndLeftAsItIs)
{
    const QString sample = newSampleModel();
    const QString empty = folder.filePath("zerv_Empty.mdb");
    // Opening for writing creates the file, and the temporary QFile closes it at once, which
    // leaves a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString other = folder.filePath("zerv_Other.mdb");
    {
        Database db(other, Database::OpenMode::Create);
        // SQLite records WAL mode in the file's header, so an open that merely switched the
        // journal mode would already change the bytes compared below.
        db.scalar("PRAGMA journal_mode=WAL");
        db.exec("CREATE TABLE notes (x TEXT)");
        db.exec("INSERT INTO notes VALUES ('kept')");
    }
    test::ScriptedMessages msgs;
    for (const QString &path : {empty, other}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = test::fileBytes(path);
        msgs.clear();
        // Written as try and catch because the kind of the error is checked too; without an
        // exception ADD_FAILURE reports it.
        try {
            session().openDatabase(path);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::NotADatabase);
        }
        EXPECT_FALSE(session().isOpen());
        // As a damaged file: the sample takes its place.
        OpenModel(path);
        EXPECT_EQ(session().modelFilePath(), sample);
        EXPECT_EQ(msgs.lastText(), notAModelFileText(path) + "\n\nThe sample model is opened in its place.");
        closeOpenModel();
        // Preparation and compaction reach the file by their own ways, so they too must refuse it
        // without writing; the byte comparison after them covers the whole round.
        PrepareModelFile(path);
        session().strModelPath = path;
        EXPECT_EQ(CompactModel(CompactWhen::Always), CompactResult::Failed);
        EXPECT_EQ(test::fileBytes(path), before);
    }
    // SQLite accepts a file of zero bytes as a new database and fills it on the first write, so
    // the size shows that no such write took place.
    EXPECT_EQ(test::fileBytes(empty).size(), 0);
}

TEST_F(SessionTest, ExitCompactsOnlyWhenATenthOfTheFileIsFree)
{
    const QString path = newModel("zerv_Free.mdb");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        Database::Transaction t(db);
        for (int i = 0; i < 3000; ++i)
            db.exec("INSERT INTO departments (dept_title, dept_desc) VALUES (?, ?)",
                    {QString("D%1").arg(i), QString(400, 'x')});
        t.commit();
    }
    session().strModelPath = path;
    const QByteArray full = test::fileBytes(path);
    // The file has just been filled and nothing deleted, so there is no space to win back and the
    // file must stay the same to the byte.
    EXPECT_EQ(CompactModel(CompactWhen::SpaceToReclaim), CompactResult::NotNeeded);
    EXPECT_EQ(test::fileBytes(path), full);

    // Just under a tenth free: still left; a tenth or more: compacted.
    const auto freeShare = [&] {
        // The free pages divided by all pages, as doubles, since a division of whole numbers would
        // give 0 for any share below one.
        Database db(path, Database::OpenMode::ReadOnly);
        return db.scalar("PRAGMA freelist_count").toDouble() / db.scalar("PRAGMA page_count").toDouble();
    };
    {
        Database db(path, Database::OpenMode::ReadWrite);
        // Deletes 200 of the 3000 added rows, roughly 7 percent. Taking them in rowid order
        // empties whole pages; scattered rows would leave pages partly filled, and those do not
        // count as free.
        db.exec("DELETE FROM departments WHERE dept_title IN (SELECT dept_title FROM departments WHERE dept_title LIKE "
                "'D%' "
                "ORDER BY rowid LIMIT 200)");
    }
    ASSERT_LT(freeShare(), 0.1);
    EXPECT_EQ(CompactModel(CompactWhen::SpaceToReclaim), CompactResult::NotNeeded);
    {
        Database db(path, Database::OpenMode::ReadWrite);
        // Another 400 rows make 600 of 3000, about a fifth, well past the threshold.
        db.exec("DELETE FROM departments WHERE dept_title IN (SELECT dept_title FROM departments WHERE dept_title LIKE "
                "'D%' "
                "ORDER BY rowid LIMIT 400)");
    }
    ASSERT_GE(freeShare(), 0.1);
    const qint64 before = QFileInfo(path).size();
    EXPECT_EQ(CompactModel(CompactWhen::SpaceToReclaim), CompactResult::Compacted);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(freeShare(), 0.0);
    // The Compact command always compacts.
    EXPECT_EQ(CompactModel(CompactWhen::Always), CompactResult::Compacted);
}

// The exit compacts a file of which exactly a tenth is free, and leaves one a page short of that.
TEST_F(SessionTest, ExitCompactsAtExactlyATenthFree)
{
    const QString path = newModel("zerv_Tenth.mdb");
    session().strModelPath = path;
    // This connection stays open while CompactModel runs. It is a plain Database and no
    // ModelSession, and the compaction is not refused because of it.
    Database db(path, Database::OpenMode::ReadWrite);
    const auto pages = [&] { return db.scalar("PRAGMA page_count").toLongLong(); };
    const auto free = [&] { return db.scalar("PRAGMA freelist_count").toLongLong(); };
    // Starts with no free pages, so that the counts below depend on the steps of this test alone.
    db.exec("VACUUM");
    // Each blob of 10000 bytes needs pages of its own, so deleting one row frees several pages at
    // once.
    db.exec("CREATE TABLE filler (b BLOB)");
    for (int i = 0; i < 60; ++i)
        db.exec("INSERT INTO filler VALUES (zeroblob(10000))");
    // A table made takes a free page, or a new one where none is free; one dropped frees its page.
    int made = 0;
    const auto makeTable = [&] { db.exec(QString("CREATE TABLE pad%1 (a)").arg(++made)); };
    // A tenth must be a whole number of pages. Nothing is free yet, so each new table makes the
    // file a page longer until the count divides by ten.
    while (pages() % 10 != 0)
        makeTable();
    const qint64 tenth = pages() / 10;
    // Deleting moves pages to the free list and a new table takes one back, while the file keeps
    // its length, so tenth stays valid. A deletion may overshoot: with 20 wanted and 22 free, two
    // new tables bring it to exactly 20.
    while (free() != tenth) {
        if (free() < tenth)
            db.exec("DELETE FROM filler WHERE rowid = (SELECT min(rowid) FROM filler)");
        else
            makeTable();
    }
    ASSERT_EQ(free() * 10, pages());
    // Takes one page from the free list, which puts the share one page below a tenth: free() * 10
    // falls by 10 while pages() stays.
    makeTable();
    ASSERT_EQ(free() * 10, pages() - 10);
    const QByteArray short1 = test::fileBytes(path);
    EXPECT_EQ(CompactModel(CompactWhen::SpaceToReclaim), CompactResult::NotNeeded);
    EXPECT_EQ(test::fileBytes(path), short1);
    // Dropping the last table gives its page back, so the same file is now exactly at the
    // threshold and the answer changes.
    db.exec(QString("DROP TABLE pad%1").arg(made));
    ASSERT_EQ(free() * 10, pages());
    EXPECT_EQ(CompactModel(CompactWhen::SpaceToReclaim), CompactResult::Compacted);
    EXPECT_EQ(free(), 0);
}

// A model file copied beside the original is another model once it is opened: it gets an identity
// of its own and the original keeps its; a model moved to another folder under its name, or renamed
// in its folder, is the same, under its new name.
TEST_F(SessionTest, ACopiedModelFileIsAnotherModelAndAMovedOneTheSame)
{
    const QString original = newModel("zerv_Original.mdb");
    OpenModel(original);
    const ModelIdentity first = ModelIdentities::read(*session().dbModel);
    ASSERT_TRUE(first.isKnown());
    EXPECT_EQ(first.fileName, "zerv_Original.mdb");
    closeOpenModel();
    ASSERT_TRUE(QDir(folder.path()).mkdir("moved"));
    // same says whether the identity is kept, and renamed whether the original itself is moved to
    // the path or a copy of it is made there.
    const struct
    {
        QString path;
        bool same;
        bool renamed;
    } cases[] = {{folder.filePath("zerv_Copy.mdb"), false, false},
                 {folder.filePath("moved/zerv_Original.mdb"), true, false},
                 {folder.filePath("zerv_OriginalLtd.mdb"), true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.renamed)
            ASSERT_TRUE(QFile::rename(original, c.path));
        else
            ASSERT_TRUE(QFile::copy(original, c.path));
        OpenModel(c.path);
        const ModelIdentity opened = ModelIdentities::read(*session().dbModel);
        EXPECT_EQ(opened.id == first.id, c.same);
        EXPECT_EQ(opened.fileName, QFileInfo(c.path).fileName());
        closeOpenModel();
        if (c.renamed) {
            // The original goes back under its own name, because the check after the loop opens it
            // there.
            ASSERT_TRUE(QFile::rename(c.path, original));
        }
    }
    OpenModel(original);
    // The renaming round stored the new file name in this very file, so opening it under the old
    // name has to restore the name and leave the rest of the identity alone.
    EXPECT_EQ(ModelIdentities::read(*session().dbModel), first);
    closeOpenModel();
}

// A file of an older program holds the identity without the file's node: it is read as it is, and
// written with the node added.
TEST_F(SessionTest, AnIdentityWithoutTheFilesNodeIsReadAndWrittenWhole)
{
    const QString path = newModel("zerv_Older.mdb");
    Database db(path, Database::OpenMode::ReadWrite);
    db.exec("DROP TABLE tblModelIdentity");
    // The older layout has two columns; reading it must give an empty node and no error.
    db.exec("CREATE TABLE tblModelIdentity (modelid TEXT, modelfile TEXT)");
    db.exec("INSERT INTO tblModelIdentity VALUES ('older-id', 'zerv_Older.mdb')");
    EXPECT_EQ(ModelIdentities::read(db), (ModelIdentity{"older-id", "zerv_Older.mdb", QString()}));

    ModelIdentities::makeOwn(db, path);
    const ModelIdentity own = ModelIdentities::read(db);
    // The stored name matches the file, so the id is kept and just the node is filled in from the
    // file on disk.
    EXPECT_EQ(own.id, "older-id");
    EXPECT_EQ(own.node, ModelIdentities::fresh(path).node);
    EXPECT_FALSE(own.node.isEmpty());
}

// Without a window to wait behind (a tool, a test), a model that another copy holds alone opens
// read-only, and so does one whose lock cannot be asked; either says why, writes nothing, and
// stays read-only until it is opened again.
TEST_F(SessionTest, AModelHeldAloneOrWithoutALockOpensReadOnlyAndSaysWhy)
{
    const QString path = newModel("zerv_Held.mdb");
    OpenModel(path); // the file's own identity and tidy-up are written once
    closeOpenModel();
    const QString lockFile = ModelFileLock::lockFilePath(path);
    const struct
    {
        const char *name;
        bool alone;
        QString told;
    } cases[] = {
        {"held alone", true,
         "The model " + path
             + " is being rolled back or compacted by another copy of the program (the list of "
               "current users names nobody else: it may be a copy of your own), which holds it alone until it is done. "
               "It "
               "is opened read-only meanwhile: nothing in it can be changed until it is opened again."},
        {"no lock to ask", false,
         "The model " + path + " is opened read-only: its lock file " + lockFile
             + " cannot be used, so other "
               "copies of the program could not tell that it is open here. Nothing in it can be changed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModelFileLock otherCopy;
        if (c.alone) {
            // The other copy first shares the lock and then takes it alone, which is how a copy
            // that rolls back or compacts keeps others out.
            ASSERT_TRUE(otherCopy.acquire(path, ModelFileLock::Mode::Shared));
            ASSERT_TRUE(otherCopy.holdAlone());
        } else {
            // A link into a folder that does not exist: the lock file can be neither opened nor
            // created through it.
            ASSERT_TRUE(QFile::link(folder.filePath("gone/zerv_Held.ldb"), lockFile));
        }
        // Taken before the open, since a read-only open must not even write the log-on.
        const QByteArray before = test::fileBytes(path);
        test::ScriptedMessages msgs;
        OpenModel(path);
        EXPECT_EQ(session().boolModelOpen, -1);
        EXPECT_EQ(session().modelFilePath(), path);
        EXPECT_FALSE(session().isWritable());
        EXPECT_FALSE(session().holdsFileLock());
        EXPECT_EQ(msgs.titledTexts(), QStringList{"Travonel: " + c.told});
        otherCopy.release();
        QFile::remove(lockFile);
        // The obstacle is gone by now, yet the open model stays read-only: the choice is made at
        // the open and not asked again.
        EXPECT_FALSE(session().isWritable());
        closeOpenModel();
        EXPECT_EQ(test::fileBytes(path), before);

        // Opened anew without the obstacle, the same file is writable and holds its lock, so the
        // read-only state left nothing behind.
        OpenModel(path);
        EXPECT_TRUE(session().isWritable());
        EXPECT_TRUE(session().holdsFileLock());
        closeOpenModel();
    }
}

// While the read-only message is up, the status bar already names the model it speaks of.
TEST_F(SessionTest, TheReadOnlyMessageComesWithTheNewModelInTheStatusBar)
{
    // Notes the status text at the moment a message is shown and then passes the call on, since
    // looking after OpenModel returns could not tell which came first.
    struct StatusAtMessage : test::ScriptedMessages
    {
        int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                 MessageIcon icon) override
        {
            statuses.append(view->status);
            return ScriptedMessages::show(parent, title, text, buttons, icon);
        }
        test::RecordingView *view = nullptr;
        QStringList statuses;
    };
    const QString first = newModel("zerv_First.mdb");
    const QString locked = newModel("zerv_Locked.mdb", "");
    ASSERT_TRUE(QFile(locked).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    StatusAtMessage msgs;
    // Set before the first open, because show() reads through this pointer.
    msgs.view = &view;
    OpenModel(first);
    SetMainCaption();
    // Makes sure the status names the first model, so that the second name can only have come with
    // the second open.
    ASSERT_EQ(view.status, "Current Organisation Model: " + first + " ");
    OpenModel(locked);
    ASSERT_EQ(msgs.statuses.size(), 1);
    EXPECT_EQ(msgs.statuses.first(), "Current Organisation Model: " + locked + " ");
    closeOpenModel();
    QFile(locked).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(SessionTest, AFileTheUserMayNotWriteOpensReadOnly)
{
    const QString path = newModel("zerv_Locked.mdb");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile(path).setPermissions(readOnly));
    const QByteArray before = test::fileBytes(path);
    test::ScriptedMessages msgs;
    OpenModel(path);
    EXPECT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(session().modelFilePath(), path);
    EXPECT_FALSE(session().isWritable());
    EXPECT_EQ(msgs.titledTexts(), QStringList{"Travonel: The model " + path
                                              + " is opened read-only: you may not "
                                                "write to its file or its folder, so nothing in it can be changed."});
    EXPECT_THROW(session().requireWritable(), DbError);
    closeOpenModel();
    EXPECT_EQ(test::fileBytes(path), before);
    // QFile::copy carries the permissions over, so the file is made writable again before it is
    // copied; the folder is then the one obstacle left.
    QFile(path).setPermissions(readOnly | QFile::WriteOwner);

    // A folder that may not be written (no journal can go there) does the same.
    QDir(folder.path()).mkdir("shelf");
    const QString shelved = folder.filePath("shelf/zerv_Shelved.mdb");
    QFile::copy(path, shelved);
    const QFile::Permissions folderRights = QFile(folder.filePath("shelf")).permissions();
    // Without the write right no entry can be added to the folder, though the files in it can
    // still be reached.
    ASSERT_TRUE(QFile(folder.filePath("shelf")).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    session().openDatabase(shelved);
    EXPECT_FALSE(session().isWritable());
    session().closeDatabase();
    // The rights are given back because files in a folder without the write right cannot be
    // deleted.
    QFile(folder.filePath("shelf")).setPermissions(folderRights);
}

// Another copy holds the file while a model opens: it is waited for and, failing that, reported
// busy; never replaced by the sample, never a setting rewritten, no handle left unusable.
TEST_F(SessionTest, ABusyModelIsWaitedForAndNeverReplacedByTheSample)
{
    // The sample is there and could be opened, so its absence from the session below is a choice
    // and not a lack.
    newSampleModel();
    const QString path = newModel("zerv_Busy.mdb");
    Settings::setValue("Data", "datapath", "kept");
    // The timeout holds for the whole process. The guard restores it even when a failing ASSERT
    // leaves the test early.
    const auto timeoutKept = qScopeGuard([timeout = Database::busyTimeout()] { Database::setBusyTimeout(timeout); });
    // Short, as this wait is meant to run out.
    Database::setBusyTimeout(150);
    {
        Database other(path, Database::OpenMode::ReadWrite);
        // Keeps other connections from reading as well as writing until the rollback.
        other.exec("BEGIN EXCLUSIVE");
        test::ScriptedMessages msgs;
        OpenModel(path);
        EXPECT_FALSE(session().isOpen());
        EXPECT_EQ(session().boolModelOpen, 0);
        // The setting still holds the marker, so neither the busy file nor the sample was
        // remembered.
        EXPECT_EQ(storedDataPath(), "kept");
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_TRUE(msgs.lastText().contains("busy")) << msgs.lastText().toStdString();
        other.exec("ROLLBACK");
    }
    {
        // Held for a moment only: the open waits and succeeds. It waits as long as a copy's hold
        // may last, far past the moment even on a loaded machine.
        Database::setBusyTimeout(60000);
        // Tells the main thread that the lock is taken. It is atomic because two threads use it.
        std::atomic<bool> held = false;
        std::thread holder([&] {
            Database other(path, Database::OpenMode::ReadWrite);
            other.exec("BEGIN EXCLUSIVE");
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            other.exec("ROLLBACK");
        });
        // Opening sooner could get in before the holder, and the test would pass without any
        // waiting.
        while (!held)
            std::this_thread::yield();
        test::ScriptedMessages msgs;
        OpenModel(path);
        // Joined before the checks, while held is still in scope; a thread destroyed without being
        // joined would end the program.
        holder.join();
        // A wait that succeeds is silent: the user sees no message, and the requested model is
        // open with its handles usable.
        EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(session().modelFilePath(), path);
        EXPECT_EQ(session().boolModelOpen, -1);
        for (RecordHandle *h : session().all())
            EXPECT_TRUE(h->isOpen()) << h->tableName().toStdString();
    }
}

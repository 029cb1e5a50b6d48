/*
 * Runs the commands that create, change, snapshot and roll back model files against real files in
 * a temporary folder, with one model open in the session. A test usually calls a command with its
 * answers queued beforehand, then checks the returned status, the messages shown and the state
 * left behind. That state is read two ways: through the session's own database, and through
 * separate read-only connections that also reach models no longer open. Refused and declined
 * commands are held to a stricter rule: the model's rows or files, and the session's model, must
 * be as they were.
 */
#include "modelfiles_fixture.h"

#include "model/modelidentity.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/freedmemory.h"
#include "platform/modelfilelock.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fstream>
#include <string>

using namespace zerv;

namespace {

constexpr const char *kModelName
    = "Model names may not contain \"/\", \"\\\", \"..\" or control characters, nor begin with \"-\"!";
constexpr const char *kSnapshotName
    = "Snapshot names may not contain \"/\", \"\\\", \"..\" or control characters, nor begin with \"-\"!";

// The model's own rows: not the live current-users list, not the audit trail that records the roll back.
QStringList modelRows(Database &db)
{
    // A successful roll back logs the user on again and adds trail rows, so with these two tables
    // included a before and after comparison would fail even when all the model's data came back.
    return test::dumpModel(db, {"tblCurrentUsers", "tblAuditTrail"});
}

QString me()
{
    return GetWindowsUserName().trimmed();
}

// Whether this user is logged on in the model file, read apart from the session.
int loggedIn(const QString &path)
{
    // A connection of its own can look into a model the session has already left, and read-only
    // mode keeps the check from altering the file. The tests take -1 as logged on and 0 as logged
    // off.
    Database db(path, Database::OpenMode::ReadOnly);
    return db.scalar("SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {me()}).toInt();
}

QStringList auditRows(const QString &path)
{
    // Each row becomes one string such as "Model Snapshot|Roll Back|<path>|Roll Back". The rowid
    // order puts the newest entry last, which the tests rely on when they look at last() or at the
    // final two rows.
    Database db(path, Database::OpenMode::ReadOnly);
    QStringList out;
    for (const QVariantList &r :
         db.rows("SELECT Form, amendmenttype, recordkey, operation FROM tblAuditTrail ORDER BY rowid")) {
        QStringList cells;
        for (const QVariant &v : r)
            cells.append(v.toString());
        out.append(cells.join("|"));
    }
    return out;
}

// What this process holds in memory now.
long residentKiB()
{
    // Linux lists the process's figures here as text, one per line. Where the file cannot be
    // opened the loop never runs and the result is 0, so the difference between two readings is 0
    // as well.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The rfind from position 0 is a test for a prefix. For "VmRSS:   5120 kB", substr(6)
        // drops the label, and stol skips the blanks and stops at the unit, giving 5120.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

using ModelFileCommandsTest = test::TwoModelsTest;

} // namespace

TEST_F(ModelFileCommandsTest, NewModelIsCreatedAuditedAndOpenedInPlaceOfTheOldOne)
{
    // The blanks around the title must go, and the bare name "Gamma" must become zerv_Gamma.mdb.
    // The last argument, true, asks for the new model to be opened once it is made.
    const ModelFileResult r = ModelFileCommands::createNewModel("  Gamma Org ", "Gamma", folder.path(), true);
    const QString gamma = folder.filePath("zerv_Gamma.mdb");
    EXPECT_EQ(r.status, ModelFileResult::Done);
    EXPECT_EQ(r.fileName, "zerv_Gamma.mdb");
    // (The opening may ask more on the last day of a month.)
    ASSERT_FALSE(msgs.seen().isEmpty());
    EXPECT_EQ(msgs.seen()[0].text, "Congratulations " + gamma + " has been created!");

    EXPECT_EQ(session().modelFilePath(), gamma);
    EXPECT_EQ(session().boolModelOpen, -1);
    // Matching the title without its blanks and counting exactly one row shows both that the input
    // was trimmed and that the new model starts with a single head.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM departments WHERE Parent = 'ORGANISATIONAL HEAD' "
                          "AND dept_title = 'Gamma Org'")
                  .toInt(),
              1);
    EXPECT_EQ(loggedIn(gamma), -1);
    EXPECT_EQ(loggedIn(modelA), 0);
    // The creation is recorded in the model that was open at the time, and the log off comes after
    // it as that file's last row. The log on goes to the new file, so each trail tells only its
    // own model's part.
    const QStringList oldTrail = auditRows(modelA);
    EXPECT_TRUE(oldTrail.contains("Create a New Model|Create New Model|" + gamma + "|Edit"));
    EXPECT_EQ(oldTrail.last(), "Travonel|Logged off|" + modelA + "|Logged off");
    EXPECT_TRUE(auditRows(gamma).contains("Create a New Model|Logged on|" + gamma + "|Logged on"));
}

TEST_F(ModelFileCommandsTest, NewModelWithoutLoadingLeavesTheCurrentModelOpen)
{
    // Here the name already has its prefix and extension, which must not be added a second time.
    // With false as the last argument the session stays on the old model, so the creation row is
    // looked for through db().
    const ModelFileResult r = ModelFileCommands::createNewModel("Gamma Org", "zerv_Gamma.mdb", folder.path(), false);
    EXPECT_EQ(r.status, ModelFileResult::Done);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("zerv_Gamma.mdb")));
    EXPECT_EQ(session().modelFilePath(), modelA);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tblAuditTrail WHERE amendmenttype = 'Create New Model'").toInt(), 1);
}

TEST_F(ModelFileCommandsTest, FailedCreationKeepsTheCurrentModelOpen)
{
    // Title and name are both acceptable, so the command gets past its input checks and fails only
    // on the folder that does not exist. The user must then still be logged on in the old model,
    // and no creation may stand in its trail.
    const ModelFileResult r = ModelFileCommands::createNewModel("Gamma Org", "Gamma", folder.filePath("no such folder"),
                                                                true);
    EXPECT_EQ(r.status, ModelFileResult::Failed);
    EXPECT_EQ(msgs.lastText(), "There was an error creating your new model, please telephoe Halvern Software "
                               "on +44 (0)1632 960777");
    EXPECT_EQ(session().modelFilePath(), modelA);
    EXPECT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(loggedIn(modelA), -1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tblAuditTrail WHERE amendmenttype = 'Create New Model'").toInt(), 0);
}

TEST_F(ModelFileCommandsTest, NewModelInputIsCheckedBeforeAnythingIsMade)
{
    const struct
    {
        const char *organisation, *model, *message;
        ModelFileResult::Status status;
        ModelFileResult::Focus focus;
    } cases[] = {
        {"   ", "Gamma", "You MUST enter a Company or Organisation Name", ModelFileResult::Refused,
         ModelFileResult::FocusTitle},
        {"?", "Gamma", nullptr, ModelFileResult::Ignored, ModelFileResult::NoFocus},
        {"Gamma Org", "  ", "You MUST enter a target file name", ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma Org", "Beta", "Entered file name already exists!", ModelFileResult::Refused, ModelFileResult::NoFocus},
        {"Gamma Org", "../Gamma", kModelName, ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma Org", "sub/Gamma", kModelName, ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma Org", "new\nline", kModelName, ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma Org", "tab\tbed", kModelName, ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma Org", " -rf", kModelName, ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma Org", "Gamma\u202Egpj", kModelName, ModelFileResult::Refused, ModelFileResult::FocusTarget},
        {"Gamma\u200BOrg", "Gamma",
         "A name cannot hold invisible characters such as zero-width spaces, soft hyphens or text direction marks!",
         ModelFileResult::Refused, ModelFileResult::FocusTitle},
    };
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
    for (const auto &c : cases) {
        msgs.clear();
        const ModelFileResult r = ModelFileCommands::createNewModel(c.organisation, c.model, folder.path(), true);
        EXPECT_EQ(r.status, c.status) << c.model;
        EXPECT_EQ(r.focus, c.focus) << c.model;
        EXPECT_EQ(msgs.lastText(), c.message ? QString(c.message) : QString()) << c.model;
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    // The listing above covers only the model folder, while "../Gamma" would have put its file one
    // level up, so that place is looked at separately.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("../zerv_Gamma.mdb")));
    EXPECT_EQ(session().modelFilePath(), modelA);
}

TEST_F(ModelFileCommandsTest, ChangeModelLogsOffTheOldModelAndBack)
{
    ModelFileResult r = ModelFileCommands::changeModel("Beta", folder.path());
    EXPECT_EQ(r.status, ModelFileResult::Done);
    EXPECT_EQ(r.fileName, "zerv_Beta.mdb");
    EXPECT_EQ(session().modelFilePath(), modelB);
    EXPECT_EQ(session().boolModelOpen, -1);
    // Changing the model also stores the new file and its folder in the settings, not just in the
    // session.
    EXPECT_EQ(Settings::value("Data", "datapath"), modelB);
    EXPECT_EQ(Settings::value("Data", "modelpath"), folder.path());
    EXPECT_EQ(loggedIn(modelA), 0);
    EXPECT_EQ(loggedIn(modelB), -1);
    EXPECT_EQ(auditRows(modelA).last(), "Travonel|Logged off|" + modelA + "|Logged off");

    r = ModelFileCommands::changeModel("zerv_Alpha.mdb", folder.path());
    EXPECT_EQ(r.status, ModelFileResult::Done);
    EXPECT_EQ(session().modelFilePath(), modelA);
    EXPECT_EQ(loggedIn(modelA), -1);
    EXPECT_EQ(loggedIn(modelB), 0);
    // Beta was opened and then left, so its trail must end with the log on followed by the log
    // off. Taking just the last two rows keeps the check independent of whatever the file's trail
    // held earlier.
    const QStringList betaTrail = auditRows(modelB);
    EXPECT_EQ(betaTrail.mid(betaTrail.size() - 2),
              (QStringList{"Change Current Model|Logged on|" + modelB + "|Logged on",
                           "Travonel|Logged off|" + modelB + "|Logged off"}));
}

TEST_F(ModelFileCommandsTest, ChangeModelRefusesMissingAndHostileNames)
{
    const struct
    {
        const char *model, *message;
    } cases[] = {
        {"Nothing", "Entered file name does not exist!"},
        {"../zerv_Alpha.mdb", kModelName},
        {"/etc/passwd", kModelName},
        {"", "You MUST enter a target file name"},
        {"Junk", "is not a model file or is damaged."},
    };
    // The file has a proper model name and exists, so it passes the checks on the name and on
    // existence; only its content, 2048 times the letter j, can give it away.
    QFile junk(folder.filePath("zerv_Junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, 'j'));
    junk.close();
    for (const auto &c : cases) {
        msgs.clear();
        EXPECT_EQ(ModelFileCommands::changeModel(c.model, folder.path()).status, ModelFileResult::Refused) << c.model;
        // Only the end is compared, because the table's text for the damaged file is the tail of a
        // longer message.
        EXPECT_TRUE(msgs.lastText().endsWith(c.message)) << c.model;
    }
    // Still empty after all the refusals: a model that could not be opened must not be remembered
    // as the current one.
    EXPECT_EQ(Settings::value("Data", "datapath"), QString());
    msgs.clear();
    // A single dot is ignored in silence, unlike the empty name above, which is refused with a
    // message.
    EXPECT_EQ(ModelFileCommands::changeModel(".", folder.path()).status, ModelFileResult::Ignored);
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(session().modelFilePath(), modelA);
    EXPECT_EQ(loggedIn(modelA), -1);
}

TEST_F(ModelFileCommandsTest, SnapshotChangeAndRollBackRestoresEveryRow)
{
    db().exec("INSERT INTO departments (dept_title, Parent, layer_desc) VALUES ('Sales', 'Alpha Org', 'Level 1')");
    db().exec("INSERT INTO kpis (Name) VALUES ('Turnover')");
    const QStringList before = modelRows(db());
    const ModelFileResult shot = ModelFileCommands::takeSnapshot();
    ASSERT_EQ(shot.status, ModelFileResult::Done);
    EXPECT_TRUE(shot.fileName.startsWith("zerv_snapshot_dated_"));

    // Work after the snapshot, through the shared handles as the windows do.
    session().rsDepartments.setIndex("title");
    // The delete acts on the row the seek has found, hence the check on noMatch() before it.
    session().rsDepartments.seek("=", "Sales");
    ASSERT_FALSE(session().rsDepartments.noMatch());
    session().rsDepartments.deleteCurrent();
    db().exec("UPDATE kpis SET Name = 'Profit'");
    // If the work had changed nothing, the equality after the roll back would hold without
    // anything having been restored.
    ASSERT_NE(modelRows(db()), before);

    // One Yes is enough, because the snapshot comes from this very model. The false passed below
    // asks for a safety copy of the present state before it is replaced.
    msgs.answer(AnswerYes);
    const ModelFileResult back = ModelFileCommands::rollBack(shot.fileName, false);
    ASSERT_EQ(back.status, ModelFileResult::Done) << msgs.lastText().toStdString();
    ASSERT_FALSE(msgs.seen().isEmpty());
    EXPECT_TRUE(msgs.seen()[0].text.contains(modelA));
    EXPECT_TRUE(msgs.seen()[0].text.contains(shot.fileName));
    EXPECT_EQ(msgs.seen()[0].buttons, MessageButtons::YesNo);
    // The organisation's own snapshot is asked about once.
    EXPECT_TRUE(msgs.seen()[0].text.contains("The snapshot holds the organisation \"Alpha Org\" and was taken on "));
    EXPECT_EQ(msgs.seen().size(), 1) << msgs.titledTexts().join("\n").toStdString();

    EXPECT_EQ(session().modelFilePath(), modelA);
    EXPECT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(modelRows(db()), before);
    // The same shared recordset is used again after the file beneath it was replaced. Finding
    // "Sales", deleted through it earlier, shows that it reads the restored model and not the rows
    // from before.
    session().rsDepartments.setIndex("title");
    session().rsDepartments.seek("=", "Sales");
    EXPECT_FALSE(session().rsDepartments.noMatch());
    EXPECT_EQ(loggedIn(modelA), -1);
    // The roll back is entered in the restored model's trail, where the snapshot could not have
    // held it, and the log on that follows the reopening comes last.
    const QStringList trail = auditRows(modelA);
    EXPECT_TRUE(trail.contains("Model Snapshot|Roll Back|" + back.path + "|Roll Back"));
    EXPECT_EQ(trail.last(), "Model Snapshot|Logged on|" + modelA + "|Logged on");

    // The model as it was before the roll back is kept as a roll-back snapshot.
    const QStringList snapshots = ModelFiles::modelFiles(ModelFiles::snapshotFolder());
    ASSERT_EQ(snapshots.size(), 2);
    const QString safety = snapshots.filter("zerv_rollback_snapshot_dated_").value(0);
    // "Profit" was written after the snapshot and is gone from the model by now, so finding it
    // here shows that the copy was made before the restore.
    Database safetyCopy(QDir(ModelFiles::snapshotFolder()).filePath(safety), Database::OpenMode::ReadOnly);
    EXPECT_EQ(safetyCopy.scalar("SELECT Name FROM kpis").toString(), "Profit");
}

TEST_F(ModelFileCommandsTest, TwoSnapshotsInOneMinuteKeepBothFiles)
{
    const ModelFileResult first = ModelFileCommands::takeSnapshot();
    // The rename between the two calls tells the files apart by content. Had the second snapshot
    // overwritten the first, both would read "Renamed".
    db().exec("UPDATE departments SET dept_title = 'Renamed'");
    const ModelFileResult second = ModelFileCommands::takeSnapshot();
    ASSERT_EQ(first.status, ModelFileResult::Done);
    ASSERT_EQ(second.status, ModelFileResult::Done);
    EXPECT_NE(first.path, second.path);
    Database a(first.path, Database::OpenMode::ReadOnly);
    Database b(second.path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(a.scalar("SELECT dept_title FROM departments").toString(), "Alpha Org");
    EXPECT_EQ(b.scalar("SELECT dept_title FROM departments").toString(), "Renamed");
}

// Whether another copy has the model open is the file lock's to tell: a second copy of this very
// user is refused like another user's, and a row the users list kept for a copy that is gone
// stops nothing. The list only names whom to ask.
TEST_F(ModelFileCommandsTest, RollBackIsRefusedWhileAnotherCopyHoldsTheModel)
{
    const QString name = ModelFileCommands::takeSnapshot().fileName;
    db().exec("UPDATE departments SET dept_title = 'After'");
    // The current-users table is left out of these rows, so adding and deleting the listed user
    // below does not upset the comparison.
    const QStringList before = modelRows(db());
    const QStringList snapshots{name};
    msgs.setDefaultAnswer(AnswerYes);
    // Both cases hold the same lock and must both be refused; the listed flag changes only whom
    // the message names.
    const struct
    {
        const char *name;
        bool listed;
        const char *told;
    } cases[] = {
        {"a second copy of this user", false, "names nobody else: it may be a copy of your own"},
        {"another user's copy", true, "Ask everyone using it to close it first: anna on pc3."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM tblCurrentUsers WHERE UserName = 'anna'");
        if (c.listed)
            db().exec("INSERT INTO tblCurrentUsers (UserName, currentmachine, loggedin) VALUES ('anna', 'pc3', -1)");
        // Declared inside the loop so that the lock lasts for one case only; the next case, and
        // the steps after the loop, need the model free again.
        ModelFileLock otherCopy;
        ASSERT_TRUE(otherCopy.acquire(modelA, ModelFileLock::Mode::Shared));
        msgs.clear();
        EXPECT_EQ(ModelFileCommands::rollBack(name, false).status, ModelFileResult::Refused);
        EXPECT_EQ(msgs.seen().size(), 1) << "refused before asking";
        EXPECT_TRUE(msgs.lastText().contains("cannot be rolled back while another copy of the program has it open"))
            << msgs.lastText().toStdString();
        EXPECT_TRUE(msgs.lastText().contains(c.told)) << msgs.lastText().toStdString();
        EXPECT_EQ(modelRows(db()), before);
        EXPECT_EQ(ModelFiles::modelFiles(ModelFiles::snapshotFolder()), snapshots);
    }

    // A copy that opens the model while the question is open stops the roll back before anything
    // is written, the safety copy too.
    ModelFileLock lateCopy;
    msgs.clear();
    // The callback runs after the user has said Yes and before anything is written. It returns
    // true, so it does not itself stop the roll back: the refusal comes from the lock it has just
    // taken, which means the lock must be tested again after the question.
    EXPECT_EQ(ModelFileCommands::rollBack(name, false,
                                          [&] { return lateCopy.acquire(modelA, ModelFileLock::Mode::Shared); })
                  .status,
              ModelFileResult::Refused);
    EXPECT_TRUE(msgs.lastText().contains("anna on pc3")) << msgs.lastText().toStdString();
    EXPECT_EQ(modelRows(db()), before);
    EXPECT_EQ(ModelFiles::modelFiles(ModelFiles::snapshotFolder()), snapshots);
    // The remaining roll backs could not go through while this lock is held.
    lateCopy.release();

    // Anna is still listed but her copy is gone: the user is asked, and No changes nothing.
    msgs.clear();
    // The queued No is used up by the next question; after it the default Yes set earlier applies
    // again and lets the last roll back finish.
    msgs.answer(AnswerNo);
    EXPECT_EQ(ModelFileCommands::rollBack(name, false).status, ModelFileResult::Ignored);
    EXPECT_EQ(modelRows(db()), before);
    EXPECT_EQ(ModelFileCommands::rollBack(name, true).status, ModelFileResult::Done);
    EXPECT_EQ(db().scalar("SELECT dept_title FROM departments").toString(), "Alpha Org");
}

// Every model of a folder shares the snapshot folder, and the names tell neither the model nor the
// day (11 January or 1 November): the question says what the snapshot holds and when it was
// taken, and another organisation's snapshot is asked about again, No being the default.
TEST_F(ModelFileCommandsTest, AnotherOrganisationsSnapshotIsToldAndAskedAboutAgain)
{
    const QString folderOfSnapshots = ModelFiles::snapshotFolder();
    // No snapshot has been taken in this test, so the folder has to be made before a file can be
    // copied into it.
    ASSERT_TRUE(QDir().mkpath(folderOfSnapshots));
    const QString name = "zerv_snapshot_dated_1112026_taken_at_95.mdb";
    const QString beta = QDir(folderOfSnapshots).filePath(name);
    ASSERT_TRUE(QFile::copy(modelB, beta));
    {
        QFile file(beta);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The date told to the user comes from the file's modification time, as the digits 1112026
        // in the name can be read two ways. Setting it by hand makes the expected text exact:
        // Sunday 1 November 2026 at 09:05. The block closes the file before it is used.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 11, 1), QTime(9, 5)), QFileDevice::FileModificationTime));
    }
    const QStringList before = modelRows(db());

    // The first question gets Yes both times, and the second answer decides. The No case has to
    // come first: it expects the model untouched, while the Yes case replaces its content with
    // Beta's.
    const struct
    {
        int second;
        ModelFileResult::Status status;
        const char *head;
    } cases[] = {{AnswerNo, ModelFileResult::Ignored, "Alpha Org"}, {AnswerYes, ModelFileResult::Done, "Beta Org"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.head);
        msgs.clear();
        msgs.answer(AnswerYes);
        msgs.answer(c.second);
        EXPECT_EQ(ModelFileCommands::rollBack(name, true).status, c.status);
        ASSERT_EQ(msgs.seen().size(), 2) << msgs.titledTexts().join("\n").toStdString();
        EXPECT_TRUE(msgs.seen()[0].text.contains(
            "The snapshot holds the organisation \"Beta Org\" and was taken on Sunday 1 November 2026 at 09:05."))
            << msgs.seen()[0].text.toStdString();
        EXPECT_EQ(msgs.seen()[1].buttons, MessageButtons::YesNoDefaultNo);
        EXPECT_TRUE(msgs.seen()[1].text.startsWith("The snapshot " + name
                                                   + " is not a snapshot of this organisation: "
                                                     "it holds the organisation \"Beta Org\", while the model "
                                                   + modelA + " holds the organisation \"Alpha Org\"."))
            << msgs.seen()[1].text.toStdString();
        EXPECT_EQ(db().scalar("SELECT dept_title FROM departments").toString(), c.head);
        if (c.status == ModelFileResult::Ignored) {
            EXPECT_EQ(modelRows(db()), before);
        }
    }
}

// Two models of one folder may hold one organisation, and the snapshot folder is theirs together:
// a snapshot of another model, or one that does not say which model it was taken of (taken before
// snapshots said so), is asked about again, No being the default. A roll back leaves the model
// itself, so that its own snapshots, taken before or after, are asked about once.
TEST_F(ModelFileCommandsTest, ASnapshotOfAnotherModelOrOfAnUnknownOneIsAskedAboutAgain)
{
    const QString snapshots = ModelFiles::snapshotFolder();
    const QString twin = folder.filePath("zerv_Twin.mdb");
    // The twin holds the same organisation name as the open model, so comparing organisations
    // cannot tell them apart; the recorded model identity has to.
    ModelFiles::createModelFile(twin, "Alpha Org");
    QString ofTwin;
    {
        Database twinDb(twin, Database::OpenMode::ReadWrite);
        // Taken straight from the twin's own connection, with a fixed time, so the open model and
        // its session play no part. Only the file name is kept, since that is what rollBack
        // expects.
        ofTwin = QFileInfo(ModelFiles::takeSnapshot(twinDb, snapshots, ModelFiles::kSnapshotPrefix,
                                                    QDateTime(QDate(2026, 3, 2), QTime(10, 0))))
                     .fileName();
    }
    const QString own = ModelFileCommands::takeSnapshot().fileName;
    const QString older = "zerv_snapshot_dated_1112025_taken_at_95.mdb";
    // A copy of the model's own snapshot without its identity table looks just like one taken
    // before identities were recorded. The rest of the content is the same, so only the missing
    // table can raise the doubt.
    ASSERT_TRUE(QFile::copy(QDir(snapshots).filePath(own), QDir(snapshots).filePath(older)));
    {
        Database olderDb(QDir(snapshots).filePath(older), Database::OpenMode::ReadWrite);
        olderDb.exec("DROP TABLE tblModelIdentity");
    }
    const ModelIdentity alpha = ModelIdentities::read(db());
    ASSERT_TRUE(alpha.isKnown());
    EXPECT_EQ(alpha.fileName, "zerv_Alpha.mdb");

    // A null doubt marks the model's own snapshot, which gets one question instead of two.
    const struct
    {
        QString name;
        const char *doubt;
    } cases[] = {
        {ofTwin, "was taken of another model, whose file was called zerv_Twin.mdb, not of the model "},
        {older, "does not say which model it was taken of"},
        {own, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // No snapshot holds this row, so a count of 0 after the roll back shows that the content
        // was really replaced. It is added anew for each case because the roll back before took it
        // away.
        db().exec("INSERT INTO kpis (Name) VALUES ('After')");
        const QStringList before = modelRows(db());
        // A doubtful snapshot is first declined at the second question, to show that nothing
        // changes, and then accepted below. Queued answers go before the default one, so this No
        // still counts in the second round, when the default is already Yes.
        if (c.doubt) {
            msgs.clear();
            msgs.answer(AnswerYes);
            msgs.answer(AnswerNo);
            EXPECT_EQ(ModelFileCommands::rollBack(c.name, true).status, ModelFileResult::Ignored);
            ASSERT_EQ(msgs.seen().size(), 2) << msgs.titledTexts().join("\n").toStdString();
            EXPECT_EQ(msgs.seen()[1].buttons, MessageButtons::YesNoDefaultNo);
            EXPECT_TRUE(msgs.seen()[1].text.startsWith("The snapshot " + c.name + " " + c.doubt))
                << msgs.seen()[1].text.toStdString();
            EXPECT_EQ(modelRows(db()), before);
        }
        msgs.clear();
        msgs.setDefaultAnswer(AnswerYes);
        EXPECT_EQ(ModelFileCommands::rollBack(c.name, true).status, ModelFileResult::Done);
        EXPECT_EQ(msgs.seen().size(), c.doubt ? 2 : 1) << msgs.titledTexts().join("\n").toStdString();
        EXPECT_EQ(db().scalar("SELECT count(*) FROM kpis WHERE Name = 'After'").toInt(), 0);
        // The twin's snapshot carries another identity and the older one carries none, yet the
        // model must keep its own. Otherwise its own snapshots would be doubted from then on.
        EXPECT_EQ(ModelIdentities::read(db()), alpha) << "the model is still itself";
    }
    // A snapshot taken after the roll backs is the model's own too.
    const QString later = ModelFileCommands::takeSnapshot().fileName;
    // The default Yes from the loop is still in force and answers the single question.
    msgs.clear();
    EXPECT_EQ(ModelFileCommands::rollBack(later, true).status, ModelFileResult::Done);
    EXPECT_EQ(msgs.seen().size(), 1) << msgs.titledTexts().join("\n").toStdString();
}

TEST_F(ModelFileCommandsTest, RollBackOnlyNamesListedInTheSnapshotFolder)
{
    const QString name = ModelFileCommands::takeSnapshot().fileName;
    // A model file beside the snapshot folder is not a snapshot, however it is named.
    const struct
    {
        // The first four names break the naming rules: a step up, a full path, a leading dash and
        // a line break. The last two are well formed but not in the list: Beta lies in the model
        // folder, and the upper-case spelling shows that the comparison minds the case.
        QString name;
        const char *message;
    } cases[] = {
        {"../zerv_Beta.mdb", kSnapshotName},
        {modelB, kSnapshotName},
        {"-" + name, kSnapshotName},
        {"zerv_snap\nshot.mdb", kSnapshotName},
        {"zerv_Beta.mdb", "Please choose a snapshot listed in the snapshot folder"},
        {name.toUpper(), "Please choose a snapshot listed in the snapshot folder"},
    };
    db().exec("UPDATE departments SET dept_title = 'After'");
    const QStringList before = modelRows(db());
    msgs.setDefaultAnswer(AnswerYes);
    for (const auto &c : cases) {
        msgs.clear();
        EXPECT_EQ(ModelFileCommands::rollBack(c.name, false).status, ModelFileResult::Refused) << c.name.toStdString();
        EXPECT_TRUE(msgs.lastText().startsWith(c.message)) << msgs.lastText().toStdString();
    }
    msgs.clear();
    // Blanks alone count as no choice made, so the command ends without a message.
    EXPECT_EQ(ModelFileCommands::rollBack("  ", false).status, ModelFileResult::Ignored);
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(modelRows(db()), before);
}

TEST_F(ModelFileCommandsTest, RollBackWithoutSafetyCopyAndOnAReadOnlyModel)
{
    const QString name = ModelFileCommands::takeSnapshot().fileName;
    db().exec("UPDATE departments SET dept_title = 'After'");
    msgs.setDefaultAnswer(AnswerYes);

    // Every question would be answered Yes, so the refusal can come only from the model being
    // closed to editing.
    session().setEditAllowed(false);
    EXPECT_EQ(ModelFileCommands::rollBack(name, true).status, ModelFileResult::Refused);
    EXPECT_EQ(db().scalar("SELECT dept_title FROM departments").toString(), "After");
    session().setEditAllowed(true);

    // Other windows that will not close stop the roll back.
    EXPECT_EQ(ModelFileCommands::rollBack(name, true, [] { return false; }).status, ModelFileResult::Refused);
    EXPECT_EQ(db().scalar("SELECT dept_title FROM departments").toString(), "After");

    // The same call as before except that the callback now returns true, so its answer alone
    // decided the refusal.
    EXPECT_EQ(ModelFileCommands::rollBack(name, true, [] { return true; }).status, ModelFileResult::Done);
    EXPECT_EQ(db().scalar("SELECT dept_title FROM departments").toString(), "Alpha Org");
    // With true as the second argument no safety copy is made, so the snapshot taken at the start
    // is still the only file in the folder.
    EXPECT_EQ(ModelFiles::modelFiles(ModelFiles::snapshotFolder()), QStringList{name});
}

// The roll back of a model larger than a connection's page cache reads and writes every page; once
// the restored model is open, the program holds about what it held before, as after a compaction.
TEST_F(ModelFileCommandsTest, ARollBackGivesBackWhatItsCopyHeld)
{
    if (test::sanitizerOwnsTheAllocator())
        GTEST_SKIP() << "a sanitizer holds freed memory back";
    {
        // Written apart, so that the open model's connection holds none of it yet.
        Database other(modelA, Database::OpenMode::ReadWrite);
        other.exec("CREATE TABLE filler (x BLOB)");
        // 12000 blobs of 4000 bytes come to 48,000,000 bytes, about 46 MiB. That is well above the
        // 10 MiB allowed below, so a copy kept in memory would show. Random content makes every
        // row differ.
        other.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                   "INSERT INTO filler SELECT randomblob(4000) FROM n");
    }
    const ModelFileResult shot = ModelFileCommands::takeSnapshot();
    ASSERT_EQ(shot.status, ModelFileResult::Done);
    msgs.setDefaultAnswer(AnswerYes);
    keepFreedMemory(); // as the program runs
    // Freed memory still held at this point would raise the first reading and so hide growth
    // caused by the roll back.
    giveBackFreedMemory();
    QCoreApplication::processEvents();
    const long before = residentKiB();

    ASSERT_EQ(ModelFileCommands::rollBack(shot.fileName, true).status, ModelFileResult::Done)
        << msgs.lastText().toStdString();
    // Events queued by the reopening are handled first, so that memory they release or take is
    // part of the reading.
    QCoreApplication::processEvents();
    EXPECT_LT(residentKiB() - before, 10 * 1024) << "KiB held after the roll back, beyond what was held before";
    // Counted after the memory check, because the count itself reads pages of the table into the
    // connection's cache.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM filler").toInt(), 12000);
}

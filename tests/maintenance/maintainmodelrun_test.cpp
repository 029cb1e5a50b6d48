/*
 * Runs the maintenance options straight through their run object, without a window, and checks
 * what the user is asked and told, what the model holds afterwards and which files appear. The
 * fixture gives three departments in states ".", "E" and "D", a fixed clock and Yes as the default
 * answer, so texts, file names and states can be compared exactly. Some tests call run() and get
 * the questions; others call one step directly and get only its closing message. Faults are
 * provoked with a trigger, a dropped table, a full disk and a second lock on the model.
 */
#include "exportfixture.h"

#include "maintenance/maintainmodelrun.h"
#include "platform/modelfilelock.h"
#include "platform/supportline.h"
#include "support/fulldisk.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zerv;

namespace {

// In the order the run asks them. Tests compare whole message lists with these, so a changed
// wording or an extra box fails them.
const QString kCarryOut = "Are you sure you want to carry out the changes selected?";
const QString kRecall = "Are you sure you want to recover deleted records?";
const QString kPurge = "Are you sure you want to finally delete flagged records?";
const QString kReset = "Are you sure you want to reset record flags?";
const QString kEmpty = "Are you sure you want to clear the Audit Trail?";
const QString kCompact = "Are you sure you want to compact the current model?";

MaintainOptions everyOption()
{
    MaintainOptions o;
    o.exportData = o.includeHead = o.recallRecords = o.deleteRecords = o.resetFlags = o.emptyAuditTrail = o.compact
        = true;
    return o;
}

struct OptionRun : test::ExportTest
{
    void SetUp() override
    {
        ExportTest::SetUp();
        add("departments", {{"dept_title", "Sample and Sons"}, {"Parent", "ORGANISATIONAL HEAD"}, {"recstate", "."}});
        add("departments", {{"dept_title", "Sales"}, {"Parent", "Sample and Sons"}, {"recstate", "E"}});
        add("departments", {{"dept_title", "Old"}, {"Parent", "Sample and Sons"}, {"recstate", "D"}});
        // 17 December 2026, 1:30 gives zerv_17122026130.mdb: day, month, year, hour and minute
        // written one after another without leading zeros. With the real clock the default name in
        // exportPath() would not match.
        run.clock = [] { return QDateTime(QDate(2026, 12, 17), QTime(1, 30)); };
        msgs.setDefaultAnswer(AnswerYes);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const test::SeenMessage &m : msgs.seen())
            out << m.text;
        return out;
    }
    QString exportPath(const QString &name = "zerv_17122026130.mdb") const
    {
        return QDir(ModelExport::exportFolder()).filePath(name);
    }
    QString states()
    {
        // One character per department in the order added, so the fixture's rows read ".ED". A
        // null state would leave no mark, since group_concat passes over nulls.
        return db()
            .scalar("SELECT group_concat(recstate, '') FROM (SELECT recstate FROM departments ORDER BY rowid)")
            .toString();
    }

    MaintainModelRun run;
};

} // namespace

TEST_F(OptionRun, NoRunsNothingButTheCaptionRefresh)
{
    msgs.answer(AnswerNo);
    run.run(everyOption());
    EXPECT_EQ(texts(), QStringList{kCarryOut});
    EXPECT_EQ(view.caption, "Travonel for Sample and Sons");
    EXPECT_EQ(exportFolderFiles(), QStringList());
    EXPECT_EQ(states(), ".ED");

    view.caption.clear();
    msgs.clear();
    run.run(MaintainOptions{}); // Yes with nothing ticked
    EXPECT_EQ(texts(), QStringList{kCarryOut});
    EXPECT_EQ(view.caption, "Travonel for Sample and Sons");
}

TEST_F(OptionRun, EveryOptionInItsOrderEachAfterItsQuestion)
{
    run.run(everyOption());
    EXPECT_EQ(texts(), (QStringList{kCarryOut, "Your exported data has been stored in: " + exportPath(), kRecall,
                                    "Deleted records in " + path + " have been recovered!", kPurge,
                                    "Flagged records in " + path + " have been deleted!", kReset,
                                    "Flagged records in " + path + " have been reset!", kEmpty,
                                    "Your audit trail has been cleared!", kCompact, path + " has been compacted!"}));
    // The export saw the states before the reset, the head included when asked for.
    EXPECT_EQ(rowsOf(exportPath(), "departments", {"dept_title", "recstate"}), (QStringList{"Sales|E", "Old|D"}));
    // The trail is copied whatever the state of its rows, and at that moment it holds the one row
    // that marks the start of the export.
    EXPECT_EQ(rowsOf(exportPath(), "tblAuditTrail", {"recordkey"}), QStringList{"Start of export operation"});
    EXPECT_EQ(Settings::value("Data", "MostRecentExport"), exportPath());
    EXPECT_EQ(MaintainModelRun::recentExportText(), "Most recent export file: " + exportPath());
    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(session().strModelPath, path);
    // All three rows survive: recall comes before the purge, so "Old" is no longer marked D when
    // flagged records are deleted, and the reset then turns every state into ".". With the purge
    // first, two rows would be left.
    EXPECT_EQ(states(), "...");
    EXPECT_EQ(view.caption, "Travonel for Sample and Sons");
}

TEST_F(OptionRun, ReadOnlyRunsOnlyTheExport)
{
    session().setEditAllowed(false);
    const QStringList before = test::dumpModel(db());
    run.run(everyOption());
    // Every question is still asked, but only the export is followed by a message of success; the
    // other five end without a word.
    EXPECT_EQ(texts(), (QStringList{kCarryOut, "Your exported data has been stored in: " + exportPath(), kRecall,
                                    kPurge, kReset, kEmpty, kCompact}));
    EXPECT_EQ(test::dumpModel(db()), before);
    EXPECT_TRUE(QFileInfo::exists(exportPath()));
    EXPECT_EQ(view.caption, "Travonel for Sample and Sons");
}

TEST_F(OptionRun, AFailedRecallOrResetTellsAndAnnouncesNoSuccess)
{
    // The trigger aborts every update of a department, so recall and reset both fail in the
    // database itself. The failed recall does not end the run: the reset question still follows,
    // which makes five messages with the opening one.
    db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON departments BEGIN SELECT RAISE(ABORT, 'refused'); END");
    MaintainOptions o;
    o.recallRecords = o.resetFlags = true;
    run.run(o);
    const QStringList seen = texts();
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen.at(1), kRecall);
    EXPECT_TRUE(seen.at(2).startsWith("It was not possible to recover the deleted records"))
        << seen.at(2).toStdString();
    EXPECT_EQ(seen.at(3), kReset);
    EXPECT_TRUE(seen.at(4).startsWith("It was not possible to reset the record flags")) << seen.at(4).toStdString();
    EXPECT_EQ(states(), ".ED");
    EXPECT_EQ(view.caption, "Travonel for Sample and Sons");
}

TEST_F(OptionRun, AFailedExportEndsTheRunAndKeepsTheLastExport)
{
    // An earlier path is stored first, since only then can the test tell a setting left alone from
    // one never written.
    Settings::setValue("Data", "MostRecentExport", "/exports/zerv_earlier.mdb");
    db().exec("DROP TABLE tblBudgetCode");
    MaintainOptions o;
    o.exportData = o.resetFlags = true;
    run.run(o);
    const QStringList seen = texts();
    // Only the opening question and the fault: the question about the reset is never reached,
    // unlike after a failed recall.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.at(1).contains("ExportBudgetChanges")) << seen.at(1).toStdString();
    EXPECT_EQ(exportFolderFiles(), QStringList());
    EXPECT_EQ(Settings::value("Data", "MostRecentExport"), "/exports/zerv_earlier.mdb");
    EXPECT_EQ(states(), ".ED");
    EXPECT_EQ(view.caption, "Travonel"); // the run ended before the refresh
}

// The export file's indexes are built after its rows are in: a disk that fills up then is told as
// such, with the step, and no export file is left.
TEST_F(OptionRun, AnExportWhoseIndexesFindTheDiskFullSaysSo)
{
    // Rows that fit in the engine's cache before they are written; with their dozen indexes they
    // no longer do.
    db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000), "
              "long(t) AS (SELECT replace(hex(zeroblob(120)), '0', 'x')) "
              "INSERT INTO process_relations (dept_title, parent_process, source_entity, dest_entity, recstate) "
              "SELECT 'Dept ' || t || i, 'Parent ' || t || i, 'Source ' || t || i, 'Dest ' || t || i, 'A' "
              "FROM n, long");
    {
        // Each of the 8000 rows carries four texts of some 250 characters (120 zero bytes give 240
        // hex digits), about 8 MB before the indexes. The block ends the shortage before the
        // folder is looked at.
        test::FullDisk full(64 * 1024);
        EXPECT_FALSE(run.exportChanges(false));
    }
    EXPECT_EQ(texts(), QStringList{"The changes could not be exported (building the indexes of the export file): "
                                   + diskFullText(exportPath()) + "\nNo export file has been made."});
    EXPECT_EQ(exportFolderFiles(), QStringList());
}

TEST_F(OptionRun, ASecondExportThatMinuteGetsTheNextName)
{
    MaintainOptions o;
    o.exportData = true;
    run.run(o);
    // The clock stands still, so the second run arrives at the same name and has to step aside to
    // _2 rather than write over the first file.
    run.run(o);
    EXPECT_EQ(exportFolderFiles(), (QStringList{"zerv_17122026130.mdb", "zerv_17122026130_2.mdb"}));
    EXPECT_EQ(texts().last(), "Your exported data has been stored in: " + exportPath("zerv_17122026130_2.mdb"));
    EXPECT_EQ(Settings::value("Data", "MostRecentExport"), exportPath("zerv_17122026130_2.mdb"));
}

TEST_F(OptionRun, EmptyingTheAuditTrailRemembersWhen)
{
    EXPECT_EQ(MaintainModelRun::auditClearedText(), "Audit Last cleared on Never");
    EXPECT_EQ(MaintainModelRun::recentExportText(), "Most recent export file: None");
    add("tblAuditTrail", {{"Form", "frmDept"}, {"operation", "Edit"}});
    EXPECT_TRUE(run.clearAuditTrail());
    EXPECT_EQ(count("SELECT count(*) FROM tblAuditTrail"), 0);
    EXPECT_FALSE(Settings::value("Data", "AuditTrailCleared").trimmed().isEmpty());
    EXPECT_NE(MaintainModelRun::auditClearedText(), "Audit Last cleared on Never");
    EXPECT_EQ(texts(), QStringList{"Your audit trail has been cleared!"});
}

TEST_F(OptionRun, CompactionKeepsEveryRowAndReopensTheSamePath)
{
    for (int i = 0; i < 200; ++i)
        add("process", {{"process_name", QString("Process %1").arg(i)}, {"Notes", QString(2000, 'x')}});
    // Half of the 200 rows go, each with 2000 characters of notes, which leaves the file room to
    // shrink.
    db().exec("DELETE FROM process WHERE rowid % 2 = 0");
    // Takes the database as an argument so that the session's handle and a fresh connection are
    // read in the same way. Values are cut at 20 characters, enough to tell "Process 199" from its
    // neighbours.
    const auto processes = [](Database &db) {
        QStringList rows;
        for (const QVariantList &r : db.rows("SELECT * FROM process ORDER BY rowid")) {
            QStringList values;
            for (const QVariant &v : r)
                values << (v.isNull() ? "~" : v.toString().left(20));
            rows << values.join('|');
        }
        return rows;
    };
    const QStringList before = processes(db());
    const qint64 size = QFileInfo(path).size();
    EXPECT_EQ(run.compactCurrentModel(), MaintainModelRun::Compaction::Compacted);
    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(session().modelFilePath(), path);
    EXPECT_LT(QFileInfo(path).size(), size);
    Database reread(path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(processes(reread), before);
    EXPECT_EQ(processes(db()).size(), 100);
}

// A disk that fills up while the model is rewritten: the fault's text says so on a second line,
// and the model stays open and as it was.
TEST_F(OptionRun, ACompactionOnAFullDiskSaysSoAndLeavesTheModelAsItWas)
{
    for (int i = 0; i < 200; ++i)
        add("process", {{"process_name", QString("Process %1").arg(i)}, {"Notes", QString(2000, 'x')}});
    db().exec("DELETE FROM process WHERE rowid % 2 = 0");
    // The colon in the pattern keeps out tables whose names merely begin with process, such as
    // process_kpi.
    const auto processes = [this] { return test::dumpModel(db(), {}, {}).filter(QRegularExpression("^process: ")); };
    const QStringList before = processes();
    {
        test::FullDisk full(64 * 1024);
        EXPECT_EQ(run.compactCurrentModel(), MaintainModelRun::Compaction::Failed);
    }
    EXPECT_EQ(texts(), QStringList{Support::contactFault() + "\n" + diskFullText(path)});
    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(session().modelFilePath(), path);
    EXPECT_EQ(processes(), before);
    // Without this count two empty lists would pass for an unchanged model.
    EXPECT_EQ(before.size(), 100);
}

TEST_F(OptionRun, ACompactionRefusedByASecondCopyLeavesTheModelOpen)
{
    // A shared lock held to the end of the test plays the second copy; compaction rewrites the
    // model's file and cannot go on while it is there.
    ModelFileLock otherCopy;
    ASSERT_TRUE(otherCopy.acquire(path, ModelFileLock::Mode::Shared));
    MaintainOptions o;
    o.compact = true;
    run.run(o);
    const QStringList seen = texts();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.at(1), kCompact);
    EXPECT_TRUE(seen.at(2).contains("another copy of the program has it open")) << seen.at(2).toStdString();
    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(session().modelFilePath(), path);
    EXPECT_EQ(states(), ".ED");
}

// A recall that finds nothing marked deleted says so rather than announcing a recovery.
TEST_F(OptionRun, ARecallWithNothingDeletedSaysThereWasNothing)
{
    // Turns the D of "Old" into "." as well, so the recall has no row to work on.
    db().exec("UPDATE departments SET recstate = '.'");
    MaintainOptions o;
    o.recallRecords = true;
    run.run(o);
    EXPECT_EQ(texts(), (QStringList{kCarryOut, kRecall, "There were no deleted records in " + path + " to recover."}));
}

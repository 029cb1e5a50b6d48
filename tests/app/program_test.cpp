#include "support/sessionfixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>

using namespace zerv;
using zerv::test::SessionTest;

namespace {

// Waits until the query gives the value (the other copy works at its own pace).
bool waitFor(const QString &path, const QString &sql, const QVariant &value, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        try {
            Database db(path, Database::OpenMode::ReadOnly);
            if (db.scalar(sql) == value)
                return true;
        } catch (const DbError &) {
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace

// A second copy of the program on the same model file, ended by a quit signal as when the desktop
// session ends: both copies stand in the current-users list, the compaction waits until neither
// holds the file, and the ended copy leaves its user logged off with its run audited.
TEST_F(SessionTest, TwoCopiesShareAModelAndAQuitSignalLogsTheUserOff)
{
    const QString program = QDir(test::programFolder()).filePath("zerv");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built";
    const QString path = newModel("zerv_Shared.mdb", "Shared Ltd");

    const QString config = folder.filePath("other-copy-config");
    {
        QSettings ini(QDir(config).filePath("ZERV/ZERV.ini"), QSettings::IniFormat);
        ini.setValue("Data/UseAudit", "True");
        ini.setValue("Show Splash/Start Up", "False");
    }
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("USER", "other.copy");
    other.setProcessEnvironment(env);
    other.start(program, {path});
    ASSERT_TRUE(other.waitForStarted(10000));
    ASSERT_TRUE(waitFor(path, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = 'other.copy'", -1));

    OpenModel(path);
    ASSERT_EQ(session().boolModelOpen, -1);
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblCurrentUsers WHERE loggedin = -1").toInt(),
              GetWindowsUserName().trimmed() == "other.copy" ? 1 : 2);
    CloseModel();
    EXPECT_EQ(CompactModel(), CompactResult::InUse); // the other copy still holds the file

    other.terminate();
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0);

    EXPECT_EQ(scalar(path, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = 'other.copy'").toInt(), 0);
    const QList<QVariantList> audit = Database(path, Database::OpenMode::ReadOnly)
                                          .rows("SELECT Form, operation FROM tblAuditTrail ORDER BY rowid");
    EXPECT_EQ(audit, (QList<QVariantList>{{"Travonel for Shared Ltd", "Logged on"}, {"Travonel", "Logged off"}}));
    EXPECT_FALSE(QFileInfo::exists(ModelFileLock::lockFilePath(path)));
    EXPECT_EQ(CompactModel(), CompactResult::Compacted);
}

// Tools > Snapshot's roll back with a second running copy of the program on the model.

#include "support/mainwindowfixture.h"

#include "app/frmsnapshot.h"
#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "app/modelfiles.h"
#include "app/startup.h"
#include "forms/windowregistry.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/wholefile.h"

#include <QAction>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>

using namespace zerv;

namespace {

class RollBackTest : public test::MainWindowTest
{
protected:
    frmSnapshot *openSnapshotWindow()
    {
        MainMenus::current()->action("mnuSnapshot")->trigger();
        const QList<QMdiSubWindow *> list = main->mdiArea()->subWindowList();
        return list.isEmpty() ? nullptr : qobject_cast<frmSnapshot *>(list.last()->widget());
    }
    static void clickItem(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }
    QString title() { return session().dbModel->scalar("SELECT dept_title FROM departments").toString(); }
    static QStringList listed(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
};

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

// The same user's second copy (the users list holds one row per user, so it names nobody else)
// has the model open: the roll back is refused and changes nothing; once that copy has ended, the
// roll back goes ahead.
TEST_F(RollBackTest, ASecondCopyOfTheProgramStopsTheRollBack)
{
    const QString program = QDir(test::programFolder()).filePath("zerv");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built";

    frmSnapshot *w = openSnapshotWindow();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->btnSnapshot, Qt::LeftButton);
    ASSERT_EQ(w->filPath->count(), 1);
    const QString name = w->filPath->item(0)->text();
    session().dbModel->exec("UPDATE departments SET dept_title = 'After'");

    const QString config = folder.filePath("other-copy-config");
    {
        QSettings ini(QDir(config).filePath("ZERV/ZERV.ini"), QSettings::IniFormat);
        ini.setValue("Data/UseAudit", "True");
        ini.setValue("Show Splash/Start Up", "False");
    }
    const auto logOns = [] {
        return session().dbModel->scalar("SELECT count(*) FROM tblAuditTrail WHERE operation = 'Logged on'").toInt();
    };
    const int logOnsBefore = logOns();
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config);
    other.setProcessEnvironment(env);
    other.start(program, {modelA});
    ASSERT_TRUE(other.waitForStarted(10000));
    // The other copy has opened the model once it has written its log-on row.
    bool loggedOn = false;
    QElapsedTimer waited;
    waited.start();
    while (!loggedOn && waited.elapsed() < 30000) {
        loggedOn = logOns() > logOnsBefore;
        QThread::msleep(100);
    }
    ASSERT_TRUE(loggedOn);

    clickItem(w->filPath, name);
    msgs.setDefaultAnswer(AnswerYes);
    QTest::mouseClick(w->btnRollBack, Qt::LeftButton);
    EXPECT_TRUE(msgs.lastText().contains("cannot be rolled back while another copy of the program has it open"))
        << msgs.lastText().toStdString();
    EXPECT_TRUE(msgs.lastText().contains("it may be a copy of your own")) << msgs.lastText().toStdString();
    EXPECT_EQ(title(), "After");
    EXPECT_EQ(w->filPath->count(), 1) << "no safety copy either";

    other.terminate();
    ASSERT_TRUE(other.waitForFinished(30000));
    msgs.clear();
    QTest::mouseClick(w->btnRollBack, Qt::LeftButton);
    EXPECT_EQ(title(), "Alpha Org") << msgs.titledTexts().join("\n").toStdString();
    EXPECT_EQ(w->filPath->count(), 2);
}

// Another copy killed while it takes a snapshot of a model large enough to take a while: the
// snapshots there stay as they were, nothing appears under a snapshot's name, the roll-back list
// offers nothing new, and the next start takes away what the killed snapshot left.
TEST_F(RollBackTest, AKilledSnapshotLeavesTheOldOnesAndNothingToRollBackTo)
{
    frmSnapshot *w = openSnapshotWindow();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->btnSnapshot, Qt::LeftButton);
    const QStringList before = listed(w->filPath);
    ASSERT_EQ(before.size(), 1);
    const QString snapshots = ModelFiles::snapshotFolder();
    const QString old = QDir(snapshots).filePath(before.first());
    const QByteArray oldDigest = digestOf(old);
    {
        Database::Transaction transaction(*session().dbModel);
        const QString notes(2000, QLatin1Char('n'));
        for (int i = 0; i < 4000; ++i)
            session().dbModel->exec("INSERT INTO departments (dept_title, dept_desc, recstate) VALUES (?, ?, 'A')",
                                    {QString("Dept %1").arg(i), notes});
        transaction.commit();
    }

    std::unique_ptr<QProcess> other = test::startHaltedWriter({"snapshot", Settings::folder(), modelA, snapshots});
    ASSERT_TRUE(other);
    const QStringList underWay = QDir(snapshots).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(underWay.size(), 2) << underWay.join(", ").toStdString();
    EXPECT_TRUE(WholeFile::isPrivateName(underWay.first())) << underWay.first().toStdString();
    other->kill();
    ASSERT_TRUE(other->waitForFinished(10000));
    EXPECT_EQ(QDir(snapshots).entryList(QDir::Files | QDir::Hidden, QDir::Name), underWay)
        << "the part written, and no journal beside it";

    QTest::mouseClick(w->tabSnapshot->tabBar(), Qt::LeftButton, {}, w->tabSnapshot->tabBar()->tabRect(1).center());
    EXPECT_EQ(listed(w->filPath), before);
    EXPECT_EQ(digestOf(old), oldDigest);

    removeWhatKilledWritesLeft();
    EXPECT_EQ(QDir(snapshots).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    EXPECT_EQ(digestOf(old), oldDigest);
}

} // namespace

#include "support/sessionfixture.h"

#include "app/frmsplash.h"
#include "app/frmzervmdi.h"
#include "app/modelfiles.h"
#include "app/programentry.h"
#include "model/seeding.h"
#include "organisation/frmdept.h"
#include "platform/lockwait.h"
#include "platform/modelfilelock.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>

using namespace zerv;
using zerv::test::SessionTest;

namespace {

QString storedDataPath()
{
    return Settings::value("Data", "datapath", "unset");
}

// The ways a model file is opened: the remembered path at a normal start, a second copy's command
// line, the change-model window, and the session's opener itself.
enum class Route { StartUp, CommandLine, ChangeModel, OpenModel };

const char *nameOf(Route route)
{
    switch (route) {
    case Route::StartUp:
        return "start-up";
    case Route::CommandLine:
        return "command line";
    case Route::ChangeModel:
        return "change model";
    case Route::OpenModel:
        return "OpenModel";
    }
    return "";
}

const QList<Route> kRoutes = {Route::StartUp, Route::CommandLine, Route::ChangeModel, Route::OpenModel};

// A private program folder with its sample model, a good model open, scripted message boxes and a
// short busy timeout.
class ModelFileTrustTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Settings::setValue("Show Splash", "Start Up", "False");
        sample = newSampleModel("Sample and Sons");
        good = newModel("zerv_Good.mdb", "Good Ltd");
        m_timeout = Database::busyTimeout();
        Database::setBusyTimeout(100);
    }
    void TearDown() override
    {
        Database::setBusyTimeout(m_timeout);
        SessionTest::TearDown();
    }

    // Opens the file by the route; the good model is open before the change-model window is used.
    void openBy(Route route, const QString &path)
    {
        switch (route) {
        case Route::StartUp: {
            Settings::setValue("Data", "datapath", path);
            frmZervMDI w;
            w.load(QString());
            mainStatus = w.statusPanelText(2);
            break;
        }
        case Route::CommandLine: {
            frmZervMDI w;
            w.load(path);
            mainStatus = w.statusPanelText(2);
            break;
        }
        case Route::ChangeModel:
            OpenModel(good);
            msgs.clear();
            ModelFileCommands::changeModel(QFileInfo(path).fileName(), QFileInfo(path).absolutePath());
            break;
        case Route::OpenModel:
            OpenModel(path);
            break;
        }
    }

    QString sample;
    QString good;
    QString mainStatus;
    test::ScriptedMessages msgs;

private:
    int m_timeout = 0;
};

} // namespace

// Four kinds of file that hold no model, through every route: the user is told which file was
// refused and why, the file stays as it was, and only a normal start or OpenModel remembers the
// sample that takes its place; a second copy and the change-model window leave the setting alone.
TEST_F(ModelFileTrustTest, ABadFileIsRefusedByNameOnEveryRouteAndLeftAsItWas)
{
    const QString half = newModel("zerv_Half.mdb", "Half Ltd");
    {
        Database db(half, Database::OpenMode::ReadWrite);
        for (int i = 0; i < 200; ++i)
            db.exec("INSERT INTO kpis (Name, recstate) VALUES (?, 'A')", {QString("KPI %1").arg(i).repeated(20)});
    }
    QFile(half).resize(QFileInfo(half).size() / 2);
    const QString other = folder.filePath("zerv_Recipes.mdb");
    Database(other, Database::OpenMode::Create).exec("CREATE TABLE recipes (name TEXT, steps TEXT)");
    const QList<std::pair<QString, QByteArray>> written = {
        {folder.filePath("zerv_Empty.mdb"), QByteArray()},
        {folder.filePath("zerv_Notes.mdb"), "Minutes of the board meeting, 3 March.\nPresent: everyone.\n"},
    };
    for (const auto &[path, content] : written) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QStringList badFiles = {written[0].first, written[1].first, other, half};

    for (const QString &bad : badFiles) {
        const QByteArray before = test::fileBytes(bad);
        for (Route route : kRoutes) {
            const std::string label = QFileInfo(bad).fileName().toStdString() + " by " + nameOf(route);
            Settings::setValue("Data", "datapath", "/remembered/zerv_Main.mdb");
            msgs.clear();
            openBy(route, bad);

            ASSERT_FALSE(msgs.seen().isEmpty()) << label;
            EXPECT_TRUE(msgs.seen().at(0).text.startsWith(notAModelFileText(bad)))
                << label << ": " << msgs.seen().at(0).text.toStdString();
            EXPECT_EQ(test::fileBytes(bad), before) << label;
            EXPECT_FALSE(QFileInfo::exists(bad + "-journal")) << label;
            if (route == Route::ChangeModel) {
                EXPECT_EQ(session().modelFilePath(), good) << label; // the open model stays
                EXPECT_EQ(storedDataPath(), "/remembered/zerv_Main.mdb") << label;
            } else {
                EXPECT_EQ(session().modelFilePath(), sample) << label;
                EXPECT_EQ(storedDataPath(), route == Route::CommandLine ? "/remembered/zerv_Main.mdb" : sample)
                    << label;
            }
            session().closeDatabase();
        }
    }
}

// Another copy holds the model longer than the busy timeout: Edit, Save, an open and the
// change-model window each say which model is busy, and nothing falls back or is lost.
TEST_F(ModelFileTrustTest, ABusyModelIsReportedAsBusyWhereverTheUserMeetsIt)
{
    OpenModel(good);
    ASSERT_EQ(session().boolModelOpen, -1);
    frmDept w;
    w.load();
    ASSERT_EQ(w.txtDeptTitle->text(), "Good Ltd");
    Database other(good, Database::OpenMode::ReadWrite);

    msgs.clear();
    other.exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(w.editRecord());
    EXPECT_EQ(msgs.lastText(), modelBusyText(good));
    EXPECT_EQ(w.state(), RecordWindow::State::Browse);
    other.exec("ROLLBACK");

    ASSERT_TRUE(w.editRecord());
    w.txtContact->setText("Kim");
    msgs.clear();
    other.exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(w.saveRecord());
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_TRUE(msgs.lastText().endsWith(modelBusyText(good))) << msgs.lastText().toStdString();
    EXPECT_EQ(w.state(), RecordWindow::State::Edit);
    EXPECT_EQ(w.txtContact->text(), "Kim");
    other.exec("ROLLBACK");
    w.cancelEdit();

    const QString second = newModel("zerv_Second.mdb", "Second Ltd");
    Database holder(second, Database::OpenMode::ReadWrite);
    holder.exec("BEGIN EXCLUSIVE");
    Settings::setValue("Data", "datapath", good);
    msgs.clear();
    ModelFileCommands::changeModel("zerv_Second.mdb", folder.path());
    EXPECT_EQ(msgs.lastText(), modelBusyText(second));
    EXPECT_EQ(session().modelFilePath(), good);
    EXPECT_EQ(storedDataPath(), good);

    msgs.clear();
    OpenModel(second);
    EXPECT_EQ(msgs.lastText(), modelBusyText(second));
    EXPECT_FALSE(session().isOpen()); // never the sample in its place
    EXPECT_EQ(storedDataPath(), good);
    holder.exec("ROLLBACK");
}

// A start-up message (here: a busy model) first takes the splash window away, which stays on top
// of everything and would hide the box.
TEST_F(ModelFileTrustTest, TheSplashStepsBackBeforeAStartUpMessage)
{
    frmSplash splash;
    splash.show();
    struct SplashWatch : MessageSeam
    {
        int show(QWidget *, const QString &, const QString &, MessageButtons, MessageIcon) override
        {
            splashShown.append(splash->isVisible());
            return AnswerOk;
        }
        QWidget *splash = nullptr;
        QList<bool> splashShown;
    } watch;
    watch.splash = &splash;
    MessageSeam::install(&watch);
    Settings::setValue("Data", "datapath", good);
    {
        Database holder(good, Database::OpenMode::ReadWrite);
        holder.exec("BEGIN EXCLUSIVE");
        SplashStepsBack startUpMessages(&splash);
        frmZervMDI w;
        w.load(QString());
    }
    EXPECT_EQ(watch.splashShown, QList<bool>{false});
    EXPECT_EQ(&MessageSeam::current(), &watch); // the seam before it is back
    MessageSeam::install(&msgs);
}

// So does the window an open waits behind while another copy holds the model alone.
TEST_F(ModelFileTrustTest, TheSplashStepsBackBeforeTheWindowAStartWaitsBehind)
{
    frmSplash splash;
    splash.show();
    struct SplashWatch : LockWait
    {
        Outcome wait(const QString &, const QString &, const std::function<bool()> &, bool) override
        {
            splashShown.append(splash->isVisible());
            return Outcome::Cancelled;
        }
        QWidget *splash = nullptr;
        QList<bool> splashShown;
    } watch;
    watch.splash = &splash;
    LockWait::install(&watch);
    Settings::setValue("Data", "datapath", good);
    {
        ModelFileLock otherCopy;
        ASSERT_TRUE(otherCopy.acquire(good, ModelFileLock::Mode::Shared));
        ASSERT_TRUE(otherCopy.holdAlone());
        SplashStepsBack startUp(&splash);
        frmZervMDI w;
        w.load(QString());
    }
    EXPECT_EQ(watch.splashShown, QList<bool>{false});
    EXPECT_EQ(LockWait::installed(), &watch); // the wait before it is back
    LockWait::install(nullptr);
    EXPECT_FALSE(session().isOpen());
}

// A fresh install remembers no model folder: the snapshot goes beside the open model.
TEST_F(ModelFileTrustTest, ASnapshotOnAFreshInstallGoesToTheOpenModelsFolder)
{
    ASSERT_EQ(Settings::value("Data", "modelpath", "unset"), "unset");
    OpenModel(good);
    const ModelFileResult r = ModelFileCommands::takeSnapshot();
    EXPECT_EQ(r.status, ModelFileResult::Done) << msgs.lastText().toStdString();
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), folder.filePath("snapshots"));
    EXPECT_EQ(ModelFiles::modelFiles(ModelFiles::snapshotFolder()), QStringList{r.fileName});
    EXPECT_EQ(Settings::value("Data", "modelpath", "unset"), "unset");
}

// A model made through File, New has the six perspectives the score card works with, so that its
// KPI window offers them at once.
TEST_F(ModelFileTrustTest, ANewModelHoldsTheSixPerspectives)
{
    const ModelFileResult r = ModelFileCommands::createNewModel("Fresh Ltd", "Fresh", folder.path(), true);
    ASSERT_EQ(r.status, ModelFileResult::Done);
    ASSERT_EQ(session().modelFilePath(), r.path);
    const QString blank = QDir(folder.path()).filePath("ico/blank.gif");
    EXPECT_EQ(session().dbModel->rows("SELECT tnname, quadrant_name, bitmappath FROM zervquads ORDER BY rowid"),
              (QList<QVariantList>{{"Economic", "Economic", blank},
                                   {"Efficient", "Efficient", blank},
                                   {"Effective", "Effective", blank},
                                   {"Evolve", "Evolve", blank},
                                   {"Spare 1", "Spare 1", blank},
                                   {"Spare 2", "Spare 2", blank}}));
    EXPECT_EQ(GetQuadrantKey("KPI Evolve"), "Evolve");
    EXPECT_EQ(GetQuadrantTitle("Spare 2"), "Spare 2");
}

// A model in a folder the user may not write opens read-only: said once when it opens, and the
// model panel of the status bar keeps "(read-only)" in sight. Folder rights are read from the
// permission bits, so this holds for root as well.
TEST_F(ModelFileTrustTest, AModelInAReadOnlyFolderSaysSoAndKeepsTheMark)
{
    QDir(folder.path()).mkdir("shelf");
    const QString shelved = folder.filePath("shelf/zerv_Shelved.mdb");
    ASSERT_TRUE(QFile::copy(good, shelved));
    const QString shelf = folder.filePath("shelf");
    const QFile::Permissions rights = QFile(shelf).permissions();
    ASSERT_TRUE(QFile(shelf).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray before = test::fileBytes(shelved);

    openBy(Route::StartUp, shelved);
    QFile(shelf).setPermissions(rights);
    const QStringList said = msgs.titledTexts().filter("read-only");
    EXPECT_EQ(said, QStringList{"Travonel: The model " + shelved
                                + " is opened read-only: you may not write to its file or its folder, so nothing "
                                  "in it can be changed."});
    EXPECT_EQ(mainStatus, "Current Organisation Model: " + shelved + " (read-only)");
    EXPECT_EQ(test::fileBytes(shelved), before);

    // A writable model shows no mark.
    openBy(Route::StartUp, good);
    EXPECT_EQ(mainStatus, "Current Organisation Model: " + good + " ");
}

// A model that lost a table: every route adds it back, empty, and says which it was; a read-only
// model cannot have it added and says that its windows cannot work.
TEST_F(ModelFileTrustTest, AMissingTableIsNamedAndAddedOnEveryRoute)
{
    for (Route route : kRoutes) {
        const std::string label = nameOf(route);
        const QString gap = folder.filePath(QString("zerv_Gap%1.mdb").arg(int(route)));
        ModelFactory::createModel(gap);
        {
            Database db(gap, Database::OpenMode::ReadWrite);
            db.exec("INSERT INTO departments (dept_title, Parent) VALUES ('Gap Ltd', 'ORGANISATIONAL HEAD')");
            db.exec("DROP TABLE kpis");
        }
        msgs.clear();
        openBy(route, gap);
        EXPECT_EQ(session().modelFilePath(), gap) << label;
        EXPECT_TRUE(session().rsKPIs.isOpen()) << label;
        EXPECT_EQ(msgs.titledTexts().filter("kpis"),
                  QStringList{"Travonel: The model " + gap + " had no table \"kpis\": it has been added, empty."})
            << label;
        session().closeDatabase();
        EXPECT_TRUE(Database(gap, Database::OpenMode::ReadOnly).hasTable("kpis")) << label;
    }

    const QString shut = folder.filePath("zerv_Shut.mdb");
    ModelFactory::createModel(shut);
    {
        Database db(shut, Database::OpenMode::ReadWrite);
        db.exec("INSERT INTO departments (dept_title, Parent) VALUES ('Shut Ltd', 'ORGANISATIONAL HEAD')");
        db.exec("DROP TABLE kpis");
        db.exec("DROP TABLE zerv");
    }
    QFile(shut).setPermissions(QFile::ReadOwner);
    msgs.clear();
    OpenModel(shut);
    EXPECT_FALSE(session().rsKPIs.isOpen());
    EXPECT_EQ(msgs.titledTexts().filter("no tables"),
              QStringList{"Travonel: The model " + shut
                          + " has no tables \"kpis\", \"zerv\": the windows that use them cannot work."});
    QFile(shut).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Long actions run behind a progress window that keeps painting; a key and a click made meanwhile
// are taken there and never replayed on the window in front once the action ends.

#include "forms/longaction.h"
#include "forms/catalogreport.h"
#include "kpi/frmkpiprint.h"
#include "organisation/frmdept.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QTest>

#include <functional>
#include <optional>

namespace zerv::test {

namespace {

// Counts the paints of the window it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct LongActionCase
{
    const char *name;
    const char *menuItem;
    const char *startButton;
    // Ticks the window's boxes for the action.
    std::function<void(QWidget *window)> prepare = {};
};

void tickOnly(QWidget *window, const QStringList &names)
{
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        if (box->isVisible() && box->isChecked() != names.contains(box->objectName()))
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
}

struct LongActions : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        // Room for every window whole, so that a click lands on its button.
        window->resize(1600, 1000);
        keptModelPath = session().strModelPath;
        // The sample's actions are quick: the window shows at their first step.
        LongAction::setShowAfterMs(0);
        CatalogueReportJob::setOutputFile(folder.filePath("report.pdf"));
        msgs.setDefaultAnswer(AnswerYes);
    }
    void TearDown() override
    {
        LongAction::setWindowObserver({});
        LongAction::setShowAfterMs(500);
        CatalogueReportJob::setOutputFile({});
        session().strModelPath = keptModelPath;
        SampleWindowFixture::TearDown();
    }

    QString keptModelPath;

    // The main window in front, as the user's, so that its menu keys work.
    void activate()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Ctrl+D (the Department window's menu key) and a click on the button, queued as the user's
    // input is while the program is busy.
    void queueInput(QAbstractButton *button)
    {
        QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier));
        QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier));
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }
};

TEST_F(LongActions, InputMadeWhileTheyRunIsTakenByTheProgressWindowAndNeverReplayed)
{
    // The export goes into the program folder: a private one. The compaction reopens the model
    // from its path.
    std::optional<TestProgramFolder> program;
    const auto maintain = [&](QWidget *w, const QString &option) {
        if (!program)
            program.emplace(folder.filePath("program"));
        session().strModelPath = session().dbModel->path();
        tickOnly(w, {option});
    };
    const QList<LongActionCase> cases = {
        {"the chart's save", "mnuHeirarchy", "cmdSave"},
        {"a catalogue print", "mnuOrganisationCatalogue", "cmdReport",
         [](QWidget *w) {
             tickOnly(w, {QStringLiteral("chkHeader"), QStringLiteral("chkProcesses")});
         }},
        {"the export", "mnuMaintainModel", "cmdAdd", [&](QWidget *w) { maintain(w, QStringLiteral("chkExportData")); }},
        {"the compaction", "mnuMaintainModel", "cmdAdd", [&](QWidget *w) { maintain(w, QStringLiteral("chkCompact")); }},
        {"a snapshot", "mnuSnapshot", "btnSnapshot"},
    };
    for (const LongActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        activate();
        menus->action(c.menuItem)->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow *frame = area->activeSubWindow();
        ASSERT_NE(frame, nullptr);
        QPointer<QWidget> actionWindow = frame->widget();
        if (c.prepare)
            c.prepare(actionWindow);
        auto *start = actionWindow->findChild<QAbstractButton *>(QString::fromLatin1(c.startButton));
        auto *quit = actionWindow->findChild<QAbstractButton *>(QStringLiteral("cmdQuit"));
        ASSERT_TRUE(start && start->isVisible() && quit && quit->isVisible());

        PaintCounter counter;
        int shown = 0;
        LongAction::setWindowObserver([&](QWidget *progress) {
            ++shown;
            progress->installEventFilter(&counter);
            queueInput(quit);
        });
        QTest::mouseClick(start, Qt::LeftButton);
        LongAction::setWindowObserver({});
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();

        EXPECT_GE(shown, 1);
        EXPECT_GT(counter.paints, 0);
        EXPECT_EQ(child<frmDept>(), nullptr);
        EXPECT_TRUE(actionWindow && actionWindow->isVisible());
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->objectName() == QLatin1String("frmLongAction") && top->isVisible());
        if (actionWindow)
            actionWindow->close();
        QCoreApplication::processEvents();
    }

    // The same input made with nothing running opens the Department window and quits.
    activate();
    menus->action("mnuOrganisationCatalogue")->trigger();
    QCoreApplication::processEvents();
    QPointer<QWidget> catalogue = area->activeSubWindow()->widget();
    queueInput(catalogue->findChild<QAbstractButton *>(QStringLiteral("cmdQuit")));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!catalogue || !catalogue->isVisible());
    EXPECT_NE(child<frmDept>(), nullptr);
}

// The printer dialog's Print leaves no dialog frozen on the screen while the report is built: the
// progress window stands in its place and paints at once, before the first section is made, however
// quick the print (nothing would show for a print that ends before the usual wait).
TEST_F(LongActions, AfterThePrinterDialogTheProgressWindowPaintsBeforeTheReportIsBuilt)
{
    LongAction::setShowAfterMs(60000);
    CatalogueReportJob::setOutputFile({});
    const QString pdf = folder.filePath("catalogue.pdf");
    int dialogs = 0;
    CatalogueReportJob::setPrinterDialog([&](QPrinter &printer, QWidget *) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    activate();
    menus->action("mnuKPICatalogue")->trigger();
    QCoreApplication::processEvents();
    auto *options = child<frmKPICatalogue>();
    ASSERT_NE(options, nullptr);
    tickOnly(options, {QStringLiteral("chkKPICatalogue"), QStringLiteral("chkXP")});

    // What the progress window says when it first paints.
    QStringList firstPaint;
    struct FirstPaint : QObject
    {
        QStringList *said = nullptr;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && said->isEmpty()) {
                if (auto *label = static_cast<QWidget *>(watched)->findChild<QLabel *>(QStringLiteral("lblProgress")))
                    said->append(label->text());
            }
            return false;
        }
    } watcher;
    watcher.said = &firstPaint;
    int shown = 0;
    LongAction::setWindowObserver([&](QWidget *progress) {
        ++shown;
        progress->installEventFilter(&watcher);
    });
    auto *print = options->findChild<QAbstractButton *>(QStringLiteral("cmdPrint"));
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    LongAction::setWindowObserver({});
    CatalogueReportJob::setPrinterDialog({});

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(firstPaint, QStringList{QStringLiteral("Preparing the report: ") + options->reportTitle()});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == QLatin1String("frmLongAction") && top->isVisible());
}

} // namespace

} // namespace zerv::test

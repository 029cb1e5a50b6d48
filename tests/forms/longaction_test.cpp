// The progress window of a long action: none for a short one, shown once the work has run a
// while, fed by the database's own steps, never closed before the work ends, gone after it; what
// waits for the work runs after it.

#include "forms/longaction.h"
#include "platform/database.h"
#include "platform/titlebarhints.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

QWidget *progressWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmLongAction") && top->isVisible())
            return top;
    }
    return nullptr;
}

// Counts the closes that reach the program's windows, each a pass of whatever closes them. A close
// taken for done while the window stays is asked again for ever: after a few the window goes, to
// end the test.
class CloseCounter : public QObject
{
public:
    int closes = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if ((top == watched || top->windowHandle() == watched) && ++closes >= 5)
                top->hide();
        }
        return false;
    }
};

struct LongActionTest : ::testing::Test
{
    void SetUp() override
    {
        LongAction::setShowAfterMs(100);
        LongAction::setClock([this] { return clockMs; });
    }
    void TearDown() override
    {
        LongAction::setShowAfterMs(500);
        LongAction::setWindowObserver({});
        LongAction::setClock({});
    }
    // Work that keeps the database busy while the action's clock moves on by ms milliseconds, a
    // millisecond a statement: its statements tick on their own.
    void busyDatabase(Database &db, int ms)
    {
        for (int i = 0; i < ms; ++i) {
            ++clockMs;
            db.scalar(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT sum(i) FROM n");
        }
    }
    QTemporaryDir dir;
    qint64 clockMs = 0;
};

TEST_F(LongActionTest, ShowsOnlyOnceTheWorkHasRunAWhileAndCannotBeClosedBeforeItEnds)
{
    Database db(dir.filePath("work.db"), Database::OpenMode::Create);
    {
        // Work that ends just before the window is due never shows it.
        LongAction quick(QStringLiteral("Quick work"));
        busyDatabase(db, 99);
        EXPECT_EQ(progressWindow(), nullptr);
    }
    QPointer<QWidget> shown;
    {
        // Work that has run as long as the window waits for shows it.
        LongAction action(QStringLiteral("Long work"));
        busyDatabase(db, 100);
        shown = progressWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isModal());
        // Its title bar offers close only (refused below), never minimise or maximise.
        const Qt::WindowFlags flags = shown->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(asksTitleBarWithoutMinMax(shown));
        // Neither its title bar's close nor Escape ends it while the work goes on.
        QCoreApplication::postEvent(shown, new QCloseEvent);
        QCoreApplication::postEvent(shown, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        busyDatabase(db, 100);
        EXPECT_TRUE(shown && shown->isVisible());
        // An action inside this one shows its text in the same window.
        {
            LongAction inner(QStringLiteral("Inner work"));
            inner.progress(3, 10, QStringLiteral("Inner work: 3 of 10"));
            busyDatabase(db, 100);
            EXPECT_EQ(progressWindow(), shown.data());
            EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("lblProgress"))->text(), "Inner work: 3 of 10");
        }
        EXPECT_EQ(LongAction::current(), &action);
    }
    EXPECT_EQ(LongAction::current(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_EQ(progressWindow(), nullptr);
}

// A quit closes every window (QApplication::closeAllWindows); coming while the work runs, it stops
// at the progress window in one pass, and no other window closes, from the quit or from the program,
// before the work ends. What waits for the work runs once after it, from the event loop.
TEST_F(LongActionTest, ClosesAskedWhileTheWorkRunsAreRefusedAtOnceAndWhatWaitsRunsAfterIt)
{
    Database db(dir.filePath("work.db"), Database::OpenMode::Create);
    QWidget behind;
    behind.show();
    QObject context;
    int closes = 0;
    bool behindClosed = true;
    QStringList ran;
    {
        LongAction action(QStringLiteral("Long work"));
        busyDatabase(db, 200);
        QWidget *shown = progressWindow();
        ASSERT_NE(shown, nullptr);
        QTimer::singleShot(0, [&] {
            CloseCounter counter;
            qApp->installEventFilter(&counter);
            QApplication::closeAllWindows();
            qApp->removeEventFilter(&counter);
            closes = counter.closes;
            behindClosed = behind.close();
            LongAction::afterWork(&context, [&] { ran << "after the work"; });
        });
        busyDatabase(db, 300);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(behindClosed);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(behind.isVisible());
        EXPECT_TRUE(ran.isEmpty());
    }
    EXPECT_TRUE(ran.isEmpty()) << "not inside the action's end";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList{"after the work"});
    // With no work running it runs at once; a context gone drops it.
    LongAction::afterWork(&context, [&] { ran << "at once"; });
    EXPECT_EQ(ran.size(), 2);
    {
        LongAction action(QStringLiteral("More work"));
        auto gone = std::make_unique<QObject>();
        LongAction::afterWork(gone.get(), [&] { ran << "dropped"; });
        gone.reset();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 2);
}

} // namespace

#include "forms/windowframe.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

// Every way a user brings a child window back to the front of the workspace is heard, once; a
// window closing behind it, or its own box, tells it nothing.
TEST(BroughtToFrontTest, AChildWindowHearsEachWayAUserBringsItToTheFront)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    // Child windows become active only in an active window.
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    auto *window = new QWidget;
    auto *box = new QLineEdit(window);
    (new QVBoxLayout(window))->addWidget(box);
    int heard = 0;
    whenBroughtToFront(window, [&heard] { ++heard; });
    QMdiSubWindow *frame = area.addSubWindow(window);
    frame->setGeometry(0, 0, 400, 300);
    frame->show();
    area.setActiveSubWindow(frame);
    ASSERT_EQ(heard, 1);

    struct Case
    {
        const char *way;
        std::function<void(QMdiSubWindow *above)> bring;
    };
    const Case cases[] = {
        {"the workspace's choice", [frame](QMdiSubWindow *) { bringForward(frame); }},
        {"a click inside", [box](QMdiSubWindow *) { QTest::mouseClick(box, Qt::LeftButton); }},
        {"closing the window above", [](QMdiSubWindow *above) { above->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        QPointer<QMdiSubWindow> above = area.addSubWindow(new QWidget);
        above->setAttribute(Qt::WA_DeleteOnClose);
        above->setGeometry(500, 0, 400, 300);
        above->show();
        area.setActiveSubWindow(above);
        heard = 0;
        c.bring(above);
        EXPECT_EQ(area.activeSubWindow(), frame);
        EXPECT_EQ(heard, 1);
        if (above)
            above->close();
        EXPECT_EQ(heard, 1) << "a window closing behind it tells it nothing";
    }

    // Its own box coming and going, the window staying in front, tells it nothing.
    heard = 0;
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    QDialog dialog(window);
    dialog.exec();
    EXPECT_EQ(area.activeSubWindow(), frame);
    EXPECT_EQ(heard, 0);
}

} // namespace

// Tab through windows whose controls stand in frames, outlines and blocks: each frame's controls
// together, in reading order, then the next.
#include "support/samplewindowfixture.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using namespace zerv;

namespace {

struct KeyboardOrder : test::SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        window->resize(1600, 1000);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

// The name of the control the focus is in: a part without a name of its own (a drawing's view)
// goes by the control it is part of.
QString focusName()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w->objectName();
    }
    return QStringLiteral("nothing");
}

// The controls Tab reaches from the focus the window opened with, once round.
QStringList tabWalk(QWidget *w)
{
    QStringList names{focusName()};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_Tab);
        if (focusName() == names.first())
            break;
        names << focusName();
    }
    return names;
}

} // namespace

TEST_F(KeyboardOrder, TabGoesThroughEachFrameBeforeTheNext)
{
    const struct
    {
        const char *item;
        QStringList order;
    } cases[] = {
        // Two framed groups of options side by side.
        {"mnuMaintainModel",
         {"chkExportData", "chkIncludeHead", "chkDeleteRecords", "chkRecalRecords", "chkResetFlags", "chkAudit",
          "chkCompact", "cmdReset", "cmdAdd", "cmdQuit"}},
        // The drawing and its column first, the scroll pad one control beside In, level with it;
        // below them the block of layer options under their heading, then the framed row of
        // commands (only Dept on an empty card), then Close.
        {"mnudeppttscorecard",
         {"idoIndOrg", "cmdfrmIndOrgZoomIn", "PVMultiBtn1Up", "PVMultiBtn1Left", "PVMultiBtn1Right", "PVMultiBtn1Down",
          "cmdfrmIndOrgZoomOut", "cmdViewMovie", "chkfrmIndOrgGrid", "chkParent", "chkRels", "chkChild", "cmdDept",
          "cmdfrmIndOrgQuit"}},
        // The link to the next page stands under the description.
        {"mnuIndSupp",
         {"txtQuadrantName", "txtQuadrantDesc", "Indicators ->", "cmdEdit", "cmdLocate", "cmdNext", "cmdBottom",
          "cmdQuit", "qt_tabwidget_tabbar"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QWidget *w = openFromMenu(c.item);
        ASSERT_TRUE(w);
        QCoreApplication::processEvents();
        EXPECT_EQ(tabWalk(w), c.order);
    }
}

// The page links of the support tables are reached by Tab and followed by Space or Return, as a
// button is pressed.
TEST_F(KeyboardOrder, APageLinkTurnsThePageBySpaceOrReturn)
{
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        QWidget *w = openFromMenu("mnuIndSupp");
        ASSERT_TRUE(w);
        QCoreApplication::processEvents();
        // From the title box over the description to the link.
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_Tab);
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_Tab);
        ASSERT_EQ(focusName(), "Indicators ->");
        QWidget *link = QApplication::focusWidget();
        auto *pages = qobject_cast<QStackedWidget *>(link->parentWidget()->parentWidget());
        ASSERT_TRUE(pages);
        ASSERT_EQ(pages->currentIndex(), 0);
        QTest::keyClick(w->window()->windowHandle(), key);
        EXPECT_EQ(pages->currentIndex(), 1);
        area->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
}

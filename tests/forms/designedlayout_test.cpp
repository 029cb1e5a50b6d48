#include "forms/designedlayout.h"
#include "forms/screensettings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// A tab control whose page is laid out by design, its first controls just under a strip of the
// design's 32 pixels; the strip's font makes it as tall as the case needs.
struct DesignedPage
{
    DesignedPage()
    {
        tabs.setObjectName("tabs");
        auto *page = new QWidget;
        auto *layout = new DesignedLayout(page, &tabs);
        const auto put = [&](QWidget *control, const char *name, const QRect &twips) {
            control->setObjectName(name);
            layout->place(control, twips);
        };
        put(new QLabel("Title"), "caption", {240, 480, 3000, 255});  // 32 px: just under the strip
        put(new QLineEdit, "title", {240, 720, 3000, 375});          // 48 px: overlaps the caption by design
        put(new QLabel("Remit"), "below", {240, 1200, 3000, 255});   // 80 px: 7 px under the title
        put(new QLabel("Far"), "far", {240, 2400, 3000, 255});       // 160 px: well clear
        put(new QLabel("Beside"), "beside", {3600, 720, 1500, 255}); // 48 px, in a column of its own
        tabs.addTab(page, "Details");
        tabs.resize(twipsToPixels(5400), twipsToPixels(3600));
    }
    QRect at(const char *name) const
    {
        const QWidget *control = tabs.findChild<QWidget *>(name);
        return QRect(control->mapTo(&tabs, QPoint()), control->size());
    }
    QTabWidget tabs;
};

// Under a strip taller than the design's, the controls it would cover move below it, the controls
// under them follow only as far as the room between them does not take the move, a control the
// design lets overlap another moves with it, and the rest keep their designed places. A strip no
// taller than the design's moves nothing.
TEST(DesignedLayout, ControlsUnderATallerTabStripMoveBelowItOnlyAsFarAsNeeded)
{
    for (const int points : {6, 9, 12, 16, 24}) {
        SCOPED_TRACE(points);
        DesignedPage p;
        QFont font = p.tabs.tabBar()->font();
        font.setPointSize(points);
        p.tabs.tabBar()->setFont(font);
        p.tabs.show();
        QCoreApplication::processEvents();
        const int strip = p.tabs.currentWidget()->mapTo(&p.tabs, QPoint()).y();
        const int drop = qMax(0, strip - 32);
        if (points == 24) {
            ASSERT_GT(drop, 7) << "a strip tall enough to push the control below the room under the title";
        }

        EXPECT_EQ(p.at("caption"), QRect(16, 32 + drop, 200, 17));
        EXPECT_EQ(p.at("title"), QRect(16, 48 + drop, 200, 25));
        EXPECT_EQ(p.at("below"), QRect(16, 80 + qMax(0, drop - 7), 200, 17));
        EXPECT_EQ(p.at("far"), QRect(16, 160, 200, 17));
        EXPECT_EQ(p.at("beside"), QRect(240, 48 + qMax(0, strip - 48), 100, 17));
        for (const char *name : {"caption", "title", "below", "far", "beside"})
            EXPECT_GE(p.at(name).top(), strip) << name << " under the strip";
        // The page asks for the room the moves take.
        EXPECT_EQ(p.tabs.currentWidget()->minimumSizeHint().height(), 177 - strip);
    }
}

} // namespace

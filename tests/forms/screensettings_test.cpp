/*
 * Checks how a window's place in the MDI area is stored and restored, and how the screen settings
 * reach the controls of a window. Positions are kept under the form tag as left, top, width and
 * height in twips, 15 to the pixel, and MdiPlace supplies an area of known size to work the
 * expected pixels out from. The remaining tests cover the reading of the font size, one pass of
 * ApplyScreenSettings over a window with mixed controls, and the date range of DateCombo.
 */
#include "forms/screensettings.h"
#include "forms/controls.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

using namespace zerv;

namespace {

// An MDI area of 600 x 400 pixels (9000 x 6000 twips) holding one 300 x 200 child window.
struct MdiPlace
{
    // The frame is switched off so that the whole 600 x 400 is usable; a border would shrink the
    // area and shift the centred positions. The area owns the child window and that owns the
    // widget, so nothing is deleted here.
    MdiPlace()
    {
        area.setFrameShape(QFrame::NoFrame);
        area.resize(600, 400);
        area.show();
        child = new QWidget;
        sub = area.addSubWindow(child);
        sub->resize(300, 200);
        // The tag is the key the position is stored under, so it has to be set before a save or
        // restore.
        setFormTag(child, "frmTest");
    }
    QMdiArea area;
    QWidget *child = nullptr;
    QMdiSubWindow *sub = nullptr;
};

} // namespace

TEST(WindowPositions, RestoreCases)
{
    test::TestFolder folder;
    struct Case
    {
        const char *stored;
        QPoint expected;
    };
    // Centred: left ((9000 - 4500) / 2 = 2250 twips = 150 px), top ((6000 - 3000) / 2 = 1500 twips = 100 px).
    const Case cases[] = {
        {nullptr, QPoint(0, 0)}, // none stored: 10,10 twips
        {"  ", QPoint(0, 0)},
        {"1200,900,9480,6555", QPoint(80, 60)},
        {"-300,150,4500,3000", QPoint(-20, 10)},   // partly off screen is accepted
        {"9000,6000,4500,3000", QPoint(600, 400)}, // exactly at the edge is accepted
        {"9015,900,4500,3000", QPoint(150, 100)},  // beyond the width: centred
        {"900,6015,4500,3000", QPoint(150, 100)},  // beyond the height: centred
        {"100,200", QPoint(150, 100)},             // two numbers: centred
        {"100,200,300", QPoint(150, 100)},
        {"a,200,300,400", QPoint(150, 100)},
    };
    for (const Case &c : cases) {
        // A new place for each case, so that a window moved by one case can't affect the next.
        MdiPlace place;
        // The null case stores an empty position, which also clears whatever an earlier case left
        // under the tag.
        if (c.stored)
            Settings::setPositionValue("frmTest", c.stored);
        else
            Settings::setPositionValue("frmTest", QString());
        RestoreFormPosition(place.child);
        // For example, "-300,150" gives -300 / 15 = -20 and 150 / 15 = 10, while 9015 is one pixel
        // beyond the 9000 twips of the area and so centres the window.
        EXPECT_EQ(place.sub->pos(), c.expected) << (c.stored ? c.stored : "<none>");
        // The stored size is ignored: "9480,6555" would be 632 x 437 pixels.
        EXPECT_EQ(place.sub->size(), QSize(300, 200)); // the size is never changed
    }
}

TEST(WindowPositions, WindowsWithOneTagShareTheirPosition)
{
    test::TestFolder folder;
    {
        MdiPlace first;
        first.sub->move(40, 30);
        SaveFormPosition(first.child);
    }
    // The position 40,30 and size 300 x 200 are each multiplied by 15.
    EXPECT_EQ(Settings::positionValue("frmTest"), "600,450,4500,3000");
    // Another window with the same tag, made after the first is destroyed, so the position can
    // only come from the settings.
    MdiPlace second;
    RestoreFormPosition(second.child);
    EXPECT_EQ(second.sub->pos(), QPoint(40, 30));
}

TEST(ScreenSettings, FontSizeSetting)
{
    struct Case
    {
        const char *value;
        int size;
    };
    // Spaces are trimmed and fractions rounded, 9.6 giving 10. 16 is accepted, but 17 and 40 fall
    // back to 11; zero, negative and unreadable values give 0.
    const Case cases[] = {{"11", 11}, {" 16 ", 16}, {"17", 11},   {"40", 11}, {"9.6", 10},
                          {"0", 0},   {"-3", 0},    {"large", 0}, {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(screenFontSize(c.value), c.size) << c.value;
}

TEST(ScreenSettings, FontsSymbolDatesAndCaptions)
{
    test::TestFolder folder;
    Settings::setValue("ScreenFonts", "Font", "Courier");
    Settings::setValue("ScreenFonts", "FontSize", "17");
    Settings::setValue("Data", "CurrencySymbol", " $ ");
    QWidget window;
    auto *label = new QLabel("&Title", &window);
    // Taken before the settings are applied, because the default size depends on the platform.
    // Labels change family but keep this size.
    const int labelSize = label->font().pointSize();
    auto *text = new QLineEdit(&window);
    auto *combo = new QComboBox(&window);
    auto *number = new NumberBox(&window);
    auto *button = makeButton("cmdSave", "&Save", &window);
    // Buttons must keep their font, so it is noted beforehand for comparison.
    const QFont buttonFont = button->font();
    auto *tabs = new QTabWidget(&window);
    auto *page = new QWidget;
    tabs->addTab(page, "Address Details");
    // These controls sit on a tab page and not directly in the window, so the settings have to
    // reach nested children too.
    auto *date = new DateCombo(page);
    auto *money = new CurrencyBox(page);
    auto *grid = new Grid({"Process", "Days"}, {}, page);

    ApplyScreenSettings(&window);

    EXPECT_EQ(label->font().family(), "Courier");
    EXPECT_EQ(label->font().pointSize(), labelSize);
    EXPECT_EQ(text->font().family(), "Courier");
    // The 17 set above is out of range, so the boxes get 11.
    EXPECT_EQ(text->font().pointSize(), 11);
    EXPECT_EQ(combo->font().pointSize(), 11);
    // A number box reads in the font of the text boxes beside it.
    EXPECT_EQ(number->font().family(), "Courier");
    EXPECT_EQ(number->font().pointSize(), 11);
    EXPECT_EQ(tabs->tabBar()->font().pointSize(), 11);
    EXPECT_EQ(date->font().pointSize(), 11);
    EXPECT_EQ(button->font(), buttonFont);
    // The symbol was stored as " $ " and arrives without its spaces.
    EXPECT_EQ(money->symbol(), "$");
    EXPECT_EQ(date->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(date->maximumDate(), QDate(2099, 12, 31));
    // A date box nobody has set starts at today.
    EXPECT_EQ(date->date(), QDate::currentDate());
    EXPECT_TRUE(date->displayFormat().contains("yyyy"));
    // No model open and the extension off: every caption stays as designed.
    EXPECT_EQ(button->text(), "&Save");
    EXPECT_EQ(tabs->tabText(0), "Address Details");
    EXPECT_EQ(grid->heading(1), "Days");
}

TEST(ScreenSettings, DateBoxesAcceptTheTwentiethAndTwentyFirstCenturies)
{
    // No settings are applied here: the range belongs to the control itself.
    DateCombo date;
    date.setDate(QDate(1900, 1, 1));
    EXPECT_EQ(date.date(), QDate(1900, 1, 1));
    date.setDate(QDate(2099, 12, 31));
    EXPECT_EQ(date.date(), QDate(2099, 12, 31));
    // One day before the range is moved to its first day, not refused.
    date.setDate(QDate(1899, 12, 31));
    EXPECT_EQ(date.date(), QDate(1900, 1, 1));
    // A date the window gave is not replaced by the default.
    date.setDate(QDate(1950, 5, 5));
    // The default only fills a box that was given no date, so 1950 stays.
    date.setDefaultDate(QDate(2024, 1, 1));
    EXPECT_EQ(date.date(), QDate(1950, 5, 5));
}

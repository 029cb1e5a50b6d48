// A figure typed into a money box of a window opened from its menu is stored as it reads, rounded
// to the places shown, or refused with a message before anything is stored.
#include "forms/controls.h"
#include "resources/frmresourcecosts.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>

namespace zerv::test {

namespace {

using TypedFiguresTest = SampleWindowFixture;

TEST_F(TypedFiguresTest, TheYearlyMaintenanceCostTakesWhatWasTypedOrRefusesIt)
{
    RecordHandle &resources = session().rsResources;
    resources.setIndex("description");
    resources.seek("=", "CNC Router");
    menus->action("mnuResourceCosts")->trigger();
    auto *w = child<frmResourceCosts>();
    ASSERT_TRUE(w);
    window->resize(1400, 1000); // room for the whole window above the status bar
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto click = [&](QWidget *control) {
        clickInWindow(control->window(), control->mapTo(control->window(), control->rect().center()));
    };
    const auto stored = [&] {
        return session().dbModel->scalar("SELECT maintenance FROM resources WHERE res_desc = 'CNC Router'");
    };
    const QVariant before = stored();

    const struct
    {
        const char *typed;
        QVariant stored;      // in ten-thousandths; none: refused, nothing stored
        const char *message;
    } cases[] = {
        {"-100", {}, "\"-100\" is not taken: this figure cannot be negative."},
        {"1e5", {}, "\"1e5\" is not a number"},
        {"1,2,3", {}, "\"1,2,3\" is not a number"},
        {"1,234.567", 12345700, ""},
        {"1.005", 10100, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        msgs.clear();
        if (!w->isEditing())
            click(w->findChild<QAbstractButton *>("cmdEdit"));
        ASSERT_TRUE(w->isEditing());
        click(w->curMaintenance);
        QTest::keyClick(w->curMaintenance, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->curMaintenance, c.typed);
        QTest::keyClick(w->curMaintenance, Qt::Key_Tab);
        click(w->findChild<QAbstractButton *>("cmdSave"));
        if (c.stored.isValid()) {
            EXPECT_FALSE(w->isEditing());
            EXPECT_EQ(stored().toLongLong(), c.stored.toLongLong());
            EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
        } else {
            EXPECT_TRUE(w->isEditing()); // the typed text stays for mending
            EXPECT_EQ(stored(), before);
            EXPECT_TRUE(msgs.lastText().startsWith(c.message)) << msgs.lastText().toStdString();
            EXPECT_TRUE(w->curMaintenance->hasFocus());
        }
    }
    EXPECT_EQ(w->curMaintenance->text(), "£1.01");
}

} // namespace

} // namespace zerv::test

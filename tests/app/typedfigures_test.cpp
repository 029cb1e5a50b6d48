// A figure typed into a money box of a window opened from its menu is stored as it reads, rounded
// to the places shown, or refused with a message before anything is stored.
#include "forms/controls.h"
#include "platform/settings.h"
#include "resources/frmresourcecosts.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>

namespace zerv::test {

namespace {

using TypedFiguresTest = SampleWindowFixture;

// Each text replaces what the box held, Tab leaves the box and Save is clicked; the outcome is
// then read from the database, not the window. The refused texts have to come first: before is
// read once and holds as the expected value just until a text is accepted. A refusal leaves the
// window in edit, and the next case carries on from there without pressing Edit.
TEST_F(TypedFiguresTest, TheYearlyMaintenanceCostTakesWhatWasTypedOrRefusesIt)
{
    RecordHandle &resources = session().rsResources;
    // The costs window opens on the record this shared handle stands on, so the seek comes before
    // the menu.
    resources.setIndex("description");
    resources.seek("=", "CNC Router");
    menus->action("mnuResourceCosts")->trigger();
    auto *w = child<frmResourceCosts>();
    ASSERT_TRUE(w);
    window->resize(1400, 1000); // room for the whole window above the status bar
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The click is aimed at a point of the top-level window, not handed to the control, so the
    // control has to lie within the visible area.
    const auto click = [&](QWidget *control) {
        clickInWindow(control->window(), control->mapTo(control->window(), control->rect().center()));
    };
    const auto stored = [&] {
        return session().dbModel->scalar("SELECT maintenance FROM resources WHERE res_desc = 'CNC Router'");
    };
    const QVariant before = stored();

    // Amounts are rounded to two places before they are stored: 1,234.567 becomes 1,234.57, held
    // as 12345700. 1.005 becomes 1.01, held as 10100; as a binary double it lies just under the
    // half and would round to 1.00.
    const struct
    {
        const char *typed;
        QVariant stored; // in ten-thousandths; none: refused, nothing stored
        const char *message;
    } cases[] = {
        {"-100", {}, "\"-100\" is not taken: \"Yearly Maint Cost\" cannot be negative."},
        {"1e5", {}, "\"1e5\" is not an amount \"Yearly Maint Cost\" takes"},
        {"1,2,3", {}, "\"1,2,3\" is not an amount"},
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

// The value each of Resource Cost and Value Definition typed as users type money in each locale, with
// the symbol of the setting: taken and stored, or refused naming the box and what it takes.
TEST_F(TypedFiguresTest, TheValueEachTakesMoneyAsEachLocaleTypesIt)
{
    struct Typed
    {
        const char *typed;
        qint64 stored; // in ten-thousandths; -1: refused, nothing stored
        // Left empty, it matches whatever is said, as startsWith("") holds; that there is exactly
        // one message is still checked.
        const char *message = "";
    };
    // Grouping and decimal sign follow the locale, the currency follows the setting. India takes
    // 1,50,000, stored as 1500000000, but refuses 150,000; a Japanese locale with £ set refuses ¥.
    // 360,000 is stored as 3600000000, past what 32 bits hold, hence qint64.
    const struct
    {
        QLocale locale;
        const char *symbol;
        QList<Typed> typed;
    } locales[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom),
         "£",
         {{"£12,500", 125000000},
          {"¥12,500,000", -1,
           "\"¥12,500,000\" is not an amount \"Value (Ea)\" takes: its "
           "amounts are in £ (the \"CurrencySymbol\" setting), not ¥; "
           "type digits, after \"£\" or without it, with at most one"}}},
        {QLocale(QLocale::English, QLocale::India), "£", {{"£1,50,000", 1500000000}, {"150,000", -1}}},
        {QLocale(QLocale::German, QLocale::Germany), "€", {{"€1.234,5", 12345000}, {"1.234,567", 12345700}}},
        {QLocale(QLocale::Japanese, QLocale::Japan),
         "¥",
         {{"¥360,000", 3600000000}, {"￥360,000", 3600000000}, {"１２，５００，０００", 125000000000}}},
        {QLocale(QLocale::Japanese, QLocale::Japan), "£", {{"１２，５００，０００", 125000000000}, {"¥12,500,000", -1}}},
        {QLocale(QLocale::Arabic, QLocale::SaudiArabia),
         "£",
         {{"125,000", 1250000000},
          {"12500.5", 125005000},
          {"١٢٥٬٠٠٠٫٢٥", 1250002500},
          {"-5", -1,
           "\"-5\" is not "
           "taken: \"Value (Ea)\" cannot be negative."}}},
    };
    RecordHandle &resources = session().rsResources;
    const auto stored = [&] {
        return session().dbModel->scalar("SELECT valueeach FROM resources WHERE res_desc = 'CNC Router'").toLongLong();
    };
    const auto click = [&](QWidget *control) {
        clickInWindow(control->window(), control->mapTo(control->window(), control->rect().center()));
    };
    window->resize(1400, 1000);
    for (const auto &l : locales) {
        SCOPED_TRACE(l.locale.name().toStdString() + " " + l.symbol);
        // A user of that locale: the program's windows read and show in it.
        QLocale::setDefault(l.locale);
        // The default reaches QLocale objects made from now on; the main window already stands and
        // needs its own, which its child widgets inherit.
        window->setLocale(l.locale);
        // Set before the window opens, which takes its prefix from it.
        Settings::setValue("Data", "CurrencySymbol", QString::fromUtf8(l.symbol));
        resources.setIndex("description");
        resources.seek("=", "CNC Router");
        menus->action("mnuResourceCosts")->trigger();
        auto *w = child<frmResourceCosts>();
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(w->curValueEach->prefix(), QString::fromUtf8(l.symbol));
        for (const Typed &t : l.typed) {
            SCOPED_TRACE(t.typed);
            msgs.clear();
            // Read anew for each text, because accepted and refused ones are mixed here.
            const qint64 before = stored();
            if (!w->isEditing())
                click(w->findChild<QAbstractButton *>("cmdEdit"));
            ASSERT_TRUE(w->isEditing());
            click(w->curValueEach);
            QTest::keyClick(w->curValueEach, Qt::Key_A, Qt::ControlModifier);
            // QTest::keyClicks passes characters on as Latin-1, which has no full-width or Arabic
            // digits.
            typeCharacters(w->curValueEach, QString::fromUtf8(t.typed));
            QTest::keyClick(w->curValueEach, Qt::Key_Tab);
            click(w->findChild<QAbstractButton *>("cmdSave"));
            if (t.stored >= 0) {
                EXPECT_FALSE(w->isEditing());
                EXPECT_EQ(stored(), t.stored);
                EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
            } else {
                EXPECT_TRUE(w->isEditing());
                EXPECT_EQ(stored(), before);
                ASSERT_EQ(msgs.seen().size(), 1);
                EXPECT_TRUE(msgs.lastText().startsWith(QString::fromUtf8(t.message))) << msgs.lastText().toStdString();
                // The refused text stays behind the prefix: with £ set, ¥12,500,000 shows as
                // £¥12,500,000.
                EXPECT_EQ(w->curValueEach->text(), QString::fromUtf8(l.symbol) + QString::fromUtf8(t.typed));
            }
        }
        // A figure shown is taken as it stands: the window saves and closes.
        if (w->isEditing()) {
            // Reached when the locale's last text was refused, as with India's 150,000; a figure
            // the box accepts takes its place so that the edit can be saved.
            w->curValueEach->setValue(1);
            click(w->findChild<QAbstractButton *>("cmdSave"));
        }
        click(w->findChild<QAbstractButton *>("cmdQuit"));
        QCoreApplication::processEvents();
        // A window left over could be the one child() finds in the next round, still with the old
        // symbol.
        ASSERT_FALSE(child<frmResourceCosts>());
    }
    // The default locale belongs to the whole process, so later tests would otherwise run in the
    // Arabic one set last.
    QLocale::setDefault(QLocale::system());
}

} // namespace

} // namespace zerv::test

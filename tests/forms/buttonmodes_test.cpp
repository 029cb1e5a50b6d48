/*
 * Checks which buttons a form shows and enables in edit, browse and lookup mode. A table of names
 * and expected states drives one parameterized test, which applies each mode to real buttons
 * through setButtonMode and compares the outcome with both the table and the answer of
 * buttonState. The edit flag is held in the shared session, so it is set before a mode is applied
 * and put back after each table test. Two further tests cover widgets the modes leave alone and a
 * state that carries over from one mode to the next.
 */
#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "model/modelsession.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zerv;

namespace {

// Expected state of a button: enabled/visible; '-' in `enabled` means "left as it was".
struct Expect
{
    char enabled; // 'y', 'n' or '-'
    bool visible;
};
constexpr Expect On{'y', true};
constexpr Expect Off{'n', false};
constexpr Expect EnabledHidden{'y', false};
// Only visibility is forced here: a button that was disabled is shown but stays disabled.
constexpr Expect ShownAsItWas{'-', true};

struct Row
{
    QStringList names;
    // Edit mode has one column because its result must be the same for both values of the edit
    // flag.
    Expect edit;
    Expect browse1, browse0; // edit flag 1 / 0
    Expect lookup1, lookup0;
};

// The columns run edit, browse 1, browse 0, lookup 1, lookup 0. The cmdAdd row therefore reads:
// off while editing, and on in the other two modes only when the flag is 1.
const QList<Row> kTable = {
    {{"cmdQuit"}, On, On, On, On, On},
    {{"cmdSave", "cmdCancel", "cmdRecalculate"}, On, Off, Off, Off, Off},
    {{"cmdAdd", "cmdEdit", "cmdDelete"}, Off, On, Off, On, Off},
    {{"cmdTop", "cmdPrevious", "cmdNext", "cmdBottom", "cmdLocate"}, Off, On, On, On, On},
    {{"cmdReport", "cmdPrint", "cmdPrint2", "cmdPrintChart", "cmdUtility", "cmdExpand", "cmdDocument", "cmdDocuments",
      "cmdMap", "cmdGantt", "cmdGannt", "cmdEMail", "cmdModel", "cmdImage", "cmdZerv", "cmdPlanned", "cmdActual",
      "cmdDashboard"},
     Off,
     On,
     On,
     On,
     On},
    {{"cmdURL"}, Off, On, On, ShownAsItWas, ShownAsItWas},
    {{"cmdViewMovie"}, Off, Off, Off, Off, Off},
    {{"cmdEscape"}, Off, EnabledHidden, EnabledHidden, EnabledHidden, EnabledHidden},
    // Unknown names, a name that differs only in letter case, and an unnamed button take the default.
    {{"cmdImages", "cmdsave", "CMDQUIT", ""}, Off, On, On, Off, Off},
};

struct ButtonModeTable : ::testing::TestWithParam<Row>
{
    // The session outlives a single test, so the flag must not leak into tests that never set it.
    void TearDown() override { session().setEditAllowed(true); }
};

// The index keeps names unique and only the row's first button name is used, so the first row
// becomes "0_cmdQuit".
std::string rowName(const ::testing::TestParamInfo<Row> &info)
{
    return QString("%1_%2")
        .arg(info.index)
        .arg(info.param.names.first().isEmpty() ? "unnamed" : info.param.names.first())
        .toStdString();
}

} // namespace

// Each row of the table: every name in it, in all three modes, with the edit flag 0 and 1, on both
// button kinds inside a tab page, starting from either state.
TEST_P(ButtonModeTable, SetsEnabledAndVisibleByName)
{
    const Row &row = GetParam();
    const std::pair<ButtonMode, const char *> modes[] = {{ButtonMode::Edit, "edit"},
                                                         {ButtonMode::Browse, "browse"},
                                                         {ButtonMode::LookupBrowse, "lookup"}};
    for (const QString &name : row.names) {
        for (int flag : {0, 1}) {
            session().setEditAllowed(flag);
            for (const auto &[mode, modeName] : modes) {
                const Expect expect = mode == ButtonMode::Edit     ? row.edit
                                      : mode == ButtonMode::Browse ? (flag ? row.browse1 : row.browse0)
                                                                   : (flag ? row.lookup1 : row.lookup0);
                // Starting from both states shows that a mode really sets the value, and that '-'
                // really keeps it.
                for (bool startOn : {true, false}) {
                    SCOPED_TRACE(
                        QString("%1 %2 flag %3 start %4").arg(name, modeName).arg(flag).arg(startOn).toStdString());
                    QWidget window;
                    auto *tabs = new QTabWidget(&window);
                    auto *page = new QWidget;
                    tabs->addTab(page, "Page");
                    // One button sits on the tab page and the other directly in the window, so the
                    // walk has to reach nested children too.
                    const QList<QPushButton *> buttons = {new EnhancedButton("x", page),
                                                          new CommandButton3D("x", &window)};
                    for (QPushButton *b : buttons) {
                        b->setObjectName(name);
                        b->setEnabled(startOn);
                        b->setVisible(startOn);
                    }
                    setButtonMode(&window, mode);
                    for (QPushButton *b : buttons) {
                        EXPECT_EQ(b->isEnabled(), expect.enabled == '-' ? startOn : expect.enabled == 'y');
                        // The window is never shown, so isVisible() would be false for every
                        // button; isHidden() reports the button's own setting.
                        EXPECT_EQ(!b->isHidden(), expect.visible);
                    }
                    // The pure table agrees with what the walk did.
                    const ButtonState state = buttonState(name, mode, flag);
                    EXPECT_EQ(state.visible, expect.visible);
                    EXPECT_EQ(state.changesEnabled, expect.enabled != '-');
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonModeTable, ::testing::ValuesIn(kTable), rowName);

// By name alone, cmdSave would be switched off in browse mode and cmdAdd in edit mode, so the
// widget's type must decide first.
TEST(ButtonModes, OtherControlsKeepTheirStateWhateverTheirName)
{
    QWidget window;
    auto *check = new QCheckBox("Save", &window);
    check->setObjectName("cmdSave");
    auto *plain = new QPushButton("Quit", &window);
    plain->setObjectName("cmdAdd");
    for (ButtonMode mode : {ButtonMode::Edit, ButtonMode::Browse, ButtonMode::LookupBrowse}) {
        setButtonMode(&window, mode);
        EXPECT_TRUE(check->isEnabled());
        EXPECT_FALSE(check->isHidden());
        EXPECT_TRUE(plain->isEnabled());
        EXPECT_FALSE(plain->isHidden());
    }
}

// The order of calls matters: edit mode disables the button, lookup mode shows it without touching
// enabled, and browse mode enables it again.
TEST(ButtonModes, UrlAfterEditModeIsShownButStaysDisabledInLookupMode)
{
    QWidget window;
    auto *url = makeButton("cmdURL", "Web", &window);
    SetEditMode(&window);
    SetLookupBrowseMode(&window);
    EXPECT_FALSE(url->isHidden());
    EXPECT_FALSE(url->isEnabled());
    SetBrowseMode(&window);
    EXPECT_TRUE(url->isEnabled());
}

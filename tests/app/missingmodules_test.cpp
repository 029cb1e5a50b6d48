/*
 * Opens real windows through their menu commands, clicks the buttons that depend on separate
 * modules and checks what the user is told. One table drives one loop: each case is clicked twice,
 * first with the module absent and then with it present but failing. The modules fake decides
 * which of the two a click meets, and the message recorder is emptied before each click so that
 * counts and texts belong to that click alone.
 */
#include "forms/windowregistry.h"
#include "support/modulesfake.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

struct MissingModuleTest : SampleWindowFixture
{};

// A button whose module is not shipped says that the module is not installed: no fault report and
// no silence. An installed module that fails takes the button's own error path.
TEST_F(MissingModuleTest, ButtonsOfModulesNotShippedSaySo)
{
    struct Case
    {
        const char *menu;
        const char *form;
        const char *button;
        QString told;
        QString failed; // when the installed module fails; empty: nothing is shown
    };
    const QString unexpected = "There was an unexpected error, please call Halvern Software on +44 (0)1632 960777";
    const Case cases[] = {
        {"mnuDeptDesc", "frmDept", "cmdDocument", "The document library module is not installed.",
         "There has been an unexpected error.  Please report this fault to Halvern Software on +44 (0)1632 960777"},
        {"mnuDeptDesc", "frmDept", "cmdActual", "The finance module is not installed.",
         "You do not have the finance module properly installed,  Please contact Halvern Software for advice"},
        {"mnuDeptDesc", "frmDept", "cmdDashboard", "The soft measures module is not installed.", {}},
        {"mnuDeptDesc", "frmDept", "cmdReport", "The process report module is not installed.", {}},
        {"mnuProcessDesc", "frmProcess", "cmdDocument", "The document library module is not installed.", unexpected},
        {"mnuProcessDesc", "frmProcess", "cmdImage", "The image library module is not installed.", unexpected},
        {"mnuProcessTypes", "frmProcessDesc", "cmdPrint", "The process report module is not installed.", {}},
    };
    RecordingModules modules;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.button);
        WindowRegistry::runMenuCommand(c.menu);
        QWidget *window = WindowRegistry::openInstance(c.form);
        ASSERT_TRUE(window);
        QAbstractButton *button = nullptr;
        // Several buttons may carry the same object name, so only one that is on view is taken; a
        // click sent to a hidden one would prove nothing.
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>(c.button)) {
            if (b->isVisible())
                button = b;
        }
        ASSERT_TRUE(button) << "on view";
        // The previous case left every listed module failing, so without this the first click
        // would meet a failure.
        modules.failing.clear();
        msgs.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.lastText(), c.told);

        // All five fail together, so the table need not say which module stands behind which
        // button.
        modules.failing = {ModuleId::DocumentLibrary, ModuleId::ImageLibrary, ModuleId::Finance, ModuleId::SoftMeasures,
                           ModuleId::ProcessReport};
        msgs.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // An empty text, as for cmdReport, means no message at all.
        EXPECT_EQ(msgs.seen().size(), c.failed.isEmpty() ? 0 : 1);
        EXPECT_EQ(msgs.lastText(), c.failed);
    }
}

} // namespace

#include "forms/windowregistry.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

struct MissingModuleTest : SampleWindowFixture
{
};

// A button whose module is not shipped says that the module is not installed: no fault report and
// no silence.
TEST_F(MissingModuleTest, ButtonsOfModulesNotShippedSaySo)
{
    struct Case
    {
        const char *menu;
        const char *form;
        const char *button;
        QString told;
    };
    const Case cases[] = {
        {"mnuDeptDesc", "frmDept", "cmdDocument", "The document library module is not installed."},
        {"mnuDeptDesc", "frmDept", "cmdReport", "The process report module is not installed."},
        {"mnuProcessTypes", "frmProcessDesc", "cmdPrint", "The process report module is not installed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.button);
        WindowRegistry::runMenuCommand(c.menu);
        QWidget *window = WindowRegistry::openInstance(c.form);
        ASSERT_TRUE(window);
        QAbstractButton *button = nullptr;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>(c.button)) {
            if (b->isVisible())
                button = b;
        }
        ASSERT_TRUE(button) << "on view";
        msgs.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.lastText(), c.told);
    }
}

} // namespace

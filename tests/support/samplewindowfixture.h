#pragma once

#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/modelfixture.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace zerv::test {

// A copy of the sample model behind the main window with its menus (auditing on, scripted message
// boxes); windows open in its MDI area.
struct SampleWindowFixture : ::testing::Test
{
    void SetUp() override
    {
        openModel();
        WindowRegistry::reset();
        window = std::make_unique<frmZervMDI>();
        window->buildMenus();
        area = window->mdiArea();
        menus = MainMenus::current();
        window->show();
    }
    void TearDown() override
    {
        setPopupHandler({});
        WindowRegistry::reset();
        window.reset();
        session().closeDatabase();
    }
    // The model behind the main window; a fixture may open another.
    virtual void openModel() { openSampleModelCopy(folder); }
    template<typename W>
    W *child()
    {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (auto *w = qobject_cast<W *>(sub->widget()))
                return w;
        }
        return nullptr;
    }
    // The window a menu item opens, opened as the user opens it; null when none became active.
    QWidget *openFromMenu(const char *item)
    {
        menus->showModelMenus();
        menus->action(item)->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = area->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    int audited(const QString &operation, const QString &key)
    {
        return session()
            .dbModel
            ->scalar("SELECT count(*) FROM tblAuditTrail WHERE operation = ? AND recordkey = ?", {operation, key})
            .toInt();
    }

    TestFolder folder;
    ScriptedMessages msgs;
    std::unique_ptr<frmZervMDI> window;
    QMdiArea *area = nullptr;
    MainMenus *menus = nullptr;
};

} // namespace zerv::test

#pragma once

#include "app/frmzervmdi.h"
#include "app/modelfiles.h"
#include "forms/windowregistry.h"
#include "platform/settings.h"
#include "support/sessionfixture.h"
#include "support/testsupport.h"

#include <QMdiArea>

#include <memory>

#include <gtest/gtest.h>

namespace zerv::test {

// The program's main window with its menus and the model "Alpha Org" open from a private folder,
// no splash screen; message boxes are scripted.
class MainWindowTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Settings::setValue("Show Splash", "Start Up", "False");
        Settings::setValue("Data", "modelpath", folder.path());
        WindowRegistry::reset();
        modelA = folder.filePath("zerv_Alpha.mdb");
        ModelFiles::createModelFile(modelA, "Alpha Org");
        addModels();
        Settings::setValue("Data", "datapath", modelA);
        main = std::make_unique<frmZervMDI>();
        main->buildMenus();
        main->load(QString());
        ASSERT_TRUE(session().isOpen());
        main->showAsLoaded();
    }
    void TearDown() override
    {
        main->mdiArea()->closeAllSubWindows();
        main.reset();
        WindowRegistry::reset();
        SessionTest::TearDown();
    }
    // Further models in the folder, made before the main window opens.
    virtual void addModels() {}

    ScriptedMessages msgs;
    std::unique_ptr<frmZervMDI> main;
    QString modelA;
};

} // namespace zerv::test

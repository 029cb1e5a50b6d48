#pragma once

#include "app/modelfiles.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QWidget>

namespace zerv::test {

// Two model files, Alpha and Beta, in a private folder remembered as the model folder; the audit
// trail on and Alpha open.
class TwoModelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setProgramFolder(programFolder());
        Settings::setValue("Data", "UseAudit", "True");
        Settings::setValue("Data", "modelpath", folder.path());
        modelA = folder.filePath("zerv_Alpha.mdb");
        modelB = folder.filePath("zerv_Beta.mdb");
        ModelFiles::createModelFile(modelA, "Alpha Org");
        ModelFiles::createModelFile(modelB, "Beta Org");
        OpenModel(modelA);
        ASSERT_TRUE(session().isOpen());
        ASSERT_EQ(session().modelFilePath(), modelA);
    }

    void TearDown() override
    {
        CloseModel();
        session().boolModelOpen = 0;
        session().setEditAllowed(true);
    }

    Database &db() { return *session().dbModel; }

    TestFolder folder;
    ScriptedMessages msgs;
    QString modelA;
    QString modelB;
};

// A child window with unsaved work that will not close.
class StubbornWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace zerv::test

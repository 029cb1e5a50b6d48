#pragma once

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace zerv::test {

// A fresh model opened as the program's session, private settings and scripted message boxes.
struct ModelFixture : ::testing::Test
{
    void SetUp() override
    {
        ModelFactory::createModel(folder.filePath("zerv_T.mdb"));
        session().openDatabase(folder.filePath("zerv_T.mdb"));
        session().setEditAllowed(true);
    }
    void TearDown() override
    {
        session().closeDatabase();
        session().setEditAllowed(true);
    }
    Database &db() { return *session().dbModel; }

    TestFolder folder;
    ScriptedMessages msgs;
};

} // namespace zerv::test

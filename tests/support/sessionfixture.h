/*
 * Gives tests of the model session a known start: a temporary program folder and a recording view
 * in the place of the main window. SetUp hooks both into the shared session, and TearDown must
 * unhook them before the fixture and its members go. The helpers write and read model files over
 * short-lived connections of their own, without opening the model in the session.
 */
#pragma once

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "support/testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace zerv::test {

// Records what the model session asks of the main window.
class RecordingView : public SessionView
{
public:
    void showModelMenus() override
    {
        ++shown;
        menus = true;
    }
    void hideModelMenus() override
    {
        ++hidden;
        menus = false;
    }
    QString mainCaption() const override { return caption; }
    void setMainCaption(const QString &c) override { caption = c; }
    void setModelStatusText(const QString &t) override { status = t; }
    void showLoadError() override { ++loadErrors; }

    // The counters tell how often the menus were asked for, while menus holds the last state, so a
    // repeated call can be told from a change.
    int shown = 0;
    int hidden = 0;
    bool menus = false;
    int loadErrors = 0;
    QString caption = "Travonel";
    QString status;
};

// A private program folder and settings store, the shared session closed again afterwards.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setProgramFolder(folder.path());
        session().view = &view;
        resetSession();
    }
    void TearDown() override
    {
        // Closed while the view is still hooked in, so that whatever the close asks of the window
        // finds one.
        session().closeDatabase();
        session().view = nullptr;
        resetSession();
        setProgramFolder(QString());
    }
    // The session is shared between tests, so these fields are set both before a test and after
    // it.
    static void resetSession()
    {
        ModelSession &s = session();
        s.boolModelOpen = 0;
        s.setEditAllowed(true);
        s.remembersModelPath = true;
        s.strModelPath = kNoDefaultFileMarker;
    }

    // A new model with its head department.
    QString newModel(const QString &name, const QString &head = "Sample and Sons")
    {
        const QString path = folder.filePath(name);
        ModelFactory::createModel(path);
        if (!head.isEmpty()) {
            Database db(path, Database::OpenMode::ReadWrite);
            db.exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES (?, 'ORGANISATIONAL HEAD', 'A')",
                    {head});
        }
        return path;
    }
    // The zerv:: in front of sampleModelPath matters: inside zerv::test the bare name means the
    // build's shared sample, which this would then write to.
    QString newSampleModel(const QString &head = "Sample and Sons")
    {
        QDir(folder.path()).mkpath("sample");
        ModelFactory::createModel(zerv::sampleModelPath());
        Database db(zerv::sampleModelPath(), Database::OpenMode::ReadWrite);
        db.exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES (?, 'ORGANISATIONAL HEAD', 'A')", {head});
        return zerv::sampleModelPath();
    }
    // Reads over a separate read-only connection, so the check itself can't change the model.
    static QVariant scalar(const QString &path, const QString &sql, const QVariantList &params = {})
    {
        Database db(path, Database::OpenMode::ReadOnly);
        return db.scalar(sql, params);
    }

    TestFolder folder;
    RecordingView view;
};

} // namespace zerv::test

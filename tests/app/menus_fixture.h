/*
 * Gives each test a new main window with its menus, and short ways to read or trigger a menu item
 * by its object name. The registry and the selection are cleared before the subsystems register
 * and the menus are built, so earlier contents do not carry over. Messages raised during a test
 * collect in msgs, and module libraries are imitated by files in the program folder.
 */
#pragma once

#include "app/menus.h"
#include "app/registrations.h"
#include "forms/windowregistry.h"
#include "model/selection.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace zerv::test {

// A main window with the program's menu bar, an empty program folder and private settings.
struct MenuFixture : ::testing::Test
{
    void SetUp() override
    {
        WindowRegistry::reset();
        RegisterSubsystemWindows();
        selection().reset();
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QMdiArea);
        menus = new MainMenus(window.get());
    }

    void TearDown() override
    {
        // Clears the registry while the window still stands: commands set by a test can hold
        // references to its local variables, which are already gone here.
        WindowRegistry::reset();
        window.reset();
    }

    // Puts a file into the program folder.
    void addProgramFile(const QString &name, const QByteArray &content = "x") { program.addFile(name, content); }
    QString programDir() const { return program.path(); }

    QAction *item(const QString &name) const
    {
        QAction *a = menus->action(name);
        // An unknown name is recorded as a failure and null is still returned, so visible(),
        // enabled() and caption() check for it.
        EXPECT_NE(a, nullptr) << qPrintable(name);
        return a;
    }
    bool visible(const QString &name) const { return item(name) && item(name)->isVisible(); }
    bool enabled(const QString &name) const { return item(name) && item(name)->isEnabled(); }
    // A hidden action always reads as disabled; this is the Enabled flag it keeps for when it shows.
    bool enabledFlag(const QString &name) const
    {
        QAction *a = item(name);
        if (!a)
            return false;
        if (a->isVisible())
            return a->isEnabled();
        a->setVisible(true);
        const bool flag = a->isEnabled();
        a->setVisible(false);
        return flag;
    }
    QString caption(const QString &name) const { return item(name) ? item(name)->text() : QString(); }
    void choose(const QString &name) { item(name)->trigger(); }

    QMdiArea *mdiArea() const { return qobject_cast<QMdiArea *>(window->centralWidget()); }

    TestFolder folder;
    // Takes its path from folder, so it must stay declared after it: members are initialised in
    // declaration order.
    TestProgramFolder program{folder.filePath("program")};
    ScriptedMessages msgs;
    std::unique_ptr<QMainWindow> window;
    MainMenus *menus = nullptr;
};

} // namespace zerv::test

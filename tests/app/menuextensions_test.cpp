#include "support/samplewindowfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using MenuExtensionsTest = SampleWindowFixture;

// The main window collects its menu captions once each, separators and dots left out, and, unlike
// the record windows' pass, no caption of a single character.
TEST_F(MenuExtensionsTest, MainMenuCaptionsAreCollectedOnceButNoSingleCharacters)
{
    Database &db = *session().dbModel;
    db.exec("DELETE FROM tblLanguageExtension");
    QMenu *menu = window->menuBar()->addMenu("&Extra Menu");
    menu->addAction("X");
    menu->addAction(" Y ");
    menu->addAction("Extra Item");
    menu->addAction("Extra Item");
    menu->addSeparator();
    menu->addAction(".");
    window->CreateMyMenuExtensions();
    const auto held = [&db](const QString &caption) {
        return db.scalar("SELECT count(*) FROM tblLanguageExtension WHERE Caption = ?", {caption}).toInt();
    };
    EXPECT_EQ(held("X"), 0);
    EXPECT_EQ(held("Y"), 0);
    EXPECT_EQ(held("Extra Item"), 1);
    EXPECT_EQ(held("&Extra Menu"), 1);
    EXPECT_EQ(held("."), 0);
    EXPECT_EQ(held("-"), 0);
}

} // namespace

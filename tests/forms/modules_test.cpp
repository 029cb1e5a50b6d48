/*
 * Checks when a module counts as present and what happens when one is run. Presence rests on a
 * library file in a temporary program folder, which the fixture supplies and a test fills with
 * addProgramFile. Running goes through RunModule, which either throws ModuleError or, with a
 * recorder in place, leaves a log of the properties set and the member called.
 */
#include "forms/modules.h"
#include "platform/systeminfo.h"
#include "support/modulesfake.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

namespace {

struct ModulesFixture : ::testing::Test
{
    void addProgramFile(const QString &name) { program.addFile(name); }

    test::TestFolder folder;
    // Built from folder, so folder has to stay declared above it: members are initialised in the
    // order they are declared.
    test::TestProgramFolder program{folder.filePath("program")};
};

} // namespace

TEST_F(ModulesFixture, PresentOnlyWhenTheLibraryLiesInTheProgramFolder)
{
    EXPECT_FALSE(ModulePresent(ModuleId::Finance));
    // The letter case differs from the halvernTNFinance.dll asked for below, so the lookup must
    // ignore case. The extension still counts: the bare name is not found.
    addProgramFile("HALVERNtnfinance.DLL");
    EXPECT_TRUE(ModulePresent(ModuleId::Finance));
    EXPECT_TRUE(LibraryPresent("halvernTNFinance.dll"));
    EXPECT_FALSE(LibraryPresent("halvernTNFinance"));
    EXPECT_FALSE(LibraryPresent(""));
    // A module that has no library file is never present.
    EXPECT_FALSE(ModulePresent(ModuleId::KeyDocuments));
    // Every library the menus and commands test is known.
    QStringList libraries;
    for (const ModuleInfo &info : allModules()) {
        if (info.library)
            libraries.append(QString::fromLatin1(info.library));
    }
    for (const char *file :
         {"halvernTNFinance.dll", "tnimportdata.dll", "halvernKeyPersonnel.dll", "halvernSoftMeasures.dll",
          "halvernTNUserConfig.dll", "TNGroups.dll", "halvernABC.dll", "halvernTNISIT.dll", "halvernTNStakeholder.dll",
          "halvernTNStores.dll", "ideasdesk.dll", "HALVERNPDFReader.dll", "TNCreateModel.dll",
          "halvernTNProcessAudit.dll", "halvernTNTime.dll"})
        EXPECT_TRUE(libraries.contains(file)) << file;
}

TEST_F(ModulesFixture, ProgramCannotCreateAnyModule)
{
    addProgramFile("halvernTNFinance.dll");
    for (ModuleId id : {ModuleId::Finance, ModuleId::KeyDocuments, ModuleId::SupportMail}) {
        try {
            // The library file alone is not enough to run a module, so a return instead of a throw
            // is the failure. last() needs a list that is not empty, so a module added to this
            // loop must have a member.
            RunModule(id, {}, moduleInfo(id).members.last());
            ADD_FAILURE() << moduleInfo(id).name;
        } catch (const ModuleError &error) {
            EXPECT_TRUE(error.message().contains(moduleInfo(id).name));
        }
    }
}

TEST_F(ModulesFixture, RunModuleSetsPropertiesInOrderThenCalls)
{
    test::RecordingModules modules;
    modules.installed.insert(ModuleId::Finance);
    RunModule(ModuleId::Finance, {{"ModelFolder", "/m"}, {"DataPath", "/m/zerv_A.mdb"}}, "ShowBudgetGroups");
    EXPECT_EQ(modules.calls,
              QStringList({"finance.ModelFolder=/m", "finance.DataPath=/m/zerv_A.mdb", "finance.ShowBudgetGroups"}));
    // Stores was never put into installed, so the recorder refuses it.
    EXPECT_THROW(RunModule(ModuleId::Stores, {{"DataPath", "x"}}, "ShowStores"), ModuleError);
}

/*
 * Tests a window that shows one text under its names, with viewing, editing, saving and a separate
 * editor, and then the right to see personnel records and the call that opens one. NotesWindow
 * supplies the reading and writing that the base window asks for and keeps the text in memory.
 * SetData passes in the key and context, readText shows them, and a save ends in writeText, where
 * a thrown error must leave the edit open.
 */
#include "forms/onetextwindow.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/menucommands.h"
#include "platform/dberror.h"
#include "support/modelfixture.h"
#include "support/modulesfake.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

// A one-text window over a text held in memory.
class NotesWindow : public OneTextWindow
{
public:
    explicit NotesWindow(bool editorWaits)
        : OneTextWindow("frmNotes", "Notes", {{"txtA", "First"}, {"txtB", "Second"}}, "txtNotes", "Notes",
                        {"cmdPrint", "cmdEdit", "cmdQuit"}, nullptr, "Close")
    {
        // With false the editor opens without blocking, so a test can go on and type into it.
        setEditorWaits(editorWaits);
    }
    QString stored = "Old";
    QStringList written;
    bool fail = false;

protected:
    void readText() override
    {
        nameBox(0)->setText(recordKey());
        nameBox(1)->setText(recordContext());
        textBox()->setText(stored);
    }
    void writeText() override
    {
        // Thrown before stored and written are touched, so a failed save leaves no entry behind.
        if (fail)
            throw DbError("locked");
        stored = textBox()->text();
        written << recordKey() + "/" + recordContext() + "=" + stored;
    }
};

using OneTextWindowTest = OpenModelFixture;

} // namespace

TEST_F(OneTextWindowTest, EditAndSaveWriteUnderTheOpenersNames)
{
    NotesWindow w(true);
    // The spaces around the key must be gone both in the name box and in the key the text is saved
    // under.
    w.SetData(" Sales ", "Quote");
    w.show();
    EXPECT_EQ(w.nameBox(0)->text(), "Sales");
    EXPECT_TRUE(w.nameBox(0)->isReadOnly());
    EXPECT_TRUE(w.textBox()->isReadOnly());
    EXPECT_EQ(w.button("cmdQuit")->text(), "Close");
    EXPECT_FALSE(w.button("cmdSave")->isVisible());

    w.button("cmdEdit")->click();
    EXPECT_TRUE(w.isEditing());
    EXPECT_FALSE(w.nameBox(1)->isEnabled());
    EXPECT_FALSE(w.textBox()->isReadOnly());
    w.textBox()->setText("New notes");
    w.fail = true; // a failed save says so and keeps the edit
    w.button("cmdSave")->click();
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(w.textBox()->text(), "New notes");
    w.fail = false;
    w.button("cmdSave")->click();
    EXPECT_FALSE(w.isEditing());
    // Two saves were tried but only one entry is there, since the failed one threw before it was
    // appended.
    EXPECT_EQ(w.written, QStringList({"Sales/Quote=New notes"}));
    EXPECT_TRUE(w.nameBox(1)->isEnabled());
    EXPECT_TRUE(w.button("cmdEdit")->isVisible());
}

TEST_F(OneTextWindowTest, ReadOnlyModelOffersNoEdit)
{
    session().setEditAllowed(false);
    NotesWindow w(true);
    w.show();
    EXPECT_FALSE(w.button("cmdEdit")->isVisible());
    // Asking for the edit view directly is refused as well, so hiding the button is not the only
    // bar.
    EXPECT_FALSE(w.editView());
    EXPECT_TRUE(w.written.isEmpty());
}

TEST_F(OneTextWindowTest, TheEditorThatDoesNotWaitPutsTheTextBackWhenItCloses)
{
    NotesWindow w(false);
    w.show();
    w.editView();
    // A scroll area takes its mouse events on the viewport, so the double-click is sent there.
    QTest::mouseDClick(w.textBox()->viewport(), Qt::LeftButton);
    auto *editor = w.findChild<frmExpandText *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    editor->txtSentText->setPlainText("Typed in the editor");
    // Closing is what copies the text back; no button is pressed in the editor.
    editor->close();
    EXPECT_EQ(w.textBox()->text(), "Typed in the editor");
}

TEST_F(OneTextWindowTest, PersonnelRightFromEitherSetting)
{
    struct Case
    {
        const char *editPlan;
        const char *seePersonnel;
        bool allowed;
    };
    // Either setting is enough. " True " counts with its spaces, but "true" does not, so the
    // letter case matters.
    for (const Case c : {Case{"False", "True", true}, Case{" True ", "False", true}, Case{"False", "true", false},
                         Case{"False", "False", false}}) {
        Settings::setValue("Data", "EditPlan", c.editPlan);
        Settings::setValue("Data", "SeePersonnel", c.seePersonnel);
        msgs.clear();
        EXPECT_EQ(personnelRightOrTell(), c.allowed) << c.editPlan << c.seePersonnel;
        EXPECT_EQ(msgs.seen().size(), c.allowed ? 0 : 1);
        if (!c.allowed) {
            EXPECT_EQ(msgs.titledTexts().value(0),
                      "The Travonel: You do not have permission to view personnel records!");
            // With false the answer comes without a message, so the count stays at 1.
            EXPECT_FALSE(personnelRightOrTell(false));
            EXPECT_EQ(msgs.seen().size(), 1);
        }
    }
}

TEST_F(OneTextWindowTest, PersonnelRecordOpensTheModuleForTheMember)
{
    add("member", {{"memberid", "M1"}, {"forename", "Ann"}, {"surname", "Smith"}, {"recstate", "A"}});
    Settings::setValue("Data", "datapath", "/models/zerv_T.mdb");
    RecordingModules modules;
    // Not installed: said; installed but failing: the caller's error path.
    EXPECT_TRUE(showPersonnelRecord("M1"));
    EXPECT_EQ(msgs.lastText(), "The key personnel module is not installed.");
    modules.failing.insert(ModuleId::KeyPersonnel);
    EXPECT_THROW(showPersonnelRecord("M1"), ModuleError);
    // Both are emptied so that the comparison at the end covers only the calls made from here on.
    modules.failing.clear();
    modules.calls.clear();
    modules.installed.insert(ModuleId::KeyPersonnel);
    // The result tells whether the member was found, not whether the module opened: M1 gave true
    // with nothing installed. M9 has no row, so it gives false and adds no calls to the list.
    EXPECT_FALSE(showPersonnelRecord("M9"));
    EXPECT_TRUE(showPersonnelRecord("M1"));
    EXPECT_EQ(modules.calls,
              QStringList({"key personnel.Forename=Ann", "key personnel.Surname=Smith",
                           "key personnel.DataPath=/models/zerv_T.mdb", "key personnel.ShowPersonnelRecord"}));
}

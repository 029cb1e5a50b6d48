#include "resourcefixture.h"

#include "forms/controls.h"
#include "resources/frmresourcequalifications.h"
#include "resources/frmresourceskills.h"

#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

struct QualificationsTest : ResourceFixture
{
    // The window type is a parameter because the qualifications and skills windows are opened by
    // the same steps: keys first, then load.
    template<class Window>
    std::unique_ptr<Window> open(const QString &title)
    {
        auto w = std::make_unique<Window>();
        w->setKeys({title, "Records"});
        w->load();
        return w;
    }
};

TEST_F(QualificationsTest, ShowsTheTextOrWhyThereIsNone)
{
    db().exec("UPDATE resources SET qualifications = 'Time served' WHERE res_desc = 'Lathe'");
    struct Case
    {
        const char *title;
        const char *shown;
    };
    // The three cases are a row with text, a row holding Null, and a title with no row.
    const Case cases[] = {
        {"Lathe", "Time served"},
        {"Joiner", ""}, // a Null shows empty, no error
        {"Bench Saw", "No Qualifcations Recorded"},
    };
    for (const Case &c : cases) {
        auto w = open<frmResourceQualifications>(c.title);
        EXPECT_EQ(w->txtQualifications->toPlainText(), c.shown) << c.title;
        EXPECT_EQ(w->txtMasterDept->text(), "Records");
        EXPECT_EQ(w->txtMasterProcess->text(), "?");
    }
    EXPECT_TRUE(msgs.seen().isEmpty());
    // An empty table gives a different message from a title that is merely missing.
    db().exec("DELETE FROM resources");
    EXPECT_EQ(open<frmResourceQualifications>("Lathe")->txtQualifications->toPlainText(),
              "No Resource Qualifications on file!");
}

TEST_F(QualificationsTest, SaveWritesTheTextAndKeepsANullUntouched)
{
    // Saving without a change still marks the row as edited, but the Null must not become an empty
    // string.
    auto joinerWindow = open<frmResourceQualifications>("Joiner");
    ASSERT_TRUE(joinerWindow->editView());
    ASSERT_TRUE(joinerWindow->saveView());
    EXPECT_TRUE(value(joiner, "qualifications").isNull());
    EXPECT_EQ(value(joiner, "recstate").toString(), "E");

    auto added = open<frmResourceQualifications>("Bench Saw");
    ASSERT_TRUE(added->editView());
    ASSERT_TRUE(added->saveView()); // the stand-in text is not stored
    // The first save inserted the row, so this second round updates it. That is why the count
    // below is 1 and the audit shows an Add followed by an Edit.
    ASSERT_TRUE(added->editView());
    added->txtQualifications->setPlainText("Guarded");
    ASSERT_TRUE(added->saveView());
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Bench Saw' AND qualifications = 'Guarded'"), 1);
    EXPECT_EQ(audit(), (QStringList{"Edit Joiner", "Add Bench Saw", "Edit Bench Saw"}));
}

// Special skills live in the link row of the pad's department and top process.
struct SkillsTest : QualificationsTest
{
    void SetUp() override
    {
        QualificationsTest::SetUp();
        session().strCurrentDept = "Works";
        session().strParentProcess = "Make";
    }
    // Reads one column of the link row for Works and Make. The sort puts rows without a process
    // name first, since the test yields 0 for them, and then the lowest row id, so the result is
    // predictable when several rows match. The column is joined into the SQL because an identifier
    // cannot be bound; the resource title is bound.
    QVariant link(const QString &column, const QString &resource = "Lathe")
    {
        return db()
            .scalar("SELECT \"" + column
                        + "\" FROM process_resource WHERE dept_title = 'Works' "
                          "AND parent_process = 'Make' AND res_desc = ? ORDER BY (process_name IS NOT NULL), _rowid_ "
                          "LIMIT 1",
                    {resource});
    }
};

TEST_F(SkillsTest, KeepsTheLinkRowsTexts)
{
    db().exec("UPDATE process_resource SET specialskills = 'Setting out' WHERE res_desc = 'Lathe' "
              "AND process_name = 'Turn' AND dept_title = 'Works'");
    auto w = open<frmResourceSpecialSkills>("Lathe");
    EXPECT_EQ(w->txtSpecialSkills->toPlainText(), "Setting out");
    EXPECT_EQ(w->txtResourceTask->toPlainText(), ""); // Null role_detail shows empty
    EXPECT_TRUE(msgs.seen().isEmpty());
    // Taken before the save, so that an insert in place of an update would show up as a higher
    // count.
    const int rows = count("SELECT count(*) FROM process_resource");
    ASSERT_TRUE(w->editView());
    w->txtResourceTask->setPlainText("Turns legs");
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(count("SELECT count(*) FROM process_resource"), rows); // kept, not added
    EXPECT_EQ(link("role_detail").toString(), "Turns legs");
    // Only the task was edited; the skills text and the process name must survive the save.
    EXPECT_EQ(link("specialskills").toString(), "Setting out");
    EXPECT_EQ(link("process_name").toString(), "Turn");
    EXPECT_EQ(link("recstate").toString(), "E");

    auto added = open<frmResourceSpecialSkills>("Joiner");
    EXPECT_EQ(added->txtSpecialSkills->toPlainText(), "No Service Level Agreement Recorded");
    EXPECT_EQ(added->txtResourceTask->toPlainText(), "No Detailed task description held");
    ASSERT_TRUE(added->editView());
    added->txtSpecialSkills->setPlainText("Dovetails");
    ASSERT_TRUE(added->saveView());
    EXPECT_EQ(link("specialskills", "Joiner").toString(), "Dovetails");
    EXPECT_TRUE(link("role_detail", "Joiner").isNull()); // the stand-in is not stored
    EXPECT_EQ(link("coord_x", "Joiner").toInt(), 100);
    EXPECT_EQ(link("coord_y", "Joiner").toInt(), 100);
    EXPECT_EQ(link("recstate", "Joiner").toString(), "A");
    // The second entry is an Edit although a link row was added, because the resource itself
    // already existed.
    EXPECT_EQ(audit(), (QStringList{"Edit Lathe", "Edit Joiner"}));
}

TEST_F(SkillsTest, NoProcessModelOpenWritesNoLinkRow)
{
    // A parent process of "Global" counts as having no process model open, so editing is refused
    // with a message.
    session().strParentProcess = "Global";
    const int rows = count("SELECT count(*) FROM process_resource");
    auto w = open<frmResourceSpecialSkills>("Lathe");
    EXPECT_FALSE(w->editView());
    EXPECT_TRUE(msgs.lastText().contains("No process model is open"));
    // Calls the store directly, past the window's refusal, to show that it rejects these keys by
    // itself. The count and audit checks after it cover both routes.
    EXPECT_THROW(ResourceDetailStore::saveSkills({"Global", "Global", "Lathe"}, "x", "y", "T"), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM process_resource"), rows);
    EXPECT_TRUE(audit().isEmpty());
}

} // namespace

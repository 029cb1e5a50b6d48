/*
 * Opens the audit history window on a held name, an unknown one and an empty one, then runs an
 * edit and save that must leave the process and the audit trail as they were. SetData comes before
 * show, as the caption and name box depend on it.
 */
#include "processes/frmprocessaudit.h"

#include "forms/controls.h"
#include "platform/grid.h"
#include "support/modelfixture.h"

#include <QLineEdit>
#include <QTest>

namespace zerv::test {

namespace {
struct FrmProcessAuditTest : OpenModelFixture
{};
} // namespace

TEST_F(FrmProcessAuditTest, ShowsTheProcessAndWritesNothing)
{
    add("process", {{"process_name", "Make"}, {"recstate", "A"}});
    const struct
    {
        QString name;
        QString caption;
        QString shown;
    } cases[] = {
        {" Make ", "Travonel, Process Audit History:- Make", "Make"},
        {"Paint", "Travonel, Process Audit History:- Paint", ""},
        {"", "Travonel, Process Audit History", ""},
    };
    // A fresh window per case. " Make " is trimmed in both places; "Paint" is not on file, so it
    // reaches the caption but leaves the box blank.
    for (const auto &c : cases) {
        frmProcessAudit w;
        w.SetData(c.name, "Records");
        w.show();
        EXPECT_EQ(w.windowTitle(), c.caption);
        EXPECT_EQ(w.txtProcessName->text(), c.shown);
        EXPECT_EQ(w.grdProcessAudit->rows(), 0);
        EXPECT_EQ(w.grdProcessAudit->columnCount(), 3);
    }
    frmProcessAudit w;
    w.SetData("Make", "Records");
    w.show();
    QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
    EXPECT_TRUE(w.isEditing());
    EXPECT_FALSE(w.txtProcessName->isEnabled());
    EXPECT_FALSE(w.cmdPrint->isVisible());
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(w.txtProcessName->isEnabled());
    EXPECT_TRUE(w.cmdEdit->isVisible());
    // Saving here must not turn the state from A to E.
    EXPECT_EQ(db().scalar("SELECT recstate FROM process").toString(), "A");
    EXPECT_TRUE(audit().isEmpty());
}

} // namespace zerv::test

#include "forms/recordwindow.h"
#include "forms/windowregistry.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using RecordCancelTest = SampleWindowFixture;

// The user's Cancel of an add or an edit leaves one "OpCancel" audit row keyed by the key box as
// typed, on every record window that keeps one; a cancel the window makes itself (No to the leave
// question) leaves none. A cancelled add shows the record shown before it, or the first on the KPI window.
TEST_F(RecordCancelTest, CancelLeavesOneOpCancelRowOnEveryWindowThatKeepsOne)
{
    struct Case
    {
        const char *form;
        const char *keyBox;
        bool cancelledAddShowsFirst = false; // else the record shown before Add
    };
    const QList<Case> cases = {
        {"frmInd", "txtfrmIndKPIName1", true}, {"frmObjective", "txtObjectiveName"},
        {"frmProcess", "txtProcessName1"},     {"frmCustomer", "txtCustomer"},
        {"frmResource", "txtResResDesc"},      {"frmCommittee", "txtCommitteeTitle"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        auto *w = qobject_cast<RecordWindow *>(WindowRegistry::openWindow(c.form));
        ASSERT_TRUE(w);
        if (!w->hasShownRecord())
            w->load(); // every sample table has rows: a window shown without its load
        auto *key = w->findChild<QLineEdit *>(c.keyBox);
        ASSERT_TRUE(key);
        const QString first = key->text();
        w->button("cmdNext")->click(); // off the first record, so the two returns differ
        const QString shown = key->text();
        ASSERT_NE(shown, first);
        const QString typed = QString("Half typed %1").arg(c.form);

        w->button("cmdAdd")->click();
        ASSERT_TRUE(w->isEditing());
        key->setText(typed);
        w->button("cmdCancel")->click();
        EXPECT_FALSE(w->isEditing());
        EXPECT_EQ(audited("OpCancel", typed), 1);
        EXPECT_EQ(key->text(), c.cancelledAddShowsFirst ? first : shown);

        w->button("cmdEdit")->click();
        ASSERT_TRUE(w->isEditing());
        key->setText(typed + " again");
        w->button("cmdCancel")->click();
        EXPECT_EQ(audited("OpCancel", typed + " again"), 1);

        // Dropped by the leave question: no audit row.
        ASSERT_TRUE(w->editRecord());
        key->setText(typed + " dropped");
        msgs.answer(AnswerNo);
        EXPECT_TRUE(w->confirmLeave());
        EXPECT_EQ(audited("OpCancel", typed + " dropped"), 0);
        w->close();
    }
}

} // namespace

// A save handed the row as shown: refused only where a change made since touched a field the save
// writes, and told as this program's own change (another window's) or another copy's.

#include "datarulesfixture.h"

#include "forms/fieldbinding.h"
#include "organisation/departmentstore.h"
#include "platform/dberror.h"

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

struct ChangeCase
{
    const char *name;
    std::function<void(DataRulesFixture &, qint64 row)> change; // made after the row was shown
    const char *refusal;                                        // a part of the message; null: saved
};

void thisCopy(DataRulesFixture &f, qint64 row, const QString &set)
{
    f.db().exec("UPDATE departments SET " + set + " WHERE _rowid_ = ?", {row});
}

void otherCopy(DataRulesFixture &f, qint64 row, const QString &set)
{
    Database other(f.db().path(), Database::OpenMode::ReadWrite);
    other.exec("UPDATE departments SET " + set + " WHERE _rowid_ = ?", {row});
}

} // namespace

// The save writes the description; the changes come from this copy (another of its windows: the
// same connection), another copy (a connection of its own), or both.
TEST_F(DataRulesFixture, AChangeSinceShownRefusesASaveOnlyOverAFieldItWritesAndSaysWhoseItCanBe)
{
    const ChangeCase cases[] = {
        {"this copy, the field written", [](auto &f, qint64 r) { thisCopy(f, r, "dept_desc = 'Theirs'"); },
         "changed in another window of this program since it was shown"},
        {"another copy, the field written", [](auto &f, qint64 r) { otherCopy(f, r, "dept_desc = 'Theirs'"); },
         "changed by another user since it was shown"},
        {"both, the field written by the other copy",
         [](auto &f, qint64 r) {
             thisCopy(f, r, "Contact = 'Theirs'");
             otherCopy(f, r, "dept_desc = 'Theirs'");
         },
         "changed since it was shown, in another window of this program or by another user"},
        {"another copy, the record marked deleted", [](auto &f, qint64 r) { otherCopy(f, r, "recstate = 'D'"); },
         "marked as deleted"},
        {"this copy, another field", [](auto &f, qint64 r) { thisCopy(f, r, "Contact = 'Theirs'"); }, nullptr},
        {"another copy, another field and the edit mark",
         [](auto &f, qint64 r) { otherCopy(f, r, "Contact = 'Theirs', recstate = 'E'"); }, nullptr},
    };
    const qint64 row = rowOf("departments", "dept_title", "Sales");
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("UPDATE departments SET dept_desc = 'Sells', Contact = NULL, recstate = '.' WHERE _rowid_ = ?", {row});
        DepartmentEdit edit;
        edit.values = {{"dept_desc", "Mine"}};
        edit.shown = rowAsShown("departments", row);
        c.change(*this, row);
        const QStringList before = dumpModel(db());
        QString refused;
        try {
            DepartmentStore::saveDepartment(row, edit, "f");
        } catch (const DbError &e) {
            refused = e.message();
        }
        if (c.refusal) {
            EXPECT_TRUE(refused.contains(c.refusal)) << refused.toStdString();
            EXPECT_EQ(dumpModel(db()), before); // nothing written
        } else {
            EXPECT_EQ(refused, QString());
            EXPECT_EQ(valueOf("departments", row, "dept_desc").toString(), "Mine");
            EXPECT_EQ(valueOf("departments", row, "Contact").toString(), "Theirs");
        }
    }
}

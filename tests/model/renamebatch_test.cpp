#include "../../tools/largemodel.h"

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace zerv;

namespace {

using Renames = std::vector<std::pair<QString, QString>>;

// What a run of renames left: the model, the answers, what the user was told and the head setting.
struct Outcome
{
    QString digest;
    std::vector<CascadeResult> results;
    QStringList told;
    QString head;
};

class DepartmentRenameBatch : public ::testing::Test
{
protected:
    void TearDown() override
    {
        session().closeDatabase();
        DepartmentRenames::setTogetherFrom(m_togetherFrom);
    }

    // Departments whose titles meet in awkward ways, each named by every table that names a
    // department: exactly, in capitals, with blanks around it and on a row marked deleted.
    void makeModel(const QString &path)
    {
        ModelFactory::createModel(path);
        Database db(path, Database::OpenMode::ReadWrite);
        Database::Transaction transaction(db);
        const auto dept = [&](const QString &title, const QString &state, const QString &parent = QString(),
                              const QString &layer = QString()) {
            db.exec("INSERT INTO departments (dept_title, recstate, Parent, layer_desc) VALUES (?, ?, ?, ?)",
                    {title, state, parent.isEmpty() ? QVariant() : parent, layer.isEmpty() ? QVariant() : layer});
        };
        for (const QString title : {"Sales", "Works", "Planning", "Buying", "Stores", "Finance", "Ledger", "Legal",
                                    "Audit", "Yard", "North", "South"})
            dept(title, ".");
        dept("Works", "D");                                         // a deleted namesake keeps its links
        dept("Head Office", ".", "Sales", " organisational head "); // its parent's rename names the head
        dept("Branch", "D", "Works");
        dept("Old Head", "D", "Works", "ORGANISATIONAL HEAD"); // deleted with the old Works: names no head
        for (const largemodel::Reference &ref : largemodel::departmentReferences()) {
            if (QString(ref.table) == "departments" && QString(ref.field) == "dept_title")
                continue;
            const bool state = db.columns(ref.table).contains("recstate");
            for (const QString title : {"Sales", "Works", "Planning", "Finance", "Ledger", "Audit", "North"}) {
                for (const QString &value : {title, title.toUpper(), "  " + title + " "}) {
                    for (const QString &recstate : state ? QStringList{".", "D"} : QStringList{QString()}) {
                        if (state)
                            db.exec(QString("INSERT INTO \"%1\" (\"%2\", recstate) VALUES (?, ?)")
                                        .arg(ref.table, ref.field),
                                    {value, recstate});
                        else
                            db.exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(ref.table, ref.field),
                                    {value});
                    }
                }
            }
        }
        transaction.commit();
    }

    Outcome renameOneByOne(const QString &path, const Renames &renames)
    {
        open(path);
        Outcome out;
        for (const auto &[from, to] : renames)
            out.results.push_back(RenameDepartment(from, to));
        return finish(out);
    }

    // As the chart's save batches them: a rename that could meet those held makes them first.
    Outcome renameInBatches(const QString &path, const Renames &renames, int togetherFrom = 1)
    {
        DepartmentRenames::setTogetherFrom(togetherFrom, 2);
        open(path);
        Outcome out;
        DepartmentRenames batch;
        const auto flush = [&] {
            for (CascadeResult r : batch.run())
                out.results.push_back(r);
        };
        for (const auto &[from, to] : renames) {
            if (!batch.canTake(from, to))
                flush();
            batch.add(from, to);
        }
        flush();
        return finish(out);
    }

    void open(const QString &path)
    {
        session().openDatabase(path);
        session().setEditAllowed(true);
        Settings::setValue("Org head", "Name", "unset");
        msgs.clear();
    }
    Outcome finish(Outcome &out)
    {
        out.digest = test::modelDigest(*session().dbModel);
        out.told = msgs.titledTexts();
        out.head = Settings::value("Org head", "Name");
        session().closeDatabase();
        return out;
    }

    test::TestFolder folder;
    test::ScriptedMessages msgs;
    const int m_togetherFrom = DepartmentRenames::togetherFrom();
};

} // namespace

TEST_F(DepartmentRenameBatch, SetBasedWritesWhatOneByOneWrites)
{
    const Renames renames{
        {"Sales", "Sales  and  Marketing"}, // the head's parent
        {"Works", "Production"},            // beside a deleted namesake
        {"PLANNING", "Plans"},              // found in another letter case
        {"Buying", "Stores"},               // held by another: refused
        {"Stores", "Depot"},                // the name just refused, renamed away
        {"Yard", "Buying"},                 // still held: refused
        {"Finance", "Accounts"},            // then another takes the old name
        {"Ledger", "Finance"},
        {"Audit ", "Review"}, // blanks around the old name
        {"Legal", "LEGAL"},   // its own name in capitals
        {"North", "South"},   // a swap: the first is refused
        {"South", "North"},
        {"Review", "?"},       // a placeholder: declined
        {"Plans", "Planning"}, // a chain back to the first name
        {"Depot", "Yard Two"},
    };
    const QString one = folder.filePath("one.mdb");
    const QString set = folder.filePath("set.mdb");
    makeModel(one);
    ASSERT_TRUE(QFile::copy(one, set));
    const Outcome expected = renameOneByOne(one, renames);
    const Outcome got = renameInBatches(set, renames);
    EXPECT_EQ(got.results, expected.results);
    EXPECT_EQ(got.told, expected.told);
    EXPECT_EQ(got.head, expected.head);
    EXPECT_EQ(got.digest, expected.digest);
    // The case is not empty: most renames were made, some refused.
    EXPECT_EQ(std::count(expected.results.begin(), expected.results.end(), CascadeResult::Done), 10);
    EXPECT_EQ(expected.head, "Head Office");
}

// The head's setting names the head as it is titled when its parent's rename is made: renamed just
// before it, under its new title; renamed after it, under the old one.
TEST_F(DepartmentRenameBatch, TheHeadIsNamedAsTitledWhenItsParentIsRenamed)
{
    const Renames headFirst{{"Head Office", "Main Office"}, {"Sales", "Marketing"}};
    const Renames parentFirst{{"Sales", "Marketing"}, {"Head Office", "Main Office"}};
    for (const auto &[renames, head] : {std::pair{headFirst, "Main Office"}, std::pair{parentFirst, "Head Office"}}) {
        const QString one = folder.filePath("head-one.mdb");
        const QString set = folder.filePath("head-set.mdb");
        QFile::remove(one);
        QFile::remove(set);
        makeModel(one);
        ASSERT_TRUE(QFile::copy(one, set));
        const Outcome expected = renameOneByOne(one, renames);
        const Outcome got = renameInBatches(set, renames);
        EXPECT_EQ(expected.head, head);
        EXPECT_EQ(got.head, expected.head);
        EXPECT_EQ(got.digest, expected.digest);
    }
}

// Names that read the same are one name in the batch too, whether it is made one by one or
// set-based: a look-alike of another department's title, held or just given by the batch, is
// refused; one of the department's own title renames it as typed.
TEST_F(DepartmentRenameBatch, ALookAlikeOfAnotherTitleIsRefusedAndOfItsOwnIsWritten)
{
    const QString cafe = "Caf\u00E9 Dept";
    struct Case
    {
        QString from, to;
        CascadeResult result;
    };
    const QList<Case> cases = {
        {"Works", "Cafe\u0301 Dept", CascadeResult::Declined},                         // decomposed
        {"Yard", "CAF\u00C9 DEPT", CascadeResult::Declined},                           // another letter case
        {"North", "\uFF2E\uFF45\uFF57 \uFF24\uFF45\uFF50\uFF54", CascadeResult::Done}, // full width
        {"South", "NEW DEPT", CascadeResult::Declined},                                // the batch gave it just now
        {"Depot\u00A0", "Depot", CascadeResult::Done},                                 // an older file's blank
        {cafe, "CAF\u00C9 DEPT", CascadeResult::Done},                                 // its own, in capitals
        {"Cafe\u0301 Two", "Caf\u00E9 Two", CascadeResult::Done},                      // its own, composed
        {"Works", "Caf\u00E9\r\nTwo", CascadeResult::Declined},                        // a line break for a blank
    };
    Renames renames;
    std::vector<CascadeResult> expected;
    for (const Case &c : cases) {
        renames.emplace_back(c.from, c.to);
        expected.push_back(c.result);
    }
    const QStringList kept = {"CAF\u00C9 DEPT", "Works", "Yard",         "\uFF2E\uFF45\uFF57 \uFF24\uFF45\uFF50\uFF54",
                              "South",          "Depot", "Caf\u00E9 Two"};
    for (const int togetherFrom : {1000, 1}) {
        const QString path = folder.filePath(QString("alike%1.mdb").arg(togetherFrom));
        ModelFactory::createModel(path);
        {
            Database db(path, Database::OpenMode::ReadWrite);
            for (const QString &title : {cafe, QString("Works"), QString("Yard"), QString("North"), QString("South"),
                                         QString("Depot\u00A0"), QString("Cafe\u0301 Two")})
                db.exec("INSERT INTO departments (dept_title, recstate) VALUES (?, '.')", {title});
        }
        const Outcome got = renameInBatches(path, renames, togetherFrom);
        EXPECT_EQ(got.results, expected) << "together from " << togetherFrom;
        EXPECT_TRUE(
            got.told.contains("The Travonel: Cafe\u0301 Dept already exists in your model as \"Caf\u00E9 Dept\"!"))
            << got.told.join('\n').toStdString();
        Database db(path, Database::OpenMode::ReadOnly);
        QStringList titles;
        for (const QVariantList &row : db.rows("SELECT dept_title FROM departments ORDER BY _rowid_"))
            titles << row.at(0).toString();
        EXPECT_EQ(titles, kept) << "together from " << togetherFrom;
    }
}

// Renames that cannot be made (no model open, another copy holding the model) answer Failed, each
// of them, and the failure is told once: none answers Done for a rename never written. Made alone
// or together.
TEST_F(DepartmentRenameBatch, RenamesThatCannotBeMadeAnswerFailed)
{
    const QString path = folder.filePath("held.mdb");
    makeModel(path);
    const int timeout = Database::busyTimeout();
    Database::setBusyTimeout(100);
    for (const bool modelOpen : {true, false}) {
        for (const int togetherFrom : {1000, 1}) {
            SCOPED_TRACE(testing::Message() << "model open " << modelOpen << ", together from " << togetherFrom);
            DepartmentRenames::setTogetherFrom(togetherFrom);
            std::optional<Database> other;
            if (modelOpen) {
                open(path);
                other.emplace(path, Database::OpenMode::ReadWrite);
                other->exec("BEGIN EXCLUSIVE");
            }
            msgs.clear();
            DepartmentRenames batch;
            batch.add("Sales", "Marketing");
            batch.add("Works", "Production");
            EXPECT_EQ(batch.run(), std::vector<CascadeResult>(2, CascadeResult::Failed));
            EXPECT_EQ(msgs.seen().size(), 1);
            other.reset();
            session().closeDatabase();
        }
    }
    Database::setBusyTimeout(timeout);
    Database db(path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM departments WHERE dept_title IN ('Marketing', 'Production')"), 0);
}

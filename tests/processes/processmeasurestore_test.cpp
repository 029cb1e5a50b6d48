/*
 * Checks three small parts of the store: the review calendar of processes, the process types and
 * the objective types. Review dates are seeded in the auditdate field and read back as a set of
 * days or as the list for one day, both of which count a date only at midnight. The two kinds of
 * type share the rules for refusing a title already held, but differ in what a rename does to the
 * rows that use them. The tests seed those rows past the store and read them back with SQL.
 */
#include "processes/processmeasurestore.h"

#include "platform/dberror.h"
#include "support/modelfixture.h"

#include <QDateTime>

namespace zerv::test {

namespace {

struct ProcessMeasureStoreTest : OpenModelFixture
{
    // Adds a live process with a fixed start and returns its row id. An invalid QVariant as review
    // stands for a process without a review date.
    qint64 process(const QString &name, const QVariant &review, const QString &parent = QStringLiteral("Top"))
    {
        return add("process", {{"process_name", name},
                               {"parent_process", parent},
                               {"recstate", "A"},
                               {"auditdate", review},
                               {"StartDate", QDateTime(QDate(2025, 3, 4), QTime(8, 0))}});
    }
    QString text(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toString(); }
};

QDateTime midnight(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

} // namespace

TEST_F(ProcessMeasureStoreTest, ReviewDaysMarkMidnightDatesOfEveryStateOnly)
{
    process("Paint", midnight(2026, 4, 1));
    process("Deleted", midnight(2026, 4, 9));
    db().exec("UPDATE process SET recstate = 'D' WHERE process_name = 'Deleted'");
    process("Morning", QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    process("None", QVariant());
    process("May", midnight(2026, 5, 1));
    // Both seeded midnight dates count, the deleted process included, and the first day of the
    // range belongs to it. The review at 9:00, the missing date and 1 May are left out.
    const QSet<QDate> days = ProcessMeasureStore::reviewDays(QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_EQ(days, (QSet<QDate>{QDate(2026, 4, 1), QDate(2026, 4, 9)}));
}

TEST_F(ProcessMeasureStoreTest, ReviewListIsInNameOrderWithPlaceholders)
{
    process("Weld", midnight(2026, 4, 1));
    process("assemble", midnight(2026, 4, 1), QString());
    // Clears the parent and the start to bring out their placeholders, "N/A" and 1 January 1980.
    db().exec("UPDATE process SET parent_process = NULL, StartDate = NULL WHERE process_name = 'assemble'");
    process("?", midnight(2026, 4, 1));
    process("Cut", QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    process("Other day", midnight(2026, 4, 2));
    const QList<ReviewListRow> rows = ProcessMeasureStore::reviewList(QDate(2026, 4, 1));
    // Of five processes two remain: "?" is a placeholder name, Cut is not at midnight and the last
    // one is on the next day. "assemble" comes before "Weld", so the order ignores letter case; by
    // character code the capital would come first.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).process, "assemble");
    EXPECT_EQ(rows.at(0).parent, "N/A");
    EXPECT_EQ(rows.at(0).start, midnight(1980, 1, 1));
    EXPECT_EQ(rows.at(1).process, "Weld");
    EXPECT_EQ(rows.at(1).parent, "Top");
    EXPECT_EQ(rows.at(1).start, QDateTime(QDate(2025, 3, 4), QTime(8, 0)));
}

TEST_F(ProcessMeasureStoreTest, ReviewDateIsWrittenAtMidnightAndNothingElse)
{
    const qint64 row = process("Paint", QVariant());
    ProcessMeasureStore::setReviewDate(row, QDate(2026, 6, 3));
    // The list finds the row only if the date was stored at midnight, so this also checks the time
    // part.
    EXPECT_EQ(ProcessMeasureStore::reviewList(QDate(2026, 6, 3)).size(), 1);
    // Unlike an ordinary edit, setting the review date neither turns the state to "E" nor writes
    // an audit row.
    EXPECT_EQ(text("SELECT recstate FROM process"), "A");
    EXPECT_TRUE(audit().isEmpty());
    session().setEditAllowed(false);
    EXPECT_THROW(ProcessMeasureStore::setReviewDate(row, QDate(2026, 6, 4)), DbError);
}

TEST_F(ProcessMeasureStoreTest, ProcessTypesRefuseBlankAndHeldTitlesAndSweepOnDelete)
{
    const qint64 make = ProcessMeasureStore::addProcessType("  Make ", "  ");
    EXPECT_EQ(text("SELECT process_type || '|' || type_desc FROM process_type"),
              "Make|No descriptive notes on record!");
    EXPECT_THROW(ProcessMeasureStore::addProcessType("   ", "x"), DbError);
    // The title is held as "Make" and compared without regard to letter case.
    EXPECT_THROW(ProcessMeasureStore::addProcessType("make", "x"), DbError);
    const qint64 buy = ProcessMeasureStore::addProcessType("Buy", "Bought in");
    EXPECT_THROW(ProcessMeasureStore::updateProcessType(buy, "MAKE ", "x"), DbError);
    add("process", {{"process_name", "A"}, {"process_type", " Make "}});
    add("process", {{"process_name", "B"}, {"process_type", "make"}});
    add("process", {{"process_name", "C"}, {"process_type", "Buy"}});
    ProcessMeasureStore::updateProcessType(make, "Made", "");
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_type = ' Make '"), 1); // a rename leaves processes
    // Renamed back so that the delete has processes to sweep; while the type was called "Made", no
    // process named it.
    ProcessMeasureStore::updateProcessType(make, "Make", "");
    ProcessMeasureStore::deleteProcessType(make);
    // The sweep ignores outer spaces but not letter case: " Make " becomes "?" and "make" stays.
    // The inner query fixes the order in which the values are joined.
    EXPECT_EQ(
        text("SELECT group_concat(process_type, ',') FROM (SELECT process_type FROM process ORDER BY process_name)"),
        "?,make,Buy");
    EXPECT_EQ(ProcessMeasureStore::processTypes().size(), 1);
}

TEST_F(ProcessMeasureStoreTest, ObjectiveTypeRenameCarriesTheStoredTitle)
{
    const QString longTitle = QString(60, 'x');
    // Row 0 adds a new type; a real row id, as in the save further down, updates that type.
    const qint64 row = ProcessMeasureStore::saveObjectiveType(0, " Growth ", "");
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_status", " Growth"}});
    add("dept_objective", {{"dept_title", "Works"}, {"objective_status", "growth"}});
    ProcessMeasureStore::saveObjectiveType(row, longTitle, "Longer");
    // The 60 characters are cut to 50, and the department's row must receive the cut title rather
    // than the typed one, or the two would no longer match.
    EXPECT_EQ(text("SELECT objectivetype FROM objectivetype"), QString(50, 'x'));
    EXPECT_EQ(text("SELECT objective_status FROM dept_objective WHERE dept_title = 'Sales'"), QString(50, 'x'));
    // " Growth" followed the rename in spite of its space, but "growth" is another title.
    EXPECT_EQ(text("SELECT objective_status FROM dept_objective WHERE dept_title = 'Works'"), "growth");
    // These 52 characters are cut to 50 first, which makes them the title already held.
    EXPECT_THROW(ProcessMeasureStore::saveObjectiveType(0, QString(50, 'x') + "yy", ""), DbError);
    // Rows that used the type get the placeholder "?".
    ProcessMeasureStore::deleteObjectiveType(row);
    EXPECT_EQ(text("SELECT objective_status FROM dept_objective WHERE dept_title = 'Sales'"), "?");
    EXPECT_EQ(count("SELECT count(*) FROM objectivetype"), 0);
}

} // namespace zerv::test

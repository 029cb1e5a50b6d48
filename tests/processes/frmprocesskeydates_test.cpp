/*
 * Drives the process key-dates window through its own widgets against a test model and checks what
 * it shows, which limits it sets and what it writes. The usual path is to prepare rows by SQL,
 * open the window under a process name, press cmdEdit, change widgets, press cmdSave2 and read the
 * tables back. The session's parent process and department are shared state that the window reads,
 * so a test that needs other values must set them before it opens the window. The time budget is
 * also tested directly in KeyDatesStore, since the limits of the edit boxes rest on it.
 */
#include "processes/frmprocesskeydates.h"

#include "forms/controls.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "processes/keydatesstore.h"
#include "processes/processfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace zerv::test {

namespace {

// The row ids used below (invoicing, despatch, packing, objective) are not declared here but
// inherited, so a change to the base rows shifts the expected numbers in these tests.
struct KeyDatesTest : ProcessFixture
{
    void SetUp() override
    {
        // The base set-up runs first, so the two session values assigned after it are the ones
        // each test starts from.
        ProcessFixture::SetUp();
        session().strParentProcess = "Global";
        session().strCurrentDept = "Global";
    }
    // Method 0 passes "Records" as the second argument; another method passes a null string in its
    // place. The tests use method 1 for the path on which the process name can be edited. The
    // window is shown because the tests check isVisible() and send mouse events, and the caller
    // owns it, so it closes when the pointer leaves its scope.
    std::unique_ptr<frmProcessKeyDates> open(const QString &name, int method = 0)
    {
        auto w = std::make_unique<frmProcessKeyDates>();
        w->SetData(name, method ? QString() : QStringLiteral("Records"), method);
        w->show();
        return w;
    }
    // The order days, hours, minutes is the one used by the expected lists in this file.
    static QList<double> parts(NumberBox *days, NumberBox *hours, NumberBox *minutes)
    {
        return {days->value(), hours->value(), minutes->value()};
    }
    // Sends a press and a release instead of calling a slot, so a disabled button does not react
    // and the test notices it.
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
};

} // namespace

TEST_F(KeyDatesTest, TimesSplitByTheWorkingDayAndChildrenAddUpToTheDevolvedTotal)
{
    // With an 8 hour day, 630 minutes are 480 + 150, so 1 day, 2 hours, 30 minutes. Without a
    // sysconf row a day counts 24 hours: 1590 is 1440 + 150 and reads the same. A process without
    // a time shows three zeros.
    const struct
    {
        QVariant dayHours; // no sysconf row when invalid
        QVariant minutes;
        QList<double> shown;
    } cases[] = {
        {8, 630, {1, 2, 30}},
        {QVariant(), 1590, {1, 2, 30}},
        {8, QVariant(), {0, 0, 0}},
    };
    for (const auto &c : cases) {
        // Clears the row of the case before, so that the case without day hours really runs on an
        // empty table.
        db().exec("DELETE FROM sysconf");
        if (c.dayHours.isValid())
            add("sysconf", {{"standardworkingdayhours", c.dayHours}});
        db().exec("UPDATE process SET originaltime = ? WHERE _rowid_ = ?", {c.minutes, invoicing});
        auto w = open("Invoicing");
        EXPECT_EQ(parts(w->PVNDays, w->PVNHours, w->PVNMinutes), c.shown) << c.minutes.toString().toStdString();
    }
    // Despatch (its own parent) devolves Packing's 60 minutes; Loading is marked deleted and an
    // untimed child adds nothing.
    add("process", {{"process_name", "Labelling"}, {"parent_process", "Despatch"}, {"recstate", "A"}});
    db().exec("DELETE FROM sysconf");
    auto w = open("Despatch");
    EXPECT_EQ(w->windowTitle(), "Travonel, Process Key Dates Despatch");
    EXPECT_EQ(parts(w->pvnBalanceDays, w->pvnBalanceHours, w->pvnBalanceMinutes), QList<double>({0, 1, 0}));
    // The two rows are Packing and the new Labelling: the untimed child is listed although it adds
    // nothing to the total, and Despatch is not listed as a child of itself.
    EXPECT_EQ(w->grdChildTime->rows(), 2);
    // "Global" names no process: the parent counters read 0.
    EXPECT_EQ(parts(w->PVNParentDays, w->PVNParentHours, w->PVNParentMins), QList<double>({0, 0, 0}));
}

// The time budget: the parent's time less what its other live children take, in minutes.
TEST_F(KeyDatesTest, TimeBudgetIsTheParentsTimeLessTheOtherChildren)
{
    // Packing's own 60 minutes are never taken off, as the budget is what it may use in all. In
    // the third case only the 40 counts: the row marked "D" is skipped and the -5 does not raise
    // the budget, so 480 - 40 = 440. The state "." counts as live.
    const struct
    {
        QVariant parentMinutes;
        QList<std::pair<double, const char *>> siblings; // minutes, recstate
        // An empty optional means that there is no limit to apply, which differs from a budget of
        // zero or below, where the siblings have used up the parent's time.
        std::optional<double> budget;                    // of Packing (60 minutes) under Despatch
    } cases[] = {
        {75, {{40, "A"}}, 35}, // 1 h 15 min less 40 min
        {480, {}, 480},        // the child marked deleted does not count
        {480, {{40, "A"}, {100, "D"}, {-5, "A"}}, 440},
        {90.5, {{30.25, "."}}, 60.25},     // fractional
        {45, {{20, "A"}, {40, "E"}}, -15}, // already given away
        {0, {{40, "A"}}, std::nullopt},    // the parent has no time
        {QVariant(), {}, std::nullopt},
    };
    for (const auto &c : cases) {
        db().exec("UPDATE process SET originaltime = ? WHERE _rowid_ = ?", {c.parentMinutes, despatch});
        // Siblings would otherwise pile up from case to case and lower the later budgets.
        db().exec("DELETE FROM process WHERE process_name = 'Sibling'");
        for (const auto &[minutes, state] : c.siblings)
            add("process", {{"process_name", "Sibling"},
                            {"parent_process", "Despatch "},
                            {"recstate", state},
                            {"originaltime", minutes}});
        // The blank before the parent's name here and the one after it in the sibling rows must
        // not stop the names from matching.
        EXPECT_EQ(KeyDatesStore::timeBudget("Packing", " Despatch"), c.budget)
            << c.parentMinutes.toString().toStdString();
    }
    // "Global" is no process with a time, so it gives no budget, the same as a parent whose time
    // is 0 or null.
    EXPECT_EQ(KeyDatesStore::timeBudget("Packing", "Global"), std::nullopt);
}

TEST_F(KeyDatesTest, EditLimitsTheOwnTimeToTheBudget)
{
    add("sysconf", {{"standardworkingdayhours", 8}});
    // Each limit is what that box could hold while the other two keep their values. For parent
    // 600, sibling 0 and own 10, the days may reach (600 - 10) / 480 = 1 and the hours (600 - 10)
    // / 60 = 9, while the minutes stop at 59. For 45, 40 and 10 the budget is 5, below the 10
    // already there, so the limit stays at the present value and does not cut it.
    const struct
    {
        int parentMinutes;
        int siblingMinutes;
        int ownMinutes;
        QList<double> limits; // days, hours, minutes
    } cases[] = {
        {0, 0, 10, {366, 23, 59}},                           // no budget
        {75, 40, 0, {0, 0, 35}},                             // this process may take up to 35 minutes
        {45, 20, 10, {0, 0, 25}},  {45, 40, 10, {0, 0, 10}}, // over the budget already: no more
        {600, 0, 10, {1, 9, 59}},                            // 590 minutes left: a day, 9 hours or 59 minutes more
    };
    for (const auto &c : cases) {
        db().exec("UPDATE process SET originaltime = ? WHERE _rowid_ = ?", {c.parentMinutes, despatch});
        db().exec("UPDATE process SET originaltime = ? WHERE _rowid_ = ?", {c.ownMinutes, packing});
        // Leaves one sibling per case, so that the budget is the parent's minutes less
        // siblingMinutes alone.
        db().exec("DELETE FROM process WHERE process_name = 'Sibling'");
        add("process", {{"process_name", "Sibling"},
                        {"parent_process", "Despatch"},
                        {"recstate", "A"},
                        {"originaltime", c.siblingMinutes}});
        // Has to be set before the window opens: SetUp leaves "Global" here, which has no budget
        // and would give the wide limits of the first case.
        session().strParentProcess = "Despatch";
        auto w = open("Packing");
        click(w->cmdEdit);
        EXPECT_EQ(QList<double>({w->PVNDays->maximum(), w->PVNHours->maximum(), w->PVNMinutes->maximum()}), c.limits)
            << c.parentMinutes << " " << c.siblingMinutes;
        EXPECT_FALSE(w->PVNParentMins->isEnabled());
        EXPECT_FALSE(w->pvnBalanceMinutes->isEnabled());
        EXPECT_TRUE(w->PVNMinutes->isEnabled());
        EXPECT_FALSE(w->txtProcessName->isEnabled()); // opened from the menu: no rename
        if (c.parentMinutes == 600) {
            // Hours taken leave less for the minutes and days: the limits follow the total.
            w->PVNHours->setValue(9);
            // 9 hours and 10 minutes take 550 of the 600 minutes. The 50 left hold no 8 hour day,
            // and the minutes could go to 60, so they stay at 59.
            EXPECT_EQ(QList<double>({w->PVNDays->maximum(), w->PVNHours->maximum(), w->PVNMinutes->maximum()}),
                      QList<double>({0, 9, 59}));
            // Now 590 minutes are taken. The hours may still be (600 - 50) / 60, rounded down to
            // 9, so the value in the box remains allowed.
            w->PVNMinutes->setValue(50);
            EXPECT_EQ(w->PVNHours->maximum(), 9);
            EXPECT_EQ(w->PVNMinutes->maximum(), 59);
            // Giving hours back must widen the limits again: 1 hour 50 minutes take 110, and the
            // 490 left hold one day of 480.
            w->PVNHours->setValue(1);
            EXPECT_EQ(w->PVNDays->maximum(), 1);
        }
    }
}

TEST_F(KeyDatesTest, AnUnchangedSaveKeepsTheTimeAndThePadContextAndDatesTheObjective)
{
    // A working day of 450 minutes makes the stored 500 read as 1 day, 0 hours, 50 minutes, and
    // the save must come back to exactly 500 from that.
    add("sysconf", {{"standardworkingdayhours", 7.5}});
    db().exec("UPDATE process SET originaltime = 500, productexitrateperiod = 'Weekly', series = 'Weekly', "
              "leanstatus = NULL WHERE _rowid_ = ?",
              {despatch});
    session().strParentProcess = "Invoicing"; // the pad shows another process
    session().strCurrentDept = "Finance";
    auto w = open("Despatch");
    // A null leanstatus shows as "NA", a text that the save must tell from a status the user
    // picked.
    EXPECT_EQ(w->cboStatus->currentText(), "NA");
    EXPECT_EQ(w->cboSeries->currentText(), "Weekly");
    click(w->cmdEdit);
    EXPECT_TRUE(w->cmdSave2->isVisible());
    EXPECT_FALSE(w->cmdEdit->isVisible());
    click(w->cmdSave2);
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(processValue(despatch, "originaltime").toDouble(), 500);
    EXPECT_EQ(processValue(despatch, "originalbalance").toDouble(), 60);
    // Parent and department stay those of the row. Taking them from the session would move
    // Despatch under Invoicing and Finance.
    EXPECT_EQ(processValue(despatch, "parent_process").toString(), "Despatch");
    EXPECT_EQ(processValue(despatch, "dept_title").toString(), "Sales");
    EXPECT_TRUE(processValue(despatch, "leanstatus").isNull()); // the untouched "NA" is not written
    EXPECT_EQ(processValue(despatch, "productexitrateperiod").toString(), "Weekly");
    // The row is marked as edited even though no field was changed.
    EXPECT_EQ(processValue(despatch, "recstate").toString(), "E");
    // The save also passes the planned start of the process on to the objective that carries its
    // name.
    EXPECT_EQ(db().scalar("SELECT plannedstart FROM objectives WHERE _rowid_ = ?", {objective}).toDate(),
              QDate(2024, 1, 10));
    EXPECT_EQ(audit(), QStringList({"Edit Despatch", "Amend dates Despatch"}));
}

TEST_F(KeyDatesTest, APlaceholderPeriodKeepsTheStoredPeriod)
{
    db().exec("UPDATE process SET productexitrateperiod = 'Monthly', series = NULL WHERE _rowid_ = ?", {invoicing});
    auto w = open("Invoicing");
    // The box has no series to show and displays a placeholder. Writing that text back would
    // overwrite the stored 'Monthly'.
    EXPECT_EQ(w->cboSeries->currentText(), "No Time Series!");
    click(w->cmdEdit);
    // This counter is stored in productexitrate. Changing it proves that the save did write the
    // row while it left the period next to it alone.
    w->pvnNoOfTimesInSeries->setValue(4);
    click(w->cmdSave2);
    EXPECT_EQ(processValue(invoicing, "productexitrateperiod").toString(), "Monthly");
    EXPECT_EQ(processValue(invoicing, "productexitrate").toDouble(), 4);
}

TEST_F(KeyDatesTest, TheRenamePathCarriesTheNameThroughTheCascadeAndOnlyRepointsTheChildren)
{
    // A rate on the child that differs from the 9 typed below shows whether the save writes the
    // whole record to the children or just their new parent name.
    db().exec("UPDATE process SET productexitrate = 3 WHERE _rowid_ = ?", {packing});
    // These rows, like the objective, hold the process by name and not by row id, so the rename
    // has to reach each of their tables.
    add("tblProcessDefectList", {{"process_name", "Despatch"}, {"parent_process", "Despatch"}, {"defecttitle", "Late"}});
    add("tblProcessInventory", {{"process_name", "Despatch"}, {"parent_process", "Despatch"}, {"res_desc", "Oak"}});
    add("dept_objective", {{"objective_name", "Despatch"}, {"dept_title", "Sales"}, {"recstate", "A"}});
    // Only method 1 opens the name box for editing; with method 0 it stays disabled in edit as
    // well.
    auto w = open("Despatch", 1);
    click(w->cmdEdit);
    EXPECT_TRUE(w->txtProcessName->isEnabled());
    EXPECT_FALSE(w->txtProcessName->isReadOnly());
    w->txtProcessName->setText("Shipping");
    w->pvnNoOfTimesInSeries->setValue(9);
    click(w->cmdSave2);
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(processValue(despatch, "process_name").toString(), "Shipping");
    EXPECT_EQ(processValue(despatch, "productexitrate").toDouble(), 9);
    EXPECT_EQ(processValue(packing, "parent_process").toString(), "Shipping");
    EXPECT_EQ(processValue(packing, "productexitrate").toDouble(), 3);
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessDefectList WHERE process_name = 'Shipping'"), 1);
    // Despatch is its own parent, so both name columns of the inventory row must change together.
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInventory WHERE process_name = 'Shipping' "
                    "AND parent_process = 'Shipping'"),
              1);
    EXPECT_EQ(db().scalar("SELECT objective_name FROM objectives WHERE _rowid_ = ?", {objective}).toString(),
              "Shipping");
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE objective_name = 'Shipping'"), 1);
    // The window goes on under the new name, and the audit entry for the dates uses it too, since
    // the dates are saved after the rename.
    EXPECT_EQ(w->windowTitle(), "Travonel, Process Key Dates Shipping");
    EXPECT_TRUE(audit().contains("Amend dates Shipping"));
}

TEST_F(KeyDatesTest, ARefusedOrFailedRenameWritesNothingAndStaysInEdit)
{
    // Comparing the whole dump catches a stray write in a table that the test does not name.
    const QString before = dump();
    {
        auto w = open("Packing", 1);
        click(w->cmdEdit);
        w->txtProcessName->setText("Invoicing"); // held by another process
        click(w->cmdSave2);
        EXPECT_TRUE(w->isEditing());
        EXPECT_FALSE(msgs.seen().isEmpty());
        EXPECT_EQ(dump(), before);
    }
    // A step after the cascade fails: the rename is rolled back with it.
    msgs.clear();
    // RAISE(ABORT) undoes just the failing statement in SQLite. The renames made before it would
    // stay unless the save runs as one transaction and rolls it back.
    db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON objectives BEGIN SELECT RAISE(ABORT, 'locked'); END");
    auto w = open("Despatch", 1);
    click(w->cmdEdit);
    w->txtProcessName->setText("Shipping");
    click(w->cmdSave2);
    EXPECT_TRUE(w->isEditing());
    EXPECT_FALSE(msgs.seen().isEmpty());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(processValue(packing, "parent_process").toString(), "Despatch");
}

TEST_F(KeyDatesTest, AnotherCopysChangeIsRefusedBeforeTheRenameAndTheFieldsLeftAloneStayAsTheyAre)
{
    // Despatch's objective and its children carry its name; the other copy writes values the
    // boxes show otherwise (a period with blanks, a time of part of a minute, an untrimmed status).
    const auto otherCopyWrites = [this](const QString &sql) {
        // A second connection to the same model file, which lives only for this call, so it holds
        // no lock when the window saves.
        Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other.exec(sql, {despatch});
    };
    const QString before = dump();
    {
        auto w = open("Despatch", 1);
        click(w->cmdEdit);
        w->txtProcessName->setText("Shipping");
        w->txtProcessDesc->setPlainText("Typed notes");
        // It changes the notes this save writes, and the status it does not.
        otherCopyWrites("UPDATE process SET Notes = 'Theirs', Status = 'Theirs' WHERE _rowid_ = ?");
        // Taken after the foreign change, as the refused save must leave the other copy's values
        // in place and not bring back the older ones.
        const QString changed = dump();
        msgs.clear();
        click(w->cmdSave2);
        EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
        EXPECT_TRUE(w->isEditing());
        // The typed name and notes survive the refusal, so the user does not lose them.
        EXPECT_EQ(w->txtProcessName->text(), "Shipping");
        EXPECT_EQ(w->txtProcessDesc->toPlainText(), "Typed notes");
        EXPECT_EQ(dump(), changed); // no rename, no dates, no audit row
        EXPECT_EQ(processValue(packing, "parent_process").toString(), "Despatch");
    }
    // Makes sure that the other copy's update did reach the table, without which the refusal above
    // would prove little.
    EXPECT_NE(dump(), before);

    // The boxes cannot show these values exactly. A save that wrote every box back would trim both
    // texts and drop the half minute from 500.5.
    otherCopyWrites("UPDATE process SET series = 'Weekly', productexitrateperiod = ' Weekly ', originaltime = 500.5, "
                    "leanstatus = ' lean ' WHERE _rowid_ = ?");
    // This window loads after the foreign change, so the notes 'Theirs' are its starting point and
    // replacing them is no conflict.
    auto w = open("Despatch");
    click(w->cmdEdit);
    w->txtProcessDesc->setPlainText("Typed notes");
    click(w->cmdSave2);
    EXPECT_FALSE(w->isEditing()) << msgs.lastText().toStdString();
    EXPECT_EQ(processValue(despatch, "Notes").toString(), "Typed notes");
    EXPECT_EQ(processValue(despatch, "productexitrateperiod").toString(), " Weekly ");
    EXPECT_EQ(processValue(despatch, "originaltime").toDouble(), 500.5);
    EXPECT_EQ(processValue(despatch, "leanstatus").toString(), " lean ");
    EXPECT_EQ(processValue(despatch, "Status").toString(), "Theirs");
}

TEST_F(KeyDatesTest, AProcessGoneMeanwhileIsAddedAgain)
{
    auto w = open("Invoicing");
    // The row goes after the window has loaded it and before the edit starts, so the save finds
    // nothing to update and has to insert.
    db().exec("DELETE FROM process WHERE _rowid_ = ?", {invoicing});
    click(w->cmdEdit);
    w->PVNHours->setValue(2);
    click(w->cmdSave2);
    EXPECT_FALSE(w->isEditing());
    // Looked up by name, because the added row need not get the old row id.
    const qint64 row = db().scalar("SELECT _rowid_ FROM process WHERE process_name = 'Invoicing'").toLongLong();
    // A missing row would read as 0 here, and the checks below would then fail for a misleading
    // reason.
    ASSERT_GT(row, 0);
    EXPECT_EQ(processValue(row, "recstate").toString(), "A");
    // 2 hours give 120 minutes for both time and balance, while allocatedhours keeps the figure in
    // hours.
    EXPECT_EQ(processValue(row, "originaltime").toDouble(), 120);
    EXPECT_EQ(processValue(row, "originalbalance").toDouble(), 120);
    EXPECT_EQ(processValue(row, "allocatedhours").toDouble(), 2);
    EXPECT_EQ(audit(), QStringList({"Add Invoicing"}));
}

TEST_F(KeyDatesTest, DatesShowAsStoredAndSaveAsShownAndEachCounterNamesItsUnit)
{
    // Despatch has its planned dates on file and no actual dates.
    auto w = open("Despatch");
    EXPECT_EQ(w->cboStartDate->dateOrNull(), QDate(2024, 1, 10));
    EXPECT_EQ(w->cboEndDate->dateOrNull(), QDate(2024, 2, 10));
    EXPECT_FALSE(w->cboActualStart->hasDate()) << "an empty date shows empty, not today";
    EXPECT_FALSE(w->cboActualEnd->hasDate());
    click(w->cmdEdit);
    w->cboActualStart->setDate(QDate(2024, 1, 12));
    // An emptied box must be saved as null in both the process and its objective, not skipped as
    // unchanged.
    w->cboEndDate->clearDate();
    click(w->cmdSave2);
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(processValue(despatch, "StartDate").toDate(), QDate(2024, 1, 10));
    EXPECT_TRUE(processValue(despatch, "enddate").isNull()) << "the emptied date is saved empty";
    EXPECT_EQ(processValue(despatch, "actualstartdate").toDate(), QDate(2024, 1, 12));
    EXPECT_TRUE(processValue(despatch, "actualenddate").isNull());
    EXPECT_TRUE(db().scalar("SELECT PlannedEnd FROM objectives WHERE _rowid_ = ?", {objective}).isNull());
    EXPECT_EQ(db().scalar("SELECT ActualStart FROM objectives WHERE _rowid_ = ?", {objective}).toDate(),
              QDate(2024, 1, 12));
    EXPECT_FALSE(w->cboEndDate->hasDate());
    EXPECT_EQ(w->cboActualStart->dateOrNull(), QDate(2024, 1, 12));

    const QList<QPair<NumberBox *, QString>> units = {{w->PVNParentMins, "Minutes"},
                                                      {w->PVNParentHours, "Hours"},
                                                      {w->PVNParentDays, "Days"},
                                                      {w->PVNMinutes, "Minutes"},
                                                      {w->PVNHours, "Hours"},
                                                      {w->PVNDays, "Days"},
                                                      {w->pvnParentMinBalance, "Minutes"},
                                                      {w->pvnParentHoursBalance, "Hours"},
                                                      {w->pvnParentDaysBalance, "Days"},
                                                      {w->pvnBalanceMinutes, "Minutes"},
                                                      {w->pvnBalanceHours, "Hours"},
                                                      {w->pvnBalanceDays, "Days"}};
    for (const auto &[counter, unit] : units) {
        // The unit label is found by the counter's object name with "Unit" added, so renaming a
        // counter means renaming its label as well.
        auto *label = w->findChild<QLabel *>(counter->objectName() + "Unit");
        ASSERT_TRUE(label) << qPrintable(counter->objectName());
        EXPECT_EQ(label->text(), unit);
        EXPECT_EQ(label->buddy(), counter);
    }
}

} // namespace zerv::test

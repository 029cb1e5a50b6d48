/*
 * Drives the date boxes of the objective, process and key dates windows with synthetic focus, key
 * and mouse events, then checks the result in the box and in the database. The typing tests share
 * one path: write the row with SQL, open the window on it, enter edit mode, type, leave the box,
 * save, and read the column back with SQL. The SQL has to run before the window loads its record,
 * and the checks on a box come between leaving it and saving.
 */
#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "objectives/frmobjective.h"
#include "platform/database.h"
#include "platform/recordhandle.h"
#include "processes/frmprocess.h"
#include "processes/frmprocesskeydates.h"
#include "support/samplewindowfixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// These names serve as SQL keys and as the text the windows must show on their first record, so
// the sample model has to keep both rows in first place.
const QString kObjective = QStringLiteral("Delight Every Customer");
const QString kProcess = QStringLiteral("Approve Design for Production");

// The date boxes of the windows, driven as a user drives them, on a copy of the sample model.
struct DateEntryTest : SampleWindowFixture
{
    // Gives SQL access to the open model, past the window under test, so a check on a stored value
    // does not depend on what the window shows.
    Database &db() { return *session().dbModel; }
    // Call this after changing the row with SQL: the window may still be open from an earlier
    // case, and moving to the first record is what brings the new values into its boxes.
    frmObjective *objectives()
    {
        WindowRegistry::runMenuCommand("mnuObjectives");
        auto *w = qobject_cast<frmObjective *>(WindowRegistry::openInstance("frmObjective"));
        w->moveFirst(); // shows the objective as stored now
        return w;
    }
    // Tab into the box (the whole text selected), the keys ("<Delete>" empties it), Tab out.
    static void type(DateEdit *box, const QString &keys)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        if (keys == "<Delete>")
            QTest::keyClick(box, Qt::Key_Delete);
        else
            typeCharacters(box, keys);
        // sendEvent delivers at once, without waiting for the event loop, so the box has already
        // handled losing focus when this returns and callers can check it on the next line.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    QVariant stored(const QString &sql, const QVariantList &params) { return db().scalar(sql, params); }
    // Counts matching messages since the last msgs.clear(), so a test that loops over cases must
    // clear before typing. Messages with other wording are not counted.
    int refusals() { return int(msgs.titledTexts().filter("is not a date").size()); }
};

TEST_F(DateEntryTest, WhatIsTypedIntoADateBoxIsTheDateStored)
{
    // Numeric input is read day first: "05/01/2027" is 5 January, not 1 May. Where a case is
    // refused, the expected value equals the one before, because the box goes back to its former
    // date: "31/02/2027" leaves 17 March 2027.
    const struct
    {
        const char *what;
        QVariant before; // the objective's planned start
        const char *keys;
        QVariant after;
        bool refused;
    } cases[] = {
        {"typed over not set", QVariant(), "01/05/2025", QDate(2025, 5, 1), false},
        {"a whole date over a shown one", QDate(2027, 3, 17), "31/03/2027", QDate(2027, 3, 31), false},
        {"another day and month", QDate(2027, 3, 17), "05/01/2027", QDate(2027, 1, 5), false},
        {"short year and dashes", QDate(2027, 3, 17), "5-1-27", QDate(2027, 1, 5), false},
        {"no separators", QDate(2027, 3, 17), "05012027", QDate(2027, 1, 5), false},
        {"the month by name", QVariant(), "9 June 2026", QDate(2026, 6, 9), false},
        {"a day that does not exist", QDate(2027, 3, 17), "31/02/2027", QDate(2027, 3, 17), true},
        {"no date at all", QDate(2027, 3, 17), "soon", QDate(2027, 3, 17), true},
        {"outside the years taken", QVariant(), "01/01/1850", QVariant(), true},
        {"emptied", QDate(2027, 3, 17), "<Delete>", QVariant(), false},
    };
    for (const auto &c : cases) {
        db().exec("UPDATE objectives SET plannedstart = ? WHERE objective_name = ?", {c.before, kObjective});
        frmObjective *w = objectives();
        ASSERT_EQ(w->txtObjectiveName->text(), kObjective);
        DateCombo *box = w->cboObjectiveStartDate;
        EXPECT_EQ(box->hasDate(), c.before.isValid()) << c.what;
        ASSERT_TRUE(w->editRecord()) << c.what;
        // Drops the messages of earlier cases and of opening the window, so that only those caused
        // by the typing are counted.
        msgs.clear();
        type(box, c.keys);
        EXPECT_EQ(refusals(), c.refused ? 1 : 0) << c.what;
        // The box shows what will be stored.
        EXPECT_EQ(box->dateOrNull(), c.after.toDate()) << c.what;
        ASSERT_TRUE(w->saveRecord()) << c.what;
        const QVariant saved = stored("SELECT plannedstart FROM objectives WHERE objective_name = ?", {kObjective});
        // Checked apart from the date because toDate() gives the same invalid date for NULL and
        // for text that is no date; only this line proves that an emptied box stores NULL.
        EXPECT_EQ(saved.isNull(), c.after.isNull()) << c.what;
        EXPECT_EQ(saved.toDate(), c.after.toDate()) << c.what;
    }
}

// In each locale the box shows a date in the locale's digits and takes it back as it stands; a date is
// typed in the digits of any script or an input method's full width; a refusal names the box.
TEST_F(DateEntryTest, EachLocaleTakesItsOwnDigitsBack)
{
    const struct
    {
        QLocale locale;
        const char *keys; // "" leaves the box as it was shown
        QDate after;
        bool refused = false;
    } cases[] = {
        {QLocale(QLocale::Arabic, QLocale::SaudiArabia), "", QDate(2027, 3, 17)},
        {QLocale(QLocale::Arabic, QLocale::SaudiArabia), "٣١/٠٣/٢٠٢٧", QDate(2027, 3, 31)},
        {QLocale(QLocale::Arabic, QLocale::SaudiArabia), "31/03/2027", QDate(2027, 3, 31)},
        {QLocale(QLocale::Arabic, QLocale::SaudiArabia), "٣١/٠٢/٢٠٢٧", QDate(2027, 3, 17), true},
        {QLocale(QLocale::Japanese, QLocale::Japan), "", QDate(2027, 3, 17)},
        {QLocale(QLocale::Japanese, QLocale::Japan), "３１／０３／２０２７", QDate(2027, 3, 31)},
        {QLocale(QLocale::German, QLocale::Germany), "31.03.2027", QDate(2027, 3, 31)},
        {QLocale(QLocale::English, QLocale::India), "31/02/2027", QDate(2027, 3, 17), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.keys);
        db().exec("UPDATE objectives SET plannedstart = '2027-03-17' WHERE objective_name = ?", {kObjective});
        // Set before the objective window is opened, so that the box is created and filled under
        // the locale of this case.
        window->setLocale(c.locale);
        frmObjective *w = objectives();
        DateCombo *box = w->cboObjectiveStartDate;
        ASSERT_TRUE(w->editRecord());
        msgs.clear();
        // With empty keys, focus enters and leaves with nothing typed, so the box has to read back
        // the text it displayed itself, in the locale's own digits.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        typeCharacters(box, QString::fromUtf8(c.keys));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->dateOrNull(), c.after);
        if (c.refused) {
            // Stops here unless there is exactly one refusal, since the next check reads the last
            // message. That message must quote the keys as typed, in their own script, before
            // naming the box.
            ASSERT_EQ(refusals(), 1);
            EXPECT_TRUE(msgs.lastText().startsWith(
                QStringLiteral("\"%1\" is not a date \"Proposed Action Plan Start Date\" takes: please type a date")
                    .arg(QString::fromUtf8(c.keys))))
                << msgs.lastText().toStdString();
        } else {
            EXPECT_EQ(refusals(), 0) << msgs.lastText().toStdString();
        }
        ASSERT_TRUE(w->saveRecord());
        EXPECT_EQ(stored("SELECT plannedstart FROM objectives WHERE objective_name = ?", {kObjective}).toDate(),
                  c.after);
        area->closeAllSubWindows();
        // Deletions queued with deleteLater() normally wait for the event loop. Running them now
        // destroys any closed window queued that way, so the next case does not find it again with
        // the old locale.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DateEntryTest, TheCalendarOfAnEmptyBoxOpensOnTodaysMonth)
{
    // One box is empty and the other filled, so the test also shows that today's month is used
    // only where there is no date: the end box must open on March 2027.
    db().exec("UPDATE objectives SET plannedstart = NULL, PlannedEnd = '2027-03-17' WHERE objective_name = ?",
              {kObjective});
    frmObjective *w = objectives();
    ASSERT_TRUE(w->editRecord());
    const QDate today = QDate::currentDate();
    const struct
    {
        DateCombo *box;
        int month;
        int year;
    } cases[] = {{w->cboObjectiveStartDate, today.month(), today.year()}, {w->cboObjectiveEndDate, 3, 2027}};
    for (const auto &c : cases) {
        QCalendarWidget *calendar = c.box->calendarWidget();
        ASSERT_TRUE(calendar);
        // The drop-down arrow at the right of the box.
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(c.box->width() - 4, c.box->height() / 2));
        EXPECT_TRUE(calendar->isVisible()) << qPrintable(c.box->objectName());
        EXPECT_EQ(calendar->monthShown(), c.month) << qPrintable(c.box->objectName());
        EXPECT_EQ(calendar->yearShown(), c.year) << qPrintable(c.box->objectName());
        // Hides the popup window around the calendar, not just the calendar, so that no popup is
        // open when the next box is clicked.
        calendar->window()->hide();
    }
    EXPECT_FALSE(w->cboObjectiveStartDate->hasDate()) << "opening the calendar picks no date";
}

TEST_F(DateEntryTest, EveryDateBoxTakesATypedDateExactly)
{
    // The process window's review and time-tab dates and the key dates window's four.
    db().exec("UPDATE process SET auditdate = '2027-03-17', StartDate = '2027-03-17', enddate = '2027-03-17', "
              "actualstartdate = '2027-03-17', actualenddate = '2027-03-17' WHERE process_name = ?",
              {kProcess});
    WindowRegistry::runMenuCommand("mnuProcessDesc");
    auto *process = qobject_cast<frmProcess *>(WindowRegistry::openInstance("frmProcess"));
    ASSERT_TRUE(process);
    ASSERT_EQ(process->txtProcessNames.first()->text(), kProcess);
    ASSERT_TRUE(process->editRecord());
    // Pairs each box with the column it must be saved to. Every box gets a different day, so two
    // boxes saved to each other's columns would fail the check.
    const QList<QPair<DateCombo *, const char *>> boxes = {{process->dtAuditDate, "auditdate"},
                                                           {process->cboStartDate, "StartDate"},
                                                           {process->cboEndDate, "enddate"},
                                                           {process->cboActualStart, "actualstartdate"},
                                                           {process->cboActualEnd, "actualenddate"}};
    // The day is padded to two digits: i = 0 types "01/01/2027" and i = 4 types "05/01/2027",
    // which must be stored as 5 January.
    for (int i = 0; i < boxes.size(); ++i)
        type(boxes.at(i).first, QString("%1/01/2027").arg(i + 1, 2, 10, QChar('0')));
    ASSERT_TRUE(process->saveRecord());
    for (int i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(stored(QString("SELECT \"%1\" FROM process WHERE process_name = ?").arg(boxes.at(i).second),
                         {kProcess})
                      .toDate(),
                  QDate(2027, 1, i + 1))
            << boxes.at(i).second;

    auto *keyDates = qobject_cast<frmProcessKeyDates *>(WindowRegistry::newWindow("frmProcessKeyDates"));
    ASSERT_TRUE(keyDates);
    // The window is told its process before it is shown and before editing starts.
    keyDates->SetData(kProcess, "Records");
    WindowRegistry::showWindow(keyDates);
    ASSERT_TRUE(keyDates->editView());
    const QList<QPair<DateCombo *, const char *>> keyBoxes = {{keyDates->cboStartDate, "StartDate"},
                                                              {keyDates->cboEndDate, "enddate"},
                                                              {keyDates->cboActualStart, "actualstartdate"},
                                                              {keyDates->cboActualEnd, "actualenddate"}};
    // Types 28 to 31 March 2028. The process window has just saved January 2027 dates in these
    // same four columns, so a box that failed to save would leave an old value that the check
    // below catches.
    for (int i = 0; i < keyBoxes.size(); ++i)
        type(keyBoxes.at(i).first, QString("%1/03/2028").arg(28 + i));
    ASSERT_TRUE(keyDates->saveView());
    for (int i = 0; i < keyBoxes.size(); ++i)
        EXPECT_EQ(stored(QString("SELECT \"%1\" FROM process WHERE process_name = ?").arg(keyBoxes.at(i).second),
                         {kProcess})
                      .toDate(),
                  QDate(2028, 3, 28 + i))
            << keyBoxes.at(i).second;
}

} // namespace

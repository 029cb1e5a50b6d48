/*
 * Opens the review calendar from the menu of a window on the sample model and follows a picked day
 * two ways. Outside edit a day opens the list of processes due for review then; in edit it asks
 * for a process, then for a confirmation, and writes the day to the process's auditdate. The
 * record picker is modal, so its answer has to be queued before the day is picked. A read-only
 * model offers no edit.
 */
#include "processes/frmprocessreview.h"

#include "forms/controls.h"
#include "forms/recordselect.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace zerv::test {

namespace {

const QString kDesign = QStringLiteral("Design New Product Range");

struct FrmProcessReviewTest : SampleWindowFixture
{
    // Turns the calendar to April 2026, the month of the sample reviews, so that the tests do not
    // depend on today's date. Returns null if no calendar opened, which the callers assert.
    frmProcessReview *openCalendar()
    {
        menus->action("mnuProcessReviewForecast")->trigger();
        auto *calendar = child<frmProcessReview>();
        if (calendar)
            calendar->ssmProcessCalendar->setCurrentPage(2026, 4);
        return calendar;
    }
    // Answers the next record picker: the entry of that text, or closes it unchosen.
    void pickNext(const QString &entry)
    {
        // Must be called before pickDay(), which does not return while the modal picker is open.
        // The zero timer fires once the picker's own event loop runs, when it is the active modal
        // widget. A failed ASSERT leaves only this lambda, not the test.
        QTimer::singleShot(0, [entry] {
            auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker);
            if (entry.isEmpty()) {
                picker->reject();
                return;
            }
            const auto found = picker->listfrmRecordSelect->findItems(entry, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            picker->listfrmRecordSelect->setCurrentItem(found.first());
            QTest::keyClick(picker->listfrmRecordSelect, Qt::Key_Return);
        });
    }
    QString review(const QString &process)
    {
        return session().dbModel->scalar("SELECT auditdate FROM process WHERE process_name = ?", {process}).toString();
    }
};

} // namespace

TEST_F(FrmProcessReviewTest, MenuOpensOneCalendarThatMarksAndListsTheSampleReviewDay)
{
    frmProcessReview *calendar = openCalendar();
    ASSERT_TRUE(calendar);
    // A second menu entry for the same window must bring up the calendar already open instead of
    // another one.
    menus->action("mnuProcessReview")->trigger();
    int calendars = 0;
    for (QMdiSubWindow *sub : area->subWindowList())
        calendars += qobject_cast<frmProcessReview *>(sub->widget()) != nullptr;
    EXPECT_EQ(calendars, 1);
    EXPECT_TRUE(calendar->isMarked(QDate(2026, 4, 1)));
    EXPECT_FALSE(calendar->isMarked(QDate(2026, 4, 2)));

    calendar->pickDay(QDate(2026, 4, 1));
    auto *list = child<frmProcessReviewList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Travonel, Process Review List :- 01/04/2026");
    const int processes = session().dbModel->scalar("SELECT count(*) FROM process").toInt();
    // The sample model has its processes all due on that one day, so the list must be as long as
    // the table.
    ASSERT_EQ(list->grdProcess->rows(), processes);
    QStringList names;
    for (int r = 0; r < list->grdProcess->rows(); ++r)
        names << list->grdProcess->cellText(r, 0);
    // The order ignores case, so a name in small letters does not drop to the end.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
}

TEST_F(FrmProcessReviewTest, EditStatePickAsksAndWritesTheReviewDateAtMidnight)
{
    frmProcessReview *calendar = openCalendar();
    ASSERT_TRUE(calendar);
    QTest::mouseClick(calendar->cmdEdit, Qt::LeftButton);
    ASSERT_TRUE(calendar->isEditing());

    pickNext(kDesign);
    msgs.answer(AnswerNo);
    calendar->pickDay(QDate(2026, 4, 20));
    EXPECT_EQ(msgs.lastText(), "Add " + kDesign + " to the review cycle for 20/04/2026");
    // Answering No leaves the date of the sample model in place.
    EXPECT_EQ(review(kDesign), "2026-04-01T00:00:00");

    // The picker needs a new answer for each pick, as the timer fires once.
    pickNext(kDesign);
    msgs.answer(AnswerYes);
    calendar->pickDay(QDate(2026, 4, 20));
    EXPECT_EQ(review(kDesign), "2026-04-20T00:00:00");
    EXPECT_TRUE(calendar->isMarked(QDate(2026, 4, 20)));

    // A picker closed without a choice proposes nothing.
    msgs.clear();
    pickNext(QString());
    calendar->pickDay(QDate(2026, 4, 21));
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(FrmProcessReviewTest, ReadOnlyModelOffersNoEditAndTheKeyDoesNothing)
{
    session().setEditAllowed(false);
    frmProcessReview *calendar = openCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_FALSE(calendar->cmdEdit->isVisible());
    // A day is selected first, so that the key press has a date it could act on.
    calendar->ssmProcessCalendar->setSelectedDate(QDate(2026, 4, 22));
    calendar->ssmProcessCalendar->setFocus();
    QTest::keyClick(calendar->ssmProcessCalendar, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(FrmProcessReviewTest, EmptyDayListSaysNoData)
{
    auto *list = new frmProcessReviewList;
    // The day comes as text with blanks around it; 2 April is the day that the first test finds
    // unmarked.
    list->SetData(" 02/04/2026 ");
    WindowRegistry::showWindow(list);
    EXPECT_EQ(list->grdProcess->rows(), 0);
    EXPECT_EQ(list->grdProcess->toolTip(), "No data matches search criteria!");
}

} // namespace zerv::test

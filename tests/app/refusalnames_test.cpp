// Every refusal of what was typed into a number, money or date box of any window names the box by
// the caption a user reads beside it.
#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "support/samplewindowfixture.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>

using namespace zerv;

namespace {

using RefusalNames = test::SampleWindowFixture;

// Each registered window is built and shown in turn, and a value that cannot be accepted is put
// into each number and date box found in it. The caption quoted in the refusal is kept under
// window.box, so frmResource.pvnWorkLoad has to end up with "Workload (%)" in the table at the
// end.
TEST_F(RefusalNames, EveryRefusalOfEveryWindowNamesItsBoxByItsCaption)
{
    window->resize(1600, 1000);
    // window.box: the name its refusals give it.
    QHash<QString, QString> named;
    int belowTheirRange = 0;
    // Group 1 is the kind of box and group 2 the caption, hence captured(2) below; the other two
    // patterns hold the caption in group 1.
    static const QRegularExpression notANumber(
        QStringLiteral("^\"x1\" is not (a number|an amount) \"([^\"]+)\" takes: type digits"));
    static const QRegularExpression notADate(QStringLiteral("^\"31/02/2027\" is not a date \"([^\"]+)\" takes: "));
    static const QRegularExpression outside(
        QStringLiteral("^\"-1\" is not taken: \"([^\"]+)\" (cannot be negative|lies between \\S+ and \\S+)\\.$"));
    for (const QString &form : WindowRegistry::registeredWindows()) {
        SCOPED_TRACE(form.toStdString());
        QPointer<QWidget> w = WindowRegistry::newWindow(form);
        ASSERT_TRUE(w);
        WindowRegistry::showWindow(w);
        // Lets the events posted by showing the window run before its boxes are searched.
        QCoreApplication::processEvents();
        for (QWidget *box : w->findChildren<QWidget *>()) {
            auto *typed = box->findChild<QLineEdit *>();
            const QString key = form + u'.' + box->objectName();
            if (auto *number = qobject_cast<TypedNumberBox *>(box)) {
                SCOPED_TRACE(key.toStdString());
                // A number box is asked for its refusal straight after the text changes, with no
                // commit and no message; a date box answers through a message once its typing is
                // committed.
                typed->setText(QStringLiteral("x1"));
                const QRegularExpressionMatch m = notANumber.match(number->refusal());
                EXPECT_TRUE(m.hasMatch()) << number->refusal().toStdString();
                named.insert(key, m.captured(2));
                typed->setText(QStringLiteral("-1"));
                belowTheirRange += number->refusal().isEmpty() ? 0 : 1;
                // An empty refusal means the box takes negative numbers, so there is no second
                // caption to compare.
                if (!number->refusal().isEmpty()) {
                    EXPECT_EQ(outside.match(number->refusal()).captured(1), m.captured(2))
                        << number->refusal().toStdString();
                }
            } else if (auto *date = qobject_cast<DateEdit *>(box)) {
                SCOPED_TRACE(key.toStdString());
                msgs.clear();
                // Well formed, but February has no 31st day, so it can only be refused as a date.
                typed->setText(QStringLiteral("31/02/2027"));
                date->commitTyping();
                // Stops here on any other count, as lastText() might then not be this box's
                // refusal.
                ASSERT_EQ(msgs.seen().size(), 1);
                const QRegularExpressionMatch m = notADate.match(msgs.lastText());
                EXPECT_TRUE(m.hasMatch()) << msgs.lastText().toStdString();
                named.insert(key, m.captured(1));
            }
        }
        // The frame owns the window inside it, so deleting the frame removes both.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            delete frame;
        else
            delete w;
        // processEvents() leaves deferred deletions waiting, so they are carried out here before
        // the next window is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Without these floors the loop would pass even if it found no boxes at all.
    EXPECT_GT(named.size(), 120);
    EXPECT_GT(belowTheirRange, 80);

    // Boxes whose captions stand above them, over a group of them, or on their tab.
    const QList<std::pair<const char *, const char *>> cases = {
        {"frmObjectiveCSF.pvnfin", "Financial Impact"},
        {"frmObjectiveCSF.pvnEvolve", "Evolve Impact"},
        {"frmObjectiveCSF.dtPlannedIn", "Planned Date In"},
        {"frmProcessKeyDates.PVNParentMins", "Parent Process Time (Minutes)"},
        {"frmProcessKeyDates.pvnBalanceDays", "Devolved Processes Allocated Time (Days)"},
        {"frmProcessKeyDates.cboActualEnd", "Actual End Date"},
        {"frmResourceTask.pvnBalanceMinutes", "Allocated Time to Complete Task (Mins)"},
        {"frmResourceTask.PVNDays", "Maximum Duration This Process (Days)"},
        {"frmResourceTask.pvnResourceCount", "Res Qty"},
        {"frmProcessShow.PVCCycleCost", "Cycle Cost"},
        {"frmProcessShow.pvnPrintOrder", "Print Order"},
        {"frmProcessShow.cboEndDate", "End Date"},
        {"frmProcess.PVNHours", "Maximum Duration This Process (Hours)"},
        {"frmProcessReportingFrequecy.pvnRepeatRate", "No of Times Repeated"},
        {"frmResource.pvnWorkLoad", "Workload (%)"},
        {"frmResource.curValueEach", "Value (Ea)"},
        {"frmDeptSWOT.pvnThreat", "Threats (Score)"},
    };
    // A key that was never recorded gives an empty string, so a renamed or missing box fails here.
    for (const auto &[box, caption] : cases)
        EXPECT_EQ(named.value(QString::fromLatin1(box)), QString::fromLatin1(caption)) << box;
}

} // namespace

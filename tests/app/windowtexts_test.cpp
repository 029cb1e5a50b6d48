#include "forms/recordtarget.h"
#include "forms/recordwindow.h"
#include "forms/windowregistry.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Keeps every text written to the table panel of the status bar, in order.
class TableStatusLog : public SessionView
{
public:
    void showModelMenus() override {}
    void hideModelMenus() override {}
    QString mainCaption() const override { return {}; }
    void setMainCaption(const QString &) override {}
    void setModelStatusText(const QString &) override {}
    void setTableStatusText(const QString &text) override { texts.append(text); }
    void showLoadError() override {}

    QStringList texts;
};

struct WindowTextsTest : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        session().view = &log;
    }
    void TearDown() override
    {
        session().view = window.get();
        SampleWindowFixture::TearDown();
    }
    QString firstOf(const QString &sql) { return session().dbModel->scalar(sql).toString().trimmed(); }

    TableStatusLog log;
};

// Each window names its own table in the status bar as it loads and again whenever the user comes
// back to it, so the panel never shows the table of the window used before; closing it clears the name.
TEST_F(WindowTextsTest, EveryWindowWritesItsTableOnLoadAndOnActivation)
{
    struct Case
    {
        const char *form;
        const char *onLoad;
        const char *onActivation;        // nullptr: the load's text
        const char *recordSql = nullptr; // a detail window: the record it is opened for
    };
    const QList<Case> cases = {
        {"frmResource", "Current Table: Resources ", nullptr},
        {"frmDeptSupp", "Current Table: Resources ", "Current Table: Resource Types "},
        {"frmAnalysisGroup", "Current Table: Analysis Groups ", nullptr},
        {"frmCommittee", "Current Table:  Committees ", nullptr},
        {"frmCustomer", "Current Table: Customer ", nullptr},
        {"frmInd", "Current Table: KPIs ", nullptr},
        {"frmObjective", "Current Table: Objectives ", nullptr},
        {"frmProcess", "Current Table: Process ", nullptr},
        {"frmDept", "Current Table: Deptss ", nullptr},
        {"frmCustomerStatus", "Current Table: Customer Status ", nullptr},
        {"frmProcessStatus2", "Current Table: Process Status ", nullptr},
        {"frmProcessReportingFrequecy", "Current Table: Operating Frequency ", nullptr},
        {"frmCommitteeShow", "Current Table: Committee ", nullptr, "SELECT committee_title FROM committee"},
        {"frmCommitteeDescShow", "Current Table: Committee ", nullptr, "SELECT committee_title FROM committee"},
        {"frmDeptKeyPeopleShow", "Current Table: Departments (Key Personnel) ",
         "Current Table: Departments (Staff List) ", "SELECT dept_title FROM departments"},
    };
    auto *other = area->addSubWindow(new QWidget);
    other->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        area->setActiveSubWindow(other);
        log.texts.clear();
        QWidget *w = WindowRegistry::newWindow(c.form);
        ASSERT_TRUE(w);
        if (c.recordSql)
            dynamic_cast<RecordTarget &>(*w).setRecord(firstOf(c.recordSql), QString());
        WindowRegistry::showWindow(w);
        QCoreApplication::processEvents();
        // Opened, the window is the active one: its activation has run, the first time too.
        ASSERT_FALSE(log.texts.isEmpty());
        EXPECT_EQ(log.texts.last(), QString::fromLatin1(c.onActivation ? c.onActivation : c.onLoad));
        QMdiSubWindow *sub = nullptr;
        for (QMdiSubWindow *s : area->subWindowList()) {
            if (s->widget() == w)
                sub = s;
        }
        ASSERT_TRUE(sub);
        area->setActiveSubWindow(sub);
        const QString onActivation = QString::fromLatin1(c.onActivation ? c.onActivation : c.onLoad);
        ASSERT_FALSE(log.texts.isEmpty());
        EXPECT_EQ(log.texts.first(), QString::fromLatin1(c.onLoad));
        EXPECT_EQ(log.texts.last(), onActivation);

        // Back from another window.
        area->setActiveSubWindow(other);
        log.texts = {QStringLiteral("Current Table: Something else ")};
        area->setActiveSubWindow(sub);
        EXPECT_EQ(log.texts.last(), onActivation);

        // Closed with its Close button, the window leaves the panel naming no table.
        auto *quit = w->findChild<QAbstractButton *>(QStringLiteral("cmdQuit"));
        ASSERT_TRUE(quit);
        QTest::mouseClick(quit, Qt::LeftButton);
        EXPECT_EQ(log.texts.last(), QStringLiteral("Current Table: "));
        EXPECT_FALSE(area->subWindowList().contains(sub));
    }
}

// A heading another window spelt first in other letter case ("Start date", collected by the process
// review) keeps this window's own spelling.
TEST_F(WindowTextsTest, HeadingsKeepTheirOwnSpellingAfterAnotherWindowsCollected)
{
    session().dbModel->exec("INSERT INTO tblLanguageExtension (Caption) VALUES ('Start date')");
    menus->action(QStringLiteral("mnuObjectives"))->trigger();
    Grid *grid = nullptr;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (auto *found = sub->widget()->findChild<Grid *>(QStringLiteral("grdProcess")))
            grid = found;
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->heading(1), QStringLiteral("Start Date"));
    EXPECT_EQ(
        session().dbModel->scalar("SELECT count(*) FROM tblLanguageExtension WHERE Caption LIKE 'start date'").toInt(),
        1);
}

// No record window is left without its table text.
TEST_F(WindowTextsTest, EveryRecordWindowHasATableText)
{
    for (const QString &form : WindowRegistry::registeredWindows()) {
        std::unique_ptr<QWidget> w(WindowRegistry::newWindow(form));
        if (auto *record = qobject_cast<RecordWindow *>(w.get())) {
            EXPECT_FALSE(record->tableStatusOnLoad().isEmpty()) << form.toStdString();
            EXPECT_FALSE(record->tableStatusOnActivation().isEmpty()) << form.toStdString();
        }
    }
}

// An audit row written while adding names the window as it stands for the new record, not by the
// caption of the record that was shown before Add.
TEST_F(WindowTextsTest, AnAddIsAuditedUnderTheCaptionOfTheNewRecord)
{
    struct Case
    {
        const char *form;
        const char *keyBox;
        const char *prefix; // the caption is the prefix and the title
        const char *title;
    };
    const QList<Case> cases = {
        {"frmInd", "txtfrmIndKPIName1", "Indicator Description ", "Repeat Order Rate"},
        {"frmCustomer", "txtCustomer", "Customer Record ", "Northern Mills"},
        {"frmCommittee", "txtCommitteeTitle", "Committee Record ", "Safety Board"},
        {"frmResource", "txtResResDesc", "Resource Profile: ", "Lathe 9"},
    };
    const auto formOf = [](const char *operation, const QString &key) {
        return session()
            .dbModel
            ->scalar("SELECT Form FROM tblAuditTrail WHERE operation = ? AND recordkey = ? "
                     "ORDER BY _rowid_ DESC LIMIT 1",
                     {QString::fromLatin1(operation), key})
            .toString();
    };
    msgs.setDefaultAnswer(AnswerYes);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        auto *w = qobject_cast<RecordWindow *>(WindowRegistry::openWindow(c.form));
        ASSERT_TRUE(w);
        w->load();
        ASSERT_TRUE(w->hasShownRecord());
        const QString title = QString::fromLatin1(c.title);
        const QString prefix = QString::fromLatin1(c.prefix);
        ASSERT_TRUE(w->addRecord());
        for (QCheckBox *box : w->findChildren<QCheckBox *>())
            box->setChecked(false);
        w->findChild<QLineEdit *>(c.keyBox)->setText(title);
        ASSERT_TRUE(w->saveRecord()) << msgs.titledTexts().join('\n').toStdString();
        EXPECT_EQ(formOf("Add", title), prefix + title);
        EXPECT_EQ(w->windowTitle(), prefix + title); // the caption it then shows

        // A cancelled add is named the same way.
        ASSERT_TRUE(w->addRecord());
        const QString dropped = "Dropped " + title;
        w->findChild<QLineEdit *>(c.keyBox)->setText(dropped);
        w->cancelByUser();
        EXPECT_EQ(formOf("OpCancel", dropped), prefix + dropped);
        w->close();
    }
}

// Dates in grids read as dates in every grid, whatever form the value comes in.
TEST(GridDates, ADateShowsAsADateNotAsStoredText)
{
    struct Case
    {
        QVariant value;
        QString shown;
    };
    const QList<Case> cases = {
        {QDate(2025, 4, 1), "1 April 2025"},
        {QDateTime(QDate(2025, 4, 8), QTime(8, 0)), "8 April 2025"},
        {QStringLiteral("Not a date"), "Not a date"},
    };
    Grid grid({QStringLiteral("When")});
    for (const Case &c : cases) {
        const int row = grid.addRow({c.value});
        EXPECT_EQ(grid.cellText(row, 0), c.shown);
        EXPECT_EQ(grid.cell(row, 0), c.value); // the value itself is kept
    }
    grid.setColumnDateFormat(0, QStringLiteral("dd/MM/yyyy"));
    grid.setCell(0, 0, QDate(2025, 4, 1));
    EXPECT_EQ(grid.cellText(0, 0), "01/04/2025");

    // Dates sort as dates, not by their text.
    Grid sorted({QStringLiteral("When")});
    sorted.addRow({QDate(2025, 12, 1)});
    sorted.addRow({QDate(2025, 2, 1)});
    sorted.sortBy(0);
    EXPECT_EQ(sorted.cell(0, 0).toDate(), QDate(2025, 2, 1));
}

} // namespace

// Each record window's Close button carries the caption its design gives it; the resource groups'
// navigation stands in a column on the right of the tabs, Top over Next, Previous, Bottom and
// Locate, the record commands along the bottom.
TEST_F(WindowTextsTest, EachCloseButtonCarriesItsWindowsCaption)
{
    const struct
    {
        const char *form;
        const char *caption;
    } cases[] = {
        {"frmDeptSupp", "&Quit"},       {"frmCustomer", "&Quit"},
        {"frmCustomerStatus", "&Quit"}, {"frmProcessStatus2", "&Quit"},
        {"frmDept", "Close"},           {"frmInd", "Close"},
        {"frmCommittee", "Close"},      {"frmAnalysisGroup", "Close"},
        {"frmObjective", "&Close"},     {"frmProcessReportingFrequecy", "Close"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<QWidget> w(WindowRegistry::newWindow(c.form));
        ASSERT_TRUE(w);
        auto *quit = w->findChild<QAbstractButton *>(QStringLiteral("cmdQuit"));
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->text(), QString::fromLatin1(c.caption));
    }
    std::unique_ptr<QWidget> groups(WindowRegistry::newWindow(QStringLiteral("frmDeptSupp")));
    groups->show();
    QCoreApplication::processEvents();
    const auto placeOf = [&](const char *name) {
        auto *b = groups->findChild<QAbstractButton *>(QString::fromLatin1(name));
        return b ? QRect(b->mapTo(groups.get(), QPoint(0, 0)), b->size()) : QRect();
    };
    const QWidget *tabs = groups->findChild<QWidget *>(QStringLiteral("tabfrmDeptSupp"));
    ASSERT_TRUE(tabs);
    const QRect tabArea(tabs->mapTo(groups.get(), QPoint(0, 0)), tabs->size());
    int above = -1;
    for (const char *name : {"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate"}) {
        SCOPED_TRACE(name);
        const QRect place = placeOf(name);
        EXPECT_GE(place.left(), tabArea.right());
        EXPECT_GT(place.top(), above);
        above = place.bottom();
    }
    for (const char *name : {"cmdAdd", "cmdEdit", "cmdDelete", "cmdQuit"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(placeOf(name).top(), tabArea.bottom());
    }
}

// The staff window already brought to the front as it shows (as a window manager may order it)
// runs its activation after its load: the panel names the staff list at once.
TEST_F(WindowTextsTest, TheStaffWindowActivatedBeforeItShowsStillNamesTheStaffList)
{
    QWidget *w = WindowRegistry::newWindow(QStringLiteral("frmDeptKeyPeopleShow"));
    ASSERT_TRUE(w);
    dynamic_cast<RecordTarget &>(*w).setRecord(firstOf("SELECT dept_title FROM departments"), QString());
    QMdiSubWindow *sub = area->addSubWindow(w);
    log.texts.clear();
    // The frame made active before its window shows.
    area->setActiveSubWindow(sub);
    sub->show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.texts.isEmpty());
    EXPECT_EQ(log.texts.last(), QStringLiteral("Current Table: Departments (Staff List) "));
    sub->close();
}

/*
 * Runs five record pop-up routines against a real model file and checks what each one says, which
 * menu it pops and where it leaves the selection and the table handle. A single table of
 * expectations drives the first three tests, so a change in one routine's behaviour is a change in
 * its row there. The fixture installs a handler that notes the name of the menu it is handed. Each
 * test calls openModel() before a routine, and the last one looks at the department menu alone,
 * from a grid and from a handle moved by hand.
 */
#include "forms/popupmenus.h"
#include "menus_fixture.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTableWidget>

using namespace zerv;

namespace {

using PopupRoutine = void (*)(const QString &, QWidget *);

// What is expected of one routine. keyField is the column the rows are written to and read back
// from, while index is the name the handle must report afterwards; they can differ, as with
// res_desc and description for resources.
struct PopupKind
{
    const char *label;
    PopupRoutine routine;
    const char *table;
    const char *keyField;
    const char *index;
    const char *menu;
    QString *global;            // the selection text the routine sets, if any
    const char *emptyMessage;   // empty table; nullptr: nothing said
    const char *missingMessage; // key not in the table ("%1" = the key, trimmed)
    MessageIcon icon;
};

// The list is built anew on each call, but its global pointers lead into the one object
// selection() refers to, so a test can set the text beforehand and read it after the routine.
QList<PopupKind> popupKinds()
{
    Selection &s = selection();
    return {
        {"department", ShowDeptPopup, "departments", "dept_title", "title", "mnuEntity", &s.strSelectedDept,
         "Please save the process model to the database before interrogating it!",
         "Please save your model to the database before interrogating it!", MessageIcon::Information},
        {"KPI", ShowKPIPopup, "kpis", "Name", "name", "mnuKPIS", &s.strSelectedKPI,
         "%1 is not in the database, please save this scorecard!",
         "%1 is not in the database, please save this scorecard!", MessageIcon::Information},
        {"process", ShowProcessPopup, "process", "process_name", "process_name", "mnuProcessPop", &s.strSelectedProcess,
         "Please save your model to the database before interrogating it!",
         "Please save your model to the database before interrogating it!", MessageIcon::Warning},
        {"resource", ShowResourcePopup, "resources", "res_desc", "description", "mnuResourcePop", nullptr, nullptr,
         "No data available for selected Resource!", MessageIcon::Information},
        {"customer", ShowCustomerPopup, "customer", "customer", "customer", "mnuCustomerPop", nullptr, nullptr,
         "No data available for selected Customer!", MessageIcon::Information},
    };
}

// Gives the session's own handle, not a copy: moving it in a test moves what the routine works
// with.
RecordHandle &handleOf(const PopupKind &kind)
{
    return *session().byTable(kind.table);
}

struct PopupFixture : test::MenuFixture
{
    void SetUp() override
    {
        MenuFixture::SetUp();
        setPopupHandler([this](QMenu *menu, QWidget *) { popped.append(menu->objectName()); });
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it is taken out before the fixture goes;
        // a later pop-up would otherwise append to a list that no longer exists.
        setPopupHandler({});
        session().closeDatabase();
        MenuFixture::TearDown();
    }

    // A model whose tables hold one live row, one marked deleted, one with no record state and one
    // with an empty record state; or nothing at all.
    void openModel(bool withRows)
    {
        const QString path = folder.filePath("zerv_T.mdb");
        ModelFactory::createModel(path);
        if (withRows) {
            // Lives in this inner block so that the writing connection is gone before the session
            // opens the same file.
            Database db(path, Database::OpenMode::ReadWrite);
            for (const PopupKind &kind : popupKinds()) {
                // Names of tables and columns cannot be bound as values, so they are put into the
                // text, giving for example INSERT INTO departments (dept_title, recstate) VALUES
                // (?, ?).
                const QString sql = QString("INSERT INTO %1 (%2, recstate) VALUES (?, ?)").arg(kind.table, kind.keyField);
                db.exec(sql, {"Live", "A"});
                db.exec(sql, {"Gone", "D"});
                // An empty QVariant is stored as NULL, unlike the empty string of the next row;
                // the tests expect NULL to be refused and the empty string to count as live.
                db.exec(sql, {"Stateless", QVariant()});
                db.exec(sql, {"Blank", ""});
            }
        }
        session().openDatabase(path);
    }

    QStringList popped;
};

} // namespace

TEST_F(PopupFixture, EmptyTables)
{
    openModel(false);
    for (const PopupKind &kind : popupKinds()) {
        SCOPED_TRACE(kind.label);
        msgs.clear();
        // The blanks around the key must not reach the message, which is compared with plain
        // "Sales".
        kind.routine(" Sales ", window.get());
        EXPECT_TRUE(popped.isEmpty());
        if (!kind.emptyMessage) {
            EXPECT_TRUE(msgs.seen().isEmpty());
            continue;
        }
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.seen().first().title, "Travonel");
        // Only the KPI text holds %1 and takes the name; the other texts stay as they are.
        EXPECT_EQ(msgs.seen().first().text, QString(kind.emptyMessage).arg("Sales"));
    }
}

TEST_F(PopupFixture, RecordMissingOrNotLiveIsRefused)
{
    openModel(true);
    for (const PopupKind &kind : popupKinds()) {
        SCOPED_TRACE(kind.label);
        // A known earlier choice, to show that a refused record leaves the selection untouched.
        if (kind.global)
            *kind.global = "Earlier";

        msgs.clear();
        kind.routine("Nowhere ", window.get());
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.seen().first().text, QString(kind.missingMessage).arg("Nowhere"));
        EXPECT_EQ(msgs.seen().first().icon, kind.icon);

        // Marked deleted, or with no record state at all: refused without a word.
        msgs.clear();
        for (const char *key : {"Gone", "Stateless"})
            kind.routine(key, window.get());
        EXPECT_TRUE(msgs.seen().isEmpty());
        EXPECT_TRUE(popped.isEmpty());
        if (kind.global) {
            EXPECT_EQ(*kind.global, "Earlier");
        }
    }
}

TEST_F(PopupFixture, LiveRecordPopsItsMenuWithTheHandleOnTheRow)
{
    openModel(true);
    for (const PopupKind &kind : popupKinds()) {
        SCOPED_TRACE(kind.label);
        for (const char *key : {"live", "Blank"}) {
            popped.clear();
            // Puts the handle on another index and the last row first, so that the checks below
            // cannot pass on a position left by an earlier call.
            handleOf(kind).setIndex("recstate");
            handleOf(kind).moveLast();
            kind.routine(key, window.get());
            EXPECT_EQ(popped, QStringList{kind.menu});
            RecordHandle &handle = handleOf(kind);
            EXPECT_EQ(handle.index(), kind.index);
            EXPECT_EQ(handle.text(kind.keyField).toLower(), QString(key).toLower());
        }
        EXPECT_TRUE(msgs.seen().isEmpty());
    }
    // The department comes from the row as stored; the KPI and process as the caller passed them.
    EXPECT_EQ(selection().strSelectedDept, "Blank");
    // The loop ended on "Blank", spelt alike in the row and the call; "live" against the stored
    // "Live" tells the two sources apart.
    ShowDeptPopup("live", window.get());
    ShowKPIPopup("live", window.get());
    ShowProcessPopup("live", window.get());
    EXPECT_EQ(selection().strSelectedDept, "Live");
    EXPECT_EQ(selection().strSelectedKPI, "live");
    EXPECT_EQ(selection().strSelectedProcess, "live");
}

TEST_F(PopupFixture, DepartmentPopupFromAGridActsOnOneDepartment)
{
    openModel(true);
    QTableWidget grid(2, 1);
    grid.setItem(0, 0, new QTableWidgetItem("Live"));
    grid.setItem(1, 0, new QTableWidgetItem("Blank"));
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&grid, &QWidget::customContextMenuRequested, &grid, [&grid](const QPoint &pos) {
        if (QTableWidgetItem *cell = grid.itemAt(pos))
            ShowDeptPopup(cell->text(), &grid);
    });
    grid.resize(300, 200);
    grid.show();

    // The chosen item sees the department of the right-clicked cell, both as the selection and as the row.
    QStringList seen;
    WindowRegistry::setMenuCommand("mnuMission", [&seen] {
        seen.append(selection().strSelectedDept + "|" + session().rsDepartments.text("dept_title"));
    });
    setPopupHandler([this](QMenu *menu, QWidget *) { menus->action("mnuMission")->trigger(); });

    const QRect cell = grid.visualItemRect(grid.item(1, 0));
    // The event goes to the viewport in the viewport's own coordinates, the same ones the signal
    // passes on and itemAt() expects.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &click);
    EXPECT_EQ(seen, QStringList{"Blank|Blank"});

    // A window that pops the menu up itself after moving rsDepartments: the pop-up follows the row.
    RecordHandle &departments = session().rsDepartments;
    departments.setIndex("title");
    departments.seek("=", QString("Live"));
    PopupMainMenu("mnuEntity", &grid);
    EXPECT_EQ(seen.last(), "Live|Live");

    // Standing on no row, the pop-up has no department.
    departments.moveLast();
    // One step past the last row leaves the handle without a current record.
    departments.moveNext();
    setPopupHandler([](QMenu *, QWidget *) {});
    PopupMainMenu("mnuEntity", &grid);
    EXPECT_EQ(selection().strSelectedDept, "");
    EXPECT_TRUE(msgs.seen().isEmpty());
}

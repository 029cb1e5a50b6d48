/*
 * Edits the organisation chart as a user would and checks both the drawing and the rows the edits
 * leave in the model. The shared fixture opens a model holding a small organisation and replaces
 * menu lookup and popup display with recorders. Tests find symbols by the text they show, act on
 * them through buttons, mouse events or direct calls to the chart, then read the outcome from the
 * chart, by SQL or from the scripted messages. An answer to a question has to be queued before the
 * action that asks it. A symbol has to be highlighted before an add button places anything.
 */
#include "orgfixture.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/recordselect.h"
#include "forms/windowregistry.h"
#include "pads/orgchart/frmdeptrelshow.h"
#include "pads/orgchart/frmzervorg.h"
#include "pads/orgchart/orgchartregistration.h"
#include "support/modulesfake.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

namespace zerv::test {

// Both hooks set here outlive a single pad and capture the fixture, so what SetUp installs
// TearDown has to remove.
struct OrgEditTest : OrgFixture
{
    void SetUp() override
    {
        // The base fixture comes first because addOrganisation writes into the model that it
        // opens.
        OrgFixture::SetUp();
        forgetLayerSwitches();
        addOrganisation();
        // A menu is made the first time its name is asked for and handed out again afterwards. The
        // map keeps ownership and the caller gets a plain pointer.
        setMainMenuFinder([this](const QString &name) {
            auto &menu = menus[name];
            if (!menu) {
                menu = std::make_unique<QMenu>();
                menu->setObjectName(name);
            }
            return menu.get();
        });
        // Keeps the menu's name and shows nothing, so a right click returns at once instead of
        // waiting in an open menu.
        setPopupHandler([this](QMenu *menu, QWidget *) { popped.append(menu->objectName()); });
    }
    void TearDown() override
    {
        // The hooks go before the base fixture is torn down; left in place, they would point to a
        // destroyed fixture.
        setPopupHandler({});
        setMainMenuFinder({});
        WindowRegistry::reset();
        OrgFixture::TearDown();
    }

    // Gives the first symbol in chart order with exactly this text, or null. Ids from
    // DiagramTitleKeyUserId upwards belong to the title and key, which are skipped so that their
    // wording cannot be mistaken for a department's.
    DiagramSymbol *on(frmZervOrg &pad, const QString &text)
    {
        for (DiagramSymbol *s : pad.chart()->symbols()) {
            if (s->text() == text && s->userId() < DiagramTitleKeyUserId)
                return s;
        }
        return nullptr;
    }
    // Clears the highlight first, so one symbol at most is highlighted afterwards. With an unknown
    // text it returns null and leaves nothing highlighted, which an add button then answers with a
    // note.
    DiagramSymbol *select(frmZervOrg &pad, const QString &text)
    {
        pad.chart()->deselectAll();
        DiagramSymbol *s = on(pad, text);
        if (s)
            s->setSelected(true);
        return s;
    }
    void click(frmZervOrg &pad, const QString &button) { pad.button(button)->click(); }
    // Lays a link by program, with neither a drag nor a link button. The ends are looked up by
    // their present text, so a symbol must be renamed before it is linked under its new name.
    DiagramLink *linkBetween(frmZervOrg &pad, const QString &from, const QString &to, const QString &className)
    {
        DiagramLinkDef def;
        def.className = className;
        def.source.symbol = on(pad, from);
        def.destination.symbol = on(pad, to);
        return pad.chart()->addLink(def);
    }
    QString state(const QString &sql) { return db().scalar(sql).toString(); }

    std::map<QString, std::unique_ptr<QMenu>> menus;
    QStringList popped;
};

// Each button is tried twice: with nothing highlighted, where it may only show its note, and then
// with Works highlighted, where it has to add one symbol.
TEST_F(OrgEditTest, AddButtonsPlaceTheirSymbolBelowTheHighlightedOne)
{
    frmZervOrg pad;
    struct Case
    {
        QString button;
        QString className;
        QString text;
        // The step is how far one press moves the entity counter: 100 for the sub branch button
        // and 1 for the others.
        int width, height, step;
    };
    const QList<Case> cases = {
        {"cmdAddInt", "Generic Rectangle", "New Dept (Internal)", 80, 80, 1},
        {"cmdAddExt", "Supplier", "New Dept (External)", 80, 40, 1},
        {"cmdAddLat", "Internal Dept", "New Dept (Internal Sub Branch)", 160, 40, 100},
        {"cmdPurpose", "Generic Circle", "New Dept (Purpose)", 80, 40, 1},
        {"cmdCommittee", "Container", "New Committee", 80, 40, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        // Nothing highlighted: the four-second note, nothing added, the counter moved all the same.
        pad.chart()->deselectAll();
        msgs.clear();
        const int symbols = pad.chart()->symbolCount();
        qint32 counter = pad.drawing().lgOrgEntCtr;
        pad.addBelow(c.button);
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.seen().first().closeAfterMs, 4000);
        EXPECT_TRUE(msgs.lastText().contains("highlight an existing organisation element.  To highlight, click once "));
        // The internal department's note is the one that comes without the user guide heading.
        EXPECT_EQ(msgs.lastText().startsWith("Travonel User Guide\r\n\r\n"), c.button != "cmdAddInt");
        EXPECT_EQ(pad.chart()->symbolCount(), symbols);
        // The refused press uses up a step too. For cmdAddLat starting at n, the counter stands at
        // n + 100 here and the symbol added below gets the id n + 200.
        EXPECT_EQ(pad.drawing().lgOrgEntCtr, counter + c.step);

        DiagramSymbol *works = select(pad, "Works");
        counter = pad.drawing().lgOrgEntCtr;
        // Below it when that place is free, else the nearest free place: never over another.
        const QRect below(works->left(), works->top() + 80, c.width, c.height);
        // Worked out before the add, since the new symbol would itself lie on the place. Touching
        // edges do not count as overlap: a symbol 80 high with its top at 240 ends at 319, and the
        // place below begins at 320.
        bool free = true;
        for (DiagramSymbol *s : pad.chart()->symbols())
            free = free && !s->bounds().intersects(below);
        pad.addBelow(c.button);
        // A new symbol stands last in the chart's list; the other tests here find their additions
        // the same way.
        DiagramSymbol *added = pad.chart()->symbols().last();
        EXPECT_EQ(added->className(), c.className);
        EXPECT_EQ(added->text(), c.text);
        // The user name stays empty until the symbol has a record; a chart drawn from the model
        // carries the stored title there.
        EXPECT_EQ(added->userName(), "");
        EXPECT_EQ(added->userId(), counter + c.step);
        EXPECT_EQ(added->bounds().size(), QSize(c.width, c.height));
        if (free) {
            EXPECT_EQ(added->bounds(), below);
        }
        // The added symbol is let through because a rectangle always intersects itself.
        for (DiagramSymbol *s : pad.chart()->symbols())
            EXPECT_TRUE(s == added || !s->bounds().intersects(added->bounds())) << qPrintable(s->text());
    }
    EXPECT_TRUE(pad.hasUnsavedChanges());

    // The text note goes to 1,1 with nothing highlighted, where nothing else stands, and shows no
    // note.
    pad.chart()->deselectAll();
    msgs.clear();
    pad.addTextNote();
    EXPECT_TRUE(msgs.seen().isEmpty());
    // 1,1 is taken by the chart: the nearest free place below it.
    EXPECT_EQ(pad.chart()->symbols().last()->bounds(), QRect(1, 141, 240, 120));

    // The link buttons set the class that the next link drawn by the user will have; no link is
    // made here.
    click(pad, "cmdAddInformal");
    EXPECT_EQ(pad.chart()->userLinkClass(), "Internal Comms");
    click(pad, "cmdAddHeirarchy");
    EXPECT_EQ(pad.chart()->userLinkClass(), "Generic Relation");
}

TEST_F(OrgEditTest, TheAddObjectMenuAddsToTheOpenChart)
{
    RegisterOrgChartWindows();
    // No chart open: nothing happens.
    WindowRegistry::runMenuCommand("mnuAddOrgDept");
    EXPECT_TRUE(msgs.seen().isEmpty());
    // Opened through the registry rather than built directly, so that the menu commands have an
    // open chart to act on.
    auto *pad = qobject_cast<frmZervOrg *>(WindowRegistry::openWindow("frmZervOrg"));
    ASSERT_NE(pad, nullptr);
    const QList<std::pair<QString, QString>> items = {
        {"mnuAddOrgDept", "Generic Rectangle"},     {"mnuAddOrgSupplier", "Supplier"},
        {"mnuAddorgInternalDept", "Internal Dept"}, {"mnuAddOrgStakeholder", "Stakeholder"},
        {"mnuAddorgPurpose", "Generic Circle"},     {"mnuAddorgCommitee", "Container"},
    };
    for (const auto &[item, className] : items) {
        SCOPED_TRACE(item.toStdString());
        // Works is highlighted again in each round, because an add without a highlight places
        // nothing.
        select(*pad, "Works");
        const int symbols = pad->chart()->symbolCount();
        WindowRegistry::runMenuCommand(item);
        // An assertion, since the line after it takes the last symbol to be the new one.
        ASSERT_EQ(pad->chart()->symbolCount(), symbols + 1);
        EXPECT_EQ(pad->chart()->symbols().last()->className(), className);
    }
}

TEST_F(OrgEditTest, ADepartmentAddedNamedLinkedAndSavedStandsWhereLeft)
{
    // Held by pointer so that this pad can be destroyed before a second one draws the chart from
    // the model.
    auto pad = std::make_unique<frmZervOrg>();
    select(*pad, "Head");
    click(*pad, "cmdAddInt");
    DiagramSymbol *added = pad->chart()->symbols().last();
    added->setText("Planning");
    added->moveTo(420, 160);
    click(*pad, "cmdAddHeirarchy");
    // Runs after setText, as the new symbol is found by the name Planning. The class is the one
    // cmdAddHeirarchy has just set.
    linkBetween(*pad, "Head", "Planning", pad->chart()->userLinkClass());
    click(*pad, "cmdSave");
    EXPECT_FALSE(pad->hasUnsavedChanges());
    // The casts keep decimals out of the text, so the place reads 420,160. The closing A is the
    // record state of a newly added department.
    EXPECT_EQ(state("SELECT CAST(intent_loc_x AS INTEGER) || ',' || CAST(intent_loc_y AS INTEGER) || ',' || recstate "
                    "FROM departments WHERE "
                    "dept_title = 'Planning'"),
              "420,160,A");
    EXPECT_TRUE(audit().contains("Add Planning"));

    // Reopened, it stands where it was left, with its link.
    pad.reset();
    frmZervOrg again;
    ASSERT_NE(on(again, "Planning"), nullptr);
    EXPECT_EQ(on(again, "Planning")->left(), 420);
    // Drawn from its record, the symbol now has the stored title as its user name.
    EXPECT_EQ(on(again, "Planning")->userName(), "Planning");
    QStringList ends;
    for (DiagramLink *l : again.chart()->links())
        ends << l->source()->text() + ">" + l->destination()->text();
    EXPECT_TRUE(ends.contains("Head>Planning"));
}

// The road of one edit by the mouse: Dept below the head, the new symbol named by a double click,
// Std Link pressed and a plain drag from the head onto it draws the structure link, which Save
// stores. The link button stays down, each drag draws another link of its kind (Inf Link's its
// own), until another add button, after which a drag moves again; Escape ends it too.
TEST_F(OrgEditTest, AfterALinkButtonADragDrawsThatKindOfLink)
{
    frmZervOrg pad;
    // Mouse events need a shown and laid out view, large enough for the symbols used here to lie
    // inside it.
    pad.resize(1100, 800);
    pad.show();
    QCoreApplication::processEvents();
    QGraphicsView *view = pad.chart()->view();
    // Turns a symbol's centre from chart coordinates into a pixel of the viewport, where the mouse
    // events are sent.
    const auto at = [view](DiagramSymbol *s) { return view->mapFromScene(QRectF(s->bounds()).center()); };
    // Moves in four steps so that the view sees a drag and not a jump: for a distance of 80 the
    // pointer stops at 20, 40, 60 and 80, the last being the release point.
    const auto drag = [view](QPoint from, QPoint to) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(view->viewport(), from + (to - from) * i / 4);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    };
    const auto press = [&pad](const char *button) { QTest::mouseClick(pad.button(button), Qt::LeftButton); };
    const auto links = [&pad] {
        QStringList out;
        for (DiagramLink *l : pad.chart()->links())
            out << l->source()->text() + ">" + l->destination()->text() + " " + l->className();
        return out;
    };
    DiagramSymbol *head = select(pad, "Head");
    ASSERT_TRUE(head);
    press("cmdAddInt");
    DiagramSymbol *added = pad.chart()->symbols().last();
    // Set well away from the head, so the drag has a clear target and cannot end on the symbol it
    // started from.
    added->moveTo(head->left() + 300, head->top() + 200);
    QCoreApplication::processEvents();
    // The double click opens a text box that takes the focus, so the keys go to the focus widget.
    // Ctrl+A makes the typing replace the placeholder, and Return accepts the name.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(added));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Planning");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(added->text(), "Planning");

    press("cmdAddHeirarchy");
    EXPECT_TRUE(pad.button("cmdAddHeirarchy")->isChecked());
    // Remembered because the same drag without a link button pressed would move the head.
    const QPoint headAt = head->bounds().topLeft();
    drag(at(head), at(added));
    EXPECT_TRUE(links().contains("Head>Planning Generic Relation")) << qPrintable(links().join(", "));
    EXPECT_EQ(head->bounds().topLeft(), headAt) << "the drag drew; it moved nothing";

    press("cmdAddInformal");
    EXPECT_TRUE(pad.button("cmdAddInformal")->isChecked());
    // The two link buttons exclude each other: pressing one releases the other.
    EXPECT_FALSE(pad.button("cmdAddHeirarchy")->isChecked());
    drag(at(added), at(on(pad, "Sales")));
    EXPECT_TRUE(links().contains("Planning>Sales Internal Comms")) << qPrintable(links().join(", "));

    // Another add button: a drag moves again.
    select(pad, "Sales");
    press("cmdAddInt");
    EXPECT_FALSE(pad.button("cmdAddInformal")->isChecked());
    // Counted after the add button, so that a difference could come only from the drag.
    const int drawn = pad.chart()->linkCount();
    const QPoint addedAt = added->bounds().topLeft();
    drag(at(added), at(added) + QPoint(0, 80));
    EXPECT_EQ(pad.chart()->linkCount(), drawn);
    EXPECT_NE(added->bounds().topLeft(), addedAt);

    // Escape on the drawing ends it too.
    press("cmdAddHeirarchy");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(pad.button("cmdAddHeirarchy")->isChecked());
    EXPECT_FALSE(pad.chart()->linkDrawing());

    // The department added last still shows its placeholder, so the save may bring up messages;
    // the default answer deals with them.
    msgs.setDefaultAnswer(AnswerNo);
    click(pad, "cmdSave");
    // Counts live rows only, and expects the drawn link to be stored once.
    EXPECT_EQ(state("SELECT count(*) FROM tblorganisationstructure WHERE source_entity = 'Head' "
                    "AND dest_entity = 'Planning' AND recstate <> 'D'"),
              "1");
}

// The order of answers matters. Cancel and No must leave the stored 200 untouched, and Yes comes
// last because it overwrites that value.
TEST_F(OrgEditTest, CloseWithUnsavedChangesAsks)
{
    for (int answer : {AnswerCancel, AnswerNo, AnswerYes}) {
        SCOPED_TRACE(answer);
        frmZervOrg pad;
        pad.show();
        // Adding the answer's number gives each round its own place, so a value stored by the
        // wrong round would show.
        on(pad, "Sales")->moveTo(260 + answer, 300);
        // The move is made by program, so the signal that announces it is sent by hand.
        emit pad.chart()->symbolMoved(on(pad, "Sales"));
        msgs.clear();
        msgs.answer(answer);
        click(pad, "cmdQuit");
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.lastText(), "Do you want to save the changes to the chart?");
        // Cancel keeps the pad open; No and Yes both close it, and they differ in what is stored.
        EXPECT_EQ(pad.isVisible(), answer == AnswerCancel);
        EXPECT_EQ(state("SELECT intent_loc_x FROM departments WHERE dept_title = 'Sales'").toInt(),
                  answer == AnswerYes ? 260 + answer : 200);
    }
}

TEST_F(OrgEditTest, AFailedSaveIsReportedAndTheChartStaysAsDrawn)
{
    frmZervOrg pad;
    // The retitled department makes the save update the departments table, which the trigger below
    // refuses.
    on(pad, "Works")->setText("Works Yard");
    db().exec("CREATE TRIGGER boom BEFORE UPDATE ON departments BEGIN SELECT RAISE(ABORT, 'boom'); END");
    // Taken after the trigger is made, so the comparison shows only what the failed save left
    // behind: nothing, not even a part of it.
    const QStringList before = modelDump();
    msgs.clear();
    EXPECT_FALSE(pad.saveChart());
    EXPECT_EQ(msgs.lastText(), "The chart could not be saved: boom");
    EXPECT_EQ(modelDump(), before);
    EXPECT_NE(on(pad, "Works Yard"), nullptr);
}

TEST_F(OrgEditTest, DeletesAskAndActOnTheDrawnRecordOnly)
{
    struct Case
    {
        QString text;
        int answer;
        QString check; // SQL giving the record's state afterwards
        QString expected;
        // Whether the symbol is still on the chart after the answer.
        bool stays;
    };
    // The cases share one model and run in order, so each No stands before the Yes that removes
    // the same record. Sales North is still found after Sales has gone, which shows that titles
    // are matched whole. Growth keeps its row and is marked D, while the other accepted deletes
    // take the row away.
    const QList<Case> cases = {
        {"Sales", AnswerNo, "SELECT count(*) FROM departments WHERE dept_title = 'Sales'", "1", true},
        {"Sales", AnswerYes, "SELECT count(*) FROM departments WHERE dept_title = 'Sales'", "0", false},
        {"Timber Co", AnswerYes, "SELECT count(*) FROM departments WHERE dept_title = 'Timber Co'", "0", false},
        {"Sales North", AnswerNo, "SELECT count(*) FROM departments WHERE dept_title = 'Sales North'", "1", true},
        {"Growth", AnswerNo, "SELECT recstate FROM departments WHERE dept_title = 'Growth'", ".", true},
        {"Growth", AnswerYes, "SELECT recstate FROM departments WHERE dept_title = 'Growth'", "D", false},
        {"Board", AnswerNo, "SELECT count(*) FROM committee", "1", true},
        {"Board", AnswerYes, "SELECT count(*) FROM committee", "0", false},
        {"Shareholders", AnswerYes, "SELECT count(*) FROM stakeholder", "0", false},
        {"Head", AnswerOk, "SELECT count(*) FROM departments WHERE dept_title = 'Head'", "1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.text + " " + QString::number(c.answer)).toStdString());
        // A new pad in each round draws the model as the earlier cases left it.
        frmZervOrg pad;
        DiagramSymbol *s = select(pad, c.text);
        ASSERT_NE(s, nullptr);
        msgs.clear();
        msgs.answer(c.answer);
        // With Events the removal is announced to the pad, which asks and may keep the symbol. The
        // symbol object can still be read afterwards, even when it has left the chart.
        pad.chart()->removeSymbol(s, DiagramNotify::Events);
        EXPECT_FALSE(msgs.seen().isEmpty());
        if (c.text == "Head") {
            EXPECT_EQ(msgs.lastText(), "You CANNOT Delete the Organisatio Head");
        }
        EXPECT_EQ(state(c.check), c.expected);
        EXPECT_EQ(s->isOnChart(), c.stays);
    }

    // A symbol not drawn from the model, or renamed since, never reaches another record.
    frmZervOrg pad;
    select(pad, "Works");
    pad.addBelow("cmdAddInt");
    DiagramSymbol *added = pad.chart()->symbols().last();
    // It now shows the title of a stored department but has no record of its own, so its removal
    // must neither ask nor touch the Works row.
    added->setText("Works");
    // The select helper would not do here: it takes the first symbol reading Works, which is the
    // one drawn from the model.
    pad.chart()->deselectAll();
    added->setSelected(true);
    msgs.clear();
    pad.chart()->removeSymbol(added, DiagramNotify::Events);
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_FALSE(added->isOnChart());
    EXPECT_EQ(state("SELECT count(*) FROM departments WHERE dept_title = 'Works'"), "1");
}

TEST_F(OrgEditTest, EachLinkClassMarksOnlyItsOwnTable)
{
    add("tblOrgBudget", {{"donating", "Sales"}, {"receiving", "Works"}, {"recstate", "."}});
    // Joins four readings: informal links marked D, the state of the budget row, structure links
    // marked D, and the states of the two committee links. Untouched, it reads 0/./0/.. and each
    // case changes a single part.
    const QString marks = "SELECT (SELECT count(*) FROM internalcomms WHERE recstate = 'D') || '/' || "
                          "(SELECT group_concat(recstate, '') FROM tblOrgBudget) || '/' || "
                          "(SELECT count(*) FROM tblorganisationstructure WHERE recstate = 'D') || '/' || "
                          "(SELECT group_concat(recstate, '') FROM deptcommittee)";
    struct Case
    {
        QString from, to, className, expected;
    };
    // The structure class serves two tables: from Head it marks the organisation structure, while
    // from Board, a committee, it marks the committee's own link.
    const QList<Case> cases = {
        {"Sales", "Works", OrgClass::Informal, "1/./0/.."},
        {"Sales", "Works", OrgClass::MoneyOut, "0/D/0/.."},
        {"Head", "Sales", OrgClass::Structure, "0/./1/.."},
        {"Board", "Works", OrgClass::Structure, "0/./0/.D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        // All four tables are set back before the pad is built, so the marks read below come from
        // this case alone.
        db().exec("UPDATE internalcomms SET recstate = '.'");
        db().exec("UPDATE tblOrgBudget SET recstate = '.'");
        db().exec("UPDATE tblorganisationstructure SET recstate = '.'");
        db().exec("UPDATE deptcommittee SET recstate = '.'");
        frmZervOrg pad;
        // The link carries just its class and its two ends, so the row to mark has to be found
        // from these.
        DiagramLink *link = linkBetween(pad, c.from, c.to, c.className);
        ASSERT_NE(link, nullptr);
        pad.chart()->removeLink(link, DiagramNotify::Events);
        EXPECT_EQ(state(marks), c.expected);
    }
}

TEST_F(OrgEditTest, RightClicksByClass)
{
    RecordingModules modules;
    // Only the stakeholder module counts as installed, and calls made to it are recorded instead
    // of run.
    modules.installed = {ModuleId::Stakeholder};
    RegisterOrgChartWindows();
    frmZervOrg pad;
    // Calls the pad's click handler directly, without a mouse event, and returns the symbol so
    // that its text can be checked afterwards.
    const auto rightClick = [&](const QString &text) {
        DiagramSymbol *s = select(pad, text);
        pad.entityClick(s, DiagramRightButton);
        return s;
    };
    rightClick("Works");
    rightClick("Head");
    rightClick("Board");
    EXPECT_EQ(popped, (QStringList{"mnuEntity", "mnuEntity", "mnuCommitteePop"}));
    EXPECT_EQ(pad.drawing().boolCommsDeleteToModel, 0); // a department's right click
    rightClick("Shareholders");
    EXPECT_TRUE(modules.calls.contains("stakeholder.ShowStakeholder"));

    // Placeholders show nothing, or the picker: closed unchosen, the placeholder stays.
    popped.clear();
    select(pad, "Works");
    pad.addBelow("cmdAddInt");
    pad.addBelow("cmdCommittee");
    msgs.clear();
    rightClick("New Dept (Internal)");
    EXPECT_TRUE(popped.isEmpty());
    // The picker is modal and holds up the right click until it closes, so the step that closes it
    // is queued first and runs inside the picker's own event loop.
    QTimer::singleShot(0, [] {
        if (auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget()))
            picker->reject();
    });
    DiagramSymbol *committee = rightClick("New Committee");
    EXPECT_EQ(committee->text(), "New Committee");
    // Now the first row is chosen with Return. Board is the one committee in the model, so the
    // placeholder takes that title.
    QTimer::singleShot(0, [] {
        if (auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget())) {
            picker->listfrmRecordSelect->setCurrentRow(0);
            QTest::keyClick(picker->listfrmRecordSelect, Qt::Key_Return);
        }
    });
    rightClick("New Committee");
    EXPECT_EQ(committee->text(), "Board");

    // Title and key, and an absent module.
    pad.chart()->deselectAll();
    // The title and key symbols are found by their id range, since the text helper passes over
    // them.
    for (DiagramSymbol *s : pad.chart()->symbols()) {
        if (s->userId() >= DiagramTitleKeyUserId) {
            s->setSelected(true);
            break;
        }
    }
    pad.entityClick(nullptr, DiagramRightButton);
    EXPECT_EQ(msgs.lastText(), "Selection options are not avaiable at this time!");

    // A link opens its note pad.
    DiagramLink *link = linkBetween(pad, "Sales", "Works", OrgClass::Structure);
    // The left button comes first to show that it opens no note pad; the right button does.
    pad.relationClick(link, DiagramLeftButton);
    EXPECT_EQ(pad.findChild<frmDeptRelShow *>(), nullptr);
    pad.relationClick(link, DiagramRightButton);
    frmDeptRelShow *notes = nullptr;
    // The note pad is a window of its own, so it is looked for among the application's top-level
    // widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *n = qobject_cast<frmDeptRelShow *>(w))
            notes = n;
    }
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->txtSourceEntity->text(), "Sales");
    EXPECT_EQ(notes->txtDestEntity->text(), "Works");
    // Deleted by hand so that the window does not outlast the test.
    delete notes;
}

TEST_F(OrgEditTest, NotePadLoadsAndSavesItsOwnPair)
{
    db().exec("UPDATE internalcomms SET Notes = 'Weekly meeting' WHERE source_entity = 'Sales'");
    {
        frmDeptRelShow pad;
        // The blanks around Sales are deliberate: the pair has to be found all the same.
        pad.SetData(" Sales ", "Works");
        EXPECT_EQ(pad.windowTitle(), "Travonel, Internal Comms Note Pad");
        EXPECT_EQ(pad.txtNotes->text(), "Weekly meeting");
        pad.editNotes();
        EXPECT_TRUE(pad.cmdSave->isVisibleTo(&pad));
        pad.txtNotes->setText("Daily meeting");
        EXPECT_TRUE(pad.saveNotes());
        EXPECT_FALSE(pad.isEditing());
    }
    // Notes and record state are read as one text: Daily meeting followed by E, the state of an
    // edited record.
    EXPECT_EQ(state("SELECT Notes || recstate FROM internalcomms WHERE source_entity = 'Sales'"), "Daily meetingE");

    // A pair without notes shows the filler, which is never stored.
    frmDeptRelShow pad;
    pad.SetData("Head", "Sales");
    EXPECT_EQ(pad.txtNotes->text(), "No notes on file");
    pad.editNotes();
    // Saved with the filler still in the box; the count of 0 below shows that no row was made for
    // it.
    pad.saveNotes();
    EXPECT_EQ(state("SELECT count(*) FROM internalcomms WHERE source_entity = 'Head'"), "0");

    // Read-only: no editing.
    session().setEditAllowed(false);
    // Built after editing was disallowed, so the pad opens with its Edit button disabled.
    frmDeptRelShow readOnly;
    readOnly.SetData("Sales", "Works");
    EXPECT_FALSE(readOnly.cmdEdit->isEnabled());
    // Called directly, past the disabled button, to show that the method itself refuses as well.
    readOnly.editNotes();
    EXPECT_FALSE(readOnly.isEditing());
}

} // namespace zerv::test

namespace zerv::test {

// A right click on a named stakeholder opens it in the stakeholder module; without the module the
// user is told that it is not installed, and nothing alarming.
TEST_F(OrgEditTest, ARightClickOnANamedStakeholderWithoutItsModuleSaysSo)
{
    RegisterOrgChartWindows();
    frmZervOrg pad;
    pad.resize(1200, 900);
    pad.show();
    DiagramSymbol *stakeholder = on(pad, "Shareholders");
    ASSERT_TRUE(stakeholder);
    QGraphicsView *view = pad.chart()->view();
    const QPoint at = view->mapFromScene(QRectF(stakeholder->bounds()).center());
    // Makes sure the click lands in the visible part of the chart; outside it, the missing message
    // would say nothing about the module.
    ASSERT_TRUE(view->viewport()->rect().contains(at));
    msgs.clear();
    // A real mouse click, so the way from the view to the pad's handler is covered too. No module
    // is set up as installed here, unlike in the test of right clicks by class.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "The stakeholder module is not installed.");
}

} // namespace zerv::test

/*
 * Drives a process model pad through its clicks, deletes, tree, wheel and closing, and checks what
 * reaches the database, the session and the selection. The fixture stores a small model, puts
 * callbacks in place of the choosers, menus and windows, and only then loads the pad. Those
 * callbacks write to the logs picked, popped and opened, which the tests compare with the expected
 * outcome. A test sets the chooser's answer, or queues the reply to a message, before the action
 * that asks for it. The callbacks point into the fixture, so they are taken out again after each
 * test.
 */
#include "processpadfixture.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/recordtarget.h"
#include "forms/windowregistry.h"
#include "model/selection.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsavestore.h"
#include "processes/processlinkstyle.h"
#include "support/modulesfake.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace zerv::test {

namespace {

// A link or detail window that only notes what it was handed.
struct StandIn : QWidget, KeysTarget
{
    StandIn(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }
    // Adds one line of window name, space and keys joined by "|", such as "frmCustStatus
    // Build|Cut|Acme". The log belongs to the fixture and must outlive the window.
    void setKeys(const QStringList &keys) override { m_log->append(m_name + " " + keys.join('|')); }
    QString m_name;
    QStringList *m_log;
};

} // namespace

// Works's model of Build (Cut owned by Works, Paint by Finishing, a KPI, a customer and a note),
// on a pad that may save.
struct PadEvents : ProcessPadFixture
{
    // The order matters: the rows must be stored and the callbacks installed before the pad is
    // made and loaded at the end.
    void SetUp() override
    {
        ProcessPadFixture::SetUp();
        addPerspectives();
        process("Build", ".", "Works");
        process("Cut", "Build", "Works");
        process("Paint", "Build", "Finishing");
        placed("Cut", 100, 100);
        placed("Paint", 300, 100);
        relation("Cut", "Paint");
        // The KPI and the customer are the source of their relations and the process is the
        // destination. linkOf looks for the ends in that order.
        relation("Speed", "Cut");
        relation("Acme", "Cut");
        add("kpis", {{"Name", "Speed"}, {"quadrant", "Efficient"}, {"recstate", "."}});
        add("process_kpi", {{"parent_process", "Build"},
                            {"process_name", "Cut"},
                            {"Name", "Speed"},
                            {"coord_x", 100},
                            {"coord_y", 300},
                            {"recstate", "."}});
        add("customer", {{"customer", "Acme"}, {"recstate", "."}});
        add("process_customer", {{"parent_process", "Build"},
                                 {"process_name", "Cut"},
                                 {"customer", "Acme"},
                                 {"coord_x", 300},
                                 {"coord_y", 300},
                                 {"recstate", "."}});
        add("diagramnotes", {{"diagram", "Build"}, {"Notes", "Check twice"}, {"coordx", 500}, {"coordy", 20}});
        // Nothing in Build belongs to Sales, but the right-click cases name a lane owner and a
        // supplier "Sales" and expect the entity menu for both.
        for (const char *dept : {"Works", "Sales"})
            add("departments", {{"dept_title", dept}, {"recstate", "."}});
        // Hands over a pointer to a member of this fixture, so TearDown must install nullptr
        // before the fixture goes.
        ProcessPadSaveWalks::install(&walks);
        // The answer is read when the chooser is called, so a test can change it between two
        // clicks. An empty answer stands for a chooser closed without a choice.
        frmProcessModel::setRecordChooser([this](const QString &kind, const QString &key, QWidget *) {
            picked.append(kind + "|" + key);
            return answer;
        });
        // Logs the kind alone, without a key. This is why the outcome of a process pick is written
        // "process", with no "|".
        frmProcessModel::setProcessChooser([this](const QString &kind, const QString &, bool, QWidget *) {
            picked.append(kind);
            return answer;
        });
        // Makes each menu the first time its name is asked for and returns the same one
        // afterwards. The object name set here is what the popup handler logs.
        setMainMenuFinder([this](const QString &name) {
            auto &menu = menus[name];
            if (!menu) {
                menu = std::make_unique<QMenu>();
                menu->setObjectName(name);
            }
            return menu.get();
        });
        // The menu is only noted and never shown, so no test waits for someone to choose an item.
        setPopupHandler([this](QMenu *menu, QWidget *) { popped.append(menu->objectName()); });
        for (const char *form :
             {"frmProcessKPI", "frmProcessSupplier", "frmCustStatus", "frmResourceTask", "frmPorcessorShow"})
            WindowRegistry::registerWindow(form, [this, name = QString(form)] {
                auto *w = new StandIn(name, &opened);
                // standIns owns the window and the caller gets a plain pointer, so the windows are
                // kept until TearDown has destroyed the pad.
                standIns.emplace_back(w);
                return w;
            });
        pad = std::make_unique<frmProcessModel>();
        // The department and the process are set first, so that Load finds the record it has to
        // show.
        pad->setRecord("Works", "Build");
        pad->Load();
    }
    void TearDown() override
    {
        // The pad goes first, while the windows, menus and callbacks it may use are still there.
        // The callbacks are set outside the fixture and would otherwise still point to it during
        // the next test.
        pad.reset();
        standIns.clear();
        ProcessPadSaveWalks::install(nullptr);
        frmProcessModel::setRecordChooser({});
        frmProcessModel::setProcessChooser({});
        setPopupHandler({});
        setMainMenuFinder({});
        WindowRegistry::reset();
        ProcessPadFixture::TearDown();
    }
    DiagramControl *c() { return pad->pad(); }
    // Finds the first symbol with exactly this text, or nullptr. Texts can repeat on the pad, so a
    // test that looks up a name must not leave another symbol with the same text before it.
    DiagramSymbol *on(const QString &text)
    {
        for (DiagramSymbol *s : c()->symbols()) {
            if (s->text() == text)
                return s;
        }
        return nullptr;
    }
    // Puts a symbol straight on the control with an empty key, storing nothing in the model.
    // nextId is raised before use, so the first symbol gets 1001 and no two share an id.
    DiagramSymbol *put(const QString &cls, const QString &text)
    {
        return c()->addSymbol({cls, text, QString(), ++nextId, 600, 600, 40, 40});
    }
    // The direction counts: a link from Cut to Paint is not found as linkOf("Paint", "Cut").
    // Answers nullptr when there is none.
    DiagramLink *linkOf(const QString &from, const QString &to)
    {
        for (DiagramLink *l : c()->links()) {
            if (l->source()->text() == from && l->destination()->text() == to)
                return l;
        }
        return nullptr;
    }
    // Clears the selection first, so the clicked symbol is the only one selected. The pad does
    // nothing for a right click while several are.
    void rightClick(DiagramSymbol *s)
    {
        c()->deselectAll();
        s->setSelected(true);
        pad->symbolClicked(s, DiagramRightButton);
    }
    QStringList relations()
    {
        // Row id order is the order of storing here, so a loaded fixture gives "Cut>Paint",
        // "Speed>Cut", "Acme>Cut". Relations of other parent processes are left out.
        QStringList out;
        for (const QVariantList &r : db().rows("SELECT source_entity || '>' || dest_entity FROM process_relations "
                                               "WHERE parent_process = 'Build' ORDER BY _rowid_"))
            out << r.at(0).toString();
        return out;
    }
    // Leaves the chooser's answer as it is; a test that needs another one sets it itself.
    void clearLogs()
    {
        picked.clear();
        popped.clear();
        opened.clear();
        modules.calls.clear();
        msgs.clear();
    }

    // Declared before the pad, so it is also destroyed after it.
    ProcessPadSaveStore walks;
    std::unique_ptr<frmProcessModel> pad;
    std::map<QString, std::unique_ptr<QMenu>> menus;
    std::vector<std::unique_ptr<QWidget>> standIns;
    RecordingModules modules;
    QStringList picked, popped, opened;
    QString answer;
    qint32 nextId = 1000;
};

TEST_F(PadEvents, RightClicksPerClass)
{
    // The stores module is left out on purpose: a named "storeage" symbol then logs no picker,
    // menu, window or call, which is the empty outcome of "Shed".
    modules.installed = {ModuleId::ISIT, ModuleId::Stakeholder};
    // Stores a resource whose name differs from the placeholder "Resource" only in its first
    // letter. The two Resource cases below show that the comparison minds the case.
    add("resources", {{"res_desc", "resource"}, {"recstate", "."}});
    struct Case
    {
        QString className;
        QString text;
        QString outcome; // what the click did: a picker ("kind|key"), a menu, a window or a module call
    };
    // A placeholder text leads to a picker, and most other names to a menu or a module call. The
    // match is exact for a stakeholder: with spaces around it, "New Stakeholder" no longer opens
    // the picker. A KPI of blanks alone still counts as unnamed.
    const QList<Case> cases = {
        {"KPI Efficient", "  ", "kpis|Efficient"},
        {"Spare1", "", "kpis|Spare 1"},
        {"Spare2", "", "kpis|Spare 2"},
        {"KPI Efficient", "Speed", "mnuKPIS"},
        {"Resource", "Resource", "resources|Works"},
        {"Resource", "resource", "mnuResourcePop"},
        {"laneowner", "laneowner", "departments|"},
        {"laneowner", "Sales", "mnuEntity"},
        {"Customer", "Customer", "customer|Build"},
        {"Customer", "Acme", "mnuCustomerPop"},
        {"Supplier", "Supplier", "supplier|Works"},
        {"Supplier", "Sales", "mnuEntity"},
        {"storeage", "storeage", "Store|?"},
        {"storeage", "Shed", ""},
        {"isitsystem", "New ISIT System", "isit|?"},
        {"isitsystem", " Ledger ", "IS/IT systems.ShowSystem"},
        {"Stakeholder", "New Stakeholder", "stakeholder|"},
        {"Stakeholder", " New Stakeholder ", ""},
        {"Stakeholder", "Bank", "stakeholder.ShowStakeholder"},
        {"process_or", "Decision", ""},
        {"Process", "Process", "process"},
        {"ownedprocess", "Process", "process"},
        {"Process", "Cut", "mnuProcessPop"},
        {"Generic Rectangle", "Works", "mnuEntity"},
        {"Generic RoundRect", "x", "mnuEntity"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE((k.className + " '" + k.text + "'").toStdString());
        DiagramSymbol *s = put(k.className, k.text);
        clearLogs();
        // Closed without a choice: the placeholder stays and the symbol stays selected.
        answer.clear();
        rightClick(s);
        // Joins all the logs, so a click that did two things gives a text with a comma and fails.
        // Of the module calls only those holding "Show" count, as the pad may ask a module other
        // things too.
        const QStringList all = picked + popped + opened + modules.calls.filter("Show");
        EXPECT_EQ(all.join(','), k.outcome);
        EXPECT_EQ(s->text(), k.text);
        EXPECT_TRUE(s->isSelected());
        // Only the picker outcomes can name the symbol. The second click gets an answer, which
        // must become the text, end the selection and leave the pad with unsaved changes.
        if (k.outcome.contains('|') || k.outcome == "process") {
            answer = "Chosen";
            rightClick(s);
            EXPECT_EQ(s->text(), "Chosen");
            EXPECT_FALSE(s->isSelected());
            EXPECT_TRUE(pad->hasUnsavedChanges());
        }
        // A supplier or lane owner "Sales" left on the pad would be found by on("Sales") below in
        // place of the one meant there.
        c()->removeSymbol(s);
    }
    // The process pick names the symbol and keeps the Top Process shown.
    EXPECT_EQ(session().strParentProcess, "Build");
    // A named lane owner shows the Swim Lane Notes item for itself.
    put("laneowner", "Sales");
    rightClick(on("Sales"));
    EXPECT_EQ(session().strSelectedSwimLane, "Sales");
    // A left click on the same lane owner empties the name again.
    pad->symbolClicked(on("Sales"), DiagramLeftButton);
    EXPECT_EQ(session().strSelectedSwimLane, "");
    // A named decision opens its window with the Top Process and its key; a customer not in the
    // model says so.
    c()->addSymbol({"process_or", "Which saw", "OR3", ++nextId, 10, 10, 40, 40});
    clearLogs();
    rightClick(on("Which saw"));
    EXPECT_EQ(opened, QStringList{"frmPorcessorShow Build|OR3"});
    rightClick(put("Customer", "Nobody"));
    EXPECT_EQ(msgs.lastText(), "Please save the process model before attempting to edit model attributes!");
    // Two symbols selected: nothing.
    clearLogs();
    // symbolClicked is called directly here, because rightClick would first clear the selection of
    // several symbols that this step needs.
    on("Cut")->setSelected(true);
    on("Paint")->setSelected(true);
    pad->symbolClicked(on("Cut"), DiagramRightButton);
    EXPECT_TRUE((picked + popped + opened).isEmpty());
}

// A named symbol whose module is not installed says so at every right click, never nothing.
TEST_F(PadEvents, NamedModuleSymbolsSayTheirModuleIsNotInstalled)
{
    const QList<QPair<QString, QString>> cases = {{"isitsystem", "IS/IT systems"},
                                                  {"Stakeholder", "stakeholder"},
                                                  {"storeage", "stores and lean analysis"}};
    for (const auto &[className, module] : cases) {
        SCOPED_TRACE(qPrintable(className));
        // "Ledger" is none of the placeholder texts, so each of the three symbols counts as named.
        DiagramSymbol *s = put(className, "Ledger");
        clearLogs();
        rightClick(s);
        rightClick(s);
        // Two clicks must give the same message twice, which shows that the second click is not
        // swallowed.
        EXPECT_EQ(msgs.titledTexts(), QStringList(2, "The Travonel: The " + module + " module is not installed."));
        EXPECT_TRUE(modules.calls.isEmpty());
        c()->removeSymbol(s);
    }
}

TEST_F(PadEvents, NamedTopProcessJoinsTheModel)
{
    DiagramSymbol *top = on("Build");
    // Only the drawing changes here. The model has no process "Make" until the right click below.
    top->setText("Make");
    // Queued before the click, because the question comes up while the click is being handled.
    msgs.answer(AnswerNo);
    rightClick(top);
    // The new process is stored with the state "A", and the session's Top Process moves from Build
    // to Make.
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Make' AND recstate = 'A'"), 1);
    EXPECT_EQ(session().strParentProcess, "Make");
    // A live process opens its menu.
    clearLogs();
    rightClick(on("Make"));
    EXPECT_EQ(popped, QStringList{"mnuProcessPop"});
    // Still one row: the second click finds the process stored and adds nothing.
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Make'"), 1);
}

TEST_F(PadEvents, LinkClicksOpenTheLinksWindowOrTheLinkMenu)
{
    pad->linkClicked(linkOf("Speed", "Cut"), DiagramLeftButton);
    EXPECT_TRUE(opened.isEmpty());
    pad->linkClicked(linkOf("Speed", "Cut"), DiagramRightButton);
    pad->linkClicked(linkOf("Acme", "Cut"), DiagramRightButton);
    // The keys run top process, process, then KPI or customer. The process comes before "Speed"
    // although it is the destination of the link.
    EXPECT_EQ(opened, QStringList({"frmProcessKPI Build|Cut|Speed", "frmCustStatus Build|Cut|Acme"}));
    // A link the other way round to a customer gives the same window.
    DiagramLinkDef def;
    def.className = "Generic Relation";
    def.source.symbol = on("Paint");
    def.destination.symbol = on("Acme");
    c()->addLink(def);
    pad->linkClicked(linkOf("Paint", "Acme"), DiagramRightButton);
    // Here the process is the source, yet the keys keep the same order, so the window need not
    // know which way the link was drawn.
    EXPECT_EQ(opened.last(), "frmCustStatus Build|Paint|Acme");
    // Between processes: the link menu, whose strands are stored for the next save to show.
    pad->linkClicked(linkOf("Cut", "Paint"), DiagramRightButton);
    EXPECT_EQ(popped, QStringList{"mnuProcessLinkS"});
    EXPECT_EQ(selection().strLinkSource, "Cut");
    EXPECT_EQ(selection().strLinkDest, "Paint");
    // Takes only the colour. The link it applies to is the one whose ends the right click has just
    // put into the selection.
    SetProcessLinkStyle("Blue");
    EXPECT_EQ(linkOf("Cut", "Paint")->className(), "Generic Relation");
    pad->cmdSave();
    // The link is looked up again, since the save redraws the pad and an earlier pointer may no
    // longer hold.
    EXPECT_EQ(linkOf("Cut", "Paint")->className(), "Blue Relationship");
    // A decision's end is named by its key.
    DiagramSymbol *decision = c()->addSymbol({"process_or", "Which saw", "OR3", ++nextId, 10, 10, 40, 40});
    // Reuses the definition from above with new ends; its class stays "Generic Relation".
    def.source.symbol = decision;
    def.destination.symbol = on("Cut");
    c()->addLink(def);
    pad->linkClicked(linkOf("Which saw", "Cut"), DiagramRightButton);
    // A decision is known to the model by its key, so the source is "OR3" and not the text "Which
    // saw".
    EXPECT_EQ(selection().strLinkSource, "OR3");
}

TEST_F(PadEvents, DeletesReachTheModelAfterTheirQuestions)
{
    // Two selected: vetoed with the message, nothing changes.
    const QStringList before = modelDump();
    on("Cut")->setSelected(true);
    on("Paint")->setSelected(true);
    // With DiagramNotify::Events the pad hears of the delete, can ask its question and can refuse.
    // A refusal comes back as false.
    EXPECT_FALSE(c()->removeSymbol(on("Cut"), DiagramNotify::Events));
    EXPECT_EQ(msgs.lastText(), "You cannot delete multiple drawing elements!");
    // The refusal also clears the selection, so each step below selects its symbol anew.
    EXPECT_EQ(c()->selectedSymbolCount(), 0);
    // No keeps the symbol and the model.
    c()->deselectAll();
    on("Cut")->setSelected(true);
    msgs.answer(AnswerNo);
    EXPECT_FALSE(c()->removeSymbol(on("Cut"), DiagramNotify::Events));
    EXPECT_NE(on("Cut"), nullptr);
    // Compares a dump of the model, so a change in a table other than the process's own would show
    // as well.
    EXPECT_EQ(modelDump(), before);
    // Yes, then No to the catalogue: the process leaves this model.
    msgs.answer(AnswerYes);
    // The replies are used in the order queued: Yes deletes the process from this model, No keeps
    // it in the catalogue. The dept_process row goes and the process row stays.
    msgs.answer(AnswerNo);
    EXPECT_TRUE(c()->removeSymbol(on("Cut"), DiagramNotify::Events));
    EXPECT_EQ(count("SELECT count(*) FROM dept_process WHERE process_name = 'Cut'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Cut'"), 1);
    // All three relations of the fixture have Cut at one end, so none is left.
    EXPECT_TRUE(relations().isEmpty());
    // A symbol never saved only leaves the pad.
    DiagramSymbol *fresh = put("KPI Evolve", "New one");
    c()->deselectAll();
    fresh->setSelected(true);
    const QStringList now = modelDump();
    // No reply is queued, as a symbol that was never stored goes without a question.
    EXPECT_TRUE(c()->removeSymbol(fresh, DiagramNotify::Events));
    EXPECT_EQ(modelDump(), now);
    // A note: asked.
    c()->deselectAll();
    on("Check twice")->setSelected(true);
    msgs.answer(AnswerYes);
    EXPECT_TRUE(c()->removeSymbol(on("Check twice"), DiagramNotify::Events));
    EXPECT_EQ(count("SELECT count(*) FROM diagramnotes"), 0);
    // The department box empties the pad and keeps the model.
    relation("Paint", "Speed");
    const QStringList kept = modelDump();
    c()->deselectAll();
    on("Works")->setSelected(true);
    EXPECT_TRUE(c()->removeSymbol(on("Works"), DiagramNotify::Events));
    EXPECT_EQ(c()->symbolCount(), 0);
    // isHidden tells whether the button itself was hidden. isVisible would be false in any case,
    // since this test never shows the pad.
    EXPECT_FALSE(pad->button("cmdDept")->isHidden());
    EXPECT_EQ(modelDump(), kept);
}

TEST_F(PadEvents, LinkDeletedEitherWayInThisModelOnly)
{
    relation("Cut", "Paint", {}, ".", "Other");
    // The same pair the other way round, stored after the pad was loaded and so not drawn.
    // Deleting the one drawn link must take this row too.
    add("process_relations", {{"parent_process", "Build"}, {"source_entity", "Paint"}, {"dest_entity", "Cut"}});
    EXPECT_TRUE(c()->removeLink(linkOf("Cut", "Paint"), DiagramNotify::Events));
    EXPECT_EQ(relations(), QStringList({"Speed>Cut", "Acme>Cut"}));
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE parent_process = 'Other'"), 1);
    // A lane's link takes its lane row.
    add("tblSwimLane", {{"parent_process", "Build"},
                        {"lanestartname", "1lanestart"},
                        {"laneendname", "4laneend"},
                        {"startx", 10},
                        {"starty", 10},
                        {"endx", 10},
                        {"endy", 200}});
    // The lane row was written straight to the table, so the pad has no link for it until the save
    // redraws the chart.
    pad->cmdSave();
    DiagramLink *lane = nullptr;
    for (DiagramLink *l : c()->links()) {
        if (l->className() == "swimlane")
            lane = l;
    }
    // Stops the test if no lane was drawn, so that removeLink is not handed a null pointer.
    ASSERT_NE(lane, nullptr);
    EXPECT_TRUE(c()->removeLink(lane, DiagramNotify::Events));
    EXPECT_EQ(count("SELECT count(*) FROM tblSwimLane"), 0);
}

TEST_F(PadEvents, TreeListsAndFinds)
{
    // Two more customers of Build that the tree must leave out: "Gone", whose own record is marked
    // "D", and "Customers", which has the same name as its tree node.
    add("process_customer",
        {{"parent_process", "Build"}, {"process_name", "Paint"}, {"customer", "Gone"}, {"recstate", "."}});
    add("customer", {{"customer", "Gone"}, {"recstate", "D"}});
    add("process_customer",
        {{"parent_process", "Build"}, {"process_name", "Paint"}, {"customer", "Customers"}, {"recstate", "."}});
    add("customer", {{"customer", "Customers"}, {"recstate", "."}});
    QTreeWidgetItem *root = pad->tree()->topLevelItem(0);
    QTreeWidgetItem *customers = root->child(3);
    ASSERT_EQ(customers->text(0), "Customers");
    pad->fillTreeNode(customers);
    ASSERT_EQ(customers->childCount(), 1);
    EXPECT_EQ(customers->child(0)->text(0), "Acme");
    QTreeWidgetItem *processes = root->child(0);
    pad->fillTreeNode(processes);
    EXPECT_EQ(processes->childCount(), 2);
    pad->fillTreeNode(root);
    // Filling the root again must not add its six nodes a second time.
    EXPECT_EQ(root->childCount(), 6);
    // Selects another symbol first, to show that finding a node replaces the selection and does
    // not add to it.
    on("Paint")->setSelected(true);
    pad->findTreeNode(customers->child(0));
    EXPECT_EQ(c()->selectedSymbols(), QList<DiagramSymbol *>{on("Acme")});
}

TEST_F(PadEvents, WheelAndArrows)
{
    const int level = c()->zoomLevel();
    // The second argument chooses what the wheel does. With 0 it zooms, one level for each turn of
    // 120.
    pad->wheelTurned(-120, 0);
    EXPECT_EQ(c()->zoomLevel(), level - 1);
    pad->wheelTurned(120, 0);
    EXPECT_EQ(c()->zoomLevel(), level);
    c()->setVerticalOrigin(0);
    c()->setHorizontalOrigin(500);
    pad->wheelTurned(-120, 1);
    EXPECT_EQ(c()->verticalOrigin(), 100);
    pad->wheelTurned(-120, 2);
    // With 2 the sideways origin moves against the sign of the vertical one: the same turn of -120
    // takes it from 500 down to 400, while with 1 the vertical origin rose from 0 to 100.
    EXPECT_EQ(c()->horizontalOrigin(), 400);
    pad->wheelTurned(-120, 4);
    // The value 4 has no action, so the origin stays at 400.
    EXPECT_EQ(c()->horizontalOrigin(), 400);
    auto *down = pad->findChild<QAbstractButton *>("PVMultiBtn1Down");
    ASSERT_NE(down, nullptr);
    c()->setVerticalOrigin(0);
    down->click();
    // From 0 the first click only reaches 1; the next adds the full step of 100 and gives 101. The
    // wheel goes from 0 to 100 at once.
    EXPECT_EQ(c()->verticalOrigin(), 1);
    down->click();
    EXPECT_EQ(c()->verticalOrigin(), 101);
}

TEST_F(PadEvents, CloseAndClearAskToSaveChanges)
{
    // Nothing changed: nothing asked.
    pad->cmdClear();
    EXPECT_TRUE(msgs.seen().isEmpty());
    // cmdClear has emptied the pad, so the record is set and the model shown again before anything
    // can be changed.
    pad->setRecord("Works", "Build");
    pad->ShowModel();
    on("Cut")->setSelected(true);
    pad->placeSymbol("cmdProcess2");
    // The symbol just placed is the last in the control's list. Its name is what the checks below
    // look for on the pad and in the model.
    c()->symbols().last()->setText("Sand");
    // Without unsaved changes no question would come, and the replies queued below would go
    // unused.
    ASSERT_TRUE(pad->hasUnsavedChanges());
    // Cancel stays.
    msgs.answer(AnswerCancel);
    pad->cmdClear();
    EXPECT_EQ(msgs.lastText(), "Do you want to save the changes to the model?");
    EXPECT_NE(on("Sand"), nullptr);
    pad->show();
    msgs.answer(AnswerCancel);
    // close() answers false when the pad refuses the close event, which is what Cancel must bring
    // about.
    EXPECT_FALSE(pad->close());
    // Yes saves, and the pad goes on.
    msgs.answer(AnswerYes);
    // The same command as with Cancel, now answered Yes: "Sand" is stored first and the pad
    // emptied afterwards.
    pad->cmdClear();
    EXPECT_EQ(count("SELECT count(*) FROM dept_process WHERE process_name = 'Sand'"), 1);
    EXPECT_EQ(c()->symbolCount(), 0);
    // No discards.
    pad->ShowModel();
    on("Cut")->moveTo(150, 150);
    pad->placeSymbol("cmdResource");
    msgs.answer(AnswerNo);
    EXPECT_TRUE(pad->close());
    // The fixture stored Cut at 100. The move to 150 was made on the pad only, so after No the
    // stored place is still 100.
    EXPECT_EQ(db().scalar("SELECT coord_x FROM dept_process WHERE process_name = 'Cut'").toInt(), 100);
}

} // namespace zerv::test

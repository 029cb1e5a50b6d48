#include "processpadfixture.h"

#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "pads/padshared.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsave.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/recordhandle.h"
#include "support/modelrows.h"
#include "support/productionchoosers.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextEdit>

namespace zerv::test {

namespace {

QStringList visibleButtons(frmProcessModel &pad)
{
    QStringList names;
    for (QAbstractButton *b : pad.findChildren<QAbstractButton *>()) {
        if (!b->isHidden() && b->objectName().startsWith("cmd") && !b->objectName().startsWith("cmdShow"))
            names << b->objectName();
    }
    names.sort();
    return names;
}

// Save walks that write one row, and fail when told to.
struct FakeWalks : ProcessPadSaveWalks
{
    bool SaveModelSymbols(DiagramControl &, const QString &) override
    {
        session().writableDatabase().exec(
            "INSERT INTO diagramnotes (diagram, Notes, coordx) VALUES ('Build', 'saved', 5)");
        ++symbolsRuns;
        return false;
    }
    void SaveModelRelations(DiagramControl &) override
    {
        if (fail)
            throw std::runtime_error("disk full");
    }
    void OfferProcessOwnership() override {}
    bool fail = false;
    int symbolsRuns = 0;
};

} // namespace

struct ProcessPadWindow : ProcessPadFixture
{
    void SetUp() override
    {
        ProcessPadFixture::SetUp();
        process("Build", "Build", "Works", ".", -1);
        process("Cut", "Build", "Works");
        process("Paint", "Build", "Finishing");
        placed("Cut", 100, 100);
        placed("Paint", 300, 100);
        relation("Cut", "Paint", "Green");
        add("departments", {{"dept_title", "Works"},
                            {"recstate", "."},
                            {"intentwide", 120},
                            {"intentheight", 60},
                            {"forecolour", 255},
                            {"backcolour", 0}});
    }
    void TearDown() override
    {
        ProcessPadSaveWalks::install(nullptr);
        frmProcessModel::setDepartmentChooser({});
        setPadPrinterChooser({});
        ProcessPadFixture::TearDown();
    }
    std::unique_ptr<frmProcessModel> open(const QString &dept = "Works", const QString &top = "Build")
    {
        auto pad = std::make_unique<frmProcessModel>();
        pad->setRecord(dept, top);
        pad->Load();
        return pad;
    }
    static QStringList padTexts(frmProcessModel &pad)
    {
        QStringList out;
        for (DiagramSymbol *s : pad.pad()->symbols())
            out << s->className() + ":" + s->text();
        return out;
    }
};

TEST_F(ProcessPadWindow, OpensOnAModelAndListsItsTree)
{
    auto pad = open();
    EXPECT_EQ(padTexts(*pad),
              QStringList({"Generic Rectangle:Works", "Top Process:Build", "ownedprocess:Cut", "Process:Paint"}));
    EXPECT_EQ(pad->pad()->symbols().first()->userId(), 0);
    QTreeWidgetItem *root = pad->tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Build");
    EXPECT_EQ(root->childCount(), 6);
    EXPECT_EQ(pad->ownerText(), "This process is owned by: \r\n\r\nWorks");
    EXPECT_EQ(session().strCurrentDept, "Works");
    EXPECT_EQ(session().strParentProcess, "Build");
    // Read-only until the save walks are installed.
    EXPECT_EQ(visibleButtons(*pad), QStringList({"cmdClear", "cmdClip", "cmdDoc", "cmdGantt", "cmdPrint", "cmdQuit",
                                                 "cmdViewMovie", "cmdZoomIn", "cmdZoomOut"}));
    EXPECT_TRUE(pad->pad()->isReadOnly());
}

TEST_F(ProcessPadWindow, ToolbarByEditRightAndModules)
{
    FakeWalks walks;
    ProcessPadSaveWalks::install(&walks);
    auto pad = open();
    const QStringList editing = {"cmdClear",     "cmdClip",      "cmdCustomer", "cmdDoc",      "cmdEconomic",
                                 "cmdEffective", "cmdEfficient", "cmdEvolve",   "cmdGantt",    "cmdLaneOwner",
                                 "cmdPrint",     "cmdProcess2",  "cmdQuit",     "cmdResource", "cmdSave",
                                 "cmdSpare1",    "cmdSpare2",    "cmdSupplier", "cmdSwimLane", "cmdText",
                                 "cmdViewMovie", "cmdZoomIn",    "cmdZoomOut"};
    EXPECT_EQ(visibleButtons(*pad), editing);
    for (const char *library :
         {"halvernTNStakeholder.dll", "halverntnisit.dll", "halverntnstores.dll", "halvernSoftMeasures.dll"})
        program.addFile(library);
    pad->SetToolbarByMode();
    QStringList all = editing;
    all << "cmdDashboard"
        << "cmdISIT"
        << "cmdLeanAnalysis"
        << "cmdStakeholder"
        << "cmdStore";
    all.sort();
    EXPECT_EQ(visibleButtons(*pad), all);
}

TEST_F(ProcessPadWindow, LayersAreRememberedExactlyAndSwitchTheDrawing)
{
    add("customer", {{"customer", "Acme"}, {"recstate", "."}});
    add("process_customer",
        {{"parent_process", "Build"}, {"customer", "Acme"}, {"coord_x", 10}, {"coord_y", 20}, {"recstate", "."}});
    relation("Acme", "Cut");
    Settings::setValue("Process", "StakeholderOn", " True");
    Settings::setValue("Process", "ResourceOn", "true");
    const QStringList before = modelDump();
    auto pad = open();
    EXPECT_FALSE(pad->layerBox(ProcessLayer::Stakeholders)->isChecked());
    EXPECT_FALSE(pad->layerBox(ProcessLayer::Resources)->isChecked());
    EXPECT_EQ(pad->layerButton(ProcessLayer::Resources)->stateColour(), 255);
    EXPECT_TRUE(pad->layerBox(ProcessLayer::Customers)->isChecked());
    const int symbols = pad->pad()->symbolCount();
    const int links = pad->pad()->linkCount();

    QTest::mouseClick(pad->layerButton(ProcessLayer::Customers), Qt::LeftButton);
    EXPECT_EQ(pad->layerButton(ProcessLayer::Customers)->stateColour(), 255);
    EXPECT_EQ(pad->pad()->symbolCount(), symbols - 1);
    EXPECT_EQ(pad->pad()->linkCount(), links - 1);
    QTest::mouseClick(pad->layerButton(ProcessLayer::Customers), Qt::LeftButton);
    EXPECT_EQ(pad->layerButton(ProcessLayer::Customers)->stateColour(), 0);
    EXPECT_EQ(pad->pad()->symbolCount(), symbols);
    EXPECT_EQ(pad->pad()->linkCount(), links);
    EXPECT_EQ(modelDump(), before);

    QTest::mouseClick(pad->layerButton(ProcessLayer::Text), Qt::LeftButton);
    pad->close();
    EXPECT_EQ(Settings::value("Process", "TextOn"), "False");
    EXPECT_EQ(Settings::value("Process", "ResourceOn"), "False");
    EXPECT_EQ(Settings::value("Process", "CustomerOn"), "True");
    EXPECT_EQ(Settings::value("Data", "ShowProcessText"), "False");
    EXPECT_EQ(session().strParentProcess, "Global");
}

TEST_F(ProcessPadWindow, SymbolButtonsPlaceBySelectionWithFreshKeys)
{
    add("tblprocess_or",
        {{"process_name", "Build"}, {"or_title", "Old choice"}, {"or_name", "OR20"}, {"recstate", "D"}});
    add("tblSwimLane", {{"parent_process", "Build"}, {"lanestartname", "2lanestart"}, {"laneendname", "x"}});
    auto pad = open();
    DiagramControl *c = pad->pad();
    pad->drawing().lngUserID = 9;
    c->deselectAll();
    pad->placeSymbol("cmdResource");
    DiagramSymbol *resource = c->symbols().last();
    EXPECT_EQ(
        QString("%1 %2,%3 %4").arg(resource->text()).arg(resource->left()).arg(resource->top()).arg(resource->userId()),
        "Resource 1,1 10");
    // Store, IS/IT and Doc need one selected symbol, but use a number all the same.
    pad->placeSymbol("cmdDoc");
    EXPECT_EQ(c->symbols().last(), resource);
    resource->setSelected(true);
    pad->placeSymbol("cmdCustomer");
    DiagramSymbol *customer = c->symbols().last();
    EXPECT_EQ(QString("%1,%2 %3").arg(customer->left()).arg(customer->top()).arg(customer->userId()), "1,81 12");
    // A text 160 below the resource would cover Cut: it goes to the nearest free place below.
    pad->placeSymbol("cmdText");
    EXPECT_EQ(c->symbols().last()->bounds().topLeft(), QPoint(1, 261));
    EXPECT_EQ(c->symbols().last()->userName(), "13");
    // A decision key the model already holds (also marked "D") is not taken again.
    pad->drawing().lngUserID = 9;
    pad->placeSymbol("cmdGantt");
    EXPECT_EQ(c->symbols().last()->userName(), "OR21");
    EXPECT_EQ(c->symbols().last()->userId(), 21);
    pad->drawing().lngUserID = 9;
    c->deselectAll();
    pad->placeSymbol("cmdGantt");
    EXPECT_EQ(c->symbols().last()->userName(), "OR22");

    // Swim lanes take the first start name the Top Process lacks.
    pad->drawing().lngUserID = 1;
    c->deselectAll();
    pad->cmdSwimLane();
    const QList<DiagramSymbol *> all = c->symbols();
    EXPECT_EQ(all.at(all.size() - 2)->userName(), "3lanestart");
    EXPECT_EQ(all.last()->userName(), "5laneend");
    EXPECT_EQ(c->links().last()->userName(), "8swimlane");
    EXPECT_FALSE(pad->button("cmdSwimLane")->isEnabled());
    EXPECT_EQ(msgs.lastText(),
              "You must position your swim lane, and then save the model before you can add another lane!");
}

TEST_F(ProcessPadWindow, EmptyPadDeptFlowAndNoTopProcess)
{
    frmProcessModel::setDepartmentChooser([](QWidget *) { return QString(); });
    frmProcessModel pad;
    pad.Load();
    EXPECT_EQ(pad.pad()->symbolCount(), 0);
    EXPECT_FALSE(pad.button("cmdDept")->isHidden());
    EXPECT_TRUE(pad.button("cmdClear")->isHidden());
    // The picker closed without a choice changes nothing.
    pad.cmdDept();
    EXPECT_EQ(pad.pad()->symbolCount(), 0);

    frmProcessModel::setDepartmentChooser([](QWidget *) { return QString("works"); });
    pad.cmdDept();
    ASSERT_EQ(padTexts(pad), QStringList({"Generic Rectangle:Works", "Top Process:Top Process"}));
    DiagramSymbol *box = pad.pad()->symbols().first();
    EXPECT_EQ(QString("%1 %2x%3 %4,%5")
                  .arg(box->userId())
                  .arg(box->width())
                  .arg(box->height())
                  .arg(box->left())
                  .arg(box->top()),
              "0 120x60 360,160");
    EXPECT_EQ(box->textColor(), 255);
    EXPECT_FALSE(box->hasBackColor());
    EXPECT_EQ(pad.pad()->linkCount(), 1);
    EXPECT_TRUE(pad.button("cmdDept")->isHidden());

    // A department and no Top Process: the message, the start state and the department choice.
    frmProcessModel::setDepartmentChooser([](QWidget *) { return QString(); });
    frmProcessModel second;
    second.setRecord("Works", QString());
    second.Load();
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_TRUE(msgs.lastText().startsWith("You have not selected or created a Top Process!  The drawing pad"));
    EXPECT_EQ(second.pad()->symbolCount(), 0);
    EXPECT_FALSE(second.button("cmdDept")->isHidden());
}

TEST_F(ProcessPadWindow, TwoPadsPutTheirOwnModelBackOnActivation)
{
    process("Ship", "Ship", "Works", ".", -1);
    auto first = open();
    auto second = open("Works", "Ship");
    EXPECT_EQ(session().strParentProcess, "Ship");
    first->onActivated();
    EXPECT_EQ(session().strParentProcess, "Build");
    EXPECT_EQ(first->windowTitle(), "Process Model : Build");
    second->close();
    EXPECT_EQ(session().strParentProcess, "Global");
    first->onActivated();
    EXPECT_EQ(session().strCurrentDept, "Works");
}

// The activation walk takes the last department box met before the Top Process, and stops once
// it has met both: a box drawn after them does not count.
TEST_F(ProcessPadWindow, ActivationTakesTheLastDepartmentBoxBeforeTheTopProcess)
{
    auto pad = open();
    pad->pad()->clear();
    int id = 1;
    for (const auto &[className, text] : {std::pair{"Generic Rectangle", "Works"},
                                          {"Generic Rectangle", "Stores"},
                                          {"Top Process", "Build"},
                                          {"Generic Rectangle", "Late"}}) {
        DiagramSymbolDef def;
        def.className = QString::fromLatin1(className);
        def.text = def.userName = QString::fromLatin1(text);
        def.userId = id;
        def.left = 100 * id++;
        def.top = 50;
        def.width = 80;
        def.height = 40;
        pad->pad()->addSymbol(def);
    }
    pad->onActivated();
    EXPECT_EQ(session().strCurrentDept, "Stores");
    EXPECT_EQ(session().strParentProcess, "Build");
}

// Activation hides the main window's Swim Lane Notes item; the pad's own focus events show it.
TEST_F(ProcessPadWindow, FocusOnThePadOffersTheSwimLaneNotesItem)
{
    QWidget mainWindow;
    auto *item = new QAction(&mainWindow);
    item->setObjectName("mnuDeptSwimLane");
    auto pad = open();
    for (QEvent::Type focus : {QEvent::FocusIn, QEvent::FocusOut}) {
        pad->onActivated();
        EXPECT_FALSE(item->isVisible() || item->isEnabled());
        QFocusEvent event(focus);
        QCoreApplication::sendEvent(pad.get(), &event);
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << focus;
    }
}

TEST_F(ProcessPadWindow, BeforeAndAfterLists)
{
    process("Ship", "Ship", "Works", ".", -1);
    process("Gone", "Gone", "Works", "D");
    relation("Build", "Ship", QVariant(), "D", "Other");
    relation("Build", "Gone");
    relation("Build", "Acme");
    relation("Ship", "Build");
    auto pad = open();
    QComboBox *after = pad->comesAfter();
    QStringList items;
    for (int i = 0; i < after->count(); ++i)
        items << after->itemText(i);
    EXPECT_EQ(items, QStringList({"After Build", "Ship"}));
    EXPECT_EQ(pad->happensBefore()->itemText(1), "Ship");

    // The first entry names the model shown: nothing happens.
    pad->chooseListEntry(after, 0);
    EXPECT_TRUE(msgs.seen().isEmpty());
    msgs.answer(AnswerNo);
    pad->chooseListEntry(after, 1);
    EXPECT_EQ(session().strParentProcess, "Build");
    msgs.answer(AnswerYes);
    pad->chooseListEntry(after, 1);
    EXPECT_EQ(msgs.lastText(), "Do you want to view the model of Ship?");
    EXPECT_EQ(session().strParentProcess, "Ship");
    EXPECT_EQ(padTexts(*pad).mid(0, 2), QStringList({"Generic Rectangle:Works", "Top Process:Ship"}));
}

TEST_F(ProcessPadWindow, SaveRefusalsAndRollback)
{
    FakeWalks walks;
    ProcessPadSaveWalks::install(&walks);
    auto pad = open();
    const QStringList before = modelDump();
    DiagramSymbol *box = pad->pad()->symbols().first();

    box->setText("Department");
    pad->cmdSave();
    EXPECT_EQ(msgs.lastText(), "You MUST select a Department before generating a process model!");
    box->setText("General Dept");
    pad->cmdSave();
    EXPECT_EQ(msgs.lastText(), "The term GENERAL DEPT is a Travonel protected phrase, this data will not be saved!");
    EXPECT_EQ(walks.symbolsRuns, 0);
    EXPECT_EQ(modelDump(), before);

    // A walk that fails leaves nothing of the save and keeps the drawing.
    box->setText("Works");
    walks.fail = true;
    const int drawn = pad->pad()->symbolCount();
    pad->cmdSave();
    EXPECT_TRUE(msgs.lastText().startsWith("The process model could not be saved"));
    EXPECT_EQ(modelDump(), before);
    EXPECT_EQ(pad->pad()->symbolCount(), drawn);

    walks.fail = false;
    pad->cmdSave();
    EXPECT_EQ(count("SELECT count(*) FROM diagramnotes WHERE Notes = 'saved'"), 1);
    EXPECT_EQ(padTexts(*pad).mid(0, 2), QStringList({"Generic Rectangle:Works", "Top Process:Build"}));
}

TEST_F(ProcessPadWindow, ClearZoomAndPrintToPdf)
{
    auto pad = open();
    const QString pdf = folder.filePath("model.pdf");
    setPadPrinterChooser(pdfPrinterTo(pdf));
    pad->printCommand();
    EXPECT_GT(QFile(pdf).size(), 1000);
    setPadPrinterChooser(pdfPrinterTo("/no/such/folder/model.pdf"));
    pad->printCommand();
    // The folder has gone: the print says so.
    EXPECT_EQ(msgs.lastText(), "The drawing was not printed: the file \"/no/such/folder/model.pdf\" could not be "
                               "written: No such file or directory.");

    QGuiApplication::clipboard()->clear();
    pad->screenShot();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    const int level = pad->pad()->zoomLevel();
    pad->zoomIn();
    EXPECT_EQ(pad->pad()->zoomLevel(), level + 1);
    pad->zoomOut();
    EXPECT_EQ(pad->pad()->zoomLevel(), level);

    pad->layerBox(ProcessLayer::Suppliers)->setChecked(false);
    pad->cmdClear();
    EXPECT_EQ(pad->pad()->symbolCount(), 0);
    EXPECT_EQ(pad->drawing().lngUserID, 1);
    EXPECT_EQ(pad->comesAfter()->count(), 0);
    EXPECT_TRUE(pad->layerBox(ProcessLayer::Suppliers)->isChecked());
    EXPECT_FALSE(pad->button("cmdDept")->isHidden());
}

// The sample model from the main window: Ctrl+P opens empty pads, the process pop-up's Process
// Model draws Production's model in its strand colours, and the file stays as it was.
using ProcessPadSample = SampleWindowFixture;

TEST_F(ProcessPadSample, MenusOpenPadsAndDrawingLeavesTheFileUnchanged)
{
    const QStringList before = dumpModel(*session().dbModel);

    QAction *padItem = menus->action("mnuProcessPad");
    EXPECT_EQ(padItem->shortcut(), QKeySequence("Ctrl+P"));
    padItem->trigger();
    padItem->trigger();
    EXPECT_EQ(area->subWindowList().size(), 2);
    auto *empty = child<frmProcessModel>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->pad()->symbolCount(), 0);

    RecordHandle &rs = session().rsProcess;
    rs.setIndex("process_name");
    rs.moveFirst();
    rs.seek("=", "Make and Deliver Garden Furniture");
    ASSERT_FALSE(rs.noMatch());
    session().strCurrentDept = "Production";
    menus->action("mnuProcessModel")->trigger();
    frmProcessModel *model = nullptr;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        auto *p = qobject_cast<frmProcessModel *>(sub->widget());
        if (p && p->pad()->symbolCount() > 0)
            model = p;
    }
    ASSERT_NE(model, nullptr);
    QStringList classes;
    for (DiagramLink *l : model->pad()->links())
        classes << l->className();
    EXPECT_TRUE(classes.contains("Red Relationship"));
    EXPECT_TRUE(classes.contains("Green Relationship"));
    EXPECT_GT(model->pad()->symbolCount(), 20);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    // The Before and After lists show the process's whole name.
    QCoreApplication::processEvents();
    for (const char *name : {"cboHappensBefore", "cboComesAfter"}) {
        auto *box = model->findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->currentText().endsWith("Make and Deliver Garden Furniture")) << name;
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                         box);
        EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->currentText())) << name;
    }
    for (QMdiSubWindow *sub : area->subWindowList())
        sub->close();
    EXPECT_EQ(dumpModel(*session().dbModel), before);
}

// Each process model of the sample saved with nothing changed: no row is added or deleted and no
// key changes (only record states may); the pad draws each link once.
TEST_F(ProcessPadSample, UnchangedSavesOfEveryModelAddAndDeleteNothing)
{
    Database &db = *session().dbModel;
    const QStringList before = rowsAndKeys(db);
    const QList<QVariantList> models = db.rows(
        "SELECT DISTINCT dept_title, parent_process FROM dept_process ORDER BY dept_title, parent_process");
    ASSERT_GE(models.size(), 3);
    for (const QVariantList &m : models) {
        const QString dept = m.at(0).toString();
        const QString top = m.at(1).toString();
        SCOPED_TRACE((dept + " / " + top).toStdString());
        frmProcessModel pad;
        pad.setRecord(dept, top);
        pad.Load();
        QSet<std::pair<quintptr, quintptr>> joined;
        for (DiagramLink *l : pad.pad()->links()) {
            const auto a = quintptr(l->source());
            const auto b = quintptr(l->destination());
            const std::pair<quintptr, quintptr> ends{std::min(a, b), std::max(a, b)};
            EXPECT_FALSE(joined.contains(ends))
                << (l->source()->text() + " - " + l->destination()->text()).toStdString();
            joined.insert(ends);
        }
        // The department's box, drawn at its stored size and colours, is drawn so again after the save.
        const auto deptBox = [&pad] {
            for (const DiagramSymbol *s : pad.pad()->symbols()) {
                if (s->className() == ProcessClass::Department)
                    return QStringLiteral("%1 %2x%3 %4")
                        .arg(s->text())
                        .arg(s->width())
                        .arg(s->height())
                        .arg(s->backColor());
            }
            return QString();
        };
        const QString boxBefore = deptBox();
        const auto stored = ProcessPadStore::department(dept);
        ASSERT_TRUE(stored.has_value());
        if (stored->width) {
            EXPECT_TRUE(boxBefore.contains(QStringLiteral(" %1x").arg(int(*stored->width)))) << qPrintable(boxBefore);
        }
        // Only another department's model asks to take the Top Process over; declined.
        msgs.clear();
        msgs.setDefaultAnswer(AnswerNo);
        pad.cmdSave();
        EXPECT_EQ(deptBox(), boxBefore);
        for (const SeenMessage &m : msgs.seen())
            EXPECT_TRUE(m.text.startsWith("Do you want " + dept + " to take responsibility")) << m.text.toStdString();
        EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
    }
}

// Another department's model of a Top Process: the save asks whether the department takes it
// over with the model unlocked, so another copy saves while the question is open; the answer is
// then written, and the other copy's change is kept.
TEST_F(ProcessPadSample, TheOwnershipQuestionIsAskedWithTheModelUnlocked)
{
    const auto restore = qScopeGuard([this] { MessageSeam::install(&msgs); });
    Database &db = *session().dbModel;
    const QString top = "Make and Deliver Garden Furniture";
    frmProcessModel pad;
    pad.setRecord("Workshop Joinery", top);
    pad.Load();
    OtherCopyWritesWhileAsked asked(db.path(),
                                    "UPDATE objectives SET recstate = 'E' WHERE objective_name = 'Develop Our People'");
    asked.setDefaultAnswer(AnswerYes);
    pad.cmdSave();
    ASSERT_EQ(asked.seen().size(), 1);
    EXPECT_EQ(asked.seen().first().text, "Do you want Workshop Joinery to take responsibility for " + top + "?");
    EXPECT_EQ(asked.written, QList<bool>{true});
    EXPECT_EQ(asked.lockedHere, QList<bool>{false});
    EXPECT_EQ(db.scalar("SELECT dept_title FROM process WHERE process_name = ?", {top}).toString(), "Workshop Joinery");
    EXPECT_EQ(db.scalar("SELECT recstate FROM objectives WHERE objective_name = 'Develop Our People'").toString(), "E");
}

// A rename the model refuses, of the Top Process or of a process on it, is told once and leaves
// the model as it was: no placement, link or decomposed mark under the other record's name.
TEST_F(ProcessPadSample, RefusedRenamesLeaveTheModelAsItWas)
{
    Database &db = *session().dbModel;
    const QString top = "Make and Deliver Garden Furniture";
    for (const auto &[drawn, taken] :
         QList<std::pair<QString, QString>>{{top, "Design New Product Range"}, {"Inspect and Pack", "Raise Invoice"}}) {
        SCOPED_TRACE(drawn.toStdString());
        frmProcessModel pad;
        pad.setRecord("Production", top);
        pad.Load();
        // Saved once unchanged, so that only the rename could change anything.
        pad.cmdSave();
        const QStringList before = rowsAndKeys(db);
        DiagramSymbol *renamed = nullptr;
        for (DiagramSymbol *s : pad.pad()->symbols()) {
            if (s->text() == drawn)
                renamed = s;
        }
        ASSERT_NE(renamed, nullptr);
        renamed->setText(taken);
        msgs.clear();
        pad.cmdSave();
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_EQ(msgs.lastText(), taken + " already exists in your model!");
        EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
        // Drawn again as stored.
        bool shown = false;
        for (DiagramSymbol *s : pad.pad()->symbols())
            shown = shown || s->text() == drawn;
        EXPECT_TRUE(shown);
    }
}

// The walk a user takes on the sample model: an empty pad reaches Production's model of "Make and
// Deliver Garden Furniture" by Dept and a right-click pick; a process, KPI, customer, decision,
// lane and note are added, named, linked and saved, and a fresh pad draws them as they were left;
// a strand style shows after the next save; deletes reach the model after their questions.
TEST_F(ProcessPadSample, AddNameLinkSaveStyleAndDeleteOnProductionsModel)
{
    const QString top = "Make and Deliver Garden Furniture";
    const auto choosers = productionsModelChosen();
    QStringList popped;
    setPopupHandler([&](QMenu *menu, QWidget *) { popped << menu->objectName(); });
    Database &db = *session().dbModel;
    const auto rows = [&](const QString &sql) {
        QStringList out;
        for (const QVariantList &r : db.rows(sql, {top})) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    };

    menus->action("mnuProcessPad")->trigger();
    frmProcessModel *pad = child<frmProcessModel>();
    ASSERT_NE(pad, nullptr);
    DiagramControl *c = pad->pad();
    const auto on = [&](const QString &text) -> DiagramSymbol * {
        for (DiagramSymbol *s : c->symbols()) {
            if (s->text() == text)
                return s;
        }
        return nullptr;
    };
    const auto select = [&](DiagramSymbol *s) {
        c->deselectAll();
        s->setSelected(true);
    };
    pad->button("cmdDept")->click();
    select(on("Top Process"));
    pad->symbolClicked(on("Top Process"), DiagramRightButton);
    EXPECT_EQ(pad->windowTitle(), "Process Model: " + top);
    ASSERT_NE(on("Inspect and Pack"), nullptr);

    // Each new symbol from its button, named and put in its place.
    const auto place = [&](const char *button, const QString &name, int left, int topEdge) {
        c->deselectAll();
        pad->button(button)->click();
        DiagramSymbol *s = c->symbols().last();
        s->setText(name);
        s->moveTo(left, topEdge);
        return s;
    };
    DiagramSymbol *process = place("cmdProcess2", "Oil and Wax Finish", 500, 760);
    DiagramSymbol *kpi = place("cmdEfficient", "Finish Defects per Batch", 500, 900);
    DiagramSymbol *customer = place("cmdCustomer", "Riverside Garden Rooms", 700, 900);
    DiagramSymbol *decision = place("cmdGantt", "Rework needed?", 640, 760);
    place("cmdLaneOwner", "Finishing Crew", 40, 700);
    place("cmdText", "Oil needs a day to dry.", 300, 900);
    c->deselectAll();
    pad->cmdSwimLane();
    const auto link = [&](DiagramSymbol *from, DiagramSymbol *to) {
        DiagramLinkDef def;
        def.className = "Generic Relation";
        def.source.symbol = from;
        def.destination.symbol = to;
        ASSERT_NE(c->addLink(def), nullptr);
    };
    link(on("Assemble and Finish Furniture"), process);
    link(process, decision);
    link(decision, on("Inspect and Pack"));
    link(kpi, process);
    link(customer, process);
    const QStringList added{"Oil and Wax Finish", "Finish Defects per Batch", "Riverside Garden Rooms",
                            "Rework needed?",     "Finishing Crew",           "Oil needs a day to dry."};
    // What the user placed: a process of the pad's department is drawn as "ownedprocess", lane
    // points carry the lane's name, and a customer is drawn once per process it serves.
    const auto drawn = [&] {
        QStringList out;
        for (DiagramSymbol *s : c->symbols()) {
            const QString cls = s->className() == "ownedprocess" ? "Process" : s->className();
            if (cls.startsWith("lane") && cls != "laneowner")
                out << QString("%1 %2,%3").arg(cls).arg(s->left()).arg(s->top());
            else if (added.contains(s->text()))
                out << QString("%1 %2 %3,%4").arg(cls, s->text()).arg(s->left()).arg(s->top());
        }
        for (DiagramLink *l : c->links()) {
            if (added.contains(l->source()->text()) || added.contains(l->destination()->text()))
                out << l->className() + " " + l->source()->text() + ">" + l->destination()->text();
        }
        out.sort();
        out.removeDuplicates();
        return out;
    };
    const QStringList left = drawn();
    const QString decisionKey = decision->userName();
    msgs.clear();
    pad->button("cmdSave")->click();
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    EXPECT_FALSE(pad->hasUnsavedChanges());

    EXPECT_EQ(rows("SELECT process_name, parent_process, dept_title, recstate FROM process WHERE process_name = "
                   "'Oil and Wax Finish' AND parent_process = ?"),
              QStringList{"Oil and Wax Finish|" + top + "|Production|A"});
    EXPECT_EQ(rows("SELECT source_entity, dest_entity, recstate FROM process_relations WHERE parent_process = ? AND "
                   "recstate = 'A' AND (dest_entity LIKE 'O%' OR source_entity LIKE 'O%') ORDER BY source_entity"),
              QStringList({"Assemble and Finish Furniture|Oil and Wax Finish|A",
                           "Finish Defects per Batch|Oil and Wax Finish|A", decisionKey + "|Inspect and Pack|A",
                           "Oil and Wax Finish|" + decisionKey + "|A", "Riverside Garden Rooms|Oil and Wax Finish|A"}));
    EXPECT_EQ(rows("SELECT process_name, Name FROM process_kpi WHERE parent_process = ? AND recstate = 'A'"),
              QStringList{"Oil and Wax Finish|Finish Defects per Batch"});
    EXPECT_EQ(rows("SELECT process_name, customer FROM process_customer WHERE parent_process = ? AND recstate = 'A' "
                   "ORDER BY process_name"),
              QStringList({top + "|Riverside Garden Rooms", "Oil and Wax Finish|Riverside Garden Rooms"}));
    EXPECT_EQ(rows("SELECT or_title FROM tblprocess_or WHERE process_name = ?"), QStringList{"Rework needed?"});
    EXPECT_EQ(rows("SELECT laneowner FROM tblSwimLaneOwner WHERE parent_process = ?"), QStringList{"Finishing Crew"});
    EXPECT_EQ(rows("SELECT count(*) FROM tblSwimLane WHERE parent_process = ?"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT Notes FROM diagramnotes WHERE diagram = ? AND Notes LIKE 'Oil%'"),
              QStringList{"Oil needs a day to dry."});
    // Audit rows as the savers write them.
    for (const auto &[operation, key] :
         QList<std::pair<QString, QString>>{{"Add", "Oil and Wax Finish"},
                                            {"Add", "Production Oil and Wax Finish"},
                                            {"Add", "Finish Defects per Batch"},
                                            {"Add", "Oil and Wax Finish Finish Defects per Batch"},
                                            {"Add", "Riverside Garden Rooms"},
                                            {"Add", "Assemble and Finish Furniture Oil and Wax Finish"}})
        EXPECT_EQ(audited(operation, key), 1) << key.toStdString();

    // A fresh pad on the model draws what was left.
    for (QMdiSubWindow *sub : area->subWindowList())
        sub->close();
    frmProcessModel again;
    again.setRecord("Production", top);
    again.Load();
    pad = &again;
    c = again.pad();
    EXPECT_EQ(drawn(), left);

    // A strand style is stored at once and shows after the next save.
    for (DiagramLink *l : c->links()) {
        if (l->source()->text() == "Assemble and Finish Furniture" && l->destination()->text() == "Oil and Wax Finish")
            again.linkClicked(l, DiagramRightButton);
    }
    EXPECT_EQ(popped, QStringList{"mnuProcessLinkS"});
    menus->action("mnuProcessLinkBlueStrand")->trigger();
    EXPECT_EQ(msgs.lastText(), "Strand change will be displayed after you save the model!");
    EXPECT_EQ(audited("Change strand Blue", "Assemble and Finish Furniture Oil and Wax Finish"), 1);
    const auto strandOf = [&] {
        for (DiagramLink *l : c->links()) {
            if (l->destination()->text() == "Oil and Wax Finish"
                && l->source()->text() == "Assemble and Finish Furniture")
                return l->className();
        }
        return QString();
    };
    EXPECT_EQ(strandOf(), "Generic Relation");
    again.cmdSave();
    EXPECT_EQ(strandOf(), "Blue Relationship");

    // Deletes: the KPI leaves the model at once; the process after its questions, a No keeping all.
    select(on("Finish Defects per Batch"));
    EXPECT_TRUE(c->removeSymbol(on("Finish Defects per Batch"), DiagramNotify::Events));
    EXPECT_TRUE(rows("SELECT Name FROM process_kpi WHERE parent_process = ? AND Name = 'Finish Defects per Batch' AND "
                     "recstate <> 'D'")
                    .isEmpty());
    const QStringList before = dumpModel(db);
    select(on("Oil and Wax Finish"));
    msgs.answer(AnswerNo);
    EXPECT_FALSE(c->removeSymbol(on("Oil and Wax Finish"), DiagramNotify::Events));
    EXPECT_EQ(dumpModel(db), before);
    select(on("Oil and Wax Finish"));
    msgs.answer(AnswerYes);
    msgs.answer(AnswerNo);
    EXPECT_TRUE(c->removeSymbol(on("Oil and Wax Finish"), DiagramNotify::Events));
    EXPECT_EQ(msgs.lastText(), "Do you want to delete Oil and Wax Finish from the process catalogue?");
    // Kept in the catalogue, gone from Production's model.
    EXPECT_EQ(rows("SELECT count(*) FROM process WHERE process_name = 'Oil and Wax Finish' AND parent_process = ?"),
              QStringList{"1"});
    EXPECT_EQ(rows("SELECT count(*) FROM dept_process WHERE process_name = 'Oil and Wax Finish' AND parent_process = ? "
                   "AND recstate <> 'D'"),
              QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM process_relations WHERE parent_process = ? AND (source_entity = 'Oil and Wax "
                   "Finish' OR dest_entity = 'Oil and Wax Finish') AND recstate <> 'D'"),
              QStringList{"0"});
    EXPECT_GT(db.scalar("SELECT count(*) FROM tblAuditTrail WHERE operation = 'FlagDel'").toInt(), 0);
}

} // namespace zerv::test

namespace zerv::test {

// A pad from the menu opens at the drawing's origin. A process the user drags past its left edge
// stops at the edge and is saved with its link; one that still stands left of the edge (drawn
// there by the program) is passed over with its links, and the user is told which.
namespace {

// Every row of a query, its cells joined: the rows as the file holds them.
QStringList heldRows(Database &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    for (const QVariantList &r : db.rows(sql, params)) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join('|');
    }
    return out;
}

} // namespace

// A row another copy changes after the pad drew it; ?1 (or ?) is the Top Process.
struct LeftCase
{
    const char *name;
    const char *theirs;   // the other copy's statement
    const char *held;     // the rows it touched, as the file holds them
    const char *dragged;  // the symbol this user drags
    const char *reported; // what the save says it left
};

// The pad opened from its menu and brought by Dept and a right-click on the top process to
// Production's model of "Make and Deliver Garden Furniture", as a user reaches it.
struct ProductionsPad : ProcessPadSample
{
    const QString top = "Make and Deliver Garden Furniture";
    frmProcessModel *pad = nullptr;
    DiagramControl *c = nullptr;

    void open()
    {
        chooseProductionsModel();
        menus->action("mnuProcessPad")->trigger();
        pad = child<frmProcessModel>();
        ASSERT_NE(pad, nullptr);
        c = pad->pad();
        pad->button("cmdDept")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(c->horizontalOrigin(), 0);
        EXPECT_EQ(c->verticalOrigin(), 0);
        c->deselectAll();
        on("Top Process")->setSelected(true);
        pad->symbolClicked(on("Top Process"), DiagramRightButton);
        ASSERT_NE(on("Inspect and Pack"), nullptr);
    }
    void TearDown() override
    {
        clearProcessChoosers();
        ProcessPadSample::TearDown();
    }
    DiagramSymbol *on(const QString &text) const
    {
        for (DiagramSymbol *s : c->symbols()) {
            if (s->text() == text)
                return s;
        }
        return nullptr;
    }
    // The other copy runs the case's statement; this user drags the symbol by the mouse and saves:
    // the rows it touched stay as the other copy left them, and the save says only that it left
    // them.
    void leftAndTold(const LeftCase &k)
    {
        Database &db = *session().dbModel;
        DiagramSymbol *mine = on(k.dragged);
        ASSERT_NE(mine, nullptr);
        QStringList theirs;
        {
            Database other(db.path(), Database::OpenMode::ReadWrite);
            ASSERT_GE(other.exec(k.theirs, {top}), 1);
            theirs = heldRows(other, k.held, {top});
        }
        const QRect was = mine->bounds();
        dragSymbol(c, mine, QPoint(0, 50));
        ASSERT_NE(mine->bounds(), was);

        msgs.clear();
        msgs.setDefaultAnswer(AnswerNo);
        pad->button("cmdSave")->click();
        EXPECT_EQ(msgs.titledTexts(),
                  QStringList{"The Travonel: Another user has renamed or removed " + QString(k.reported)
                              + " since the process model was drawn: not saved."});
        EXPECT_EQ(heldRows(db, k.held, {top}), theirs);
        ASSERT_FALSE(pad->hasUnsavedChanges());
    }
    // A swim lane across Production's model, stored before the pad draws it.
    void addLane() const
    {
        session().dbModel->exec("INSERT INTO tblSwimLane (parent_process, dept_title, lanestartname, laneendname, "
                                "startx, starty, endx, endy, recstate) VALUES (?, 'Production', '1lanestart', "
                                "'1laneend', 500, 40, 500, 900, '.')",
                                {top});
    }
};

TEST_F(ProductionsPad, NothingLeftOfThePadsEdgeIsLostOrLeftDangling)
{
    open();

    // Two new processes from the button, side by side where nothing stood.
    const auto add = [&](const QString &name) {
        c->deselectAll();
        pad->button("cmdProcess2")->click();
        DiagramSymbol *s = c->symbols().last();
        s->setText(name);
        return s;
    };
    DiagramSymbol *stain = add("Stain Frames");
    DiagramSymbol *sand = add("Sand Frames");
    EXPECT_FALSE(stain->bounds().intersects(sand->bounds()));

    // The user drags Stain Frames far past the left edge, at a height where nothing stands by the
    // edge: it stops there.
    stain->moveTo(200, 650);
    dragSymbol(c, stain, QPoint(-600, 0), 4);
    EXPECT_EQ(stain->left(), DiagramControl::PlaceEdge);
    // Sand Frames stands beyond the edge as a program might draw it.
    sand->moveTo(-40, 900);
    const auto link = [&](DiagramSymbol *from, DiagramSymbol *to) {
        DiagramLinkDef def;
        def.className = "Generic Relation";
        def.source.symbol = from;
        def.destination.symbol = to;
        ASSERT_NE(c->addLink(def), nullptr);
    };
    link(stain, on("Inspect and Pack"));
    link(sand, stain);
    link(sand, on("Inspect and Pack"));

    msgs.clear();
    pad->button("cmdSave")->click();
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "Symbols left of the pad's edge (Sand Frames) were not saved, nor their links: move "
                               "them onto the pad first.");
    Database &db = *session().dbModel;
    EXPECT_EQ(db.scalar("SELECT coord_x FROM dept_process WHERE process_name = 'Stain Frames' AND parent_process = ?",
                        {top})
                  .toInt(),
              DiagramControl::PlaceEdge);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM process_relations WHERE parent_process = ? AND source_entity = 'Stain "
                        "Frames' AND dest_entity = 'Inspect and Pack'",
                        {top})
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM process WHERE process_name = 'Sand Frames'").toInt(), 0);
    // No link row names an end the save did not keep.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM process_relations WHERE source_entity = 'Sand Frames' OR dest_entity = "
                        "'Sand Frames'")
                  .toInt(),
              0);
}

// A KPI (beside its status dot) and a customer (over its twins of the other sub-processes) dragged
// a little sideways stay on their row, as a resource does: what stands for the same thing never
// pushes a drop aside.
TEST_F(ProductionsPad, ASymbolDraggedOverItsOwnDotOrTwinStaysWhereItIsDropped)
{
    open();
    for (const char *text : {"Warranty Returns Rate", "Greenacre Garden Centres", "Delivery Driver"}) {
        SCOPED_TRACE(text);
        // The one on top of its twins, which the mouse takes.
        DiagramSymbol *s = c->findSymbolsByTrimmedText(text).value(c->findSymbolsByTrimmedText(text).size() - 1);
        ASSERT_NE(s, nullptr);
        const QPoint before = s->bounds().topLeft();
        c->deselectAll();
        dragSymbol(c, s, QPoint(30, 0));
        EXPECT_EQ(s->top(), before.y());
        EXPECT_GT(s->left(), before.x());
        EXPECT_LT(s->left(), before.x() + 80);
    }
}

// Two users: Production's model is drawn; another copy moves a process, a KPI, a customer and a
// note and saves. This user drags Plan Production Run by the mouse and saves without touching the
// others: they keep the other copy's places; only the one dragged is written.
TEST_F(ProductionsPad, ASaveWritesOnlyThePlacesThisUserChanged)
{
    open();
    struct Theirs
    {
        const char *text;
        const char *sql; // the other copy's move; the place then read back with the same condition
        const char *place;
    };
    const Theirs theirs[] = {
        {"Inspect and Pack", "UPDATE dept_process SET coord_x = 900, coord_y = 700 WHERE process_name = ?",
         "SELECT coord_x || ',' || coord_y FROM dept_process WHERE process_name = ?"},
        {"Warranty Returns Rate", "UPDATE process_kpi SET coord_x = 900, coord_y = 700 WHERE Name = ?",
         "SELECT coord_x || ',' || coord_y FROM process_kpi WHERE Name = ?"},
        {"Greenacre Garden Centres", "UPDATE process_customer SET coord_x = 900, coord_y = 700 WHERE customer = ?",
         "SELECT group_concat(DISTINCT coord_x || ',' || coord_y) FROM process_customer WHERE customer = ?"},
        {"Orders are batched into one production run every Monday.",
         "UPDATE diagramnotes SET coordx = 900, coordy = 700 WHERE Notes = ?",
         "SELECT coordx || ',' || coordy FROM diagramnotes WHERE Notes = ?"},
    };
    for (const Theirs &t : theirs)
        ASSERT_NE(on(t.text), nullptr) << t.text;
    Database &db = *session().dbModel;
    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        for (const Theirs &t : theirs)
            ASSERT_GE(other.exec(t.sql, {t.text}), 1) << t.text;
    }
    DiagramSymbol *mine = on("Plan Production Run");
    ASSERT_NE(mine, nullptr);
    dragSymbol(c, mine, QPoint(0, 90));
    const QString moved = QString("%1,%2").arg(mine->left()).arg(mine->top());
    ASSERT_NE(moved, "220,560");

    msgs.clear();
    msgs.setDefaultAnswer(AnswerNo);
    pad->button("cmdSave")->click();
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    for (const Theirs &t : theirs)
        EXPECT_EQ(db.scalar(t.place, {t.text}).toString(), "900,700") << t.text;
    EXPECT_EQ(db.scalar("SELECT coord_x || ',' || coord_y FROM dept_process WHERE process_name = 'Plan Production Run' "
                        "AND dept_title = 'Production'")
                  .toString(),
              moved);
}

// Two users on Production's model, drawn with a swim lane. For each kind of row the pad writes,
// the other copy removes the row, marks it deleted or points it elsewhere after this pad drew it;
// this user drags a symbol by the mouse and saves: the row stays as the other copy left it (with
// its notes, lean status, duration, remarks or service texts), it is not added again as a bare row
// nor revived, and the user is told which was left. The pad then shows the model as it is.
TEST_F(ProductionsPad, RowsAnotherUserRemovedOrMarkedDeletedAreLeftAndTold)
{
    addLane();
    open();
    const LeftCase cases[] = {
        {"a link with its details removed",
         "DELETE FROM process_relations WHERE parent_process = ? AND source_entity = 'Take Customer Order' AND "
         "dest_entity = 'Plan Production Run'",
         "SELECT * FROM process_relations WHERE parent_process = ? AND source_entity = 'Take Customer Order' AND "
         "dest_entity = 'Plan Production Run'",
         "Take Customer Order", "the link from Take Customer Order to Plan Production Run"},
        {"a link with its details marked deleted",
         "UPDATE process_relations SET recstate = 'D' WHERE parent_process = ? AND source_entity = 'Plan "
         "Production Run' AND dest_entity = 'Cut and Machine Timber'",
         "SELECT * FROM process_relations WHERE parent_process = ? AND source_entity = 'Plan Production Run'",
         "Plan Production Run", "the link from Plan Production Run to Cut and Machine Timber"},
        {"a link pointed at another process",
         "UPDATE process_relations SET dest_entity = 'Inspect and Pack', relnotes = 'Parts go straight to "
         "inspection.' WHERE parent_process = ? AND source_entity = 'Cut and Machine Timber' AND dest_entity = "
         "'Assemble and Finish Furniture'",
         "SELECT * FROM process_relations WHERE parent_process = ? AND source_entity = 'Cut and Machine Timber'",
         "Assemble and Finish Furniture", "the link from Cut and Machine Timber to Assemble and Finish Furniture"},
        {"a KPI's link marked deleted",
         "UPDATE process_kpi SET recstate = 'D' WHERE parent_process = ? AND Name = 'Warranty Returns Rate'",
         "SELECT * FROM process_kpi WHERE parent_process = ? AND Name = 'Warranty Returns Rate'",
         "Warranty Returns Rate", "the link from Warranty Returns Rate to Inspect and Pack"},
        {"a KPI's link removed",
         "DELETE FROM process_kpi WHERE parent_process = ? AND Name = 'Timber Yield per Cubic Metre'",
         "SELECT * FROM process_kpi WHERE parent_process = ? AND Name = 'Timber Yield per Cubic Metre'",
         "Plan Production Run", "the link from Timber Yield per Cubic Metre to Cut and Machine Timber"},
        {"a KPI's relation removed",
         "DELETE FROM process_relations WHERE parent_process = ? AND source_entity = 'Customer Satisfaction Score'",
         "SELECT * FROM process_relations WHERE parent_process = ? AND source_entity = 'Customer Satisfaction Score'",
         "Customer Satisfaction Score", "the link from Customer Satisfaction Score to Take Customer Order"},
        {"a resource's task removed",
         "DELETE FROM process_resource WHERE parent_process = ? AND res_desc = 'CNC Router'",
         "SELECT * FROM process_resource WHERE parent_process = ? AND res_desc = 'CNC Router'", "CNC Router",
         "the link from CNC Router to Cut and Machine Timber"},
        {"a customer's link marked deleted",
         "UPDATE process_customer SET recstate = 'D' WHERE parent_process = ? AND customer = 'Hollybank Hotels "
         "Group' AND process_name = 'Deliver to Customer'",
         "SELECT * FROM process_customer WHERE parent_process = ? AND customer = 'Hollybank Hotels Group'",
         "Inspect and Pack", "the link from Hollybank Hotels Group to Deliver to Customer"},
        {"a supplier's link removed",
         "DELETE FROM processsupplier WHERE parent_process = ? AND supplier = 'Oakwood Timber Merchants'",
         "SELECT * FROM processsupplier WHERE parent_process = ? AND supplier = 'Oakwood Timber Merchants'",
         "Oakwood Timber Merchants", "the link from Oakwood Timber Merchants to Cut and Machine Timber"},
        {"a swim lane removed", "DELETE FROM tblSwimLane WHERE parent_process = ?",
         "SELECT * FROM tblSwimLane WHERE parent_process = ?", "Inspect and Pack", "the swim lane 1lanestart"},
        {"a KPI's record removed", "DELETE FROM kpis WHERE Name = 'Orders Despatched on Time' AND ? IS NOT NULL",
         "SELECT (SELECT count(*) FROM kpis WHERE Name = 'Orders Despatched on Time'), k.* FROM process_kpi k "
         "WHERE parent_process = ? AND Name = 'Orders Despatched on Time'",
         "Orders Despatched on Time", "Orders Despatched on Time"},
        {"a placement marked deleted",
         "UPDATE dept_process SET recstate = 'D' WHERE parent_process = ? AND dept_title = 'Production' AND "
         "process_name = 'Deliver to Customer'",
         "SELECT * FROM dept_process WHERE parent_process = ? AND process_name = 'Deliver to Customer'",
         "Deliver to Customer", "Deliver to Customer"},
    };
    for (const LeftCase &k : cases) {
        SCOPED_TRACE(k.name);
        leftAndTold(k);
        if (HasFatalFailure())
            return;
    }
    // What was left is not on the pad, drawn again from the file.
    EXPECT_EQ(on("Orders Despatched on Time"), nullptr);
    EXPECT_EQ(on("Deliver to Customer"), nullptr);
    for (DiagramLink *l : c->links()) {
        EXPECT_FALSE(l->source()->text() == "Take Customer Order" && l->destination()->text() == "Plan Production Run");
        EXPECT_NE(l->className(), ProcessClass::SwimLane);
    }
}

// Two users on Production's model, drawn with a document linked to a process. For each row the
// save derives from a symbol (the department's allocation of a resource or a customer, a
// supplier's structure link, a document's register rows and list row), the other copy removes it
// or marks it deleted after this pad drew it; this user drags the symbol by the mouse and saves:
// the row stays as the other copy left it, no "Add" audit row is written, and the user is told.
TEST_F(ProductionsPad, DerivedRowsAnotherUserRemovedOrMarkedDeletedAreLeftAndTold)
{
    Database &db = *session().dbModel;
    for (const auto &[doc, process, left] : {std::tuple("Assembly Manual", "Inspect and Pack", 900),
                                             std::tuple("Delivery Checklist", "Deliver to Customer", 1000)}) {
        db.exec("INSERT INTO tblDocumentList (DocumentName, recstate) VALUES (?, '.')", {doc});
        db.exec("INSERT INTO tblDocumentRegister (LinkedTo, DocumentName, coordx, coordy, recstate) VALUES (?, ?, ?, "
                "820, '.')",
                {top, doc, left});
        db.exec("INSERT INTO tblDocumentRegister (dept_title, parent_process, LinkedTo, DocumentName, coordx, coordy, "
                "recstate) VALUES ('Production', ?, ?, ?, ?, 820, '.')",
                {top, process, doc, left});
        db.exec("INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, recstate) "
                "VALUES (?, 'Production', ?, ?, '.')",
                {top, doc, process});
    }
    open();
    const LeftCase cases[] = {
        {"an allocation of a resource removed",
         "DELETE FROM dept_resource WHERE dept_title = 'Production' AND res_desc = 'Delivery Van' AND ?1 IS NOT NULL",
         "SELECT * FROM dept_resource WHERE res_desc = 'Delivery Van' AND ?1 IS NOT NULL", "Delivery Van",
         "Production's allocation of Delivery Van"},
        {"an allocation of a resource marked deleted",
         "UPDATE dept_resource SET recstate = 'D' WHERE res_desc = 'CNC Router' AND ?1 IS NOT NULL",
         "SELECT * FROM dept_resource WHERE res_desc = 'CNC Router' AND ?1 IS NOT NULL", "CNC Router",
         "Production's allocation of CNC Router"},
        {"an allocation of a customer removed",
         "DELETE FROM dept_customer WHERE customer = 'Greenacre Garden Centres' AND ?1 IS NOT NULL",
         "SELECT * FROM dept_customer WHERE customer = 'Greenacre Garden Centres' AND ?1 IS NOT NULL",
         "Inspect and Pack", "Production's allocation of Greenacre Garden Centres"},
        {"an allocation of a customer marked deleted",
         "UPDATE dept_customer SET recstate = 'D' WHERE customer = 'Hollybank Hotels Group' AND ?1 IS NOT NULL",
         "SELECT * FROM dept_customer WHERE customer = 'Hollybank Hotels Group' AND ?1 IS NOT NULL",
         "Take Customer Order", "Production's allocation of Hollybank Hotels Group"},
        {"a supplier's structure link removed",
         "DELETE FROM tblorganisationstructure WHERE source_entity = 'Oakwood Timber Merchants' AND ?1 IS NOT NULL",
         "SELECT * FROM tblorganisationstructure WHERE source_entity = 'Oakwood Timber Merchants' AND ?1 IS NOT NULL",
         "Oakwood Timber Merchants", "the link of Oakwood Timber Merchants to Production"},
        {"a supplier's structure link marked deleted",
         "UPDATE tblorganisationstructure SET recstate = 'D' WHERE source_entity = 'Brightfix Hardware Supplies' AND "
         "?1 IS NOT NULL",
         "SELECT * FROM tblorganisationstructure WHERE source_entity = 'Brightfix Hardware Supplies' AND ?1 IS NOT "
         "NULL",
         "Brightfix Hardware Supplies", "the link of Brightfix Hardware Supplies to Production"},
        {"a document's register row for a process marked deleted",
         "UPDATE tblDocumentRegister SET recstate = 'D' WHERE LinkedTo = 'Inspect and Pack' AND parent_process = ?1",
         "SELECT * FROM tblDocumentRegister WHERE LinkedTo = 'Inspect and Pack' AND parent_process = ?1",
         "Assembly Manual", "the link from Assembly Manual to Inspect and Pack"},
        {"a document's list row removed",
         "DELETE FROM tblDocumentList WHERE DocumentName = 'Assembly Manual' AND ?1 IS NOT NULL",
         "SELECT * FROM tblDocumentList WHERE DocumentName = 'Assembly Manual' AND ?1 IS NOT NULL", "Assembly Manual",
         "the document list's Assembly Manual"},
        {"a document's register row for a process removed",
         "DELETE FROM tblDocumentRegister WHERE LinkedTo = 'Deliver to Customer' AND parent_process = ?1",
         "SELECT * FROM tblDocumentRegister WHERE LinkedTo = 'Deliver to Customer' AND parent_process = ?1",
         "Delivery Checklist", "the link from Delivery Checklist to Deliver to Customer"},
    };
    const auto adds = [&] {
        return db
            .scalar("SELECT count(*) FROM tblAuditTrail WHERE operation = 'Add' AND amendmenttype IN ('Dept Resource', "
                    "'Dept Customer', 'Process Document')")
            .toInt();
    };
    for (const LeftCase &k : cases) {
        SCOPED_TRACE(k.name);
        const int added = adds();
        leftAndTold(k);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(adds(), added);
    }
}

// A document linked to a process whose register row for that process was marked deleted before
// the pad drew it: the user drags the document and saves; the row stays deleted and nothing is told.
TEST_F(ProductionsPad, ADocumentsRegisterRowDeletedBeforeTheDrawingStaysDeleted)
{
    Database &db = *session().dbModel;
    db.exec("INSERT INTO tblDocumentList (DocumentName, recstate) VALUES ('Assembly Manual', '.')");
    db.exec("INSERT INTO tblDocumentRegister (LinkedTo, DocumentName, coordx, coordy, recstate) VALUES (?, "
            "'Assembly Manual', 900, 820, '.')",
            {top});
    db.exec("INSERT INTO tblDocumentRegister (dept_title, parent_process, LinkedTo, DocumentName, coordx, coordy, "
            "recstate) VALUES ('Production', ?, 'Inspect and Pack', 'Assembly Manual', 900, 820, 'D')",
            {top});
    db.exec("INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, recstate) "
            "VALUES (?, 'Production', 'Assembly Manual', 'Inspect and Pack', '.')",
            {top});
    open();
    DiagramSymbol *document = on("Assembly Manual");
    ASSERT_NE(document, nullptr);
    dragSymbol(c, document, QPoint(0, 50));
    msgs.clear();
    msgs.setDefaultAnswer(AnswerNo);
    pad->button("cmdSave")->click();
    EXPECT_EQ(msgs.titledTexts(), QStringList());
    EXPECT_EQ(db.scalar("SELECT group_concat(recstate) FROM tblDocumentRegister WHERE LinkedTo = 'Inspect and Pack' "
                        "AND parent_process = ?",
                        {top})
                  .toString(),
              "D");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tblAuditTrail WHERE amendmenttype = 'Process Document'").toInt(), 0);
}

// A customer renamed on the pad by its keys and saved: its allocations to the departments follow
// the new name, so the save tells nothing of another user, the redrawn pad shows the customer with
// its links as before under the new name, and a second save adds no allocation.
TEST_F(ProductionsPad, ACustomerRenamedOnThePadKeepsItsAllocations)
{
    Database &db = *session().dbModel;
    const auto allocations = [&] {
        return heldRows(db,
                        "SELECT dept_title, customer, recstate FROM dept_customer WHERE customer LIKE 'Greenacre%' "
                        "ORDER BY _rowid_",
                        {});
    };
    // The customer's symbols and links as drawn, under whichever name.
    const auto drawnCustomer = [&] {
        QStringList out;
        for (DiagramSymbol *s : c->symbols()) {
            if (s->text().startsWith("Greenacre"))
                out << QString("%1 %2,%3").arg(s->text()).arg(s->left()).arg(s->top());
        }
        for (DiagramLink *l : c->links()) {
            if (l->source()->text().startsWith("Greenacre"))
                out << l->source()->text() + ">" + l->destination()->text();
        }
        out.sort();
        return out;
    };
    QStringList renamed = allocations();
    ASSERT_GE(renamed.size(), 2);
    ASSERT_TRUE(renamed.contains("Production|Greenacre Garden Centres|.")) << renamed.join(", ").toStdString();
    renamed.replaceInStrings("Greenacre Garden Centres", "Greenacre Garden Group");
    open();
    QStringList drawn = drawnCustomer();
    ASSERT_EQ(drawn.filter(">").size(), 2);
    drawn.replaceInStrings("Greenacre Garden Centres", "Greenacre Garden Group");

    // Drawn once per process it serves, one over the other: the user types over the one on top.
    DiagramSymbol *customer = nullptr;
    for (DiagramSymbol *s : c->symbols()) {
        if (s->text() == "Greenacre Garden Centres")
            customer = s;
    }
    ASSERT_NE(customer, nullptr);
    c->bringIntoView(customer);
    QCoreApplication::processEvents();
    QTest::mouseDClick(c->view()->viewport(), Qt::LeftButton, {},
                       c->view()->mapFromScene(QRectF(customer->bounds()).center()));
    QTextEdit *editor = nullptr;
    for (QTextEdit *e : c->view()->viewport()->findChildren<QTextEdit *>()) {
        if (e->isVisible())
            editor = e;
    }
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Greenacre Garden Group");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(customer->text(), "Greenacre Garden Group");

    msgs.clear();
    msgs.setDefaultAnswer(AnswerNo);
    pad->button("cmdSave")->click();
    EXPECT_EQ(msgs.titledTexts(), QStringList());
    EXPECT_EQ(allocations(), renamed);
    EXPECT_EQ(drawnCustomer(), drawn);

    dragSymbol(c, on("Greenacre Garden Group"), QPoint(0, 50));
    pad->button("cmdSave")->click();
    EXPECT_EQ(msgs.titledTexts(), QStringList());
    EXPECT_EQ(allocations(), renamed);
}

// Two users on Production's model, drawn with a swim lane: the other copy moves a process, a KPI,
// the note and the lane through the file; this user drags each of them and Plan Production Run by
// the mouse and saves. The other copy's places stay and the user is told which; the place only
// this user changed is written.
TEST_F(ProductionsPad, PlacesAnotherUserMovedAreKeptAndTold)
{
    Database &db = *session().dbModel;
    addLane();
    open();
    const QString note = "Orders are batched into one production run every Monday.";
    struct Theirs
    {
        const char *dragged;
        const char *sql; // the other copy's move
        const char *place;
    };
    const Theirs theirs[] = {
        {"Cut and Machine Timber",
         "UPDATE dept_process SET coord_x = 900, coord_y = 700 WHERE process_name = 'Cut and Machine Timber' AND "
         "dept_title = 'Production' AND parent_process = ?",
         "SELECT coord_x || ',' || coord_y FROM dept_process WHERE process_name = 'Cut and Machine Timber' AND "
         "dept_title = 'Production' AND parent_process = ?"},
        {"Timber Yield per Cubic Metre",
         "UPDATE process_kpi SET coord_x = 900, coord_y = 700 WHERE Name = 'Timber Yield per Cubic Metre' AND ? IS "
         "NOT NULL",
         "SELECT coord_x || ',' || coord_y FROM process_kpi WHERE Name = 'Timber Yield per Cubic Metre' AND ? IS NOT "
         "NULL"},
        {"Orders are batched into one production run every Monday.",
         "UPDATE diagramnotes SET coordx = 900, coordy = 700 WHERE diagram = ?",
         "SELECT coordx || ',' || coordy FROM diagramnotes WHERE diagram = ?"},
        {"1lanestart", "UPDATE tblSwimLane SET startx = 700, starty = 900 WHERE parent_process = ?",
         "SELECT starty || ',' || startx FROM tblSwimLane WHERE parent_process = ?"},
    };
    const auto lanePoint = [&] {
        for (DiagramSymbol *s : c->symbols()) {
            if (s->className() == ProcessClass::LaneStart)
                return s;
        }
        return static_cast<DiagramSymbol *>(nullptr);
    };
    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        for (const Theirs &t : theirs)
            ASSERT_EQ(other.exec(t.sql, {top}), 1) << t.dragged;
    }
    for (const Theirs &t : theirs) {
        DiagramSymbol *s = QString(t.dragged) == "1lanestart" ? lanePoint() : on(t.dragged);
        ASSERT_NE(s, nullptr) << t.dragged;
        const QRect was = s->bounds();
        dragSymbol(c, s, QPoint(0, 40));
        ASSERT_NE(s->bounds(), was) << t.dragged;
    }
    DiagramSymbol *mine = on("Plan Production Run");
    ASSERT_NE(mine, nullptr);
    dragSymbol(c, mine, QPoint(0, 90));
    const QString moved = QString("%1,%2").arg(mine->left()).arg(mine->top());

    msgs.clear();
    msgs.setDefaultAnswer(AnswerNo);
    pad->button("cmdSave")->click();
    EXPECT_EQ(msgs.titledTexts(),
              QStringList{"The Travonel: Another user has moved \"" + note
                          + "\", Cut and Machine Timber, Timber Yield per Cubic Metre, the swim lane 1lanestart since "
                            "the process model was drawn: the place they gave is kept."});
    for (const Theirs &t : theirs)
        EXPECT_EQ(db.scalar(t.place, {top}).toString(), "900,700") << t.dragged;
    EXPECT_EQ(db.scalar("SELECT coord_x || ',' || coord_y FROM dept_process WHERE process_name = 'Plan Production Run' "
                        "AND dept_title = 'Production'")
                  .toString(),
              moved);
    // Drawn again, each stands where the file holds it.
    EXPECT_EQ(QString("%1,%2").arg(on("Cut and Machine Timber")->left()).arg(on("Cut and Machine Timber")->top()),
              "900,700");
}

// Two users: Production's model is drawn with its note and processes; another copy removes the
// note or changes its text, or marks a process deleted or removes it. The user drags that symbol
// by the mouse and saves: it is reported by its drawn name, nothing is asked, and it is not added
// again; the pad then shows the model as the file holds it.
TEST_F(ProcessPadSample, ANoteOrProcessAnotherUserChangedOrRemovedIsReportedNotAddedAgain)
{
    const QString top = "Make and Deliver Garden Furniture";
    const QString note = "Orders are batched into one production run every Monday.";
    const QString process = "Inspect and Pack";
    struct Case
    {
        const char *name;
        QString drawn;
        const char *theirs; // on the drawn name
        QString reported;
        const char *check; // after the save
        QVariantList checked;
        const char *after;
    };
    const char *notes = "SELECT coalesce(group_concat(Notes, '; '), '') FROM diagramnotes WHERE diagram = ?";
    const Case cases[] = {
        {"note removed", note, "DELETE FROM diagramnotes WHERE Notes = ?", '"' + note + '"', notes, {top}, ""},
        {"note changed",
         note,
         "UPDATE diagramnotes SET Notes = 'Runs start on Tuesdays.' WHERE Notes = ?",
         '"' + note + '"',
         notes,
         {top},
         "Runs start on Tuesdays."},
        {"process marked deleted",
         process,
         "UPDATE process SET recstate = 'D' WHERE process_name = ?",
         process,
         "SELECT group_concat(recstate) FROM process WHERE process_name = ?",
         {process},
         "D"},
        {"process removed",
         process,
         "DELETE FROM process WHERE process_name = ?",
         process,
         "SELECT count(*) FROM process WHERE process_name = ?",
         {process},
         "0"},
    };
    Database &db = *session().dbModel;
    const QString processState = db.scalar("SELECT recstate FROM process WHERE process_name = ?", {process}).toString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE FROM diagramnotes WHERE diagram = ?", {top});
        db.exec("INSERT INTO diagramnotes (diagram, Notes, coordx, coordy, TextWidth, TextHeight) "
                "VALUES (?, ?, 480, 160, 240, 60)",
                {top, note});
        db.exec("UPDATE process SET recstate = ? WHERE process_name = ?", {processState, process});
        RecordHandle &rs = session().rsProcess;
        rs.setIndex("process_name");
        rs.seek("=", top);
        ASSERT_FALSE(rs.noMatch());
        session().strCurrentDept = "Production";
        menus->action("mnuProcessModel")->trigger();
        auto *pad = child<frmProcessModel>();
        ASSERT_NE(pad, nullptr);
        DiagramControl *drawing = pad->pad();
        const auto onPad = [&](const QString &text) -> DiagramSymbol * {
            for (DiagramSymbol *s : drawing->symbols()) {
                if (s->text() == text && s->userId() < ProcessPadKeyUserId)
                    return s;
            }
            return nullptr;
        };
        DiagramSymbol *mine = onPad(c.drawn);
        ASSERT_NE(mine, nullptr);
        {
            Database other(db.path(), Database::OpenMode::ReadWrite);
            ASSERT_EQ(other.exec(c.theirs, {c.drawn}), 1);
        }
        const int left = mine->left();
        dragSymbol(drawing, mine, QPoint(90, 0));
        ASSERT_NE(mine->left(), left);

        msgs.clear();
        msgs.setDefaultAnswer(AnswerNo);
        pad->button("cmdSave")->click();
        EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Another user has renamed or removed " + c.reported
                                                  + " since the process model was drawn: not saved."});
        EXPECT_EQ(db.scalar(c.check, c.checked).toString(), c.after);
        EXPECT_EQ(onPad(c.drawn), nullptr) << "the pad shows the model as the file holds it";
        ASSERT_FALSE(pad->hasUnsavedChanges());
        qobject_cast<QMdiSubWindow *>(pad->parentWidget())->close();
        QCoreApplication::processEvents();
    }
}

// A new model behind the main window: a department to model and nothing else.
struct ProcessPadNewModel : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        add("departments", {{"dept_title", "Boatyard"}, {"layer_desc", "Internal Dept"}, {"recstate", "A"}});
        frmProcessModel::setDepartmentChooser([](QWidget *) { return QString("Boatyard"); });
        WindowRegistry::reset();
        window = std::make_unique<frmZervMDI>();
        window->buildMenus();
        window->resize(1400, 900);
        window->show();
    }
    void TearDown() override
    {
        frmProcessModel::setDepartmentChooser({});
        WindowRegistry::reset();
        window.reset();
        OpenModelFixture::TearDown();
    }
    QWidget *viewport() const { return chart->view()->viewport(); }
    QPoint shownAt(const DiagramSymbol *s) const { return chart->view()->mapFromScene(QRectF(s->bounds()).center()); }
    // Whether the view begins where the drawing does: nothing left of the edge shows.
    bool edgeAtViewLeft() const
    {
        const qreal left = chart->view()->mapToScene(QPoint(0, 0)).x();
        return left > -1 && left <= DiagramControl::PlaceEdge;
    }
    // Types a name over the symbol's text in place, as the user does.
    void typeOver(DiagramSymbol *s, const QString &text)
    {
        chart->bringIntoView(s);
        QCoreApplication::processEvents();
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, shownAt(s));
        QTextEdit *editor = nullptr;
        for (QTextEdit *e : viewport()->findChildren<QTextEdit *>()) {
            if (e->isVisible())
                editor = e;
        }
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(s->text(), text);
    }
    void drag(DiagramSymbol *s, const QPoint &to)
    {
        const QPoint from = shownAt(s);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport(), from + (to - from) * i / 4);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    }
    DiagramSymbol *symbolOf(const QString &text) const
    {
        for (DiagramSymbol *s : chart->symbols()) {
            if (s->text() == text)
                return s;
        }
        return nullptr;
    }
    // "left,top" of each process symbol of the model, stored.
    QStringList storedPlaces()
    {
        QStringList out;
        for (const QVariantList &r : db().rows("SELECT coord_x, coord_y FROM dept_process WHERE parent_process = "
                                               "'Build Boats' AND process_name <> 'Build Boats' ORDER BY _rowid_"))
            out << r.at(0).toString() + ',' + r.at(1).toString();
        return out;
    }

    std::unique_ptr<frmZervMDI> window;
    frmProcessModel *pad = nullptr;
    DiagramControl *chart = nullptr;
};

// On a new model the user names the Top Process, adds five processes, saves, and drags three of
// them to the left half of the view, then scrolls and zooms and drags again: the drawing's edge is
// always where the view begins, so each stops there or where it was dropped, never on top of
// another, and the pad draws nothing of its own beyond the edge.
TEST_F(ProcessPadNewModel, DragsStopAtTheVisibleEdgeAndNeverStackSymbols)
{
    MainMenus::current()->action("mnuProcessPad")->trigger();
    ASSERT_FALSE(window->mdiArea()->subWindowList().isEmpty());
    pad = qobject_cast<frmProcessModel *>(window->mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(pad, nullptr);
    QCoreApplication::processEvents();
    chart = pad->pad();
    QTest::mouseClick(pad->button("cmdDept"), Qt::LeftButton);
    DiagramSymbol *top = symbolOf("Top Process");
    ASSERT_NE(top, nullptr);
    typeOver(top, "Build Boats");
    QTest::mouseClick(viewport(), Qt::RightButton, {}, shownAt(top));
    QCoreApplication::processEvents();
    ASSERT_EQ(db().scalar("SELECT count(*) FROM process WHERE process_name = 'Build Boats'").toInt(), 1);
    const auto nothingBeyondTheEdge = [&] {
        for (DiagramSymbol *s : chart->symbols())
            EXPECT_GE(s->left(), DiagramControl::PlaceEdge) << s->text().toStdString();
    };
    nothingBeyondTheEdge();
    QCoreApplication::processEvents();
    EXPECT_TRUE(edgeAtViewLeft());

    const QStringList names = {"Cut Keel", "Lay Planks", "Caulk Seams", "Paint Hull", "Launch"};
    for (const QString &name : names) {
        chart->deselectAll();
        QTest::mouseClick(pad->button("cmdProcess2"), Qt::LeftButton);
        typeOver(chart->symbols().last(), name);
    }
    msgs.clear();
    QTest::mouseClick(pad->button("cmdSave"), Qt::LeftButton);
    ASSERT_EQ(storedPlaces().size(), 5) << msgs.titledTexts().join("\n").toStdString();
    nothingBeyondTheEdge();

    const auto dragLeft = [&](const QString &name) {
        DiagramSymbol *s = symbolOf(name);
        ASSERT_NE(s, nullptr);
        chart->bringIntoView(s);
        QCoreApplication::processEvents();
        drag(s, QPoint(viewport()->width() / 8, shownAt(s).y()));
    };
    const auto noTwoStacked = [&] {
        QSet<QPair<int, int>> places;
        for (const QString &name : names) {
            DiagramSymbol *s = symbolOf(name);
            ASSERT_NE(s, nullptr);
            EXPECT_FALSE(places.contains({s->left(), s->top()})) << name.toStdString();
            places.insert({s->left(), s->top()});
        }
    };
    struct View
    {
        const char *name;
        int zoomOutSteps;
        int origin;
    };
    const QList<View> views = {{"at the origin", 0, 0}, {"zoomed out", 2, 0}, {"scrolled right", 0, 200}};
    for (const View &v : views) {
        SCOPED_TRACE(v.name);
        chart->setZoomLevel(-v.zoomOutSteps);
        chart->setHorizontalOrigin(v.origin);
        QCoreApplication::processEvents();
        for (const QString &name : names.mid(0, 3)) {
            dragLeft(name);
            DiagramSymbol *s = symbolOf(name);
            EXPECT_GE(s->left(), DiagramControl::PlaceEdge);
            // Stopped at the edge, the symbol shows at the view's left, not inside it.
            if (s->left() == DiagramControl::PlaceEdge) {
                EXPECT_TRUE(edgeAtViewLeft());
            }
        }
        noTwoStacked();
        nothingBeyondTheEdge();
    }

    msgs.clear();
    QTest::mouseClick(pad->button("cmdSave"), Qt::LeftButton);
    const QStringList stored = storedPlaces();
    ASSERT_EQ(stored.size(), 5) << msgs.titledTexts().join("\n").toStdString();
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), 5) << stored.join(' ').toStdString();
    for (const QString &place : stored)
        EXPECT_GE(place.section(',', 0, 0).toInt(), DiagramControl::PlaceEdge) << place.toStdString();
    // Redrawn after the save, the edge is still where the view begins.
    chart->setHorizontalOrigin(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edgeAtViewLeft());
}

} // namespace zerv::test

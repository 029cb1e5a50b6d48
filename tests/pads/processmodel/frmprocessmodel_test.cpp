#include "processpadfixture.h"

#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "pads/padshared.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsave.h"
#include "platform/recordhandle.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTest>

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
        session().writableDatabase().exec("INSERT INTO diagramnotes (diagram, Notes, coordx) VALUES ('Build', 'saved', 5)");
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
        add("departments", {{"dept_title", "Works"}, {"recstate", "."}, {"intentwide", 120}, {"intentheight", 60},
                            {"forecolour", 255}, {"backcolour", 0}});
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
    EXPECT_EQ(padTexts(*pad), QStringList({"Generic Rectangle:Works", "Top Process:Build", "ownedprocess:Cut",
                                           "Process:Paint"}));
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
    const QStringList editing = {"cmdClear",  "cmdClip",   "cmdCustomer", "cmdDoc",      "cmdEconomic",
                                 "cmdEffective", "cmdEfficient", "cmdEvolve", "cmdGantt", "cmdLaneOwner",
                                 "cmdPrint",  "cmdProcess2", "cmdQuit",   "cmdResource", "cmdSave",
                                 "cmdSpare1", "cmdSpare2", "cmdSupplier", "cmdSwimLane", "cmdText",
                                 "cmdViewMovie", "cmdZoomIn", "cmdZoomOut"};
    EXPECT_EQ(visibleButtons(*pad), editing);
    for (const char *library : {"halvernTNStakeholder.dll", "halverntnisit.dll", "halverntnstores.dll",
                                "halvernSoftMeasures.dll"})
        program.addFile(library);
    pad->SetToolbarByMode();
    QStringList all = editing;
    all << "cmdDashboard" << "cmdISIT" << "cmdLeanAnalysis" << "cmdStakeholder" << "cmdStore";
    all.sort();
    EXPECT_EQ(visibleButtons(*pad), all);
}

TEST_F(ProcessPadWindow, LayersAreRememberedExactlyAndSwitchTheDrawing)
{
    add("customer", {{"customer", "Acme"}, {"recstate", "."}});
    add("process_customer", {{"parent_process", "Build"}, {"customer", "Acme"}, {"coord_x", 10}, {"coord_y", 20}, {"recstate", "."}});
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
    add("tblprocess_or", {{"process_name", "Build"}, {"or_title", "Old choice"}, {"or_name", "OR20"}, {"recstate", "D"}});
    add("tblSwimLane", {{"parent_process", "Build"}, {"lanestartname", "2lanestart"}, {"laneendname", "x"}});
    auto pad = open();
    DiagramControl *c = pad->pad();
    pad->drawing().lngUserID = 9;
    c->deselectAll();
    pad->placeSymbol("cmdResource");
    DiagramSymbol *resource = c->symbols().last();
    EXPECT_EQ(QString("%1 %2,%3 %4").arg(resource->text()).arg(resource->left()).arg(resource->top()).arg(resource->userId()),
              "Resource 1,1 10");
    // Store, IS/IT and Doc need one selected symbol, but use a number all the same.
    pad->placeSymbol("cmdDoc");
    EXPECT_EQ(c->symbols().last(), resource);
    resource->setSelected(true);
    pad->placeSymbol("cmdCustomer");
    DiagramSymbol *customer = c->symbols().last();
    EXPECT_EQ(QString("%1,%2 %3").arg(customer->left()).arg(customer->top()).arg(customer->userId()), "1,81 12");
    pad->placeSymbol("cmdText");
    EXPECT_EQ(c->symbols().last()->top(), 161);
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
    EXPECT_EQ(msgs.lastText(), "You must position your swim lane, and then save the model before you can add another lane!");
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
    EXPECT_EQ(QString("%1 %2x%3 %4,%5").arg(box->userId()).arg(box->width()).arg(box->height()).arg(box->left()).arg(box->top()),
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
    setPadPrinterChooser([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    pad->printCommand();
    EXPECT_GT(QFile(pdf).size(), 1000);
    setPadPrinterChooser([](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/no/such/folder/model.pdf");
        return true;
    });
    pad->printCommand();
    EXPECT_TRUE(msgs.lastText().contains(QRegularExpression(
        "^There was an unexpected printer error, please E Mail us with a fault quoting error code: \\d+!$")));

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
    for (QMdiSubWindow *sub : area->subWindowList())
        sub->close();
    EXPECT_EQ(dumpModel(*session().dbModel), before);
}

} // namespace zerv::test

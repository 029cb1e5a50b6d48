#include "orgfixture.h"

#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "model/renamecascades.h"
#include "model/samplemodel.h"
#include "organisation/frmdept.h"
#include "pads/orgchart/frmzervorg.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/texttools.h"
#include "support/fulldisk.h"
#include "support/modelrows.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTextEdit>

#include <limits>
#include <optional>

namespace zerv::test {

namespace {

// The pad's buttons and layer controls that are visible, by name.
QStringList visibleButtons(frmZervOrg &pad)
{
    QStringList names;
    for (QAbstractButton *b : pad.findChildren<QAbstractButton *>()) {
        if (!b->isHidden() && !b->objectName().startsWith("PVMultiBtn1"))
            names << b->objectName();
    }
    names.sort();
    return names;
}

const QStringList kLayerControls = {"BtnEnh1",          "chkCommittee",         "chkIntComms",    "chkPurpose",
                                    "chkStakeholder",   "chkSubDept",           "chkText",        "chkZervOrgGrid",
                                    "cmdShowCommittee", "cmdShowInternalComms", "cmdShowPurpose", "cmdShowStakeholders",
                                    "cmdShowText",      "cndShowSuppliers"};

QStringList withLayerControls(QStringList names)
{
    names << kLayerControls;
    names.sort();
    return names;
}

} // namespace

struct OrgPadTest : OrgFixture
{
    void SetUp() override
    {
        OrgFixture::SetUp();
        forgetLayerSwitches();
        addOrganisation();
    }
};

TEST_F(OrgPadTest, OpeningDrawsEveryLayerAndShowsTheEditingButtons)
{
    const QStringList model = modelDump();
    frmZervOrg pad;
    DiagramControl *chart = pad.chart();
    EXPECT_EQ(pad.windowTitle(), "Travonel, Organisation Pad");
    EXPECT_FALSE(chart->isReadOnly());
    // Every switch but text notes and IS/IT starts on.
    const OrgLayers shown = pad.shownLayers();
    EXPECT_TRUE(shown.subDepts && shown.purposes && shown.suppliers && shown.stakeholders && shown.committees
                && shown.informal);
    EXPECT_FALSE(shown.textNotes || shown.isit);
    EXPECT_EQ(chart->symbolCount(), 17);
    EXPECT_EQ(chart->linkCount(), 10);
    EXPECT_EQ(pad.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(chart->selectedSymbolCount(), 0);
    // Without the IS/IT and stakeholder libraries their add buttons stay hidden.
    EXPECT_EQ(visibleButtons(pad),
              withLayerControls({"cmdAddExt", "cmdAddHeirarchy", "cmdAddInformal", "cmdAddInt", "cmdAddLat",
                                 "cmdAddText", "cmdClear", "cmdClip", "cmdCommittee", "cmdDraw", "cmdPrint",
                                 "cmdPurpose", "cmdQuit", "cmdSave", "cmdViewMovie", "cmdZoomIn", "cmdZoomOut"}));
    EXPECT_EQ(pad.showButton(OrgLayer::Purposes)->stateColour(), 0);
    EXPECT_EQ(session().strParentProcess, "Global");

    // Draw on a drawn chart gives the same chart.
    QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdDraw"), Qt::LeftButton);
    EXPECT_EQ(chart->symbolCount(), 17);
    EXPECT_EQ(chart->linkCount(), 10);
    EXPECT_EQ(pad.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(modelDump(), model);
}

// Where no control lies, the pad shows its own light grey.
TEST_F(OrgPadTest, ThePadIsLightGreyBetweenItsControls)
{
    frmZervOrg pad;
    pad.show();
    QCoreApplication::processEvents();
    const QImage image = pad.grab().toImage();
    int bare = 0;
    for (int y = 2; y < pad.height() - 2; y += 7) {
        for (int x = 2; x < pad.width() - 2; x += 7) {
            if (pad.childAt(x, y))
                continue;
            ++bare;
            ASSERT_EQ(image.pixelColor(x * image.width() / pad.width(), y * image.height() / pad.height()),
                      QColor(0xC0, 0xC0, 0xC0))
                << x << "," << y;
        }
    }
    EXPECT_GT(bare, 20);
}

TEST_F(OrgPadTest, ReadOnlyModelLeavesOnlyTheViewingButtons)
{
    session().setEditAllowed(false);
    frmZervOrg pad;
    EXPECT_EQ(visibleButtons(pad),
              withLayerControls({"cmdClip", "cmdPrint", "cmdQuit", "cmdViewMovie", "cmdZoomIn", "cmdZoomOut"}));
    EXPECT_GT(pad.chart()->symbolCount(), 9);
    EXPECT_TRUE(pad.chart()->isReadOnly());
}

TEST_F(OrgPadTest, SwitchesAreReadAndWrittenInTheSettings)
{
    Settings::setValue("Data", "ShowPurpose", "true");
    Settings::setValue("Data", "ShowInternalComms", "no");
    Settings::setValue("Data", "ShowIT", "True");
    {
        frmZervOrg pad;
        EXPECT_FALSE(pad.layerBox(OrgLayer::Purposes)->isChecked());
        EXPECT_EQ(pad.showButton(OrgLayer::Purposes)->stateColour(), 255);
        EXPECT_TRUE(pad.layerBox(OrgLayer::Informal)->isChecked());
        // Without the IS/IT module neither IS/IT switch shows and the layer stays off.
        EXPECT_TRUE(pad.layerBox(OrgLayer::ISIT)->isHidden());
        EXPECT_TRUE(pad.showButton(OrgLayer::ISIT)->isHidden());
        EXPECT_FALSE(pad.layerBox(OrgLayer::ISIT)->isChecked());
        EXPECT_EQ(pad.chart()->symbolCount(), 16);

        // The show button turns the layer over and stores it at once.
        QTest::mouseClick(pad.showButton(OrgLayer::Purposes), Qt::LeftButton);
        EXPECT_TRUE(pad.layerBox(OrgLayer::Purposes)->isChecked());
        EXPECT_EQ(pad.showButton(OrgLayer::Purposes)->stateColour(), 0);
        EXPECT_EQ(Settings::value("Data", "ShowPurpose"), "True");
        EXPECT_EQ(pad.chart()->symbolCount(), 17);
        QTest::mouseClick(pad.showButton(OrgLayer::TextNotes), Qt::LeftButton);
        EXPECT_EQ(Settings::value("Data", "Text"), "True");
        // A box switched alone is remembered at closing.
        pad.layerBox(OrgLayer::Committees)->setChecked(false);
        pad.closePad();
    }
    EXPECT_EQ(Settings::value("Data", "ShowCommittee"), "False");
    EXPECT_EQ(Settings::value("Data", "ShowInternalComms"), "True");
    EXPECT_EQ(Settings::value("Data", "ShowIT"), "False");
    frmZervOrg again;
    EXPECT_TRUE(again.layerBox(OrgLayer::Purposes)->isChecked());
    EXPECT_FALSE(again.layerBox(OrgLayer::Committees)->isChecked());
    // Text notes start off at every opening.
    EXPECT_FALSE(again.layerBox(OrgLayer::TextNotes)->isChecked());
}

TEST_F(OrgPadTest, ClearLeavesTheTitleAndKeyAndSwitchesSixLayersOff)
{
    const QStringList model = modelDump();
    {
        frmZervOrg pad;
        pad.layerBox(OrgLayer::TextNotes)->setChecked(true);
        QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdClear"), Qt::LeftButton);
        EXPECT_EQ(pad.chart()->symbolCount(), 9);
        EXPECT_EQ(pad.chart()->linkCount(), 0);
        EXPECT_EQ(pad.tree()->topLevelItemCount(), 0);
        EXPECT_EQ(pad.drawing().lgOrgEntCtr, 1);
        EXPECT_TRUE(pad.layerBox(OrgLayer::TextNotes)->isChecked());
        EXPECT_EQ(pad.showButton(OrgLayer::Committees)->stateColour(), 0);
        pad.closePad();
    }
    for (const char *key :
         {"ShowStakeholders", "ShowInternalComms", "ShowGrid", "ShowSubDept", "ShowPurpose", "ShowCommittee"})
        EXPECT_EQ(Settings::value("Data", key), "False") << key;
    EXPECT_EQ(modelDump(), model);
}

TEST_F(OrgPadTest, PrintToAPdfFileAndScreenShot)
{
    frmZervOrg pad;
    const QString pdf = folder.filePath("chart.pdf");
    frmZervOrg::setPrinterChooser([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdPrint"), Qt::LeftButton);
    frmZervOrg::setPrinterChooser([](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/no/such/folder/chart.pdf");
        return true;
    });
    QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdPrint"), Qt::LeftButton);
    frmZervOrg::setPrinterChooser({});
    EXPECT_GT(QFile(pdf).size(), 1000);
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "The drawing was not printed: the file \"/no/such/folder/chart.pdf\" could not be "
                               "written: No such file or directory.");

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdClip"), Qt::LeftButton);
    EXPECT_EQ(pad.chart()->selectedSymbolCount(), pad.chart()->symbolCount());
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(pad.drawing().boolCapturing, 0);
}

TEST_F(OrgPadTest, ZoomScrollAndTreeOnThePad)
{
    frmZervOrg pad;
    DiagramControl *chart = pad.chart();
    const int level = chart->zoomLevel();
    QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdZoomIn"), Qt::LeftButton);
    EXPECT_EQ(chart->zoomLevel(), level + 1);
    QTest::mouseClick(pad.findChild<QAbstractButton *>("cmdZoomOut"), Qt::LeftButton);
    EXPECT_EQ(chart->zoomLevel(), level);

    chart->setVerticalOrigin(0);
    QTest::mouseClick(pad.findChild<QAbstractButton *>("PVMultiBtn1Down"), Qt::LeftButton);
    EXPECT_EQ(chart->verticalOrigin(), 1);

    QTreeWidget *tree = pad.tree();
    pad.show();
    QTreeWidgetItem *head = tree->topLevelItem(0);
    const QPoint at = tree->visualItemRect(head).center();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(head->childCount(), 2);
    QTest::mouseDClick(tree->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(chart->selectedSymbolCount(), 1);
    EXPECT_EQ(chart->selectedSymbol()->text(), "Head");
}

// The organisation pad from the main window's menus, on the sample model.
struct OrgPadMenuTest : ::testing::Test
{
    void SetUp() override
    {
        const QString path = folder.filePath("zerv_SampleandSons.mdb");
        ASSERT_TRUE(QFile::copy(test::sampleModelPath(), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        session().openDatabase(path);
        session().setEditAllowed(true);
        WindowRegistry::reset();
        window = std::make_unique<frmZervMDI>();
        window->buildMenus();
        window->show();
    }
    void TearDown() override
    {
        WindowRegistry::reset();
        window.reset();
        session().closeDatabase();
    }
    void choose(const QString &item) { MainMenus::current()->action(item)->trigger(); }
    frmZervOrg *openPad()
    {
        choose("mnuHeirarchy");
        auto *pad = qobject_cast<frmZervOrg *>(WindowRegistry::openInstance("frmZervOrg"));
        QCoreApplication::processEvents();
        return pad;
    }
    // Where the symbol shows in the chart's view, once brought into it.
    static QPoint shownAt(DiagramControl *chart, DiagramSymbol *s)
    {
        chart->bringIntoView(s);
        QCoreApplication::processEvents();
        return chart->view()->mapFromScene(QRectF(s->bounds()).center());
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return session().dbModel->scalar(sql, params).toInt();
    }
    // The symbol's title typed over in its box: double-clicked, the new title pasted (characters
    // that cannot be typed come so), Return.
    static void retitleInPlace(DiagramControl *chart, DiagramSymbol *s, const QString &to)
    {
        QWidget *viewport = chart->view()->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, shownAt(chart, s));
        QTextEdit *editor = nullptr;
        for (QTextEdit *e : viewport->findChildren<QTextEdit *>()) {
            if (e->isVisible())
                editor = e;
        }
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QGuiApplication::clipboard()->setText(to);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QStringList informal(DiagramControl *chart)
    {
        QStringList out;
        for (DiagramLink *l : chart->links()) {
            if (l->className() == "Internal Comms")
                out << l->source()->text() + ">" + l->destination()->text();
        }
        return out;
    }

    TestFolder folder;
    TestProgramFolder program{folder.filePath("bin")};
    ScriptedMessages msgs;
    std::unique_ptr<frmZervMDI> window;
};

TEST_F(OrgPadMenuTest, OnePadFromTheMenuAndInformalLinksOfOneDepartment)
{
    for (const char *item : {"mnuInformalCommunication", "mnuBudgetOverlay"}) {
        // With the pad closed the items do nothing and open nothing.
        choose(item);
        EXPECT_EQ(WindowRegistry::openInstance("frmZervOrg"), nullptr);
    }
    EXPECT_EQ(MainMenus::current()->action("mnuHeirarchy")->shortcut(), QKeySequence("Ctrl+O"));
    choose("mnuHeirarchy");
    auto *pad = qobject_cast<frmZervOrg *>(WindowRegistry::openInstance("frmZervOrg"));
    ASSERT_NE(pad, nullptr);
    choose("mnuHeirarchy");
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(MainMenus::current()->action("mnuDeptSwimLane")->isVisible());

    DiagramControl *chart = pad->chart();
    EXPECT_EQ(informal(chart).size(), 2);
    DiagramSymbol *sales = nullptr;
    for (DiagramSymbol *s : chart->symbols()) {
        if (s->text() == "Sales and Marketing")
            sales = s;
    }
    ASSERT_NE(sales, nullptr);
    sales->setSelected(true);
    choose("mnuInformalCommunication");
    EXPECT_FALSE(pad->layerBox(OrgLayer::Informal)->isChecked());
    EXPECT_EQ(informal(chart), QStringList{"Sales and Marketing>Design and Development"});
    EXPECT_TRUE(msgs.seen().isEmpty());

    // Without the finance library the overlay does nothing.
    choose("mnuBudgetOverlay");
    EXPECT_EQ(informal(chart).size(), 1);
}

// The command row keeps its places whether the model may be changed or not: on a read-only model
// Draw, Clear and Save hide and no other button moves, each reached by a click at its own place.
// Draw stands at 232 px from the pad's left edge, or just past the layer switches when the screen
// font makes them wider than designed, and the four after it keep their designed spacing; Close
// stands under the add buttons, whole. Four outlines frame the zoom buttons, the add buttons, the
// link buttons and the command row.
TEST_F(OrgPadMenuTest, CommandRowKeepsItsPlacesAndOutlinesFrameTheButtonGroups)
{
    const struct
    {
        const char *button;
        int x; // designed, from the pad's left edge
        bool readOnlyShown;
    } places[] = {{"cmdDraw", 232, false}, {"cmdClear", 296, false}, {"cmdSave", 360, false},
                  {"cmdPrint", 423, true}, {"cmdClip", 486, true},   {"cmdQuit", 704, true}};
    const struct
    {
        const char *frame;
        QStringList buttons;
    } frames[] = {{"shpZoom", {"cmdZoomIn", "cmdZoomOut"}},
                  // Without its module the Stakeholder button is hidden and takes no room.
                  {"shpAdd", {"cmdAddInt", "cmdAddExt", "cmdAddLat", "cmdPurpose", "cmdCommittee"}},
                  {"shpLinks", {"cmdAddHeirarchy", "cmdAddInformal"}},
                  {"shpCommands", {"cmdDraw", "cmdClear", "cmdSave", "cmdPrint", "cmdClip", "cmdQuit"}}};
    QMap<QString, QRect> editable;
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "model may be changed" : "read-only model");
        session().setEditAllowed(writable);
        choose("mnuHeirarchy");
        QPointer<frmZervOrg> pad = qobject_cast<frmZervOrg *>(WindowRegistry::openInstance("frmZervOrg"));
        ASSERT_NE(pad, nullptr);
        QCoreApplication::processEvents();
        const auto rectOf = [&](const char *name) {
            QWidget *w = pad->findChild<QWidget *>(name);
            return w ? QRect(w->mapTo(pad, QPoint()), w->size()) : QRect();
        };
        int switchesEnd = 0;
        for (QCheckBox *box : pad->findChildren<QCheckBox *>()) {
            if (box->isVisibleTo(pad))
                switchesEnd = qMax(switchesEnd, box->mapTo(pad, QPoint()).x() + box->width());
        }
        const int draw = rectOf("cmdDraw").x();
        EXPECT_GE(draw, 232);
        if (draw > 232) {
            EXPECT_LE(draw, switchesEnd + 24);
        }
        for (const auto &p : places) {
            SCOPED_TRACE(p.button);
            auto *b = pad->findChild<QAbstractButton *>(p.button);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isVisibleTo(pad), writable || p.readOnlyShown);
            if (writable)
                editable.insert(p.button, rectOf(p.button));
            else
                EXPECT_EQ(rectOf(p.button), editable.value(p.button));
            if (QLatin1String(p.button) != QLatin1String("cmdQuit")) {
                EXPECT_EQ(rectOf(p.button).x() - draw, p.x - 232);
            }
            if (b->isVisibleTo(pad)) {
                EXPECT_EQ(pad->childAt(rectOf(p.button).center()), b);
            }
        }
        const QRect close = rectOf("cmdQuit");
        EXPECT_LE(close.x(), 704);
        EXPECT_TRUE(pad->rect().contains(close));
        EXPECT_TRUE(rectOf("shpAdd").left() <= close.center().x() && close.center().x() <= rectOf("shpAdd").right());
        for (const auto &f : frames) {
            SCOPED_TRACE(f.frame);
            const QRect frame = rectOf(f.frame);
            EXPECT_TRUE(pad->findChild<QWidget *>(f.frame)->isVisibleTo(pad));
            for (const QString &name : f.buttons)
                EXPECT_TRUE(frame.contains(rectOf(name.toLatin1().constData()))) << name.toStdString();
        }
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdQuit"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WindowRegistry::openInstance("frmZervOrg"), nullptr);
    }
}

// The sample's chart saved with nothing changed adds and deletes no row and changes no key (only
// record states may change).
TEST_F(OrgPadMenuTest, UnchangedSaveOfTheSampleChartAddsAndDeletesNothing)
{
    Database &db = *session().dbModel;
    const QStringList before = rowsAndKeys(db);
    choose("mnuHeirarchy");
    auto *pad = qobject_cast<frmZervOrg *>(WindowRegistry::openInstance("frmZervOrg"));
    ASSERT_NE(pad, nullptr);
    for (int save = 0; save < 2; ++save) {
        EXPECT_TRUE(pad->saveChart());
        EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
    }
}

// Symbols added by the add buttons and never named are not saved: the save says which, by the text
// they still show, and adds no department for them.
TEST_F(OrgPadMenuTest, SaveTellsOfTheUnnamedSymbolsItPassedOver)
{
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    DiagramSymbol *sales = symbolOf(chart, "Sales and Marketing");
    ASSERT_NE(sales, nullptr);
    const int departments = count("SELECT count(*) FROM departments");
    for (const char *button : {"cmdAddExt", "cmdAddExt", "cmdAddInt"}) {
        QTest::mouseClick(chart->view()->viewport(), Qt::LeftButton, {}, shownAt(chart, sales));
        ASSERT_EQ(chart->selectedSymbolCount(), 1);
        QTest::mouseClick(pad->findChild<QAbstractButton *>(button), Qt::LeftButton);
    }
    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Symbols still showing their placeholder text (New Dept "
                                              "(External), New Dept (Internal)) were not saved: name them first."});
    EXPECT_EQ(count("SELECT count(*) FROM departments"), departments);
}

// A title typed or pasted on the chart is keyed as a window keys it: tabs and no-break spaces read
// as spaces, and an invisible character is refused with a message, the department keeping its title.
TEST_F(OrgPadMenuTest, ATitleTypedOnTheChartIsKeyedAsInTheWindows)
{
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    const auto retitle = [&](const QString &from, const QString &to) {
        DiagramSymbol *s = symbolOf(chart, from);
        ASSERT_NE(s, nullptr) << from.toStdString();
        retitleInPlace(chart, s, to);
    };
    retitle("Sales and Marketing", "Sales\u202Fand\tPromotion");
    EXPECT_NE(symbolOf(chart, "Sales and Promotion"), nullptr) << "the symbol shows what is stored";
    retitle("Finance and Administration", "Finance and\u200B Administration");
    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(msgs.titledTexts().contains("The Travonel: A name cannot hold invisible characters such as "
                                            "zero-width spaces, soft hyphens or text direction marks!"))
        << msgs.titledTexts().join("\n").toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales and Promotion'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Finance and Administration'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE instr(dept_title, ?) > 0", {QString("\u200B")}), 0);
}

// A new symbol whose name the save refuses (a text direction mark at its end cannot be seen) is
// named in the message and stays on the chart where the user drew it, with its link, unsaved;
// the rest of the chart is saved. Named again, it is saved with its link.
TEST_F(OrgPadMenuTest, ANewSymbolTheSaveRefusesStaysOnTheChartNamed)
{
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    QWidget *viewport = chart->view()->viewport();
    const auto addBelow = [&](const QString &under, const QString &title) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, shownAt(chart, symbolOf(chart, under)));
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdAddInt"), Qt::LeftButton);
        DiagramSymbol *added = chart->symbols().last();
        retitleInPlace(chart, added, title);
        return added;
    };
    const auto drawLink = [&](DiagramSymbol *from, DiagramSymbol *to) {
        chart->deselectAll();
        const QPoint end = shownAt(chart, to);
        const QPoint start = chart->view()->mapFromScene(QRectF(from->bounds()).center());
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, start);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport, start + (end - start) * i / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, end);
    };
    const auto linksOf = [&](DiagramSymbol *s) {
        QList<DiagramLink *> out;
        for (DiagramLink *l : chart->links()) {
            if (l->source() == s || l->destination() == s)
                out << l;
        }
        return out;
    };
    const QString marked = "Planning\u200F";
    DiagramSymbol *planning = addBelow("Human Resources", marked);
    ASSERT_EQ(planning->text(), marked);
    const QRect drawnAt = planning->bounds();
    drawLink(symbolOf(chart, "Human Resources"), planning);
    DiagramSymbol *quality = addBelow("Production", "Quality");
    drawLink(symbolOf(chart, "Production"), quality);
    const int departments = count("SELECT count(*) FROM departments");
    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(msgs.titledTexts(),
              QStringList{
                  "The Travonel: " + marked
                  + " was not saved: a name cannot hold invisible characters such as "
                    "zero-width spaces, soft hyphens or text direction marks. It stays on the chart, unsaved, with "
                    "its links: name it again and save."});
    EXPECT_EQ(count("SELECT count(*) FROM departments"), departments + 1);
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE source_entity = 'Production' AND "
                    "dest_entity = 'Quality'"),
              1);
    planning = symbolOf(chart, marked);
    ASSERT_NE(planning, nullptr) << "the refused symbol is kept";
    EXPECT_EQ(planning->bounds(), drawnAt);
    EXPECT_EQ(planning->userName(), "");
    EXPECT_EQ(planning->className(), "Generic Rectangle");
    ASSERT_EQ(linksOf(planning).size(), 1);
    EXPECT_EQ(linksOf(planning).first()->source(), symbolOf(chart, "Human Resources"));
    EXPECT_NE(symbolOf(chart, "Quality"), nullptr);
    EXPECT_TRUE(pad->hasUnsavedChanges());

    retitleInPlace(chart, planning, "Planning");
    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.titledTexts().join("\n").toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure WHERE source_entity = 'Human Resources' AND "
                    "dest_entity = 'Planning'"),
              1);
    EXPECT_FALSE(pad->hasUnsavedChanges());
}

// Names that read the same are one name, in the Department window as on the chart: a look-alike
// of a held title (another letter case, a decomposed accent, full-width letters, a line break for
// the blank) typed over a department's title is refused naming the held one as it is spelt, and a
// new symbol
// so titled on the chart adds no second department: it stands for the held one, and the user is told.
TEST_F(OrgPadMenuTest, ALookAlikeOfAHeldTitleIsRefusedInTheDepartmentWindowAndOnTheChart)
{
    session().dbModel->exec("INSERT INTO departments (dept_title, Parent, layer_desc, recstate) VALUES (?, "
                            "'Sample and Sons', 'Internal Dept', '.')",
                            {QString("Caf\u00E9 Beta")});
    const QStringList alikes = {"CAF\u00C9 BETA", "Cafe\u0301 Beta",
                                "\uFF23\uFF41\uFF46\u00E9 \uFF22\uFF45\uFF54\uFF41", "Caf\u00E9\r\nBeta"};
    const auto onePerName = [&] {
        int held = 0;
        for (const QVariantList &r : session().dbModel->rows("SELECT dept_title FROM departments"))
            held += readerKey(r.at(0).toString()) == "caf\u00E9 beta" ? 1 : 0;
        return held;
    };
    const auto refusal = [](const QString &typed) {
        return typed + " already exists in your model as \"Caf\u00E9 Beta\"!";
    };
    const auto paste = [](QWidget *box, const QString &text) {
        box->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };

    // The Department window, from its menu, on Sales and Marketing.
    choose("mnuDeptDesc");
    auto *dept = qobject_cast<frmDept *>(WindowRegistry::openInstance("frmDept"));
    ASSERT_NE(dept, nullptr);
    for (int i = 0; i < 20 && dept->txtDeptTitle->text() != "Sales and Marketing"; ++i)
        QTest::mouseClick(dept->button("cmdNext"), Qt::LeftButton);
    ASSERT_EQ(dept->txtDeptTitle->text(), "Sales and Marketing");
    QTest::mouseClick(dept->button("cmdEdit"), Qt::LeftButton);
    for (const QString &alike : alikes) {
        msgs.clear();
        paste(dept->txtDeptTitle, alike);
        QTest::mouseClick(dept->button("cmdSave"), Qt::LeftButton);
        EXPECT_EQ(msgs.lastText(), refusal(alike)) << alike.toUtf8().toHex().toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales and Marketing'"), 1);
    }
    QTest::mouseClick(dept->button("cmdCancel"), Qt::LeftButton);
    dept->close();
    EXPECT_EQ(onePerName(), 1);

    // On the chart: Sales and Marketing retitled, and a new department titled, as each look-alike.
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    QWidget *viewport = chart->view()->viewport();
    const int departments = count("SELECT count(*) FROM departments");
    for (const QString &alike : alikes) {
        msgs.clear();
        DiagramSymbol *sales = symbolOf(chart, "Sales and Marketing");
        ASSERT_NE(sales, nullptr);
        retitleInPlace(chart, sales, alike);
        const QString typed = sales->text(); // the box keeps a line break as "\n"
        ASSERT_EQ(typed.simplified(), alike.simplified());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, shownAt(chart, symbolOf(chart, "Human Resources")));
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdAddInt"), Qt::LeftButton);
        retitleInPlace(chart, chart->symbols().last(), alike);
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(msgs.titledTexts().contains("The Travonel: " + refusal(typed)))
            << msgs.titledTexts().join("\n").toStdString();
        EXPECT_TRUE(msgs.titledTexts().contains("The Travonel: " + typed
                                                + " already exists in your model as \"Caf\u00E9 "
                                                  "Beta\": the new symbol stands for it."))
            << msgs.titledTexts().join("\n").toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales and Marketing'"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM departments"), departments);
        EXPECT_EQ(onePerName(), 1);
    }
}

// Two users: while the chart is open, another copy renames one department and removes another. The
// user retitles a third and saves: the retitle is saved; the two are reported by their drawn names
// and neither is added again as new, nor linked; the rest of the chart is saved as usual.
TEST_F(OrgPadMenuTest, ARecordAnotherUserRenamedOrRemovedIsReportedNotAddedAgain)
{
    Settings::setValue("Data", "UseAudit", "True");
    Database &db = *session().dbModel;
    const QString renamed = "Finance and Administration";
    const QString removed = "Design and Development";
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    ASSERT_NE(symbolOf(chart, renamed), nullptr);
    ASSERT_NE(symbolOf(chart, removed), nullptr);
    DiagramSymbol *mine = symbolOf(chart, "Sales and Marketing");
    ASSERT_NE(mine, nullptr);

    // The user retitles Sales and Marketing in place.
    QWidget *viewport = chart->view()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, shownAt(chart, mine));
    auto *editor = viewport->findChild<QTextEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Sales and Promotion");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(mine->text(), "Sales and Promotion");

    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE departments SET dept_title = 'Theirs Dept' WHERE dept_title = ?", {renamed});
        other.exec("UPDATE departments SET recstate = 'D' WHERE dept_title = ?", {removed});
    }
    const int departments = count("SELECT count(*) FROM departments");
    const QString linksOfRenamed = "SELECT count(*) FROM tblorganisationstructure WHERE source_entity = ? OR "
                                   "dest_entity = ?";
    const int links = count(linksOfRenamed, {renamed, renamed});
    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(msgs.titledTexts().contains("The Travonel: Another user has renamed or removed Design and "
                                            "Development, Finance and Administration since the chart was drawn: "
                                            "not saved. The chart now shows the model as it is."))
        << msgs.titledTexts().join("\n").toStdString();

    EXPECT_EQ(count("SELECT count(*) FROM departments"), departments) << "nothing added as new";
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = ?", {renamed}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Theirs Dept'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = ? AND recstate <> 'D'", {removed}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales and Promotion'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales and Marketing'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tblAuditTrail WHERE operation = 'Add' AND recordkey IN (?, ?)",
                    {renamed, removed}),
              0);
    EXPECT_EQ(count(linksOfRenamed, {renamed, renamed}), links) << "no link added to the name another user changed";
}

// A first save carries the titles holding "&" into the model as renames; when the model cannot be
// written the failure is told once, with its reason as every save words it, and nothing is saved:
// a write the model refuses (a trigger), a full disk (met by the renames, or first by the place of
// a department dragged), another copy holding the model. The renames made one by one, and made
// together.
TEST_F(OrgPadMenuTest, ASaveThatCannotWriteTellsItOnce)
{
    Database &db = *session().dbModel;
    const QString path = db.path();
    const QList<QVariantList> titles = db.rows(
        "SELECT dept_title FROM departments WHERE recstate <> 'D' AND layer_desc = 'Internal Dept' "
        "ORDER BY _rowid_ LIMIT 4");
    ASSERT_EQ(titles.size(), 4);
    for (const QVariantList &t : titles)
        ASSERT_EQ(RenameDepartment(t.at(0).toString(), t.at(0).toString().replace(" and ", " & ") + " & Co"),
                  CascadeResult::Done);
    // Saved once before ("E"): a move alone is written by the save's own prepared statement.
    db.exec("UPDATE departments SET recstate = 'E' WHERE dept_title = 'Human Resources'");
    const QStringList before = rowsAndKeys(db);
    enum class Way { Refused, FullDisk, Busy };
    const struct
    {
        const char *name;
        Way way;
        QString reason;
        bool dragged = false;
    } ways[] = {
        {"a write the model refuses", Way::Refused, "database or disk is full"},
        {"a full disk", Way::FullDisk, diskFullText(path)},
        {"a full disk, a department dragged", Way::FullDisk, diskFullText(path), true},
        {"another copy holding the model", Way::Busy, modelBusyText(path)},
    };
    const int timeout = Database::busyTimeout();
    Database::setBusyTimeout(100);
    const int together = DepartmentRenames::togetherFrom();
    for (const auto &w : ways) {
        for (const int from : {std::numeric_limits<int>::max(), 2}) {
            SCOPED_TRACE(testing::Message() << w.name << ", together from " << from);
            DepartmentRenames::setTogetherFrom(from);
            window->mdiArea()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The model opened again, on the disk of the case.
            std::optional<FullDisk> full;
            if (w.way == Way::FullDisk)
                full.emplace(0);
            session().openDatabase(path);
            frmZervOrg *pad = openPad();
            ASSERT_NE(pad, nullptr);
            if (w.dragged) {
                DiagramSymbol *moved = symbolOf(pad->chart(), "Human Resources");
                ASSERT_NE(moved, nullptr);
                const QPoint from(moved->left(), moved->top());
                dragSymbol(pad->chart(), moved, QPoint(0, 60));
                ASSERT_NE(QPoint(moved->left(), moved->top()), from);
            }
            std::optional<Database> other;
            if (w.way == Way::Refused)
                session().dbModel->exec("CREATE TEMP TRIGGER full_disk BEFORE UPDATE OF dept_title ON departments "
                                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
            if (w.way == Way::Busy) {
                other.emplace(path, Database::OpenMode::ReadWrite);
                other->exec("BEGIN EXCLUSIVE");
            }
            msgs.clear();
            QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
            EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: The chart could not be saved: " + w.reason});
            other.reset();
            full.reset();
            EXPECT_EQ(dumpChanges(before, rowsAndKeys(*session().dbModel)), QStringList());
        }
    }
    DepartmentRenames::setTogetherFrom(together);
    Database::setBusyTimeout(timeout);
}

// Two users: the chart is drawn; another copy moves Production, a committee and a note and saves.
// This user drags Sales and Marketing by the mouse and saves without touching the others: the
// others keep the places the other copy gave them; only the one dragged is written.
TEST_F(OrgPadMenuTest, ASaveWritesOnlyThePlacesThisUserChanged)
{
    Database &db = *session().dbModel;
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    struct Theirs
    {
        const char *text;
        const char *sql;   // the other copy's move
        const char *place; // how the file then holds it
    };
    const Theirs theirs[] = {
        {"Production", "UPDATE departments SET intent_loc_x = 900, intent_loc_y = 700 WHERE dept_title = ?",
         "SELECT CAST(intent_loc_x AS INTEGER) || ',' || CAST(intent_loc_y AS INTEGER) FROM departments "
         "WHERE dept_title = ?"},
        {"Board of Directors", "UPDATE committee SET coord_x = 900, coord_y = 700 WHERE committee_title = ?",
         "SELECT coord_x || ',' || coord_y FROM committee WHERE committee_title = ?"},
        {"Sample and Sons: family makers of hardwood garden furniture since 1952.",
         "UPDATE diagramnotes SET coordx = 900, coordy = 700 WHERE Notes = ?",
         "SELECT coordx || ',' || coordy FROM diagramnotes WHERE Notes = ?"},
    };
    // The notes are shown by their switch.
    if (!symbolOf(chart, theirs[2].text))
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdShowText"), Qt::LeftButton);
    for (const Theirs &t : theirs)
        ASSERT_NE(symbolOf(chart, t.text), nullptr) << t.text;
    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        for (const Theirs &t : theirs)
            ASSERT_EQ(other.exec(t.sql, {t.text}), 1) << t.text;
    }
    DiagramSymbol *mine = symbolOf(chart, "Sales and Marketing");
    ASSERT_NE(mine, nullptr);
    dragSymbol(chart, mine, QPoint(0, 60));
    const QString moved = QString("%1,%2").arg(mine->left()).arg(mine->top());
    ASSERT_NE(moved, "540,300");

    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    for (const Theirs &t : theirs)
        EXPECT_EQ(db.scalar(t.place, {t.text}).toString(), "900,700") << t.text;
    EXPECT_EQ(db.scalar("SELECT CAST(intent_loc_x AS INTEGER) || ',' || CAST(intent_loc_y AS INTEGER) FROM "
                        "departments WHERE dept_title = 'Sales and Marketing'")
                  .toString(),
              moved);
    // Drawn again after the save, the chart shows the other copy's places.
    EXPECT_EQ(QString("%1,%2").arg(symbolOf(chart, "Production")->left()).arg(symbolOf(chart, "Production")->top()),
              "900,700");
}

// Two users: while the chart is open another copy removes its note and a structure link and marks
// an informal link deleted. The user saves: the three are reported by their drawn names and none is
// added again or revived; the chart drawn again shows none of them.
TEST_F(OrgPadMenuTest, ANoteOrLinkAnotherUserRemovedIsReportedNotAddedAgain)
{
    Database &db = *session().dbModel;
    frmZervOrg *pad = openPad();
    ASSERT_NE(pad, nullptr);
    DiagramControl *chart = pad->chart();
    const QString note = "Sample and Sons: family makers of hardwood garden furniture since 1952.";
    if (!symbolOf(chart, note))
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdShowText"), Qt::LeftButton);
    ASSERT_NE(symbolOf(chart, note), nullptr);
    ASSERT_TRUE(informal(chart).contains("Sales and Marketing>Design and Development"));
    QString upper;
    QString lower;
    for (DiagramLink *l : chart->links()) {
        if (l->className() == "Generic Relation" && l->source()->className() == "Generic Rectangle"
            && l->destination()->className() == "Generic Rectangle") {
            upper = l->source()->text();
            lower = l->destination()->text();
            break;
        }
    }
    ASSERT_FALSE(upper.isEmpty());
    const QString structureSql = "SELECT count(*) FROM tblorganisationstructure WHERE trim(source_entity) = ? AND "
                                 "trim(dest_entity) = ?";
    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        ASSERT_EQ(other.exec("DELETE FROM diagramnotes WHERE Notes = ?", {note}), 1);
        ASSERT_GE(other.exec("DELETE FROM tblorganisationstructure WHERE trim(source_entity) = ? AND "
                             "trim(dest_entity) = ?",
                             {upper, lower}),
                  1);
        ASSERT_EQ(other.exec("UPDATE internalcomms SET recstate = 'D' WHERE source_entity = 'Sales and Marketing' "
                             "AND dest_entity = 'Design and Development'"),
                  1);
    }
    msgs.clear();
    QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
    QStringList gone = {"\"" + note + "\"", "the link from " + upper + " to " + lower,
                        "the link from Sales and Marketing to Design and Development"};
    gone.sort();
    EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Another user has renamed or removed " + gone.join(", ")
                                              + " since the chart was drawn: not saved. The chart now shows the "
                                                "model as it is."});
    EXPECT_EQ(count("SELECT count(*) FROM diagramnotes WHERE Notes = ?", {note}), 0);
    EXPECT_EQ(count(structureSql, {upper, lower}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM internalcomms WHERE source_entity = 'Sales and Marketing' AND "
                    "dest_entity = 'Design and Development' AND recstate = 'D'"),
              1);
    EXPECT_EQ(symbolOf(chart, note), nullptr);
    EXPECT_FALSE(informal(chart).contains("Sales and Marketing>Design and Development"));
}

} // namespace zerv::test

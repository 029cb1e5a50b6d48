#include "resourcefixture.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/grid.h"
#include "resources/frmresourcescorecard.h"
#include "support/modelrows.h"
#include "support/samplewindowfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGraphicsView>
#include <QImage>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>

using namespace zerv;
using namespace zerv::test;

namespace {

// Lathe's card: Uptime (Economic) at top 300, left 500; Scrap Rate (Effective) at left 0; Noise under
// a perspective the card does not know. The six perspectives are titled, Spare 1 keeping its word.
// Yield (Efficient) is measured twice on processes Lathe works in; Noise once.
struct CardWindowTest : ResourceFixture
{
    void SetUp() override
    {
        ResourceFixture::SetUp();
        db().exec("DELETE FROM tblResourceCard");
        db().exec("DELETE FROM zervquads");
        const char *titles[][2] = {{"Economic", "Financial"}, {"Effective", "Customer"}, {"Efficient", "Process"},
                                   {"Evolve", "Learning"},    {"Spare 1", "Spare 1"},    {"Spare 2", "Quality"}};
        for (const auto &t : titles)
            add("zervquads", {{"tnname", t[0]}, {"quadrant_name", t[1]}});
        db().exec("UPDATE kpis SET quadrant = 'Financial' WHERE Name = 'Uptime'");
        add("kpis", {{"Name", "Yield"}, {"quadrant", "Process"}, {"recstate", "A"}});
        add("process_kpi", {{"process_name", "Turn"}, {"Name", "Yield"}});
        add("process_kpi", {{"process_name", "Bore"}, {"Name", "Yield"}});
        add("process_kpi", {{"process_name", "Bore"}, {"Name", "Noise"}});
        place("Uptime", "Economic", 300, 500, "A");
        place("Scrap Rate", "Effective", 100, 0, "E");
        place("Noise", "Nowhere", 100, 100, "A");
        db().exec("UPDATE resources SET israwmaterial = 1 WHERE res_desc = 'Lathe'");
    }
    void place(const QString &kpi, const QString &quadrant, int top, int left, const QString &state)
    {
        add("tblResourceCard", {{"Name", kpi},
                                {"res_desc", "Lathe"},
                                {"quadrant", quadrant},
                                {"coordx", top},
                                {"coordy", left},
                                {"recstate", state}});
    }
    std::unique_ptr<frmResourceScoreCard> open(const QString &resource = QString())
    {
        auto w = std::make_unique<frmResourceScoreCard>();
        if (!resource.isNull())
            w->setRecord(resource);
        w->load();
        return w;
    }
    // "id class text top,left" of every symbol on the card.
    static QStringList drawn(frmResourceScoreCard &w)
    {
        QStringList out;
        for (DiagramSymbol *s : w.idoResourceCard->symbols())
            out << QString("%1 %2 %3 %4,%5").arg(s->userId()).arg(s->className(), s->text()).arg(s->top()).arg(s->left());
        return out;
    }
    static DiagramSymbol *symbol(frmResourceScoreCard &w, const QString &text)
    {
        for (DiagramSymbol *s : w.idoResourceCard->symbols())
            if (s->text() == text)
                return s;
        return nullptr;
    }
    static int rowOf(Grid *list, const QString &kpi, int from = 0)
    {
        for (int row = from; row < list->rows(); ++row)
            if (list->item(row, 0)->text() == kpi)
                return row;
        return -1;
    }
    QString cardState(const QString &kpi)
    {
        return db()
            .scalar("SELECT recstate FROM tblResourceCard WHERE Name = ? AND res_desc = 'Lathe'", {kpi})
            .toString();
    }
};

TEST_F(CardWindowTest, DrawsTheRowsInOrderWithTheKey)
{
    auto w = open(" Lathe ");
    EXPECT_EQ(w->windowTitle(), "Travonel, Resource Scorecard Lathe");
    EXPECT_FALSE(w->cboResource->isEnabled());
    // Noise's unknown perspective spends id 4; the key's ids lie above 30,000,000.
    EXPECT_EQ(drawn(*w),
              (QStringList{"2 KPI Economic Uptime 300,500", "3 KPI Effective Scrap Rate 100,0",
                           "30000001 Text Class Score Card for Lathe 40,40", "30000002 Text Class Diagram Key 800,80",
                           "30000003 KPI Economic Financial 960,80", "30000004 KPI Effective Customer 1040,80",
                           "30000005 KPI Efficient Process 1120,80", "30000006 KPI Evolve Learning 1200,80"}));
    EXPECT_EQ(w->lastSymbolId(), 4);
    EXPECT_EQ(w->cmdKPIFin->text(), "Financial KPIs");
    EXPECT_FALSE(w->cmdSpare1->isVisibleTo(w.get())); // still titled "Spare 1"
    EXPECT_TRUE(w->cmdSpare2->isVisibleTo(w.get()));
    EXPECT_EQ(w->cmdSpare2->text(), "Quality KPIs");

    // Fewer than four perspectives leave the missing titles empty.
    db().exec("DELETE FROM zervquads WHERE tnname IN ('Evolve', 'Spare 1', 'Spare 2')");
    w->chooseResource("Lathe");
    EXPECT_EQ(symbol(*w, "Learning"), nullptr);
    EXPECT_EQ(w->lastSymbolId(), 4);
}

TEST_F(CardWindowTest, PerspectivePicturesOnlyWhenSwitchedOn)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString picture = folder.filePath("economic.png");
    ASSERT_TRUE(image.save(picture));
    db().exec("UPDATE zervquads SET bitmappath = ? WHERE tnname = 'Economic'", {" " + picture + " "});
    for (const char *setting : {"True", "true", "False"}) {
        Settings::setValue("Data", "UseKPIBitMaps", setting);
        auto w = open("Lathe");
        const bool shown = QString(setting) == "True";
        EXPECT_EQ(symbol(*w, "Uptime")->graphic(), shown ? picture : QString()) << setting;
        EXPECT_EQ(symbol(*w, "Scrap Rate")->graphic(), QString()); // its perspective has no picture
        w->idoResourceCard->deselectAll();
        w->AddKPISymbol("Margin", "Economic");
        EXPECT_EQ(symbol(*w, "Margin")->graphic(), shown ? picture : QString()) << setting;
    }
    Settings::setValue("Data", "UseKPIBitMaps", "False");
}

TEST_F(CardWindowTest, PicksPlaceEachKpiOnceAndSaveKeepsTopInCoordx)
{
    auto w = open("Lathe");
    Grid *list = w->grdIndicatorByProcess;
    const int first = rowOf(list, "Yield");
    ASSERT_GE(first, 0);
    ASSERT_GE(rowOf(list, "Yield", first + 1), 0);
    const int rows = list->rows();

    // An unknown perspective neither places nor leaves its row.
    w->pickRow(list, rowOf(list, "Noise"));
    EXPECT_EQ(list->rows(), rows);

    // With one symbol selected the pick goes 80 below it; the second Yield row only leaves the list.
    w->idoResourceCard->deselectAll();
    symbol(*w, "Uptime")->setSelected(true);
    w->pickRow(list, first);
    w->pickRow(list, rowOf(list, "Yield"));
    EXPECT_EQ(list->rows(), rows - 2);
    DiagramSymbol *yield = symbol(*w, "Yield");
    ASSERT_NE(yield, nullptr);
    EXPECT_EQ(yield->userId(), 5);
    EXPECT_EQ(yield->userName(), "New Process KPIs 5");
    EXPECT_EQ(yield->className(), "KPI Efficient");
    EXPECT_EQ(yield->top(), 380);
    EXPECT_EQ(yield->left(), 500);
    int yields = 0;
    for (DiagramSymbol *s : w->idoResourceCard->symbols())
        yields += s->text() == "Yield";
    EXPECT_EQ(yields, 1);

    // An add button with two symbols selected: an empty symbol at 200, 200.
    yield->setSelected(true);
    w->cmdKPIEvolve->click();
    const QList<DiagramSymbol *> symbols = w->idoResourceCard->symbols();
    DiagramSymbol *empty = symbols.last();
    EXPECT_EQ(empty->userId(), 6);
    EXPECT_EQ(empty->text(), "");
    EXPECT_EQ(empty->className(), "KPI Evolve");
    EXPECT_EQ(QPoint(empty->left(), empty->top()), QPoint(200, 200));

    // Saved: added, then placed again; top in coordx, left in coordy; the empty symbol is not saved.
    w->saveCard();
    EXPECT_EQ(cardState("Yield"), "A");
    EXPECT_EQ(db().scalar("SELECT coordx || ',' || coordy || ' ' || quadrant FROM tblResourceCard WHERE Name = 'Yield'")
                  .toString(),
              "380,500 Efficient");
    // Saved again unmoved it keeps its row as it is; moved, the row is placed again.
    w->saveCard();
    EXPECT_EQ(cardState("Yield"), "A");
    yield->moveTo(520, 400);
    w->saveCard();
    EXPECT_EQ(cardState("Yield"), "E");
    EXPECT_EQ(db().scalar("SELECT coordx || ',' || coordy FROM tblResourceCard WHERE Name = 'Yield'").toString(),
              "400,520");
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE res_desc = 'Lathe'"), 4);
}

TEST_F(CardWindowTest, AddsPicksAndSaveWaitForAResource)
{
    struct Case
    {
        EnhancedButton *frmResourceScoreCard::*button;
        const char *noResource;
        const char *noKpis;
    };
    const Case cases[] = {
        {&frmResourceScoreCard::cmdKPIFin, "before building/generating a resource scorecard, please select a resource!",
         "There are no performance indicators in the model!"},
        {&frmResourceScoreCard::cmdKPIEffective,
         "Before building or generating a resource scorecard, please select a resource!",
         "There are no performance indicators in the model, you cannot edit what does not exist!"},
        {&frmResourceScoreCard::cmdKPIEfficient,
         "Before building/generating a resource scorecard, please select a resource!",
         "There are no Performance Inidcators in the model"},
        {&frmResourceScoreCard::cmdSpare2,
         "Before building/generating a resource scorecard, please select a resource first!",
         "There are no performance indicators in the model!"},
    };
    auto w = open();
    EXPECT_TRUE(w->cboResource->isEnabled());
    EXPECT_EQ(w->cboResource->count(), 1); // the one measurable live resource
    EXPECT_EQ(w->cboResource->itemText(0), "Lathe");
    for (const Case &c : cases) {
        (w.get()->*c.button)->click();
        EXPECT_EQ(msgs.lastText(), c.noResource);
    }
    EXPECT_TRUE(w->idoResourceCard->symbols().isEmpty());

    // Cleared after a choice: picks add nothing and Save writes nothing.
    w->chooseResource("Lathe");
    w->clearCard();
    Grid *list = w->grdIndicatorByProcess;
    const int rows = list->rows();
    w->pickRow(list, rowOf(list, "Yield"));
    EXPECT_EQ(list->rows(), rows);
    EXPECT_TRUE(w->idoResourceCard->symbols().isEmpty());
    w->saveCard();
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE trim(coalesce(res_desc, '')) = ''"), 0);
    EXPECT_TRUE(audit().isEmpty());

    // Chosen, in a model without KPIs: each button's second message.
    w->chooseResource("Lathe");
    db().exec("DELETE FROM kpis");
    for (const Case &c : cases) {
        (w.get()->*c.button)->click();
        EXPECT_EQ(msgs.lastText(), c.noKpis);
    }
}

TEST_F(CardWindowTest, RightClicksNameAnEmptySymbolOrPopUpTheKpiMenu)
{
    add("kpis", {{"Name", "Margin"}, {"quadrant", "Financial"}, {"recstate", "A"}});
    QMenu kpis;
    kpis.setObjectName("mnuKPIS");
    setMainMenuFinder([&](const QString &name) { return name == "mnuKPIS" ? &kpis : nullptr; });
    QStringList popped;
    setPopupHandler([&popped](QMenu *m, QWidget *) { popped << m->objectName(); });
    auto w = open("Lathe");
    DiagramControl *card = w->idoResourceCard;

    // An empty symbol is named from the picker's KPIs of its perspective.
    selectOnly(card, nullptr);
    w->cmdKPIFin->click();
    DiagramSymbol *empty = card->symbols().last();
    ASSERT_EQ(empty->text(), "");
    selectOnly(card, empty);
    QStringList listed;
    answerPicker("Margin", &listed);
    w->symbolRightClicked(empty);
    EXPECT_EQ(empty->text(), "Margin");
    EXPECT_FALSE(empty->isSelected());
    EXPECT_TRUE(listed.contains("Uptime"));
    EXPECT_FALSE(listed.contains("Scrap Rate"));
    EXPECT_TRUE(popped.isEmpty());

    // A named symbol and a list row pop up the KPI menu; a legend symbol asks for the menu of its
    // title, which names no KPI here; the key's texts, or two symbols selected, do nothing.
    selectOnly(card, symbol(*w, "Uptime"));
    w->symbolRightClicked(symbol(*w, "Uptime"));
    selectOnly(card, symbol(*w, "Financial"));
    w->symbolRightClicked(symbol(*w, "Financial"));
    selectOnly(card, symbol(*w, "Diagram Key"));
    w->symbolRightClicked(symbol(*w, "Diagram Key"));
    symbol(*w, "Uptime")->setSelected(true);
    w->symbolRightClicked(symbol(*w, "Uptime"));
    EXPECT_EQ(popped, QStringList{"mnuKPIS"});
    emit w->grdIndicatorByProcess->printRequest(rowOf(w->grdIndicatorByProcess, "Yield"), 0);
    EXPECT_EQ(popped.size(), 2);
    setPopupHandler({});
    setMainMenuFinder({});
}

TEST_F(CardWindowTest, DeletingASymbolMarksItsOwnRow)
{
    auto w = open("Lathe");
    // The symbol the request names, not the one selected.
    w->idoResourceCard->deselectAll();
    symbol(*w, "Scrap Rate")->setSelected(true);
    w->idoResourceCard->removeSymbol(symbol(*w, "Uptime"), DiagramNotify::Events);
    EXPECT_EQ(cardState("Uptime"), "D");
    EXPECT_EQ(cardState("Scrap Rate"), "E");
    // A legend symbol carries a KPI class but is no card row.
    w->idoResourceCard->removeSymbol(symbol(*w, "Customer"), DiagramNotify::Events);
    EXPECT_EQ(audit(), QStringList{"FlagDel Lathe Uptime"});

    // Read-only: no Save, and a delete marks nothing.
    session().setEditAllowed(false);
    auto readOnly = open("Lathe");
    EXPECT_FALSE(readOnly->cmdSave->isVisibleTo(readOnly.get()));
    readOnly->idoResourceCard->removeSymbol(symbol(*readOnly, "Scrap Rate"), DiagramNotify::Events);
    EXPECT_EQ(cardState("Scrap Rate"), "E");
}

// Two users: while the card is open another copy changes the row Uptime was drawn from, and moves
// Scrap Rate. The user moves Uptime, adds Yield and saves: Uptime is reported by its drawn name
// and its row is left as the other copy left it (never marked "E" again nor added again); Scrap
// Rate, which the user did not move, keeps the other copy's place; Yield is added.
TEST_F(CardWindowTest, ARowAnotherUserChangedSinceTheDrawingIsReportedNotWritten)
{
    struct Case
    {
        const char *name;
        const char *theirs;
        const char *rowsAfter; // Uptime's rows of Lathe's card, as the other copy left them
    };
    const Case cases[] = {
        {"marked deleted", "UPDATE tblResourceCard SET recstate = 'D' WHERE Name = 'Uptime'", "Uptime 300,500 D"},
        {"removed", "DELETE FROM tblResourceCard WHERE Name = 'Uptime'", ""},
        {"renamed with its KPI",
         "UPDATE kpis SET Name = 'Availability' WHERE Name = 'Uptime'; "
         "UPDATE tblResourceCard SET Name = 'Availability' WHERE Name = 'Uptime'",
         "Availability 300,500 A"},
    };
    const QString rowsSql = "SELECT group_concat(Name || ' ' || coordx || ',' || coordy || ' ' || recstate, '; ') "
                            "FROM tblResourceCard WHERE res_desc = 'Lathe' AND Name IN (?, 'Availability')";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("UPDATE kpis SET Name = 'Uptime' WHERE Name = 'Availability'");
        db().exec("DELETE FROM tblResourceCard WHERE res_desc = 'Lathe'");
        db().exec("DELETE FROM tblAuditTrail");
        place("Uptime", "Economic", 300, 500, "A");
        place("Scrap Rate", "Effective", 100, 0, "E");
        auto w = open("Lathe");
        ASSERT_NE(symbol(*w, "Uptime"), nullptr);
        symbol(*w, "Uptime")->moveTo(600, 320);
        w->pickRow(w->grdIndicatorByProcess, rowOf(w->grdIndicatorByProcess, "Yield"));
        {
            Database other(db().path(), Database::OpenMode::ReadWrite);
            for (const QString &sql : QString(c.theirs).split("; "))
                other.exec(sql);
            other.exec("UPDATE tblResourceCard SET coordx = 150, coordy = 60 WHERE Name = 'Scrap Rate'");
        }
        msgs.clear();
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Another user has renamed or removed Uptime since the "
                                                  "score card was drawn: not saved."});
        EXPECT_EQ(db().scalar(rowsSql, {"Uptime"}).toString(), c.rowsAfter);
        EXPECT_EQ(db().scalar("SELECT coordx || ',' || coordy || ' ' || recstate FROM tblResourceCard "
                              "WHERE Name = 'Scrap Rate'")
                      .toString(),
                  "150,60 E");
        EXPECT_EQ(cardState("Yield"), "A");
        EXPECT_EQ(audit(), QStringList{"Add Lathe Yield"});
        EXPECT_EQ(symbol(*w, "Uptime"), nullptr) << "it leaves the card, so the next save is silent";
        msgs.clear();
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        EXPECT_TRUE(msgs.seen().isEmpty());
    }
}

// Two users: another copy removes Uptime's row and moves Scrap Rate's; this user moves both. The
// save says all it left in one note, and Uptime leaves the card.
TEST_F(CardWindowTest, WhatASaveLeftIsSaidInOneNote)
{
    auto w = open("Lathe");
    symbol(*w, "Uptime")->moveTo(600, 320);
    symbol(*w, "Scrap Rate")->moveTo(700, 320);
    w->pickRow(w->grdIndicatorByProcess, rowOf(w->grdIndicatorByProcess, "Yield"));
    {
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("DELETE FROM tblResourceCard WHERE Name = 'Uptime'");
        other.exec("UPDATE tblResourceCard SET coordx = 150, coordy = 60 WHERE Name = 'Scrap Rate'");
    }
    msgs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(msgs.titledTexts(),
              QStringList{"The Travonel: Another user has renamed or removed Uptime since the score card was drawn: "
                          "not saved. Another user has moved Scrap Rate since the score card was drawn: the place "
                          "they gave is kept."});
    EXPECT_EQ(symbol(*w, "Uptime"), nullptr);
    EXPECT_EQ(symbol(*w, "Scrap Rate")->bounds().topLeft(), QPoint(60, 150));
}

using CardSampleTest = SampleWindowFixture;

// Each resource card of the sample, chosen on the card window from its menu and saved twice with
// nothing changed: no row is added or deleted and nothing but record states changes.
TEST_F(CardSampleTest, UnchangedSavesOfEveryCardAddAndDeleteNothing)
{
    Database &db = *session().dbModel;
    const QList<QVariantList> cards = db.rows(
        "SELECT DISTINCT res_desc FROM tblResourceCard WHERE recstate <> 'D' ORDER BY res_desc");
    ASSERT_GE(cards.size(), 2);
    WindowRegistry::runMenuCommand("mnuResourceScoreCard");
    auto *w = child<frmResourceScoreCard>();
    ASSERT_NE(w, nullptr);
    // Taken with the window open: its loading collects its grid headings for translation.
    const QStringList before = rowsAndKeys(db);
    for (const QVariantList &c : cards) {
        const QString resource = c.at(0).toString();
        SCOPED_TRACE(resource.toStdString());
        const int index = w->cboResource->findText(resource);
        ASSERT_GE(index, 0);
        emit w->cboResource->activated(index);
        ASSERT_NE(CardWindowTest::symbol(*w, db.scalar("SELECT Name FROM tblResourceCard WHERE res_desc = ?", {resource})
                                                 .toString()),
                  nullptr);
        for (int save = 0; save < 2; ++save) {
            msgs.clear();
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
            EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
        }
    }
}

// The question before another resource, asked by the real message box, which takes the focus from
// the combo's text: the choice is asked about once. No draws the card chosen and writes nothing;
// Yes saves the card drawn, then draws the one chosen.
TEST_F(CardSampleTest, ChoosingAnotherResourceAsksOnce)
{
    Database &db = *session().dbModel;
    const QList<QVariantList> cards = db.rows(
        "SELECT DISTINCT c.res_desc FROM tblResourceCard c JOIN kpis k ON k.Name = c.Name WHERE c.recstate <> 'D' "
        "ORDER BY c.res_desc LIMIT 2");
    ASSERT_EQ(cards.size(), 2);
    const QString first = cards.at(0).at(0).toString();
    const QString second = cards.at(1).at(0).toString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    WindowRegistry::runMenuCommand("mnuResourceScoreCard");
    auto *w = child<frmResourceScoreCard>();
    ASSERT_NE(w, nullptr);
    QComboBox *combo = w->cboResource;
    const auto choose = [&](const QString &resource) {
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // The list takes no click as quick as a double click after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QModelIndex item = list->model()->index(combo->findText(resource), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QCoreApplication::processEvents();
    };
    const auto moveFirstKpi = [&] {
        for (DiagramSymbol *s : w->idoResourceCard->symbols()) {
            if (s->userId() < frmResourceScoreCard::KeyIdBase) {
                const QPoint before(s->left(), s->top());
                dragSymbol(w->idoResourceCard, s, QPoint(60, 30));
                ASSERT_NE(QPoint(s->left(), s->top()), before);
                return;
            }
        }
    };
    struct Case
    {
        QMessageBox::StandardButton answer;
        int auditRows;
    };
    for (const Case &c : {Case{QMessageBox::No, 0}, Case{QMessageBox::Yes, 1}}) {
        SCOPED_TRACE(c.answer == QMessageBox::Yes ? "Yes" : "No");
        choose(first);
        ASSERT_EQ(combo->currentText(), first);
        moveFirstKpi();
        const int audited = db.scalar("SELECT count(*) FROM tblAuditTrail").toInt();
        // The real box: every question shown is counted, then answered.
        MessageSeam::install(nullptr);
        int questions = 0;
        QTimer answering;
        answering.setInterval(50);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (box && box->isVisible() && !box->property("counted").toBool()) {
                    box->setProperty("counted", true);
                    ++questions;
                }
            }
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(c.answer)->click();
        });
        answering.start();
        choose(second);
        answering.stop();
        MessageSeam::install(&msgs);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(combo->currentText(), second);
        EXPECT_NE(CardWindowTest::symbol(*w, db.scalar("SELECT Name FROM tblResourceCard WHERE res_desc = ?", {second})
                                                 .toString()),
                  nullptr);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM tblAuditTrail").toInt() - audited, c.auditRows);
    }
}

// The card window from its menu, with a card that has KPIs drawn: a symbol dragged by the mouse, or
// an empty symbol named after a KPI through its right click, is unsaved work. Quit and Clear
// answered Cancel keep it on the card; the close button answered No drops it unsaved; Clear
// answered Yes saves it, then empties the card.
TEST_F(CardSampleTest, UnsavedWorkIsAskedForBeforeItIsLost)
{
    Database &db = *session().dbModel;
    const QString resource
        = db.scalar("SELECT c.res_desc FROM tblResourceCard c JOIN kpis k ON k.Name = c.Name WHERE c.recstate <> 'D' "
                    "ORDER BY c.res_desc LIMIT 1")
              .toString();
    ASSERT_FALSE(resource.isEmpty());
    const auto cardRows = [&] {
        QStringList out;
        for (const QVariantList &r : db.rows("SELECT Name, coordx, coordy, recstate FROM tblResourceCard WHERE "
                                             "res_desc = ? ORDER BY _rowid_",
                                             {resource}))
            out << QString("%1 %2,%3 %4")
                       .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString());
        return out;
    };
    frmResourceScoreCard *w = nullptr;
    const auto open = [&] {
        WindowRegistry::runMenuCommand("mnuResourceScoreCard");
        w = child<frmResourceScoreCard>();
        ASSERT_NE(w, nullptr);
        const int index = w->cboResource->findText(resource);
        ASSERT_GE(index, 0);
        emit w->cboResource->activated(index);
        QCoreApplication::processEvents();
    };
    const auto kpiSymbols = [&] {
        QList<DiagramSymbol *> out;
        for (DiagramSymbol *s : w->idoResourceCard->symbols()) {
            if (s->userId() < frmResourceScoreCard::KeyIdBase)
                out << s;
        }
        return out;
    };
    const auto at = [&](DiagramSymbol *s) {
        return w->idoResourceCard->view()->mapFromScene(QRectF(s->bounds()).center());
    };
    struct Change
    {
        const char *name;
        std::function<void()> make;
    };
    const QList<Change> changes = {
        {"a KPI dragged by the mouse",
         [&] {
             DiagramSymbol *s = kpiSymbols().first();
             const QPoint before(s->left(), s->top());
             dragSymbol(w->idoResourceCard, s, QPoint(60, 30));
             ASSERT_NE(QPoint(s->left(), s->top()), before);
         }},
        {"an empty symbol named after a KPI",
         [&] {
             w->idoResourceCard->deselectAll();
             QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
             DiagramSymbol *empty = kpiSymbols().last();
             ASSERT_EQ(empty->text(), QString());
             QCoreApplication::processEvents();
             // The picker's first KPI that the card does not show yet.
             QTimer::singleShot(0, [&] {
                 auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget());
                 ASSERT_NE(picker, nullptr);
                 QListWidget *list = picker->listfrmRecordSelect;
                 for (int i = 0; i < list->count(); ++i) {
                     if (w->idoResourceCard->findSymbolsByTrimmedText(list->item(i)->text()).isEmpty()) {
                         list->setCurrentRow(i);
                         QTest::keyClick(list, Qt::Key_Return);
                         return;
                     }
                 }
                 picker->reject();
             });
             QTest::mouseClick(w->idoResourceCard->view()->viewport(), Qt::RightButton, {}, at(empty));
             QCoreApplication::processEvents();
             ASSERT_NE(empty->text(), QString());
         }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        const QStringList stored = cardRows();
        open();
        QMdiSubWindow *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        c.make();
        const int symbols = w->idoResourceCard->symbolCount();

        for (EnhancedButton *button : {w->cmdQuit, w->cmdClear}) {
            msgs.clear();
            msgs.answer(AnswerCancel);
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(msgs.seen().size(), 1) << button->objectName().toStdString();
            EXPECT_EQ(msgs.lastText(), "Do you want to save the changes to the resource score card?");
            ASSERT_TRUE(area->subWindowList().contains(frame));
            EXPECT_EQ(w->idoResourceCard->symbolCount(), symbols);
        }
        msgs.clear();
        msgs.answer(AnswerNo);
        frame->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(msgs.seen().size(), 1);
        EXPECT_FALSE(area->subWindowList().contains(frame));
        EXPECT_EQ(cardRows(), stored) << "No drops the change unsaved";

        open();
        c.make();
        msgs.clear();
        msgs.answer(AnswerYes);
        QTest::mouseClick(w->cmdClear, Qt::LeftButton);
        EXPECT_EQ(msgs.seen().size(), 1);
        EXPECT_NE(cardRows(), stored) << "Yes saves";
        EXPECT_EQ(w->idoResourceCard->symbolCount(), 0);
        // Nothing left unsaved: Quit closes without a question.
        msgs.clear();
        QTest::mouseClick(w->cmdQuit, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(msgs.seen().isEmpty());
        EXPECT_EQ(child<frmResourceScoreCard>(), nullptr);
    }
}

} // namespace

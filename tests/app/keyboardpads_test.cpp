// The pads by the keyboard alone, from the menus of the real main window, on the sample and on a new
// model: the process pad's pickers chosen by Return, Enter and Space, a process model opened and a
// process detail window behind it; links drawn and deleted by keys on the organisation pad, the
// process pad and the map; the focus seen on every drawing and list.
#include "forms/messageseam.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "support/keyboardfixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace zerv;

namespace {

// The pads' walks, on either fixture.
template<typename Fixture>
struct PadKeys : Fixture
{
    using Fixture::key;
    using Fixture::keysForNext;
    using Fixture::openFromMenu;
    using Fixture::tabTo;
    using Fixture::type;

    // The organisation pad, the keys on its drawing.
    DiagramControl *orgChartByKeys()
    {
        QWidget *pad = openFromMenu("mnuHeirarchy");
        return pad && tabTo("idoOrg") ? pad->findChild<DiagramControl *>("idoOrg") : nullptr;
    }
    // The process pad with the Production department chosen by its Dept button and its picker.
    DiagramControl *processPadForProduction()
    {
        QWidget *pad = openFromMenu("mnuProcessPad");
        if (!pad)
            return nullptr;
        keysForNext([this] {
            type("Prod");
            key(Qt::Key_Return);
        });
        key(Qt::Key_D, Qt::AltModifier);
        return pad->findChild<DiagramControl *>("idoProcess");
    }
    // The process pad with the Production department's top process opened from its picker.
    DiagramControl *processModelByKeys()
    {
        DiagramControl *drawing = processPadForProduction();
        if (!drawing || !tabTo("idoProcess") || !selectByKeys(drawing, "Top Process"))
            return nullptr;
        keysForNext([this] {
            tabTo("listParentProcess");
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        });
        key(Qt::Key_F10, Qt::ShiftModifier);
        return drawing;
    }
    // L, an arrow and Return from the selected symbol, one way after another until a link is drawn
    // to the nearest symbol that way; null when none was.
    DiagramLink *drawLinkByKeys(DiagramControl *drawing)
    {
        const int before = drawing->linkCount();
        for (const Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            key(Qt::Key_L);
            key(k);
            key(Qt::Key_Return);
            if (drawing->linkCount() > before)
                return drawing->links().last();
        }
        return nullptr;
    }
    // Page Up from the link's source until the link is selected, then Delete.
    bool deleteLinkByKeys(DiagramControl *drawing, DiagramLink *link)
    {
        for (int i = 0; i < 20 && drawing->selectedLink() != link; ++i)
            key(Qt::Key_PageUp);
        if (drawing->selectedLink() != link || !link->isSelected())
            return false;
        key(Qt::Key_Delete);
        return !drawing->links().contains(link);
    }
    // Ctrl and the arrows from the first symbol on, until one of the class is selected.
    bool selectByKeys(DiagramControl *drawing, const QString &className)
    {
        drawing->deselectAll();
        key(Qt::Key_Down);
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
            for (int i = 0; i < 8; ++i) {
                DiagramSymbol *s = drawing->selectedSymbol();
                if (s && s->className() == className)
                    return true;
                key(k, Qt::ControlModifier);
            }
        }
        return drawing->selectedSymbol() && drawing->selectedSymbol()->className() == className;
    }
};

using KeyboardPads = PadKeys<test::KeyboardFixture>;
using KeyboardPadsBoth = PadKeys<test::KeyboardFixtureBoth>;

INSTANTIATE_TEST_SUITE_P(SampleAndNew, KeyboardPadsBoth, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "NewModel" : "Sample"; });

} // namespace

// Process pad: Shift+F10 on the Top Process opens the picker, and Return, Enter or Space on the
// highlighted top process, or Return in its search box, opens that process model; then Shift+F10
// on one of its processes and Return on the pop-up's first item opens the process's details behind
// the pad.
TEST_F(KeyboardPads, TheProcessPickerOpensAModelByKeys)
{
    const struct
    {
        const char *how;
        std::function<void(KeyboardPads *)> choose;
    } ways[] = {
        {"Return on the list",
         [](KeyboardPads *t) {
             t->tabTo("listParentProcess");
             t->key(Qt::Key_Down);
             t->key(Qt::Key_Return);
         }},
        {"Enter on the list",
         [](KeyboardPads *t) {
             t->tabTo("listParentProcess");
             t->key(Qt::Key_Down);
             t->key(Qt::Key_Enter);
         }},
        {"Space on the list",
         [](KeyboardPads *t) {
             t->tabTo("listParentProcess");
             t->key(Qt::Key_Down);
             t->key(Qt::Key_Space);
         }},
        {"Return in the search box",
         [](KeyboardPads *t) {
             t->tabTo("txtSearchTop");
             t->type("Make and");
             t->key(Qt::Key_Return);
         }},
    };
    const QString top = "Make and Deliver Garden Furniture";
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        DiagramControl *drawing = processPadForProduction();
        ASSERT_TRUE(drawing);
        QPointer<QWidget> pad = front();
        ASSERT_TRUE(tabTo("idoProcess"));
        ASSERT_TRUE(selectByKeys(drawing, "Top Process"));
        QString picker;
        keysForNext([this, &way] { way.choose(this); }, &picker);
        key(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(picker, "frmProcessSelect");
        EXPECT_EQ(pad->windowTitle(), "Process Model: " + top);
        ASSERT_TRUE(drawing->symbolExists("Plan Production Run")) << "the model is drawn";

        ASSERT_TRUE(selectByKeys(drawing, "Process"));
        const QString process = drawing->selectedSymbol()->text();
        QString menu;
        keysForNext(
            [] {
                menuKey(Qt::Key_Down);
                menuKey(Qt::Key_Return);
            },
            &menu);
        key(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(menu, "mnuProcessPop");
        QWidget *detail = front();
        ASSERT_TRUE(detail && detail != pad.data()) << "a window opened behind the pad";
        EXPECT_EQ(detail->objectName(), "frmProcessShow");
        EXPECT_TRUE(detail->windowTitle().endsWith(process)) << qPrintable(detail->windowTitle());
        EXPECT_EQ(msgs.titledTexts(), QStringList());
        closeAll();
    }
}

// With a symbol selected, L, an arrow and Return draw a link of the pad's link kind to the nearest
// symbol that way; Page Up reaches it and Delete removes it, as the mouse's Delete does. On the
// organisation pad, the process pad (a process model opened by keys) and the map (two symbols
// added by Escape and Ctrl+Shift+F10, the map's right double click on the background).
TEST_F(KeyboardPads, LinksAreDrawnAndDeletedByKeysOnEveryPad)
{
    const struct
    {
        const char *pad;
        std::function<DiagramControl *(KeyboardPads *)> open;
        const char *from; // the class of symbol the link is drawn from
    } pads[] = {
        {"organisation pad", [](KeyboardPads *t) { return t->orgChartByKeys(); }, "Generic Rectangle"},
        {"process pad", [](KeyboardPads *t) { return t->processModelByKeys(); }, "Process"},
        {"map",
         [](KeyboardPads *t) -> DiagramControl * {
             QWidget *pad = t->openFromMenu("mnuStategyMaps");
             if (!pad || !t->tabTo("idoKPIRel"))
                 return nullptr;
             for (int i = 0; i < 2; ++i) {
                 t->key(Qt::Key_Escape);
                 // Economic Indicator, then the Department a few items down the menu.
                 t->keysForNext([i] {
                     for (int down = 0; down < (i == 0 ? 1 : 9); ++down)
                         menuKey(Qt::Key_Down);
                     menuKey(Qt::Key_Return);
                 });
                 t->key(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
             }
             return pad->findChild<DiagramControl *>("idoKPIRel");
         },
         "KPI Economic"},
    };
    for (const auto &p : pads) {
        SCOPED_TRACE(p.pad);
        DiagramControl *drawing = p.open(this);
        ASSERT_TRUE(drawing);
        ASSERT_TRUE(selectByKeys(drawing, p.from));
        DiagramSymbol *from = drawing->selectedSymbol();
        const int links = drawing->linkCount();
        DiagramLink *drawn = drawLinkByKeys(drawing);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->source(), from);
        EXPECT_EQ(drawn->className(), drawing->userLinkClass());
        EXPECT_TRUE(deleteLinkByKeys(drawing, drawn));
        EXPECT_EQ(drawing->linkCount(), links);
        EXPECT_EQ(msgs.titledTexts(), QStringList());
        closeAll();
    }
}

// A new model's chart by keys: the head selected, Alt+D adds a department below it, and a link
// is drawn to it and deleted again.
TEST_P(KeyboardPadsBoth, ANewDepartmentIsLinkedByKeys)
{
    DiagramControl *drawing = orgChartByKeys();
    ASSERT_TRUE(drawing);
    ASSERT_TRUE(selectByKeys(drawing, "Org Head"));
    DiagramSymbol *head = drawing->selectedSymbol();
    key(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(drawing->symbolExists("New Dept (Internal)"));
    ASSERT_TRUE(tabTo("idoOrg"));
    drawing->deselectAll();
    ASSERT_TRUE(selectByKeys(drawing, "Org Head"));
    ASSERT_EQ(drawing->selectedSymbol(), head);
    key(Qt::Key_L);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_FALSE(drawing->links().isEmpty());
    DiagramLink *drawn = drawing->links().last();
    EXPECT_EQ(drawn->source(), head);
    EXPECT_EQ(drawn->destination()->text(), "New Dept (Internal)");
    EXPECT_TRUE(deleteLinkByKeys(drawing, drawn));
    EXPECT_EQ(msgs.titledTexts(), QStringList());
}

// Every drawing and every list shows where the focus is: a frame once Tab reaches it, and none once
// the focus has gone on; the empty ones too (the process pad's tree before a department is
// chosen).
TEST_F(KeyboardPads, EveryDrawingAndListShowsTheFocus)
{
    const struct
    {
        const char *item;
        QStringList controls;
    } windows[] = {
        {"mnuHeirarchy", {"idoOrg", "pvtOrg"}},          {"mnudeppttscorecard", {"idoIndOrg"}},
        {"mnuProcessPad", {"idoProcess", "pvtOrg"}},     {"mnuKPITech", {"idoKPIRel"}},
        {"mnuKPIResourceCard", {"idoResourceCard"}},     {"mnuStategyMaps", {"idoKPIRel"}},
        {"mnuChangeModel", {"dirTarget", "fileTarget"}},
    };
    for (const auto &w : windows) {
        for (const QString &name : w.controls) {
            SCOPED_TRACE(std::string(w.item) + " " + name.toStdString());
            QWidget *opened = openFromMenu(w.item);
            ASSERT_TRUE(opened);
            QWidget *viewport = nullptr;
            if (auto *drawing = opened->findChild<DiagramControl *>(name))
                viewport = drawing->view()->viewport();
            else if (auto *box = opened->findChild<QAbstractScrollArea *>(name))
                viewport = box->viewport();
            ASSERT_TRUE(viewport);
            ASSERT_TRUE(tabTo(name));
            EXPECT_TRUE(showsFocusFrame(viewport));
            key(Qt::Key_Tab);
            ASSERT_NE(focusName(), name);
            EXPECT_FALSE(showsFocusFrame(viewport));
            closeAll();
        }
    }
}

// F2 on a department of the chart, a name typed and Return: the chart is renamed and the keys stay
// with the drawing, its frame showing.
TEST_F(KeyboardPads, ARenameByF2LeavesTheKeysWithTheDrawing)
{
    DiagramControl *drawing = orgChartByKeys();
    ASSERT_TRUE(drawing);
    ASSERT_TRUE(selectByKeys(drawing, "Generic Rectangle"));
    DiagramSymbol *dept = drawing->selectedSymbol();
    key(Qt::Key_F2);
    key(Qt::Key_A, Qt::ControlModifier);
    type("Quality Office");
    key(Qt::Key_Return);
    EXPECT_EQ(dept->text(), "Quality Office");
    EXPECT_EQ(focusName(), "idoOrg");
    EXPECT_TRUE(showsFocusFrame(drawing->view()->viewport()));
}

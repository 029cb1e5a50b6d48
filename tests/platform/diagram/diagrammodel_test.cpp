// The control's model without gestures: link-end resolution, finding, walks under removal, the
// notify switch on removal and the silent clear.

#include "diagramtesthelpers.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Exercises the DiagramControl through plain calls, with no view shown and no mouse involved. The
// fixture gives each test its own empty control, which the test fills through addBox and
// addLinkByName or with a hand-built definition. The control keeps symbols and links in insertion
// order, and that order settles ties between equal names as well as the order of walks. The tests
// build a small chart, change or remove parts of it, and then ask the same finders, walks and
// counts again, because an index or walk position left stale by a change would show up there.
class DiagramModelTest : public ::testing::Test
{
protected:
    std::unique_ptr<DiagramControl> control = std::make_unique<DiagramControl>();
};

struct EndCase
{
    const char *name;
    qint32 number;
    DiagramEndMatch match;
    const char *expected; // label of the symbol, or "" for none
};

// Each case runs against one fixed chart whose entries compete with each other: equal texts, a
// text equal to another symbol's user string, and key symbols. The order of the addBox calls is
// part of the test, so moving one can change which symbol is the first match.
TEST_F(DiagramModelTest, LinkEndsResolveByTheRules)
{
    QHash<QString, DiagramSymbol *> label;
    // The key sample comes first: insertion order alone would pick it.
    label["key"] = addBox(*control, "Alpha", DiagramTitleKeyUserId + 3, 0, 0, "");
    // Two symbols share the text Alpha, so by name the earlier one wins and the later one is
    // reachable only through its user string or its id 6.
    label["alpha1"] = addBox(*control, "Alpha", 5, 0, 100, "first alpha");
    label["alpha2"] = addBox(*control, "Alpha", 6, 0, 200, "second alpha");
    // Added before the symbol whose text is Delta, so a lookup that took the first match of either
    // kind would stop here instead of preferring the text.
    label["userDelta"] = addBox(*control, "Other", 8, 200, 0, "Delta");
    label["textDelta"] = addBox(*control, "Delta", 9, 200, 100, "");
    label["keyOnly"] = addBox(*control, "Diagram Key", DiagramTitleKeyUserId + 2, 400, 0, "");
    label["laneStart"] = addBox(*control, "Lane 1", 30, 400, 100, "Lane 1", "lanestart", 20, 20);
    // Has the same text as the lane start and differs by user string and id. The name "Lane 1"
    // alone gives the start, while id 33 gives this one.
    label["laneEnd"] = addBox(*control, "Lane 1", 33, 400, 200, "Lane 1 end", "laneend", 20, 20);
    label["blank"] = addBox(*control, "", 40, 600, 0, "");

    const EndCase cases[] = {
        {"Alpha", 999, DiagramEndMatch::ByName, "alpha1"},      // first by text, key passed over
        {"second alpha", 0, DiagramEndMatch::ByName, "alpha2"}, // by user string
        {"Delta", 0, DiagramEndMatch::ByName, "textDelta"},     // text before an earlier user string
        {"Diagram Key", 0, DiagramEndMatch::ByName, "keyOnly"}, // a key symbol when nothing else matches
        {"Lane 1", 0, DiagramEndMatch::ByName, "laneStart"},
        {"Lane 1 end", 0, DiagramEndMatch::ByName, "laneEnd"},
        {"Lane 1", 33, DiagramEndMatch::ByUserId, "laneEnd"}, // the id decides
        {"Alpha", 6, DiagramEndMatch::ByUserId, "alpha2"},
        {"Alpha", 4242, DiagramEndMatch::ByUserId, "alpha1"}, // no such id: by name
        {"alpha", 0, DiagramEndMatch::ByName, ""},            // exact, case counts
        {"Nobody", 0, DiagramEndMatch::ByName, ""},
        {"", 0, DiagramEndMatch::ByName, ""}, // blank symbols are no ends by name
    };
    for (const EndCase &c : cases) {
        DiagramSymbol *found = control->resolveLinkEnd(c.name, c.number, c.match);
        // An empty label stands for no match. Labels in the table must be spelled as in the hash,
        // since value() answers null for an unknown key and the case would then expect no symbol.
        const QString expected = c.expected;
        EXPECT_EQ(found, expected.isEmpty() ? nullptr : label.value(expected))
            << "name \"" << c.name << "\" number " << c.number;
    }
}

// Builds one link from a definition, then varies one thing at a time (class, direction, missing
// end, equal ends) and watches the returned pointer and the link count.
TEST_F(DiagramModelTest, AddLinkJoinsResolvedEndsAndRefusesWhatCannotBeDrawn)
{
    DiagramSymbol *head = addBox(*control, "Head", 1, 0, 0);
    DiagramSymbol *sales = addBox(*control, "Sales", 2, 0, 200);

    DiagramLinkDef def;
    def.className = "Generic Relation";
    def.text = "reports";
    def.userName = "Head 1";
    def.userId = 77;
    def.source = {"Head", 1};
    // Sales has user id 2, so the 1 given here cannot be what finds it. The ends are joined by
    // name, and the number only travels along with the definition.
    def.destination = {"Sales", 1}; // running numbers, not user ids
    DiagramLink *link = control->addLink(def);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->source(), head);
    EXPECT_EQ(link->destination(), sales);
    EXPECT_EQ(link->userId(), 77);
    EXPECT_EQ(link->userName(), "Head 1");
    EXPECT_LT(link->zValue(), head->zValue()); // links lie under symbols

    // A repeated definition hands back the existing link rather than null, so a caller cannot tell
    // from the result alone whether a link was created.
    EXPECT_EQ(control->addLink(def), link) << "the same ends and class keep one link";
    def.className = "Red Line";
    EXPECT_NE(control->addLink(def), link) << "another class is another link";
    EXPECT_NE(addLinkByName(*control, "Sales", "Head"), nullptr) << "the other direction is another link";
    // The three are Head to Sales as Generic Relation, the same pair as Red Line, and Sales to
    // Head.
    EXPECT_EQ(control->linkCount(), 3);

    // An end that resolves to nothing and a link from a symbol to itself both give null, and the
    // unchanged count shows that nothing half-made stays behind.
    EXPECT_EQ(addLinkByName(*control, "Head", "Missing"), nullptr);
    EXPECT_EQ(addLinkByName(*control, "Head", "Head"), nullptr);
    EXPECT_EQ(control->linkCount(), 3);
    // A symbol lists its links in both directions: two leave Head and one arrives.
    EXPECT_EQ(head->links().size(), 3);
}

// By default findSymbol wants the id and a name, where the name may be the text or the user
// string. The fallback mode tries that first and then accepts the name with any id.
TEST_F(DiagramModelTest, FindNeedsIdAndNameUnlessAskedForTheFallback)
{
    DiagramSymbol *first = addBox(*control, "Margin", 10, 0, 0, "MarginR");
    DiagramSymbol *second = addBox(*control, "Margin", 11, 0, 100, "");

    EXPECT_EQ(control->findSymbol("Margin", 11), second) << "the user id decides between equal texts";
    EXPECT_EQ(control->findSymbol("MarginR", 10), first) << "the user string matches too";
    EXPECT_EQ(control->findSymbol("Margin", 12), nullptr);
    EXPECT_EQ(control->findSymbol("Other", 10), nullptr);
    // No symbol has id 12, so the fallback goes by name, and of the two symbols with the text
    // Margin the earlier one is returned.
    EXPECT_EQ(control->findSymbol("Margin", 12, DiagramFindMode::IdThenNameOnly), first);
    EXPECT_EQ(control->findSymbol("MarginR", 99, DiagramFindMode::IdThenNameOnly), first);

    EXPECT_TRUE(control->symbolExists("Margin"));
    EXPECT_FALSE(control->symbolExists("margin"));
    EXPECT_FALSE(control->symbolExists("MarginR")) << "exists compares the text only";

    // A changed text has to reach the name lookup at once: Profit now leads to this symbol, and
    // Margin is left to the other one.
    second->setText("Profit");
    EXPECT_TRUE(control->symbolExists("Profit"));
    EXPECT_EQ(control->resolveLinkEnd("Profit", 0), second);
    EXPECT_EQ(control->resolveLinkEnd("Margin", 0), first);
}

TEST_F(DiagramModelTest, SetUserNameMovesTheSymbolToTheNewStringForFinding)
{
    DiagramSymbol *kpi = addBox(*control, "Old Margin", 10, 0, 0, "Old Margin");
    // The old string was both text and user string, so both must change before the old name stops
    // finding the symbol.
    kpi->setText("New Margin");
    kpi->setUserName("New Margin");
    EXPECT_EQ(kpi->userName(), "New Margin");
    EXPECT_EQ(control->findSymbol("Old Margin", 99, DiagramFindMode::IdThenNameOnly), nullptr)
        << "the old string names nothing any more";
    EXPECT_EQ(control->findSymbol("New Margin", 99, DiagramFindMode::IdThenNameOnly), kpi);

    // The text is only a dot, so the following lookups can succeed through the user string alone.
    DiagramSymbol *dot = addBox(*control, ".", 11, 0, 100, "MarginR");
    dot->setUserName("ProfitR");
    EXPECT_EQ(control->findSymbol("ProfitR", 11), dot);
    EXPECT_EQ(control->findSymbol("MarginR", 11), nullptr);
    // Removal takes the symbol out of the finders, but the object still lives, so the next call on
    // it is valid. Renaming it must not put it back into the index.
    control->removeSymbol(dot);
    dot->setUserName("Gone"); // off the chart: readable, no longer indexed
    EXPECT_EQ(control->findSymbol("Gone", 11), nullptr);
}

// The lookup trims both the stored text and the text asked for, compares case exactly and ignores
// user strings.
TEST_F(DiagramModelTest, TrimmedTextLookupAnswersEveryMatchButTitleAndKey)
{
    DiagramSymbol *title = addBox(*control, "Sales", DiagramTitleKeyUserId, 0, 0);
    DiagramSymbol *first = addBox(*control, "  Sales ", 1, 0, 100, "Other");
    DiagramSymbol *byUser = addBox(*control, "Costs", 2, 0, 200, "Sales");
    DiagramSymbol *second = addBox(*control, "Sales", 3, 0, 300);

    EXPECT_EQ(control->findSymbolsByTrimmedText(" Sales"), QList<DiagramSymbol *>({first, second}))
        << "text only, in insertion order, never the title";
    EXPECT_TRUE(control->findSymbolsByTrimmedText("sales").isEmpty());

    // This symbol matches only from now on, yet it is listed before the one that matched earlier,
    // because its place comes from when it was added and not from when it was renamed.
    byUser->setText("Sales  ");
    first->setText("Profit");
    EXPECT_EQ(control->findSymbolsByTrimmedText("Sales"), QList<DiagramSymbol *>({byUser, second}))
        << "renames keep insertion order";
    control->removeSymbol(second);
    EXPECT_EQ(control->findSymbolsByTrimmedText("Sales"), QList<DiagramSymbol *>({byUser}));
    control->clear();
    EXPECT_TRUE(control->findSymbolsByTrimmedText("Sales").isEmpty());
    Q_UNUSED(title);
}

TEST_F(DiagramModelTest, SymbolWalkVisitsEachOnceWhileTheCurrentIsRemoved)
{
    // Enough symbols for the walk list to be packed while the walk runs.
    for (int i = 0; i < 200; ++i)
        addBox(*control, QString::number(i), i + 1, (i % 20) * 130, (i / 20) * 80);
    // One link between the first two symbols, so that removing the symbol "0" during the walk also
    // has a link to take along.
    addLinkByName(*control, "0", "1");

    QStringList visited;
    // nextSymbol takes no argument, so the position of the walk is kept in the control. It must
    // survive the removal of the symbol just handed out.
    for (DiagramSymbol *s = control->firstSymbol(); s; s = control->nextSymbol()) {
        visited << s->text();
        // Ids are the text plus one, so odd ids belong to even texts: "0", "2" up to "198" go, and
        // the 100 odd texts stay.
        if (s->userId() % 2 == 1)
            control->removeSymbol(s);
    }
    ASSERT_EQ(visited.size(), 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(visited[i], QString::number(i));
    EXPECT_EQ(control->symbolCount(), 100);
    EXPECT_EQ(control->linkCount(), 0) << "a symbol's links go with it";

    // A second walk from firstSymbol shows that the survivors kept their order and that no removed
    // symbol is still reached.
    visited.clear();
    for (DiagramSymbol *s = control->firstSymbol(); s; s = control->nextSymbol())
        visited << s->text();
    ASSERT_EQ(visited.size(), 100);
    EXPECT_EQ(visited.first(), "1");
    EXPECT_EQ(visited.last(), "199");
}

// Changes the chart ahead of the walk position instead of at it: a symbol not yet reached
// disappears and a new one is appended while the loop runs.
TEST_F(DiagramModelTest, WalksSkipItemsRemovedAheadAndSeeItemsAddedBehind)
{
    for (int i = 0; i < 5; ++i)
        addBox(*control, QString("S%1").arg(i), i + 1, i * 150, 0);
    for (int i = 0; i < 4; ++i)
        addLinkByName(*control, QString("S%1").arg(i), QString("S%1").arg(i + 1));

    QStringList visited;
    for (DiagramSymbol *s = control->firstSymbol(); s; s = control->nextSymbol()) {
        visited << s->text();
        if (s->text() == "S1") {
            // S3 has id 4 and has not been visited yet. Its two links go with it, which leaves
            // S0>S1 and S1>S2 for the link walk below.
            control->removeSymbol(control->findSymbol("S3", 4));
            addBox(*control, "S5", 6, 900, 0);
        }
    }
    EXPECT_EQ(visited, QStringList({"S0", "S1", "S2", "S4", "S5"}));

    // Link walk: deleting the current link, and a symbol whose links lie ahead.
    QStringList links;
    for (DiagramLink *l = control->firstLink(); l; l = control->nextLink()) {
        links << l->source()->text() + ">" + l->destination()->text();
        if (l->source()->text() == "S0") {
            control->removeLink(l);
            // Removing S2 also removes S1>S2, the only link left ahead, so nextLink must answer
            // null and not hand out a link that went with its symbol.
            control->removeSymbol(control->findSymbol("S2", 3));
        }
    }
    EXPECT_EQ(links, QStringList({"S0>S1"}));
    EXPECT_EQ(control->linkCount(), 0);
    EXPECT_EQ(control->firstLink(), nullptr);
}

// Uses EventLog to compare what the control reports with what it does. Without
// DiagramNotify::Events a removal reports nothing, and with it a symbol's removal is first put as
// a request that can be refused.
TEST_F(DiagramModelTest, RemovalByCodeIsSilentUnlessAskedAndClearNeverTalks)
{
    EventLog log(*control);
    DiagramSymbol *a = addBox(*control, "A", 1, 0, 0);
    addBox(*control, "B", 2, 200, 0);
    DiagramSymbol *c = addBox(*control, "C", 3, 400, 0);
    DiagramLink *ab = addLinkByName(*control, "A", "B");
    addLinkByName(*control, "B", "C");
    addLinkByName(*control, "C", "A");

    EXPECT_TRUE(control->removeLink(ab));
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(ab->source(), a) << "a removed link keeps its ends readable";
    EXPECT_FALSE(ab->isOnChart());
    EXPECT_FALSE(control->removeLink(ab)) << "removing twice does nothing";

    // With A>B gone, the first link is B>C.
    DiagramLink *bc = control->firstLink();
    EXPECT_TRUE(control->removeLink(bc, DiagramNotify::Events));
    // The report comes after the removal: the link is already off the chart and the count of 1
    // covers only C>A.
    EXPECT_EQ(log.lines(), QStringList({"link deleted B>C onChart=0 links=1"}));

    log.clear();
    // The veto makes the request for C fail, so removeSymbol answers false and C stays on the
    // chart with its link.
    log.veto("C");
    EXPECT_FALSE(control->removeSymbol(c, DiagramNotify::Events));
    EXPECT_TRUE(c->isOnChart());
    // Switches on reports for links that go because their symbol goes. C>A therefore appears in
    // the log after the request for A.
    control->setLinkEventsOnSymbolDelete(true);
    EXPECT_TRUE(control->removeSymbol(a, DiagramNotify::Events));
    // Both requests show a count of 3: the first was refused, and the second is sent before A is
    // taken off.
    EXPECT_EQ(log.lines(),
              QStringList({"delete request C onChart=1 selected=0 count=3",
                           "delete request A onChart=1 selected=0 count=3", "link deleted C>A onChart=0 links=0"}));
    EXPECT_EQ(a->text(), "A") << "a removed symbol stays readable until the event loop turns";

    log.clear();
    addLinkByName(*control, "B", "C");
    control->clear();
    // The switch for link reports is still on and a link was present, yet clear reports neither
    // symbols nor links.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(control->symbolCount(), 0);
    EXPECT_EQ(control->linkCount(), 0);
    EXPECT_EQ(control->firstSymbol(), nullptr);
    EXPECT_FALSE(control->symbolExists("B"));
    QCoreApplication::processEvents(); // removed items are deleted here
}

// A walk position left over from before clear would point at a removed symbol, so nextSymbol has
// to answer null. A later firstSymbol starts afresh with the new content.
TEST_F(DiagramModelTest, ClearDuringAWalkEndsIt)
{
    addBox(*control, "A", 1, 0, 0);
    addBox(*control, "B", 2, 200, 0);
    ASSERT_NE(control->firstSymbol(), nullptr);
    control->clear();
    EXPECT_EQ(control->nextSymbol(), nullptr);
    addBox(*control, "C", 3, 0, 0);
    EXPECT_EQ(control->firstSymbol()->text(), "C");
}

// The control remembers the order of selecting, not just the set. Here C is selected before A, the
// reverse of their insertion order where it matters.
TEST_F(DiagramModelTest, SelectionAnswersTheMostRecentlySelected)
{
    DiagramSymbol *a = addBox(*control, "A", 1, 0, 0);
    DiagramSymbol *b = addBox(*control, "B", 2, 200, 0);
    DiagramSymbol *c = addBox(*control, "C", 3, 400, 0);
    EXPECT_EQ(control->selectedSymbol(), nullptr);
    c->setSelected(true);
    a->setSelected(true);
    EXPECT_EQ(control->selectedSymbolCount(), 2);
    EXPECT_EQ(control->selectedSymbol(), a);
    // Deselecting the latest falls back to the one selected before it, which is C.
    a->setSelected(false);
    EXPECT_EQ(control->selectedSymbol(), c);
    control->selectAllSymbols();
    EXPECT_EQ(control->selectedSymbolCount(), 3);
    // A selected symbol that is removed also leaves the selection, so the count drops from 3 to 2.
    control->removeSymbol(b);
    EXPECT_EQ(control->selectedSymbolCount(), 2);
    control->deselectAll();
    EXPECT_EQ(control->selectedSymbolCount(), 0);
    EXPECT_EQ(control->selectedSymbols().size(), 0);
}

TEST_F(DiagramModelTest, SymbolGeometryAndLookOverrides)
{
    DiagramSymbolDef def;
    def.className = "Org Head";
    def.text = "Head";
    def.left = -70000; // 16-bit places
    def.top = 85;
    DiagramSymbol *s = control->addSymbol(def);
    // Places outside the 16-bit range are held at its limit and do not wrap round: -70000 becomes
    // -32768.
    EXPECT_EQ(s->left(), -32768);
    EXPECT_EQ(s->width(), 160) << "the palette's size when none is given";
    EXPECT_EQ(s->height(), 80);
    EXPECT_EQ(s->right(), -32768 + 160);

    s->setGeometry(170, 85, 80, 40);
    // The axes are converted differently: 170 across gives 2, while the smaller 85 down gives 3.
    EXPECT_EQ(s->coordX(), 2);
    EXPECT_EQ(s->coordY(), 3);
    s->moveTo(-10, -1);
    EXPECT_EQ(s->coordX(), -1);
    EXPECT_EQ(s->coordY(), 0);

    // Without a colour of its own the symbol answers with the palette's text colour, converted to
    // the same number form, so reading a colour does not tell whether it was set.
    EXPECT_FALSE(s->hasTextColor());
    EXPECT_EQ(s->textColor(), numberFromColor(control->diagramPalette().symbolStyle("Org Head")->text));
    s->setTextColor(255);
    // Colour numbers keep red in the lowest byte and blue in the third: 255 is pure red and
    // 0xff0000 pure blue.
    EXPECT_EQ(colorFromNumber(s->textColor()), QColor(Qt::red));
    s->setBackColor(0xff0000);
    EXPECT_EQ(colorFromNumber(s->backColor()), QColor(Qt::blue));

    QTemporaryDir dir;
    const QString picture = dir.filePath("logo.png");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    // A picture that cannot be loaded is refused and its path is not kept, so graphic() stays
    // empty.
    EXPECT_FALSE(s->setGraphic(dir.filePath("missing.bmp")));
    EXPECT_TRUE(s->graphic().isEmpty());
    EXPECT_TRUE(s->setGraphic(picture));
    EXPECT_EQ(s->graphic(), picture);
}

} // namespace

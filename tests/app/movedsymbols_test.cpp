// Two copies move the same symbol: on the organisation chart and both score cards, opened from their
// menus on the sample, the save keeps the place the other copy gave and says which symbols it left.

#include "pads/orgchart/frmzervorg.h"
#include "pads/scorecard/frmindorg.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/recordhandle.h"
#include "resources/frmresourcescorecard.h"
#include "support/modelrows.h"
#include "support/samplewindowfixture.h"

#include <QComboBox>

#include <functional>

namespace zerv::test {

namespace {

using MovedSymbolsTest = SampleWindowFixture;

QString placeText(QPoint place)
{
    return QString("%1,%2").arg(place.x()).arg(place.y());
}

// The chart is drawn in both copies; the other copy moves one symbol and saves. This user drags
// that symbol and another by the mouse and saves: the other copy's place is kept and told, the
// symbol only this user moved is written (its place drawn from one the pad rounds is no other
// user's), and the pad shows the model. A second save, nothing changed since, writes nothing and
// tells nothing more.
TEST_F(MovedSymbolsTest, ASaveKeepsThePlaceAnotherUserGaveASymbolBothMoved)
{
    Database &db = *session().dbModel;
    // A second KPI on a resource's card, for the symbol only this user moves.
    db.exec("INSERT INTO tblResourceCard (Name, res_desc, coordx, coordy, quadrant, recstate) "
            "VALUES ('Warranty Returns Rate', 'FSC Oak Boards', 400, 500, 'Effective', 'A')");
    struct PadCase
    {
        const char *name;
        std::function<QWidget *()> open;
        const char *theirs; // moved by both copies
        const char *mine;   // moved by this user alone
        const char *rounds; // mine's place held as fractions the pad rounds: ?1 the symbol
        const char *move;   // the other copy's move: ?1 left, ?2 top, ?3 the symbol
        const char *place;  // "left,top" of a symbol as the file holds it
        const char *save;
        QString told;
        QStringList toldAgain;
    };
    const QList<PadCase> cases = {
        {"organisation chart", [this] { return openFromMenu("mnuHeirarchy"); }, "Human Resources",
         "Sales and Marketing",
         "UPDATE departments SET intent_loc_x = intent_loc_x + 0.4, intent_loc_y = intent_loc_y - 0.3 "
         "WHERE dept_title = ?1",
         "UPDATE departments SET intent_loc_x = ?1, intent_loc_y = ?2 WHERE dept_title = ?3",
         "SELECT CAST(intent_loc_x AS INTEGER) || ',' || CAST(intent_loc_y AS INTEGER) FROM departments "
         "WHERE dept_title = ?",
         "cmdSave",
         "The Travonel: Another user has moved Human Resources since the chart was drawn: the place they gave is "
         "kept.",
         {}},
        {"department score card",
         [this]() -> QWidget * {
             RecordHandle &rs = session().rsDepartments;
             rs.setIndex("title");
             rs.seek("=", "Production");
             WindowRegistry::runMenuCommand("mnuDeptScoreCard");
             QCoreApplication::processEvents();
             return child<frmIndOrg>();
         },
         "Warranty Returns Rate", "Orders Despatched on Time",
         "UPDATE zerv SET coordy = coordy + 0.4, coordx = coordx - 0.3 WHERE Name = ?1 AND dept_title = 'Production'",
         "UPDATE zerv SET coordy = ?1, coordx = ?2 WHERE Name = ?3 AND dept_title = 'Production'",
         "SELECT CAST(coordy AS INTEGER) || ',' || CAST(coordx AS INTEGER) FROM zerv WHERE Name = ? "
         "AND dept_title = 'Production'",
         "cmdfrmIndOrgSave",
         "The Travonel: Scorecard saved. Another user has moved Warranty Returns Rate since the score card was "
         "drawn: the place they gave is kept.",
         {"The Travonel: Scorecard saved successfully!"}},
        {"resource score card",
         [this]() -> QWidget * {
             WindowRegistry::runMenuCommand("mnuResourceScoreCard");
             auto *card = child<frmResourceScoreCard>();
             if (card)
                 emit card->cboResource->activated(card->cboResource->findText("FSC Oak Boards"));
             QCoreApplication::processEvents();
             return card;
         },
         "Timber Yield per Cubic Metre", "Warranty Returns Rate",
         "UPDATE tblResourceCard SET coordy = coordy + 0.4, coordx = coordx - 0.3 WHERE Name = ?1 "
         "AND res_desc = 'FSC Oak Boards'",
         "UPDATE tblResourceCard SET coordy = ?1, coordx = ?2 WHERE Name = ?3 AND res_desc = 'FSC Oak Boards'",
         "SELECT CAST(coordy AS INTEGER) || ',' || CAST(coordx AS INTEGER) FROM tblResourceCard WHERE Name = ? "
         "AND res_desc = 'FSC Oak Boards'",
         "cmdSave",
         "The Travonel: Another user has moved Timber Yield per Cubic Metre since the score card was drawn: the "
         "place they gave is kept.",
         {}},
    };
    for (const PadCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db.exec(c.rounds, {c.mine}), 1);
        QWidget *pad = c.open();
        ASSERT_NE(pad, nullptr);
        DiagramControl *drawing = pad->findChild<DiagramControl *>();
        DiagramSymbol *theirs = symbolOf(drawing, c.theirs);
        DiagramSymbol *mine = symbolOf(drawing, c.mine);
        ASSERT_NE(theirs, nullptr);
        ASSERT_NE(mine, nullptr);
        const QPoint theirPlace = QPoint(theirs->left(), theirs->top()) + QPoint(40, 140);
        {
            Database other(db.path(), Database::OpenMode::ReadWrite);
            ASSERT_EQ(other.exec(c.move, {theirPlace.x(), theirPlace.y(), c.theirs}), 1);
        }
        const QPoint drawnMine(mine->left(), mine->top());
        dragSymbol(drawing, theirs, QPoint(60, 30));
        dragSymbol(drawing, mine, QPoint(30, 60));
        const QPoint movedMine(mine->left(), mine->top());
        ASSERT_NE(movedMine, drawnMine);

        msgs.clear();
        QTest::mouseClick(pad->findChild<QAbstractButton *>(c.save), Qt::LeftButton);
        EXPECT_EQ(msgs.titledTexts(), QStringList{c.told});
        EXPECT_EQ(db.scalar(c.place, {c.theirs}).toString(), placeText(theirPlace));
        EXPECT_EQ(db.scalar(c.place, {c.mine}).toString(), placeText(movedMine));
        // The pad shows the place kept (the chart is drawn again).
        DiagramSymbol *shown = symbolOf(drawing, c.theirs);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(QPoint(shown->left(), shown->top()), theirPlace);

        const QStringList before = rowsAndKeys(db);
        msgs.clear();
        QTest::mouseClick(pad->findChild<QAbstractButton *>(c.save), Qt::LeftButton);
        EXPECT_EQ(msgs.titledTexts(), c.toldAgain);
        EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
    }
}

} // namespace

} // namespace zerv::test

// Two copies move the same symbol: on the organisation chart and both score cards, opened from their
// menus on the sample, the save keeps the place the other copy gave and says which symbols it left.
// Two symbols of one record, each drawn from its own row, keep to their own rows.

#include "pads/orgchart/frmzervorg.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/scorecard/frmindorg.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/recordhandle.h"
#include "resources/frmresourcescorecard.h"
#include "support/modelrows.h"
#include "support/productionchoosers.h"
#include "support/samplewindowfixture.h"

#include <QComboBox>

#include <functional>

namespace zerv::test {

namespace {

struct MovedSymbolsTest : SampleWindowFixture
{
    // The score card of a department (the one the department window stands on), from its menu.
    QWidget *departmentCard(const QString &dept)
    {
        RecordHandle &rs = session().rsDepartments;
        rs.setIndex("title");
        rs.seek("=", dept);
        WindowRegistry::runMenuCommand("mnuDeptScoreCard");
        QCoreApplication::processEvents();
        return child<frmIndOrg>();
    }
    // The resource score card from its menu, the resource chosen in its list.
    QWidget *resourceCard(const QString &resource)
    {
        WindowRegistry::runMenuCommand("mnuResourceScoreCard");
        auto *card = child<frmResourceScoreCard>();
        if (card)
            emit card->cboResource->activated(card->cboResource->findText(resource));
        QCoreApplication::processEvents();
        return card;
    }
};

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
        {"organisation chart",
         [this] { return openFromMenu("mnuHeirarchy"); },
         "Human Resources",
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
         [this] { return departmentCard("Production"); },
         "Warranty Returns Rate",
         "Orders Despatched on Time",
         "UPDATE zerv SET coordy = coordy + 0.4, coordx = coordx - 0.3 WHERE Name = ?1 AND dept_title = 'Production'",
         "UPDATE zerv SET coordy = ?1, coordx = ?2 WHERE Name = ?3 AND dept_title = 'Production'",
         "SELECT CAST(coordy AS INTEGER) || ',' || CAST(coordx AS INTEGER) FROM zerv WHERE Name = ? "
         "AND dept_title = 'Production'",
         "cmdfrmIndOrgSave",
         "The Travonel: Scorecard saved. Another user has moved Warranty Returns Rate since the score card was "
         "drawn: the place they gave is kept.",
         {"The Travonel: Scorecard saved successfully!"}},
        {"resource score card",
         [this] { return resourceCard("FSC Oak Boards"); },
         "Timber Yield per Cubic Metre",
         "Warranty Returns Rate",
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

// A record drawn twice on a pad, from two rows of its own (a KPI on one department's or one
// resource's card twice, or linked to two processes of one model): the user drags the second and
// saves, then the first; each move is saved to its own row, nothing else is told, neither symbol
// moves onto the other, and the pad draws each where the user left it. Another user's move of one
// of the rows is still kept and told.
TEST_F(MovedSymbolsTest, TwoSymbolsOfOneRecordKeepToTheirOwnRows)
{
    Database &db = *session().dbModel;
    const auto choosers = productionsModelChosen();
    struct PadCase
    {
        const char *name;
        const char *twin; // the record's second row on the pad
        std::function<QWidget *()> open;
        const char *record;
        const char *places; // "left,top" of the record's rows on the pad, in row order
        const char *states; // their record states
        const char *move;   // the other copy's move of the second row: ?1 left, ?2 top
        const char *save;
        QStringList saved; // what a save that keeps every move tells
        QString kept;      // what a save that keeps the other copy's place tells
        // What else holds on the pad once the user's drag of a symbol from `from` was saved, and
        // once the other copy's place was kept.
        std::function<void(QWidget *pad, DiagramSymbol *moved, QPoint from)> dragSaved = {};
        std::function<void(QWidget *pad, DiagramSymbol *kept)> placeKept = {};
    };
    const QList<PadCase> cases = {
        {"department score card",
         "INSERT INTO zerv (Name, dept_title, quadrant, coordx, coordy, recstate) "
         "VALUES ('Warranty Returns Rate', 'Production', 'Effective', 560, 400, 'A')",
         [this] { return departmentCard("Production"); },
         "Warranty Returns Rate",
         "SELECT coordy || ',' || coordx FROM zerv WHERE Name = 'Warranty Returns Rate' "
         "AND dept_title = 'Production' ORDER BY _rowid_",
         "SELECT recstate FROM zerv WHERE Name = 'Warranty Returns Rate' AND dept_title = 'Production' "
         "ORDER BY _rowid_",
         "UPDATE zerv SET coordy = ?1, coordx = ?2 WHERE _rowid_ = (SELECT max(_rowid_) FROM zerv "
         "WHERE Name = 'Warranty Returns Rate')",
         "cmdfrmIndOrgSave",
         {"The Travonel: Scorecard saved successfully!"},
         "The Travonel: Scorecard saved. Another user has moved Warranty Returns Rate since the score card was "
         "drawn: the place they gave is kept.",
         // Dragged to the right over where its own dot stood: the dot does not push it down, and
         // follows it.
         [](QWidget *pad, DiagramSymbol *kpi, QPoint from) {
             DiagramControl *d = pad->findChild<DiagramControl *>();
             EXPECT_EQ(kpi->top(), from.y());
             EXPECT_GT(kpi->left(), from.x());
             EXPECT_EQ(symbolById(d, kpi->userId() + 1)->bounds().topLeft(), QPoint(kpi->left() + 100, kpi->top()));
         },
         [](QWidget *pad, DiagramSymbol *kpi) {
             DiagramControl *d = pad->findChild<DiagramControl *>();
             EXPECT_EQ(symbolById(d, kpi->userId() + 1)->bounds().topLeft(), QPoint(kpi->left() + 100, kpi->top()))
                 << "the dot stands beside it";
         }},
        {"resource score card",
         "INSERT INTO tblResourceCard (Name, res_desc, quadrant, coordx, coordy, recstate) "
         "VALUES ('Timber Yield per Cubic Metre', 'FSC Oak Boards', 'Efficient', 560, 300, 'A')",
         [this] { return resourceCard("FSC Oak Boards"); },
         "Timber Yield per Cubic Metre",
         "SELECT coordy || ',' || coordx FROM tblResourceCard WHERE Name = 'Timber Yield per Cubic Metre' "
         "AND res_desc = 'FSC Oak Boards' ORDER BY _rowid_",
         "SELECT recstate FROM tblResourceCard WHERE Name = 'Timber Yield per Cubic Metre' "
         "AND res_desc = 'FSC Oak Boards' ORDER BY _rowid_",
         "UPDATE tblResourceCard SET coordy = ?1, coordx = ?2 WHERE _rowid_ = (SELECT max(_rowid_) FROM "
         "tblResourceCard WHERE Name = 'Timber Yield per Cubic Metre')",
         "cmdSave",
         {},
         "The Travonel: Another user has moved Timber Yield per Cubic Metre since the score card was drawn: the "
         "place they gave is kept.",
         {},
         // The user's move was never saved: Quit asks (Cancel keeps the card open).
         [this](QWidget *pad, DiagramSymbol *) {
             msgs.clear();
             msgs.answer(AnswerCancel);
             QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdQuit"), Qt::LeftButton);
             EXPECT_EQ(msgs.titledTexts(),
                       QStringList{"The Travonel: Do you want to save the changes to the resource score card?"});
         }},
        {"process pad",
         "INSERT INTO process_kpi (parent_process, process_name, Name, dept_title, coord_x, coord_y, recstate) "
         "VALUES ('Make and Deliver Garden Furniture', 'Assemble and Finish Furniture', 'Warranty Returns Rate', "
         "'Production', 400, 560, 'A'); "
         "INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, strandcolour, "
         "recstate) VALUES ('Make and Deliver Garden Furniture', 'Production', 'Warranty Returns Rate', "
         "'Assemble and Finish Furniture', 'standard', 'A')",
         [this]() -> QWidget * {
             auto *pad = qobject_cast<frmProcessModel *>(openFromMenu("mnuProcessPad"));
             if (!pad)
                 return nullptr;
             QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdDept"), Qt::LeftButton);
             QCoreApplication::processEvents();
             DiagramSymbol *top = symbolOf(pad->pad(), "Top Process");
             if (!top)
                 return nullptr;
             pad->pad()->deselectAll();
             top->setSelected(true);
             pad->symbolClicked(top, DiagramRightButton);
             return pad;
         },
         "Warranty Returns Rate",
         "SELECT coord_x || ',' || coord_y FROM process_kpi WHERE Name = 'Warranty Returns Rate' ORDER BY _rowid_",
         "SELECT recstate FROM process_kpi WHERE Name = 'Warranty Returns Rate' ORDER BY _rowid_",
         "UPDATE process_kpi SET coord_x = ?1, coord_y = ?2 WHERE _rowid_ = (SELECT max(_rowid_) FROM process_kpi "
         "WHERE Name = 'Warranty Returns Rate')",
         "cmdSave",
         {},
         "The Travonel: Another user has moved Warranty Returns Rate since the process model was drawn: the place "
         "they gave is kept."},
    };
    const auto placeOf = [](const DiagramSymbol *s) { return placeText(s->bounds().topLeft()); };
    for (const PadCase &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(c.twin);
        const auto column = [&](const char *sql) {
            QStringList out;
            for (const QVariantList &row : db.rows(sql))
                out << row.at(0).toString();
            return out;
        };
        const auto places = [&] { return column(c.places); };
        ASSERT_EQ(places().size(), 2);
        QWidget *pad = c.open();
        ASSERT_NE(pad, nullptr);
        DiagramControl *drawing = pad->findChild<DiagramControl *>();
        const auto openAgain = [&] {
            msgs.clear();
            area->activeSubWindow()->close();
            QCoreApplication::processEvents();
            EXPECT_EQ(msgs.titledTexts(), QStringList()) << "nothing left unsaved";
            pad = c.open();
            drawing = pad ? pad->findChild<DiagramControl *>() : nullptr;
        };
        // The record's symbol standing for each of its rows, in row order, as the pad shows them now.
        const auto twins = [&](const QStringList &at) {
            QList<DiagramSymbol *> out(at.size(), nullptr);
            for (DiagramSymbol *s : drawing->symbols()) {
                const qsizetype row = at.indexOf(placeOf(s));
                if (s->text() == c.record && row >= 0)
                    out[row] = s;
            }
            return out;
        };
        QStringList shown = places();
        ASSERT_FALSE(twins(shown).contains(nullptr)) << shown.join("; ").toStdString();
        const auto save = [&] {
            msgs.clear();
            QTest::mouseClick(pad->findChild<QAbstractButton *>(c.save), Qt::LeftButton);
            QCoreApplication::processEvents();
            return msgs.titledTexts();
        };
        const QPoint by = drawing->view()->mapFromScene(QPointF(30, 0)) - drawing->view()->mapFromScene(QPointF(0, 0));
        for (const int row : {1, 0}) {
            SCOPED_TRACE(row);
            DiagramSymbol *mine = twins(shown).at(row);
            const QPoint from = mine->bounds().topLeft();
            drawing->deselectAll();
            mine->setSelected(true);
            dragSymbol(drawing, mine, by);
            ASSERT_NE(mine->bounds().topLeft(), from);
            shown[row] = placeOf(mine);
            EXPECT_EQ(save(), c.saved);
            EXPECT_EQ(places(), shown);
            const QList<DiagramSymbol *> drawn = twins(shown);
            ASSERT_FALSE(drawn.contains(nullptr)) << "drawn where the user left them";
            EXPECT_FALSE(drawn.at(0)->bounds().intersects(drawn.at(1)->bounds()));
            if (c.dragSaved)
                c.dragSaved(pad, drawn.at(row), from);
        }

        EXPECT_EQ(column(c.states), QStringList({"E", "E"}));
        // Drawn again as saved.
        openAgain();
        ASSERT_NE(drawing, nullptr);
        ASSERT_FALSE(twins(shown).contains(nullptr)) << shown.join("; ").toStdString();

        DiagramSymbol *second = twins(shown).at(1);
        const QPoint theirs = second->bounds().topLeft() + QPoint(40, 140);
        {
            Database other(db.path(), Database::OpenMode::ReadWrite);
            ASSERT_EQ(other.exec(c.move, {theirs.x(), theirs.y()}), 1);
        }
        dragSymbol(drawing, second, QPoint(0, 40));
        EXPECT_EQ(save(), QStringList{c.kept});
        shown[1] = placeText(theirs);
        EXPECT_EQ(places(), shown);
        const QList<DiagramSymbol *> drawn = twins(shown);
        ASSERT_FALSE(drawn.contains(nullptr)) << "the other copy's place shown";
        if (c.placeKept)
            c.placeKept(pad, drawn.at(1));
    }
}

} // namespace

} // namespace zerv::test

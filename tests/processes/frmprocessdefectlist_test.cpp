/*
 * Runs the process defect list inside the main window with the sample model: defects are added
 * through the Add Defect window, rates are typed, and the measures worked out from both are
 * compared with the process record and the facts table. The session's current process decides what
 * the list opens on, so a test seeks the record before it triggers the menu command. Save then
 * asks whether to add a facts row, which needs the facts file to exist in the model folder.
 * Several tests depend on window activation, and so on pending events being processed.
 */
#include "processes/frmprocessdefectlist.h"

#include "forms/controls.h"
#include "forms/numberornone.h"
#include "model/schema.h"
#include "model/selection.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "processes/frmdefectentry.h"
#include "support/samplewindowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

namespace zerv::test {

namespace {

const QString kMake = QStringLiteral("Make and Deliver Garden Furniture");

struct FrmProcessDefectListTest : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        // The facts database is looked for through this setting, so it has to name the folder
        // where makeFactsFile creates it.
        Settings::setValue("Data", "modelpath", folder.path());
    }
    frmProcessDefectList *openFromPopUp()
    {
        // A reference to the session's own record handle, not a copy: moving it is what tells the
        // menu command which process to open. The index must be set before seek, which searches by
        // it.
        RecordHandle &rs = session().rsProcess;
        rs.setIndex("process_name");
        rs.seek("=", kMake);
        WindowRegistry::runMenuCommand("mnuProcessDefectOpportunities");
        return child<frmProcessDefectList>();
    }
    // Goes the way a user would: a double click below the rows, Add, title and count, Save, close.
    // The counts add up to the process defect rate, so 20 and 7 give 27.
    void addDefect(frmProcessDefectList *w, const QString &title, double actual)
    {
        w->grdDefects->gridDoubleClick(w->grdDefects->rows() + 1, 0); // below the rows
        frmAddDefect *add = nullptr;
        // Takes the last match without stopping. Subwindows are listed in creation order by
        // default, so this is the newest Add Defect window even when earlier ones are still open.
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *a = qobject_cast<frmAddDefect *>(sub->widget()))
                add = a;
        // A failed ASSERT leaves this helper but not the calling test, which runs on.
        ASSERT_TRUE(add);
        QTest::mouseClick(add->cmdAdd, Qt::LeftButton);
        add->txtDefectTitle->setText(title);
        add->pvnActualDefects->setValue(actual);
        QTest::mouseClick(add->cmdSave, Qt::LeftButton);
        // The form sits in an MDI subwindow, so the parent is what has to be closed.
        add->parentWidget()->close();
    }
    double stored(const QString &column)
    {
        return session()
            .dbModel->scalar("SELECT \"" + column + "\" FROM process WHERE process_name = ?", {kMake})
            .toDouble();
    }
    // Creates the facts file with the one table the save writes to, built from the program's
    // schema. The connection closes when the helper returns, before the window uses the file.
    void makeFactsFile()
    {
        Database facts(folder.filePath("organisationfacts.mdb"), Database::OpenMode::Create);
        facts.exec(factsSchema().table("tblProcessFacts")->createTableSql());
    }
    int facts()
    {
        Database facts(folder.filePath("organisationfacts.mdb"), Database::OpenMode::ReadOnly);
        return facts.scalar("SELECT count(*) FROM tblProcessFacts").toInt();
    }
};

} // namespace

TEST_F(FrmProcessDefectListTest, TwoDefectsAddedAndMeasuresSavedWithFreshFigures)
{
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Process Defect List: " + kMake);
    // The checks are relative to this count, as the sample process may already hold defects.
    const int before = w->grdDefects->rows();
    addDefect(w, "Scratched Finish", 1);
    addDefect(w, "Loose Joint", 2);
    // Brings the grid and the measures up to date by hand, without relying on the list being
    // activated again.
    w->ShowDefectMeasures();
    ASSERT_EQ(w->grdDefects->rows(), before + 2);

    // The file must be there before Save, or the answer Yes adds no row and gives no note.
    makeFactsFile();
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    w->pvnachievedProductionRate->setValue(100);
    w->pvnNoOfTimesInSeries->setValue(125);
    msgs.answer(AnswerYes);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(msgs.lastText(), "Displayed data added to process fact table!");
    EXPECT_EQ(facts(), 1);
    EXPECT_DOUBLE_EQ(stored("achievedProductionRate"), 100);
    // Every measure was worked out from the typed rates before it was stored.
    EXPECT_DOUBLE_EQ(stored("defectspermillion"), w->pvnDefectsPerMillion->value());
    EXPECT_DOUBLE_EQ(stored("processdefectrate"), w->pvnDefectRate->value());
    // 100 achieved out of 125 possible is 80 percent.
    EXPECT_DOUBLE_EQ(w->pvnUsedCapacity->value(), 80);
    // The yield is the share of the achieved output free of defects.
    const double rate = w->pvnDefectRate->value();
    // The two defects added count 1 and 2, so the rate is at least 3, plus whatever the process
    // held before.
    ASSERT_GE(rate, 3);
    // The first two hundreds are the achieved rate, the last makes a percentage: 3 defects give
    // 97. The floor at 0 covers more defects than units.
    EXPECT_DOUBLE_EQ(stored("processyield"), std::max(0.0, (100 - rate) / 100 * 100));
    EXPECT_DOUBLE_EQ(w->pvnProcessYield->value(), stored("processyield"));
}

// Edit, defects added from the grid, back on the window, Save: the grid shows the new defects at
// once while the typed rate stays, and what is stored (the facts row too) is what is shown.
TEST_F(FrmProcessDefectListTest, DefectsAddedWhileEditingAreShownAndStoredAsShown)
{
    // The test relies on the list being activated again when an Add Defect window closes, so the
    // main window must really be active first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    makeFactsFile();
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->grdDefects->rows(), 0);
    EXPECT_EQ(w->grdChildDefects->heading(0), " Child Process Defect Opportunity");
    EXPECT_EQ(w->grdChildDefects->heading(3), "Process Name");
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    w->pvnachievedProductionRate->selectAll();
    // No Enter follows the digits, so the refresh after each added defect must not put the stored
    // rate back over them.
    QTest::keyClicks(w->pvnachievedProductionRate, "10000");
    addDefect(w, "Scratched Finish", 20);
    addDefect(w, "Loose Joint", 7);
    // Lets the events left by the closing windows run; ShowDefectMeasures is deliberately not
    // called, as the refresh itself is under test.
    QApplication::processEvents();
    EXPECT_TRUE(w->isEditing());
    ASSERT_EQ(w->grdDefects->rows(), 2) << "the grid shows the defects on return";
    EXPECT_EQ(w->pvnachievedProductionRate->value(), 10000) << "the typed rate stays";
    // 27 defects in 10,000 units over two opportunities.
    EXPECT_EQ(w->pvnProcessYield->text(), "99.73");
    EXPECT_EQ(w->pvnDefectsPerUnit->text(), "0.0027");
    EXPECT_EQ(w->pvnDPO->text(), "0.00135");
    EXPECT_EQ(w->pvnDefectsPerMillion->value(), 1350);
    EXPECT_EQ(w->pvnSigMaScore->text(), "4.375");

    msgs.answer(AnswerYes);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_FALSE(w->isEditing());
    EXPECT_DOUBLE_EQ(stored("achievedProductionRate"), 10000);
    EXPECT_DOUBLE_EQ(stored("processdefectrate"), 27);
    EXPECT_DOUBLE_EQ(stored("processyield"), 99.73);
    EXPECT_DOUBLE_EQ(stored("defectspermillion"), 1350);
    EXPECT_EQ(w->pvnProcessYield->text(), "99.73") << "shown after the save as stored";
    Database facts(folder.filePath("organisationfacts.mdb"), Database::OpenMode::ReadOnly);
    // The order of the columns fixes the f.at() positions below.
    const QList<QVariantList> rows = facts.rows(
        "SELECT defectsperunit, defectsperopportuniy, sigmarate, processyield, defectspermillion, defectrate, "
        "defectopprtunitycount FROM tblProcessFacts");
    ASSERT_EQ(rows.size(), 1);
    const QVariantList &f = rows.first();
    EXPECT_DOUBLE_EQ(f.at(0).toDouble(), 0.0027);
    EXPECT_DOUBLE_EQ(f.at(1).toDouble(), 0.00135);
    EXPECT_DOUBLE_EQ(f.at(2).toDouble(), 4.375);
    EXPECT_DOUBLE_EQ(f.at(3).toDouble(), 99.73);
    EXPECT_DOUBLE_EQ(f.at(4).toDouble(), 1350);
    EXPECT_DOUBLE_EQ(f.at(5).toDouble(), 27);
    // The number of defect lines, where the rate before it is the sum of their counts.
    EXPECT_EQ(f.at(6).toInt(), 2);
}

// A defect saved in Add Defect shows in the list at once, while Add Defect stays open and in front;
// an edit in progress keeps its typed rate.
TEST_F(FrmProcessDefectListTest, ADefectSavedInAddDefectShowsInTheListAtOnce)
{
    // Both passes share one model, so the second starts with the defect saved by the first; hence
    // the count relative to before.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "browsing");
        frmProcessDefectList *w = openFromPopUp();
        ASSERT_TRUE(w);
        const int before = w->grdDefects->rows();
        if (editing) {
            QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
            w->pvnachievedProductionRate->selectAll();
            QTest::keyClicks(w->pvnachievedProductionRate, "500");
        }
        w->grdDefects->gridDoubleClick(before + 1, 0); // below the rows
        frmAddDefect *add = child<frmAddDefect>();
        ASSERT_TRUE(add);
        ASSERT_EQ(area->activeSubWindow(), add->parentWidget());
        QTest::mouseClick(add->cmdAdd, Qt::LeftButton);
        add->txtDefectTitle->selectAll();
        QTest::keyClicks(add->txtDefectTitle, editing ? "Split Leg" : "Warped Slat");
        QTest::mouseClick(add->cmdSave, Qt::LeftButton);
        EXPECT_EQ(area->activeSubWindow(), add->parentWidget()) << "Add Defect stays in front";
        ASSERT_EQ(w->grdDefects->rows(), before + 1);
        QStringList titles;
        for (int r = 0; r < w->grdDefects->rows(); ++r)
            titles << w->grdDefects->cellText(r, 0);
        EXPECT_TRUE(titles.contains(editing ? "Split Leg" : "Warped Slat")) << qPrintable(titles.join(", "));
        EXPECT_EQ(w->isEditing(), editing);
        if (editing) {
            EXPECT_EQ(w->pvnachievedProductionRate->value(), 500) << "the typed rate stays";
        }
        // The second pass closes a list that is still being edited, so a question is answered with
        // No to discard the typed rate. The usual answer is put back afterwards.
        msgs.setDefaultAnswer(AnswerNo);
        area->closeAllSubWindows();
        msgs.setDefaultAnswer(AnswerOk);
        // Deferred deletes are not run by plain event processing, so they are sent here; otherwise
        // the closed windows could still be found in the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Save counts the defects the model holds, also one added where this window did not see it; a
// change another copy made to the process since the window showed it is refused.
TEST_F(FrmProcessDefectListTest, SaveCountsTheDefectsHeldAndRefusesAnotherCopysChange)
{
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    w->pvnachievedProductionRate->selectAll();
    QTest::keyClicks(w->pvnachievedProductionRate, "200");
    // Written straight to the table, so the window gets no sign of it and its grid still lacks the
    // row when Save is clicked.
    session().dbModel->exec("INSERT INTO tblProcessDefectList (process_name, parent_process, defecttitle, defectscore) "
                            "VALUES (?, ?, 'Warped', 5)",
                            {kMake, kMake});
    msgs.answer(AnswerNo);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_FALSE(w->isEditing()) << msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(stored("processdefectrate"), 5);
    EXPECT_DOUBLE_EQ(stored("processyield"), 97.5); // 5 in 200
    EXPECT_EQ(w->grdDefects->rows(), 1);

    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    w->pvnachievedProductionRate->selectAll();
    QTest::keyClicks(w->pvnachievedProductionRate, "100");
    {
        // A second connection plays the other user. The block closes it before Save, so no open
        // connection is left to interfere.
        Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE process SET achievedProductionRate = 300 WHERE process_name = ?", {kMake});
    }
    // Drops earlier messages, so that the text checked below comes from this save.
    msgs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(w->isEditing());
    EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
    EXPECT_EQ(w->pvnachievedProductionRate->value(), 100);
    EXPECT_DOUBLE_EQ(stored("achievedProductionRate"), 300);
    // The refused save wrote none of its measures: 5 defects in 100 would have made the yield 95.
    EXPECT_DOUBLE_EQ(stored("processyield"), 97.5);
}

TEST_F(FrmProcessDefectListTest, WithoutDefectsThereIsNoRating)
{
    session().dbModel->exec("DELETE FROM tblProcessDefectList WHERE process_name = ?", {kMake});
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->grdDefects->rows(), 0);
    // No defects means no score at all, which is kept apart from a score of 0: blank in the box
    // and NULL in the facts row.
    EXPECT_EQ(numberOrNone(w->pvnSigMaScore), std::nullopt);
    EXPECT_EQ(w->pvnSigMaScore->text().trimmed(), "");
    makeFactsFile();
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    msgs.answer(AnswerYes);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    Database facts(folder.filePath("organisationfacts.mdb"), Database::OpenMode::ReadOnly);
    EXPECT_EQ(facts.scalar("SELECT count(*) FROM tblProcessFacts WHERE sigmarate IS NULL").toInt(), 1);

    // One defect: a rating again.
    addDefect(w, "Scratched Finish", 1);
    w->ShowDefectMeasures();
    EXPECT_NE(numberOrNone(w->pvnSigMaScore), std::nullopt);
}

TEST_F(FrmProcessDefectListTest, NoFactsFileNoNote)
{
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    // Even with Yes, the question stays the last message: without a facts file nothing is added
    // and no note follows.
    msgs.answer(AnswerYes);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Do you want to add displayed data into the model performance fact table?");
}

TEST_F(FrmProcessDefectListTest, AnUnstoredPeriodKeepsTheStoredOne)
{
    // With series NULL the box shows its placeholder, and saving that must not overwrite the
    // stored "Weekly".
    session().dbModel->exec("UPDATE process SET series = NULL, productexitrateperiod = 'Weekly' WHERE process_name = ?",
                            {kMake});
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboSeries->currentText(), "No Time Series!");
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    msgs.answer(AnswerNo);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(session()
                  .dbModel->scalar("SELECT productexitrateperiod FROM process WHERE process_name = ?", {kMake})
                  .toString(),
              "Weekly");
}

TEST_F(FrmProcessDefectListTest, DoubleClicksInAnEmptyGridOrOnItsHeadingOpenTheAddWindow)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    frmProcessDefectList *w = openFromPopUp();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->grdDefects->rows(), 0);
    // Counts the Add Defect windows now open; a comparison adds 1 for each match. The clicks below
    // leave their windows open, so the count grows.
    const auto addWindows = [this] {
        int n = 0;
        for (QMdiSubWindow *sub : area->subWindowList())
            n += qobject_cast<frmAddDefect *>(sub->widget()) != nullptr;
        return n;
    };
    QWidget *rows = w->grdDefects->viewport();
    // With no rows, even the middle of the grid counts as below them.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(rows->width() / 2, rows->height() / 2));
    EXPECT_EQ(addWindows(), 1);
    QHeaderView *heading = w->grdDefects->horizontalHeader();
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(addWindows(), 2);

    // With a defect listed, the heading sorts and the space below the last row still adds.
    addDefect(w, "Loose joint", 2);
    QApplication::processEvents();
    ASSERT_EQ(w->grdDefects->rows(), 1) << "the list shows the new defect on return";
    // Counted afresh, since addDefect closes the window it used.
    const int before = addWindows();
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(addWindows(), before);
    // Three pixels above the bottom edge, well clear of the single row.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(rows->width() / 2, rows->height() - 3));
    EXPECT_EQ(addWindows(), before + 1);
}

} // namespace zerv::test

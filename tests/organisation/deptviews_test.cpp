#include "deptfixture.h"

#include "forms/colourchooser.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/recordlinks.h"
#include "forms/showmessage.h"
#include "model/modelsession.h"
#include "organisation/deptlinks.h"
#include "organisation/frmdeptcolour.h"
#include "organisation/frmdeptviews.h"
#include "platform/secondcopy.h"
#include "platform/shell.h"
#include "platform/supportline.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace zerv;
using namespace zerv::test;

namespace {

using ViewTest = DeptFixture;

// Gives the view its title with blanks round it, for example "  Sales " for "Sales", so the tests
// that use it also rely on the record being found by the trimmed title.
template<typename View>
std::unique_ptr<View> openView(const QString &title)
{
    auto view = std::make_unique<View>();
    // The unique_ptr owns the view; if closing also deleted it, it would be freed twice.
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    view->setRecord("  " + title + " ", title);
    // load looks the record up, so it has to come after setRecord.
    view->load();
    return view;
}

// Each view saves to the department it was opened for: another department's title typed into
// its title box is refused, and the view's own fields land in its own row.
TEST_F(ViewTest, EachViewSavesToItsOwnDepartment)
{
    // One view type with one field to type and the value its column should then hold.
    struct Case
    {
        // A function and not a ready view, so that each view is opened inside the loop, after the
        // messages and the default answer have been set.
        std::function<std::unique_ptr<DeptView>()> open;
        // Gets the base type and casts it down without a check, so it must belong to the same view
        // type that open creates.
        std::function<void(DeptView &)> type;
        QString column;
        // The value after the save has tidied it: "  Loyal customers " is stored without its
        // blanks, and a post code of 45 letters is cut to 40.
        QVariant stored;
        QString caption;
    };
    const QList<Case> cases = {
        {[] { return openView<frmDeptShow>("Sales"); },
         [](DeptView &v) { static_cast<frmDeptShow &>(v).txtDeptDesc->setText("Sells things"); }, "dept_desc",
         "Sells things", "Department Details:- Sales"},
        {[] { return openView<frmDeptSWOT>("Sales"); },
         [](DeptView &v) {
             auto &s = static_cast<frmDeptSWOT &>(v);
             s.texts[0]->setText("  Loyal customers ");
             // A case compares one column only, so this score is checked after the loop.
             s.scores[0]->setValue(70);
         },
         "strengths", "Loyal customers", "SWOT Analysis Sales"},
        {[] { return openView<frmDeptPest>("Sales"); },
         [](DeptView &v) { static_cast<frmDeptPest &>(v).texts[1]->setText("Rates rising"); }, "environment",
         "Rates rising", "PEST Analysis Sales"},
        {[] { return openView<frmDeptAddress>("Sales"); },
         [](DeptView &v) { static_cast<frmDeptAddress &>(v).txtPostCode->setText(QString(45, 'P')); }, "post_code",
         QString(40, 'P'), "Location Details Sales"},
    };
    for (const Case &c : cases) {
        msgs.clear();
        msgs.setDefaultAnswer(AnswerNo); // no key-personnel copy
        std::unique_ptr<DeptView> view = c.open();
        EXPECT_EQ(view->windowTitle(), c.caption);
        // The row number shows that the padded title led to the existing department and not to a
        // new one.
        EXPECT_EQ(view->departmentRow(), sales);
        ASSERT_TRUE(view->editView());
        c.type(*view);
        // The view's own field is already typed here, so the refused save must neither lose it nor
        // write it to Timber Co.
        view->txtfrmDeptShowTitle->setText("Timber Co");
        EXPECT_FALSE(view->saveView());
        EXPECT_EQ(msgs.lastText(), "Timber Co already exists in your model!");
        // The refusal puts the old title back and leaves the edit open, which is why the next
        // saveView can succeed with nothing typed again.
        EXPECT_EQ(view->txtfrmDeptShowTitle->text(), "Sales");
        EXPECT_TRUE(view->isEditing());
        ASSERT_TRUE(view->saveView()) << c.column.toStdString();
        EXPECT_FALSE(view->isEditing());
        EXPECT_EQ(deptValue(sales, c.column), c.stored) << c.column.toStdString();
        EXPECT_EQ(deptValue(sales, "recstate").toString(), "E");
        EXPECT_EQ(audit().last(), "Edit Sales");
        // Puts the state back to unedited, so that the "E" seen in the next case comes from that
        // case's own save.
        db().exec("UPDATE departments SET recstate = '.' WHERE _rowid_ = ?", {sales});
    }
    // Four refused saves under the title Timber Co must have left that department's row unmarked.
    EXPECT_EQ(deptValue(timber, "recstate").toString(), ".");
    EXPECT_EQ(deptValue(sales, "strengthscore").toDouble(), 70);
}

TEST_F(ViewTest, ATitleChangedInAViewIsARenameOfItsDepartment)
{
    auto view = openView<frmDeptShow>("Sales");
    ASSERT_TRUE(view->editView());
    view->txtfrmDeptShowTitle->setText("Selling");
    // Title and type change in one save, so the link has to show both: the new title, and its new
    // side of the pair.
    view->cboOrgLayer->setCurrentText("Supplier");
    ASSERT_TRUE(view->saveView());
    EXPECT_EQ(view->departmentTitle(), "Selling");
    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Selling");
    // The member row refers to its department by title, so a rename has to carry it along.
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE dept_title = 'Selling'"), 1);
    EXPECT_EQ(links().at(0), (QVariantList{"Selling", "Head"})); // the type change turned it
    // The SWOT view changes no links with the type.
    auto swot = openView<frmDeptSWOT>("Selling");
    // Opened under the new title, since no department is called "Sales" any more.
    ASSERT_TRUE(swot->editView());
    swot->cboOrgLayer->setCurrentText("Internal Dept");
    ASSERT_TRUE(swot->saveView());
    // The same pair in the same order as before: the type was changed back, yet this save turned
    // nothing.
    EXPECT_EQ(links().at(0), (QVariantList{"Selling", "Head"}));
}

TEST_F(ViewTest, AViewForATitleNoDepartmentHasAddsOne)
{
    auto view = openView<frmDeptSWOT>("Logistics");
    // Row 0 means that no department was found. The title asked for is not put into the title box
    // either, so it has to be typed before the save.
    EXPECT_EQ(view->departmentRow(), 0);
    EXPECT_TRUE(view->txtfrmDeptShowTitle->text().isEmpty());
    ASSERT_TRUE(view->editView());
    view->txtfrmDeptShowTitle->setText("Sales");
    EXPECT_FALSE(view->saveView()); // a live department's title
    // Stored without the blanks, as "Logistics".
    view->txtfrmDeptShowTitle->setText(" Logistics ");
    view->texts[3]->setText("Fuel costs");
    ASSERT_TRUE(view->saveView());
    // Read again after the save, because the view takes on the number of the row it has just
    // added.
    const qint64 row = view->departmentRow();
    ASSERT_NE(row, 0);
    EXPECT_EQ(deptValue(row, "dept_title").toString(), "Logistics");
    EXPECT_EQ(deptValue(row, "threats").toString(), "Fuel costs");
    // No type was chosen, and the new row holds "?" for it and not a null.
    EXPECT_EQ(deptValue(row, "layer_desc").toString(), "?");
    // An added row is marked "A", where a changed one is marked "E".
    EXPECT_EQ(deptValue(row, "recstate").toString(), "A");
    EXPECT_EQ(audit().last(), "Add Logistics");
}

TEST_F(ViewTest, AddressViewCopiesARealContactOnly)
{
    auto view = openView<frmDeptAddress>("Sales");
    ASSERT_TRUE(view->editView());
    view->txtContact->setText("Carol Whitfield");
    // Queued before the save, because the question is asked while saveView is running.
    msgs.answer(AnswerYes);
    ASSERT_TRUE(view->saveView());
    EXPECT_EQ(msgs.lastText(), "Do you want to add this contact to the Key Personnel database?");
    // The whole contact goes into surname, first name included, and the new member belongs to the
    // view's department.
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE surname = 'Carol Whitfield' AND recstate = 'A' "
                    "AND dept_title = 'Sales'"),
              1);
    // Without this the first save's question would still be in the list that must be empty after
    // the second.
    msgs.clear();
    ASSERT_TRUE(view->editView());
    view->txtContact->setText("");
    ASSERT_TRUE(view->saveView());
    EXPECT_TRUE(msgs.seen().isEmpty()); // "N/K" names no one: nothing asked
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "N/K");
}

TEST_F(ViewTest, AddressTitleAndPostCodeTakeCapitalsAsTyped)
{
    auto view = openView<frmDeptAddress>("Sales");
    ASSERT_TRUE(view->editView());
    // The box is read-only until editView, so clearing and typing come after it.
    view->txtPostCode->clear();
    // Sent as key presses and not with setText, because the capitals are expected while typing.
    // Digits, the blank and the hyphen come through unchanged.
    QTest::keyClicks(view->txtPostCode, "ab1 2-c");
    EXPECT_EQ(view->txtPostCode->text(), "AB1 2-C");
    view->txtContact->clear();
    QTest::keyClicks(view->txtContact, "ann");
    // The contact box is the counter-example: it keeps small letters.
    EXPECT_EQ(view->txtContact->text(), "ann");
}

TEST_F(ViewTest, ColourWindowWritesTheBoxAndHonoursReadOnly)
{
    // One colour is set and the other is 0, which the window treats as no colour chosen: ccFore
    // reports 255 while ccBack reports that it has none.
    db().exec("UPDATE departments SET forecolour = 255, backcolour = 0, intent_loc_x = 10 WHERE _rowid_ = ?", {sales});
    auto w = std::make_unique<frmDeptColour>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setRecord(" Sales ");
    w->load();
    EXPECT_EQ(w->windowTitle(), "Org Chart Colour SelectorSales");
    EXPECT_EQ(w->ccFore->colour(), 255);
    EXPECT_FALSE(w->ccBack->hasColour());
    EXPECT_EQ(w->PVNTop->value(), 10);
    EXPECT_FALSE(w->saveView()); // Save needs Edit
    ASSERT_TRUE(w->editView());
    w->txtDeptTitle->setText("Timber Co"); // only shows the title
    w->PVNTop->setValue(300);
    // Only the place and the width are changed, so the colours checked below must come through the
    // save untouched.
    w->PVWidth->setValue(180);
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(deptValue(sales, "intent_loc_x").toDouble(), 300);
    EXPECT_EQ(deptValue(sales, "intentwide").toDouble(), 180);
    EXPECT_EQ(deptValue(sales, "forecolour").toInt(), 255);
    EXPECT_EQ(deptValue(sales, "backcolour").toInt(), 0); // default colour kept
    EXPECT_EQ(deptValue(sales, "recstate").toString(), "E");
    EXPECT_EQ(deptValue(timber, "recstate").toString(), ".");
    EXPECT_EQ(audit(), QStringList{"Edit Sales"});

    // Switched off before the second window is made, so that it is built and loaded under the
    // read-only setting.
    session().setEditAllowed(false);
    auto ro = std::make_unique<frmDeptColour>();
    ro->setAttribute(Qt::WA_DeleteOnClose, false);
    ro->setRecord("Sales");
    ro->load();
    // isHidden tells whether the button itself was hidden. isVisible would be false anyway, as the
    // window is never shown.
    EXPECT_TRUE(ro->cmdEdit->isHidden());
    EXPECT_FALSE(ro->editView());
    EXPECT_FALSE(ro->saveView());
}

// A place typed in the colour window onto another department's box on the chart goes, as a drop
// does, to the nearest place where it covers no box, and the window shows and says where; a place
// beside it, or over a department marked deleted, is kept as typed.
TEST_F(ViewTest, AChartPlaceTypedOntoAnotherDepartmentsBoxTakesTheNearestFreePlace)
{
    // A typed place, and whether the save is expected to move the box away from it.
    struct Case
    {
        const char *name;
        double top, left; // as typed: Org Chart Top holds intent_loc_x, Left intent_loc_y
        bool moves;
    };
    // Timber Co's box spans 100 to 260 by 300 to 380. A box at 180, 330 overlaps it, while one at
    // 260, 300 only shares its edge and may stay.
    const Case cases[] = {
        {"onto its place", 100, 300, true},
        {"half over it", 180, 330, true},
        {"touching it", 260, 300, false},
        {"onto a deleted department's", 500, 500, false},
    };
    db().exec("UPDATE departments SET intent_loc_x = 100, intent_loc_y = 300 WHERE _rowid_ = ?", {timber});
    // The deleted department keeps its place in the table, so the last case fails if deleted rows
    // still block a place.
    db().exec("UPDATE departments SET intent_loc_x = 500, intent_loc_y = 500, recstate = 'D' WHERE _rowid_ = ?",
              {stores});
    // 160 by 80 is the box size used throughout this test, with intent_loc_x as the first
    // coordinate.
    const QRect timberBox(100, 300, 160, 80);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes Sales off the chart, so that a case doesn't start from the place the case before
        // it stored.
        db().exec("UPDATE departments SET intent_loc_x = NULL, intent_loc_y = NULL WHERE _rowid_ = ?", {sales});
        auto w = std::make_unique<frmDeptColour>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setRecord("Sales");
        w->load();
        ASSERT_TRUE(w->editView());
        w->PVNTop->setValue(c.top);
        w->PVNLeft->setValue(c.left);
        msgs.clear();
        ASSERT_TRUE(w->saveView());
        const QPoint stored(deptValue(sales, "intent_loc_x").toInt(), deptValue(sales, "intent_loc_y").toInt());
        if (!c.moves) {
            // The top value goes in as x and the left value as y, matching the columns they are
            // stored in.
            EXPECT_EQ(stored, QPoint(c.top, c.left));
            EXPECT_TRUE(msgs.seen().isEmpty());
            continue;
        }
        EXPECT_FALSE(QRect(stored, QSize(160, 80)).intersects(timberBox));
        // A loose bound of 480 on how far the box may go. From 100, 300 a shift of 80 to 100, 380
        // would already clear Timber Co's box.
        EXPECT_LE((stored - QPoint(c.top, c.left)).manhattanLength(), 2 * (160 + 80));
        // The window has to show the place that was stored, or its next save would send the typed
        // one again.
        EXPECT_EQ(QPoint(w->PVNTop->value(), w->PVNLeft->value()), stored);
        EXPECT_EQ(msgs.lastText(), QString("Another department's box stands there: this one is kept at the nearest "
                                           "free place, Org Chart Top %1, Left %2.")
                                       .arg(stored.x())
                                       .arg(stored.y()));
    }
}

TEST_F(ViewTest, DepartmentModelStartsASecondCopyWithTheFileAsItsArgument)
{
    QList<QStringList> started;
    // Records the program first and its arguments after it, and returns true to report a
    // successful start.
    setProgramStarter([&started](const QString &program, const QStringList &args) {
        started.append(QStringList{program} + args);
        return true;
    });
    // The blank in the name matters: the path has to arrive as one argument and not as two.
    const QString model = folder.filePath("zerv_Branch Office.mdb");
    // An empty file will do, since only its existence counts here.
    QFile(model).open(QIODevice::WriteOnly);
    DeptLinks::viewDepartmentModel(model, nullptr);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].mid(1), QStringList{model});
    EXPECT_EQ(started[0][0], programPath());

    // A missing file, a "?" and a null start nothing and give two messages between them.
    DeptLinks::viewDepartmentModel(folder.filePath("missing.mdb"), nullptr);
    DeptLinks::viewDepartmentModel("?", nullptr);
    DeptLinks::viewDepartmentModel(QVariant(), nullptr);
    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(msgs.seen().size(), 2);
    EXPECT_EQ(msgs.seen()[0].text, "The model file " + folder.filePath("missing.mdb") + " cannot be found!");
    EXPECT_EQ(msgs.seen()[1].text, "There is no model file for the selected Department!");
    // The starter outlives this test and its lambda refers to the local list, so it has to be
    // taken out before the list is gone.
    setProgramStarter({});
}

TEST_F(ViewTest, WebAddressesOpenOnlyAsHttpOrHttps)
{
    OpenedUrls shell;
    // A reference and not a copy, so that it shows addresses opened after this line.
    const QList<QUrl> &opened = shell.urls;
    const QString none = "There is no valid URL for selected Department!";
    RecordLinks::openWebAddress("www.sample.example", none, "empty", nullptr);
    RecordLinks::openWebAddress("https://secure.example/x", none, "empty", nullptr);
    RecordLinks::openWebAddress("file:///etc/passwd", none, "empty", nullptr);
    RecordLinks::openWebAddress(" ? ", none, "empty", nullptr);
    RecordLinks::openWebAddress("  ", none, "empty", nullptr);
    RecordLinks::openWebAddress(QVariant(), none, "empty", nullptr);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("http://www.sample.example"), QUrl("https://secure.example/x")}));
    ASSERT_EQ(msgs.seen().size(), 2);
    EXPECT_EQ(msgs.seen()[0].text, "empty");
    EXPECT_EQ(msgs.seen()[1].text, none);
}

TEST_F(ViewTest, LinkButtonsWithoutTheirModuleTakeTheirMissingModulePath)
{
    OpenedUrls shell;
    const QList<QUrl> &opened = shell.urls;
    DeptLinks::openBudget("Sales", nullptr);
    RecordLinks::openDocuments("Sales", "department", Support::reportFault(), StyleInformation, nullptr);
    // Five calls are made but four messages are expected: a "?" in place of the title ends the
    // call quietly.
    RecordLinks::openDocuments(" ? ", "department", Support::reportFault(), StyleInformation, nullptr);
    DeptLinks::openDashboard("Sales", nullptr);
    DeptLinks::openReports("Sales", nullptr);
    QStringList texts;
    for (const SeenMessage &m : msgs.seen())
        texts << m.text;
    EXPECT_EQ(texts,
              (QStringList{"The finance module is not installed.", "The document library module is not installed.",
                           "The soft measures module is not installed.",
                           "The process report module is not installed."}));
    // The web page launcher is missing: the record window's web site opens in the browser after the
    // question; the document folders say that the launcher is not installed.
    msgs.clear();
    // The answers are queued one at a time, so each belongs to the launch that follows it.
    msgs.answer(AnswerNo);
    RecordLinks::launchWebPage("www.sample.example", true, nullptr);
    msgs.answer(AnswerYes);
    RecordLinks::launchWebPage("www.sample.example", true, nullptr);
    msgs.answer(AnswerYes);
    RecordLinks::launchWebPage("intranet/docs", false, nullptr);
    // Three launches leave four messages, and only the one answered Yes for the web site opens an
    // address.
    EXPECT_EQ(msgs.seen().size(), 4);
    EXPECT_EQ(msgs.lastText(), "The web page launcher module is not installed.");
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://www.sample.example")});
}

TEST_F(ViewTest, EscapeClosesTheChildWindowNotOnlyTheView)
{
    QMdiArea area;
    area.resize(900, 700);
    // Made with plain new, because the subwindow that addSubWindow returns takes the view over.
    auto *view = new frmDeptSWOT;
    view->setRecord("Sales", "Sales");
    // A guarded pointer, since closing may delete the subwindow and a plain pointer would then
    // dangle.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(view);
    area.show();
    sub->show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Escape goes to the text box and not to the view, as it would while someone is typing.
    view->texts[0]->setFocus();
    QTest::keyClick(view->texts[0], Qt::Key_Escape);
    // Deletions put off by deleteLater run only from an event loop, so they are carried out by
    // hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull() || !sub->isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty() || !area.subWindowList().first()->isVisible());
}

// The threats text holds the SWOT view up while its editor is open; the other SWOT texts and the
// PEST texts open the editor beside the view.
TEST_F(ViewTest, SwotAndPestTextsOpenTheEditorBesideTheViewButThreatsHoldItUp)
{
    auto swot = openView<frmDeptSWOT>("Sales");
    auto pest = openView<frmDeptPest>("Sales");
    // One flag for each text in the order of texts; the last SWOT text, index 3, is the threats.
    const QList<std::pair<DeptAnalysisView *, QList<bool>>> cases = {
        {swot.get(), {false, false, false, true}},
        {pest.get(), {false, false, false, false}},
    };
    for (const auto &[view, waits] : cases) {
        for (int i = 0; i < view->texts.size(); ++i) {
            SCOPED_TRACE(view->texts[i]->objectName().toStdString());
            bool heldUp = false;
            // Set before the double-click, because a modal editor keeps mouseDClick from
            // returning. The timer then fires inside the editor's own event loop, notes it and
            // closes it.
            QTimer::singleShot(0, [&heldUp] {
                if (auto *editor = qobject_cast<frmExpandText *>(QApplication::activeModalWidget())) {
                    heldUp = true;
                    editor->cmdQuit->click();
                }
            });
            QTest::mouseDClick(view->texts[i]->viewport(), Qt::LeftButton);
            // If the editor was not modal the timer has yet to fire. It has to run here, where it
            // finds no modal window, before heldUp goes out of scope.
            QCoreApplication::processEvents();
            EXPECT_EQ(heldUp, waits[i]);
            // Closes an editor left open beside the view, so that it is not still there for the
            // next text.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<frmExpandText *>(w))
                    w->close();
            }
        }
    }
}

// Leaving a view while editing asks to save, except after a double-click has opened the text editor
// from one of its texts; its next save brings the question back.
TEST_F(ViewTest, TheTextEditorSilencesTheLeavingQuestionUntilTheNextSave)
{
    QMdiArea area;
    area.resize(900, 700);
    auto *view = new frmDeptSWOT;
    view->setRecord("Sales", "Sales");
    QMdiSubWindow *sub = area.addSubWindow(view);
    QMdiSubWindow *other = area.addSubWindow(new QWidget);
    area.show();
    sub->show();
    other->show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Activates the view before leaving it, so that there is a real change of window whatever was
    // active before, and returns how many messages that change caused.
    const auto leave = [&] {
        msgs.clear();
        area.setActiveSubWindow(sub);
        area.setActiveSubWindow(other);
        return msgs.seen().size();
    };
    msgs.setDefaultAnswer(AnswerNo);
    area.setActiveSubWindow(sub);
    ASSERT_TRUE(view->editView());
    EXPECT_EQ(leave(), 1);
    EXPECT_EQ(msgs.lastText(), "Do you want to save amended data?");

    area.setActiveSubWindow(sub);
    QTest::mouseDClick(view->texts[0]->viewport(), Qt::LeftButton);
    area.activateWindow(); // back to the view: the editor closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    EXPECT_EQ(leave(), 0);
    // The save ends the edit as well as the silence, so editView is needed again before leaving
    // can ask.
    ASSERT_TRUE(view->saveView());
    ASSERT_TRUE(view->editView());
    EXPECT_EQ(leave(), 1);
    area.closeAllSubWindows();
}

TEST_F(ViewTest, ViewBoxesTakeTypingOnlyWhileEditing)
{
    auto view = openView<frmDeptAddress>("Sales");
    QTest::keyClicks(view->txtContact, "x");
    EXPECT_EQ(view->txtContact->text(), "Ann Smith");
    ASSERT_TRUE(view->editView());
    EXPECT_FALSE(view->txtContact->isReadOnly() || view->txtfrmDeptShowTitle->isReadOnly());
    // This save may ask about copying the contact to the key personnel, which is declined.
    msgs.setDefaultAnswer(AnswerNo);
    ASSERT_TRUE(view->saveView());
    EXPECT_TRUE(view->txtContact->isReadOnly() && view->txtfrmDeptShowTitle->isReadOnly());
}

// The colours window is a tool window of the main window: it stays above it.
TEST_F(ViewTest, ColourWindowStaysAboveTheMainWindow)
{
    // A widget that is also the session's view, with empty bodies, because only its role as a
    // parent matters here.
    struct MainView : QWidget, SessionView
    {
        void showModelMenus() override {}
        void hideModelMenus() override {}
        QString mainCaption() const override { return {}; }
        void setMainCaption(const QString &) override {}
        void setModelStatusText(const QString &) override {}
        void showLoadError() override {}
    } main;
    session().view = &main;
    auto *colours = new frmDeptColour;
    // The parent is picked in the constructor, so the session can let go at once and is not left
    // pointing at a local object. The colour window is freed by its parent.
    session().view = nullptr;
    EXPECT_EQ(colours->parentWidget(), &main);
    EXPECT_TRUE(colours->isWindow());
    // A window of type Qt::Tool with a parent is kept above that parent by the window system.
    EXPECT_EQ(colours->windowType(), Qt::Tool);
}

} // namespace

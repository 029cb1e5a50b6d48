// One copy, on the sample: a record window is put into edit and typed into; meanwhile a pad saves a
// change of the same record (a place, a re-mark, a rename). The window's Save then saves what was
// typed and keeps the pad's change; where the pad's change touched a field the save writes, the
// save is refused and says the change came from another window of this program.

#include "customers/frmcustomer.h"
#include "forms/recordwindow.h"
#include "kpi/frmind.h"
#include "organisation/frmdept.h"
#include "pads/orgchart/frmzervorg.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "processes/frmprocess.h"
#include "resources/frmresource.h"
#include "support/productionchoosers.h"
#include "support/samplewindowfixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace zerv::test {

struct SavesBesidePads;

namespace {

const QString kTyped = QStringLiteral("Typed while the pad was open");

// One kind of record: its window from its menu, the record shown, the box typed into and its
// column, and the pad's save of a change of the record: `pad` makes it and answers the title the
// record holds afterwards.
struct KindCase
{
    const char *name;
    const char *menuItem;
    QString table, titleColumn, title, typedColumn;
    std::function<QLineEdit *(RecordWindow *)> titleBox;
    std::function<QPlainTextEdit *(RecordWindow *)> typedBox;
    std::function<QString(SavesBesidePads &)> pad;
};

} // namespace

struct SavesBesidePads : SampleWindowFixture
{
    void TearDown() override
    {
        clearProcessChoosers();
        SampleWindowFixture::TearDown();
    }
    // The window of the menu item, stepped by Next to the record of that title.
    RecordWindow *showRecord(const KindCase &c)
    {
        auto *w = qobject_cast<RecordWindow *>(openFromMenu(c.menuItem));
        if (!w)
            return nullptr;
        for (int i = 0; i < 60 && c.titleBox(w)->text() != c.title; ++i)
            QTest::mouseClick(w->button("cmdNext"), Qt::LeftButton);
        return c.titleBox(w)->text() == c.title ? w : nullptr;
    }
    // The row of the record, every field "name=value", to see what the pad and the save changed.
    QStringList row(const KindCase &c, qint64 rowId)
    {
        QStringList out;
        const QStringList columns = session().dbModel->columns(c.table);
        const QList<QVariantList> rows = session().dbModel->rows("SELECT * FROM \"" + c.table + "\" WHERE _rowid_ = ?",
                                                                 {rowId});
        for (qsizetype i = 0; i < rows.value(0).size() && i < columns.size(); ++i)
            out << columns.at(i).toLower() + "=" + rows.value(0).at(i).toString();
        return out;
    }
    QVariant stored(const KindCase &c, qint64 rowId, const QString &column)
    {
        return session().dbModel->scalar("SELECT \"" + column + "\" FROM \"" + c.table + "\" WHERE _rowid_ = ?",
                                         {rowId});
    }

    // The organisation chart from its menu: the department's box dragged by the mouse, saved.
    QString dragOnChart(const QString &title)
    {
        auto *pad = qobject_cast<frmZervOrg *>(openFromMenu("mnuHeirarchy"));
        EXPECT_NE(pad, nullptr);
        if (!pad)
            return {};
        DiagramSymbol *box = symbolOf(pad->chart(), title);
        EXPECT_NE(box, nullptr) << title.toStdString();
        if (box)
            dragSymbol(pad->chart(), box, QPoint(0, 60));
        QTest::mouseClick(pad->findChild<QAbstractButton *>("cmdSave"), Qt::LeftButton);
        pad->close();
        return title;
    }
    // The process pad from its menu on Production's model: the symbol dragged by the mouse, or
    // given a new title, and saved.
    QString onProcessPad(const QString &text, const QString &retitle = {})
    {
        chooseProductionsModel();
        auto *pad = qobject_cast<frmProcessModel *>(openFromMenu("mnuProcessPad"));
        EXPECT_NE(pad, nullptr);
        if (!pad)
            return {};
        DiagramControl *c = pad->pad();
        pad->button("cmdDept")->click();
        QCoreApplication::processEvents();
        c->deselectAll();
        DiagramSymbol *top = symbolOf(c, "Top Process");
        EXPECT_NE(top, nullptr);
        if (!top)
            return {};
        top->setSelected(true);
        pad->symbolClicked(top, DiagramRightButton);
        DiagramSymbol *s = symbolOf(c, text);
        EXPECT_NE(s, nullptr) << text.toStdString();
        if (!s)
            return {};
        if (retitle.isEmpty())
            dragSymbol(c, s, QPoint(0, 40));
        else
            s->setText(retitle);
        pad->button("cmdSave")->click();
        pad->close();
        return retitle.isEmpty() ? text : retitle;
    }
};

namespace {

template<typename W>
std::function<QLineEdit *(RecordWindow *)> titleOf(QLineEdit *W::*box)
{
    return [box](RecordWindow *w) { return static_cast<W *>(w)->*box; };
}

template<typename W, typename Box>
std::function<QPlainTextEdit *(RecordWindow *)> typedOf(Box *W::*box)
{
    return [box](RecordWindow *w) -> QPlainTextEdit * { return static_cast<W *>(w)->*box; };
}

std::vector<KindCase> kindCases()
{
    return {
        {"Department", "mnuDeptDesc", "departments", "dept_title", "Production", "dept_desc",
         titleOf(&frmDept::txtDeptTitle), typedOf(&frmDept::txtDeptDesc),
         [](SavesBesidePads &t) { return t.dragOnChart("Production"); }},
        // The pad's save re-marks each process it drew as edited.
        {"Process", "mnuProcessDesc", "process", "process_name", "Inspect and Pack", "Notes",
         titleOf(&frmProcess::txtProcessName), typedOf(&frmProcess::txtNotes),
         [](SavesBesidePads &t) { return t.onProcessPad("Inspect and Pack"); }},
        {"Kpi", "mnuIndDesc", "kpis", "Name", "Warranty Returns Rate", "Formula", titleOf(&frmInd::txtfrmIndKPIName1),
         typedOf(&frmInd::txtIndFormula),
         [](SavesBesidePads &t) { return t.onProcessPad("Warranty Returns Rate", "Warranty Claims Rate"); }},
        {"Resource", "mnuDeptSupp", "resources", "res_desc", "Master Joiner", "res_notes",
         titleOf(&frmResource::txtResResDesc), typedOf(&frmResource::txtResResNotes),
         [](SavesBesidePads &t) { return t.onProcessPad("Master Joiner", "Senior Joiner"); }},
        {"Customer", "mnuCustomer", "customer", "customer", "Greenacre Garden Centres", "Description",
         titleOf(&frmCustomer::txtCustomer), typedOf(&frmCustomer::txtCustomerDesc),
         [](SavesBesidePads &t) { return t.onProcessPad("Greenacre Garden Centres", "Greenacre Garden Group"); }},
    };
}

} // namespace

TEST_F(SavesBesidePads, APadsSaveBetweenEditAndSaveIsKeptAndTheTypedTextSaved)
{
    for (const KindCase &c : kindCases()) {
        SCOPED_TRACE(c.name);
        RecordWindow *w = showRecord(c);
        ASSERT_NE(w, nullptr);
        const qint64 rowId = w->shownRowId();
        QTest::mouseClick(w->button("cmdEdit"), Qt::LeftButton);
        ASSERT_EQ(w->state(), RecordWindow::State::Edit);
        QPlainTextEdit *box = c.typedBox(w);
        box->selectAll();
        QTest::keyClicks(box, kTyped);
        ASSERT_EQ(box->toPlainText(), kTyped);

        const QStringList shown = row(c, rowId);
        // A window that asks as the user leaves it for the pad keeps the edit.
        msgs.setDefaultAnswer(AnswerNo);
        const QString title = c.pad(*this);
        ASSERT_EQ(w->state(), RecordWindow::State::Edit);
        ASSERT_NE(row(c, rowId), shown); // the pad changed the record the window shows
        const QStringList byPad = row(c, rowId);

        w->activateWindow();
        msgs.clear();
        QTest::mouseClick(w->button("cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
        EXPECT_EQ(w->state(), RecordWindow::State::Browse);
        EXPECT_EQ(stored(c, rowId, c.typedColumn).toString(), kTyped);
        // Every field the pad changed keeps what the pad wrote.
        EXPECT_EQ(stored(c, rowId, c.titleColumn).toString(), title);
        const QStringList now = row(c, rowId);
        for (qsizetype i = 0; i < shown.size() && i < now.size(); ++i) {
            if (shown.at(i) != byPad.at(i)) {
                EXPECT_EQ(now.at(i), byPad.at(i));
            }
        }
        EXPECT_EQ(c.titleBox(w)->text(), title); // shown as saved
        w->close();
    }
}

// The pad's change touched the field this save writes: refused, said to come from this program.
TEST_F(SavesBesidePads, APadsRenameOfTheTitleTypedIsRefusedAsAnotherWindowsChange)
{
    const KindCase c = kindCases().at(3); // the resource, renamed on the process pad
    RecordWindow *w = showRecord(c);
    ASSERT_NE(w, nullptr);
    const qint64 rowId = w->shownRowId();
    QTest::mouseClick(w->button("cmdEdit"), Qt::LeftButton);
    QLineEdit *title = c.titleBox(w);
    title->selectAll();
    QTest::keyClicks(title, "Lead Joiner");

    msgs.clear();
    c.pad(*this);
    ASSERT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();

    w->activateWindow();
    QTest::mouseClick(w->button("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(msgs.lastText().contains("changed in another window of this program"), true)
        << msgs.lastText().toStdString();
    EXPECT_FALSE(msgs.lastText().contains("another user")) << msgs.lastText().toStdString();
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_EQ(title->text(), "Lead Joiner"); // the typed title is kept
    EXPECT_EQ(stored(c, rowId, "res_desc").toString(), "Senior Joiner");
}

} // namespace zerv::test

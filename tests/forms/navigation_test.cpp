/*
 * Drives the four record moves over a departments table and checks three results of a move: the
 * row reached, the note given and the navigation buttons left visible. The walks are tables of
 * steps; run turns a step's Op into the matching move, then shown() and buttons() turn the handle
 * and the window into short text to compare. The SeeDeletedRecords setting decides whether rows
 * with recstate D are stepped over. A separate test clears a window of mixed controls twice and
 * checks what they hold afterwards.
 */
#include "support/modelfixture.h"

#include "forms/controls.h"
#include "forms/navigation.h"
#include "platform/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace zerv;

namespace {

const QString kFirst = "At the first record in the selected table";
const QString kLast = "At the last record in the selected table";

struct NavFixture : test::OpenModelFixture
{
    void SetUp() override
    {
        // This override replaces the base SetUp, so it has to be called by hand; without it no
        // model would be open for the rows the tests add.
        OpenModelFixture::SetUp();
        for (const QString name : {"top", "previous", "next", "bottom"}) {
            // Turns "top" into "cmdTop", the form of name that buttons() looks up. The button has
            // to be a child of window, or findChild would return null there.
            auto *b = makeButton("cmd" + name.left(1).toUpper() + name.mid(1), name, &window);
            // A new widget counts as hidden until it is shown, so without this an untouched window
            // would read "----" and not "TPNB".
            b->show();
        }
    }

    void addDepartments(const QList<std::pair<QString, QString>> &rows)
    {
        for (const auto &[title, state] : rows)
            db().exec("INSERT INTO departments (dept_title, recstate) VALUES (?, ?)", {title, state});
        // Puts the handle in title order, so first, next and last in the tests mean alphabetical
        // order.
        rs().setIndex("title");
    }

    RecordHandle &rs() { return session().rsDepartments; }
    QString shown() { return rs().hasCurrentRow() ? rs().text("dept_title") : QString("<none>"); }
    // Visible navigation buttons as "TPNB" letters.
    QString buttons()
    {
        QString s;
        for (const char *name : {"cmdTop", "cmdPrevious", "cmdNext", "cmdBottom"}) {
            QWidget *b = window.findChild<QWidget *>(name);
            // isHidden() and not isVisible(): the window itself is not shown, so isVisible() would
            // be false for a shown button too. name[3] is the letter after "cmd", so cmdTop gives
            // T.
            s += b->isHidden() ? QChar('-') : QChar(name[3]);
        }
        return s;
    }

    QWidget window;
};

enum Op { First, Last, Next, Previous };

struct Step
{
    Op op;
    const char *shown;
    const char *note; // "" when no note
    // In the form buttons() returns, with a dash for a hidden button: "--NB" has Top and Previous
    // hidden.
    const char *buttons;
};

bool run(Op op, QWidget *w, RecordHandle &rs)
{
    switch (op) {
    case First:
        return MoveToFirstRecord("ZERV", w, rs);
    case Last:
        return MoveToLastRecord("ZERV", w, rs);
    case Next:
        return MoveToNextRecord("ZERV", w, rs);
    case Previous:
        return MoveToPreviousRecord("ZERV", w, rs);
    }
    return false;
}

} // namespace

TEST_F(NavFixture, StepsOverDeletedRowsOnlyWhileTheSettingIsFalse)
{
    // Deleted rows stand at both ends and in the middle, so each kind of move has one to pass.
    // With "False" only B and E can be shown, and Next from B goes over C to E.
    addDepartments({{"A", "D"}, {"B", "."}, {"C", "D"}, {"E", "E"}, {"F", "D"}});
    // First gives its note at once, but Last is silent: the end is noted only when Next finds no
    // further row. Reaching E by Next leaves "TPNB", and the buttons change to "TP--" on the Next
    // after that.
    const QList<std::pair<QString, QList<Step>>> walks = {
        {"False",
         {{First, "B", "At the first record in the selected table", "--NB"},
          {Next, "E", "", "TPNB"},
          {Next, "E", "At the last record in the selected table", "TP--"},
          {Previous, "B", "", "TPNB"},
          {Previous, "B", "At the first record in the selected table", "--NB"},
          {Last, "E", "", "TP--"}}},
        {"True",
         {{First, "A", "At the first record in the selected table", "--NB"},
          {Next, "B", "", "TPNB"},
          {Next, "C", "", "TPNB"},
          {Last, "F", "", "TP--"},
          {Next, "F", "At the last record in the selected table", "TP--"},
          {Previous, "E", "", "TPNB"}}},
    };
    for (const auto &[setting, steps] : walks) {
        // Both walks use the same handle and window, so each starts with First or it would depend
        // on where the one before ended.
        Settings::setValue("Data", "SeeDeletedRecords", setting);
        int i = 0;
        for (const Step &step : steps) {
            // Cleared for each step, so that lastText() is this step's note, and empty when the
            // step gave none.
            msgs.clear();
            EXPECT_TRUE(run(step.op, &window, rs()));
            const QString where = QString("SeeDeletedRecords %1, step %2").arg(setting).arg(i++);
            EXPECT_EQ(shown(), step.shown) << where.toStdString();
            EXPECT_EQ(msgs.lastText(), step.note) << where.toStdString();
            if (!msgs.seen().isEmpty()) {
                EXPECT_EQ(msgs.seen().last().title, "The Travonel");
            }
            EXPECT_EQ(buttons(), step.buttons) << where.toStdString();
        }
    }
}

TEST_F(NavFixture, AnyOtherSettingValueShowsDeletedRows)
{
    addDepartments({{"A", "D"}, {"B", "."}});
    Settings::setValue("Data", "SeeDeletedRecords", "false"); // not exactly "False"
    EXPECT_TRUE(MoveToFirstRecord("ZERV", &window, rs()));
    // A is deleted, so standing on it proves that it was not stepped over.
    EXPECT_EQ(shown(), "A");
}

TEST_F(NavFixture, AllRowsDeletedGiveNothingToShowAndNoNote)
{
    addDepartments({{"A", "D"}, {"B", "D"}});
    // The test has not written the setting yet, so this also shows that deleted rows are left out
    // from the start.
    EXPECT_FALSE(MoveToFirstRecord("ZERV", &window, rs()));
    EXPECT_FALSE(MoveToLastRecord("ZERV", &window, rs()));
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(buttons(), "TPNB");
    // With deleted rows shown there is something to show.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    EXPECT_TRUE(MoveToFirstRecord("ZERV", &window, rs()));
    EXPECT_EQ(shown(), "A");
}

TEST_F(NavFixture, EmptyTable)
{
    rs().setIndex("title");
    EXPECT_FALSE(MoveToFirstRecord("ZERV", &window, rs()));
    EXPECT_FALSE(MoveToLastRecord("ZERV", &window, rs()));
    // Next and Previous return true here although there is no row, so true from them does not
    // promise a current row. With no model open Next returns false.
    EXPECT_TRUE(MoveToNextRecord("ZERV", &window, rs()));
    EXPECT_TRUE(MoveToPreviousRecord("ZERV", &window, rs()));
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(buttons(), "TPNB");
}

TEST_F(NavFixture, NextFromPastTheEndComesBackToTheLastShownRow)
{
    addDepartments({{"A", "."}, {"B", "."}, {"C", "D"}});
    rs().moveLast();
    rs().moveNext(); // another window left the handle past the end
    ASSERT_TRUE(rs().eof());
    EXPECT_TRUE(MoveToNextRecord("ZERV", &window, rs()));
    // C is the last row but deleted, so the way back from the end goes on to B.
    EXPECT_EQ(shown(), "B");
    EXPECT_EQ(msgs.lastText(), kLast);
}

TEST_F(NavFixture, NoModelOpenReturnsFalseQuietly)
{
    session().closeDatabase();
    EXPECT_FALSE(MoveToFirstRecord("ZERV", &window, session().rsDepartments));
    EXPECT_FALSE(MoveToNextRecord("ZERV", &window, session().rsDepartments));
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST(ClearForm, BlanksEveryDataControlAndAddsTheQuestionMarkOnce)
{
    QWidget window;
    auto *text = new QLineEdit("Sales", &window);
    auto *memo = new MemoBox(&window);
    memo->setText("long text");
    auto *check = new QCheckBox(&window);
    check->setChecked(true);
    auto *list = new QComboBox(&window);
    list->addItems({"Internal Dept", "Supplier"});
    list->setCurrentIndex(1);
    auto *editable = new QComboBox(&window);
    editable->setEditable(true);
    auto *grid = new Grid({"Name"}, {}, &window);
    grid->addRow({"x"});
    auto *money = new CurrencyBox(&window);
    money->setValue(12.5);
    auto *number = new NumberBox(&window);
    number->setValue(7);
    auto *date = new DateCombo(&window);
    date->setDate(QDate(1950, 6, 1));
    auto *label = new QLabel("Title", &window);

    ClearForm(&window);
    // The second call must change nothing: the two entries of list plus one "?" stay at 3, with
    // the "?" at index 2, and the empty editable box stays at 1.
    ClearForm(&window);

    EXPECT_EQ(text->text(), "?");
    EXPECT_EQ(memo->text(), "?");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->findText("?"), 2);
    EXPECT_EQ(list->currentIndex(), 2) << "a cleared list stands on its \"?\", not on its first entry";
    EXPECT_EQ(editable->count(), 1);
    EXPECT_EQ(editable->currentText(), "?");
    EXPECT_EQ(grid->rows(), 0);
    EXPECT_EQ(money->value(), 0);
    EXPECT_EQ(number->value(), 0);
    EXPECT_EQ(date->date(), QDate::currentDate());
    EXPECT_EQ(label->text(), "Title");
}

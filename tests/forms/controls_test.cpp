// Number and money boxes are wide enough for the widest value their range and decimals allow, a
// line edit given room for a text shows it whole, and a combo box of many rows is as wide as its
// widest row without Qt measuring every row.
#include "forms/controls.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using namespace zerv;

namespace {

// The width the box's text takes, inside its frame and margins.
int textRoom(const QLineEdit &box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    const QRect r = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return r.width() - box.textMargins().left() - box.textMargins().right() - 2 * 2;
}

TEST(Controls, NumberBoxesShowTheWidestValueOfTheirRange)
{
    const struct
    {
        double minimum, maximum;
        int decimals;
    } cases[] = {{0, 1000, 2}, {0, 100, 0}, {-1e6, 1e6, 2}, {0, 9999999, 0}, {-1e12, 1e12, 2}};
    for (const auto &c : cases) {
        std::unique_ptr<NumberBox> box(makeNumberBox("pvnBox", c.minimum, c.maximum, c.decimals));
        box->resize(box->minimumSizeHint());
        box->show();
        for (double value : {c.minimum, c.maximum}) {
            box->setValue(value);
            const QString shown = box->text();
            QLineEdit *edit = box->findChild<QLineEdit *>();
            ASSERT_NE(edit, nullptr);
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(shown), edit->width()) << qPrintable(shown);
        }
    }
    std::unique_ptr<CurrencyBox> money(makeCurrencyBox("pvcMoney"));
    money->resize(money->minimumSizeHint());
    money->show();
    money->setValue(-999999999.99);
    QLineEdit *edit = money->findChild<QLineEdit *>();
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(money->text()), edit->width()) << qPrintable(money->text());
}

TEST(Controls, ALineEditGivenRoomShowsItsTextWhole)
{
    for (const QString &text : {QStringLiteral("1.25"), QStringLiteral("0123456789"), QStringLiteral("Effective"),
                                QStringLiteral("Learning and Growth")}) {
        QLineEdit box;
        keepRoomFor(&box, text);
        box.resize(box.minimumWidth(), box.sizeHint().height());
        box.setText(text);
        box.show();
        EXPECT_GE(textRoom(box), box.fontMetrics().horizontalAdvance(text)) << qPrintable(text);
    }
    QLineEdit digits;
    keepRoomForDigits(&digits, 10);
    digits.resize(digits.minimumWidth(), digits.sizeHint().height());
    EXPECT_GE(textRoom(digits), digits.fontMetrics().horizontalAdvance(QStringLiteral("-123456.78")));
}

TEST(Controls, AComboBoxOfManyRowsIsAsWideAsItsWidestRowWithoutMeasuringEveryRow)
{
    const struct
    {
        const char *name;
        int rows;
        QString widest; // put among the rows, half way down
        bool sizedFromFew;
    } cases[] = {
        {"a few rows: Qt measures them", 20, QStringLiteral("Wholesale Mail Order & Despatch, Newcastle-upon-Tyne"),
         false},
        {"many rows, one long", 3000, QStringLiteral("Wholesale Mail Order & Despatch, Newcastle-upon-Tyne"), true},
        {"many rows, one of wide letters", 3000, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"), true},
        {"many rows, one of narrow letters longer in characters", 3000,
         QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rows;
        for (int i = 0; i < c.rows; ++i)
            rows << (i == c.rows / 2 ? c.widest : QStringLiteral("Process %1 of the line").arg(i));
        std::unique_ptr<QComboBox> box(makeComboBox(QStringLiteral("cboList")));
        box->addItems(rows);
        // What Qt's own measuring of every row makes of them, which it does at the first show.
        QComboBox measured;
        measured.setEditable(true);
        measured.addItems(rows);
        measured.show();
        box->show();

        EXPECT_EQ(box->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon, c.sizedFromFew);
        const int whole = measured.sizeHint().width();
        EXPECT_GE(box->sizeHint().width(), whole);
        EXPECT_GE(box->minimumSizeHint().width(), measured.minimumSizeHint().width());
        // Never much wider than the widest row needs: one letter's width at most.
        EXPECT_LE(box->sizeHint().width(), whole + box->fontMetrics().horizontalAdvance(QLatin1Char('X')));
        // Emptied, it is measured by Qt again.
        box->clear();
        EXPECT_EQ(box->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
    }
}

} // namespace

// Each paragraph of a multi-line box starts on the side its own text starts on: an Arabic one at
// the right, a Latin one at the left, whatever the other paragraphs are and whether it was shown
// or typed.
TEST(Controls, EachParagraphOfAMultiLineBoxStartsOnItsOwnSide)
{
    const struct
    {
        const char *text;
        QList<bool> fromTheRight; // per paragraph
        bool typed = false;
    } cases[] = {
        {"مصنع النخيل", {true}},
        {"Palm works", {false}},
        {"Three-axis router.\nمصنع النخيل للأثاث", {false, true}},
        {"مصنع النخيل\nPalm works\n(١) خفض العيوب", {true, false, true}},
        {"ISO 9001 مصنع", {false}},
        {"خفض العيوب إلى أقل من ١٪", {true}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        MemoBox box;
        box.resize(400, 160);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        if (c.typed) {
            box.setFocus();
            test::typeCharacters(&box, QString::fromUtf8(c.text));
        } else {
            box.setText(QString::fromUtf8(c.text));
        }
        box.viewport()->repaint();
        ASSERT_EQ(box.document()->blockCount(), c.fromTheRight.size());
        for (int i = 0; i < c.fromTheRight.size(); ++i) {
            QTextCursor start(box.document()->findBlockByNumber(i));
            const int x = box.cursorRect(start).x();
            EXPECT_EQ(x > box.viewport()->width() / 2, c.fromTheRight.at(i)) << "paragraph " << i << " starts at " << x;
        }
    }
}

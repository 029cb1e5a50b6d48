// Number and money boxes are wide enough for the widest value their range and decimals allow, and a
// line edit given room for a text shows it whole.
#include "forms/controls.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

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

} // namespace

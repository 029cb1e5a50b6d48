// A symbol's text shows whole in its shape: wrapped between words, at a smaller size where it needs
// one, and in a small slanted shape over its sides but within its box.

#include "diagramtesthelpers.h"
#include "platform/diagram/diagramsymbol.h"

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// The classes and sizes the pads draw with, and texts of the sample model.
struct TextCase
{
    const char *className;
    int width;
    int height;
    const char *text;
};

const TextCase kFitting[] = {
    {"process_or", 40, 40, "Design OK"}, // a decision on the process pad
    {"process_or", 80, 80, "Approve Design for Production"},
    {"Supplier", 80, 40, "Timber Merchants Ltd"}, // a supplier on the process pad
    {"Supplier", 160, 40, "Northern Hardware Supplies"},
    {"KPI Economic", 80, 80, "Gross Margin on Furniture Sales"},
    {"KPI Effective", 80, 80, "Customer Satisfaction Score"},
    {"Customer", 80, 40, "Greenacre Garden Centres"},
    {"Process", 80, 80, "Make and Deliver Garden Furniture"},
    {"Generic Rectangle", 160, 40, "Finance and Administration"},
};

TEST(DiagramText, TheTextOfEverySymbolShowsWholeInItsShape)
{
    auto control = test::makeControl();
    int id = 1;
    for (const TextCase &c : kFitting) {
        DiagramSymbol *symbol = test::addBox(*control, QString::fromLatin1(c.text), id++, 100, 100, QString(),
                                             QString::fromLatin1(c.className), c.width, c.height);
        ASSERT_NE(symbol, nullptr) << c.text;
        EXPECT_TRUE(symbol->textFitsShape())
            << c.className << " " << c.width << "x" << c.height << " \"" << c.text << '"';
        symbol->update();
    }
    // Painting the fitted texts goes through the same fit.
    control->grab();
}

TEST(DiagramText, ATextTooLongForItsBoxIsToldApart)
{
    auto control = test::makeControl();
    DiagramSymbol *symbol = test::addBox(*control,
                                         QStringLiteral("Northern Hardware and Timber Supplies Limited of Leeds"), 1,
                                         100, 100, QString(), QStringLiteral("process_or"), 40, 40);
    EXPECT_FALSE(symbol->textFitsShape());
    symbol->setGeometry(100, 100, 200, 120);
    EXPECT_TRUE(symbol->textFitsShape());
}

} // namespace

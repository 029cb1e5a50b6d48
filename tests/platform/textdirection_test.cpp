#include "platform/textdirection.h"

#include <gtest/gtest.h>

using namespace zerv;

namespace {

const QString kFsi(QChar(0x2068));
const QString kPdi(QChar(0x2069));

} // namespace

// Only a right-to-left run among left-to-right words is set apart, whole: its digits and signs
// with it, the words and signs of the sentence around it outside.
TEST(TextDirection, ARightToLeftRunAmongLatinWordsIsIsolatedWhole)
{
    const QString name = QStringLiteral("خفض العيوب إلى أقل من ١٪");
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"Do you wish to add " + name + " to the process catalogue?",
         "Do you wish to add " + kFsi + name + kPdi + " to the process catalogue?"},
        {name + " (Efficient)", kFsi + name + kPdi + " (Efficient)"},
        {"Delete \"" + name + "\"?", "Delete \"" + kFsi + name + kPdi + "\"?"},
        {"١٢ مصنع then Sales", kFsi + "١٢ مصنع" + kPdi + " then Sales"},
        {"Sales\n" + name + " (Efficient)", "Sales\n" + kFsi + name + kPdi + " (Efficient)"},
        // One script alone is a paragraph of its own already.
        {name, name},
        {"Sales (Efficient) 12%", "Sales (Efficient) 12%"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        EXPECT_EQ(isolatedByDirection(c.text), c.expected);
    }
}

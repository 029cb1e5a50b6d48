#include "forms/controls.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// Small figures keep their digits; ordinary ones show two places.
TEST(PlacesNeeded, SmallFiguresShowTheirSignificantDigits)
{
    const QLocale c(QLocale::C);
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0027, "0.0027"}, {0.00135, "0.00135"}, {0.03, "0.03"},   {0.01, "0.01"},       {0, "0.00"},
        {12.3456, "12.35"}, {1.0 / 3, "0.333"},   {0.9999, "1.00"}, {-0.0005, "-0.0005"},
    };
    for (const auto &c2 : cases)
        EXPECT_EQ(placesNeededText(c2.value, 2, c).toStdString(), c2.text) << c2.value;

    // The box keeps the figure, not a rounding of it, and shows it with those places.
    NumberBox box(-1e12, 1e12, 2);
    box.setLocale(c);
    box.showPlacesNeeded();
    box.setValue(0.00135);
    EXPECT_DOUBLE_EQ(box.value(), 0.00135);
    EXPECT_EQ(box.text().toStdString(), "0.00135");
}

} // namespace

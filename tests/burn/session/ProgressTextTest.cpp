/*
 * Checks that ProgressTenths turns a progress count and divisor into tenths of a percent held
 * between 0 and 1000, and that ProgressText and ProgressBarPosition both read from those tenths.
 */
#include "burn/session/ProgressText.h"

#include <gtest/gtest.h>

namespace velomar::burn {
namespace {

struct ProgressCase {
    std::intptr_t progress;
    std::intptr_t divisor;
    const char* text;
    int bar;
};

TEST(ProgressText, ShowsTenthsOfAPercentHeldBetweenNoneAndAll)
{
    // 123400 / 1000 is 123 tenths, shown 12.3%; the bar drops the tenth, so 999 tenths give 99.
    const ProgressCase cases[] = {
        {0, 0, "0.0%", 0},
        {537, 0, "53.7%", 53},  // a divisor of 0 counts as 1
        {5000, 0, "100.0%", 100},
        {1000, 1, "100.0%", 100},
        {999, 1, "99.9%", 99},
        {1001, 1, "100.0%", 100},
        {123400, 1000, "12.3%", 12},  // 1234 of 10000 sectors written
        {7, 10, "0.0%", 0},
        {-5, 1, "0.0%", 0},
        {1'500'000'000'000, 1000, "100.0%", 100},
    };
    for (const auto& c : cases) {
        const int tenths = ProgressTenths(c.progress, c.divisor);
        EXPECT_EQ(ProgressText(tenths), c.text) << c.progress << " / " << c.divisor;
        EXPECT_EQ(ProgressBarPosition(tenths), c.bar) << c.progress << " / " << c.divisor;
    }
}

}  // namespace
}  // namespace velomar::burn

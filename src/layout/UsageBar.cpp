/*
 * Computes the pixel geometry of the disc usage bar: the green and yellow fill spans for a total
 * in seconds, and the positions of the ticks and labels across the control's width. Ticks and
 * labels share DivisionStep, so the first eight labels start two pixels to the right of their
 * marks.
 */
#include "layout/UsageBar.h"

#include "app/Texts.h"

#include <algorithm>

namespace velomar::layout {
namespace {

constexpr int kDivisions = 8;
constexpr int kBorder = 2;

// The division step and the last mark's place, from the control's width.
int DivisionStep(int width)
{
    const int innerWidth = width - 1;
    // The inner width is split into eight rounded steps: a width of 401 gives 400 * 0.125 + 0.5 =
    // 50.5, which truncates to 50.
    return static_cast<int>(innerWidth * 0.125 + 0.5);
}

int MarkX(int width, int division)
{
    return division == kDivisions ? width - 1 - 1 : DivisionStep(width) * division;
}

}  // namespace

int StoredUsage(std::int64_t totalSeconds)
{
    return static_cast<int>(std::min<std::int64_t>(totalSeconds, kUsageStoredLimitSeconds));
}

UsageFill ComputeUsageFill(int left, int right, int seconds)
{
    UsageFill fill;
    if (seconds <= 0) {
        return fill;
    }
    const std::int64_t span = right - left;
    const int innerRight = right - kBorder;
    const auto at = [&](std::int64_t value) {
        // Positions are proportional over the 4800-second scale and computed in 64 bits: with a
        // span of 400, 2400 seconds maps to left + 200.
        return static_cast<int>(left + span * value / kUsageScaleSeconds);
    };
    if (seconds <= kStandardDiscSeconds) {
        fill.standard = {left + kBorder, std::min(at(seconds), innerRight)};
        return fill;
    }
    const int mark = at(kStandardDiscSeconds);
    fill.standard = {left + kBorder, mark};
    const int shown = std::min(seconds, kUsageScaleSeconds);
    // Clamping the yellow end to at least mark + 1 keeps it one pixel wide even when the overrun
    // rounds to nothing. Totals past 80 minutes are drawn as if they were exactly 80.
    fill.overburn = {mark, std::clamp(at(shown) - kBorder, mark + 1, std::max(innerRight, mark + 1))};
    return fill;
}

std::vector<UsageTick> UsageTicks(int width)
{
    std::vector<UsageTick> ticks;
    const int step = DivisionStep(width);
    for (int division = 0; division <= kDivisions; ++division) {
        ticks.push_back({MarkX(width, division), 6});
        if (division < kDivisions) {
            ticks.push_back({step * division + step / 2, 3});
        }
    }
    return ticks;
}

std::vector<UsageLabel> UsageLabels(int width)
{
    std::vector<UsageLabel> labels;
    const int step = DivisionStep(width);
    for (int division = 0; division <= kDivisions; ++division) {
        const int x = division == kDivisions ? width - 1 - 16 : step * division + 2;
        const auto text = division == 0 ? app::LangFormat(app::kTextMinutes, {std::int64_t{0}})
                                        : std::to_string(10 * division);
        labels.push_back({x, text});
    }
    return labels;
}

}  // namespace velomar::layout

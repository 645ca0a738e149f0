#pragma once
// The disc usage bar's geometry: how much of an 80-minute scale the checked
// tracks fill, green up to the 74-minute mark and yellow beyond it. Pixel
// positions only; the window paints them.
#include <cstdint>
#include <string>
#include <vector>

namespace velomar::layout {

inline constexpr int kUsageScaleSeconds = 4800;    // 80 minutes
inline constexpr int kStandardDiscSeconds = 4440;  // 74 minutes
inline constexpr int kUsageStoredLimitSeconds = 6400;
// The labels take the bottom of the control.
inline constexpr int kUsageLabelHeight = 16;

// What SetUsage keeps of a total.
int StoredUsage(std::int64_t totalSeconds);

// A filled span [left, right) of the bar; empty when right <= left.
struct UsageSpan {
    int left = 0;
    int right = 0;
    int Width() const { return right > left ? right - left : 0; }
};

struct UsageFill {
    UsageSpan standard;  // green, up to the 74-minute mark
    UsageSpan overburn;  // yellow, beyond it
};

// The filled parts for a control spanning [left, right) showing `seconds`.
// The yellow part starts where the green one ends and is at least one pixel
// wide whenever the total is past 74 minutes, so a second over is visible.
UsageFill ComputeUsageFill(int left, int right, int seconds);

struct UsageTick {
    int x = 0;
    int length = 0;  // 6 for the ten-minute marks, 3 for the five-minute ones
};

struct UsageLabel {
    int x = 0;
    std::string text;
};

// Ticks and labels of a control `width` pixels wide: nine ten-minute marks
// labelled "0 min" (message 185), "10" ... "80", and a short mark between.
std::vector<UsageTick> UsageTicks(int width);
std::vector<UsageLabel> UsageLabels(int width);

}  // namespace velomar::layout

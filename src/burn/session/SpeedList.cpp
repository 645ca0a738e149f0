/*
 * Builds the write-speed list from the recorder's kB/s figures, or from the fixed ladder of
 * kSpeedTexts when the recorder gives none, always ending with the maximum. Entries are compared
 * by a whole multiple of 1x. A recorder speed is rounded to one, and a fixed entry takes its own
 * multiple from kFixedMultiples. ChosenSpeed maps the stored settings to an entry, SpeedNamed maps
 * a command-line word to one, and SpeedWords lists the words that SpeedNamed accepts.
 */
#include "burn/session/SpeedList.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "burn/session/BurnOptions.h"

namespace velomar::burn {
namespace {

// The fixed ladder's multiples of 1x; the last entry is the maximum.
constexpr std::array<int, kMaxSpeedIndex + 1> kFixedMultiples{1, 2, 4, 8, 12, 0};

// 1x is 176.4 kB/s: tenths of a kB/s keep the arithmetic whole.
int MultipleOf(int kbPerSecond)
{
    // Half of 1764 is added before dividing, which rounds to the nearest multiple: 7056 kB/s gives
    // 70 560 + 882 = 71 442, and 71 442 / 1764 = 40.
    return (kbPerSecond * 10 + 882) / 1764;
}

int FixedIndexAtMost(int multiple)
{
    int index = 0;
    // The maximum at the last index is skipped. As the ladder rises, the last entry not above
    // `multiple` wins; the result is 0 when even 1x is faster.
    for (int i = 0; i < kMaxSpeedIndex; ++i) {
        if (kFixedMultiples[static_cast<std::size_t>(i)] <= multiple) {
            index = i;
        }
    }
    return index;
}

int MultipleOfChoice(const SpeedChoice& choice)
{
    if (choice.kbPerSecond > 0) {
        return MultipleOf(choice.kbPerSecond);
    }
    return kFixedMultiples[static_cast<std::size_t>(choice.fixedIndex)];
}

}  // namespace

std::vector<SpeedChoice> SpeedChoicesFor(std::span<const std::uint16_t> recorderSpeeds)
{
    std::vector<int> speeds;
    for (const std::uint16_t speed : recorderSpeeds) {
        // Zero speeds are dropped. A descending sort followed by unique then removes repeats,
        // leaving the fastest first.
        if (speed > 0) {
            speeds.push_back(speed);
        }
    }
    std::sort(speeds.begin(), speeds.end(), std::greater<>());
    speeds.erase(std::unique(speeds.begin(), speeds.end()), speeds.end());
    std::vector<SpeedChoice> choices;
    if (speeds.empty()) {
        for (int index = 0; index <= kMaxSpeedIndex; ++index) {
            const std::string_view text = kSpeedTexts[static_cast<std::size_t>(index)];
            choices.push_back({std::string(text), index, 0});
        }
        return choices;
    }
    for (const int speed : speeds) {
        const int multiple = MultipleOf(speed);
        choices.push_back(
            {std::to_string(multiple) + "x (" + std::to_string(speed) + " kB/s)", FixedIndexAtMost(multiple), speed});
    }
    // The maximum has kbPerSecond 0, so ChosenSpeed's kB/s match never picks it; it is reached
    // only by position, as the last entry.
    choices.push_back({std::string(kSpeedTexts[kMaxSpeedIndex]), kMaxSpeedIndex, 0});
    return choices;
}

std::size_t ChosenSpeed(const std::vector<SpeedChoice>& choices, int burnSpeed, int burnSpeedKb)
{
    if (choices.empty()) {
        return 0;
    }
    const auto listed = std::find_if(choices.begin(), choices.end(), [&](const SpeedChoice& choice) {
        return burnSpeedKb > 0 && choice.kbPerSecond == burnSpeedKb;
    });
    if (listed != choices.end()) {
        return static_cast<std::size_t>(listed - choices.begin());
    }
    // A stored index outside the ladder falls back to the first fixed entry.
    const int index = burnSpeed < 0 || burnSpeed > kMaxSpeedIndex ? 0 : burnSpeed;
    if (index == kMaxSpeedIndex) {
        return choices.size() - 1;
    }
    // The entries run fastest first up to the maximum, or slowest first in
    // the fixed ladder: look at every one.
    const int wanted = kFixedMultiples[static_cast<std::size_t>(index)];
    std::optional<std::size_t> best;
    std::size_t slowest = 0;
    for (std::size_t i = 0; i + 1 < choices.size(); ++i) {
        const int multiple = MultipleOfChoice(choices[i]);
        // The last entry, the maximum, is left out of the search. On a tie the earlier entry is
        // kept, since only a strictly faster match replaces it.
        if (multiple <= wanted && (!best || multiple > MultipleOfChoice(choices[*best]))) {
            best = i;
        }
        if (multiple < MultipleOfChoice(choices[slowest])) {
            slowest = i;
        }
    }
    return best.value_or(slowest);
}

std::optional<std::size_t> SpeedNamed(const std::vector<SpeedChoice>& choices, std::string_view word)
{
    if (choices.empty()) {
        return std::nullopt;
    }
    if (word == "max") {
        return choices.size() - 1;
    }
    for (std::size_t i = 0; i + 1 < choices.size(); ++i) {
        // The word must equal the multiple's decimal text exactly, so "08" finds nothing.
        if (std::to_string(MultipleOfChoice(choices[i])) == word) {
            return i;
        }
    }
    return std::nullopt;
}

std::string SpeedWords(const std::vector<SpeedChoice>& choices)
{
    std::string words;
    for (std::size_t i = 0; i + 1 < choices.size(); ++i) {
        words += (words.empty() ? "" : ", ") + std::to_string(MultipleOfChoice(choices[i]));
    }
    return words + (words.empty() ? "" : " or ") + "max";
}

}  // namespace velomar::burn

#pragma once
// The write speeds a burn offers: the recorder's own, as its write speed
// descriptors list them, or the fixed ladder of "BurnSpeed" for a recorder
// that lists none. Both the burn dialog and `burn --speed` choose from it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velomar::burn {

struct SpeedChoice {
    std::string text;
    // The "BurnSpeed" entry it stands for: a fixed entry's own index, or for
    // a speed of the recorder's the fastest fixed entry no faster than it, so
    // the setting still means something on a recorder without a list.
    int fixedIndex = 0;
    // The recorder's speed in kB/s, asked for with SET CD SPEED as it came;
    // 0 for a fixed entry and for the maximum.
    int kbPerSecond = 0;

    bool operator==(const SpeedChoice&) const = default;
};

// `recorderSpeeds`: kB/s, as the recorder lists them (any order, repeats
// allowed). Its speeds fastest first and then the maximum; the fixed ladder
// when the list is empty.
std::vector<SpeedChoice> SpeedChoicesFor(std::span<const std::uint16_t> recorderSpeeds);

// The entry the settings pick: "BurnSpeedKb" where the recorder lists that
// speed, else the fastest entry no faster than "BurnSpeed"'s (the slowest
// when all are faster), the maximum for the maximum.
std::size_t ChosenSpeed(const std::vector<SpeedChoice>& choices, int burnSpeed, int burnSpeedKb);

// `burn --speed N`: the entry of N times 1x (as the recorder's speeds round
// to whole multiples), or "max"; nullopt when the list has no such speed.
std::optional<std::size_t> SpeedNamed(const std::vector<SpeedChoice>& choices, std::string_view word);

// "48, 40, 32 or max": what `--speed` takes for this list.
std::string SpeedWords(const std::vector<SpeedChoice>& choices);

}  // namespace velomar::burn

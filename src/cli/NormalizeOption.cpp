/*
 * Reads the normalize flags into a NormalizeChoice and copies a named mode into the settings. The
 * choice stays unset until a flag is taken, which is how a second flag is caught.
 */
#include "cli/NormalizeOption.h"

#include <array>

namespace velomar::cli {

namespace {

constexpr std::string_view kModePrefix = "--normalize=";
// In NormalizeMode's order.
constexpr std::array<std::string_view, 3> kModeWords{"peak", "track", "album"};

// The index is the mode's value: "peak" 0, "track" 1, "album" 2.
std::optional<int> ModeNamed(std::string_view word)
{
    for (std::size_t i = 0; i < kModeWords.size(); ++i) {
        if (kModeWords[i] == word) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

NormalizeFlag TakeNormalizeFlag(std::string_view flag, NormalizeChoice& choice)
{
    const bool named = flag.starts_with(kModePrefix);
    if (!named && flag != "--normalize" && flag != "--no-normalize") {
        return NormalizeFlag::NotOurs;
    }
    // Any second flag is Invalid, even one identical to the first.
    if (choice.normalize.has_value()) {
        return NormalizeFlag::Invalid;
    }
    // A named mode also turns normalizing on.
    choice.normalize = flag != "--no-normalize";
    if (named) {
        // An empty or unknown word after "=" gives Invalid.
        choice.mode = ModeNamed(flag.substr(kModePrefix.size()));
        if (!choice.mode) {
            return NormalizeFlag::Invalid;
        }
    }
    return NormalizeFlag::Taken;
}

void ApplyNormalizeMode(const NormalizeChoice& choice, app::Settings& settings)
{
    // Only the mode is written; the on/off choice is left for the caller.
    if (choice.mode) {
        settings.normalizeMode = *choice.mode;
    }
}

}  // namespace velomar::cli

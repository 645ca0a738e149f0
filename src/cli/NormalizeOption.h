#pragma once
// "--normalize", "--no-normalize" and "--normalize=peak|track|album", as
// burn, verify and convert take them: on or off, and how tracks are
// levelled, over what the settings say.
#include <optional>
#include <string_view>

#include "app/Settings.h"

namespace velomar::cli {

inline constexpr std::string_view kNormalizeUsage = "[--normalize[=peak|track|album] | --no-normalize]";

struct NormalizeChoice {
    std::optional<bool> normalize;  // unset: the setting decides
    std::optional<int> mode;        // NormalizeMode's value, when named
};

enum class NormalizeFlag { NotOurs, Taken, Invalid };

// Invalid for an unknown mode, or a second normalize flag.
NormalizeFlag TakeNormalizeFlag(std::string_view flag, NormalizeChoice& choice);

// Puts a named mode into `settings`, so the burn and its verify level alike.
void ApplyNormalizeMode(const NormalizeChoice& choice, app::Settings& settings);

}  // namespace velomar::cli

#pragma once
// Whether a layout fits the blank disc in the recorder: a total beyond the
// disc's own capacity is refused, one beyond the standard capacity of its
// kind of disc needs the user's yes to over-burn.
#include "app/MessageBox.h"
#include "layout/LayoutTrack.h"

#include <cstdint>
#include <span>

namespace velomar::layout {

// 74 and 80 minutes of CD audio.
inline constexpr std::int64_t kStandardCapacity74 = 783216000;
inline constexpr std::int64_t kStandardCapacity80 = 846720000;
// Discs reporting fewer sectors than this are 74-minute discs.
inline constexpr std::int64_t kSectors80MinuteDisc = 360000;

enum class CapacityVerdict { Refuse, AskOverBurn, Go };

std::int64_t TotalCdBytes(std::span<const LayoutTrack* const> tracks);
std::int64_t StandardCapacity(std::int64_t discSectors);
CapacityVerdict JudgeDiscCapacity(std::int64_t totalBytes, std::int64_t discSectors);

// Applies the rule with the user: true when the burn may start.
bool ConfirmDiscCapacity(std::int64_t totalBytes, std::int64_t discSectors,
                         app::MessageBoxPresenter& presenter);

}  // namespace velomar::layout

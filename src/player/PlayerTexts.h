#pragma once
// The player's title and time texts.
#include <cstdint>
#include <string>

#include "layout/LayoutTrack.h"

namespace velomar::player {

inline constexpr int kTimerMilliseconds = 300;

// " *** artist - title ***", or " *** path ***" when either is empty.
std::string TitleText(const layout::LayoutTrack& track);
// The same for a track of an audio CD, which has no file: " *** artist -
// title ***", or " *** title ***" without an artist.
std::string CdTitleText(const layout::LayoutTrack& track);
// "mm:ss / mm:ss": the position and the track's length.
std::string TimeText(std::int64_t positionBytes, std::int64_t cdBytes);
// The last whole second of a track: the position slider's end.
int LastSecond(std::int64_t cdBytes);

}  // namespace velomar::player

#pragma once
// The player's volume slider (0 to 100) over the master volume's range.
#include <optional>

#include "platform/MasterVolume.h"

namespace velomar::player {

// The slider works only over a range: an unavailable volume, or one whose
// maximum is not above its minimum, leaves it disabled.
bool VolumeSliderEnabled(const platform::MasterVolume& volume);
// The slider position of a volume value, through the minimum.
int VolumeSliderPosition(long value, long minimum, long maximum);
// The volume value of a slider position.
long VolumeOfSliderPosition(int position, long minimum, long maximum);

}  // namespace velomar::player

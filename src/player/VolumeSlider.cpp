/*
 * Converts linearly between slider positions 0 to 100 and master volume values over the volume's
 * range.
 */
#include "player/VolumeSlider.h"

#include <algorithm>

namespace velomar::player {

bool VolumeSliderEnabled(const platform::MasterVolume& volume)
{
    return volume.IsAvailable() && volume.GetMaximum() > volume.GetMinimum();
}

int VolumeSliderPosition(long value, long minimum, long maximum)
{
    if (maximum <= minimum) {
        return 0;
    }
    const long clamped = std::clamp(value, minimum, maximum);
    // For a range of 0 to 65535, the value 32768 gives 3276800 / 65535, which truncates to 50.
    return static_cast<int>((clamped - minimum) * 100 / (maximum - minimum));
}

long VolumeOfSliderPosition(int position, long minimum, long maximum)
{
    if (maximum <= minimum) {
        return minimum;
    }
    // Position 50 over 0 to 65535 gives 65535 * 50 / 100, which truncates to 32767.
    return minimum + (maximum - minimum) * std::clamp(position, 0, 100) / 100;
}

}  // namespace velomar::player

#include "layout/ExactMeasurer.h"

#include "audio/producer/MpegExactMeasure.h"

#include <algorithm>
#include <string>

namespace velomar::layout {

TrackMeasurer MpegTrackMeasurer(std::uint32_t watchDog)
{
    return [watchDog](LayoutTrack& track) {
        std::int64_t exactBytes = 0;
        std::string error;
        if (!audio::MeasureExact(track, exactBytes, error, watchDog)) {
            return false;
        }
        // The layout keeps the measured length itself, whole sectors, not
        // rounded up to seconds as a probe's length is; a CUE sheet's last
        // track of the file, from its start on.
        track.cdBytes = track.range ? std::max<std::int64_t>(
                                          exactBytes - static_cast<std::int64_t>(track.range->startSample) * 4, 0)
                                    : exactBytes;
        return true;
    };
}

}  // namespace velomar::layout

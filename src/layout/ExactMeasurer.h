#pragma once
// The measurer the layout uses when a row with an estimated length is
// checked: the MPEG frame walk over the whole file.
#include "layout/CdLayout.h"

#include <cstdint>

namespace velomar::layout {

// `watchDog` is the most bytes the walk may skip without finding a frame
// (setting "MP3DecoderWatchDog").
TrackMeasurer MpegTrackMeasurer(std::uint32_t watchDog);

}  // namespace velomar::layout

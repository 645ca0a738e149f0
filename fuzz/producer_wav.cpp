// The WAV producer over arbitrary files: the chunk walk, the reading of the
// data, widening, conversion to CD audio and scaling, end to end.
#include "producer_track_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const velomar::fuzz::ScratchFile scratch("producer", ".wav");
    velomar::fuzz::CheckTrack(scratch.Write(data, size), velomar::audio::ProduceSampleTrack);
    return 0;
}

// The MPEG producer over arbitrary files: the frame walk, the decoder, the
// conversion to CD audio and the scaling, end to end.
#include "producer_track_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const velomar::fuzz::ScratchFile scratch("producer", ".mp3");
    velomar::fuzz::CheckTrack(scratch.Write(data, size), velomar::audio::ProduceMpegTrack);
    return 0;
}

// The WAV probe over arbitrary files: it either gives a source of whole
// seconds or an error text, and never reads past the file or fails to end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/wav/WavProbe.h"
#include "disc/CdGeometry.h"
#include "support/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const velomar::fuzz::ScratchFile scratch("wav", ".wav");
    const auto& path = scratch.Write(data, size);
    velomar::audio::ProbedSource probed;
    std::string error;
    const bool ok = velomar::audio::wav::ProbeWavFile(path, probed, error);
    if (ok != error.empty()) {
        std::abort();
    }
    if (ok && (probed.source.cdBytes <= 0 || probed.source.cdBytes % velomar::disc::kCdBytesPerSecond != 0)) {
        std::abort();
    }
    return 0;
}

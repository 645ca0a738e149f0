// The WAV probe over arbitrary files: it either posts one track or gives an
// error text, and never reads past the file or fails to end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/WavProbe.h"
#include "layout/LayoutTrack.h"
#include "platform/Messages.h"
#include "support/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const velomar::fuzz::ScratchFile scratch("wav", ".wav");
    const auto& path = scratch.Write(data, size);
    velomar::platform::QueueTarget mainWindow;
    int delivered = 0;
    std::string error;
    const bool probed = velomar::audio::ProbeWavFile(path, {}, {}, true, mainWindow, delivered, error);
    if (probed != (delivered == 1) || probed != error.empty() || mainWindow.Pending() != (probed ? 1U : 0U)) {
        std::abort();
    }
    if (probed) {
        auto received = mainWindow.TryNext();
        const auto track = received->message.record.Take<velomar::layout::LayoutTrack>();
        if (!track || track->cdBytes <= 0 || track->cdBytes % velomar::layout::kCdBytesPerSecond != 0) {
            std::abort();
        }
    }
    return 0;
}

// The WAV probe over arbitrary files: it either posts one track or gives an
// error text, and never reads past the file or fails to end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/WavProbe.h"
#include "layout/LayoutTrack.h"
#include "platform/Messages.h"

namespace {

// One scratch file for the whole run, removed at exit.
class ScratchFile {
public:
    ScratchFile()
        : path_(std::filesystem::temp_directory_path() /
                ("velomar-fuzz-wav-" + std::to_string(getpid()) + ".wav"))
    {
    }
    ~ScratchFile()
    {
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch;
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

#pragma once
// The probes the program adds files with: the MP3, WAV, FLAC, Ogg Vorbis and
// Opus probes, the quick MP3 estimate and the tag texts.
#include <cstdint>

#include "layout/add/AddQueueProbes.h"

namespace velomar::layout::add {

class AudioSourceProbes final : public SourceProbes {
public:
    // `watchDog`: the setting "MP3DecoderWatchDog", the longest run of bytes
    // without a frame that an MP3 file may hold.
    explicit AudioSourceProbes(std::uint32_t watchDog) : watchDog_(watchDog) {}

    bool ProbeWav(const AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                  std::string& error) override;
    bool ProbeMpeg(const AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                   std::string& error) override;
    bool ProbeCoded(const AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                    std::string& error) override;
    void EstimateSource(const std::filesystem::path& file, std::uintmax_t fileLength,
                      platform::MessageTarget& mainWindow) override;
    TrackTags ReadTags(const std::filesystem::path& file) override;

private:
    std::uint32_t watchDog_;
};

}  // namespace velomar::layout::add

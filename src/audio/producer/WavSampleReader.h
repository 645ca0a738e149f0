#pragma once
// Reading the samples of a WAV file for producing and scanning: the chunk
// walk finds the format and the data chunks, then the data is read in order
// across its chunks. Files of more than two channels are down-mixed to
// stereo; a header rate of 0 reads as 44 100 Hz, as the layout measures such
// a file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/codec/SampleSource.h"
#include "audio/codec/StereoMix.h"
#include "audio/wav/WavChunks.h"

namespace velomar::audio {

enum class WavOpenResult {
    Ok,
    OpenFailed,   // "Can't open file %s."
    ReadFailed,   // "Error while reading wave header of file %s."
    Unsupported,  // "Not supported wave format of file %s. ..."
};

class WavSampleReader final : public codec::SampleSource {
public:
    WavOpenResult Open(const std::filesystem::path& path);

    // The rate the samples are played at, and the channels delivered (1 or 2).
    std::uint32_t SampleRate() const override { return sampleRate_; }
    int Channels() const override { return mix_.Channels(); }
    // The channels the file holds.
    int FileChannels() const { return static_cast<int>(layout_.format.channels); }
    // Bytes of all data chunks, as the file holds them.
    std::uint64_t DataBytes() const { return layout_.DataBytes(); }

    // Reads the next whole frames into `samples`, as many as fit; 0 at the
    // end of the data; empty on a read error.
    std::optional<std::size_t> Read(std::span<std::int16_t> samples) override;
    bool CutShort() const override { return cutShort_; }

    // Passes over up to `frames` frames; false on a read error.
    bool Skip(std::uint64_t frames) override;

    std::string FailureText() const override;

private:
    std::size_t FrameBytes() const;
    std::uint64_t FramesLeftInChunk() const;
    bool SeekToData();
    void Deliver(std::size_t frames, std::span<std::int16_t> out);

    std::ifstream file_;
    wav::WavLayout layout_;
    std::uint32_t sampleRate_ = 0;
    codec::StereoMix mix_;
    std::vector<float> mixed_;  // the frames of a down-mix, in 16-bit units
    std::filesystem::path path_;
    std::size_t chunk_ = 0;
    std::uint64_t chunkOffset_ = 0;  // bytes of the current chunk already read
    std::vector<char> raw_;
    bool cutShort_ = false;
};

// The localized text for a failed open, naming the file.
std::string WavOpenFailureText(WavOpenResult result, const std::filesystem::path& path);
// The text of a read error inside the data.
std::string WavReadFailureText(const std::filesystem::path& path);

}  // namespace velomar::audio

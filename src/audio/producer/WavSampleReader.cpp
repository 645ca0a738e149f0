/*
 * Reads the 16-bit samples of a WAV file through the layout that ReadWavLayout finds. Open fills
 * the layout, picks the rate and the stereo mix, sizes the read buffer and seeks to the first data
 * frame. Read then pulls whole frames in buffer-sized runs, and SeekToData moves the file to the
 * next chunk that holds a frame whenever one runs out. Read and Skip share the cursor made of
 * chunk_ and chunkOffset_ that Open sets.
 */
#include "audio/producer/WavSampleReader.h"

#include <algorithm>
#include <cstring>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/pcm/SampleRateConverter.h"
#include "audio/producer/ProducerTexts.h"

namespace velomar::audio {

namespace {

// Bytes read at a time, whatever the frame size; at least one frame.
constexpr std::size_t kReadBytes = 65536;

constexpr std::size_t kSampleBytes = sizeof(std::int16_t);

}  // namespace

WavOpenResult WavSampleReader::Open(const std::filesystem::path& path)
{
    path_ = path;
    file_ = std::ifstream(path, std::ios::binary);
    if (!file_) {
        return WavOpenResult::OpenFailed;
    }
    // Cleared first because ReadWavLayout appends data chunks to whatever the layout already
    // holds, which matters when the reader is opened again.
    layout_ = {};
    switch (wav::ReadWavLayout(file_, layout_)) {
        case wav::WavReadResult::ReadError:
            return WavOpenResult::ReadFailed;
        case wav::WavReadResult::Unsupported:
        case wav::WavReadResult::NotPcm:
        case wav::WavReadResult::RateOutOfRange:
            return WavOpenResult::Unsupported;
        case wav::WavReadResult::Ok:
            break;
    }
    const std::uint32_t headerRate = layout_.format.sampleRate;
    sampleRate_ = headerRate == 0 ? pcm::kCdSampleRate : headerRate;
    // WAV files order their channels as FLAC does (L R C LFE, then surrounds).
    if (!mix_.Start(codec::ChannelOrder::FlacWav, FileChannels(), true)) {
        return WavOpenResult::Unsupported;
    }
    chunk_ = 0;
    chunkOffset_ = 0;
    const std::size_t frameBytes = FrameBytes();
    // The buffer holds whole frames only. Stereo, at 4 bytes a frame, gets 65536 bytes; six
    // channels, at 12 bytes, get 5461 frames or 65532 bytes; a frame larger than kReadBytes still
    // gets one.
    raw_.assign(std::max(kReadBytes / frameBytes, std::size_t{1}) * frameBytes, 0);
    // A file with no data frame at all still opens, and Read then returns 0.
    return SeekToData() ? WavOpenResult::Ok : WavOpenResult::ReadFailed;
}

std::size_t WavSampleReader::FrameBytes() const
{
    return static_cast<std::size_t>(FileChannels()) * kSampleBytes;
}

std::uint64_t WavSampleReader::FramesLeftInChunk() const
{
    if (chunk_ >= layout_.data.size()) {
        return 0;
    }
    // A trailing part of a frame is not counted: a 10-byte chunk of stereo data holds 2 frames,
    // and its last 2 bytes are never read.
    return (layout_.data[chunk_].size - chunkOffset_) / FrameBytes();
}

// Moves to the next chunk that holds a frame, and the file to where its
// unread part starts.
bool WavSampleReader::SeekToData()
{
    while (chunk_ < layout_.data.size() && FramesLeftInChunk() == 0) {
        ++chunk_;
        chunkOffset_ = 0;
    }
    if (chunk_ >= layout_.data.size()) {
        return true;
    }
    // Clears the end-of-file or failure flags left by the last read so that the seek can take
    // effect.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(layout_.data[chunk_].offset + chunkOffset_));
    return static_cast<bool>(file_);
}

std::optional<std::size_t> WavSampleReader::Read(std::span<std::int16_t> samples)
{
    const std::size_t frameBytes = FrameBytes();
    const auto channels = static_cast<std::size_t>(Channels());
    std::size_t delivered = 0;
    // Fills only whole delivered frames: a span of 5 slots for a stereo reader takes 2 frames, and
    // a span smaller than one frame returns 0 at once.
    while (delivered < samples.size() / channels) {
        const std::uint64_t wanted = std::min<std::uint64_t>(
            {FramesLeftInChunk(), raw_.size() / frameBytes, samples.size() / channels - delivered});
        if (wanted == 0) {
            break;
        }
        const auto bytes = static_cast<std::streamsize>(wanted * frameBytes);
        file_.read(raw_.data(), bytes);
        if (file_.gcount() != bytes) {
            // A short read is a failure either way; CutShort tells whether it came from the file
            // ending early.
            cutShort_ = file_.eof();
            return std::nullopt;
        }
        Deliver(static_cast<std::size_t>(wanted), samples.subspan(delivered * channels));
        delivered += static_cast<std::size_t>(wanted);
        chunkOffset_ += static_cast<std::uint64_t>(bytes);
        // The cursor moves to the next chunk as soon as this one is used up, so the next pass or
        // Skip starts in the right place.
        if (FramesLeftInChunk() == 0 && !SeekToData()) {
            return std::nullopt;
        }
    }
    return delivered;
}

bool WavSampleReader::Skip(std::uint64_t frames)
{
    const std::uint64_t frameBytes = FrameBytes();
    // Skipping stops at the end of the data without failing, so fewer frames than asked may be
    // passed.
    while (frames > 0 && FramesLeftInChunk() > 0) {
        const std::uint64_t passed = std::min(frames, FramesLeftInChunk());
        chunkOffset_ += passed * frameBytes;
        frames -= passed;
        if (!SeekToData()) {
            return false;
        }
    }
    return true;
}

// Mono and stereo samples are copied as they stand; more channels are
// down-mixed.
void WavSampleReader::Deliver(std::size_t frames, std::span<std::int16_t> out)
{
    const auto fileChannels = static_cast<std::size_t>(FileChannels());
    // Up to two channels, the file's frames already match what is delivered, so the bytes are
    // copied unchanged.
    if (fileChannels <= 2) {
        std::memcpy(out.data(), raw_.data(), frames * FrameBytes());
        return;
    }
    mixed_.resize(frames * fileChannels);
    for (std::size_t sample = 0; sample < mixed_.size(); ++sample) {
        std::int16_t value = 0;
        std::memcpy(&value, &raw_[sample * kSampleBytes], kSampleBytes);
        mixed_[sample] = value;
    }
    mix_.Convert(mixed_, frames, out);
}

std::string WavSampleReader::FailureText() const
{
    return WavReadFailureText(path_);
}

std::string WavOpenFailureText(WavOpenResult result, const std::filesystem::path& path)
{
    switch (result) {
        case WavOpenResult::OpenFailed:
            return app::LangFormat(app::kTextCantOpenFile, {path.string()});
        case WavOpenResult::ReadFailed:
            return app::LangFormat(app::kTextWavHeaderRead, {path.string()});
        case WavOpenResult::Unsupported:
            return app::LangFormat(app::kTextWavUnsupported, {path.string()});
        case WavOpenResult::Ok:
            break;
    }
    return {};
}

std::string WavReadFailureText(const std::filesystem::path& path)
{
    return app::LangFormat(app::kTextWavHeaderRead, {path.string()});
}

}  // namespace velomar::audio

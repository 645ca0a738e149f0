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
    file_ = std::ifstream(path, std::ios::binary);
    if (!file_) {
        return WavOpenResult::OpenFailed;
    }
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
    deliveredChannels_ = std::min<std::size_t>(FileChannels(), 2);
    chunk_ = 0;
    chunkOffset_ = 0;
    const std::size_t frameBytes = FileChannels() * kSampleBytes;
    raw_.assign(std::max(kReadBytes / frameBytes, std::size_t{1}) * frameBytes, 0);
    return SeekToData() ? WavOpenResult::Ok : WavOpenResult::ReadFailed;
}

std::uint64_t WavSampleReader::FramesLeftInChunk() const
{
    if (chunk_ >= layout_.data.size()) {
        return 0;
    }
    return (layout_.data[chunk_].size - chunkOffset_) / (FileChannels() * kSampleBytes);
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
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(layout_.data[chunk_].offset + chunkOffset_));
    return static_cast<bool>(file_);
}

std::optional<std::size_t> WavSampleReader::Read(std::span<std::int16_t> samples)
{
    const std::size_t frameBytes = FileChannels() * kSampleBytes;
    std::size_t delivered = 0;
    while (delivered < samples.size() / deliveredChannels_) {
        const std::uint64_t wanted = std::min<std::uint64_t>(
            {FramesLeftInChunk(), raw_.size() / frameBytes, samples.size() / deliveredChannels_ - delivered});
        if (wanted == 0) {
            break;
        }
        const auto bytes = static_cast<std::streamsize>(wanted * frameBytes);
        file_.read(raw_.data(), bytes);
        if (file_.gcount() != bytes) {
            cutShort_ = file_.eof();
            return std::nullopt;
        }
        for (std::size_t frame = 0; frame < wanted; ++frame) {
            std::memcpy(&samples[(delivered + frame) * deliveredChannels_], &raw_[frame * frameBytes],
                        deliveredChannels_ * kSampleBytes);
        }
        delivered += static_cast<std::size_t>(wanted);
        chunkOffset_ += static_cast<std::uint64_t>(bytes);
        if (FramesLeftInChunk() == 0 && !SeekToData()) {
            return std::nullopt;
        }
    }
    return delivered;
}

bool WavSampleReader::Skip(std::uint64_t frames)
{
    const std::uint64_t frameBytes = FileChannels() * kSampleBytes;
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

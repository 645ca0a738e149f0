#pragma once
// One second of CD audio on its way from the producer to the writer, with a
// type that marks the last block of a track and the end of the job.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace velomar::audio::pcm {

// The audio travels in host byte order, which must be the CD's.
static_assert(std::endian::native == std::endian::little, "CD audio samples are little-endian");

enum class PcmBlockType : std::uint8_t {
    Audio = 1,        // a second of a track
    LastOfTrack = 2,  // a track's last second; silence after its audio
    EndOfJob = 3,     // no audio: every track has been delivered
};

struct PcmBlock {
    static constexpr std::size_t kFrames = 44100;
    static constexpr std::size_t kSamples = 2 * kFrames;  // left, right, left, ...
    static constexpr std::uint32_t kBytes = kSamples * sizeof(std::int16_t);

    PcmBlockType type = PcmBlockType::Audio;
    std::uint32_t dataLength = kBytes;  // 0 for EndOfJob
    std::array<std::int16_t, kSamples> samples{};

    std::span<const std::byte, kBytes> Bytes() const { return std::as_bytes(std::span(samples)); }

    // A burn frees a block and makes the next one every second or faster.
    // Fresh memory of this size comes from the kernel a page fault at a time,
    // so a few freed blocks are kept for the next ones instead.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
};

// A silent block of a track, type Audio or LastOfTrack.
std::unique_ptr<PcmBlock> MakeAudioBlock(PcmBlockType type);
std::unique_ptr<PcmBlock> MakeEndOfJobBlock();

}  // namespace velomar::audio::pcm

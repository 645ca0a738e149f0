/*
 * Gives an MPEG source either an exact length or an estimated one. ProbeMpegFile walks the whole
 * file through MeasureMpegFile and builds a fresh SourceInfo from that measurement, together with
 * the tag's texts. EstimateMpegFile reads no frames: it subtracts the ID3v2 tag from the file
 * length and counts one 4 608-byte block of CD audio per 417 bytes.
 */
#include "audio/mpeg/MpegStreamProbe.h"

#include <algorithm>
#include <utility>

#include "audio/mpeg/MpegStreamEntry.h"
#include "audio/mpeg/MpegStreamMeasure.h"
#include "tags/Id3v2TagSize.h"

namespace velomar::audio::mpeg {

namespace {

// The estimate takes every 417 bytes for one frame of 1 152 stereo samples:
// 128 kbit/s MPEG-1 Layer III at 44 100 Hz.
constexpr std::int64_t kEstimatedFrameBytes = 417;
// 1 152 samples times 4 bytes (16-bit, two channels) gives 4 608.
constexpr std::int64_t kCdBytesPerEstimatedFrame = 4608;

}  // namespace

bool ProbeMpegFile(const std::filesystem::path& path, std::uint32_t watchDog, ProbedSource& probed,
                   std::string& error)
{
    MpegMeasurement measured;
    if (!MeasureMpegFile(path, watchDog, measured, error)) {
        return false;
    }
    probed.texts = ReadMpegTexts(path);
    // Reset so that nothing from an earlier probe of this object remains.
    probed.source = SourceInfo{};
    probed.source.path = path;
    // Copied out first, because measured is moved into TakeMeasurement.
    const std::int64_t lengthBytes = measured.exactBytes;
    TakeMeasurement(probed.source, std::move(measured), lengthBytes);
    return true;
}

ProbedSource EstimateMpegFile(const std::filesystem::path& path, std::uintmax_t fileLength)
{
    ProbedSource probed;
    probed.texts = ReadMpegTexts(path);
    // Clamped at 0 when the tag is longer than the file. For example, 4 170 000 bytes with a 10
    // 000-byte tag leave 4 160 000 audio bytes, which gives 9 976 frames.
    const auto audioBytes =
        std::max<std::int64_t>(static_cast<std::int64_t>(fileLength) - tags::Id3v2TagSize(path), 0);
    const std::int64_t frames = audioBytes / kEstimatedFrameBytes;
    probed.source.path = path;
    // 9 976 frames give 45 969 408 bytes, which are then rounded up to a whole second.
    probed.source.cdBytes = NextWholeSecondAbove(frames * kCdBytesPerEstimatedFrame);
    probed.source.kind = SourceKind::UnprobedMpeg;
    probed.source.lengthExact = false;
    return probed;
}

}  // namespace velomar::audio::mpeg

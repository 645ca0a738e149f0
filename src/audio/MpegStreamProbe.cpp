/*
 * Creates the layout track of an MP3 file in one of two ways and delivers it to the main window.
 * Both ways start from NewMpegEntry and round the length with layout::NextWholeSecondAbove.
 * ProbeMpegFile measures the stream through MeasureMpegFile, posts an exact-length track and
 * counts it in `delivered`. EstimateMpegFile guesses the length from the file size and sends an
 * unprobed track.
 */
#include "audio/MpegStreamProbe.h"

#include <algorithm>

#include "audio/MpegStreamEntry.h"
#include "audio/MpegStreamMeasure.h"
#include "tags/Id3v2TagSize.h"

namespace velomar::audio {

namespace {

// The estimate takes every 417 bytes for one frame of 1 152 stereo samples:
// 128 kbit/s MPEG-1 Layer III at 44 100 Hz.
constexpr std::int64_t kEstimatedFrameBytes = 417;
// One estimated frame of 1 152 stereo 16-bit samples is 1 152 × 4 = 4 608 CD bytes.
constexpr std::int64_t kCdBytesPerEstimatedFrame = 4608;

}  // namespace

bool ProbeMpegFile(const std::filesystem::path& path, bool checked, platform::MessageTarget& mainWindow,
                   int& delivered, std::uint32_t watchDog, std::string& error)
{
    auto track = NewMpegEntry(path);
    track->checked = checked;
    MpegMeasurement measured;
    // On failure the track built above is dropped, and nothing is posted or counted.
    if (!MeasureMpegFile(path, watchDog, measured, error)) {
        return false;
    }
    track->cdBytes = layout::NextWholeSecondAbove(measured.exactBytes);
    track->stereo = measured.stereo;
    track->sampleRate = measured.sampleRate;
    track->kind = layout::TrackKind::Mpeg;
    track->formatText = std::move(measured.formatText);
    track->lengthExact = true;
    mainWindow.Post(EntryReadyMessage(std::move(track)));
    ++delivered;
    return true;
}

void EstimateMpegFile(const std::filesystem::path& path, std::uintmax_t fileLength,
                      platform::MessageTarget& mainWindow)
{
    auto track = NewMpegEntry(path);
    // The size tags::Id3v2TagSize gives is taken off the file length, and the result is never
    // below 0, so a tag larger than the file leaves zero audio bytes.
    const auto audioBytes =
        std::max<std::int64_t>(static_cast<std::int64_t>(fileLength) - tags::Id3v2TagSize(path), 0);
    const std::int64_t frames = audioBytes / kEstimatedFrameBytes;
    // Example: a 4 170 000-byte file with no tag makes 10 000 frames, which is 46 080 000 CD bytes
    // before rounding; a partial last frame of under 417 bytes is dropped.
    track->cdBytes = layout::NextWholeSecondAbove(frames * kCdBytesPerEstimatedFrame);
    track->kind = layout::TrackKind::UnprobedMpeg;
    track->lengthExact = false;
    mainWindow.Send(EntryReadyMessage(std::move(track)));
}

}  // namespace velomar::audio

/*
 * Builds layout tracks from probed sources, narrows a whole-file track to one CUE sheet track's
 * stretch with that sheet's texts, and wraps a finished track in the message that carries it to
 * the main window.
 */
#include "layout/LayoutTrack.h"

#include <algorithm>
#include <utility>

#include "disc/CdGeometry.h"
#include "platform/TextUtil.h"

#include "platform/MessageIds.h"

namespace velomar::layout {

std::unique_ptr<LayoutTrack> NewLayoutTrack(audio::ProbedSource probed)
{
    auto track = std::make_unique<LayoutTrack>();
    // Assigning through the base reference fills every SourceInfo field from the probe in one
    // step, leaving the layout's own fields at their defaults.
    static_cast<audio::SourceInfo&>(*track) = std::move(probed.source);
    track->title = std::move(probed.texts.title);
    track->artist = std::move(probed.texts.artist);
    track->album = std::move(probed.texts.album);
    return track;
}

namespace {

// The file's own length in CD samples, exact where the probe counted it.
std::uint64_t FileSamples(const audio::SourceInfo& source)
{
    if (source.sourceFrames > 0 && source.sampleRate > 0) {
        // Frames are rescaled to the CD rate, e.g. 48000 frames at 48000 Hz give 44100 samples;
        // otherwise CD bytes are divided by 4 bytes per sample, with a negative count taken as 0.
        return source.sourceFrames * disc::kCdSampleRate / source.sampleRate;
    }
    return static_cast<std::uint64_t>(std::max<std::int64_t>(source.cdBytes, 0)) / 4;
}

}  // namespace

void TakeSheetTrack(LayoutTrack& track, const audio::SourceRange& range, CueTrack cue)
{
    constexpr std::int64_t kCdBytesPerSample = 4;
    const std::uint64_t fileSamples = FileSamples(track);
    const std::uint64_t samples =
        range.sampleCount ? *range.sampleCount
                          : (fileSamples > range.startSample ? fileSamples - range.startSample : 0);
    track.cdBytes = static_cast<std::int64_t>(samples) * kCdBytesPerSample;
    // A stretch with an end is measured; one up to the file's end is as
    // exact as the file's own length.
    track.lengthExact = range.sampleCount.has_value() || track.lengthExact;
    track.range = range;
    if (!cue.title.empty()) {
        track.title = platform::CutUtf8(cue.title, platform::kTextFieldLimit);
    }
    // The track's own performer wins over the disc's; when both are empty the probed artist stays.
    const std::string& performer = cue.performer.empty() ? cue.disc.performer : cue.performer;
    if (!performer.empty()) {
        track.artist = platform::CutUtf8(performer, platform::kTextFieldLimit);
    }
    if (!cue.disc.title.empty()) {
        track.album = platform::CutUtf8(cue.disc.title, platform::kTextFieldLimit);
    }
    track.cue = std::move(cue);
}

platform::Message EntryReadyMessage(std::unique_ptr<LayoutTrack> track)
{
    return platform::Message{platform::WM_ENTRY_READY, 0, 0, {}, platform::Payload::Of(std::move(track))};
}

}  // namespace velomar::layout

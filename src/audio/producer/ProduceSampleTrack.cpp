/*
 * Produces one track of a sample file. The source is opened, a CdBlockBuilder is started at its
 * rate and channels, and the frames before the track's start are skipped. Chunks of frames are
 * then read into the builder until the source ends or the track's stretch is full, with the stop
 * event tested before each read. ProduceSourceTrack picks this path or the MPEG one by the file's
 * format.
 */
#include <new>
#include <vector>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/producer/CdBlockBuilder.h"
#include "audio/producer/ProducerTexts.h"
#include "audio/producer/TrackProduction.h"
#include "audio/SourceFormats.h"
#include "audio/producer/SampleSources.h"
#include "audio/producer/WavSampleReader.h"

namespace velomar::audio {

namespace {

// Frames read between two looks at the stop event: a little over a tenth of
// a second at 44 100 Hz.
constexpr std::size_t kFramesPerRead = 4608;

// Marked as a header failure, so the text also goes to the log window.
TrackResult HeaderFailure(std::string text)
{
    return {TrackOutcome::Failed, std::move(text), true};
}

TrackResult Stopped()
{
    return {TrackOutcome::Stopped, {}, false};
}

TrackResult ProduceSamples(codec::SampleSource& reader, CdBlockBuilder& builder, const ProducerTrack& track,
                           const TrackWork& work)
{
    // Channels are 1 or 2 here, as Start accepted them: a stereo file reads 9 216 samples at a
    // time.
    std::vector<std::int16_t> samples(kFramesPerRead * static_cast<std::size_t>(reader.Channels()));
    while (true) {
        if (work.stop.IsSet()) {
            return Stopped();
        }
        const auto frames = reader.Read(samples);
        // No count means a failure; a file shorter than its header promised gets the
        // shortened-source text.
        if (!frames) {
            return {TrackOutcome::Failed,
                    reader.CutShort() ? app::LangFormat(app::kTextSourceShortened, {track.path.string()})
                                      : reader.FailureText(),
                    false};
        }
        // No frames are left, so the held audio goes out as the track's last block.
        if (*frames == 0) {
            return builder.Finish() ? TrackResult{} : Stopped();
        }
        const auto read = std::span<const std::int16_t>(samples).first(
            *frames * static_cast<std::size_t>(reader.Channels()));
        if (!builder.Add(read)) {
            return Stopped();
        }
        // A track that is a stretch of its file ends where the stretch does.
        if (builder.Full()) {
            return builder.Finish() ? TrackResult{} : Stopped();
        }
    }
}

}  // namespace

TrackResult ProduceSampleTrack(const ProducerTrack& track, const TrackWork& work)
{
    try {
        OpenedSampleSource opened = OpenSampleSource(track.path, work.checkSignature);
        if (!opened.source) {
            return HeaderFailure(std::move(opened.error));
        }
        codec::SampleSource& reader = *opened.source;
        CdBlockBuilder builder(work.sink);
        if (!builder.Start(reader.SampleRate(), reader.Channels(), track.gain)) {
            return HeaderFailure(SourceFormatOf(track.path) == SourceFormat::Wav
                                     ? WavOpenFailureText(WavOpenResult::Unsupported, track.path)
                                     : app::LangFormat(app::kTextUnsupportedFormat, {track.path.string()}));
        }
        // The frame before the start is read and left out, so that a converted
        // start blends from it as the whole track's conversion does.
        const TrackFrames frames = FramesOfTrack(track, work.startOffset, reader.SampleRate());
        // With 100 frames before the start, 99 are skipped and the 100th goes through Add, where
        // Discard(1) drops it; with none, nothing is skipped or dropped.
        if (!reader.Skip(frames.before > 0 ? frames.before - 1 : 0)) {
            return {TrackOutcome::Failed, reader.FailureText(), false};
        }
        builder.Discard(frames.before > 0 ? 1 : 0);
        if (frames.count) {
            builder.Limit(*frames.count);
        }
        return ProduceSamples(reader, builder, track, work);
    } catch (const std::bad_alloc&) {
        // Running out of memory while opening, reading or building a block fails the track without
        // the log line.
        return {TrackOutcome::Failed, TextNamingFile(app::kTextCantAllocMemory, track.path), false};
    }
}

TrackResult ProduceSourceTrack(const ProducerTrack& track, const TrackWork& work)
{
    const SourceFormat format = SourceFormatOf(track.path);
    if (format == SourceFormat::Mpeg) {
        return ProduceMpegTrack(track, work);
    }
    if (IsSampleFormat(format)) {
        return ProduceSampleTrack(track, work);
    }
    // A format of neither kind gives the empty result that a finished track returns, and sends no
    // block.
    return {};
}

}  // namespace velomar::audio

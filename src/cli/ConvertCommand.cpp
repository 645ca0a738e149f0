// velomar-cli convert: the CD audio a burn of one file would send, written as
// a WAV file; or, with --native, the decoder's own PCM, the form in which
// decoders are compared.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/NormalizeOption.h"
#include "cli/Session.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalText.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/pcm/SampleRateConverter.h"
#include "audio/WavFileWriter.h"
#include "audio/normalize/Normalization.h"
#include "audio/normalize/Prescan.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "audio/producer/ProducerTexts.h"
#include "audio/producer/TrackProduction.h"
#include "audio/producer/SampleSources.h"
#include "audio/SourceFormats.h"
#include "layout/add/AddQueueProbeRequest.h"
#include "audio/SourceInfo.h"
#include "platform/Event.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

// The number of frames per Read call in the native sample path; the buffer holds this many frames
// for each channel.
constexpr std::size_t kFramesPerRead = 4608;

struct ConvertOptions {
    std::filesystem::path input;
    std::filesystem::path output;
    NormalizeChoice normalize;
    bool native = false;
};

// What the conversion runs with: the settings, and the stop that Ctrl-C sets.
struct ConvertRun {
    const ConvertOptions& options;
    const app::Settings& settings;
    platform::Event& stop;
};

// Trailing newlines and carriage returns are trimmed before printing, so a text that already ends
// in a line break leaves no blank line.
int Fail(const std::string& text)
{
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    std::fprintf(stderr, "%s\n", Printable(line).c_str());
    return kExitFailure;
}

int Interrupted(const ConvertOptions& options)
{
    return Fail(app::LangFormat(app::kTextInterruptedNothingWritten, {options.output.string()}));
}

// A writer that refused data for length gets the too-long text naming the input; any other writer
// failure is described by the writer for the output path.
int OutputFailure(const ConvertOptions& options, const audio::WavFileWriter& output)
{
    if (output.TooLong()) {
        return Fail(app::LangFormat(app::kTextTooLongForWav, {options.input.string()}));
    }
    return Fail(output.FailureText(options.output));
}

// The blocks of the track joined, the silence behind the last one's audio left out.
class FileSink final : public audio::BlockSink {
public:
    explicit FileSink(audio::WavFileWriter& output) : output_(output) {}
    // audioBytes counts bytes of 16-bit samples, so half of it is the number of samples kept: with
    // 1000 audio bytes the first 500 samples are written and the rest of the block is dropped. The
    // writer's result goes back to the producer.
    bool Deliver(std::unique_ptr<audio::pcm::PcmBlock> block, std::uint32_t audioBytes) override
    {
        return output_.Write(std::span<const std::int16_t>(block->samples).first(audioBytes / 2));
    }

private:
    audio::WavFileWriter& output_;
};

struct GainResult {
    std::optional<double> gain;
    std::string error;  // when the pre-scan failed
};

// The pre-scan of the one track and the gain the settings' ratios give it.
GainResult NormalizationGain(const ConvertRun& run)
{
    const ConvertOptions& options = run.options;
    const app::Settings& settings = run.settings;
    audio::NormalizeSettings normalize = audio::NormalizeSettingsFrom(settings);
    // enabled is forced on because --normalize asked for it, whatever the settings say; only the
    // mode may come from the command line.
    normalize.enabled = true;
    if (options.normalize.mode) {
        normalize.mode = static_cast<audio::NormalizeMode>(*options.normalize.mode);
    }
    // A single-entry list is pre-scanned, and TrackScale then computes the gain from that same
    // entry.
    std::vector<audio::SourceInfo> tracks(1);
    tracks[0].path = options.input;
    // The pre-scan reports into this local queue, which is read only after a failure, to find the
    // producer's error text.
    platform::QueueTarget dialog;
    const audio::PrescanJob job{tracks, normalize, 0, static_cast<std::uint32_t>(settings.mp3DecoderWatchDog),
                                run.stop, dialog};
    if (audio::PrescanLevels(job) == audio::PrescanResult::Done) {
        return {audio::TrackScale(tracks[0], normalize), {}};
    }
    // Only a WM_PRODUCER_ERROR message supplies the reason; without one, the generic read error
    // text is used.
    while (auto received = dialog.TryNext()) {
        if (received->message.id == platform::WM_PRODUCER_ERROR) {
            return {std::nullopt, received->message.text};
        }
    }
    return {std::nullopt, app::LangString(app::kTextReadErrorWhileDecoding)};
}

int ConvertToCdAudio(const ConvertRun& run)
{
    const ConvertOptions& options = run.options;
    audio::ProducerTrack track{options.input, std::nullopt};
    if (options.normalize.normalize.value_or(false)) {
        GainResult scan = NormalizationGain(run);
        // A failed pre-scan sets the stop event too, so its reason is looked at first.
        if (!scan.error.empty()) {
            return Fail(scan.error);
        }
        if (run.stop.IsSet()) {
            return Interrupted(options);
        }
        track.gain = scan.gain;
    }
    audio::WavFileWriter output;
    if (!output.Open(options.output)) {
        return OutputFailure(options, output);
    }
    FileSink sink(output);
    // checkSignature is turned on for this run, and the watchdog value comes from the same
    // settings field the pre-scan uses.
    audio::TrackWork work{run.stop, sink, static_cast<std::uint32_t>(run.settings.mp3DecoderWatchDog)};
    work.checkSignature = true;
    const audio::TrackResult result = audio::ProduceSourceTrack(track, work);
    // Stop is tested before the outcome, so a Ctrl-C is reported as an interruption rather than as
    // whatever failure the stopped production left.
    if (run.stop.IsSet()) {
        return Interrupted(options);
    }
    if (result.outcome == audio::TrackOutcome::Failed) {
        return Fail(result.error);
    }
    // A Stopped outcome without the stop event means the sink refused data, so it is reported as
    // an output failure; Commit labels the file as CD-rate stereo.
    if (result.outcome == audio::TrackOutcome::Stopped ||
        !output.Commit(audio::PcmFormat(audio::pcm::kCdSampleRate, 2))) {
        return OutputFailure(options, output);
    }
    return kExitSuccess;
}

// The decoder's frames written as they come.
class NativeReceiver final : public audio::MpegPcmReceiver {
public:
    explicit NativeReceiver(audio::WavFileWriter& output) : output_(output) {}
    bool Begin(const audio::MpegSourceFormat& format) override
    {
        // The format the decoder announces is kept so that Commit can label the file with the
        // decoder's own rate and channel count.
        format_ = format;
        return true;
    }
    bool Receive(std::span<const std::int16_t> samples) override
    {
        // The flag records that the writer, not the decoder, ended the decode, so
        // ConvertMpegNative reports an output failure instead of a decode failure.
        writeFailed_ = !output_.Write(samples);
        return !writeFailed_;
    }
    const audio::MpegSourceFormat& Format() const { return format_; }
    bool WriteFailed() const { return writeFailed_; }

private:
    audio::WavFileWriter& output_;
    audio::MpegSourceFormat format_;
    bool writeFailed_ = false;
};

int ConvertMpegNative(const ConvertRun& run, audio::WavFileWriter& output)
{
    const ConvertOptions& options = run.options;
    NativeReceiver receiver(output);
    const audio::MpegDecodeEnd end = audio::DecodeMpegFile(
        options.input, static_cast<std::uint32_t>(run.settings.mp3DecoderWatchDog), run.stop, receiver);
    // The checks run in this order: interruption first, then a refused write, then the decoder's
    // own end state; only a clean Ended reaches Commit.
    if (run.stop.IsSet()) {
        return Interrupted(options);
    }
    if (receiver.WriteFailed()) {
        return OutputFailure(options, output);
    }
    if (end != audio::MpegDecodeEnd::Ended) {
        return Fail(audio::MpegFailureText(end, options.input));
    }
    if (!output.Commit(audio::PcmFormat(receiver.Format().sampleRate, receiver.Format().channels))) {
        return OutputFailure(options, output);
    }
    return kExitSuccess;
}

// The samples as read or decoded, at the file's own rate; more than two
// channels down-mixed, as a burn sends them.
int ConvertSamplesNative(const ConvertRun& run, audio::WavFileWriter& output)
{
    const ConvertOptions& options = run.options;
    const audio::OpenedSampleSource opened = audio::OpenSampleSource(options.input, true);
    if (!opened.source) {
        return Fail(opened.error);
    }
    audio::codec::SampleSource& reader = *opened.source;
    const auto channels = static_cast<std::size_t>(reader.Channels());
    // The buffer is interleaved: with 2 channels it holds 9216 samples, and since Read returns
    // frames, 100 frames read means 200 samples written.
    std::vector<std::int16_t> samples(kFramesPerRead * channels);
    while (true) {
        if (run.stop.IsSet()) {
            return Interrupted(options);
        }
        const auto frames = reader.Read(samples);
        // An empty optional is a read error and a zero count is the end of the file; the stop
        // event is polled once per block.
        if (!frames) {
            return Fail(reader.FailureText());
        }
        if (*frames == 0) {
            break;
        }
        if (!output.Write(std::span<const std::int16_t>(samples).first(*frames * channels))) {
            return OutputFailure(options, output);
        }
    }
    // The header takes the reader's rate and channel count.
    if (!output.Commit(audio::PcmFormat(reader.SampleRate(), reader.Channels()))) {
        return OutputFailure(options, output);
    }
    return kExitSuccess;
}

int ConvertNative(const ConvertRun& run)
{
    audio::WavFileWriter output;
    // The output is opened before the format is looked at, so both native paths write into the
    // same open file.
    if (!output.Open(run.options.output)) {
        return OutputFailure(run.options, output);
    }
    // Formats that IsSampleFormat accepts go through the sample reader; every other input is
    // handed to the MPEG decoder.
    if (audio::IsSampleFormat(audio::SourceFormatOf(run.options.input))) {
        return ConvertSamplesNative(run, output);
    }
    return ConvertMpegNative(run, output);
}

std::optional<ConvertOptions> ParseConvertOptions(std::span<const std::string_view> args)
{
    ConvertOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // -o is taken only once; a second -o finds output already set and falls through to the
        // dash check, which rejects the line.
        if (arg == "-o" && i + 1 < args.size() && options.output.empty()) {
            options.output = args[++i];
        } else if (const NormalizeFlag flag = TakeNormalizeFlag(arg, options.normalize);
                   flag != NormalizeFlag::NotOurs) {
            if (flag == NormalizeFlag::Invalid) {
                return std::nullopt;
            }
        } else if (arg == "--native") {
            options.native = true;
        } else if (arg.starts_with("-") || !options.input.empty()) {
            return std::nullopt;
        } else {
            options.input = arg;
        }
    }
    // The native form is the decoder's output as it stands: nothing scaled.
    if (options.input.empty() || options.output.empty() || (options.native && options.normalize.normalize.value_or(false))) {
        return std::nullopt;
    }
    return options;
}

int RunConvert(std::span<const std::string_view> args)
{
    const auto options = ParseConvertOptions(args);
    if (!options) {
        return UsageError("usage: velomar-cli convert FILE -o OUT.wav [--normalize[=peak|track|album] | --native]");
    }
    const auto session = StartSession();
    // SourceRefusal can refuse the input before any output file is created; its text is printed as
    // the failure.
    if (const auto refusal = layout::add::SourceRefusal(options->input)) {
        return Fail(*refusal);
    }
    // Ctrl-C stops the work; the new file is removed and the target kept.
    const TerminalInterrupt interrupt;
    platform::Event stop;
    // StopOnInterrupt sets the stop event on Ctrl-C; every conversion path polls it and reports
    // the interruption.
    const StopOnInterrupt stopOnInterrupt(interrupt, stop);
    const ConvertRun run{*options, session.settings, stop};
    return options->native ? ConvertNative(run) : ConvertToCdAudio(run);
}

const CommandRegistration kConvert{
    "convert", "write the CD audio a burn of one sound file would send, as WAV", RunConvert};

}  // namespace
}  // namespace velomar::cli

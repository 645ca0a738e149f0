/*
 * Probes FLAC, Ogg Vorbis and Opus files into a ProbedSource. Facts dispatches on the file name's
 * format to a per-codec reader, which opens the source and gathers the kind, codec text, rate,
 * channel count and frame count into StreamFacts. ProbeCodedFile turns the frames into CD bytes,
 * rounds them with NextWholeSecondAbove, builds the localized format text and reads the comment
 * tag's texts. A reader's failure hands out the source's own failure text through `error`.
 */
#include "audio/codec/CodecProbe.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/SourceFormats.h"
#include "audio/codec/FlacSource.h"
#include "audio/codec/OpusSource.h"
#include "audio/codec/VorbisSource.h"
#include "platform/TextUtil.h"
#include "tags/CommentTrackTexts.h"

namespace velomar::audio::codec {

namespace {

constexpr std::uint64_t kCdRate = 44100;
// A CD frame is one 16-bit stereo sample pair: 2 × 2 = 4 bytes.
constexpr std::int64_t kCdFrameBytes = 4;

struct StreamFacts {
    SourceKind kind = SourceKind::Flac;
    std::string codecText;  // "FLAC 16 Bits", "Ogg Vorbis 160 kbit/s", "Opus"
    std::uint32_t sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;
};

std::string ChannelsText(int channels)
{
    if (channels == 1) {
        return app::LangString(app::kTextSingleChannel);
    }
    if (channels == 2) {
        return app::LangString(app::kTextStereo);
    }
    // More than two channels are named by their count, because such files are burned down-mixed.
    return app::LangFormat(app::kTextDownMixedChannels, {std::int64_t{channels}});
}

bool FlacFacts(const std::filesystem::path& path, StreamFacts& facts, std::string& error)
{
    FlacSource source(path);
    if (!source.Open(false)) {
        error = source.FailureText();
        return false;
    }
    const FlacStreamInfo& info = source.Info();
    facts = {SourceKind::Flac, app::FormatText("FLAC %d Bits", {std::int64_t{info.bitsPerSample}}), info.sampleRate,
             info.channels, info.totalFrames};
    // STREAMINFO may leave the count at 0 (a stream encoded from a pipe):
    // then the frames are counted by decoding them all.
    if (facts.frames == 0 && !source.CountFrames(facts.frames)) {
        error = source.FailureText();
        return false;
    }
    return true;
}

bool VorbisFacts(const std::filesystem::path& path, StreamFacts& facts, std::string& error)
{
    VorbisSource source(path);
    // EndsWhole runs only after a successful Open, since || stops at the first failure.
    if (!source.Open() || !source.EndsWhole()) {
        error = source.FailureText();
        return false;
    }
    // A nominal rate below 1 000 bit/s, including 0, leaves the rate out of the text; 160 000
    // gives "Ogg Vorbis 160 kbit/s".
    const long kilobits = source.NominalBitRate() / 1000;
    facts = {SourceKind::Vorbis,
             kilobits > 0 ? app::FormatText("Ogg Vorbis %d kbit/s", {std::int64_t{kilobits}}) : std::string("Ogg Vorbis"),
             source.SampleRate(), source.FileChannels(), source.Frames()};
    return true;
}

bool OpusFacts(const std::filesystem::path& path, StreamFacts& facts, std::string& error)
{
    OpusSource source(path);
    if (!source.Open() || !source.EndsWhole()) {
        error = source.FailureText();
        return false;
    }
    // The rate is always kOpusRate rather than read from the stream.
    facts = {SourceKind::Opus, "Opus", kOpusRate, source.FileChannels(), source.Frames()};
    return true;
}

bool Facts(const std::filesystem::path& path, StreamFacts& facts, std::string& error)
{
    switch (SourceFormatOf(path)) {
        case SourceFormat::Flac:
            return FlacFacts(path, facts, error);
        case SourceFormat::Vorbis:
            return VorbisFacts(path, facts, error);
        case SourceFormat::Opus:
            return OpusFacts(path, facts, error);
        // WAV, MP3 and unknown endings all fall through to the unsupported-format error.
        default:
            break;
    }
    error = app::LangFormat(app::kTextUnsupportedFormat, {path.string()});
    return false;
}

std::string FieldText(std::string_view text)
{
    return std::string(platform::CutUtf8(text, platform::kTextFieldLimit));
}

}  // namespace

std::int64_t CdBytesForFrames(std::uint64_t frames, std::uint32_t sampleRate)
{
    if (sampleRate == 0) {
        return 0;
    }
    // Whole seconds apart from the rest, so that no long file overflows.
    const std::uint64_t cdFrames = frames / sampleRate * kCdRate + frames % sampleRate * kCdRate / sampleRate;
    return static_cast<std::int64_t>(cdFrames) * kCdFrameBytes;
}

bool ProbeCodedFile(const std::filesystem::path& path, ProbedSource& probed, std::string& error)
{
    StreamFacts facts;
    if (!Facts(path, facts, error)) {
        return false;
    }
    SourceInfo& source = probed.source;
    source.path = path;
    source.kind = facts.kind;
    source.cdBytes = NextWholeSecondAbove(CdBytesForFrames(facts.frames, facts.sampleRate));
    source.lengthExact = true;
    source.channels = static_cast<std::uint16_t>(facts.channels);
    source.sourceFrames = facts.frames;
    // Only exactly two channels count as stereo, so files of more channels are marked not stereo.
    source.stereo = facts.channels == 2;
    source.sampleRate = facts.sampleRate;
    source.formatText = FieldText(app::LangFormat(
        app::kTextCodecFormat, {facts.codecText, std::int64_t{facts.sampleRate}, ChannelsText(facts.channels)}));
    const tags::Id3TrackTexts texts = tags::ReadCommentTrackTexts(path);
    // As for MP3, an empty tag title falls back to the file's stem.
    probed.texts = SourceTexts{FieldText(texts.title.empty() ? path.stem().string() : texts.title),
                               FieldText(texts.artist), FieldText(texts.album)};
    return true;
}

}  // namespace velomar::audio::codec

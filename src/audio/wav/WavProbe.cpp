/*
 * Probes a WAV file from its header alone: the chunk walk gives the format and the data bytes, and
 * from them come the CD length, the frame count and the shown format text. ProbeWavFile turns each
 * failure into its own localized message: one for opening, one for an empty file and one for each
 * failure of the walk. On success it fills the probed source and titles it by the file name.
 */
#include "audio/wav/WavProbe.h"

#include <fstream>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/wav/WavChunks.h"
#include "platform/TextUtil.h"

namespace velomar::audio::wav {

namespace {

constexpr double kCdSampleRate = 44100.0;

std::string FieldText(std::string_view text)
{
    return std::string(platform::CutUtf8(text, platform::kTextFieldLimit));
}

// The samples as CD audio: every frame becomes one stereo frame of 4 bytes
// (mono widened, more channels down-mixed), and a header that says 0 Hz is
// taken for 44 100 Hz.
std::int64_t CdBytesOf(const WavLayout& layout)
{
    constexpr std::uint64_t kSampleBytes = 2;
    constexpr std::uint64_t kCdFrameBytes = 4;
    // channels is never 0 here, since ReadFormat refuses such a format.
    const std::uint64_t frames = layout.DataBytes() / (kSampleBytes * layout.format.channels);
    const double rate = layout.format.sampleRate == 0 ? kCdSampleRate : layout.format.sampleRate;
    // One second of 48000 Hz stereo, 192000 bytes, is 48000 frames, or 192000 CD bytes before
    // scaling and 176400 after. One second of 22050 Hz mono, 44100 bytes, comes to the same
    // 176400.
    return static_cast<std::int64_t>(static_cast<double>(frames * kCdFrameBytes) * (kCdSampleRate / rate));
}

std::string FormatTextOf(const WavFormat& format)
{
    const std::int64_t rate = format.sampleRate;
    if (format.channels > 2) {
        return app::LangFormat(app::kTextCodecFormat,
                               {std::string("PCM 16 Bits"), rate,
                                app::LangFormat(app::kTextDownMixedChannels, {std::int64_t{format.channels}})});
    }
    return app::LangFormat(format.channels == 2 ? app::kTextStereoFormat : app::kTextMonoFormat, {rate});
}

SourceInfo WavSource(const std::filesystem::path& path, const WavLayout& wav)
{
    SourceInfo source;
    source.path = path;
    source.cdBytes = NextWholeSecondAbove(CdBytesOf(wav));
    source.lengthExact = true;
    // Only exactly two channels count as stereo; a file with more keeps its own channel count here
    // and is shown as down-mixed.
    source.stereo = wav.format.channels == 2;
    source.channels = wav.format.channels;
    source.sourceFrames = wav.DataBytes() / (2U * wav.format.channels);
    source.sampleRate = wav.format.sampleRate;
    source.kind = SourceKind::Wav;
    source.formatText = FormatTextOf(wav.format);
    return source;
}

}  // namespace

bool ProbeWavFile(const std::filesystem::path& path, ProbedSource& probed, std::string& error)
{
    const std::string shownPath = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = app::LangFormat(app::kTextCannotOpenFile, {shownPath});
        return false;
    }
    // An empty file is named so, not as a read error: nothing failed to read.
    if (std::error_code sizeError; std::filesystem::file_size(path, sizeError) == 0 && !sizeError) {
        error = app::LangFormat(app::kTextWavFileEmpty, {shownPath});
        return false;
    }
    WavLayout wav;
    switch (ReadWavLayout(in, wav)) {
        case WavReadResult::ReadError:
            error = app::LangFormat(app::kTextReadFileError, {shownPath});
            return false;
        case WavReadResult::Unsupported:
            error = app::LangFormat(app::kTextUnsupportedWave, {shownPath});
            return false;
        case WavReadResult::NotPcm:
            // The tag and the rate are shown as read, since ReadFormat stores both before refusing
            // the format.
            error = app::LangFormat(app::kTextWavNotPcm, {shownPath, std::int64_t{wav.format.formatTag}});
            return false;
        case WavReadResult::RateOutOfRange:
            error = app::LangFormat(app::kTextWavRateOutOfRange, {shownPath, std::int64_t{wav.format.sampleRate},
                                                                  std::int64_t{kMaxWavSampleRate}});
            return false;
        case WavReadResult::Ok:
            break;
    }
    probed.source = WavSource(path, wav);
    // Only the title is filled, from the file name without its extension and cut to the text field
    // limit; the other two texts stay empty.
    probed.texts = SourceTexts{FieldText(path.stem().string()), {}, {}};
    return true;
}

}  // namespace velomar::audio::wav

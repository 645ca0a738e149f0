#include "audio/wav/WavProbe.h"

#include <fstream>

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

// The samples as CD audio: one channel counts twice, and a header that says
// 0 Hz is taken for 44 100 Hz.
std::int64_t CdBytesOf(const WavLayout& layout)
{
    const bool mono = layout.format.channels == 1;
    const std::uint64_t bytes = layout.DataBytes() * (mono ? 2U : 1U);
    const double rate = layout.format.sampleRate == 0 ? kCdSampleRate : layout.format.sampleRate;
    return static_cast<std::int64_t>(static_cast<double>(bytes) * (kCdSampleRate / rate));
}

SourceInfo WavSource(const std::filesystem::path& path, const WavLayout& wav)
{
    SourceInfo source;
    source.path = path;
    source.cdBytes = NextWholeSecondAbove(CdBytesOf(wav));
    source.lengthExact = true;
    source.stereo = wav.format.channels != 1;
    source.sampleRate = wav.format.sampleRate;
    source.kind = SourceKind::Wav;
    source.formatText = app::LangFormat(source.stereo ? app::kTextStereoFormat : app::kTextMonoFormat,
                                        {std::int64_t{wav.format.sampleRate}});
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
    WavLayout wav;
    switch (ReadWavLayout(in, wav)) {
        case WavReadResult::ReadError:
            error = app::LangFormat(app::kTextReadFileError, {shownPath});
            return false;
        case WavReadResult::Unsupported:
            error = app::LangFormat(app::kTextUnsupportedWave, {shownPath});
            return false;
        case WavReadResult::NotPcm:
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
    probed.texts = SourceTexts{FieldText(path.stem().string()), {}, {}};
    return true;
}

}  // namespace velomar::audio::wav

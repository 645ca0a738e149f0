/*
 * Finds the files a CUE sheet names and measures each in CD samples, picking the probe by the
 * file's source format. FindSheetFile looks for another source ending only when the named file is
 * not a regular file. SheetFileSamples gives nothing when the probe fails or the format is
 * unsupported.
 */
#include "layout/playlist/CueSheetFiles.h"

#include <string>
#include <system_error>

#include "audio/SourceFormats.h"
#include "audio/codec/CodecProbe.h"
#include "audio/mpeg/MpegStreamMeasure.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "audio/wav/WavProbe.h"
#include "disc/CdGeometry.h"

namespace velomar::layout::playlist {

namespace {

bool IsRegularFile(const std::filesystem::path& file)
{
    // The error_code overload makes an unreadable or missing path count as not a regular file
    // instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::uint64_t CdSamplesOf(const audio::SourceInfo& source)
{
    // Source frames are rescaled to the CD rate with truncation: 480000 frames at 48000 Hz give
    // 441000. A zero sample rate gives 0.
    return source.sampleRate == 0 ? 0 : source.sourceFrames * disc::kCdSampleRate / source.sampleRate;
}

}  // namespace

std::optional<std::filesystem::path> FindSheetFile(const std::filesystem::path& named)
{
    if (IsRegularFile(named)) {
        return named;
    }
    // The order of SourceExtensions decides which file wins when several exist.
    for (const audio::SourceExtension& kind : audio::SourceExtensions()) {
        std::filesystem::path other = named;
        other.replace_extension(std::string(".") + std::string(kind.extension));
        // The named file's own ending was already tested, so it is skipped.
        if (other != named && IsRegularFile(other)) {
            return other;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> SheetFileSamples(const std::filesystem::path& file)
{
    std::string error;
    audio::ProbedSource probed;
    switch (audio::SourceFormatOf(file)) {
        case audio::SourceFormat::Mpeg: {
            audio::mpeg::MpegMeasurement measured;
            if (!audio::mpeg::MeasureMpegFile(file, audio::mpeg::kDefaultWatchDog, measured, error)) {
                return std::nullopt;
            }
            // Four bytes make one CD sample: two 16-bit channels.
            return static_cast<std::uint64_t>(measured.exactBytes) / 4;
        }
        case audio::SourceFormat::Wav:
            if (!audio::wav::ProbeWavFile(file, probed, error)) {
                return std::nullopt;
            }
            return CdSamplesOf(probed.source);
        case audio::SourceFormat::Unsupported:
            return std::nullopt;
        default:
            // Every other supported format goes through the codec probe.
            if (!audio::codec::ProbeCodedFile(file, probed, error)) {
                return std::nullopt;
            }
            return CdSamplesOf(probed.source);
    }
}

}  // namespace velomar::layout::playlist

/*
 * Opens the reader for a source file by the kind SourceFormatOf finds from its path: WAV files go
 * to a WavSampleReader, and FLAC, Ogg Vorbis and Opus files go to their codec sources. Each
 * failure comes back as an empty source with text naming the file. CheckSourceSignature reuses
 * that opening with the signature check on and reads the FLAC stream to its end, so that the check
 * runs.
 */
#include "audio/producer/SampleSources.h"

#include <vector>

#include "audio/SourceFormats.h"
#include "audio/codec/FlacSource.h"
#include "audio/codec/OpusSource.h"
#include "audio/codec/VorbisSource.h"
#include "audio/producer/WavSampleReader.h"

namespace velomar::audio {

namespace {

// The failure text is taken from the source before it is dropped, so the source's own reason
// reaches the caller.
OpenedSampleSource Opened(std::unique_ptr<codec::SampleSource> source, bool opened)
{
    if (!opened) {
        return {nullptr, source->FailureText()};
    }
    return {std::move(source), {}};
}

OpenedSampleSource OpenWav(const std::filesystem::path& path)
{
    auto reader = std::make_unique<WavSampleReader>();
    const WavOpenResult result = reader->Open(path);
    if (result != WavOpenResult::Ok) {
        return {nullptr, WavOpenFailureText(result, path)};
    }
    return {std::move(reader), {}};
}

}  // namespace

OpenedSampleSource OpenSampleSource(const std::filesystem::path& path, bool checkSignature)
{
    switch (SourceFormatOf(path)) {
        case SourceFormat::Wav:
            return OpenWav(path);
        case SourceFormat::Flac: {
            auto source = std::make_unique<codec::FlacSource>(path);
            // Only the FLAC source takes the signature flag; the other sources open without it.
            const bool opened = source->Open(checkSignature);
            return Opened(std::move(source), opened);
        }
        case SourceFormat::Vorbis: {
            auto source = std::make_unique<codec::VorbisSource>(path);
            const bool opened = source->Open();
            return Opened(std::move(source), opened);
        }
        case SourceFormat::Opus: {
            auto source = std::make_unique<codec::OpusSource>(path);
            const bool opened = source->Open();
            return Opened(std::move(source), opened);
        }
        // MPEG files are not read as samples here, so they share the unsupported-format text with
        // files of no known kind.
        case SourceFormat::Mpeg:
        case SourceFormat::Unsupported:
            break;
    }
    return {nullptr, WavOpenFailureText(WavOpenResult::Unsupported, path)};
}

std::optional<std::string> CheckSourceSignature(const std::filesystem::path& path)
{
    if (SourceFormatOf(path) != SourceFormat::Flac) {
        return std::nullopt;
    }
    const OpenedSampleSource opened = OpenSampleSource(path, true);
    if (!opened.source) {
        return opened.error;
    }
    // The samples are only read and thrown away: 16384 slots take 8192 frames of a stereo source a
    // pass. A return of 0 frames means the end was reached with no failure.
    constexpr std::size_t kSamplesPerRead = 16384;
    std::vector<std::int16_t> samples(kSamplesPerRead);
    while (true) {
        const auto frames = opened.source->Read(samples);
        if (!frames) {
            return opened.source->FailureText();
        }
        if (*frames == 0) {
            return std::nullopt;
        }
    }
}

}  // namespace velomar::audio

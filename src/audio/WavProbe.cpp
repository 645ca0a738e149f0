/*
 * Opens a WAV file and reads its header layout with ReadWavLayout. It then posts to the main
 * window a WM_ENTRY_READY message owning a new exact-length track, titled by the file name and
 * carrying the artist and album passed in. An open, read or format failure fills `error` with a
 * localized text naming the file and returns before anything is posted or counted.
 */
#include "audio/WavProbe.h"

#include <fstream>
#include <memory>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/WavChunks.h"
#include "layout/LayoutTrack.h"
#include "platform/MessageIds.h"
#include "platform/TextUtil.h"

namespace velomar::audio {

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
    // Mono data counts double because CD audio is stereo: 88 200 mono bytes at 44 100 Hz make 176
    // 400 CD bytes.
    const std::uint64_t bytes = layout.DataBytes() * (mono ? 2U : 1U);
    const double rate = layout.format.sampleRate == 0 ? kCdSampleRate : layout.format.sampleRate;
    // Scaled by the rate ratio and truncated: 96 000 stereo bytes at 22 050 Hz make 192 000 CD
    // bytes.
    return static_cast<std::int64_t>(static_cast<double>(bytes) * (kCdSampleRate / rate));
}

std::unique_ptr<layout::LayoutTrack> NewWavEntry(const std::filesystem::path& path, const WavLayout& wav)
{
    auto track = std::make_unique<layout::LayoutTrack>();
    track->path = path;
    track->title = FieldText(path.stem().string());
    track->cdBytes = layout::NextWholeSecondAbove(CdBytesOf(wav));
    track->lengthExact = true;
    // Any count other than one channel is marked stereo, including files of more channels.
    track->stereo = wav.format.channels != 1;
    track->sampleRate = wav.format.sampleRate;
    track->kind = layout::TrackKind::Wav;
    // The format text names only the rate; the stereo flag picks between the two texts.
    track->formatText = app::LangFormat(track->stereo ? app::kTextStereoFormat : app::kTextMonoFormat,
                                        {std::int64_t{wav.format.sampleRate}});
    return track;
}

}  // namespace

bool ProbeWavFile(const std::filesystem::path& path, std::string_view artist, std::string_view album,
                  bool checked, platform::MessageTarget& mainWindow, int& delivered, std::string& error)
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
        case WavReadResult::Ok:
            break;
    }
    // Unlike the MP3 entry, the title is always the file name; the tag is not read.
    auto track = NewWavEntry(path, wav);
    track->artist = FieldText(artist);
    track->album = FieldText(album);
    track->checked = checked;
    // The message's payload takes ownership of the track, and `delivered` is counted only after
    // the post.
    mainWindow.Post(
        platform::Message{platform::WM_ENTRY_READY, 0, 0, {}, platform::Payload::Of(std::move(track))});
    ++delivered;
    return true;
}

}  // namespace velomar::audio

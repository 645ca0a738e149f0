/*
 * Writes a silent MP3, WAV and FLAC file to a temporary folder, tags them, and saves
 * property-sheet screenshots for each, plus the update dialog in four states, once in English and
 * once in German. The MP3 and WAV tracks are built by hand with fixed format text, while the FLAC
 * track comes from the same probe the add queue uses. The files and tracks are made once before
 * the language loop and reused in both passes.
 */
#include "tools/ScreenshotsTags.h"

#include <QApplication>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "app/Languages.h"
#include "app/TextIds.h"
#include "audio/FlacFileWriter.h"
#include "audio/codec/CodecProbe.h"
#include "app/Texts.h"
#include "disc/CdGeometry.h"
#include "layout/LayoutTrack.h"
#include "platform/MessageIds.h"
#include "tags/Id3TagFields.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxPresenter.h"
#include "ui/properties/PropertySheet.h"
#include "ui/update/UpdateDialog.h"
#include "update/VersionFile.h"

namespace velomar::ui::tools {
namespace {

// Every demo file lasts this many seconds; the MP3 frame count and the WAV and FLAC data sizes
// derive from it.
constexpr int kSeconds = 3;

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// An ID3v2.4 tag whose one frame is an empty title, so the tag written
// later keeps every text whole (ID3v1 alone would cut them to 30 bytes).
std::string EmptyId3v2Tag()
{
    // Nine header bytes, then the tag-size byte set to the frame's 11 bytes, then the frame: 21
    // bytes in all.
    const std::string frame("TIT2\0\0\0\x01\0\0\x03", 11);
    return std::string("ID3\x04\0\0\0\0\0", 9) + static_cast<char>(frame.size()) + frame;
}

// Silent MPEG-1 Layer III frames at 128 kbit/s, 44 100 Hz, behind a tag.
std::string SilentMp3()
{
    std::string frame(417, '\0');
    frame.replace(0, 4, "\xFF\xFB\x90\x64");
    std::string audio = EmptyId3v2Tag();
    // kSeconds × 38 gives 114 frames, the count the MP3 track's format text states.
    for (int i = 0; i < kSeconds * 38; ++i) {
        audio += frame;
    }
    return audio;
}

// Lowest byte first, as many bytes as asked: 0x1234 with 2 bytes gives 0x34 then 0x12.
std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string SilentWav()
{
    const std::uint32_t data = static_cast<std::uint32_t>(kSeconds * disc::kCdBytesPerSecond);
    // The RIFF size is the data plus the 36 header bytes after it: 4 for WAVE, 8 + 16 for the fmt
    // chunk and 8 for the data chunk header. The fmt fields are PCM, two channels, 44 100 Hz, 176
    // 400 bytes a second, 4-byte blocks and 16 bits.
    return "RIFF" + LittleEndian(36 + data, 4) + "WAVEfmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
           LittleEndian(2, 2) + LittleEndian(44100, 4) + LittleEndian(176400, 4) + LittleEndian(4, 2) +
           LittleEndian(16, 2) + "data" + LittleEndian(data, 4) + std::string(data, '\0');
}

// Silence with its names as Vorbis comments, measured by the probe the add
// queue uses, so the sheet shows what it shows for a FLAC file added.
layout::LayoutTrack FlacTrack(const std::filesystem::path& path)
{
    audio::FlacFileWriter writer;
    const std::vector<std::uint8_t> silence(static_cast<std::size_t>(kSeconds * disc::kCdBytesPerSecond));
    const audio::VorbisComments comments{{"TITLE", "Low Tide"},   {"ARTIST", "The Lanterns"},
                                         {"ALBUM", "Night Ferry"}, {"DATE", "2002"},
                                         {"GENRE", "Folk"},        {"COMMENT", "Recorded at the pier."}};
    audio::ProbedSource probed;
    std::string error;
    // Any failed step, in the order open, write, commit, probe, returns a default track; the
    // short-circuit skips the steps after it.
    if (!writer.Open(path, comments) || !writer.Write(silence) || !writer.Commit() ||
        !audio::codec::ProbeCodedFile(path, probed, error)) {
        return {};
    }
    return *layout::NewLayoutTrack(std::move(probed));
}

// Fields for a track built by hand, as probing would fill them: three seconds of CD audio, exact
// length, stereo at 44 100 Hz.
layout::LayoutTrack Track(const std::filesystem::path& path, layout::TrackKind kind, std::string formatText)
{
    layout::LayoutTrack track;
    track.path = path;
    track.kind = kind;
    track.cdBytes = kSeconds * disc::kCdBytesPerSecond;
    track.lengthExact = true;
    track.stereo = true;
    track.sampleRate = 44100;
    track.formatText = std::move(formatText);
    return track;
}

void SaveSheets(const layout::LayoutTrack& mp3, const layout::LayoutTrack& wav, const layout::LayoutTrack& flac,
                const SaveWindow& save, const QString& language)
{
    // The presenter is declared before the sheets, so it is destroyed after them; all three sheets
    // stay open until the function returns. Page 1, the second page, is the one saved as the tag
    // shot for MP3 and FLAC.
    QtMessageBoxPresenter presenter;
    properties::PropertySheet mp3Sheet(mp3, presenter);
    mp3Sheet.show();
    save(mp3Sheet, QStringLiteral("PROPERTY_SHEET-mp3-general-") + language);
    mp3Sheet.Pages().setCurrentIndex(1);
    save(mp3Sheet, QStringLiteral("PROPERTY_SHEET-mp3-id3tag-") + language);
    properties::PropertySheet wavSheet(wav, presenter);
    wavSheet.show();
    save(wavSheet, QStringLiteral("PROPERTY_SHEET-wav-") + language);
    properties::PropertySheet flacSheet(flac, presenter);
    flacSheet.show();
    save(flacSheet, QStringLiteral("PROPERTY_SHEET-flac-general-") + language);
    flacSheet.Pages().setCurrentIndex(1);
    save(flacSheet, QStringLiteral("PROPERTY_SHEET-flac-tag-") + language);
}

void SaveUpdateDialogs(const SaveWindow& save, const QString& language)
{
    // Each call builds its own dialog, destroyed when the lambda returns. Without a message the
    // dialog is grabbed as it first shows; with one, the message is posted and events are
    // processed, so the grab shows the dialog after handling it.
    const auto show = [&save, &language](const QString& result, std::optional<platform::Message> message) {
        update::UpdateDialog dialog(std::nullopt);
        dialog.show();
        if (message) {
            dialog.Target().Post(std::move(*message));
            QApplication::processEvents();
        }
        save(dialog, QStringLiteral("NEW_VERSION_DIALOG-") + result + QLatin1Char('-') + language);
    };
    show(QStringLiteral("checking"), std::nullopt);
    show(QStringLiteral("available"), platform::Message{platform::WM_UPDATE_AVAILABLE, 403, 0, {}, {}});
    show(QStringLiteral("latest"), platform::Message{platform::WM_UPDATE_LATEST,
                                                     velomar::update::kProgramVersion,
                                                     velomar::update::kProgramBuild,
                                                     {},
                                                     {}});
    // The error text nests the HTTP error text inside the failure text and is built on each call,
    // after the language has been chosen.
    const auto failure =
        app::LangFormat(app::kTextUpdateFailed, {app::LangFormat(app::kTextUpdateHttpError, {404})});
    show(QStringLiteral("error"), platform::Message{platform::WM_UPDATE_ERROR, 0, 0, failure, {}});
}

}  // namespace

void SaveTagWindows(const SaveWindow& save, const ChooseLanguage& chooseLanguage)
{
    QTemporaryDir folder;
    const auto music = ToPath(folder.path());
    const auto mp3Path = music / "Harbour Lights.mp3";
    const auto wavPath = music / "Track 01.wav";
    WriteBytes(mp3Path, SilentMp3());
    WriteBytes(wavPath, SilentWav());
    tags::WriteId3TagFields(mp3Path,
                            tags::Id3TagChanges{"Harbour Lights", "The Lanterns", "Night Ferry", "2002",
                                                "Recorded live at the harbour.", "Folk-Rock"});
    const auto mp3 = Track(mp3Path, layout::TrackKind::Mpeg,
                           "MPEG Version 1 Layer III\n128kbit\t\t114frames\n44100Hz\t\tstereo");
    const auto wav = Track(wavPath, layout::TrackKind::Wav, app::LangFormat(app::kTextStereoFormat, {44100}));
    const auto flac = FlacTrack(music / "Low Tide.flac");

    for (const auto& [command, language] : {std::pair{app::kEnglishLanguageCommand, QStringLiteral("eng")},
                                            std::pair{app::kFirstLanguageCommand, QStringLiteral("deu")}}) {
        chooseLanguage(command);
        SaveSheets(mp3, wav, flac, save, language);
        SaveUpdateDialogs(save, language);
    }
    // The loop ends on German, so English is chosen again afterwards.
    chooseLanguage(app::kEnglishLanguageCommand);
}

}  // namespace velomar::ui::tools

/*
 * Builds a silent WAV track in a temporary folder, hands it to the main window as a new layout
 * entry, plays it in the mini player seeked into the track, and saves the player in English and
 * German. The player's output is sent to a file named by an environment variable, which is set
 * first and cleared last.
 */
#include "tools/ScreenshotsPlayer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "app/Languages.h"
#include "audio/WavFileWriter.h"
#include "layout/LayoutTrack.h"
#include "platform/MessageIds.h"
#include "player/OutputChoice.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui {

namespace {

constexpr int kDemoSeconds = 200;
constexpr int kShownSecond = 83;

// A quiet track to play: the player needs a real file, and its output goes to
// a file too, so nothing sounds while the screenshots are taken.
std::filesystem::path DemoTrackFile(const QTemporaryDir& folder)
{
    const auto path = ToPath(folder.path()) / "Harbour Lights.wav";
    audio::WavFileWriter writer;
    // One second of mono silence at 8000 Hz; writing it 200 times gives the 200-second file. The
    // loop stops at the first failed write and the header is committed only if all succeeded,
    // though the path is returned either way.
    const std::vector<std::int16_t> second(8000, 0);
    bool written = writer.Open(path);
    for (int i = 0; written && i < kDemoSeconds; ++i) {
        written = writer.Write(std::span<const std::int16_t>(second));
    }
    if (written) {
        writer.Commit(audio::PcmFormat(8000, 1));
    }
    return path;
}

}  // namespace

void SavePlayerScreenshots(MainWindow& window, const SaveShot& save, const ChooseLanguage& chooseLanguage)
{
    QTemporaryDir folder;
    qputenv(velomar::player::kAudioFileVariable, QFile::encodeName(folder.filePath(QStringLiteral("heard.wav"))));
    auto track = std::make_unique<layout::LayoutTrack>();
    track->title = "Harbour Lights";
    track->artist = "The Lanterns";
    track->album = "Night Ferry";
    track->path = DemoTrackFile(folder);
    track->kind = layout::TrackKind::Wav;
    // The CD size is 200 × 176400 = 35 280 000 bytes.
    track->cdBytes = std::int64_t{kDemoSeconds} * 176400;
    track->lengthExact = true;
    track->sampleRate = 8000;
    track->checked = true;
    window.Target().Post(
        platform::Message{platform::WM_ENTRY_READY, 0, 0, {}, platform::Payload::Of(std::move(track))});
    QApplication::processEvents();
    // The posted entry is taken to be the layout's last row once processEvents has let the window
    // add it.
    const std::size_t row = window.Layout().RowCount() - 1;

    player::PlayerWindow& playerWindow = window.OpenPlayer();
    playerWindow.PlayRow(window.Layout().RowKey(row));
    playerWindow.Engine().Seek(kShownSecond);
    save(playerWindow, QStringLiteral("MiniPlayer_DIALOG-eng"));
    chooseLanguage(app::kFirstLanguageCommand);
    save(playerWindow, QStringLiteral("MiniPlayer_DIALOG-deu"));
    chooseLanguage(app::kEnglishLanguageCommand);
    playerWindow.Engine().Stop();
    playerWindow.close();
    QApplication::processEvents();
    qunsetenv(velomar::player::kAudioFileVariable);
}

}  // namespace velomar::ui

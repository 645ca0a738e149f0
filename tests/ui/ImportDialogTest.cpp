// The import dialog over the main window, reading an image that
// `velomar-cli burn --image` made, through the dialog's image recorder:
// extraction into the layout, playing through the mini player, CDDB naming
// through the match chooser, and a disc change while the chooser is open.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <random>

#include "../import/cddb/CddbTestServer.h"
#include "UiFixture.h"
#include "drive/discovery/DriveTransport.h"
#include "platform/Profile.h"
#include "player/OutputChoice.h"
#include "support/CueImage.h"
#include "support/RunProgram.h"
#include "support/WavFile.h"
#include "ui/CommandTable.h"
#include "ui/import/ExtractWindow.h"
#include "ui/import/ImportDialog.h"
#include "ui/import/MatchChooserDialog.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui::test {
namespace {

using velomar::test::CueStarts;
using velomar::test::ReadFile;
using velomar::test::ShellQuoted;

// A raw CD sector holds 2352 bytes, a canonical WAV header 44, and one second of CD audio 176400
// bytes: 44100 frames times 2 channels times 2 bytes.
constexpr std::size_t kSectorBytes = 2352;
constexpr std::size_t kWavHeaderBytes = 44;
constexpr std::size_t kCdSecondBytes = 176400;

// The bytes of track `track` (from 0) of the BIN: from its start to the next.
std::string TrackBytes(const std::string& bin, const std::vector<std::int64_t>& starts, std::size_t track)
{
    // Cue starts count sectors, so a start of 338 is byte 794976; the last track runs to the end
    // of the BIN.
    const auto begin = static_cast<std::size_t>(starts[track]) * kSectorBytes;
    const auto end =
        track + 1 < starts.size() ? static_cast<std::size_t>(starts[track + 1]) * kSectorBytes : bin.size();
    return bin.substr(begin, end - begin);
}

// Each test redirects the player's output to heard.wav and gives AccurateRip a local URL before
// the main window opens.
class ImportDialogTest : public MainWindowTest {
protected:
    ImportDialogTest()
    {
        // The player writes what it would play into heard.wav, so a test can compare bytes.
        qputenv(velomar::player::kAudioFileVariable, QFile::encodeName(QString::fromStdString((home_ / "heard.wav").string())));
        // No rip asks the real AccurateRip site: a port nobody listens on
        // refuses at once.
        platform::WriteProfileString(home_ / "Velomar.ini", "AccurateRip", "Url", "http://127.0.0.1:1/");
    }
    // Unsetting the variable keeps it from reaching later tests.
    ~ImportDialogTest() override { qunsetenv(velomar::player::kAudioFileVariable); }

    // Three tracks of noise, so that every byte counts; the second ends
    // inside a sector.
    void BurnImage()
    {
        // The fixed seed makes the noise, and so the image, the same on every run.
        std::mt19937 noise(14);
        std::vector<std::filesystem::path> files;
        std::string names;
        for (const double seconds : {4.5, 5.25, 4.0}) {
            // Seconds times 44100 frames, two samples each: 4.5 s gives 198450 frames, 396900
            // samples.
            std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 44100) * 2);
            for (auto& sample : samples) {
                // Samples fall in -10000 to 9999.
                sample = static_cast<std::int16_t>(noise() % 20000) - 10000;
            }
            const auto file = music_ / ("noise" + std::to_string(files.size() + 1) + ".wav");
            velomar::test::WriteFile(file, velomar::test::WavBytes(44100, 2, samples));
            files.push_back(file);
            // The quoted file names are collected as arguments for the CLI in track order.
            names += " " + ShellQuoted(file.string());
        }
        // The CLI writes image_ plus ".cue" and ".bin"; Cue() and the tests read them by these
        // names.
        image_ = music_ / "image" / "disc";
        const auto burn = velomar::test::RunProgram(
            ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((music_ / "cli").string()) +
                " burn --image " + ShellQuoted(image_.string()) + " --no-normalize" + names + " </dev/null",
            true);
        ASSERT_EQ(burn.exitCode, 0) << burn.output;
    }

    std::filesystem::path Cue() const { return image_.string() + ".cue"; }

    // Written to Velomar.ini before the dialog opens, so the query goes to the local test server.
    void UseCddbServer(int port)
    {
        platform::WriteProfileString(home_ / "Velomar.ini", "CDDB", "Server",
                                     "127.0.0.1:" + std::to_string(port));
    }

    // The main window's import command, then the image loaded as "Load
    // image..." does once the file is chosen.
    import::ImportDialog& OpenDialogWithImage() { Open();
    EXPECT_TRUE(Window().RunCommand(kImportTracks));
    auto* dialog = Window().ImportWindow();
    EXPECT_NE(dialog, nullptr);
    // The first drive scan must end before LoadImage, and the load is done only when the drive is
    // idle and three rows show.
    EXPECT_TRUE(WaitUntil([&] { return !dialog->DriveWorking(); }));
    dialog->LoadImage(Cue());
    EXPECT_TRUE(WaitUntil([&] {
        return !dialog->DriveWorking() && dialog->TrackList().model()->rowCount() == 3;
    }));
    return *dialog;
}

std::vector<std::string>
Titles(import::ImportDialog& dialog)
{
    std::vector<std::string> titles;
    // Column 1 of the track list holds the titles.
    for (int row = 0; row < dialog.TrackList().model()->rowCount(); ++row) {
        titles.push_back(dialog.TrackList().model()->index(row, 1).data().toString().toStdString());
    }
    return titles;
}

// Queries CDDB and waits for the match chooser; Extract stays disabled while the chooser is open.
void QueryUntilChooser(import::ImportDialog& dialog)
{
    ASSERT_TRUE(dialog.Button(import::kQueryCddbButtonId).isEnabled());
    QTest::mouseClick(&dialog.Button(import::kQueryCddbButtonId), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Chooser() != nullptr; }));
    EXPECT_FALSE(dialog.Button(import::kExtractButtonId).isEnabled());
}

std::filesystem::path image_;
};  // namespace

// What the sound card would get of the selected tracks: each read from the
// disc, to whole seconds, one after the other.
TEST_F(ImportDialogTest, PlayReadsTheSelectedTracksFromTheDiscThroughTheMiniPlayer)
{
    BurnImage();
    auto& dialog = OpenDialogWithImage();
    const auto starts = CueStarts(ReadFile(Cue()));
    ASSERT_EQ(starts.size(), 3u);
    dialog.TrackList().clearSelection();
    // Rows 1 and 2 are added to the selection, so Play hands over tracks 2 and 3 only.
    for (const int row : {1, 2}) {
        dialog.TrackList().selectionModel()->select(dialog.TrackList().model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ASSERT_TRUE(dialog.Button(import::kPlayButtonId).isEnabled());
    QTest::mouseClick(&dialog.Button(import::kPlayButtonId), Qt::LeftButton);

    player::PlayerWindow* player = Window().Player();
    ASSERT_NE(player, nullptr);
    // CurrentCdTrack counts within the tracks handed over, so index 0 is Track 02.
    EXPECT_EQ(player->Engine().CurrentCdTrack(), 0U);
    EXPECT_TRUE(player->TitleText().text().contains(QStringLiteral("Track 02")))
        << player->TitleText().text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return player->Engine().CurrentCdTrack() == 1U; }));
    EXPECT_TRUE(player->TitleText().text().contains(QStringLiteral("Track 03")));
    ASSERT_TRUE(WaitUntil([&] { return !player->Engine().IsPlaying(); }));
    player->close();
    ASSERT_TRUE(WaitUntil([&] { return Window().Player() == nullptr; }));

    const std::string bin = ReadFile(image_.string() + ".bin");
    const std::string heard = ReadFile(home_ / "heard.wav");
    ASSERT_GE(heard.size(), kWavHeaderBytes);
    std::string expected;
    for (std::size_t track = 1; track < 3; ++track) {
        expected += TrackBytes(bin, starts, track);
        // Each track is padded with zeros up to whole seconds before the next is appended: 926688
        // bytes become 1058400.
        expected.resize((expected.size() + kCdSecondBytes - 1) / kCdSecondBytes * kCdSecondBytes, '\0');
    }
    // The audio after the 44-byte header must equal the padded tracks exactly.
    EXPECT_TRUE(heard.compare(kWavHeaderBytes, std::string::npos, expected) == 0)
        << heard.size() - kWavHeaderBytes << " bytes heard, " << expected.size() << " expected";
    EXPECT_TRUE(presenter_.shown.empty());
}

// The player stays usable beside the modal dialog; a double-click plays the
// row, and closing the dialog stops what it handed over.
TEST_F(ImportDialogTest, ADoubleClickPlaysTheRowAndClosingTheDialogStopsIt)
{
    BurnImage();
    auto& dialog = OpenDialogWithImage();
    // A widget gets a double-click as the press before it and the event
    // itself; QTest sends the event alone.
    const QPoint centre = dialog.TrackList().visualRect(dialog.TrackList().model()->index(2, 1)).center();
    // Press, double-click and release together give the view what a real double-click sends.
    QTest::mousePress(dialog.TrackList().viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dialog.TrackList().viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(dialog.TrackList().viewport(), Qt::LeftButton, {}, centre);
    player::PlayerWindow* player = Window().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->TitleText().text().contains(QStringLiteral("Track 03")));
    ASSERT_TRUE(player->Engine().IsPlaying());
    // Through the window system, which drops input to windows a modal one blocks.
    const QWidget& stop = player->Button(player::kPlayerStop);
    // Clicked through the player's window handle, so the window system delivers the click as it
    // would for a user.
    QTest::mouseClick(player->windowHandle(), Qt::LeftButton, {}, stop.mapTo(player, stop.rect().center()));
    EXPECT_FALSE(player->Engine().IsPlaying()) << "the modal dialog blocked the player";

    // Play hands the selection to the player again; Esc then closes the dialog, which stops it.
    QTest::mouseClick(&dialog.Button(import::kPlayButtonId), Qt::LeftButton);
    ASSERT_TRUE(player->Engine().IsPlaying());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return Window().ImportWindow() == nullptr; }));
    EXPECT_FALSE(player->Engine().IsPlaying());
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(ImportDialogTest, ExtractedFilesHoldTheImagesTracksByteForByteAndJoinTheLayout)
{
    BurnImage();
    auto& dialog = OpenDialogWithImage();
    // The main window shows the wait cursor while the import dialog is open.
    EXPECT_EQ(Window().cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(dialog.Readers().currentText().startsWith(QStringLiteral("VELOMAR")))
        << dialog.Readers().currentText().toStdString();
    EXPECT_EQ(Titles(dialog), (std::vector<std::string>{"Track 01", "Track 02", "Track 03"}));
    EXPECT_EQ(dialog.StatusLine().text().toStdString(), "No tracks selected.");
    for (int row = 0; row < 3; ++row) {
        // Checking all three rows through the model's check state marks them for extraction.
        dialog.TrackList().model()->setData(dialog.TrackList().model()->index(row, 0), Qt::Checked,
                                            Qt::CheckStateRole);
    }
    EXPECT_TRUE(dialog.StatusLine().text().startsWith(QStringLiteral("Total 3 tracks selected")))
        << dialog.StatusLine().text().toStdString();

    QTest::mouseClick(&dialog.Button(import::kExtractButtonId), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Extraction() != nullptr; }));
    auto& extraction = *dialog.Extraction();
    // The reading settings show a 0-sample offset and secure reading.
    EXPECT_EQ(extraction.Reading().text().toStdString(),
              "Read offset of the drive: 0 samples\nSecure reading: every range read until two reads agree");
    // Once every track is read the window lists the verdicts and waits.
    ASSERT_TRUE(WaitUntil([&] { return extraction.Verdicts().topLevelItemCount() == 3; }));
    EXPECT_TRUE(extraction.isVisible());
    EXPECT_EQ(extraction.CancelButton().text().toStdString(), "&Close");
    EXPECT_EQ(extraction.Verdicts().headerItem()->text(2).toStdString(), "Verdict");
    for (int row = 0; row < 3; ++row) {
        const auto* item = extraction.Verdicts().topLevelItem(row);
        EXPECT_EQ(item->text(0).toStdString(), "0" + std::to_string(row + 1));
        EXPECT_EQ(item->text(1).toStdString(), "Track 0" + std::to_string(row + 1));
        EXPECT_EQ(item->text(2).toStdString(), "not checked");
    }
    // LogPath holds several lines; the log's file path follows "Rip log: " up to the next newline.
    const std::string lines = extraction.LogPath().text().toStdString();
    EXPECT_NE(lines.find("AccurateRip could not be asked: "), std::string::npos) << lines;
    const std::size_t logAt = lines.find("Rip log: ");
    ASSERT_NE(logAt, std::string::npos) << lines;
    const std::size_t logStart = logAt + std::string("Rip log: ").size();
    // When no newline follows, find gives npos and substr takes the rest of the text.
    const std::string log = ReadFile(lines.substr(logStart, lines.find('\n', logStart) - logStart));
    EXPECT_NE(log.find("Read offset of the drive: 0 samples\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  File: Track 03.wav\n"), std::string::npos) << log;
    EXPECT_NE(lines.find("Every track was read accurately."), std::string::npos) << lines;
    QTest::mouseClick(&extraction.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Extraction() == nullptr && !dialog.DriveWorking(); }));
    // The extracted files must join the layout as three rows before the comparison.
    ASSERT_TRUE(WaitForRows(3));
    ASSERT_TRUE(WaitIdle());

    const std::string bin = ReadFile(image_.string() + ".bin");
    const auto starts = CueStarts(ReadFile(Cue()));
    ASSERT_EQ(starts.size(), 3u);
    for (std::size_t track = 0; track < 3; ++track) {
        const auto& row = Window().Layout().Track(track);
        EXPECT_EQ(row.title, "Track 0" + std::to_string(track + 1));
        const std::string wav = ReadFile(row.path);
        const std::string audio = TrackBytes(bin, starts, track);
        // The file holds the 44-byte header plus exactly the track's bytes from the BIN.
        ASSERT_EQ(wav.size(), kWavHeaderBytes + audio.size()) << row.path;
        EXPECT_TRUE(wav.compare(kWavHeaderBytes, std::string::npos, audio) == 0) << row.path;
        EXPECT_EQ(wav.substr(0, kWavHeaderBytes),
                  velomar::test::WavHeader(44100, 2, 16, static_cast<std::uint32_t>(audio.size())));
    }

    // Esc goes the Close button's way; the main window gets its cursor back.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return Window().ImportWindow() == nullptr; }));
    EXPECT_NE(Window().cursor().shape(), Qt::WaitCursor);
}

// With the CD Reader page's choice set to FLAC, the same extraction writes
// FLAC files that `flac -d` turns back into the disc's bytes, each carrying
// its title and number, and they join the layout as FLAC tracks.
TEST_F(ImportDialogTest, ExtractionKeptAsFlacDecodesToTheImagesTracks)
{
    BurnImage();
    // ExtractFormat 1 is the FLAC choice of the CD Reader page.
    platform::WriteProfileString(home_ / "Velomar.ini", "Reader", "ExtractFormat", "1");
    auto& dialog = OpenDialogWithImage();
    for (int row = 0; row < 3; ++row) {
        dialog.TrackList().model()->setData(dialog.TrackList().model()->index(row, 0), Qt::Checked,
                                            Qt::CheckStateRole);
    }
    QTest::mouseClick(&dialog.Button(import::kExtractButtonId), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Extraction() != nullptr; }));
    // The window waits with the verdicts until it is closed.
    ASSERT_TRUE(WaitUntil([&] { return dialog.Extraction()->Verdicts().topLevelItemCount() == 3; }));
    QTest::mouseClick(&dialog.Extraction()->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Extraction() == nullptr && !dialog.DriveWorking(); }));
    ASSERT_TRUE(WaitForRows(3));
    ASSERT_TRUE(WaitIdle());

    const std::string bin = ReadFile(image_.string() + ".bin");
    const auto starts = CueStarts(ReadFile(Cue()));
    ASSERT_EQ(starts.size(), 3u);
    for (std::size_t track = 0; track < 3; ++track) {
        const auto& row = Window().Layout().Track(track);
        EXPECT_EQ(row.path.extension(), ".flac");
        EXPECT_EQ(row.kind, layout::TrackKind::Flac);
        const auto raw = home_ / ("decoded" + std::to_string(track) + ".raw");
        const auto decoded = velomar::test::RunProgram(
            "flac -s -d -f --force-raw-format --endian=little --sign=signed -o " + ShellQuoted(raw.string()) + " " +
                ShellQuoted(row.path.string()),
            true);
        ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
        EXPECT_TRUE(ReadFile(raw) == TrackBytes(bin, starts, track)) << row.path;
        // metaflac prints each tag as NAME=value on its own line.
        const auto tags = velomar::test::RunProgram("metaflac --show-tag=TITLE --show-tag=TRACKNUMBER " +
                                                    ShellQuoted(row.path.string()));
        EXPECT_EQ(tags.output, "TITLE=Track 0" + std::to_string(track + 1) + "\nTRACKNUMBER=" +
                                   std::to_string(track + 1) + "\n");
    }
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return Window().ImportWindow() == nullptr; }));
}

TEST_F(ImportDialogTest, TheChosenInexactMatchNamesTheTracksAndIsKeptInCdplayerIni)
{
    BurnImage();
    // The server answers with the "inexact" script, which yields three matches.
    velomar::test::CddbTestServer server("inexact");
    ASSERT_NE(server.Port(), 0);
    UseCddbServer(server.Port());
    auto& dialog = OpenDialogWithImage();
    QueryUntilChooser(dialog);

    auto& chooser = *dialog.Chooser();
    ASSERT_EQ(chooser.Matches().topLevelItemCount(), 3);
    EXPECT_EQ(chooser.Matches().topLevelItem(1)->text(0).toStdString(), "jazz");
    EXPECT_EQ(chooser.Matches().topLevelItem(1)->text(1).toStdString(), "Artist Two");
    EXPECT_EQ(chooser.Matches().topLevelItem(1)->text(3).toStdString(), "1a02b4ff");
    // The first match starts selected; the test then picks the second.
    EXPECT_TRUE(chooser.Matches().topLevelItem(0)->isSelected());
    chooser.Matches().setCurrentItem(chooser.Matches().topLevelItem(1));
    QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);

    ASSERT_TRUE(WaitUntil([&] { return Titles(dialog).front() == "Hells Bells"; }));
    EXPECT_EQ(Titles(dialog), (std::vector<std::string>{"Hells Bells", "Shoot to Thrill", "Track 03"}));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Import Audio CD Tracks - (AC/DC / Back in Black)");
    EXPECT_TRUE(dialog.Button(import::kExtractButtonId).isEnabled());
    // The third request is the read of the chosen match's category and id.
    EXPECT_NE(server.Request(2).find("cmd=cddb+read+jazz+1a02b4ff"), std::string::npos) << server.Request(2);

    char section[16];
    // The disc key, formatted as lowercase hex, names the disc's section in Cdplayer.ini.
    std::snprintf(section, sizeof section, "%x", dialog.Session().DiscKey());
    const auto ini = home_ / "Cdplayer.ini";
    EXPECT_EQ(platform::ReadProfileString(ini, section, "Artist", ""), "AC/DC");
    EXPECT_EQ(platform::ReadProfileString(ini, section, "Title", ""), "Back in Black");
    // Track titles are kept under keys counted from 0.
    EXPECT_EQ(platform::ReadProfileString(ini, section, "0", ""), "Hells Bells");
    EXPECT_EQ(platform::ReadProfileString(ini, section, "1", ""), "Shoot to Thrill");
}

TEST_F(ImportDialogTest, ADiscChangeWhileTheChooserIsOpenAppliesNothing)
{
    BurnImage();
    velomar::test::CddbTestServer server("inexact");
    ASSERT_NE(server.Port(), 0);
    UseCddbServer(server.Port());
    auto& dialog = OpenDialogWithImage();
    char section[16];
    std::snprintf(section, sizeof section, "%x", dialog.Session().DiscKey());
    QueryUntilChooser(dialog);

    // Removing the disc while the chooser is open closes it and empties the list.
    dialog.ImageRecorder().RemoveMedium();
    ASSERT_TRUE(WaitUntil([&] { return dialog.Chooser() == nullptr && !dialog.DriveWorking(); }));
    EXPECT_EQ(dialog.TrackList().model()->rowCount(), 0);
    EXPECT_EQ(dialog.StatusLine().text().toStdString(), "No Audio CD Found.");
    EXPECT_TRUE(dialog.Button(import::kRefreshButtonId).isEnabled());

    dialog.LoadImage(Cue());
    ASSERT_TRUE(
        WaitUntil([&] { return !dialog.DriveWorking() && dialog.TrackList().model()->rowCount() == 3; }));
    EXPECT_EQ(Titles(dialog), (std::vector<std::string>{"Track 01", "Track 02", "Track 03"}));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Import Audio CD Tracks");
    // Only the query reached the server; no read followed for the old disc.
    EXPECT_EQ(server.RequestCount(), 1) << "no read was sent for the old disc's match";
    // Nothing was stored under the old disc's section.
    EXPECT_EQ(platform::ReadProfileString(home_ / "Cdplayer.ini", section, "0", ""), "");
}

// While another window's drive work holds the drive (the eject after a
// failed burn), the dialog sends it nothing and says why.
TEST_F(ImportDialogTest, ABusyDriveIsRefusedUntilItIsFreeAgain)
{
    BurnImage();
    Open();
    // The event starts unset; the dialog then treats the drive as busy, as the checks below
    // expect.
    platform::Event deviceIdle(false);
    const platform::AppPaths paths{home_.Path(), home_.Path(), home_.Path()};
    app::Settings settings = app::LoadSettings(paths);
    // The transport offers only the image recorder.
    auto imagesOnly = [](const app::Settings& chosen, std::shared_ptr<drive::EmulatedDrive> imageRecorder,
                         app::MessageBoxPresenter&) {
        return drive::discovery::MakeImageRecorderTransport(chosen, std::move(imageRecorder));
    };
    import::ImportDialog dialog(
        import::ImportDialogServices{
            settings, paths, presenter_, Window().Target(), imagesOnly, deviceIdle, {}},
        &Window());
    // Start refuses to touch the busy drive and shows the busy message once.
    dialog.Start();
    EXPECT_FALSE(dialog.DriveWorking());
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown.back(),
              "Can't change the options now because current device is still busy. Please try later.");
    EXPECT_EQ(dialog.Readers().count(), 0) << "the reader was not even enumerated";

    // Once the event is set, loading the image works and no further message appears.
    deviceIdle.Set();
    dialog.LoadImage(Cue());
    ASSERT_TRUE(
        WaitUntil([&] { return !dialog.DriveWorking() && dialog.TrackList().model()->rowCount() == 3; }));
    EXPECT_EQ(presenter_.shown.size(), 1u);
    // The dialog is a local object, so the test waits until it is hidden before leaving.
    dialog.reject();
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
}

TEST_F(ImportDialogTest, AnImageThatCannotBeLoadedIsNamedAndTheDiscShownStays)
{
    BurnImage();
    auto& dialog = OpenDialogWithImage();
    const auto missing = music_ / "missing.cue";
    dialog.LoadImage(missing);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.DriveWorking() && !presenter_.shown.empty(); }));
    // rfind at position 0 tests that the message starts with this prefix.
    EXPECT_EQ(presenter_.shown.back().rfind("The image " + missing.string() + " cannot be loaded: ", 0), 0u)
        << presenter_.shown.back();
    // The disc loaded before stays in the list.
    EXPECT_EQ(dialog.TrackList().model()->rowCount(), 3);
}

}  // namespace velomar::ui::test
}  // namespace velomar::ui::test

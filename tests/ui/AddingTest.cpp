// Adding files to the layout through the window: the Add Files command, a
// drop from a file manager, check boxes and numbering, the log window.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "UiFixture.h"
#include "app/Texts.h"
#include "import/extract/ExtractTrack.h"
#include "layout/TrackTexts.h"
#include "platform/MessageIds.h"
#include "ui/CommandTable.h"

namespace velomar::ui::test {
namespace {

using layout::kLengthColumn;
using layout::kNumberColumn;
using layout::kTitleColumn;

// The rows keep the order the files were chosen in (second, first, third), not the order of their
// names.
TEST_F(MainWindowTest, AddFilesQueuesTheChosenFilesInOrderAndRemembersTheirFolder)
{
    Open();
    const auto first = MakeWav("first.wav", 10);
    const auto second = MakeWav("second.wav", 20);
    const auto third = MakeWav("third.wav", 5);
    AddByCommand({second, first, third}, 3);

    EXPECT_EQ(Column(kTitleColumn), (std::vector<std::string>{"second", "first", "third"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " 3"}));
    // Each length shown is one second above the seconds MakeWav was given (10, 20 and 5 become
    // 00:11, 00:21 and 00:06), and the numbers are padded with a leading space.
    EXPECT_EQ(Column(kLengthColumn), (std::vector<std::string>{"  00:21", "  00:11", "  00:06"}));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
    // The folder of the chosen files becomes the source path that the settings keep.
    EXPECT_EQ(Window().Settings().sourcePath, music_.Path());
    // The first filter joins every sound format; MP3, Wave and the other formats follow it, and
    // CUE sheets come last on their own line.
    EXPECT_EQ(dialogs_.lastFilters,
              (QStringList{"Sound files (*.wav *.mp3 *.flac *.ogg *.oga *.opus)", "MP3 files (*.mp3)",
                           "Wave files (*.wav)", "FLAC, Ogg Vorbis and Opus files (*.flac *.ogg *.oga *.opus)",
                           "CUE sheets (*.cue)"}));
    // The total is the sum of the shown lengths: 11 + 21 + 6 = 38 seconds.
    EXPECT_EQ(Window().StatusPane(1).text().toStdString(), "Total Tracks:3  Total Length: 00:38");
    // A layout that has never been saved is titled as new, and Save is enabled once it has rows.
    EXPECT_EQ(Window().windowTitle().toStdString(), "Velomar - [New CD Layout]");
    EXPECT_TRUE(Window().IsCommandEnabled(kSaveLayout));
}

// A CUE sheet added is its tracks, each with its exact length and the
// sheet's title; one with a fault adds nothing and says which line.
TEST_F(MainWindowTest, AddFilesTakesACueSheetAsItsTracks)
{
    Open();
    // The 30-second WAV that both sheets name as their FILE.
    MakeWav("disc.wav", 30);
    // Track 2's index at 00:12:00 splits the file, so track 1 is 12 seconds long and track 2 holds
    // the remaining 18.
    velomar::test::WriteFile(music_ / "disc.cue", "TITLE \"Album\"\nFILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n"
                                                  "    TITLE \"Opening\"\n    INDEX 01 00:00:00\n"
                                                  "  TRACK 02 AUDIO\n    TITLE \"Closing\"\n    INDEX 01 00:12:00\n");
    velomar::test::WriteFile(music_ / "bad.cue", "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:40:00\n");
    // bad.cue is chosen first but adds no row, so only disc.cue's two tracks arrive.
    AddByCommand({music_ / "bad.cue", music_ / "disc.cue"}, 2);

    EXPECT_EQ(Column(kTitleColumn), (std::vector<std::string>{"Opening", "Closing"}));
    // Unlike the plain WAV rows above, cue tracks show no extra second: 12 + 18 gives the 00:30
    // total.
    EXPECT_EQ(Column(kLengthColumn), (std::vector<std::string>{"  00:12", "  00:18"}));
    EXPECT_EQ(Window().StatusPane(1).text().toStdString(), "Total Tracks:2  Total Length: 00:30");
    // The rejected sheet produces exactly one message, and that message names the file and the
    // line.
    ASSERT_EQ(presenter_.shown.size(), 1U);
    EXPECT_NE(presenter_.shown[0].find("bad.cue, line 3:"), std::string::npos) << presenter_.shown[0];
}

TEST_F(MainWindowTest, UncheckingAndCheckingRenumbersTheRowsAndTheTotals)
{
    Open();
    AddByCommand({MakeWav("a.wav", 10), MakeWav("b.wav", 10), MakeWav("c.wav", 10)}, 3);

    // Unchecking the first row clears its number and moves the others up to 1 and 2.
    ClickCheckBox(0);
    // The test polls until the number column changes, because it does not read the column right
    // after the click.
    ASSERT_TRUE(WaitUntil([&] {
        return Column(kNumberColumn) == std::vector<std::string>{" ", " 1", " 2"};
    }));
    // Only the two checked rows count: 11 + 11 = 22 seconds, which matches the usage bar's 22.
    EXPECT_EQ(Window().StatusPane(1).text().toStdString(), "Total Tracks:2  Total Length: 00:22");
    EXPECT_EQ(Window().UsageBarWidget().Usage(), 22);

    // Row 2 is unchecked and row 0 is checked again, so the numbers follow the check boxes rather
    // than the order of the clicks.
    ClickCheckBox(2);
    ClickCheckBox(0);
    ASSERT_TRUE(WaitUntil([&] {
        return Column(kNumberColumn) == std::vector<std::string>{" 1", " 2", " "};
    }));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false}));
}

TEST_F(MainWindowTest, ADropQueuesLocalFilesAndFoldersInDropOrderAndLogsWhatCannotBeAdded)
{
    Open();
    const auto wav = MakeWav("dropped.wav", 3);
    const auto text = music_ / "notes.txt";
    velomar::test::WriteFile(text, "not audio");
    const auto folder = music_ / "a folder";
    std::filesystem::create_directories(folder);

    QMimeData dropped;
    // A text/uri-list lists one URI per line, each line ending in CRLF; this one holds a folder, a
    // remote URL, the WAV and the text file, in that order.
    dropped.setData(
        "text/uri-list",
        QByteArray::fromStdString("file://" + folder.string() + "\r\n" + "http://example.org/remote.mp3\r\n" +
                                  "file://" + wav.string() + "\r\n" + "file://" + text.string() + "\r\n"));
    // Delivered as the platform's drag and drop delivers them to the window
    // under the pointer.
    QObject& window = Window();
    QMimeData remoteOnly;
    remoteOnly.setData("text/uri-list", "http://example.org/remote.mp3\r\n");
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &remoteOnly, Qt::LeftButton, Qt::NoModifier);
    // The event starts out unaccepted, so only the window's own handler can accept it.
    refused.setAccepted(false);
    window.event(&refused);
    // A list that holds only a remote URL has nothing local to add, so the drag is refused.
    EXPECT_FALSE(refused.isAccepted()) << "nothing local to add";
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    window.event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    window.event(&drop);

    // Of the four entries, only dropped.wav becomes a row.
    ASSERT_TRUE(WaitForRows(1));
    ASSERT_TRUE(WaitUntil([&] { return Window().Log().isVisible(); })) << "the log opens after failures";
    // The test waits for all queued adding to finish before it reads the columns and the log.
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Column(kTitleColumn), std::vector<std::string>{"dropped"});
    const auto& lines = Window().Log().Log().Lines();
    // The folder and the text file each log one line, while the remote URL logs nothing; the log
    // lines follow the drop order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "File format of file " + folder.string() + " is not supported.");
    EXPECT_NE(lines[0].text.find("[12:34:56]    "), std::string::npos);
    EXPECT_NE(lines[1].message.find(text.string()), std::string::npos);
    EXPECT_EQ(lines[1].kind, velomar::burn::LogKind::Error);
    // Each line's text carries the stamp, so the plain text holds it exactly twice, once for each
    // line.
    EXPECT_EQ(Window().Log().Text().toPlainText().count(QStringLiteral("[12:34:56]")), 2);

    Window().Log().CloseButton().click();
    EXPECT_FALSE(Window().Log().isVisible());
    EXPECT_EQ(Window().Log().Log().Lines().size(), 2u) << "Close only hides the window";
    Window().Log().CopyButton().click();
    // Copy puts the whole log text on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Window().Log().Log().WholeText());
}

TEST_F(MainWindowTest, AFileNameThatIsNotUtf8SurvivesAddingAndSaving)
{
    Open();
    // The name holds a Latin-1 byte that is not valid UTF-8, so the path must travel as bytes and
    // never through a text conversion.
    const std::string name = "caf\xE9.wav";
    const auto file = MakeWav(name, 2);
    AddByCommand({file}, 1);
    // The track keeps the exact path bytes it was added with.
    EXPECT_EQ(Window().Layout().Track(0).path, file);

    // A queued answer for the Save As dialog: the file name and the M3U playlist kind.
    dialogs_.toSave.push_back({music_ / "bytes.m3u", layout::playlist::PlaylistKind::M3u});
    ASSERT_TRUE(Window().RunCommand(kSaveLayoutAs));
    const auto saved = velomar::test::ReadFile(music_ / "bytes.m3u");
    // The saved playlist contains the path's original bytes.
    EXPECT_NE(saved.find(file.string()), std::string::npos);
}

TEST_F(MainWindowTest, ExtractedFilesJoinTheQueueWithTheirTexts)
{
    Open();
    const auto wav = MakeWav("track01.wav", 4);
    // The notice carries the file together with an artist and an album, as an extraction reports
    // them.
    auto notice =
        std::make_unique<velomar::import::ExtractedFileNotice>(velomar::import::ExtractedFileNotice{wav, "Band", "Record"});
    // The payload takes ownership of the notice, and the message arrives the way a posted
    // extraction message would.
    Window().Target().Post(
        platform::Message{platform::WM_EXTRACTED_FILE, 0, 0, {}, platform::Payload::Of(std::move(notice))});
    ASSERT_TRUE(WaitForRows(1));
    // The artist and the album come from the notice, not from the file.
    EXPECT_EQ(Column(layout::kArtistColumn), std::vector<std::string>{"Band"});
    EXPECT_EQ(Column(layout::kAlbumColumn), std::vector<std::string>{"Record"});
}

}  // namespace
}  // namespace velomar::ui::test

/*
 * Tests LayoutDocument, which runs the save, save-as, new and open commands for a CdLayout through
 * a file chooser and a message presenter. ScriptedChooser and ScriptedPresenter replay queued
 * answers, so each test scripts the dialogs, calls a command and checks the file on disk, the
 * layout's modified flag, path and rows, and the messages shown. A modified layout is asked about
 * before it is replaced, the chosen file's extension picks M3U or PLS, and a failed write leaves
 * both the old file and the layout as they were.
 */
#include "LayoutTestSupport.h"
#include "layout/LayoutDocument.h"
#include "layout/playlist/PlaylistWriter.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace velomar::layout {
namespace {

using app::MessageAnswer;
using test::MakeTrack;

// Stands in for both file dialogs: each takes the next queued entry, so a test queues one entry
// per dialog in the order the commands ask.
class ScriptedChooser : public PlaylistFileChooser {
public:
    std::optional<std::filesystem::path> ChooseSavePath() override { return Next(); }
    std::optional<std::filesystem::path> ChooseOpenPath() override { return Next(); }

    // Nothing (a cancelled dialog) once the script runs out.
    void Choose(std::optional<std::filesystem::path> file) { files_.push_back(std::move(file)); }
    // Counts every dialog request, including those answered with nothing, so tests can prove
    // whether a dialog was opened.
    int asked = 0;

private:
    std::optional<std::filesystem::path> Next()
    {
        ++asked;
        if (files_.empty()) {
            return std::nullopt;
        }
        auto file = files_.front();
        files_.pop_front();
        return file;
    }
    std::deque<std::optional<std::filesystem::path>> files_;
};

class LayoutDocumentTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so presenter_ and chooser_ already exist when
    // layout_ and document_ are built from them; that order must be kept.
    LayoutDocumentTest() : layout_(presenter_, nullptr), document_(layout_, chooser_, presenter_) {}

    void AddTracks()
    {
        layout_.InsertTrack(MakeTrack({.title = "A", .artist = "X", .seconds = 10, .path = "/m/a.mp3"}));
        layout_.InsertTrack(MakeTrack({.title = "B", .artist = "", .seconds = 20, .path = "/m/b.wav"}));
    }

    // Built from the checked tracks only, so an unchecked row never appears in the expected text.
    std::string ExpectedM3u() const { return playlist::M3uText(layout_.CheckedTracks()); }

    velomar::test::TempFolder folder_;
    test::ScriptedPresenter presenter_;
    ScriptedChooser chooser_;
    CdLayout layout_;
    LayoutDocument document_;
};

TEST_F(LayoutDocumentTest, SaveOfANewLayoutAsksForTheFileThenReusesIt)
{
    AddTracks();
    chooser_.Choose(folder_ / "mix.m3u");

    // The first save of an unnamed layout opens the save dialog once, writes M3U for the .m3u
    // name, clears the modified flag and records the path.
    ASSERT_TRUE(document_.SaveLayout());
    EXPECT_EQ(velomar::test::ReadFile(folder_ / "mix.m3u"), ExpectedM3u());
    EXPECT_FALSE(layout_.Modified());
    EXPECT_EQ(layout_.LayoutPath(), folder_ / "mix.m3u");

    layout_.InsertTrack(MakeTrack({.title = "C", .artist = "X", .seconds = 5, .path = "/m/c.mp3"}));
    ASSERT_TRUE(document_.SaveLayout());
    EXPECT_EQ(chooser_.asked, 1) << "a named layout saves without asking";
    EXPECT_EQ(velomar::test::ReadFile(folder_ / "mix.m3u"), ExpectedM3u());
}

TEST_F(LayoutDocumentTest, SaveAsAlwaysAsksAndTheExtensionChoosesTheFormat)
{
    AddTracks();
    // MarkSaved only records a name without writing, so old.m3u staying absent shows that save-as
    // wrote to the newly chosen file alone.
    layout_.MarkSaved(folder_ / "old.m3u");
    chooser_.Choose(folder_ / "new.pls");

    ASSERT_TRUE(document_.SaveLayoutAs());
    EXPECT_EQ(velomar::test::ReadFile(folder_ / "new.pls"), playlist::PlsText(layout_.CheckedTracks()));
    EXPECT_EQ(layout_.LayoutPath(), folder_ / "new.pls");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "old.m3u"));
}

TEST_F(LayoutDocumentTest, SavesThatDoNotHappenKeepTheLayoutModified)
{
    AddTracks();
    chooser_.Choose(std::nullopt);
    EXPECT_FALSE(document_.SaveLayout()) << "cancelled dialog";
    // The first queued answer is used up by the first save, so the .txt name goes to the second
    // save; an unknown extension fails with no message and no file.
    chooser_.Choose(folder_ / "mix.txt");
    EXPECT_FALSE(document_.SaveLayout()) << "unknown extension";
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
    EXPECT_TRUE(layout_.Modified());
    EXPECT_TRUE(layout_.LayoutPath().empty());
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(LayoutDocumentTest, FailedWriteKeepsTheOldFileAndAbandonsTheCommand)
{
    AddTracks();
    const auto file = folder_ / "mix.m3u";
    const std::string old = "#EXTM3U\n/old.mp3\n";
    velomar::test::WriteFile(file, old);
    ::chmod(file.c_str(), 0640);
    // With the file recorded and its mode set to owner read-write plus group read, the question
    // before new is answered Yes to save, and the write error is acknowledged with Ok.
    layout_.MarkSaved(file);
    layout_.Renumber();
    presenter_.Answer(MessageAnswer::Yes);
    presenter_.Answer(MessageAnswer::Ok);
    {
        // The limit holds only inside this block, so the write made during NewLayout fails with
        // File too large, while the later save runs without it.
        velomar::test::FileSizeLimit limit(16);
        EXPECT_FALSE(document_.NewLayout());
    }
    EXPECT_EQ(velomar::test::ReadFile(file), old);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1)
        << "no temporary file is left beside it";
    ASSERT_EQ(presenter_.shown.size(), 2U);
    EXPECT_EQ(presenter_.shown[1].text, "The file " + file.string() + " cannot be written: File too large.");
    EXPECT_EQ(layout_.RowCount(), 2U);
    EXPECT_TRUE(layout_.Modified());

    // The next save succeeds and keeps the file's permissions.
    ASSERT_TRUE(document_.SaveLayout());
    EXPECT_EQ(velomar::test::ReadFile(file), ExpectedM3u());
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(LayoutDocumentTest, SaveFollowsASymbolicLink)
{
    AddTracks();
    const auto real = folder_ / "real.m3u";
    velomar::test::WriteFile(real, "old");
    // The chosen path is a link to real.m3u; the save must write through it and leave the link
    // itself in place.
    std::filesystem::create_symlink(real, folder_ / "link.m3u");
    chooser_.Choose(folder_ / "link.m3u");

    ASSERT_TRUE(document_.SaveLayout());
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.m3u"));
    EXPECT_EQ(velomar::test::ReadFile(real), ExpectedM3u());
}

TEST_F(LayoutDocumentTest, QuestionBeforeNewDecidesWhetherItGoesOn)
{
    struct Case {
        const char* name;
        MessageAnswer answer;
        std::optional<std::string> chosen;
        bool goesOn;
        bool saved;
    };
    const Case cases[] = {
        {"no", MessageAnswer::No, std::nullopt, true, false},
        {"cancel", MessageAnswer::Cancel, std::nullopt, false, false},
        {"yes and saved", MessageAnswer::Yes, "saved.m3u", true, true},
        {"yes, dialog cancelled", MessageAnswer::Yes, std::nullopt, false, false},
        {"yes, unknown extension", MessageAnswer::Yes, "saved.doc", false, false},
    };
    for (const auto& c : cases) {
        // Each case starts from an emptied layout, and adding tracks makes it modified so the
        // question is asked; cases with no chosen file leave the chooser queue empty, which
        // answers as a cancelled dialog.
        layout_.NewLayout();
        AddTracks();
        presenter_.shown.clear();
        presenter_.Answer(c.answer);
        if (c.chosen) {
            chooser_.Choose(folder_ / *c.chosen);
        }

        EXPECT_EQ(document_.NewLayout(), c.goesOn) << c.name;

        ASSERT_FALSE(presenter_.shown.empty()) << c.name;
        EXPECT_EQ(presenter_.shown[0].text, "The CD layout is modified. Do you want to save it?");
        EXPECT_EQ(presenter_.shown[0].style.buttons, app::MessageButtons::YesNoCancel);
        // Going on empties the layout and clears the modified flag, while stopping leaves both
        // tracks and the flag set.
        EXPECT_EQ(layout_.RowCount(), c.goesOn ? 0U : 2U) << c.name;
        EXPECT_EQ(layout_.Modified(), !c.goesOn) << c.name;
        EXPECT_EQ(std::filesystem::exists(folder_ / "saved.m3u"), c.saved) << c.name;
        // Removed so the next case's check of saved.m3u can't be fooled by this case's file.
        std::filesystem::remove(folder_ / "saved.m3u");
    }
}

TEST_F(LayoutDocumentTest, UnmodifiedLayoutIsReplacedWithoutAQuestion)
{
    // A fresh layout isn't modified, so neither call shows a question and both go on.
    EXPECT_TRUE(document_.AskToSaveChanges());
    EXPECT_TRUE(document_.NewLayout());
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(LayoutDocumentTest, OpenEmptiesTheLayoutAndHandsOverTheEntries)
{
    const auto file = folder_ / "Party Mix.pls";
    // b.mp3 is relative and comes back resolved against the playlist's folder, while /m/a.mp3
    // stays as written.
    velomar::test::WriteFile(file, "[playlist]\nFile1=b.mp3\nFile2=/m/a.mp3\n");
    AddTracks();
    presenter_.Answer(MessageAnswer::No);
    chooser_.Choose(file);

    const auto result = document_.OpenLayout();

    EXPECT_TRUE(result.opened);
    ASSERT_EQ(result.entries.size(), 2U);
    EXPECT_EQ(result.entries[0].path, folder_ / "b.mp3");
    EXPECT_EQ(result.entries[1].path, "/m/a.mp3");
    // Open hands the entries back instead of inserting them, so the layout is left empty,
    // unmodified and named after the file; the window title shows that file's name without its
    // extension.
    EXPECT_EQ(layout_.RowCount(), 0U);
    EXPECT_FALSE(layout_.Modified());
    EXPECT_EQ(layout_.LayoutPath(), file);
    EXPECT_EQ(layout_.Commands().windowTitle, "Velomar - [Party Mix]");
}

TEST_F(LayoutDocumentTest, OpenThatIsAbandonedKeepsTheLayout)
{
    AddTracks();
    presenter_.Answer(MessageAnswer::Cancel);
    // Cancel at the save question ends the open before any dialog is opened.
    EXPECT_FALSE(document_.OpenLayout().opened);
    EXPECT_EQ(chooser_.asked, 0);

    presenter_.Answer(MessageAnswer::No);
    // No skips saving, but the chooser's queue is empty, so the open dialog answers as cancelled.
    EXPECT_FALSE(document_.OpenLayout().opened) << "open dialog cancelled";
    EXPECT_EQ(layout_.RowCount(), 2U);
    EXPECT_TRUE(layout_.Modified());
}

TEST_F(LayoutDocumentTest, OpenOfAnUnreadableOrUnknownFileSaysSoAndKeepsTheLayout)
{
    for (const auto* name : {"missing.m3u", "notes.txt"}) {
        // MarkSaved leaves the layout unmodified, so no save question is asked and the only
        // message is the error naming the file: the missing file can't be read and .txt isn't a
        // known format.
        layout_.NewLayout(folder_ / "before.m3u");
        layout_.InsertTrack(test::MakeTrack({.title = "kept", .seconds = 5}));
        layout_.MarkSaved(folder_ / "before.m3u");
        presenter_.shown.clear();
        chooser_.Choose(folder_ / name);
        const auto result = document_.OpenLayout();
        EXPECT_FALSE(result.opened) << name;
        ASSERT_EQ(presenter_.shown.size(), 1u) << name;
        EXPECT_NE(presenter_.shown[0].text.find(name), std::string::npos) << name;
        EXPECT_EQ(layout_.RowCount(), 1u) << name;
        EXPECT_EQ(layout_.LayoutPath(), folder_ / "before.m3u") << name;
    }
}

TEST_F(LayoutDocumentTest, SavedLayoutOpensWithTheSameFiles)
{
    // Round-trips both formats: the unchecked off track is left out of the file, and a path with a
    // space, non-ASCII letters and # comes back unchanged.
    for (const char* name : {"round.m3u", "round.pls"}) {
        layout_.NewLayout();
        AddTracks();
        layout_.InsertTrack(
            MakeTrack({.title = "off", .seconds = 1, .path = "/m/off.mp3", .checked = false}));
        layout_.InsertTrack(
            MakeTrack({.title = "Ü", .artist = "é", .seconds = 1, .path = "/m/Sub Dir/ü #1.MP3"}));
        chooser_.Choose(folder_ / name);
        ASSERT_TRUE(document_.SaveLayout()) << name;

        // After the save the layout is unmodified, so the open asks no question and takes the next
        // queued path straight away.
        chooser_.Choose(folder_ / name);
        const auto result = document_.OpenLayout();

        std::vector<std::filesystem::path> paths;
        for (const auto& entry : result.entries) {
            paths.push_back(entry.path);
        }
        EXPECT_EQ(paths, (std::vector<std::filesystem::path>{"/m/a.mp3", "/m/b.wav", "/m/Sub Dir/ü #1.MP3"}))
            << name;
    }
}

}  // namespace
}  // namespace velomar::layout

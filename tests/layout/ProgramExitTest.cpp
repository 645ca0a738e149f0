/*
 * Drives ConfirmExit with a document over an empty layout, a scripted presenter and two events:
 * one set while the recorder is idle, and one stop request. The exit path asks about unsaved
 * changes and saves through the chooser on Yes. The cancel path asks only while the recorder is
 * busy. Each test checks whether the exit went ahead, how many questions were shown and whether
 * the stop request ended up set.
 */
#include "layout/ProgramExit.h"

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "support/TempFolder.h"

namespace velomar::layout {
namespace {

using app::MessageAnswer;

// Answers a save dialog with whatever path a test sets, which is none by default, and refuses
// every open dialog.
class NoChooser final : public PlaylistFileChooser {
public:
    std::optional<std::filesystem::path> ChooseSavePath() override { return path; }
    std::optional<std::filesystem::path> ChooseOpenPath() override { return std::nullopt; }
    std::optional<std::filesystem::path> path;
};

class ProgramExitTest : public ::testing::Test {
protected:
    bool Exit(ExitPath path)
    {
        return ConfirmExit(path, {deviceIdle_, stopRequest_, std::chrono::milliseconds(1)}, document_,
                           presenter_);
    }

    test::ScriptedPresenter presenter_;
    CdLayout layout_{presenter_, {}};
    NoChooser chooser_;
    LayoutDocument document_{layout_, chooser_, presenter_};
    platform::Event deviceIdle_{true};
    platform::Event stopRequest_{false};
    velomar::test::TempFolder folder_;
};

TEST_F(ProgramExitTest, AnUnmodifiedLayoutExitsWithoutAQuestionAndAsksTheRetryToStop)
{
    EXPECT_TRUE(Exit(ExitPath::Exit));
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_TRUE(stopRequest_.IsSet());
}

TEST_F(ProgramExitTest, AModifiedLayoutIsSavedOnYesKeptOnCancelAndLeftOnNo)
{
    layout_.InsertTrack(test::MakeTrack({.title = "A", .seconds = 5}));
    presenter_.Answer(MessageAnswer::Cancel);
    EXPECT_FALSE(Exit(ExitPath::Exit));
    EXPECT_FALSE(stopRequest_.IsSet()) << "a cancelled exit withdraws its stop request";

    chooser_.path = folder_ / "kept.m3u";
    presenter_.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(Exit(ExitPath::Exit));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "kept.m3u"));

    layout_.InsertTrack(test::MakeTrack({.title = "B", .seconds = 5}));
    presenter_.Answer(MessageAnswer::No);
    EXPECT_TRUE(Exit(ExitPath::Exit));
    // Three questions in all, one for each exit tried on a modified layout.
    EXPECT_EQ(presenter_.shown.size(), 3u);
}

TEST_F(ProgramExitTest, TheCancelPathAsksOnlyAboutABusyRecorder)
{
    layout_.InsertTrack(test::MakeTrack({.title = "A", .seconds = 5}));
    EXPECT_TRUE(Exit(ExitPath::Cancel));
    EXPECT_TRUE(presenter_.shown.empty());

    stopRequest_.Reset();
    // With the idle event cleared the recorder counts as busy, so the cancel path now asks. No
    // refuses the exit and leaves the stop request clear, while Yes allows it and sets the
    // request.
    deviceIdle_.Reset();
    presenter_.Answer(MessageAnswer::No);
    EXPECT_FALSE(Exit(ExitPath::Cancel));
    EXPECT_FALSE(stopRequest_.IsSet());
    presenter_.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(Exit(ExitPath::Cancel));
    EXPECT_TRUE(stopRequest_.IsSet());
    ASSERT_EQ(presenter_.shown.size(), 2u);
    EXPECT_EQ(presenter_.shown[0].text, "The CD-ROM is still busy, will you exit anyway?");
}

}  // namespace
}  // namespace velomar::layout

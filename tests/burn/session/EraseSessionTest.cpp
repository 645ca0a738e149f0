// The erase session with the real erase job in front of the image recorder.
#include "burn/session/EraseSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SessionDoubles.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "support/TempFolder.h"

namespace velomar::burn::test {
namespace {

using namespace std::chrono_literals;

// Compared with the first byte of each logged command descriptor block, the operation code, so
// Blanks counts the erase commands that reached the emulated drive.
constexpr std::uint8_t kBlank = 0xA1;

class EraseSessionTest : public ::testing::Test {
protected:
    // Must run first in each test: it builds the emulated drive from the preset inside the
    // temporary folder, puts it behind a transport through the image recorder provider, and only
    // then creates the session over that transport, window_ and presenter_.
    void Attach(drive::emulated::DiscPreset preset)
    {
        drive_ = std::make_shared<drive::EmulatedDrive>(temp_ / "images", preset);
        transport_ = std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
        transport_->AddProvider(std::make_shared<drive::ImageRecorderProvider>(drive_));
        ASSERT_TRUE(transport_->Init(0, true)) << transport_->LastProblem();
        session_ = std::make_unique<EraseSession>(*transport_, window_, presenter_, EraseLimits{60s, 1ms});
    }

    // Hands the job's messages over until the erase has ended.
    void FollowToTheEnd()
    {
        // Each handled message is followed by a copy of the session's description, so
        // descriptions_.front() is the text shown after the first message.
        while (session_->State() == EraseState::Erasing) {
            if (auto received = window_.Next(60s)) {
                session_->Handle(received->message);
                descriptions_.push_back(session_->Description());
            } else {
                // FAIL returns from this helper, which also ends the loop when a 60-second wait
                // brings nothing.
                FAIL() << "the erase job went silent";
            }
        }
    }

    std::size_t Blanks() const
    {
        const auto log = drive_->Log();
        return static_cast<std::size_t>(
            std::ranges::count_if(log, [](const drive::LoggedCommand& command) { return command.cdb.at(0) == kBlank; }));
    }

    velomar::test::TempFolder temp_;
    std::shared_ptr<drive::EmulatedDrive> drive_;
    std::unique_ptr<drive::transport::ScsiTransport> transport_;
    platform::QueueTarget window_;
    ScriptedPresenter presenter_;
    std::vector<std::string> descriptions_;
    // Declared last, so it is destroyed before the transport, window and presenter it was handed.
    std::unique_ptr<EraseSession> session_;
};

// Once Erase has started, the controls are off and a new method choice is ignored, so the method
// stays Full; no message box is shown on the way.
TEST_F(EraseSessionTest, ErasesAWrittenRewritableDiscShowingTheElapsedTime)
{
    Attach(drive::emulated::DiscPreset::WrittenCdRw);
    session_->SelectMethod(EraseMethod::Full);
    EXPECT_EQ(session_->Description(), app::LangString(app::kTextFullEraseDescription));
    ASSERT_TRUE(session_->Erase());
    EXPECT_FALSE(session_->ControlsEnabled());
    session_->SelectMethod(EraseMethod::Quick);
    EXPECT_EQ(session_->Method(), EraseMethod::Full);
    FollowToTheEnd();
    EXPECT_EQ(session_->State(), EraseState::Erased);
    ASSERT_FALSE(descriptions_.empty());
    EXPECT_EQ(descriptions_.front(), "Erasing ReWritable, Please wait...\nElapsed time: 00:00 min");
    EXPECT_EQ(Blanks(), 1u);
    EXPECT_TRUE(presenter_.shown.empty());
}

// With no medium, Erase fails before any command is sent: the session stays Idle with its controls
// on and shows message 331 once.
TEST_F(EraseSessionTest, WithoutADiscSays331AndSendsNoBlank)
{
    Attach(drive::emulated::DiscPreset::WrittenCdRw);
    drive_->RemoveMedium();
    EXPECT_FALSE(session_->Erase());
    EXPECT_EQ(presenter_.shown, std::vector<int>{331});
    EXPECT_EQ(session_->State(), EraseState::Idle);
    EXPECT_TRUE(session_->ControlsEnabled());
    EXPECT_EQ(Blanks(), 0u);
}

// Erasing a blank CD-R preset ends Failed with the controls back on, a failure text saying
// refused, and one box whose text matches no listed message number.
TEST_F(EraseSessionTest, ARefusedBlankIsReportedAndTheDialogStaysOpen)
{
    Attach(drive::emulated::DiscPreset::BlankCdR80);
    ASSERT_TRUE(session_->Erase());
    FollowToTheEnd();
    EXPECT_EQ(session_->State(), EraseState::Failed);
    EXPECT_TRUE(session_->ControlsEnabled());
    EXPECT_NE(session_->FailureText().find("refused"), std::string::npos) << session_->FailureText();
    EXPECT_EQ(presenter_.shown, std::vector<int>{0});
}

// 75000 ms is 75 s, read as 01:15; 999 ms is below one second and reads 00:00.
TEST(EraseTexts, ElapsedTimeReadsInMinutesAndSeconds)
{
    EXPECT_EQ(EraseElapsedText(75000), "Erasing ReWritable, Please wait...\nElapsed time: 01:15 min");
    EXPECT_EQ(EraseElapsedText(999), "Erasing ReWritable, Please wait...\nElapsed time: 00:00 min");
    EXPECT_EQ(EraseMethodTexts()[0], "Quick-erase reritable media");
}

}  // namespace
}  // namespace velomar::burn::test

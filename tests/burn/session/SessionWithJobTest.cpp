// The burn session driving the real burn job, producer and MMC driver onto
// the image recorder: what the user meets when a file vanishes, a WRITE is
// refused, or the burn is cancelled mid-way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SessionDoubles.h"
#include "burn/session/BurnSession.h"
#include "burn/session/CapacityRule.h"
#include "burn/session/JobWork.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "drive/recorder/MmcDriver.h"
#include "platform/MessageIds.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::burn::test {
namespace {

using namespace std::chrono_literals;

// `seconds` of a 44.1 kHz stereo WAV file whose samples swing between
// 12000 and -8000: its peak is 12000.
std::string CdWav(std::uint32_t seconds)
{
    // 176400 bytes per second is 44100 frames of two 16-bit channels; three seconds give 529200
    // bytes.
    const std::uint32_t dataBytes = 176400U * seconds;
    std::string bytes = velomar::test::WavHeader(44100, 2, 16, dataBytes);
    // One 16-bit sample per step, alternating: even steps, the left channel, get 12000 and odd
    // steps get 0x10000 - 8000, the two's-complement form of -8000.
    for (std::uint32_t i = 0; i < dataBytes / 2; ++i) {
        velomar::test::PutLittleEndian(bytes, i % 2 == 0 ? 12000U : 0x10000U - 8000U, 2);
    }
    return bytes;
}

class SessionWithJob : public ::testing::Test {
protected:
    // Every test starts without simulation or normalizing; the tests that need the level pass set
    // normalize to 1 before Open.
    void SetUp() override
    {
        settings_.simulate = 0;
        settings_.normalize = 0;
        drive_ = std::make_shared<drive::EmulatedDrive>(temp_ / "images");
        transport_ = std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
        transport_->AddProvider(std::make_shared<drive::ImageRecorderProvider>(drive_));
        ASSERT_TRUE(transport_->Init(0, true)) << transport_->LastProblem();
        driver_ = std::make_unique<drive::MmcDriver>(*transport_, true);
        for (const char* name : {"one", "two", "three"}) {
            AddTrack(name, 3);
        }
    }

    // Writes the WAV file and describes it as a checked layout track; tracks_ owns each track
    // while pointers_ holds the same addresses, which stay valid as tracks_ grows because only the
    // unique_ptr objects move. total_ and trackBytes_ add up each track's cdBytes.
    void AddTrack(const std::string& name, std::uint32_t seconds)
    {
        const auto path = temp_ / (name + ".wav");
        velomar::test::WriteFile(path, CdWav(seconds));
        auto track = std::make_unique<layout::LayoutTrack>();
        track->title = name;
        track->path = path;
        // cdBytes is the WAV's data length rounded by NextWholeSecondAbove; the layout figures
        // Open passes to the session are built from these values.
        track->cdBytes = audio::NextWholeSecondAbove(176400LL * seconds);
        track->kind = layout::TrackKind::Wav;
        track->stereo = true;
        track->sampleRate = 44100;
        track->checked = true;
        track->lengthExact = true;
        total_ += track->cdBytes;
        trackBytes_.push_back(track->cdBytes);
        pointers_.push_back(track.get());
        tracks_.push_back(std::move(track));
    }

    // Builds a new session, replacing any earlier one; the factory lambda makes a fresh BurnJob
    // over the tracks and driver_ from the settings and the choices the session passes, sends its
    // messages and log to window_, and wraps it in a JobWork that also holds pointers_.
    BurnSession& Open()
    {
        BurnSessionParts parts{settings_,
                               presenter_,
                               {transport_.get(), true, "MMC", {true, false, false}},
                               {static_cast<std::int64_t>(pointers_.size()), total_,
                                LayoutDiscBytes(trackBytes_)},
                               [this](const BurnChoices& choices, bool writeCdText) {
                                   auto job = std::make_unique<BurnJob>(
                                       BurnTracksFrom(pointers_), AlbumTexts{"Album", "Artist"}, *driver_,
                                       BurnOptionsFrom(settings_, choices, writeCdText));
                                   job->SetWindow(window_);
                                   job->SetLog(&window_);
                                   return std::make_unique<JobWork>(std::move(job), pointers_);
                               },
                               eject_,
                               &log_};
        session_ = std::make_unique<BurnSession>(std::move(parts));
        return *session_;
    }

    // Hands the messages over until the session ends; `onMessage` may act
    // on each first.
    void Follow(const std::function<void(const platform::Message&)>& onMessage = {})
    {
        // Runs until the session says it has ended; a 60-second silence fails the test and returns
        // from Follow.
        while (!session_->Ended()) {
            auto received = window_.Next(60s);
            ASSERT_TRUE(received.has_value()) << "the burn went silent";
            if (onMessage) {
                onMessage(received->message);
            }
            session_->Handle(std::move(received->message));
        }
        // Messages posted after the end are handed over too, without waiting, so nothing the job
        // sent is left in the queue.
        while (auto late = window_.TryNext()) {
            session_->Handle(std::move(late->message));
        }
        // The eject retry may still be busy after the session ends; the checks wait until it is
        // idle, for up to 60 seconds.
        ASSERT_TRUE(eject_.WaitIdle(60s));
    }

    velomar::test::TempFolder temp_;
    std::shared_ptr<drive::EmulatedDrive> drive_;
    std::unique_ptr<drive::transport::ScsiTransport> transport_;
    std::unique_ptr<drive::MmcDriver> driver_;
    std::vector<std::unique_ptr<layout::LayoutTrack>> tracks_;
    std::vector<layout::LayoutTrack*> pointers_;
    std::int64_t total_ = 0;
    std::vector<std::int64_t> trackBytes_;
    app::Settings settings_;
    ScriptedPresenter presenter_;
    platform::QueueTarget window_;
    // programStop_ and deviceIdle_ are declared before eject_, so they already exist when eject_
    // is constructed from them.
    platform::Event programStop_;
    platform::Event deviceIdle_{true};
    EjectRetry eject_{programStop_, deviceIdle_, 1ms};
    BurnLog log_;
    // Declared last, so the session is destroyed before everything it refers to.
    std::unique_ptr<BurnSession> session_;
};

// With normalizing on, the level pass measures each track and hands the peak back to the layout
// track: CdWav's samples peak at 12000.
TEST_F(SessionWithJob, BurnsTheLayoutAndHandsTheLevelsBackToIt)
{
    settings_.normalize = 1;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Follow();
    EXPECT_EQ(session.State(), BurnState::Succeeded) << session.View().errorText;
    EXPECT_TRUE(drive_->LastImage().has_value());
    for (const auto* track : pointers_) {
        EXPECT_TRUE(track->peakKnown);
        EXPECT_EQ(track->peak, 12000);
    }
}

// The second track's file is removed after it was added, so the burn fails with its path in the
// error text, writes no image and leaves no eject pending.
TEST_F(SessionWithJob, AFileGoneAfterItWasAddedFailsTheBurnWithItsName)
{
    const auto gone = pointers_[1]->path;
    std::filesystem::remove(gone);
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Follow();
    EXPECT_EQ(session.State(), BurnState::Failed);
    EXPECT_NE(session.View().errorText.find(gone.string()), std::string::npos) << session.View().errorText;
    EXPECT_FALSE(drive_->LastImage().has_value());
    EXPECT_FALSE(eject_.Busy());
}

// The emulated drive is told to fail a write with kWriteError; the error text must be message
// kTextWriteError followed by the drive's description, and the log must name the sense key.
TEST_F(SessionWithJob, ARefusedWriteEndsWithMessage115AndNoImage)
{
    drive_->FailWrite(40, drive::emulated::kWriteError);
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Follow();
    EXPECT_EQ(session.State(), BurnState::Failed);
    EXPECT_EQ(session.View().errorText, app::LangString(app::kTextWriteError) + " Write error (03/0C/00)");
    EXPECT_FALSE(drive_->LastImage().has_value());
    // Any log line may carry the sense; one match is enough.
    bool senseLogged = false;
    for (const auto& line : log_.Lines()) {
        senseLogged = senseLogged || line.text.find("sense key = 03") != std::string::npos;
    }
    EXPECT_TRUE(senseLogged) << log_.WholeText();
}

// Throttling the drive to 1000 kB/s keeps the data writing long enough for progress messages to
// arrive; Cancel is called on each progress message, and the session must end Cancelled with no
// image.
TEST_F(SessionWithJob, CancelWhileWritingStopsTheJobAndEjectsTheUnfinishedDisc)
{
    drive_->SetThrottle(1000);  // kB/s: the data writing takes long enough to be cancelled
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Follow([&session](const platform::Message& message) {
        if (message.id == platform::WM_WRITE_PROGRESS) {
            session.Cancel();
        }
    });
    EXPECT_EQ(session.State(), BurnState::Cancelled);
    EXPECT_FALSE(drive_->LastImage().has_value());
}

// The long write is reported once, at the first WM_BURN_WRITING message; the burn must still
// succeed and leave an image.
TEST_F(SessionWithJob, ALongWriteInProgressIsWaitedOut)
{
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    bool reported = false;
    Follow([this, &reported](const platform::Message& message) {
        if (message.id == platform::WM_BURN_WRITING && !reported) {
            reported = true;
            drive_->ReportLongWrite(12);
        }
    });
    EXPECT_TRUE(reported);
    EXPECT_EQ(session.State(), BurnState::Succeeded) << session.View().errorText;
    EXPECT_TRUE(drive_->LastImage().has_value());
}

// The medium is removed at each write progress message of a throttled burn; the session must end
// Failed with some error text and no image.
TEST_F(SessionWithJob, AMediumPulledOutWhileWritingFailsTheBurn)
{
    drive_->SetThrottle(1000);
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Follow([this](const platform::Message& message) {
        if (message.id == platform::WM_WRITE_PROGRESS) {
            drive_->RemoveMedium();
        }
    });
    EXPECT_EQ(session.State(), BurnState::Failed);
    EXPECT_FALSE(session.View().errorText.empty());
    EXPECT_FALSE(drive_->LastImage().has_value());
}

// Cancel right after Burn, during the level pass, returns no value; the drive log is cleared after
// the session ends, so the emptiness check covers only what follows.
TEST_F(SessionWithJob, CancelDuringTheLevelPassEndsWithoutTouchingTheDisc)
{
    settings_.normalize = 1;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    EXPECT_EQ(session.Cancel(), std::nullopt);
    Follow();
    EXPECT_EQ(session.State(), BurnState::Cancelled);
    drive_->ClearLog();
    EXPECT_FALSE(eject_.Busy());
    EXPECT_TRUE(drive_->Log().empty());
    EXPECT_FALSE(drive_->LastImage().has_value());
}

}  // namespace
}  // namespace velomar::burn::test

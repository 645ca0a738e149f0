// The options' OK against the fake kernel and the image recorder: the
// checks that keep the dialog open, the steps in their order, and a new
// transport that cannot be set up leaving the old one and writing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/OptionsValues.h"
#include "app/Settings.h"
#include "app/Texts.h"
#include "drive/discovery/DriveTransport.h"
#include "drive/discovery/OptionsApply.h"
#include "drive/discovery/RecorderDriver.h"
#include "drive/discovery/SetupRecorder.h"
#include "drive/recorder/BaseDriver.h"
#include "platform/Profile.h"
#include "support/FakeKernel.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

namespace velomar::drive::discovery {
namespace {

using drive::test::DriveIdentity;
using drive::test::FakeKernel;
using drive::test::FakeNode;
using drive::test::PlainDrive;
using velomar::test::ReadFile;
using velomar::test::RecordingPresenter;
using velomar::test::TempFolder;

// Every step that shows, in one list, so their order is seen.
class Steps final : public OptionsRepaint, public RecorderView {
public:
    // Each override appends a tag to the one done list, so a test can compare the whole order of
    // repaints and view updates as a single vector.
    void RepaintTrackList() override { done.push_back("list"); }
    void RepaintPlayer() override { done.push_back("player"); }
    void SetStatusPane(int pane, const std::string& text) override
    {
        // Only pane 0, the device pane, is recorded; other panes never appear in done.
        if (pane == 0) {
            done.push_back("device: " + text);
        }
    }
    void SetRecorderList(const std::vector<std::string>& names) override
    {
        // Only the count of names is kept; for example, two kernel writers with the image recorder
        // off give "recorders: 2".
        done.push_back("recorders: " + std::to_string(names.size()));
    }

    std::vector<std::string> done;
};

// A fake node at the given target whose responder presents itself as a MAKER writer; the last
// DriveIdentity field is the writer flag.
FakeNode Writer(const std::string& product, int target)
{
    FakeNode node;
    node.target = target;
    node.responder = PlainDrive(DriveIdentity{"MAKER", product, "1.10", true});
    return node;
}

class OptionsApplyTest : public ::testing::Test {
protected:
    // The two writers are added before the first Setup so that it finds them. live_ holds the
    // running settings, and opened_ and edited_ start as copies of it: the dialog's values when it
    // opens and after the user's edits. steps_ is cleared so tests see only what OK does and not
    // the updates from this setup.
    OptionsApplyTest()
    {
        kernel_.Add("/dev/sr0", Writer("FIRST WRITER", 0));
        kernel_.Add("/dev/sr1", Writer("SECOND WRITER", 1));
        live_.imageFolder = images_.Path();
        live_.tempDir = home_.Path() / "Temp/";
        recorder_.Setup(live_);
        steps_.done.clear();
        opened_ = live_;
        edited_ = live_;
    }

    // All three paths point at home_, so the settings file and device.txt both land there, where
    // SavedInt and ReadFile look.
    platform::AppPaths Paths() const { return {home_.Path(), home_.Path(), home_.Path()}; }

    // The transport factory counts each call and builds a real transport over the fake kernel, so
    // a test can tell whether OK made a new one. The constructor's Setup already makes the first,
    // which leaves transportsMade_ at 1.
    RecorderServices Services()
    {
        return RecorderServices{
            presenter_,
            steps_,
            models_,
            Paths(),
            [this](const app::Settings& settings, std::shared_ptr<EmulatedDrive> imageRecorder) {
                ++transportsMade_;
                return MakeDriveTransport(settings, std::move(imageRecorder), &presenter_, kernel_);
            },
            MakeRecorderDriver};
    }

    // Follows the dialog's OK: Check, with the drive idle, must refuse nothing, and only then does
    // Apply run, updating live_ from edited_ and returning the outcome.
    OptionsOutcome Ok()
    {
        OptionsApply apply(recorder_, steps_, presenter_, Paths());
        EXPECT_FALSE(apply.Check(opened_, edited_, false));
        return apply.Apply(opened_, edited_, live_);
    }

    int SavedInt(std::string_view section, std::string_view key) const
    {
        // Reads back from the settings file that Apply writes; -1 means the key or the file is
        // missing.
        return platform::ReadProfileInt(app::SettingsPath(Paths()), section, key, -1);
    }

    TempFolder home_;
    TempFolder images_;
    FakeKernel kernel_;
    RecorderModels models_;
    RecordingPresenter presenter_;
    Steps steps_;
    int transportsMade_ = 0;
    app::Settings live_;
    // Members are built in declaration order, and Services() hands recorder_ references to
    // presenter_, steps_, models_, kernel_, home_ and transportsMade_, so these must stay declared
    // above it.
    Recorder recorder_{Services()};
    app::Settings opened_;
    app::Settings edited_;
};

// Colours touch only the repaints, list then player. The driver object stays the same and no
// second transport is made, yet both values reach live_ and the MISC section of the settings file,
// with no message shown.
TEST_F(OptionsApplyTest, ColoursRepaintInOrderAndAreWrittenWithoutANewDriver)
{
    const auto driver = recorder_.Driver();
    edited_.backgroundColor = 0x00FF00;
    edited_.timeColor = 0x0000FF;
    EXPECT_EQ(Ok(), OptionsOutcome::Applied);
    EXPECT_EQ(steps_.done, (std::vector<std::string>{"list", "player"}));
    EXPECT_EQ(recorder_.Driver(), driver);
    EXPECT_EQ(transportsMade_, 1);
    EXPECT_EQ(live_.backgroundColor, 0x00FF00);
    EXPECT_EQ(SavedInt("MISC", "BackgroundColor"), 0x00FF00);
    EXPECT_EQ(SavedInt("MISC", "timeColor"), 0x0000FF);
    EXPECT_TRUE(presenter_.shown.empty());
}

// Choosing index 1 keeps the transport and selects the second writer. The product is compared on
// its first 13 characters, the length of "SECOND WRITER", which leaves out any padding after it.
// device.txt counts from one, so index 1 is written as Device=2. songNameColor repaints only the
// player, and that comes before the device pane.
TEST_F(OptionsApplyTest, ANewRecorderIsSelectedItsDriverMadeAndBothFilesWritten)
{
    edited_.recorder = 1;
    edited_.songNameColor = 1;
    EXPECT_EQ(Ok(), OptionsOutcome::Applied);
    EXPECT_EQ(recorder_.Transport()->SelectedIndex(), 1);
    EXPECT_EQ(recorder_.Driver()->Transport().SelectedRecord()->product.substr(0, 13), "SECOND WRITER");
    EXPECT_EQ(steps_.done, (std::vector<std::string>{"player", "device: Device: MAKER  SECOND WRITER"}));
    EXPECT_EQ(SavedInt("GENERAL", "recorder"), 1);
    EXPECT_NE(ReadFile(home_ / "device.txt").find("[Current]\nDevice=2\n"), std::string::npos);
    EXPECT_EQ(transportsMade_, 1);
}

// Turning the image recorder off makes a second transport. Its recorder list comes right after the
// list repaint and holds only the two kernel writers.
TEST_F(OptionsApplyTest, ANewTransportIsSetUpAfterTheRepaintsAndBeforeTheFilesAreWritten)
{
    edited_.imageRecorder = 0;
    edited_.textColor = 5;
    EXPECT_EQ(Ok(), OptionsOutcome::Applied);
    EXPECT_EQ(transportsMade_, 2);
    EXPECT_EQ(recorder_.ImageRecorder(), nullptr);
    ASSERT_GE(steps_.done.size(), 2u);
    EXPECT_EQ(steps_.done[0], "list");
    EXPECT_EQ(steps_.done[1], "recorders: 2");
    EXPECT_EQ(SavedInt("Misc", "ImageRecorder"), 0);
}

// With no generic SCSI nodes on the fake kernel and the image recorder off, the new transport
// finds no writer. The old transport stays, live_ keeps its old transport values, and no settings
// file is written, not even for the unrelated server name.
TEST_F(OptionsApplyTest, ATransportThatCannotBeSetUpKeepsTheOldOneAndWritesNothing)
{
    auto* transport = recorder_.Transport();
    edited_.useAspiManager = 1;  // no generic SCSI devices on this machine
    edited_.imageRecorder = 0;
    edited_.cddbServer = "localhost";
    EXPECT_EQ(Ok(), OptionsOutcome::TransportKept);
    EXPECT_EQ(recorder_.Transport(), transport);
    EXPECT_EQ(live_.useAspiManager, 0);
    EXPECT_EQ(live_.imageRecorder, 1);
    EXPECT_FALSE(std::filesystem::exists(app::SettingsPath(Paths())));
    // The transport's own word on the generic driver, then why the old one stays.
    ASSERT_EQ(presenter_.shown.size(), 2u);
    EXPECT_EQ(presenter_.shown[0], app::LangString(app::kTextNoGenericScsi));
    EXPECT_EQ(
        presenter_.shown[1].rfind("\"Use the SCSI generic driver (sg) if detected\" was not changed", 0), 0u)
        << presenter_.shown[1];
    EXPECT_NE(presenter_.shown[1].find("No CD-Writer is Found"), std::string::npos);
}

// Check's third argument marks the drive busy. While busy, each of these four edits is refused
// with a single busy message, and each passes when the drive is idle; a colour passes either way.
// None of these Check calls built a transport, so the count stays at the constructor's 1.
TEST_F(OptionsApplyTest, DriveChangesWhileTheDriveIsBusyAreRefusedWith165)
{
    const std::function<void(app::Settings&)> driveEdits[] = {
        [](app::Settings& s) { s.recorder = 1; },
        [](app::Settings& s) { s.driver = 2; },
        [](app::Settings& s) { s.useAspiManager = 1; },
        [](app::Settings& s) { s.imageRecorder = 0; },
    };
    OptionsApply apply(recorder_, steps_, presenter_, Paths());
    for (const auto& edit : driveEdits) {
        edited_ = opened_;
        edit(edited_);
        presenter_.shown.clear();
        EXPECT_TRUE(apply.Check(opened_, edited_, true));
        ASSERT_EQ(presenter_.shown.size(), 1u);
        EXPECT_EQ(presenter_.shown[0], app::LangString(app::kTextDeviceBusy));
        EXPECT_FALSE(apply.Check(opened_, edited_, false)) << "the same change while the drive is idle";
    }
    edited_ = opened_;
    edited_.backgroundColor = 7;
    EXPECT_FALSE(apply.Check(opened_, edited_, true)) << "colours need no idle drive";
    EXPECT_EQ(transportsMade_, 1);
}

// Both a relative temp folder and a busy-drive edit are present, but Check returns the refused
// field and shows only the message naming its label. The value checks therefore run before the
// busy check, and nothing is written.
TEST_F(OptionsApplyTest, ARefusedValueNamesItsFieldAndComesBeforeTheBusyDrive)
{
    OptionsApply apply(recorder_, steps_, presenter_, Paths());
    edited_.recorder = 1;
    edited_.tempDir = "relative/";
    EXPECT_EQ(apply.Check(opened_, edited_, true), app::OptionsField::TempDir);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_NE(presenter_.shown[0].find("\"Temporary Output Folder\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(app::SettingsPath(Paths())));
}

}  // namespace
}  // namespace velomar::drive::discovery

// SetupRecorder against the fake kernel and the image recorder: the writers
// found, the driver chosen, the status bar, "device.txt", the options' rules,
// and drives that fail or vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/Texts.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/discovery/DriveTransport.h"
#include "drive/discovery/RecorderDriver.h"
#include "drive/discovery/SetupRecorder.h"
#include "drive/recorder/BaseDriver.h"
#include "support/FakeKernel.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

namespace velomar::drive::discovery {
namespace {

using drive::test::CheckCondition;
using drive::test::DriveIdentity;
using drive::test::FakeKernel;
using drive::test::FakeNode;
using drive::test::PlainDrive;
using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

using velomar::test::RecordingPresenter;

// Keeps the last text per pane and the last recorder list. operator[] on panes makes a pane that
// was never set read as an empty string.
class RecordingView final : public RecorderView {
public:
    void SetStatusPane(int pane, const std::string& text) override { panes[pane] = text; }
    void SetRecorderList(const std::vector<std::string>& displayNames) override { recorders = displayNames; }

    std::map<int, std::string> panes;
    std::vector<std::string> recorders;
};

// A fake MAKER node at the given target; writer decides whether the drive presents itself as a
// writer.
FakeNode Drive(const std::string& product, bool writer, int target)
{
    FakeNode node;
    node.target = target;
    node.responder = PlainDrive(DriveIdentity{"MAKER", product, "1.10", writer});
    return node;
}

// Display names pad the vendor to 8 characters and the product to 16, then add the address. So
// VELOMAR, at 7 characters, gets one blank, and IMAGE RECORDER, at 14, gets two.
const std::string kImageRecorderName = "VELOMAR IMAGE RECORDER  (0:0:0)";

class SetupRecorderTest : public ::testing::Test {
protected:
    // The lists are filled by hand instead of from the shipped file, so RAW WRITER and TEXT WRITER
    // are the only names in any list.
    SetupRecorderTest()
    {
        settings_.imageFolder = images_.Path();
        models_.Add(ModelList::RawMode, "RAW WRITER");
        models_.Add(ModelList::CdTextCapable, "TEXT WRITER");
    }

    // Same wiring as the application, except that makeDriver is left empty; tests that check the
    // driver put MakeRecorderDriver or their own factory in its place. Each makeTransport call is
    // counted so a test can see when a new transport was built.
    RecorderServices Services()
    {
        return RecorderServices{
            presenter_,
            view_,
            models_,
            platform::AppPaths{home_.Path(), home_.Path(), home_.Path()},
            [this](const app::Settings& settings, std::shared_ptr<EmulatedDrive> imageRecorder) {
                ++transportsMade_;
                return MakeDriveTransport(settings, std::move(imageRecorder), &presenter_, kernel_);
            },
            {}};
    }

    // device.txt is written in home_, the folder that all three AppPaths point at.
    std::string DeviceReport() const { return ReadFile(home_ / "device.txt"); }

    TempFolder home_;
    TempFolder images_;
    FakeKernel kernel_;
    app::Settings settings_;
    RecorderModels models_;
    RecordingPresenter presenter_;
    RecordingView view_;
    int transportsMade_ = 0;
};

TEST_F(SetupRecorderTest, WithoutCdDrivesTheImageRecorderIsFoundSelectedAndReported)
{
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));

    ASSERT_NE(recorder.Transport(), nullptr);
    ASSERT_EQ(recorder.Transport()->Writers().size(), 1u);
    EXPECT_TRUE(IsImageRecorder(*recorder.Transport()->SelectedRecord()));
    ASSERT_NE(recorder.ImageRecorder(), nullptr);
    EXPECT_EQ(view_.recorders, std::vector<std::string>{kImageRecorderName});
    EXPECT_EQ(view_.panes[0], "Device: VELOMAR  IMAGE RECORDER");
    EXPECT_EQ(view_.panes[1], "Total Tracks:0  Total Length: 00:00");
    ASSERT_TRUE(recorder.Chosen());
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Mmc, true}));
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_EQ(DeviceReport(),
              "[Device 1]\n"
              "Vendor=VELOMAR\n"
              "Product=IMAGE RECORDER\n"
              "Revision=1.0\n"
              "\n"
              "[Current]\n"
              "Device=1\n"
              "Driver=1\n"
              "\n"
              "[Version]\n"
              "Misc=Version 4.01 (Build on Nov. 19, 2002)\n");
}

// A device.txt the user made read-only is kept as it is, and the user is told.
TEST_F(SetupRecorderTest, AReadOnlyDeviceReportIsKeptAndTheUserTold)
{
    // Only read bits are set, so writing the report fails. Setup still succeeds, the file and its
    // permissions stay as they were, and one message tells the user.
    const auto file = home_ / "device.txt";
    WriteFile(file, "[Language]\nLangID=DEU\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    EXPECT_EQ(DeviceReport(), "[Language]\nLangID=DEU\n");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0], "The device list " + file.string() + " is read-only, so it was left as it is.");
}

// A reader alone with the image recorder off makes Setup fail. The device pane says no writer was
// found, no recorder list or chosen driver is set, and no device.txt is created.
TEST_F(SetupRecorderTest, NoWriterAtAllSaysSoInTheStatusBar)
{
    kernel_.Add("/dev/sr0", Drive("READER", false, 0));
    settings_.imageRecorder = 0;
    Recorder recorder(Services());
    EXPECT_FALSE(recorder.Setup(settings_));
    EXPECT_EQ(view_.panes[0], "No CD-Writer is Found");
    EXPECT_EQ(view_.panes[1], "Total Tracks:0  Total Length: 00:00");
    EXPECT_TRUE(view_.recorders.empty());
    EXPECT_FALSE(recorder.Chosen());
    EXPECT_FALSE(std::filesystem::exists(home_ / "device.txt"));
}

TEST_F(SetupRecorderTest, NoWriterFoundSaysWhyTheDrivesCouldNotBeOpened)
{
    // A writer that the user may neither read nor write, owned by the cdrom group. The single
    // message starts with the no-writer text, then the open failure for /dev/sr0, and it names the
    // group.
    FakeNode locked = Drive("RAW WRITER", true, 0);
    locked.mayRead = false;
    locked.mayWrite = false;
    locked.ownership = transport::NodeOwnership{"cdrom", false, true};
    kernel_.Add("/dev/sr0", locked);
    settings_.imageRecorder = 0;
    Recorder recorder(Services());
    EXPECT_FALSE(recorder.Setup(settings_));
    EXPECT_EQ(view_.panes[0], "No CD-Writer is Found");
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].rfind("No CD-Writer is Found\nCannot open /dev/sr0", 0), 0u)
        << presenter_.shown[0];
    EXPECT_NE(presenter_.shown[0].find("cdrom"), std::string::npos) << presenter_.shown[0];
}

// The reader is in AllDevices but not in Writers, so three devices give two writers: sr1 first,
// then the image recorder. Setting 0 selects sr1, whose display name carries target 1 as (0:1:0).
// RAW WRITER is on the raw list and cdText comes out false. In device.txt the image recorder
// becomes Device 2.
TEST_F(SetupRecorderTest, WritersComeFromTheKernelFirstThenTheImageRecorder)
{
    kernel_.Add("/dev/sr0", Drive("READER", false, 0));
    kernel_.Add("/dev/sr1", Drive("RAW WRITER", true, 1));
    settings_.recorder = 0;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));

    const auto& writers = recorder.Transport()->Writers();
    ASSERT_EQ(writers.size(), 2u);
    EXPECT_EQ(writers[0].path, "/dev/sr1");
    EXPECT_TRUE(IsImageRecorder(writers[1]));
    EXPECT_EQ(recorder.Transport()->AllDevices().size(), 3u);
    EXPECT_EQ(view_.recorders,
              (std::vector<std::string>{"MAKER   RAW WRITER      (0:1:0)", kImageRecorderName}));
    EXPECT_EQ(recorder.Transport()->SelectedRecord()->path, "/dev/sr1");
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Raw, false}));
    EXPECT_EQ(view_.panes[0], "Device: MAKER  RAW WRITER");
    const std::string report = DeviceReport();
    EXPECT_NE(report.find("[Device 1]\nVendor=MAKER\nProduct=RAW WRITER\nRevision=1.10\n\n[Device 2]\n"
                          "Vendor=VELOMAR\n"),
              std::string::npos)
        << report;
}

// Index 7 is past the two writers and 9 is not a writer mode, so Setup writes both back as 0 into
// the caller's settings, and device.txt shows Device=1 and Driver=1. A negative index is reset the
// same way by a second Setup.
TEST_F(SetupRecorderTest, SettingsOutOfRangeAreStoredBackAsZero)
{
    kernel_.Add("/dev/sr0", Drive("RAW WRITER", true, 0));
    settings_.recorder = 7;
    settings_.driver = 9;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    EXPECT_EQ(settings_.recorder, 0);
    EXPECT_EQ(settings_.driver, 0);
    EXPECT_EQ(recorder.Transport()->SelectedIndex(), 0);
    EXPECT_NE(DeviceReport().find("[Current]\nDevice=1\nDriver=1\n"), std::string::npos);

    settings_.recorder = -3;
    ASSERT_TRUE(recorder.Setup(settings_));
    EXPECT_EQ(settings_.recorder, 0);
}

// TEXT WRITER is on the cdtext list. Mode 2 forces Raw but keeps the CD-Text flag, and Driver=
// records the mode plus one, 3, not the chosen kind.
TEST_F(SetupRecorderTest, TheWriterModeOverridesTheModelLists)
{
    kernel_.Add("/dev/sr0", Drive("TEXT WRITER", true, 0));
    settings_.driver = 2;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Raw, true}));
    EXPECT_NE(DeviceReport().find("Driver=3\n"), std::string::npos);
}

// A null transport stops Setup with the transport message. A driver factory returning null stops
// it with the driver message after being asked once, for the image recorder's Mmc with CD-Text.
TEST_F(SetupRecorderTest, ATransportOrDriverThatCannotBeMadeIsReported)
{
    auto services = Services();
    services.makeTransport = [](const app::Settings&, std::shared_ptr<EmulatedDrive>) { return nullptr; };
    Recorder withoutTransport(std::move(services));
    EXPECT_FALSE(withoutTransport.Setup(settings_));
    EXPECT_EQ(presenter_.shown, std::vector<std::string>{"Error while creating the SCSI driver."});

    presenter_.shown.clear();
    std::vector<ChosenDriver> asked;
    auto driverServices = Services();
    driverServices.makeDriver = [&asked](const ChosenDriver& chosen, transport::ScsiTransport&) {
        asked.push_back(chosen);
        return std::shared_ptr<BaseDriver>();
    };
    Recorder withoutDriver(std::move(driverServices));
    EXPECT_FALSE(withoutDriver.Setup(settings_));
    EXPECT_EQ(asked, std::vector<ChosenDriver>{(ChosenDriver{DriverKind::Mmc, true})});
    EXPECT_EQ(presenter_.shown, std::vector<std::string>{"Error while new CDRDriver."});
}

// Every INQUIRY answers with a check condition, so with retryTimes 2 the kernel sees exactly two
// 0x12 commands. The device stays in AllDevices as an empty record that is not a writer, and the
// image recorder is selected instead.
TEST_F(SetupRecorderTest, ADeviceWhoseInquiryFailsIsKeptEmptyAndNeverAWriter)
{
    FakeNode broken = Drive("RAW WRITER", true, 0);
    broken.responder = [](const std::vector<std::uint8_t>&) { return CheckCondition(4, 0x44, 0); };
    kernel_.Add("/dev/sr0", broken);
    settings_.retryTimes = 2;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    const auto& all = recorder.Transport()->AllDevices();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].Empty());
    EXPECT_FALSE(all[0].writer);
    EXPECT_EQ(kernel_.CountOf(0x12), 2u) << "INQUIRY is tried RetryTimes times";
    EXPECT_TRUE(IsImageRecorder(*recorder.Transport()->SelectedRecord()));
}

// The old report listed three devices. With one writer now, sections 2 and 3 are removed, while
// the Language section is carried over.
TEST_F(SetupRecorderTest, DeviceReportKeepsTheLanguageAndDropsWritersNoLongerThere)
{
    WriteFile(home_ / "device.txt",
              "[Device 1]\nVendor=A\n[Device 2]\nVendor=B\n[Device 3]\nVendor=C\n[Language]\nLangID=1031\n");
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    const std::string report = DeviceReport();
    EXPECT_EQ(report.find("[Device 2]"), std::string::npos) << report;
    EXPECT_EQ(report.find("[Device 3]"), std::string::npos) << report;
    EXPECT_NE(report.find("[Language]\nLangID=1031\n"), std::string::npos) << report;
}

// With the generic driver setting on, only sg nodes are listed, so sr0 is left out; host 2 and
// target 3 give the address (2:3:0). TEXT WRITER's cdtext line gives Mmc with CD-Text, and no
// message is shown.
TEST_F(SetupRecorderTest, TheGenericScsiTransportListsItsWritersThenTheImageRecorder)
{
    FakeNode generic = Drive("TEXT WRITER", true, 3);
    generic.host = 2;
    kernel_.Add("/dev/sg0", generic);
    kernel_.Add("/dev/sr0", Drive("RAW WRITER", true, 0));
    settings_.useAspiManager = 1;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    EXPECT_EQ(view_.recorders,
              (std::vector<std::string>{"MAKER   TEXT WRITER     (2:3:0)", kImageRecorderName}));
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Mmc, true}));
    EXPECT_TRUE(presenter_.shown.empty());
}

// No sg nodes and no image recorder leave no writer, and the generic-SCSI text is the only message
// shown.
TEST_F(SetupRecorderTest, TheGenericScsiTransportWithoutDevicesSaysSoWhenTheImageRecorderIsOff)
{
    settings_.useAspiManager = 1;
    settings_.imageRecorder = 0;
    Recorder recorder(Services());
    EXPECT_FALSE(recorder.Setup(settings_));
    EXPECT_EQ(presenter_.shown, std::vector<std::string>{app::LangString(app::kTextNoGenericScsi)});
    EXPECT_EQ(view_.panes[0], "No CD-Writer is Found");
}

// With the real factory, RAW WRITER gets the RAW driver, built over the recorder's own transport
// object. Selecting index 1 through ApplyOptions rebuilds it as MMC with the cdtext flag, still on
// the same transport.
TEST_F(SetupRecorderTest, TheDriverIsMadeForTheChosenWriterOverTheRecordersTransport)
{
    kernel_.Add("/dev/sr0", Drive("RAW WRITER", true, 0));
    auto services = Services();
    services.makeDriver = MakeRecorderDriver;
    Recorder recorder(std::move(services));
    ASSERT_TRUE(recorder.Setup(settings_));
    ASSERT_NE(recorder.Driver(), nullptr);
    EXPECT_EQ(recorder.Driver()->Name(), "RAW");
    EXPECT_FALSE(recorder.Driver()->CdTextListed());
    EXPECT_EQ(&recorder.Driver()->Transport(), recorder.Transport());

    const app::Settings before = settings_;
    settings_.recorder = 1;
    ASSERT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::Applied);
    EXPECT_EQ(recorder.Driver()->Name(), "MMC");
    EXPECT_TRUE(recorder.Driver()->CdTextListed());
    EXPECT_EQ(&recorder.Driver()->Transport(), recorder.Transport());
}

// Two kernel writers: RAW WRITER at index 0 and TEXT WRITER at index 1. With the image recorder
// on, it takes index 2.
class RecorderOptionsTest : public SetupRecorderTest {
protected:
    RecorderOptionsTest()
    {
        kernel_.Add("/dev/sr0", Drive("RAW WRITER", true, 0));
        kernel_.Add("/dev/sr1", Drive("TEXT WRITER", true, 1));
    }
};

// A new index keeps the transport object, and transportsMade_ stays at 1; only the selection, the
// chosen driver and the device pane change. WriteDeviceReport is called separately after
// ApplyOptions, and it records index 1 as Device=2.
TEST_F(RecorderOptionsTest, ANewRecorderIsSelectedAndItsDriverMade)
{
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    transport::ScsiTransport* transport = recorder.Transport();
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Raw, false}));

    const app::Settings before = settings_;
    settings_.recorder = 1;
    EXPECT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::Applied);
    ASSERT_TRUE(recorder.WriteDeviceReport(settings_));
    EXPECT_EQ(recorder.Transport(), transport) << "a new recorder keeps the transport";
    EXPECT_EQ(transport->SelectedIndex(), 1);
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Mmc, true}));
    EXPECT_EQ(view_.panes[0], "Device: MAKER  TEXT WRITER");
    EXPECT_NE(DeviceReport().find("[Current]\nDevice=2\n"), std::string::npos);
    EXPECT_EQ(transportsMade_, 1);
}

// A new writer mode keeps the selection and the transport and only chooses the driver again: mode
// 1 forces Mmc for RAW WRITER, without CD-Text. Pane 1 is set by hand first, to show that
// ApplyOptions leaves the layout's totals alone.
TEST_F(RecorderOptionsTest, ANewWriterModeRemakesTheDriverOnly)
{
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    const app::Settings before = settings_;
    settings_.driver = 1;
    view_.panes[1] = "Total Tracks:3  Total Length: 10:00";
    EXPECT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::Applied);
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Mmc, false}));
    EXPECT_EQ(recorder.Transport()->SelectedIndex(), 0);
    EXPECT_EQ(view_.panes[1], "Total Tracks:3  Total Length: 10:00") << "the layout's totals stay";
    EXPECT_EQ(transportsMade_, 1);
}

// Changing the generic setting builds a new transport and sets the recorder up again; with no sg
// nodes, only the image recorder is listed. Switching back with the image recorder off makes a
// third transport, which finds the two kernel writers and no image recorder.
TEST_F(RecorderOptionsTest, ANewTransportSetsTheRecorderUpAgain)
{
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    app::Settings before = settings_;
    settings_.useAspiManager = 1;
    view_.panes[1] = "Total Tracks:3  Total Length: 10:00";
    EXPECT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::Applied);
    EXPECT_EQ(transportsMade_, 2);
    EXPECT_EQ(view_.recorders, std::vector<std::string>{kImageRecorderName})
        << "no generic devices: the image recorder";
    EXPECT_EQ(view_.panes[1], "Total Tracks:3  Total Length: 10:00") << "the layout's totals stay";

    before = settings_;
    settings_.useAspiManager = 0;
    settings_.imageRecorder = 0;
    EXPECT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::Applied);
    EXPECT_EQ(transportsMade_, 3);
    EXPECT_EQ(recorder.ImageRecorder(), nullptr);
    EXPECT_EQ(recorder.Transport()->Writers().size(), 2u);
}

// Starting on TEXT WRITER, a new transport with no writers is tried and dropped. The outcome is
// TransportKept with a problem starting with the no-writer text. The old transport, driver,
// selection, image recorder, recorder list and device pane all stay as they were.
TEST_F(RecorderOptionsTest, ATransportThatFindsNoWriterLeavesTheOldOneInPlace)
{
    settings_.recorder = 1;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    transport::ScsiTransport* transport = recorder.Transport();
    const auto driver = recorder.Driver();
    const auto recorders = view_.recorders;
    const auto devicePane = view_.panes[0];

    const app::Settings before = settings_;
    settings_.useAspiManager = 1;
    settings_.imageRecorder = 0;
    const auto change = recorder.ApplyOptions(before, settings_);
    EXPECT_EQ(change.outcome, RecorderChange::Outcome::TransportKept);
    EXPECT_EQ(change.problem.rfind("No CD-Writer is Found", 0), 0u) << change.problem;
    EXPECT_EQ(transportsMade_, 2) << "the new transport was tried";
    EXPECT_EQ(recorder.Transport(), transport);
    EXPECT_EQ(recorder.Driver(), driver);
    EXPECT_EQ(transport->SelectedIndex(), 1);
    ASSERT_NE(recorder.ImageRecorder(), nullptr);
    EXPECT_EQ(view_.recorders, recorders);
    EXPECT_EQ(view_.panes[0], devicePane);
}

// After Setup, opening sr1 starts failing with ENOENT. Asking for it returns WriterNotReady and a
// message starting with its display name in the unusable-writer text. The caller's recorder
// setting is put back to 0, and the old selection and Raw choice stay.
TEST_F(RecorderOptionsTest, AWriterThatVanishedIsReportedAndTheOldOneStays)
{
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    FakeNode& gone = kernel_.Node("/dev/sr1");
    gone.mayRead = false;
    gone.mayWrite = false;
    gone.openError = ENOENT;

    const app::Settings before = settings_;
    settings_.recorder = 1;
    EXPECT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::WriterNotReady);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].rfind(app::LangFormat(app::kTextWriterUnusable, {"MAKER   TEXT WRITER     (0:1:0)"}), 0), 0u)
        << presenter_.shown[0];
    EXPECT_EQ(settings_.recorder, 0);
    EXPECT_EQ(recorder.Transport()->SelectedIndex(), 0);
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Raw, false}));
}

// After Setup, sr0's ioctls fail. ReadToc must report failure and zero the whole buffer, which was
// filled with 0xEE first so that leftover bytes would show. Choosing the driver again then gets no
// feature answer, so mode 1 gives Mmc without CD-Text.
TEST_F(RecorderOptionsTest, ADriveThatVanishesAfterEnumerationFailsItsCommandsWithoutHarm)
{
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    kernel_.Node("/dev/sr0").responder = [](const std::vector<std::uint8_t>&) {
        drive::test::Reply reply;
        reply.ioctlFails = true;
        return reply;
    };
    std::array<std::uint8_t, transport::kTocBufferLength> toc{};
    toc.fill(0xEE);
    EXPECT_FALSE(recorder.Transport()->ReadToc(toc, false));
    EXPECT_TRUE(std::ranges::all_of(toc, [](std::uint8_t byte) { return byte == 0; }));
    const app::Settings before = settings_;
    settings_.driver = 1;
    recorder.ApplyOptions(before, settings_);
    EXPECT_EQ(*recorder.Chosen(), (ChosenDriver{DriverKind::Mmc, false})) << "no feature list: no CD-Text";
}

// One second of silence burnt with a cue sheet: the image recorder's
// finished image, or nothing.
std::optional<std::filesystem::path> BurnOneSecond(transport::ScsiTransport& transport, EmulatedDrive& imageRecorder)
{
    const std::vector<std::uint8_t> cueSheet{
        0x01, 0x00, 0, 0x01, 0, 0, 0, 0,  // lead-in
        0x01, 0x01, 0, 0x00, 0, 0, 0, 0,  // track 1, INDEX 00 at 00:00:00
        0x01, 0x01, 1, 0x00, 0, 0, 2, 0,  // INDEX 01 at 00:02:00
        0x01, 0xAA, 1, 0x01, 0, 0, 3, 0,  // lead-out at 00:03:00
    };
    // One zero-filled buffer of 25 CD-DA sectors, reused for every write.
    const std::vector<std::uint8_t> silence(25 * transport::kCdDaSectorBytes);
    bool written =
        mmc::SetWriteParameters(transport, mmc::WriteParameters{}) && mmc::SendCueSheet(transport, cueSheet).Good();
    // Starts at LBA -150, the sectors before 0, and steps by 25: -150, -125 and so on up to 50.
    // That is nine writes, 225 sectors, ending at sector 74. The loop also tests written, so the
    // first failed write ends it.
    for (std::int32_t lba = -150; lba < 75 && written; lba += 25) {
        written = mmc::Write10(transport, lba, 25, silence).Good();
    }
    // The || chain runs left to right, so SynchronizeCache is not sent after a failed write, and
    // LastImage is checked only after a good flush.
    if (!written || !mmc::SynchronizeCache(transport).Good() || !imageRecorder.LastImage()) {
        return std::nullopt;
    }
    mmc::Eject(transport);
    return imageRecorder.LastImage()->bin;
}

// Index 2 is the image recorder, after the two kernel writers. The first image lands in the folder
// from the settings. Changing only imageFolder gives Unchanged and makes no new transport, yet the
// next burn lands in the new folder.
TEST_F(RecorderOptionsTest, TheImageRecorderWritesIntoTheImageFolderOfTheSettings)
{
    settings_.recorder = 2;
    Recorder recorder(Services());
    ASSERT_TRUE(recorder.Setup(settings_));
    ASSERT_TRUE(IsImageRecorder(*recorder.Transport()->SelectedRecord()));
    const auto first = BurnOneSecond(*recorder.Transport(), *recorder.ImageRecorder());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent_path(), images_.Path());

    const app::Settings before = settings_;
    TempFolder elsewhere;
    settings_.imageFolder = elsewhere.Path();
    EXPECT_EQ(recorder.ApplyOptions(before, settings_).outcome, RecorderChange::Outcome::Unchanged);
    EXPECT_EQ(transportsMade_, 1) << "a new image folder needs no new transport";
    const auto second = BurnOneSecond(*recorder.Transport(), *recorder.ImageRecorder());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->parent_path(), elsewhere.Path());
}

}  // namespace
}  // namespace velomar::drive::discovery

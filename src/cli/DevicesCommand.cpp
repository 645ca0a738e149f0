// velomar-cli devices: every drive found, as the recorder and the import side
// see them.
#include "app/TextIds.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/Json.h"
#include "cli/Session.h"

#include "app/Texts.h"
#include "app/Settings.h"
#include "drive/emulated/DriveProfile.h"
#include "drive/mmc/DriveAbilities.h"
#include "drive/mmc/MasteringFeature.h"
#include "drive/discovery/ChosenDriver.h"
#include "drive/discovery/DisplayName.h"
#include "drive/discovery/DriveTransport.h"
#include "drive/discovery/RecorderModels.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

// Passed to ChooseDriver as the driver setting, so the listing shows what Auto Detect would choose
// rather than what the settings hold.
constexpr int kAutoDetect = 0;

using drive::transport::DeviceRecord;

// number is the drive's index in AllDevices, the same number --device takes; the writer fields
// stay empty or false for drives that cannot write.
struct DriveLine {
    std::size_t number = 0;
    DeviceRecord record;
    bool imageRecorder = false;
    std::string driver;  // what Auto Detect makes for a writer, else empty
    bool cdText = false;
    std::vector<std::int64_t> writeSpeeds;  // kB/s, as the writer lists them
};

// Formats host adapter, target and LUN as "1:0:0"; the image recorder has no such address and
// shows "-".
std::string AddressText(const DriveLine& line)
{
    if (line.imageRecorder) {
        return "-";
    }
    return std::to_string(line.record.hostAdapter) + ":" + std::to_string(line.record.target) + ":" +
           std::to_string(line.record.lun);
}

// Asks each writer for its feature list, which needs it selected.
std::vector<DriveLine> DescribeDrives(drive::transport::ScsiTransport& transport,
                                      const drive::discovery::RecorderModels& models)
{
    // Each drive is examined in enumeration order, so line.number matches the index of its record.
    std::vector<DriveLine> lines;
    const auto& all = transport.AllDevices();
    for (std::size_t i = 0; i < all.size(); ++i) {
        DriveLine line{i, all[i], drive::discovery::IsImageRecorder(all[i]), {}, false, {}};
        if (line.record.writer) {
            // When the writer cannot be selected, ChooseDriver gets no mastering feature and
            // decides from the product name and the loaded models alone.
            const auto feature = transport.Select(static_cast<int>(i))
                                     ? drive::mmc::ReadMasteringFeature(transport)
                                     : std::optional<drive::mmc::MasteringFeature>();
            const auto chosen = drive::discovery::ChooseDriver(kAutoDetect, line.record.product, models, feature);
            line.driver = drive::discovery::WriterModeName(chosen.kind);
            line.cdText = chosen.cdText;
            // Speeds are widened to 64 bits so the JSON writer can take them as one span.
            for (const std::uint16_t speed : drive::mmc::ReadWriteSpeeds(transport)) {
                line.writeSpeeds.push_back(speed);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// "48x (8467 kB/s), 40x (7056 kB/s)", or what a writer without a list gets.
std::string SpeedsText(const std::vector<std::int64_t>& speeds)
{
    if (speeds.empty()) {
        return "not listed by the drive";
    }
    std::string text;
    for (const std::int64_t speed : speeds) {
        text += (text.empty() ? "" : ", ") + drive::mmc::SpeedMultipleName(static_cast<int>(speed)) + " (" +
                std::to_string(speed) + " kB/s)";
    }
    return text;
}

void PrintText(const DriveLine& line)
{
    using drive::discovery::WithoutTrailingBlanks;
    const DeviceRecord& record = line.record;
    // A record that reports itself empty is headed by its path, since no short name can be built
    // for it.
    std::printf("Drive %zu%s: %s\n", line.number, record.writer ? " (writer)" : "",
                record.Empty() ? record.path.c_str() : drive::discovery::ShortName(record).c_str());
    std::printf("  Vendor:    %s\n", WithoutTrailingBlanks(record.vendor).c_str());
    std::printf("  Product:   %s\n", WithoutTrailingBlanks(record.product).c_str());
    std::printf("  Revision:  %s\n", WithoutTrailingBlanks(record.revision).c_str());
    std::printf("  Address:   %s\n", AddressText(line).c_str());
    std::printf("  Path:      %s\n", record.path.c_str());
    std::printf("  Writer:    %s\n", record.writer ? "yes" : "no");
    if (record.writer) {
        std::printf("  Driver:    %s\n", line.driver.c_str());
        std::printf("  CD-Text:   %s\n", line.cdText ? "yes" : "no");
        std::printf("  Speeds:    %s\n", SpeedsText(line.writeSpeeds).c_str());
    }
    if (!record.problem.empty()) {
        std::printf("  Problem:   %s\n", record.problem.c_str());
    }
}

void PrintJson(const DriveLine& line)
{
    using drive::discovery::WithoutTrailingBlanks;
    JsonObject object;
    // Every field is written for every drive, so a non-writer carries an empty driver, false
    // cdText and an empty writeSpeeds array; one object is printed per line.
    object.Field("number", static_cast<std::int64_t>(line.number))
        .Field("vendor", WithoutTrailingBlanks(line.record.vendor))
        .Field("product", WithoutTrailingBlanks(line.record.product))
        .Field("revision", WithoutTrailingBlanks(line.record.revision))
        .Field("address", AddressText(line))
        .Field("path", line.record.path)
        .Field("writer", line.record.writer)
        .Field("imageRecorder", line.imageRecorder)
        .Field("driver", line.driver)
        .Field("cdText", line.cdText)
        .Field("writeSpeeds", std::span<const std::int64_t>(line.writeSpeeds))
        .Field("problem", line.record.problem);
    std::printf("%s\n", object.Text().c_str());
}

// One line a profile of the image recorder: its name, what it plays, where
// its figures come from.
int PrintDriveProfiles()
{
    // Tab-separated columns, one profile per line, in the order ProfileDescriptions gives.
    for (const auto& entry : drive::emulated::ProfileDescriptions()) {
        std::printf("%s\t%s\t%s\n", std::string(entry.name).c_str(), std::string(entry.plays).c_str(),
                    std::string(entry.source).c_str());
    }
    return kExitSuccess;
}

// valid turns false on the first argument not understood, and parsing stops there.
struct DevicesArguments {
    bool json = false;
    bool profiles = false;
    std::optional<std::string> profile;
    bool valid = true;
};

// --drive-profile needs a following value and a later one replaces an earlier one;
// --drive-profiles may not be combined with --json or --drive-profile. Example: "--json
// --drive-profiles" is invalid, "--json --drive-profile X" is valid.
DevicesArguments ReadDevicesArguments(std::span<const std::string_view> args)
{
    DevicesArguments read;
    for (std::size_t i = 0; i < args.size() && read.valid; ++i) {
        if (args[i] == "--json") {
            read.json = true;
        } else if (args[i] == "--drive-profiles") {
            read.profiles = true;
        } else if (args[i] == "--drive-profile" && i + 1 < args.size()) {
            read.profile = std::string(args[++i]);
        } else {
            read.valid = false;
        }
    }
    read.valid = read.valid && !(read.profiles && (read.json || read.profile));
    return read;
}

int RunDevices(std::span<const std::string_view> args)
{
    const DevicesArguments read = ReadDevicesArguments(args);
    if (!read.valid) {
        return UsageError("usage: velomar-cli devices [--json] [--drive-profile NAME] | devices --drive-profiles");
    }
    // Listing the profiles needs no session and no drive enumeration, so it returns before either
    // starts.
    if (read.profiles) {
        return PrintDriveProfiles();
    }
    // The profile name is checked before any drive is enumerated, so a misspelt name fails fast
    // with the list of valid names.
    if (read.profile && !drive::emulated::ProfileNamed(*read.profile)) {
        return UsageError("--drive-profile takes " + drive::emulated::ProfileNames());
    }
    const auto session = StartSession();
    std::vector<std::string> problems;
    // Problems loading the recorder models are printed but do not stop the listing.
    const auto models = drive::discovery::LoadRecorderModels(session.paths, problems);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    // A copy, so the profile override affects only this listing and not the session's settings.
    app::Settings settings = session.settings;
    if (read.profile) {
        settings.imageRecorderProfile = *read.profile;
    }
    const ListedDrives listed = ListDrives(settings);
    const auto lines = DescribeDrives(*listed.transport, models);
    // No drive at all, not even the image recorder, makes the command fail.
    if (lines.empty()) {
        std::fprintf(stderr, "%s\n", app::LangString(app::kTextNoDrive).c_str());
        return kExitFailure;
    }
    for (const DriveLine& line : lines) {
        // Both branches return void, which the conditional operator allows.
        read.json ? PrintJson(line) : PrintText(line);
    }
    return kExitSuccess;
}

const CommandRegistration kDevices{
    "devices",
    "list the CD drives found, writers marked, with the driver Auto Detect chooses and the write speeds they list; "
    "--drive-profiles lists the image recorder's profiles",
    RunDevices};

}  // namespace
}  // namespace velomar::cli

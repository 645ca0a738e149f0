// velomar-cli devices: every drive found, as the recorder and the import side
// see them.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/Json.h"
#include "cli/Session.h"

#include "app/Texts.h"
#include "drive/MasteringFeature.h"
#include "drive/discovery/ChosenDriver.h"
#include "drive/discovery/DisplayName.h"
#include "drive/discovery/DriveTransport.h"
#include "drive/discovery/RecorderModels.h"

#include <cstdio>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

constexpr int kMessageNoDrive = 432;
constexpr int kAutoDetect = 0;

using drive::DeviceRecord;

struct DriveLine {
    std::size_t number = 0;
    DeviceRecord record;
    bool imageRecorder = false;
    std::string driver;  // what Auto Detect makes for a writer, else empty
    bool cdText = false;
};

std::string AddressText(const DriveLine& line)
{
    if (line.imageRecorder) {
        return "-";
    }
    return std::to_string(line.record.hostAdapter) + ":" + std::to_string(line.record.target) + ":" +
           std::to_string(line.record.lun);
}

// Asks each writer for its feature list, which needs it selected.
std::vector<DriveLine> DescribeDrives(drive::ScsiTransport& transport,
                                      const drive::discovery::RecorderModels& models)
{
    std::vector<DriveLine> lines;
    const auto& all = transport.AllDevices();
    for (std::size_t i = 0; i < all.size(); ++i) {
        DriveLine line{i, all[i], drive::discovery::IsImageRecorder(all[i]), {}, false};
        if (line.record.writer) {
            const auto feature = transport.Select(static_cast<int>(i))
                                     ? drive::ReadMasteringFeature(transport)
                                     : std::optional<drive::MasteringFeature>();
            const auto chosen = drive::discovery::ChooseDriver(kAutoDetect, line.record.product, models, feature);
            line.driver = drive::discovery::WriterModeName(chosen.kind);
            line.cdText = chosen.cdText;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void PrintText(const DriveLine& line)
{
    using drive::discovery::WithoutTrailingBlanks;
    const DeviceRecord& record = line.record;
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
    }
    if (!record.problem.empty()) {
        std::printf("  Problem:   %s\n", record.problem.c_str());
    }
}

void PrintJson(const DriveLine& line)
{
    using drive::discovery::WithoutTrailingBlanks;
    JsonObject object;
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
        .Field("problem", line.record.problem);
    std::printf("%s\n", object.Text().c_str());
}

int RunDevices(std::span<const std::string_view> args)
{
    const bool json = args.size() == 1 && args[0] == "--json";
    if (!args.empty() && !json) {
        return UsageError("usage: velomar-cli devices [--json]");
    }
    const auto session = StartSession();
    std::vector<std::string> problems;
    const auto models = drive::discovery::LoadRecorderModels(session.paths, problems);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    const ListedDrives listed = ListDrives(session.settings);
    const auto lines = DescribeDrives(*listed.transport, models);
    if (lines.empty()) {
        std::fprintf(stderr, "%s\n", app::LangString(kMessageNoDrive).c_str());
        return kExitFailure;
    }
    for (const DriveLine& line : lines) {
        json ? PrintJson(line) : PrintText(line);
    }
    return kExitSuccess;
}

const CommandRegistration kDevices{
    "devices", "list the CD drives found, writers marked, with the driver Auto Detect chooses", RunDevices};

}  // namespace
}  // namespace velomar::cli

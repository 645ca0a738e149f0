/*
 * Rebuilds the device report from scratch each time: one numbered section per writer, the current
 * choice and the version. It then copies in every key of the old file's other sections before
 * saving over it. Sections named like the report's own come from the new data only, so stale
 * writer sections vanish. A read-only file is left untouched, and an old file that loads
 * incompletely stops the write, so nothing is saved over content that could not be read.
 */
#include "drive/discovery/DeviceReport.h"

#include <string>

#include "app/Texts.h"
#include "drive/discovery/DisplayName.h"
#include "platform/OutputFile.h"
#include "platform/Profile.h"

namespace velomar::drive::discovery {

namespace {

bool IsReportSection(const std::string& section)
{
    // The prefix includes its blank, so "Device 3" matches but a section named "Devices" does not.
    return section.starts_with("Device ") || section == "Current" || section == "Version";
}

// What the file holds besides the report, section by section.
void CopyOtherSections(const platform::ProfileDocument& from, platform::ProfileDocument& to)
{
    for (const std::string& section : from.Sections()) {
        if (IsReportSection(section)) {
            continue;
        }
        for (const std::string& key : from.Keys(section)) {
            to.Set(section, key, from.String(section, key, ""));
        }
    }
}

}  // namespace

DeviceReportWrite WriteDeviceReport(const std::filesystem::path& file,
                                    const std::vector<transport::DeviceRecord>& writers, int recorder, int driver)
{
    if (platform::IsReadOnlyFile(file)) {
        return DeviceReportWrite::ReadOnly;
    }
    platform::ProfileDocument report = platform::ProfileDocument::Parse("");
    int number = 0;
    for (const transport::DeviceRecord& writer : writers) {
        const std::string section = "Device " + std::to_string(++number);
        report.Set(section, "Vendor", WithoutTrailingBlanks(writer.vendor));
        report.Set(section, "Product", WithoutTrailingBlanks(writer.product));
        report.Set(section, "Revision", WithoutTrailingBlanks(writer.revision));
    }
    // Stored one-based: recorder 0 is written as Device = 1, and driver 2 as Driver = 3.
    report.SetInt("Current", "Device", recorder + 1);
    report.SetInt("Current", "Driver", driver + 1);
    report.Set("Version", "Misc", app::LangString(app::kTextVersion));
    const auto previous = platform::ProfileDocument::Load(file);
    if (!previous.Complete()) {
        return DeviceReportWrite::Failed;
    }
    CopyOtherSections(previous, report);
    return report.Save(file) ? DeviceReportWrite::Written : DeviceReportWrite::Failed;
}

}  // namespace velomar::drive::discovery

/*
 * Builds the update site's addresses from the setting, compares a remote release with the
 * program's own numbers and reads the version file through ProfileDocument.
 */
#include "update/VersionFile.h"

#include "platform/Profile.h"

namespace velomar::update {
namespace {

constexpr std::string_view kSection = "Gerneral";

}  // namespace

std::string SiteAddress(std::string_view setting)
{
    std::string site(setting.empty() ? kUpdateSite : setting);
    // The trailing slash lets the two address builders append their file names directly.
    if (!site.ends_with('/')) {
        site += '/';
    }
    return site;
}

std::string VersionFileAddress(std::string_view site)
{
    return std::string(site) + "version.ini";
}

std::string UpdatePageAddress(std::string_view site)
{
    return std::string(site) + "update.html";
}

bool IsNewer(const RemoteVersion& remote)
{
    return remote.version > kProgramVersion || remote.build > kProgramBuild;
}

std::optional<RemoteVersion> ParseVersionFile(std::string_view text)
{
    const auto file = platform::ProfileDocument::Parse(text);
    // The key is checked first because Int's default of 0 could not tell a missing version from a
    // version of zero.
    if (!file.HasKey(kSection, "version")) {
        return std::nullopt;
    }
    return RemoteVersion{file.Int(kSection, "version", 0), file.Int(kSection, "build", 0)};
}

}  // namespace velomar::update

#pragma once
// The update check's rules: the program's own numbers, the web site's
// addresses, the version file's contents and when a release counts as newer.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velomar::update {

// Version 4.02, build 218.
inline constexpr int kProgramVersion = 402;
inline constexpr int kProgramBuild = 218;

// The update web site; the setting "UpdateSite" (section "Misc") stands in
// for it, so tests and mirrors can point the check elsewhere.
inline constexpr std::string_view kUpdateSite = "https://www.velomar.org/";

// A version file is a few lines; anything larger is not one.
inline constexpr std::size_t kLargestVersionFile = 64 * 1024;

// The site to ask: the setting when given, else kUpdateSite; ending in '/'.
std::string SiteAddress(std::string_view setting);
std::string VersionFileAddress(std::string_view site);
std::string UpdatePageAddress(std::string_view site);

struct RemoteVersion {
    int version = 0;  // the version times 100
    int build = 0;
};

// Newer when either number is greater than the program's own.
bool IsNewer(const RemoteVersion& remote);

// The numbers of section "Gerneral" (spelled so on the site), keys "version"
// and "build" (a missing build reads as 0). A text without the version key
// in that section is no version file (a captive portal's page, say): nothing.
std::optional<RemoteVersion> ParseVersionFile(std::string_view text);

}  // namespace velomar::update

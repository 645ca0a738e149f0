/*
 * Turns one playlist entry into a file path. Web and FTP addresses are skipped, and file URLs
 * become their percent-decoded path. Drive-letter paths are kept as they are. Entries with only
 * backslashes get '/' separators, rooted entries stay rooted, and relative ones are joined to the
 * playlist's folder.
 */
#include "layout/playlist/PlaylistEntryResolve.h"

#include <algorithm>
#include <array>

namespace velomar::layout::playlist {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::array<std::string_view, 3> kSkippedSchemes = {"http://", "https://", "ftp://"};

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "%XX" becomes the byte; a '%' not followed by two hex digits stays.
std::string PercentDecoded(std::string_view text)
{
    // "a%20b" gives "a b"; "%4" at the end and "%zz" stay as written. A "%00" yields a NUL byte,
    // which ResolveEntry refuses.
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && HexValue(text[at + 1]) >= 0 &&
            HexValue(text[at + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

bool IsSkippedAddress(std::string_view entry)
{
    return std::any_of(kSkippedSchemes.begin(), kSkippedSchemes.end(),
                       [entry](std::string_view scheme) { return entry.starts_with(scheme); });
}

bool HasDriveLetter(std::string_view entry)
{
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Needs a separator after the colon: "C:/a" and "C:\a" count, "C:" and "C:a" do not.
    return entry.size() >= 3 && isLetter(entry[0]) && entry[1] == ':' &&
           (entry[2] == '\\' || entry[2] == '/');
}

// An entry without a single '/' was written with Windows separators; one
// with '/' is a path of this system, where '\' is an ordinary character.
std::string WithNativeSeparators(std::string_view entry)
{
    std::string path(entry);
    // "\music\a.mp3" becomes "/music/a.mp3" and so stays rooted.
    if (path.find('/') == std::string::npos) {
        std::replace(path.begin(), path.end(), '\\', '/');
    }
    return path;
}

}  // namespace

std::string FileUrlToPath(std::string_view entry)
{
    if (!entry.starts_with(kFileScheme)) {
        return std::string(entry);
    }
    auto rest = entry.substr(kFileScheme.size());
    // "file://host/path": the path starts at the first '/' ("localhost" and
    // an empty host both name this machine).
    const auto pathStart = rest.find('/');
    rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    auto path = PercentDecoded(rest);
    // "file:///C:/music/a.mp3" names a Windows drive.
    if (HasDriveLetter(std::string_view(path).substr(std::min<std::size_t>(1, path.size())))) {
        path.erase(0, 1);
    }
    return path;
}

std::optional<std::filesystem::path> ResolveEntry(std::string_view entry,
                                                  const std::filesystem::path& playlist)
{
    if (entry.empty() || IsSkippedAddress(entry)) {
        return std::nullopt;
    }
    const auto text = FileUrlToPath(entry);
    // An empty path or one holding a NUL byte is skipped.
    if (text.empty() || text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    if (HasDriveLetter(text)) {
        return std::filesystem::path(text);
    }
    const auto path = WithNativeSeparators(text);
    if (path.starts_with('/')) {
        return std::filesystem::path(path);
    }
    std::error_code error;
    auto fullPlaylist = std::filesystem::absolute(playlist, error);
    if (error) {
        // If the absolute path cannot be formed, the playlist path is used as given, so the result
        // may stay relative to the working folder.
        fullPlaylist = playlist;
    }
    return fullPlaylist.parent_path() / path;
}

}  // namespace velomar::layout::playlist

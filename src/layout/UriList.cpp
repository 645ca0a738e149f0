/*
 * Extracts local file paths from a text/uri-list. The list is split into lines, and each line is
 * trimmed and skipped when it is blank or a comment. Each remaining line is parsed as a file URI,
 * and its path is percent-decoded into raw bytes. A line that is not a usable local file URI is
 * dropped without failing the rest of the list.
 */
#include "layout/UriList.h"

#include <optional>
#include <string>

namespace velomar::layout {
namespace {

std::optional<int> HexValue(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return std::nullopt;
}

// Nothing when an escape is broken or decodes to a NUL byte, which no path
// can hold.
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string bytes;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            bytes += text[index];
            continue;
        }
        // An escape needs two characters after the '%'. For "a%4" the index is 1, and 1 + 2 = 3
        // equals the size, so the whole text is rejected.
        if (index + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto high = HexValue(text[index + 1]);
        const auto low = HexValue(text[index + 2]);
        if (!high || !low || (*high == 0 && *low == 0)) {
            return std::nullopt;
        }
        // The two digits form one byte: "%20" becomes 2 * 16 + 0 = 32, a space. The index then
        // skips past both digits.
        bytes += static_cast<char>(*high * 16 + *low);
        index += 2;
    }
    return bytes;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        const char c = text[index];
        // Only the text is folded to lower case, so every prefix passed in must already be lower
        // case.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[index]) {
            return false;
        }
    }
    return true;
}

// The path of a local "file:" URI: "file:///p", "file://localhost/p" or "file:/p".
std::optional<std::filesystem::path> LocalPathOf(std::string_view uri)
{
    if (!StartsWithNoCase(uri, "file:")) {
        return std::nullopt;
    }
    auto rest = uri.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const auto host = rest.substr(0, slash);
        if (!host.empty() && !StartsWithNoCase(host, "localhost")) {
            return std::nullopt;
        }
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) {
        return std::nullopt;
    }
    // The query or fragment is cut off before decoding, so an escaped "%3F" stays part of the file
    // name.
    const auto query = rest.find_first_of("?#");
    auto decoded = PercentDecoded(rest.substr(0, query));
    if (!decoded) {
        return std::nullopt;
    }
    return std::filesystem::path(*decoded);
}

}  // namespace

std::vector<std::filesystem::path> LocalPathsOfUriList(std::string_view uriList)
{
    std::vector<std::filesystem::path> paths;
    while (!uriList.empty()) {
        const auto end = uriList.find('\n');
        auto line = uriList.substr(0, end);
        uriList = end == std::string_view::npos ? std::string_view{} : uriList.substr(end + 1);
        // Trailing CRs are removed, so a list with CRLF line ends parses the same as one with LF
        // ends.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (auto path = LocalPathOf(line)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

}  // namespace velomar::layout

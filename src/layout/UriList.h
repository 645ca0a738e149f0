#pragma once
// Files dropped from a file manager arrive as a text/uri-list: one URI a
// line, '#' lines being comments. Only local files ("file:" URIs on this
// host) can be added. Percent escapes are decoded to bytes, so a file name
// that is not valid UTF-8 arrives as the very bytes the file system holds.
#include <filesystem>
#include <string_view>
#include <vector>

namespace velomar::layout {

// The local paths of the list, in its order; other URIs are passed over.
std::vector<std::filesystem::path> LocalPathsOfUriList(std::string_view uriList);

}  // namespace velomar::layout

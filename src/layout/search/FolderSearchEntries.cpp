/*
 * Reads one folder's entries, sorts them by name and describes each through stat, which follows
 * symbolic links, giving its kind, size and device and inode identity. IdentityOf reuses that
 * description for a single path and gives an identity only for a folder.
 */
#include "layout/search/FolderSearchEntries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace velomar::layout::search {

namespace {

int CompareIgnoringCase(const std::string& left, const std::string& right)
{
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const auto count = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Example: 'b' against 'C' compares 'b' with 'c', a difference of -1, so "b.mp3" sorts
        // first.
        const int difference = lower(left[i]) - lower(right[i]);
        if (difference != 0) {
            return difference;
        }
    }
    // When one name is a prefix of the other, the shorter comes first: "a" before "a1".
    return left.size() < right.size() ? -1 : (left.size() > right.size() ? 1 : 0);
}

EntryKind KindOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::Folder;
    }
    return S_ISREG(status.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

FolderEntry DescribeEntry(const std::filesystem::path& path)
{
    FolderEntry entry{path, EntryKind::Other, 0, {}};
    struct stat status {};
    // A failed stat, such as on a broken link, leaves kind Other, size 0 and a zero identity.
    if (::stat(path.c_str(), &status) != 0) {
        return entry;
    }
    entry.kind = KindOf(status);
    entry.size = static_cast<std::uintmax_t>(status.st_size);
    entry.identity =
        FolderIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return entry;
}

}  // namespace

bool ComesBeforeByName(const std::string& left, const std::string& right)
{
    const int byCase = CompareIgnoringCase(left, right);
    // Names equal but for case fall back to byte order, so "A" comes before "a" and no two
    // distinct names compare equal.
    return byCase != 0 ? byCase < 0 : left < right;
}

std::vector<FolderEntry> ReadFolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> names;
    std::error_code error;
    // An error while opening or advancing ends the listing; names read before it are kept.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path());
    }
    std::ranges::sort(names, [](const auto& left, const auto& right) {
        // The paths are sorted before any stat, so entries are described in name order.
        return ComesBeforeByName(left.filename().string(), right.filename().string());
    });
    std::vector<FolderEntry> entries;
    entries.reserve(names.size());
    for (const auto& name : names) {
        entries.push_back(DescribeEntry(name));
    }
    return entries;
}

std::optional<FolderIdentity> IdentityOf(const std::filesystem::path& folder)
{
    const auto entry = DescribeEntry(folder);
    if (entry.kind != EntryKind::Folder) {
        return std::nullopt;
    }
    return entry.identity;
}

}  // namespace velomar::layout::search

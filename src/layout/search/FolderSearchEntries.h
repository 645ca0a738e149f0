#pragma once
// The entries of one folder as the search and the listing take them: in name
// order (the system lists them in no order, and an album would arrive
// shuffled), with symbolic links seen as what they name.
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velomar::layout::search {

enum class EntryKind { Folder, RegularFile, Other };

// What tells two names of one folder apart from two folders: the same device
// and inode are the same folder, however it was reached.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FolderIdentity&) const = default;
};

struct FolderEntry {
    std::filesystem::path path;
    // A link counts as what it names; a broken link, a FIFO, a socket or a
    // device as Other.
    EntryKind kind = EntryKind::Other;
    std::uintmax_t size = 0;
    FolderIdentity identity;
};

// Names compared without regard to ASCII case, then byte by byte, so that
// "b.mp3" comes before "C.mp3" and the order is still total.
bool ComesBeforeByName(const std::string& left, const std::string& right);

// Every entry of `folder` but "." and "..", in name order; what cannot be
// read is left out (an unreadable folder has no entries).
std::vector<FolderEntry> ReadFolderEntries(const std::filesystem::path& folder);

// The identity of the folder a path names, links resolved; none when it
// cannot be read.
std::optional<FolderIdentity> IdentityOf(const std::filesystem::path& folder);

}  // namespace velomar::layout::search

#include "import/extract/ExtractFolder.h"

#include <sys/statvfs.h>

#include <climits>
#include <cstdio>
#include <system_error>

namespace velomar::import {

std::filesystem::path DiscFolder(const std::filesystem::path& tempFolder, std::uint32_t discKey)
{
    char name[16];
    std::snprintf(name, sizeof name, "DISC#%X", discKey);
    return tempFolder / name;
}

std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& folder)
{
    // The system takes no longer path, and walking up one that is far longer
    // costs time in the square of its length.
    if (folder.native().size() >= PATH_MAX) {
        return std::nullopt;
    }
    std::filesystem::path existing = folder.empty() ? std::filesystem::path(".") : folder;
    std::error_code error;
    while (!std::filesystem::exists(existing, error) && existing.has_parent_path() &&
           existing.parent_path() != existing) {
        existing = existing.parent_path();
    }
    struct statvfs stats {};
    if (::statvfs(existing.c_str(), &stats) != 0) {
        return std::nullopt;
    }
    return std::uint64_t{stats.f_bavail} * stats.f_frsize;
}

}  // namespace velomar::import

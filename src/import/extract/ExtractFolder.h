#pragma once
// Where extraction puts a disc's WAV files, and whether they fit there.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace velomar::import {

// The disc's own folder under the temporary folder: "DISC#" and the local
// disc key in upper-case hexadecimal without leading zeros.
std::filesystem::path DiscFolder(const std::filesystem::path& tempFolder, std::uint32_t discKey);

// Bytes available to this user on the file system that holds `folder` (or,
// while it does not exist yet, its nearest existing parent); nothing when
// the system cannot say.
std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& folder);

}  // namespace velomar::import

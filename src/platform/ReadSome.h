#pragma once
// One read(2) into a buffer, begun again when a signal interrupts it.
#include <cstddef>
#include <optional>
#include <span>

namespace velomar::platform {

// The bytes read: 0 at the end of the file, nullopt on a read error.
std::optional<std::size_t> ReadSome(int fd, std::span<char> buffer);

}  // namespace velomar::platform

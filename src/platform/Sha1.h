#pragma once
// SHA-1 of a byte string (FIPS 180-4): what MusicBrainz disc ids are made of.
#include <array>
#include <cstdint>
#include <string_view>

namespace velomar::platform {

std::array<std::uint8_t, 20> Sha1(std::string_view bytes);

}  // namespace velomar::platform

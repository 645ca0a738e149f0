#pragma once
// The tests' own CD-Text reader: checks each pack's CRC, takes each block's
// character code and language from its size information, and splits the
// texts of block 0 at their terminators (one zero byte, or two in packs
// flagged double-byte), decoding Shift-JIS with the C library's iconv and
// ISO 8859-1 by hand, so that it shares nothing with the program's ICU path.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velomar::test {

struct PackReading {
    std::map<int, std::uint8_t> characterCodes;
    std::map<int, std::uint8_t> languages;
    std::map<std::pair<std::uint8_t, int>, std::string> texts;  // (type, track) of block 0, in UTF-8
    bool crcsHold = true;
    bool doubleByteFlags = true;  // set on exactly the title and name packs of MS-JIS blocks
};

PackReading ReadPacks(std::span<const std::array<std::uint8_t, 18>> packs);

// A `.cdt` file: the bare packs.
PackReading ReadPackFile(const std::string& bytes);

// The text, or "(none)".
std::string TextOf(const PackReading& read, std::uint8_t type, int track);

}  // namespace velomar::test

#pragma once
// CD-Text character code 0 is ISO 8859-1: one byte per character, the
// first 256 code points of Unicode. Texts arrive as UTF-8.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velomar::disc {

inline constexpr std::uint8_t kReplacementCharacter = '?';

struct Latin1Text {
    std::vector<std::uint8_t> bytes;  // without a closing zero
    std::size_t replaced = 0;         // characters that had no ISO 8859-1 form
};

// Characters beyond U+00FF, U+0000 (which would end the text early) and
// bytes that are not UTF-8 each become one question mark.
Latin1Text ToLatin1(std::string_view utf8);

}  // namespace velomar::disc

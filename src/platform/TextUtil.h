#pragma once
// Small text helpers shared by every subsystem: UTF-8 aware cutting and
// comparisons without regard to (ASCII) case.
#include <cstddef>
#include <string>
#include <string_view>

namespace velomar::platform {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that does not end
// inside a UTF-8 character.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

// Limit of the classic 260-byte text fields: 259 bytes, cut at a character.
inline constexpr std::size_t kTextFieldLimit = 259;

}  // namespace velomar::platform

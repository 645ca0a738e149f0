#pragma once
// Text from outside whose encoding is not declared (a CDDB reply, a CUE
// sheet): UTF-8 when it is well-formed UTF-8, else ISO 8859-1, as older
// servers and rippers wrote.
#include <string>
#include <string_view>

namespace velomar::platform {

// Shortest forms only; no surrogates, nothing past U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

// The text as UTF-8: kept when it is UTF-8 already, else read as ISO 8859-1.
std::string Utf8OrLatin1(std::string_view text);

}  // namespace velomar::platform

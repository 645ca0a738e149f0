#pragma once
// Small text steps the CDDB parsers and bodies share.
#include <cstddef>
#include <string>
#include <string_view>

namespace velomar::import::cddb {

bool IsBlank(char c);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);
// The text cut to at most limit bytes at a character boundary.
std::string Limited(std::string_view text, std::size_t limit);
// A reply as UTF-8: kept when it is UTF-8 already (as protocol level 6
// sends), else read as ISO 8859-1 (a server that answers at a lower level).
std::string Utf8Reply(std::string_view reply);

}  // namespace velomar::import::cddb

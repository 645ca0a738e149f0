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

}  // namespace velomar::import::cddb

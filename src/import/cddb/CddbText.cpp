/*
 * Blank trimming and byte-limited copies, shared by the CDDB parsers.
 */
#include "import/cddb/CddbText.h"

#include "platform/TextUtil.h"

namespace velomar::import::cddb {

bool IsBlank(char c)
{
    // Counts the vertical tab and the form feed as blanks, along with spaces, tabs and line
    // endings.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text)
{
    // Trims the left side first, so a text of only blanks ends up empty.
    return TrimRight(TrimLeft(text));
}

std::string Limited(std::string_view text, std::size_t limit)
{
    return std::string(platform::CutUtf8(text, limit));
}

}  // namespace velomar::import::cddb

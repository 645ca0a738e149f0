#include "import/cddb/CddbBodies.h"

#include "import/cddb/CddbText.h"

#include <cstdio>

namespace velomar::import::cddb {

namespace {

// Level 6 is the one whose replies are in UTF-8; servers today ask for it.
constexpr std::string_view kProtocolLevel = "&proto=6";

// At signs and blanks become "+", the form encoding's space: the hello then
// reads as four words (user, host, program, version).
std::string PlusForBlanksAndAts(std::string text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '@' || text[i] == ' ') {
            text[i] = '+';
        }
    }
    return text;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// A word copied from the server's reply into the form: anything that could
// end the field or the line is escaped (a real category or disc id never has
// such a character, so it goes out unchanged).
std::string FormEscaped(std::string_view word)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

std::string_view NextWord(std::string_view& text)
{
    text = TrimLeft(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    const auto word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

}  // namespace

std::string BuildQueryBody(const CddbDiscId& disc, std::string_view email, std::string_view client)
{
    char number[32];
    std::snprintf(number, sizeof number, "%08x", disc.id);
    std::string body = "cmd=cddb+query+";
    body += number;
    body += '+' + std::to_string(disc.trackCount) + '+';
    for (const auto offset : disc.frameOffsets) {
        body += std::to_string(offset) + '+';
    }
    body += std::to_string(disc.totalSeconds) + "&hello=";
    body += email;
    body += ' ';
    body += client;
    body += kProtocolLevel;
    return PlusForBlanksAndAts(std::move(body), 1);
}

std::optional<std::string> BuildReadBody(std::string_view matchLine, std::string_view email,
                                         std::string_view client)
{
    const auto category = NextWord(matchLine);
    const auto discId = NextWord(matchLine);
    if (category.empty() || discId.empty()) {
        return std::nullopt;
    }
    std::string body = "cmd=cddb+read+" + FormEscaped(category) + '+' + FormEscaped(discId) + "&hello=";
    body += PlusForBlanksAndAts(std::string(email), 0) + '+' + PlusForBlanksAndAts(std::string(client), 0);
    body += kProtocolLevel;
    body += "\r\n";
    return body;
}

}  // namespace velomar::import::cddb

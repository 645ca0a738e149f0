/*
 * Checks text for well-formed UTF-8 one sequence at a time. When any sequence fails, every byte is
 * re-encoded as ISO 8859-1, so the result is wholly one encoding or the other, never mixed.
 */
#include "platform/Utf8Text.h"

#include <cstddef>

namespace velomar::platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start, or 0.
std::size_t SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    // Leads C0 and C1 and anything above F4 give 0, since they can only start overlong or
    // out-of-range forms.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4                     ? 4
                                                                                  : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
    const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text)
{
    while (!text.empty()) {
        // SequenceLength reads text[0], which the loop's empty check keeps valid.
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string Utf8OrLatin1(std::string_view text)
{
    if (IsWellFormedUtf8(text)) {
        return std::string(text);
    }
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // A byte at or above 0x80 becomes two bytes; for example, E9 gives C3 A9. Reserving
            // twice the size covers text made only of such bytes.
            utf8 += static_cast<char>(0xC0 | byte >> 6);
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

}  // namespace velomar::platform

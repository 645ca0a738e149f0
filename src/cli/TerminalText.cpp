/*
 * Filters terminal-bound text one UTF-8 character at a time: CharacterLength decides how many
 * bytes form a character, so a C1 control is recognised both as a lone byte and in its two-byte
 * UTF-8 form.
 */
#include "cli/TerminalText.h"

namespace velomar::cli {
namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0U) == 0x80U;
}

// The length of the UTF-8 character at `at` as its lead byte says, when the
// bytes behind it continue it; 1 otherwise.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // 0xC0, 0xC1 and leads above 0xF4 count as one byte, as does a character cut short by the end
    // or by a non-continuation byte.
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead > 0xF4 || at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 1;
        }
    }
    return length;
}

}  // namespace

std::string Printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = CharacterLength(text, at);
        // From "\x1b[2J" only ESC goes; "[2J" stays as printable text.
        const bool c0 = (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
        const bool c1 = (length == 1 && byte >= 0x80 && byte <= 0x9F) ||
                        (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F);
        if (!c0 && !c1) {
            shown.append(text.substr(at, length));
        }
        at += length;
    }
    return shown;
}

}  // namespace velomar::cli

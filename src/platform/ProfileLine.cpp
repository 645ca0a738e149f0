/*
 * Splits profile lines into sections and key-value pairs, and holds the text rules that reading
 * and writing share. ParseLine trims and classifies a line, and Unquote undoes what EncodeValue
 * adds. CleanName and FoldName give the written and the compared form of a name, both built on
 * BlankLineBreaks and TrimBlanks. CutAtCharacter and ReadLeadingInt bound and read values and give
 * a result for any input.
 */
#include "platform/ProfileLine.h"

#include <algorithm>
#include <limits>

namespace velomar::platform::profile {
namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool IsInMatchingQuotes(std::string_view value)
{
    return value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Length of the UTF-8 sequence that c starts; 0 when c starts none.
std::size_t SequenceLength(char c)
{
    // Leads F0 to F7 count as four bytes and F8 to FF as none; ASCII and continuation bytes give
    // 0, so only a real lead byte can move a cut back.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0u && byte <= 0xF7u) {
        return 4;
    }
    if (byte >= 0xE0u) {
        return byte <= 0xEFu ? 3 : 0;
    }
    if (byte >= 0xC0u) {
        return 2;
    }
    return 0;
}

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

ParsedLine ParseLine(std::string_view line)
{
    const auto text = TrimBlanks(line);
    // A line starting with ';' is a comment, and a '[' line with no ']' is Other; text after ']'
    // is ignored, so "[a] x" names section a.
    if (text.empty() || text.front() == ';') {
        return {};
    }
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        return {LineKind::Section, TrimBlanks(text.substr(1, close - 1)), {}, 0};
    }
    // The key and value are found in the untrimmed line, so valueStart is an offset into line
    // itself, for replacing the value in place. Example: "  k = v" has '=' at 4, and valueStart
    // skips the blank at 5 to end at 6.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const auto key = TrimBlanks(line.substr(0, equals));
    if (key.empty()) {
        return {};
    }
    auto valueStart = equals + 1;
    while (valueStart < line.size() && IsBlank(line[valueStart])) {
        ++valueStart;
    }
    return {LineKind::Key, key, TrimBlanks(line.substr(equals + 1)), valueStart};
}

std::string BlankLineBreaks(std::string_view text)
{
    std::string blanked(text);
    std::replace_if(
        blanked.begin(), blanked.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return blanked;
}

std::string CleanName(std::string_view name)
{
    return std::string(TrimBlanks(BlankLineBreaks(name)));
}

std::string FoldName(std::string_view name)
{
    auto folded = CleanName(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), ToLowerAscii);
    return folded;
}

std::string_view Unquote(std::string_view value)
{
    return IsInMatchingQuotes(value) ? value.substr(1, value.size() - 2) : value;
}

std::string EncodeValue(std::string_view value)
{
    auto encoded = BlankLineBreaks(value);
    // A value with an outer blank, or one such as 'x' that Unquote would strip, gets an outer pair
    // of double quotes, so ParseLine's trim and Unquote give it back unchanged.
    const bool losesBlanks = !encoded.empty() && (IsBlank(encoded.front()) || IsBlank(encoded.back()));
    if (losesBlanks || IsInMatchingQuotes(encoded)) {
        return '"' + encoded + '"';
    }
    return encoded;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    // A character is at most four bytes, so its first byte is at most three
    // bytes before the cut.
    std::size_t first = maxBytes;
    // Example: "aé" is 61 C3 A9. With maxBytes 2, the byte at 2 is a continuation, so first moves
    // to 1. C3 starts a 2-byte sequence that ends past the cut, so the result is "a". When
    // text[maxBytes] is no continuation byte, first stays at maxBytes and the cut stays there.
    for (int step = 0; step < 3 && first > 0 && IsContinuationByte(text[first]); ++step) {
        --first;
    }
    const auto length = SequenceLength(text[first]);
    const bool straddlesCut = first < maxBytes && length > 0 && first + length > maxBytes;
    return text.substr(0, straddlesCut ? first : maxBytes);
}

int ReadLeadingInt(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const long long limit =
        negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Clamping at every digit keeps magnitude*10 well inside long long. Examples:
        // "-99999999999" gives int's minimum, "  +12abc" gives 12, and "x" gives 0.
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), limit);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace velomar::platform::profile

/*
 * Builds single-line JSON text. JsonString turns bytes into a quoted literal: it escapes quotes,
 * backslashes and control bytes, copies valid UTF-8 sequences as they are, and replaces or escapes
 * any other byte. JsonObject gathers "name": value pairs in body_, and Text wraps them in braces.
 * Each Field or PathField call appends one pair, so fields come out in call order and a repeated
 * name is written twice.
 */
#include "cli/Json.h"

#include <cstdio>

namespace velomar::cli {
namespace {

// Length of the valid UTF-8 sequence starting at text[at], or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // C0 and C1 leads could only start overlong forms, so two-byte leads begin at C2. Continuation
    // bytes, ASCII and leads above F4 return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid, so its bytes are each handled alone.
    if (at + length > text.size()) {
        return 0;
    }
    // The second byte rules out overlong forms, UTF-16 surrogates and code
    // points above U+10FFFF, as strict decoders do.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // For example, E0 80 80 is an overlong form and ED A0 80 would encode a surrogate; both are
    // refused.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string JsonString(std::string_view text, InvalidBytes invalid)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const auto length = Utf8SequenceLength(text, i); length > 0) {
            out.append(text.substr(i, length));
            // The loop's own increment steps past the last byte of the sequence.
            i += length - 1;
        } else if (invalid == InvalidBytes::Escaped) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\udc%02x", c);
            out += escaped;
        } else {
            // This is U+FFFD in UTF-8.
            out += "\xEF\xBF\xBD";
        }
    }
    out += '"';
    return out;
}

void JsonObject::Name(std::string_view name)
{
    // A comma goes only before the second and later fields.
    body_ += body_.empty() ? "" : ", ";
    body_ += JsonString(name) + ": ";
}

JsonObject& JsonObject::Field(std::string_view name, std::string_view value)
{
    Name(name);
    body_ += JsonString(value);
    return *this;
}

JsonObject& JsonObject::PathField(std::string_view name, const std::filesystem::path& path)
{
    Name(name);
    body_ += JsonString(path.native(), InvalidBytes::Escaped);
    return *this;
}

JsonObject& JsonObject::Field(std::string_view name, std::int64_t value)
{
    Name(name);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Field(std::string_view name, bool value)
{
    Name(name);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Field(std::string_view name, std::span<const std::int64_t> values)
{
    Name(name);
    body_ += "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An empty span gives [].
        body_ += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    body_ += "]";
    return *this;
}

std::string JsonObject::Text() const
{
    return "{" + body_ + "}";
}

}  // namespace velomar::cli

#include "disc/CdTextCharacters.h"

#include <optional>

namespace velomar::disc {
namespace {

struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 1;
};

// What the lead byte says of its sequence: its length, the payload bits of
// the lead byte and the smallest code point that needs that length.
struct SequenceShape {
    std::size_t length = 1;
    unsigned payloadMask = 0x7F;
    char32_t smallest = 0;
};

std::optional<SequenceShape> ShapeOf(unsigned char lead)
{
    if (lead < 0x80U) {
        return SequenceShape{1, 0x7F, 0};
    }
    if ((lead & 0xE0U) == 0xC0U) {
        return SequenceShape{2, 0x1F, 0x80};
    }
    if ((lead & 0xF0U) == 0xE0U) {
        return SequenceShape{3, 0x0F, 0x800};
    }
    if ((lead & 0xF8U) == 0xF0U) {
        return SequenceShape{4, 0x07, 0x10000};
    }
    return std::nullopt;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0U) == 0x80U;
}

// One UTF-8 sequence at the start of `text`, or nothing when the first byte
// does not begin a well-formed, shortest-form sequence.
std::optional<Decoded> DecodeOne(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::optional<SequenceShape> shape = ShapeOf(lead);
    if (!shape || text.size() < shape->length) {
        return std::nullopt;
    }
    char32_t codePoint = lead & shape->payloadMask;
    for (std::size_t i = 1; i < shape->length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) {
            return std::nullopt;
        }
        codePoint = codePoint << 6 | (byte & 0x3FU);
    }
    if (codePoint < shape->smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{codePoint, shape->length};
}

}  // namespace

Latin1Text ToLatin1(std::string_view utf8)
{
    Latin1Text result;
    result.bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<Decoded> decoded = DecodeOne(utf8);
        const std::size_t length = decoded ? decoded->length : 1;
        if (decoded && decoded->codePoint != 0 && decoded->codePoint <= 0xFF) {
            result.bytes.push_back(static_cast<std::uint8_t>(decoded->codePoint));
        } else {
            result.bytes.push_back(kReplacementCharacter);
            ++result.replaced;
        }
        utf8.remove_prefix(length);
    }
    return result;
}

}  // namespace velomar::disc

#include "tags/Id3v2TagSize.h"

#include <fstream>

namespace velomar::tags {

namespace {

constexpr std::uint8_t kFooterPresent = 0x10;

}  // namespace

std::uint32_t Id3v2TagSize(const std::uint8_t (&header)[kId3v2HeaderBytes])
{
    const bool identified = header[0] == 'I' && header[1] == 'D' && header[2] == '3';
    const bool knownVersion = header[3] != 0xFF && header[4] != 0xFF;
    if (!identified || !knownVersion) {
        return 0;
    }
    // The body size is stored in four bytes of seven bits each, so that it
    // never looks like an MPEG sync word.
    std::uint32_t bodySize = 0;
    for (std::size_t i = 6; i < kId3v2HeaderBytes; ++i) {
        if ((header[i] & 0x80) != 0) {
            return 0;
        }
        bodySize = (bodySize << 7) | header[i];
    }
    const std::uint32_t footerSize = (header[5] & kFooterPresent) != 0 ? kId3v2HeaderBytes : 0;
    return static_cast<std::uint32_t>(kId3v2HeaderBytes) + bodySize + footerSize;
}

std::uint32_t Id3v2TagSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::uint8_t header[kId3v2HeaderBytes]{};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return 0;
    }
    return Id3v2TagSize(header);
}

}  // namespace velomar::tags

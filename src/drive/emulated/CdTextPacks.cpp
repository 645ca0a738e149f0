/*
 * Turns CD-Text between its lead-in form, a collected set of packs and its byte forms. Each
 * 96-byte lead-in sector is unpacked into four 18-byte packs. The collector keeps each pack with a
 * good CRC and a type from 0x80 to 0x8F once, keyed by block and sequence number, and hands them
 * back in that key order. Those packs then become cue-sheet titles, a bare `.cdt` body or a READ
 * TOC reply with its header. ParseCdTextFile reads a file back into packs.
 */
#include "drive/emulated/CdTextPacks.h"

#include <algorithm>

#include "disc/CdTextCharacters.h"
#include "disc/CdTextNames.h"
#include "disc/SubchannelCrc.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::size_t kPackBytes = 18;
constexpr std::size_t kPacksPerSector = 4;
constexpr std::size_t kSymbolsPerPack = 24;

int BlockOf(const CdTextPack& pack)
{
    // The block number sits in bits 4 to 6 of byte 3.
    return (pack[3] >> 4) & 0x07;
}

}  // namespace

bool PackCrcValid(const CdTextPack& pack)
{
    // The CRC of bytes 0-15 is inverted and compared with bytes 16-17, high byte first.
    const std::uint16_t crc = static_cast<std::uint16_t>(~disc::Crc16Ccitt(std::span(pack).first(16)));
    return pack[16] == (crc >> 8) && pack[17] == (crc & 0xFF);
}

std::vector<CdTextPack> PacksOfLeadInSector(std::span<const std::uint8_t> sector)
{
    std::vector<CdTextPack> packs(kPacksPerSector);
    // Each pack takes 24 symbol bytes. A sector shorter than 96 bytes leaves its later packs all
    // zero, and their type byte 0 is then refused by the collector.
    for (std::size_t p = 0; p < kPacksPerSector && (p + 1) * kSymbolsPerPack <= sector.size(); ++p) {
        const auto symbols = sector.subspan(p * kSymbolsPerPack, kSymbolsPerPack);
        // Each group of four 6-bit symbols (the low six bits of each byte) gives three pack bytes,
        // and six groups fill 18 bytes.
        for (std::size_t group = 0; group < kPackBytes / 3; ++group) {
            const auto s = [&](std::size_t i) {
                return static_cast<unsigned>(symbols[group * 4 + i] & 0x3F);
            };
            // For example, symbols 0x3F, 0x00, 0x3F, 0x00 give the bytes 0xFC, 0x0F, 0xC0.
            packs[p][group * 3] = static_cast<std::uint8_t>((s(0) << 2) | (s(1) >> 4));
            packs[p][group * 3 + 1] = static_cast<std::uint8_t>(((s(1) & 0x0F) << 4) | (s(2) >> 2));
            packs[p][group * 3 + 2] = static_cast<std::uint8_t>(((s(2) & 0x03) << 6) | s(3));
        }
    }
    return packs;
}

void CdTextCollector::AddLeadInSector(std::span<const std::uint8_t> sector)
{
    for (const CdTextPack& pack : PacksOfLeadInSector(sector)) {
        if (PackCrcValid(pack) && pack[0] >= 0x80 && pack[0] <= 0x8F) {
            // try_emplace keeps the first pack seen for a block and sequence number, so the
            // lead-in's repeated copies of a pack change nothing.
            packs_.try_emplace({BlockOf(pack), pack[2]}, pack);
        }
    }
}

std::vector<CdTextPack> CdTextCollector::Packs() const
{
    std::vector<CdTextPack> packs;
    // The map's pair keys order the packs by block first, then by sequence number.
    for (const auto& [key, pack] : packs_) {
        packs.push_back(pack);
    }
    return packs;
}

namespace {

// Cue sheet readers (cd-info among them) take a sheet's text as ISO 8859-1:
// a Latin-1 block's names stay in it, byte for byte as the disc holds them.
// MS-JIS names have no such form and are kept in UTF-8.
std::string ForCueSheet(const std::string& utf8, disc::CdTextCharacterCode code)
{
    // Only a Latin-1 block is converted; any other character code returns the UTF-8 text
    // unchanged.
    if (code != disc::CdTextCharacterCode::Latin1) {
        return utf8;
    }
    const disc::Latin1Text latin = disc::ToLatin1(utf8);
    return {latin.bytes.begin(), latin.bytes.end()};
}

}  // namespace

CdTextTitles DecodeTitles(const std::vector<CdTextPack>& packs)
{
    const disc::CdTextNames names = disc::ReadCdTextNames(packs);
    // All four fields go through the same character code, the one read from the packs.
    CdTextTitles titles{ForCueSheet(names.albumTitle, names.code), ForCueSheet(names.albumPerformer, names.code),
                        {}, {}};
    for (const auto& [track, text] : names.trackTitles) {
        titles.trackTitles[track] = ForCueSheet(text, names.code);
    }
    for (const auto& [track, text] : names.trackPerformers) {
        titles.trackPerformers[track] = ForCueSheet(text, names.code);
    }
    return titles;
}

std::vector<std::uint8_t> CdTextFileBytes(const std::vector<CdTextPack>& packs)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(packs.size() * kPackBytes);
    for (const CdTextPack& pack : packs) {
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

std::vector<std::uint8_t> CdTextReplyBytes(const std::vector<CdTextPack>& packs)
{
    // The length counts the packs plus the two bytes after the length field: 3 packs give 3*18+2 =
    // 56, stored as 0x00 0x38.
    const std::size_t length = packs.size() * kPackBytes + 2;
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
                                    0, 0};
    const std::vector<std::uint8_t> body = CdTextFileBytes(packs);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::optional<std::vector<CdTextPack>> ParseCdTextFile(std::span<const std::uint8_t> bytes)
{
    // Some writers close the file with one zero byte after the packs.
    std::size_t skip = 0;
    // A remainder of 4 means a 4-byte header. A remainder of 5 means a header plus one trailing
    // byte, which the division below drops: 41 bytes give (41-4)/18 = 2 packs. Any other remainder
    // is refused. An empty input has remainder 0 and yields no packs rather than nullopt.
    if (bytes.size() % kPackBytes == 4 || bytes.size() % kPackBytes == 5) {
        skip = 4;
    } else if (bytes.size() % kPackBytes != 0) {
        return std::nullopt;
    }
    std::vector<CdTextPack> packs((bytes.size() - skip) / kPackBytes);
    for (std::size_t i = 0; i < packs.size(); ++i) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(skip + i * kPackBytes), kPackBytes,
                    packs[i].begin());
    }
    return packs;
}

}  // namespace velomar::drive::emulated

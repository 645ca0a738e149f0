/*
 * Decodes CD-Text packs without the program's own code. ReadPacks checks each 18-byte pack's CRC,
 * takes character codes and languages from 0x8F packs, gathers the 12 payload bytes of every
 * block-0 pack by type into one run, then cuts each run into per-track texts turned into UTF-8.
 * ReadPackFile slices raw bytes into packs for it, and TextOf looks the result up.
 */
#include "support/CdTextPackReader.h"

#include <iconv.h>

#include "disc/IndependentCrc.h"

namespace velomar::test {

namespace {

std::string FromShiftJis(const std::string& bytes)
{
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        return "(no CP932 in iconv)";
    }
    std::string in = bytes;
    // Four output bytes per input byte is more than any CP932 character needs in UTF-8.
    std::string out(bytes.size() * 4 + 4, '\0');
    char* inAt = in.data();
    char* outAt = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(convert, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    if (done == static_cast<std::size_t>(-1)) {
        return "(not Shift-JIS)";
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string FromLatin1(const std::string& bytes)
{
    std::string utf8;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // A Latin-1 byte is its own code point, so bytes from 0x80 up become two UTF-8 bytes: 0xE9
        // gives 0xC3 0xA9.
        if (value < 0x80) {
            utf8.push_back(byte);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | value >> 6));
            utf8.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return utf8;
}

}  // namespace

PackReading ReadPacks(std::span<const std::array<std::uint8_t, 18>> packs)
{
    PackReading read;
    std::map<std::uint8_t, std::string> runs;
    std::map<std::uint8_t, int> firstTrack;
    std::map<std::uint8_t, bool> doubleByte;
    for (const auto& pack : packs) {
        const std::vector<std::uint8_t> head(pack.begin(), pack.begin() + 16);
        // The CRC of the first 16 bytes is stored inverted, high byte first, in bytes 16 and 17;
        // one mismatch clears crcsHold for the rest of the read.
        const auto crc = static_cast<std::uint16_t>(~disc::test::BitwiseCrc16(head));
        read.crcsHold = read.crcsHold && pack[16] == (crc >> 8) && pack[17] == (crc & 0xFF);
        // Bits 4 to 6 of byte 3 give the block; bit 7 is the double-byte flag read below.
        const int block = pack[3] >> 4 & 7;
        if (pack[0] == 0x8F) {
            if (pack[1] == 0) {
                read.characterCodes[block] = pack[4];
            } else if (pack[1] == 2) {
                read.languages[block] = pack[static_cast<std::size_t>(4 + 4 + block)];
            }
            continue;
        }
        if (block != 0) {
            continue;
        }
        // The track number comes from the first pack of each type only; later packs just continue
        // its run, and the last pack's double-byte flag is the one kept.
        firstTrack.try_emplace(pack[0], pack[1]);
        doubleByte[pack[0]] = (pack[3] & 0x80) != 0;
        runs[pack[0]].append(pack.begin() + 4, pack.begin() + 16);
    }
    for (const auto& [type, run] : runs) {
        const bool twoBytes = doubleByte[type];
        const bool titleOrName = type >= 0x80 && type <= 0x85;
        // With no 0x8F pack for block 0, its code reads as 0, so every pack of the run must then
        // be flagged single-byte.
        read.doubleByteFlags = read.doubleByteFlags && twoBytes == (titleOrName && read.characterCodes[0] == 0x80);
        // Texts end at one zero byte, or at two for double-byte ones.
        int track = firstTrack[type];
        std::string text;
        for (std::size_t at = 0; at < run.size();) {
            // In a double-byte run a lone zero is part of a character and is kept; only a zero
            // pair ends a text. A text with no terminator at the end of a run is never stored.
            const std::size_t width = twoBytes && at + 1 < run.size() && run[at] == 0 && run[at + 1] == 0 ? 2 : 1;
            if (run[at] == 0 && (!twoBytes || width == 2)) {
                read.texts[{type, track++}] = twoBytes ? FromShiftJis(text) : FromLatin1(text);
                text.clear();
                at += width;
                continue;
            }
            text.push_back(run[at]);
            ++at;
        }
    }
    return read;
}

PackReading ReadPackFile(const std::string& bytes)
{
    // A trailing part shorter than 18 bytes is ignored.
    std::vector<std::array<std::uint8_t, 18>> packs(bytes.size() / 18);
    for (std::size_t i = 0; i < packs.size(); ++i) {
        for (std::size_t b = 0; b < 18; ++b) {
            packs[i][b] = static_cast<std::uint8_t>(bytes[i * 18 + b]);
        }
    }
    return ReadPacks(packs);
}

std::string TextOf(const PackReading& read, std::uint8_t type, int track)
{
    const auto found = read.texts.find({type, track});
    return found == read.texts.end() ? "(none)" : found->second;
}

}  // namespace velomar::test

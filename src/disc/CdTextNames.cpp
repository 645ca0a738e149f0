/*
 * Reads the titles and performers of block 0 back from CD-Text packs as UTF-8. ReadCdTextNames
 * first takes the block's character code from its size information. For each pack type,
 * CollectTexts joins the payloads of that type into one byte stream and drops the zero padding
 * after the last text. It then splits the rest at terminators, giving each text to the next track,
 * starting from the first pack's track byte; track 0 is the album's.
 */
#include "disc/CdTextNames.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "disc/CdTextItem.h"

namespace velomar::disc {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::uint8_t kDoubleByteFlag = 0x80;

int BlockOf(const CdTextPackBytes& pack)
{
    // Bits 4 to 6 of byte 3; bit 7 flags double-byte text.
    return (pack[3] >> 4) & 0x07;
}

// Byte 0 of the block's size information; ISO 8859-1 when there is none.
CdTextCharacterCode CodeOfFirstBlock(std::span<const CdTextPackBytes> packs)
{
    for (const CdTextPackBytes& pack : packs) {
        // The first size pack (track byte 0) holds the character code in payload byte 0; any other
        // value reads as ISO 8859-1.
        if (pack[0] == kPackSizeInformation && pack[1] == 0 && BlockOf(pack) == 0) {
            return pack[kHeaderBytes] == static_cast<std::uint8_t>(CdTextCharacterCode::MsJis)
                       ? CdTextCharacterCode::MsJis
                       : CdTextCharacterCode::Latin1;
        }
    }
    return CdTextCharacterCode::Latin1;
}

// The texts of one pack type, by track: each terminator ends a track's text
// and the next text belongs to the next track. The zeros that pad the last
// pack end no text.
void CollectTexts(std::span<const CdTextPackBytes> packs, std::uint8_t type, CdTextCharacterCode code,
                  std::string& album, std::map<int, std::string>& tracks)
{
    std::optional<int> firstTrack;
    std::vector<std::uint8_t> stream;
    bool doubleByte = false;
    for (const CdTextPackBytes& pack : packs) {
        if (pack[0] == type && BlockOf(pack) == 0) {
            // Only the first matching pack's track byte counts; later texts are numbered by their
            // terminators.
            firstTrack = firstTrack.value_or(pack[1]);
            // The flag of the last matching pack decides for the whole stream.
            doubleByte = (pack[3] & kDoubleByteFlag) != 0;
            stream.insert(stream.end(), pack.begin() + kHeaderBytes, pack.begin() + kHeaderBytes + kCdTextPayloadBytes);
        }
    }
    const std::size_t terminator = doubleByte ? 2 : 1;
    const auto lastText = std::find_if(stream.rbegin(), stream.rend(), [](std::uint8_t byte) { return byte != 0; });
    // Keeps one terminator after the last non-zero byte: for A B 0 C 0 0 the last non-zero byte is
    // at index 3, so 5 bytes stay; min keeps the size when no terminator follows.
    stream.resize(lastText == stream.rend()
                      ? 0
                      : std::min(stream.size(), static_cast<std::size_t>(stream.rend() - lastText) + terminator));
    // Single-byte packs decode as ISO 8859-1 even in an MS-JIS block.
    const CdTextCharacterCode textCode = doubleByte ? code : CdTextCharacterCode::Latin1;
    int track = firstTrack.value_or(0);
    for (std::size_t start = 0; start < stream.size(); ++track) {
        const auto zero = std::find(stream.begin() + static_cast<std::ptrdiff_t>(start), stream.end(), 0);
        const auto end = static_cast<std::size_t>(zero - stream.begin());
        const std::string text =
            DecodeCdText(std::span(stream).subspan(start, end - start), textCode);
        (track == 0 ? album : tracks[track]) = text;
        // A text with no terminator ends at the stream's end, and start then passes the size,
        // which ends the loop.
        start = end + terminator;
    }
}

}  // namespace

CdTextNames ReadCdTextNames(std::span<const CdTextPackBytes> packs)
{
    CdTextNames names;
    names.code = CodeOfFirstBlock(packs);
    CollectTexts(packs, kPackTitle, names.code, names.albumTitle, names.trackTitles);
    CollectTexts(packs, kPackPerformer, names.code, names.albumPerformer, names.trackPerformers);
    return names;
}

}  // namespace velomar::disc

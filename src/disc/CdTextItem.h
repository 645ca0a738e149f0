#pragma once
// One piece of CD-Text: a text or a run of bytes of one pack type, for the
// disc (track 0) or one track, in one of the eight language blocks.
#include <cstdint>
#include <vector>

namespace velomar::disc {

inline constexpr int kCdTextBlockCount = 8;
inline constexpr std::uint8_t kPackTitle = 0x80;
inline constexpr std::uint8_t kPackPerformer = 0x81;
inline constexpr std::uint8_t kPackSongwriter = 0x82;
inline constexpr std::uint8_t kPackComposer = 0x83;
inline constexpr std::uint8_t kPackArranger = 0x84;
inline constexpr std::uint8_t kPackMessage = 0x85;
inline constexpr std::uint8_t kPackDiscIdentification = 0x86;
inline constexpr std::uint8_t kPackGenre = 0x87;
inline constexpr std::uint8_t kPackToc = 0x88;
inline constexpr std::uint8_t kPackSecondToc = 0x89;
inline constexpr std::uint8_t kPackUpcIsrc = 0x8E;
inline constexpr std::uint8_t kPackSizeInformation = 0x8F;

// The language code of English, the one block the program writes.
inline constexpr std::uint8_t kLanguageEnglish = 0x09;

struct CdTextItem {
    enum class Kind { Text, Bytes };

    Kind kind = Kind::Text;
    std::uint8_t packType = kPackTitle;
    int track = 0;
    int block = 0;
    // The text in UTF-8, without a closing zero (its characters are chosen
    // for the whole block when the packs are made), or the raw bytes.
    std::vector<std::uint8_t> data;
};

}  // namespace velomar::disc

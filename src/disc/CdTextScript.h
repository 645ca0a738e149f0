#pragma once
// The characters a CD-Text block is written in, and each text as the disc's
// readers will show it: ISO 8859-1 where every character has a form there;
// MS-JIS (Shift-JIS as Windows writes it, two bytes for a kanji or kana) for
// a block that holds Japanese; and what neither has, spelled in Latin
// letters (ICU's Any-Latin, then Latin-ASCII for what is still missing)
// rather than lost to question marks.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::disc {

// The character code of the block size information, byte 0.
enum class CdTextCharacterCode : std::uint8_t { Latin1 = 0x00, MsJis = 0x80 };

// The language code written for a block in MS-JIS: Japanese.
inline constexpr std::uint8_t kLanguageJapanese = 0x69;

struct ScriptText {
    std::vector<std::uint8_t> bytes;  // without the closing zero byte(s)
    std::size_t replaced = 0;         // characters left as '?' even so
};

// True when the text holds kana, or kanji that Shift-JIS can all write.
bool IsJapaneseText(std::string_view utf8);

// MS-JIS when any of the block's texts is Japanese, else ISO 8859-1.
CdTextCharacterCode CharacterCodeFor(std::span<const std::string> utf8Texts);

ScriptText EncodeCdText(std::string_view utf8, CdTextCharacterCode code);

// The bytes as a reader decodes them, in UTF-8.
std::string DecodeCdText(std::span<const std::uint8_t> bytes, CdTextCharacterCode code);

// The text as it will stand on the disc: encoded and decoded again.
std::string CdTextAsWritten(std::string_view utf8, CdTextCharacterCode code);

// At most `limit` bytes of encoded text, never half a two-byte character.
std::size_t CdTextCutLength(std::span<const std::uint8_t> bytes, std::size_t limit, CdTextCharacterCode code);

}  // namespace velomar::disc

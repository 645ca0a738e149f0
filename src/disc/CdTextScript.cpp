/*
 * Converts CD-Text between UTF-8 and the bytes of ISO 8859-1 or Shift-JIS, through ICU. Each
 * character set gets a Script built once on first use: the code points it can write, and an
 * Any-Latin then Latin-ASCII transliterator filtered to the rest. EncodeCdText runs the
 * transliterator only when some character is not writable, then turns the result into bytes,
 * counting each '?' left. DecodeCdText reads bytes back, and CdTextAsWritten chains the two.
 * IsJapaneseText and CharacterCodeFor pick a block's set, and CdTextCutLength shortens text
 * without splitting a two-byte character.
 */
#include "disc/CdTextScript.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "disc/CdTextCharacters.h"

namespace velomar::disc {
namespace {

// Windows' Shift-JIS: what "MS-JIS" names, and what readers decode.
constexpr const char* kShiftJisConverter = "windows-31j";

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

Converter OpenShiftJis()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(kShiftJisConverter, &status));
    // A failed open yields null: ShiftJisScript then writes nothing, ShiftJisBytes gives '?' per
    // character and DecodeCdText gives an empty string.
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// What one character set can write, and the transliterator for the rest.
struct Script {
    icu::UnicodeSet writable;
    std::unique_ptr<icu::Transliterator> toLatin;  // limited to what is not writable
};

std::unique_ptr<icu::Transliterator> LatinFor(const icu::UnicodeSet& writable)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> latin(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !latin) {
        return nullptr;
    }
    // The filter is the complement of the writable set, so only characters the set cannot write
    // are spelled in Latin; adoptFilter takes ownership of the clone.
    icu::UnicodeSet* missing = writable.cloneAsThawed();
    missing->complement();
    missing->freeze();
    latin->adoptFilter(missing);
    return latin;
}

const Script& Latin1Script()
{
    static const Script script = [] {
        Script made;
        // Zero is left out because it would end the text.
        made.writable = icu::UnicodeSet(0x01, 0xFF);
        made.writable.freeze();
        made.toLatin = LatinFor(made.writable);
        return made;
    }();
    return script;
}

const Script& ShiftJisScript()
{
    static const Script script = [] {
        Script made;
        if (const Converter converter = OpenShiftJis()) {
            UErrorCode status = U_ZERO_ERROR;
            // The round-trip set holds only characters that convert to Shift-JIS and back
            // unchanged; zero is removed as the terminator.
            ucnv_getUnicodeSet(converter.get(), made.writable.toUSet(), UCNV_ROUNDTRIP_SET, &status);
            made.writable.remove(0);
        }
        made.writable.freeze();
        made.toLatin = LatinFor(made.writable);
        return made;
    }();
    return script;
}

// The transliterators keep state while they work: one text at a time.
std::mutex& TransliterationLock()
{
    static std::mutex lock;
    return lock;
}

icu::UnicodeString Spelled(std::string_view utf8, const Script& script)
{
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    // A null transliterator leaves the text as it is, so unwritable characters become '?' later.
    if (script.toLatin && !script.writable.containsAll(text)) {
        // One lock serves both scripts' transliterators.
        const std::lock_guard hold(TransliterationLock());
        script.toLatin->transliterate(text);
    }
    return text;
}

ScriptText Latin1Bytes(const icu::UnicodeString& text)
{
    std::string utf8;
    text.toUTF8String(utf8);
    // Anything still above U+00FF after spelling becomes '?' in ToLatin1.
    Latin1Text latin = ToLatin1(utf8);
    return ScriptText{std::move(latin.bytes), latin.replaced};
}

ScriptText ShiftJisBytes(const icu::UnicodeString& text)
{
    ScriptText result;
    const Converter converter = OpenShiftJis();
    const icu::UnicodeSet& writable = ShiftJisScript().writable;
    for (std::int32_t at = 0; at < text.length();) {
        const UChar32 character = text.char32At(at);
        // char32At and moveIndex32 step over surrogate pairs as one character.
        const std::int32_t next = text.moveIndex32(at, 1);
        if (!converter || !writable.contains(character)) {
            result.bytes.push_back(kReplacementCharacter);
            ++result.replaced;
        } else {
            char bytes[8];
            UErrorCode status = U_ZERO_ERROR;
            const icu::UnicodeString one = text.tempSubStringBetween(at, next);
            // The result is clamped to the 8-byte buffer before it is copied.
            const std::int32_t length = one.extract(bytes, sizeof bytes, converter.get(), status);
            result.bytes.insert(result.bytes.end(), bytes, bytes + std::min<std::int32_t>(length, sizeof bytes));
        }
        at = next;
    }
    return result;
}

bool IsKana(UChar32 character)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(character, &status);
    return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
}

bool IsHan(UChar32 character)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(character, &status) == USCRIPT_HAN;
}

bool IsShiftJisLead(std::uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

bool IsJapaneseText(std::string_view utf8)
{
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    bool han = false;
    for (std::int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 character = text.char32At(at);
        // Any kana decides at once, whatever else the text holds.
        if (IsKana(character)) {
            return true;
        }
        han = han || IsHan(character);
    }
    // Kanji alone may be Chinese: Japanese only when Shift-JIS writes them all.
    return han && ShiftJisScript().writable.containsAll(text);
}

CdTextCharacterCode CharacterCodeFor(std::span<const std::string> utf8Texts)
{
    const bool japanese = std::any_of(utf8Texts.begin(), utf8Texts.end(),
                                      [](const std::string& text) { return IsJapaneseText(text); });
    // One Japanese text makes the whole block MS-JIS.
    return japanese ? CdTextCharacterCode::MsJis : CdTextCharacterCode::Latin1;
}

ScriptText EncodeCdText(std::string_view utf8, CdTextCharacterCode code)
{
    if (code == CdTextCharacterCode::MsJis) {
        return ShiftJisBytes(Spelled(utf8, ShiftJisScript()));
    }
    return Latin1Bytes(Spelled(utf8, Latin1Script()));
}

std::string DecodeCdText(std::span<const std::uint8_t> bytes, CdTextCharacterCode code)
{
    icu::UnicodeString text;
    if (code == CdTextCharacterCode::MsJis) {
        const Converter converter = OpenShiftJis();
        if (converter) {
            UErrorCode status = U_ZERO_ERROR;
            text = icu::UnicodeString(reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<std::int32_t>(bytes.size()), converter.get(), status);
        }
    } else {
        for (const std::uint8_t byte : bytes) {
            // An ISO 8859-1 byte equals its code point.
            text.append(static_cast<UChar32>(byte));
        }
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string CdTextAsWritten(std::string_view utf8, CdTextCharacterCode code)
{
    return DecodeCdText(EncodeCdText(utf8, code).bytes, code);
}

std::size_t CdTextCutLength(std::span<const std::uint8_t> bytes, std::size_t limit, CdTextCharacterCode code)
{
    if (code != CdTextCharacterCode::MsJis) {
        // One byte per character, so any cut point is whole.
        return std::min(bytes.size(), limit);
    }
    std::size_t kept = 0;
    while (kept < bytes.size()) {
        // A Shift-JIS lead byte takes two bytes. With limit 3 and bytes 82 A0 82 A2, kept reaches
        // 2 and the next pair would end at 4, so 2 bytes stay. A lead byte with no following byte
        // also stops the cut.
        const std::size_t width = IsShiftJisLead(bytes[kept]) ? 2 : 1;
        if (kept + width > limit || kept + width > bytes.size()) {
            break;
        }
        kept += width;
    }
    return kept;
}

}  // namespace velomar::disc

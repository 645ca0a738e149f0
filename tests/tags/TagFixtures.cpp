/*
 * Builds and inspects MP3s for tests. LameAudio encodes one second of audio with lame once per
 * process. Id3v2Tag and Id3v1Tag write tag bytes from UTF-8 values in the chosen text encoding.
 * ReadId3v1 and ReadWithMutagen read a file back apart from the code under test. The private
 * helpers convert between UTF-8, Latin-1 and UTF-16 for those writers and readers.
 */
#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "support/Id3v2Tag.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::tags::test {
namespace {

using velomar::test::ReadFile;
using velomar::test::RunProgram;
using velomar::test::ShellQuoted;
using velomar::test::SyncSafe;

// Decodes UTF-8 without checking it. The lead byte gives the count of extra bytes and keeps its
// payload bits through the mask 0x3F >> extra, and each continuation byte adds six bits. For
// example, 0xC2 0xB0 has one extra byte: 0xC2 & 0x1F = 2, then (2 << 6) | 0x30 = 0xB0.
std::vector<char32_t> CodePoints(const std::string& utf8)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t point = extra == 0 ? char32_t{lead} : static_cast<char32_t>(lead & (0x3Fu >> extra));
        // A sequence cut short by the end of the text stops early, and i still jumps past the full
        // length, which ends the outer loop.
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            point = (point << 6) | static_cast<char32_t>(next & 0x3Fu);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

// Code points above 0xFF become '?', since ID3v1 keeps one byte per character.
std::string Latin1(const std::string& utf8)
{
    std::string bytes;
    for (char32_t point : CodePoints(utf8)) {
        bytes += static_cast<char>(point < 0x100 ? point : '?');
    }
    return bytes;
}

// Bytes from 0x80 up take two UTF-8 bytes, e.g. 0xB0 gives 0xC2 (0xC0 | 2) and 0xB0 (0x80 | 0x30).
std::string Utf8OfLatin1(const std::string& latin1)
{
    std::string utf8;
    for (char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// With a byte order mark, little-endian.
std::string Utf16(const std::string& utf8)
{
    std::string bytes = "\xFF\xFE";
    const auto put = [&bytes](std::uint32_t unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    };
    for (char32_t point : CodePoints(utf8)) {
        if (point >= 0x10000) {
            put(0xD800 + ((point - 0x10000) >> 10));
            put(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            put(point);
        }
    }
    return bytes;
}

std::string Encoded(const std::string& utf8, Encoding encoding)
{
    switch (encoding) {
        case Encoding::Utf16:
            return Utf16(utf8);
        case Encoding::Utf8:
            return utf8;
        case Encoding::Latin1:
        default:
            return Latin1(utf8);
    }
}

// UTF-16 text ends with two zero bytes and the other encodings with one; Id3v2Tag uses this after
// a COMM description.
std::string Terminator(Encoding encoding)
{
    return encoding == Encoding::Utf16 ? std::string(2, '\0') : std::string(1, '\0');
}

// Frame sizes of versions other than 4 are plain 32-bit big-endian, e.g. 300 gives 00 00 01 2C.
std::string BigEndian(std::size_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

// Converts to Latin-1 first, then cuts to width bytes and pads with NULs.
std::string Field(const std::string& utf8, std::size_t width)
{
    std::string field = Latin1(utf8).substr(0, width);
    field.resize(width, '\0');
    return field;
}

// A backslash followed by n becomes a newline, and a backslash followed by any other character
// gives that character; a lone backslash at the end is kept.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Encodes a ramp that repeats every 100 samples from -10000 to 9800 on both channels, 44100 frames
// at 44100 Hz, once on the first call, then returns the same bytes. If lame fails, the first
// caller's test is marked failed and every call gets an empty string.
const std::string& LameAudio()
{
    static const std::string audio = [] {
        velomar::test::TempFolder folder;
        std::vector<std::int16_t> samples;
        for (int i = 0; i < 44100; ++i) {
            const auto value = static_cast<std::int16_t>((i % 100) * 200 - 10000);
            samples.push_back(value);
            samples.push_back(value);
        }
        velomar::test::WriteFile(folder / "tone.wav", velomar::test::WavBytes(44100, 2, samples));
        const auto command = "lame --quiet " + ShellQuoted((folder / "tone.wav").string()) + " " +
                             ShellQuoted((folder / "tone.mp3").string());
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "lame is not installed (scripts/install-deps.sh installs it)";
            return std::string();
        }
        return ReadFile(folder / "tone.mp3");
    }();
    return audio;
}

// Each frame's data is its encoding byte, then for COMM a language and a terminated description,
// then the text. Frame sizes are sync-safe for version 4 and big-endian otherwise, followed by two
// zero flag bytes. The header has zero revision and flags and a sync-safe body size.
std::string Id3v2Tag(int version, const std::vector<FrameSpec>& frames)
{
    std::string body;
    for (const auto& frame : frames) {
        std::string data(1, static_cast<char>(frame.encoding));
        if (frame.id == "COMM") {
            data += "eng" + Encoded(frame.description, frame.encoding) + Terminator(frame.encoding);
        }
        data += Encoded(frame.text, frame.encoding);
        body += frame.id + (version == 4 ? SyncSafe(data.size()) : BigEndian(data.size())) +
                std::string(2, '\0') + data;
    }
    return std::string("ID3") + static_cast<char>(version) + std::string(2, '\0') + SyncSafe(body.size()) +
           body;
}

// 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, with no track number, so the comment gets all 30
// bytes.
std::string Id3v1Tag(const Id3v1Fields& fields)
{
    return "TAG" + Field(fields.title, 30) + Field(fields.artist, 30) + Field(fields.album, 30) +
           Field(fields.year, 4) + Field(fields.comment, 30) + static_cast<char>(fields.genre);
}

// Looks only at the last 128 bytes, which must start with "TAG"; each text field ends at its first
// NUL and is turned from Latin-1 into UTF-8.
std::optional<Id3v1Fields> ReadId3v1(const std::filesystem::path& file)
{
    const auto bytes = ReadFile(file);
    if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 3, "TAG") != 0) {
        return std::nullopt;
    }
    const auto tag = bytes.substr(bytes.size() - 128);
    const auto text = [&tag](std::size_t at, std::size_t width) {
        const auto field = tag.substr(at, width);
        return Utf8OfLatin1(field.substr(0, field.find('\0')));
    };
    // ID3v1.1 keeps a track number in the comment's last two bytes.
    const bool hasTrack = tag[125] == '\0' && tag[126] != '\0';
    return Id3v1Fields{text(3, 30),
                       text(33, 30),
                       text(63, 30),
                       text(93, 4),
                       text(97, hasTrack ? 28 : 30),
                       static_cast<unsigned char>(tag[127])};
}

// nullopt tells a missing frame apart from a frame with empty text.
std::optional<std::string> MutagenTag::Text(const std::string& id) const
{
    const auto found = frames.find(id);
    return found == frames.end() ? std::nullopt : std::optional<std::string>(found->second.text);
}

// Runs id3_frames.py from the source tree on the file. Two-part lines starting with "version" set
// the version, four-part lines add a frame keyed by their first part, and other lines are ignored.
MutagenTag ReadWithMutagen(const std::filesystem::path& file)
{
    const std::filesystem::path script =
        std::filesystem::path(VELOMAR_SOURCE_ROOT) / "tests" / "tags" / "id3_frames.py";
    const auto result = RunProgram(ShellQuoted(script.string()) + " " + ShellQuoted(file.string()));
    MutagenTag tag;
    // A failed run marks the test failed and returns the tag with nothing read into it.
    if (result.exitCode != 0) {
        ADD_FAILURE() << "mutagen could not read " << file
                      << " (scripts/install-deps.sh installs python3-mutagen)";
        return tag;
    }
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits on every tab, so "a", tab, "b", tab gives "a", "b" and an empty last part.
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            parts.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        parts.push_back(line.substr(start));
        if (parts.size() == 2 && parts[0] == "version") {
            tag.version = std::stoi(parts[1]);
        } else if (parts.size() == 4) {
            tag.frames.emplace(parts[0],
                               MutagenFrame{std::stoi(parts[1]), Unescaped(parts[2]), Unescaped(parts[3])});
        }
    }
    return tag;
}

}  // namespace velomar::tags::test

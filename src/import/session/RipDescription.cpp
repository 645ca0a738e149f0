/*
 * Builds the header of a rip log and the MusicBrainz disc id from a table of contents in LBA form.
 * MusicBrainzDiscId finds the first session's audio tracks with AudioOf, writes their numbers and
 * start addresses as fixed-width hexadecimal, hashes that text with SHA-1 and encodes the digest
 * with MusicBrainzBase64. RipLogHead then writes the program and drive lines, one table row per
 * entry, the lead-out, and the CDDB, MusicBrainz and, when known, AccurateRip ids.
 */
#include "import/session/RipDescription.h"

#include <cstdio>

#include "burn/verify/ReadOffsetStore.h"
#include "disc/DiscTimeText.h"
#include "platform/Sha1.h"

namespace velomar::import {
namespace {

constexpr std::int32_t kLbaZero = 150;
// Lead-out, lead-in and pre-gap between the audio session and a data track.
constexpr std::int32_t kSessionGapSectors = 11400;
constexpr int kMusicBrainzAddresses = 100;

// Zero-padded upper-case hexadecimal of `digits` width, for example Hex(1, 2) gives "01"; the
// 16-byte buffer holds the eight digits that the widest call asks for.
std::string Hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string MusicBrainzBase64(const std::array<std::uint8_t, 20>& digest)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._";
    std::string text;
    // Each group of three bytes becomes four characters. A 20-byte digest makes six full groups
    // and a last group of two bytes, so that group writes three characters and one '-', for 28 in
    // all.
    for (std::size_t at = 0; at < digest.size(); at += 3) {
        const std::size_t left = digest.size() - at;
        const std::uint32_t group = (std::uint32_t{digest[at]} << 16) |
                                    (left > 1 ? std::uint32_t{digest[at + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{digest[at + 2]} : 0);
        for (std::size_t sextet = 0; sextet < 4; ++sextet) {
            // Four sextets are written when at least three bytes remain, and left + 1 when fewer
            // remain; the rest of the four are '-'.
            text += sextet <= left ? kAlphabet[(group >> (18 - 6 * sextet)) & 0x3Fu] : '-';
        }
    }
    return text;
}

// The audio tracks of the first session and where their audio ends.
struct AudioSpan {
    std::size_t tracks = 0;
    std::int32_t end = 0;
};

AudioSpan AudioOf(const drive::mmc::Toc& toc)
{
    // Without a data track after the audio, the audio ends at the last entry, the lead-out.
    AudioSpan span{0, toc.entries.empty() ? 0 : toc.entries.back().lba};
    // The last entry is the lead-out, so it is never tested as a track.
    for (std::size_t index = 0; index + 1 < toc.entries.size(); ++index) {
        if (!toc.IsAudio(toc.entries[index])) {
            // A non-audio entry before any audio is skipped. The first one after audio ends the
            // span at its start less the session gap: with audio tracks 1 to 10 and data track 11,
            // tracks is 10 and end is track 11's LBA minus 11400.
            if (span.tracks > 0) {
                span.end = toc.entries[index].lba - kSessionGapSectors;
                break;
            }
            continue;
        }
        // Counts entries up to and including the latest audio one.
        span.tracks = index + 1;
    }
    return span;
}

}  // namespace

std::string MusicBrainzDiscId(const drive::mmc::Toc& lbaToc)
{
    const AudioSpan audio = AudioOf(lbaToc);
    if (audio.tracks == 0) {
        return {};
    }
    const std::uint8_t first = lbaToc.entries.front().track;
    const std::uint8_t last = lbaToc.entries[audio.tracks - 1].track;
    // Four hex digits give the first and last track numbers, and eight give the lead-out address.
    std::string text = Hex(first, 2) + Hex(last, 2) + Hex(static_cast<std::uint32_t>(audio.end + kLbaZero), 8);
    // Numbers 1 to 99 follow the lead-out. Any number outside first..last is written as eight
    // zeros, and a number inside it is looked up by its offset from `first`; for first 1, track 3
    // is entries[2].
    for (int number = 1; number < kMusicBrainzAddresses; ++number) {
        std::uint32_t address = 0;
        if (number >= first && number <= last) {
            address = static_cast<std::uint32_t>(lbaToc.entries[static_cast<std::size_t>(number - first)].lba + kLbaZero);
        }
        text += Hex(address, 8);
    }
    return MusicBrainzBase64(platform::Sha1(text));
}

std::string RipLogHead(const DiscDescription& description)
{
    std::string head = description.program + " rip log\n\n";
    head += "Drive: " + burn::verify::DriveModel(description.drive);
    // Trailing spaces are cut from the revision. A revision made only of spaces gives npos + 1,
    // which is 0, so the result is empty and no revision is printed.
    const std::string revision = description.drive.revision.substr(0, description.drive.revision.find_last_not_of(' ') + 1);
    head += revision.empty() ? "\n" : " (revision " + revision + ")\n";
    head += "\nTable of contents\n";
    head += "  Track  Start     Sector  Length\n";
    const auto& entries = description.lbaToc.entries;
    // Each row's length runs to the next entry's start; the lead-out gets its own line after the
    // loop.
    for (std::size_t index = 0; index + 1 < entries.size(); ++index) {
        const std::int32_t start = entries[index].lba;
        const std::int32_t length = entries[index + 1].lba - start;
        char line[96];
        std::snprintf(line, sizeof line, "  %5u  %s  %6d  %6d%s\n", unsigned{entries[index].track},
                      disc::DiscTimeText(start).c_str(), start, length,
                      description.lbaToc.IsAudio(entries[index]) ? "" : "  data");
        head += line;
    }
    // With no entries, there are neither table rows nor a lead-out line.
    if (!entries.empty()) {
        char line[64];
        std::snprintf(line, sizeof line, "  Lead-out  %s  %6d\n", disc::DiscTimeText(entries.back().lba).c_str(),
                      entries.back().lba);
        head += line;
    }
    head += "\nCDDB disc id: " + Hex(description.cddbId, 8) + "\n";
    head += "MusicBrainz disc id: " + MusicBrainzDiscId(description.lbaToc) + "\n";
    if (description.ident) {
        head += "AccurateRip disc id: " + accuraterip::IdentText(*description.ident) + "\n";
    }
    return head;
}

}  // namespace velomar::import

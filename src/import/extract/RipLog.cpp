/*
 * Builds the texts that show a rip's results, for the dialog in the language table's words and for
 * rip.log in the built-in English. Text chooses between the two; VerdictText, SuspiciousText and
 * ReadingText share it, and RipLogText assembles them with the per-track CRC and checksums into
 * the whole log, each line closed by a newline.
 */
#include "import/extract/RipLog.h"

#include <algorithm>
#include <cstdio>

#include "app/BuiltinStrings.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "disc/DiscTimeText.h"

namespace velomar::import {
namespace {

std::string Text(app::TextId number, std::initializer_list<app::FormatArg> args, bool english)
{
    // English uses the built-in text for the id, so the log never depends on the language chosen.
    return english ? app::FormatText(app::BuiltinText(number), args) : app::LangFormat(number, args);
}

std::string Signed(int value)
{
    // Only positive values get a sign added: 6 gives "+6", 0 gives "0", and -12 keeps its own
    // minus.
    return (value > 0 ? "+" : "") + std::to_string(value);
}

std::string Hex8(std::uint32_t value)
{
    char text[12];
    // Eight uppercase hex digits, zero-padded: 255 gives "000000FF"; twelve bytes leave room for
    // the terminator.
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

}  // namespace

std::string VerdictText(const ExtractedTrack& track, bool english)
{
    const accuraterip::TrackVerdict& verdict = track.verdict;
    switch (verdict.verdict) {
    case accuraterip::Verdict::Accurate:
        // An accurate match with another pressing's offset names that offset as well as the
        // confidence.
        if (verdict.pressingOffset) {
            return Text(app::kTextRipAccuratePressing,
                        {std::int64_t{verdict.confidence}, Signed(*verdict.pressingOffset)}, english);
        }
        return Text(app::kTextRipAccurate, {std::int64_t{verdict.confidence}}, english);
    case accuraterip::Verdict::NotAccurate:
        return Text(app::kTextRipNotAccurate, {std::int64_t{verdict.confidence}}, english);
    case accuraterip::Verdict::NotInDatabase:
        return Text(app::kTextRipNotInDatabase, {}, english);
    case accuraterip::Verdict::NotChecked:
        // NotChecked, and any value not handled above, fall through to the not-checked text.
        break;
    }
    return Text(app::kTextRipNotChecked, {}, english);
}

std::string SuspiciousText(const ExtractedTrack& track, bool english)
{
    if (track.suspicious.empty()) {
        return {};
    }
    // Only the count and the first position's disc time go into this short form; the log lists
    // every position itself.
    return Text(app::kTextRipSuspicious,
                {static_cast<std::int64_t>(track.suspicious.size()), disc::DiscTimeText(track.suspicious.front())},
                english);
}

bool RipResult::Accurate() const
{
    // An empty track list counts as accurate.
    return std::none_of(tracks.begin(), tracks.end(), [](const ExtractedTrack& track) { return track.Inaccurate(); });
}

std::string TrackVerdictText(const ExtractedTrack& track)
{
    // Uses the language table, for display in the program.
    std::string text = VerdictText(track);
    if (const std::string suspicious = SuspiciousText(track); !suspicious.empty()) {
        text += "; " + suspicious;
    }
    return text;
}

std::string ReadingText(const ExtractReading& reading, bool english)
{
    return Text(app::kTextReadOffset, {Signed(reading.offsetSamples)}, english) + "\n" +
           Text(reading.secure ? app::kTextSecureReading : app::kTextPlainReading, {}, english) + "\n";
}

std::string RipLogText(const ExtractReading& reading, const RipResult& result)
{
    std::string log = reading.logHead;
    log += "\n" + ReadingText(reading, true);
    if (result.errorPointers) {
        log += Text(app::kTextC2Pointers, {}, true) + "\n";
    }
    if (!result.databaseProblem.empty()) {
        log += Text(app::kTextDatabaseProblem, {result.databaseProblem}, true) + "\n";
    }
    for (const ExtractedTrack& track : result.tracks) {
        // Track numbers are shown 1-based from the 0-based row.
        log += "\nTrack " + std::to_string(track.index + 1) + "\n";
        log += "  File: " + track.path.filename().string() + "\n";
        log += "  CRC-32: " + Hex8(track.crc) + "\n";
        log += "  AccurateRip checksums: v1 " + Hex8(track.checksums.v1) + ", v2 " + Hex8(track.checksums.v2) + "\n";
        log += "  AccurateRip: " + VerdictText(track, true) + "\n";
        // The suspicious line lists every position's disc time after the summary text.
        if (!track.suspicious.empty()) {
            log += "  " + SuspiciousText(track, true) + ":";
            for (const std::int32_t lba : track.suspicious) {
                log += " " + disc::DiscTimeText(lba);
            }
            log += "\n";
        }
    }
    // The closing line depends on every track's suspicious list and verdict, as in
    // ExtractedTrack::Inaccurate.
    log += "\n" + Text(result.Accurate() ? app::kTextRipAccurateAll : app::kTextRipInaccurate, {}, true) + "\n";
    return log;
}

}  // namespace velomar::import

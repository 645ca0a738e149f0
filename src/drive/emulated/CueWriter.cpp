/*
 * Builds the text of a CUE file for a finished image from an ImageDescription: optional CATALOG
 * and CDTEXTFILE lines, album TITLE and PERFORMER, one FILE line naming the BIN, then per track a
 * TRACK block with FLAGS, CD-Text titles, ISRC and INDEX lines. Text taken from the host passes
 * through Quote or Code before it is written. A catalog or ISRC whose filtered length is wrong is
 * left out rather than written short. A field that is empty adds no line at all.
 */
#include "drive/emulated/CueWriter.h"

#include <cstdio>

#include "disc/Msf.h"

namespace velomar::drive::emulated {

namespace {

// A CUE text cannot hold a double quote inside quotes, nor a line break.
std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // Quotes become apostrophes and CR or LF become spaces, so the length is kept. For
        // example, a title of say "hi" ends up as "say 'hi'".
        quoted.push_back(c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c);
    }
    return quoted + "\"";
}

// Catalog numbers and ISRCs come from the host: only letters and digits pass.
std::string Code(const std::string& text)
{
    std::string code;
    for (const char c : text) {
        // Only digits and capital letters are kept, and lower-case letters are dropped too. The
        // callers then test the length of the result, so "12-34" shrinks to "1234" and fails a 12-
        // or 13-character check.
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            code.push_back(c);
        }
    }
    return code;
}

std::string TwoDigits(int value)
{
    char text[4];
    // The value % 100 keeps the result at two digits even for a number above 99.
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

std::string FileTime(std::int32_t lba)
{
    const disc::Msf time = disc::Msf::FromFrames(lba);
    return TwoDigits(time.minute) + ":" + TwoDigits(time.second) + ":" + TwoDigits(time.frame);
}

std::string Flags(std::uint8_t control)
{
    std::string flags;
    if ((control & 0x02) != 0) {
        flags += " DCP";
    }
    if ((control & 0x08) != 0) {
        flags += " 4CH";
    }
    if ((control & 0x01) != 0) {
        flags += " PRE";
    }
    // An empty result means no FLAGS line. For example, control 0x03 gives "    FLAGS DCP PRE",
    // written in the order DCP, 4CH, PRE whatever the order of the bits.
    return flags.empty() ? flags : "    FLAGS" + flags + "\n";
}

void AddText(std::string& cue, const std::string& indent, const char* command, const std::string& text)
{
    if (!text.empty()) {
        cue += indent + command + " " + Quote(text) + "\n";
    }
}

std::string TrackText(const std::map<int, std::string>& texts, int track)
{
    const auto found = texts.find(track);
    // A track missing from the map gets an empty string, so AddText writes no line for it.
    return found == texts.end() ? std::string() : found->second;
}

}  // namespace

std::string CueFileText(const ImageDescription& image)
{
    std::string cue;
    if (const std::string catalog = Code(image.catalog); catalog.size() == 13) {
        cue += "CATALOG " + catalog + "\n";
    }
    if (!image.cdTextName.empty()) {
        cue += "CDTEXTFILE " + Quote(image.cdTextName) + "\n";
    }
    AddText(cue, "", "TITLE", image.titles.albumTitle);
    AddText(cue, "", "PERFORMER", image.titles.albumPerformer);
    cue += "FILE " + Quote(image.binName) + " BINARY\n";
    for (const ImageTrack& track : image.tracks) {
        cue += "  TRACK " + TwoDigits(track.number) + " AUDIO\n";
        cue += Flags(track.control);
        AddText(cue, "    ", "TITLE", TrackText(image.titles.trackTitles, track.number));
        AddText(cue, "    ", "PERFORMER", TrackText(image.titles.trackPerformers, track.number));
        if (const std::string isrc = Code(track.isrc); isrc.size() == 12) {
            cue += "    ISRC " + isrc + "\n";
        }
        for (const ImageIndex& index : track.indexes) {
            // Negative LBAs lie before the BIN's first sector and have no file time, so they are
            // skipped.
            if (index.lba >= 0) {
                cue += "    INDEX " + TwoDigits(index.number) + " " + FileTime(index.lba) + "\n";
            }
        }
    }
    return cue;
}

}  // namespace velomar::drive::emulated

/*
 * Builds the text of a CUE sheet from layout rows, in the order given. CueSheetText writes the
 * disc lines from the first row alone, then hands each row to SheetText together with the row
 * before it. That earlier row decides whether a new FILE line is needed or whether the track
 * continues the file already named. Lines pile up in one string, which is taken out once at the
 * end. Sample positions within a file become sector times.
 */
#include "layout/playlist/CueSheetWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "audio/SourceFormats.h"
#include "disc/CdGeometry.h"
#include "layout/TrackTexts.h"

namespace velomar::layout::playlist {

namespace {

// A sheet's text is one quoted word: a quote inside becomes an apostrophe
// and a line break a blank, as no reader knows an escape.
std::string Quoted(std::string text)
{
    std::replace(text.begin(), text.end(), '"', '\'');
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return "\"" + text + "\"";
}

// Gives mm:ss:ff from a sector count, with minutes not wrapped at 60. At 75 sectors a second, as
// CD audio has, 4650 sectors give 01:02:00.
std::string Time(std::int64_t sectors)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(sectors / disc::kFramesPerMinute),
                  static_cast<long long>(sectors / disc::kFramesPerSecond % 60),
                  static_cast<long long>(sectors % disc::kFramesPerSecond));
    return text;
}

// A file inside the sheet's folder is named relative to it. An empty folder, a failed relative
// form (empty), or one that climbs out with ".." keeps the path as given.
std::string FileName(const std::filesystem::path& file, const std::filesystem::path& sheet)
{
    const std::filesystem::path folder = sheet.parent_path();
    const std::filesystem::path relative = file.lexically_relative(folder.empty() ? "." : folder);
    const bool below = !folder.empty() && !relative.empty() && *relative.begin() != "..";
    return below ? relative.string() : file.string();
}

// A row without a range plays its whole file, so it starts at sector 0. Integer division drops a
// part sector at the start.
std::int64_t StartSector(const LayoutTrack& track)
{
    return track.range ? static_cast<std::int64_t>(track.range->startSample / disc::kSamplesPerSector) : 0;
}

// The sector after the row's audio in its file.
std::int64_t EndSector(const LayoutTrack& track)
{
    // There are four bytes per stereo CD sample. Rounding up counts a part sector as a whole one:
    // at 588 samples a sector, 1000 samples from sector 10 end at 12.
    const std::int64_t samples = track.cdBytes / 4;
    return StartSector(track) + (samples + disc::kSamplesPerSector - 1) / disc::kSamplesPerSector;
}

class SheetText {
public:
    explicit SheetText(const std::filesystem::path& sheet) : sheet_(sheet) {}

    // Disc lines come only from the first row's sheet data. A row that did not come from a sheet
    // gives just its album as TITLE.
    void Disc(const LayoutTrack& first)
    {
        const CueDisc* disc = first.cue ? &first.cue->disc : nullptr;
        if (disc != nullptr && !disc->genre.empty()) {
            Line("REM GENRE " + Quoted(disc->genre));
        }
        if (disc != nullptr && !disc->date.empty()) {
            Line("REM DATE " + disc->date);
        }
        if (disc != nullptr && !disc->catalog.empty()) {
            Line("CATALOG " + disc->catalog);
        }
        const std::string performer = disc != nullptr ? disc->performer : std::string();
        const std::string title = disc != nullptr ? disc->title : first.album;
        if (!performer.empty()) {
            Line("PERFORMER " + Quoted(performer));
        }
        if (!title.empty()) {
            Line("TITLE " + Quoted(title));
        }
        if (disc != nullptr && !disc->songwriter.empty()) {
            Line("SONGWRITER " + Quoted(disc->songwriter));
        }
    }

    // Writes one TRACK. The row is compared with the one before it to decide where its FILE line
    // goes, and index times are taken from the row's start sector.
    void Track(const LayoutTrack& track, int number, const LayoutTrack* before)
    {
        const CueTrack* cue = track.cue ? &*track.cue : nullptr;
        // Both rows have ranges, share a path, and the earlier one ends at or before this start.
        // The track then stays under the FILE already open.
        const bool sameFile = before != nullptr && before->path == track.path && track.range &&
                              before->range && EndSector(*before) <= StartSector(track);
        // A gap kept in the previous file needs a previous row in another file. For the first row,
        // such a gap is dropped and its FILE is written as usual.
        const bool gapInFileBefore = cue != nullptr && cue->preGapBeforeRange > 0 && before != nullptr && !sameFile;
        if (!sameFile && !gapInFileBefore) {
            File(track);
        }
        Line("  TRACK " + TwoDigits(number) + " AUDIO");
        Texts(track, cue);
        if (gapInFileBefore) {
            // The gap ends the file before, as the sheet that was read had it.
            Line("    INDEX 00 " + Time(EndSector(*before) - cue->preGapBeforeRange));
            // Only here does FILE come after TRACK, so that INDEX 00 above counts in the earlier
            // file.
            File(track);
        }
        const std::int64_t start = StartSector(track);
        // PREGAP and POSTGAP are silence that is not in the file, unlike the INDEX 00 gap.
        if (cue != nullptr && cue->silenceBefore > 0) {
            Line("    PREGAP " + Time(cue->silenceBefore));
        }
        const std::int32_t preGap = cue != nullptr ? cue->preGapInRange : 0;
        // The range holds the gap. With start 100 and a gap of 150, INDEX 00 is 100 and INDEX 01
        // is 250.
        if (preGap > 0) {
            Line("    INDEX 00 " + Time(start));
        }
        Line("    INDEX 01 " + Time(start + preGap));
        // Further indices are offsets from INDEX 01, numbered from 02 in stored order.
        int index = 2;
        for (const std::int32_t offset : cue != nullptr ? cue->indexOffsets : std::vector<std::int32_t>{}) {
            Line("    INDEX " + TwoDigits(index++) + " " + Time(start + preGap + offset));
        }
        if (cue != nullptr && cue->silenceAfter > 0) {
            Line("    POSTGAP " + Time(cue->silenceAfter));
        }
    }

    // Hands over the built text by move; it is called once, after the last row.
    std::string Take() { return std::move(text_); }

private:
    static std::string TwoDigits(int number)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", number);
        return text;
    }

    void Line(const std::string& line) { text_ += line + "\n"; }

    // MPEG sources are typed MP3, every other format WAVE.
    void File(const LayoutTrack& track)
    {
        const bool mpeg = audio::SourceFormatOf(track.path) == audio::SourceFormat::Mpeg;
        Line("FILE " + Quoted(FileName(track.path, sheet_)) + (mpeg ? " MP3" : " WAVE"));
    }

    // A row without sheet data gets only its display title and artist. Songwriter, ISRC and FLAGS
    // come only from sheet data.
    void Texts(const LayoutTrack& track, const CueTrack* cue)
    {
        const std::string title = cue != nullptr ? cue->title : DisplayTitle(track);
        if (!title.empty()) {
            Line("    TITLE " + Quoted(title));
        }
        const std::string performer = cue != nullptr ? cue->performer : track.artist;
        if (!performer.empty()) {
            Line("    PERFORMER " + Quoted(performer));
        }
        if (cue == nullptr) {
            return;
        }
        if (!cue->songwriter.empty()) {
            Line("    SONGWRITER " + Quoted(cue->songwriter));
        }
        if (!cue->isrc.empty()) {
            Line("    ISRC " + cue->isrc);
        }
        // Each flag adds its own leading blank, giving e.g. "FLAGS DCP PRE"; with none set, no
        // line is written.
        std::string flags;
        flags += cue->copyPermitted ? " DCP" : "";
        flags += cue->fourChannel ? " 4CH" : "";
        flags += cue->preEmphasis ? " PRE" : "";
        if (!flags.empty()) {
            Line("    FLAGS" + flags);
        }
    }

    // A reference: the SheetText must not outlive the path it was built with, as CueSheetText's
    // local does not.
    const std::filesystem::path& sheet_;
    std::string text_;
};

}  // namespace

std::string CueSheetText(std::span<const LayoutTrack* const> tracks, const std::filesystem::path& sheet)
{
    SheetText text(sheet);
    // No rows give an empty sheet, without disc lines.
    if (tracks.empty()) {
        return {};
    }
    text.Disc(*tracks.front());
    const LayoutTrack* before = nullptr;
    int number = 0;
    for (const LayoutTrack* track : tracks) {
        // Tracks are numbered from 1 in the order given, whatever their sheet numbers were.
        text.Track(*track, ++number, before);
        before = track;
    }
    return text.Take();
}

}  // namespace velomar::layout::playlist

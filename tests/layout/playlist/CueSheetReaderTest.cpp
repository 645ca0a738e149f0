// CUE sheets as sources: the forms the common rippers write, read into rows
// that each play their stretch of a file, and every fault refused whole with
// the line it lies on. The files a sheet names exist (empty) in a temporary
// folder; their lengths come from a table, as a probe would give them.
#include "layout/playlist/CueSheetReader.h"
#include "layout/playlist/CueSheetWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace velomar::layout::playlist {
namespace {

// Samples per CD sector: a sector is 1/75 of a second, which is 588 samples at 44100 Hz; CUE times
// count these sectors as frames.
constexpr std::uint64_t kSector = 588;
constexpr std::uint64_t kSecond = 75 * kSector;

// One expected row: its start and count in sectors, turned into samples by ExpectRows, and its two
// gaps in sectors, one lying inside the row's stretch and one lying before it.
struct Expected {
    std::string file;
    std::uint64_t startSector = 0;
    std::optional<std::uint64_t> sectors;  // none: to the file's end
    std::int32_t preGapInRange = 0;
    std::int32_t preGapBeforeRange = 0;
};

class CueSheetReading : public ::testing::Test {
protected:
    // Creates an empty file for every name in the table so the reader finds them; their lengths
    // come only from the table.
    void SetUp() override
    {
        for (const auto& [name, samples] : lengths_) {
            test::WriteFile(folder_ / name, "");
        }
    }

    CueSheetRead Parse(const std::string& text) const
    {
        // The probe answers with the table's length for the file name, and with none for a name
        // not in the table.
        return ParseCueSheet(text, Sheet(), [this](const std::filesystem::path& file) -> std::optional<std::uint64_t> {
            const auto found = lengths_.find(file.filename().string());
            if (found == lengths_.end()) {
                return std::nullopt;
            }
            return found->second;
        });
    }

    // The sheet lies in the temporary folder, so relative FILE names resolve there, and errors
    // name disc.cue.
    std::filesystem::path Sheet() const { return folder_ / "disc.cue"; }

    void ExpectRows(const CueSheetRead& read, const std::vector<Expected>& rows, const char* name) const
    {
        ASSERT_EQ(read.error, "") << name;
        ASSERT_EQ(read.entries.size(), rows.size()) << name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const PlaylistEntry& entry = read.entries[i];
            const Expected& row = rows[i];
            EXPECT_EQ(entry.path, folder_ / row.file) << name << " track " << i + 1;
            ASSERT_TRUE(entry.range && entry.cue) << name;
            EXPECT_EQ(entry.range->startSample, row.startSector * kSector) << name << " track " << i + 1;
            const std::optional<std::uint64_t> count =
                row.sectors ? std::optional(*row.sectors * kSector) : std::nullopt;
            EXPECT_EQ(entry.range->sampleCount, count) << name << " track " << i + 1;
            // Tracks are numbered 1 onward in sheet order, and every row carries the disc's total
            // track count.
            EXPECT_EQ(entry.cue->number, static_cast<int>(i) + 1) << name;
            EXPECT_EQ(entry.cue->preGapInRange, row.preGapInRange) << name << " track " << i + 1;
            EXPECT_EQ(entry.cue->preGapBeforeRange, row.preGapBeforeRange) << name << " track " << i + 1;
            EXPECT_EQ(entry.cue->disc.trackCount, static_cast<int>(rows.size())) << name;
        }
    }

    test::TempFolder folder_;
    // 60 s of audio, 20 s per track file; "odd.wav" ends inside a sector.
    std::map<std::string, std::uint64_t> lengths_{{"disc.flac", 60 * kSecond},
                                                  {"01.wav", 20 * kSecond},
                                                  {"02.wav", 20 * kSecond},
                                                  {"03.wav", 20 * kSecond},
                                                  {"odd.wav", 10 * kSecond + 100},
                                                  {"renamed.flac", 30 * kSecond},
                                                  {"data.bin", 0}};
};

TEST_F(CueSheetReading, TheRippersFormsGiveEachTrackItsStretch)
{
    struct Case {
        const char* name;
        std::string sheet;
        std::vector<Expected> rows;
    };
    // Times are minutes, seconds and frames of 1/75 s. With one file, a stretch runs to the next
    // track's start: track 2 runs from its INDEX 00 at 25 s to 45 s, 20 * 75 sectors, with 3 * 75
    // + 37 sectors of gap inside it. Track 1 starts at 0 even without INDEX 00, keeping its 10 s
    // before INDEX 01 inside as a gap, and the last track runs to the file's end.
    const Case cases[] = {
        {"one file, gaps in the track before, hidden track",
         "FILE \"disc.flac\" WAVE\n"
         "  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:10:00\n"
         "  TRACK 02 AUDIO\n    INDEX 00 00:25:00\n    INDEX 01 00:28:37\n"
         "  TRACK 03 AUDIO\n    INDEX 01 00:45:00\n",
         {{"disc.flac", 0, 25 * 75, 750, 0}, {"disc.flac", 25 * 75, 20 * 75, 3 * 75 + 37, 0},
          {"disc.flac", 45 * 75, std::nullopt, 0, 0}}},
        {"one file, hidden track without INDEX 00",
         "FILE \"disc.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:10:00\n"
         "  TRACK 02 AUDIO\n    INDEX 01 00:30:00\n",
         {{"disc.flac", 0, 30 * 75, 750, 0}, {"disc.flac", 30 * 75, std::nullopt, 0, 0}}},
        {"one file per track, gaps left out",
         "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
         "FILE \"02.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
         "FILE \"03.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n",
         {{"01.wav", 0, std::nullopt, 0, 0}, {"02.wav", 0, std::nullopt, 0, 0}, {"03.wav", 0, std::nullopt, 0, 0}}},
        {"one file per track, gaps appended to the track before",
         "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
         "  TRACK 02 AUDIO\n    INDEX 00 00:18:00\n"
         "FILE \"02.wav\" WAVE\n    INDEX 01 00:00:00\n",
         {{"01.wav", 0, std::nullopt, 0, 0}, {"02.wav", 0, std::nullopt, 0, 2 * 75}}},
        {"one file per track, gaps at the head of each file",
         "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
         "FILE \"02.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n",
         {{"01.wav", 0, std::nullopt, 0, 0}, {"02.wav", 0, std::nullopt, 150, 0}}},
        {"a file renamed to FLAC after the rip",
         "FILE \"renamed.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         {{"renamed.flac", 0, std::nullopt, 0, 0}}},
        {"Windows line ends, commands in any case, REM lines",
         "REM DISCID 1234\r\nrem COMMENT \"x\"\r\nfile \"disc.flac\" wave\r\n  track 01 audio\r\n"
         "    index 01 00:00:00\r\n",
         {{"disc.flac", 0, std::nullopt, 0, 0}}},
    };
    // With one file per track, each stretch is the whole file. A gap written at 18 s of the 20 s
    // 01.wav becomes 2 s, or 150 sectors, before track 2's range, while a gap at the head of
    // 02.wav lies inside it. renamed.wav is found as renamed.flac, and neither command case, CRLF
    // nor REM lines matter.
    for (const Case& c : cases) {
        ExpectRows(Parse(c.sheet), c.rows, c.name);
    }
}

TEST_F(CueSheetReading, TheSheetsMarksAndTextsReachTheRows)
{
    // REM GENRE and REM DATE fill the disc's genre and date, and FLAGS DCP, PRE and 4CH set
    // copyPermitted, preEmphasis and fourChannel.
    const CueSheetRead read = Parse(
        "REM GENRE \"Jazz\"\nREM DATE 1999\nCATALOG 0724384260928\nPERFORMER \"Die Künstlerin\"\n"
        "TITLE \"Ein Album\"\nSONGWRITER \"Sie\"\nFILE \"disc.flac\" WAVE\n"
        "  TRACK 01 AUDIO\n    TITLE \"Erster\"\n    ISRC GBAYE9900001\n    FLAGS DCP PRE\n"
        "    PREGAP 00:03:00\n    INDEX 01 00:00:00\n    INDEX 02 00:05:00\n    INDEX 03 00:07:10\n"
        "    POSTGAP 00:01:00\n"
        "  TRACK 02 AUDIO\n    TITLE Unquoted Title\n    PERFORMER \"Gast\"\n    FLAGS 4CH\n"
        "    ISRC NOT-AN-ISRC\n    PREGAP 00:02:00\n    INDEX 01 00:20:00\n");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.entries.size(), 2U);
    const CueTrack& first = *read.entries[0].cue;
    EXPECT_EQ(first.disc.catalog, "0724384260928");
    EXPECT_EQ(first.disc.title, "Ein Album");
    EXPECT_EQ(first.disc.performer, "Die Künstlerin");
    EXPECT_EQ(first.disc.songwriter, "Sie");
    EXPECT_EQ(first.disc.genre, "Jazz");
    EXPECT_EQ(first.disc.date, "1999");
    EXPECT_EQ(first.disc.sheet, Sheet());
    EXPECT_EQ(first.title, "Erster");
    EXPECT_EQ(first.isrc, "GBAYE9900001");
    EXPECT_TRUE(first.copyPermitted && first.preEmphasis && !first.fourChannel);
    // Track 1's two seconds before LBA 0 are on every disc: its PREGAP adds
    // only the third.
    EXPECT_EQ(first.silenceBefore, 75);
    EXPECT_EQ(first.silenceAfter, 75);
    // INDEX 02 and 03 are kept as offsets from INDEX 01: 5 s is 375 sectors, and 7 s and 10 frames
    // is 535.
    EXPECT_EQ(first.indexOffsets, (std::vector<std::int32_t>{5 * 75, 7 * 75 + 10}));
    const CueTrack& second = *read.entries[1].cue;
    // A title without quotes takes the rest of its line.
    EXPECT_EQ(second.title, "Unquoted Title");
    EXPECT_EQ(second.performer, "Gast");
    EXPECT_TRUE(second.fourChannel && !second.copyPermitted);
    EXPECT_EQ(second.isrc, "");  // no ISRC: left out, the sheet still plays
    // Track 2's PREGAP of 2 s counts whole, as 150 sectors.
    EXPECT_EQ(second.silenceBefore, 150);
}

TEST_F(CueSheetReading, TextIsUtf8OrElseLatin1)
{
    const std::string latin1 = "TITLE \"Caf\xE9 M\xFCller\"\nFILE \"disc.flac\" WAVE\n  TRACK 01 AUDIO\n"
                               "    INDEX 01 00:00:00\n";
    const std::string utf8 = "\xEF\xBB\xBFTITLE \"Café Müller\"\nFILE \"disc.flac\" WAVE\n  TRACK 01 AUDIO\n"
                             "    INDEX 01 00:00:00\n";
    // The two sheets differ only in how the title's text is encoded, and both must give the same
    // title.
    for (const std::string& sheet : {latin1, utf8}) {
        const CueSheetRead read = Parse(sheet);
        ASSERT_EQ(read.entries.size(), 1U) << read.error;
        EXPECT_EQ(read.entries[0].cue->disc.title, "Café Müller");
    }
}

TEST_F(CueSheetReading, AFaultRefusesTheWholeSheetNamingItsLine)
{
    struct Case {
        const char* name;
        std::string sheet;
        int line;
        std::string words;
    };
    const std::string head = "FILE \"disc.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    // The line named is where the fault shows. INDEX 01 01:00:00 falls exactly at disc.flac's 60 s
    // end and counts as past it. 00:10:01 in odd.wav starts at sector 751, beyond the 100 samples
    // of sector 750. Seconds of 61 cannot be read, and a track without INDEX 01 is refused at its
    // TRACK line.
    const Case cases[] = {
        {"missing file", head + "FILE \"gone.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n", 4,
         "gone.wav does not exist"},
        {"tracks out of order", head + "  TRACK 03 AUDIO\n    INDEX 01 00:20:00\n", 4, "out of order"},
        {"index past the file's end", head + "  TRACK 02 AUDIO\n    INDEX 01 01:00:00\n", 5, "past the end"},
        {"index at the last sector's end", "FILE \"odd.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:10:01\n", 3,
         "past the end"},
        {"indices out of order", head + "  TRACK 02 AUDIO\n    INDEX 01 00:20:00\n    INDEX 02 00:10:00\n", 6,
         "out of order"},
        {"index going back into the track before", head + "  TRACK 02 AUDIO\n    INDEX 00 00:10:00\n"
                                                           "    INDEX 01 00:00:00\n",
         6, "out of order"},
        {"overlapping stretches of one file",
         head + "FILE \"01.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
                "FILE \"disc.flac\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:30:00\n",
         8, "once more"},
        {"data track", head + "  TRACK 02 MODE1/2352\n    INDEX 01 00:20:00\n", 4, "data track"},
        {"track without INDEX 01", head + "  TRACK 02 AUDIO\n    INDEX 00 00:20:00\n", 4, "no INDEX 01"},
        {"unreadable time", head + "  TRACK 02 AUDIO\n    INDEX 01 00:61:00\n", 5, "cannot be read"},
        {"track before any file", "  TRACK 01 AUDIO\n", 1, "cannot be read"},
        {"a file of no source kind", "FILE \"data.bin\" BINARY\n", 1, "data.bin"},
    };
    // In the overlap case, track 1 runs to disc.flac's end because the next track lies in another
    // file, so using disc.flac again from 30 s overlaps it.
    for (const Case& c : cases) {
        const CueSheetRead read = Parse(c.sheet);
        // A fault leaves no rows at all, not even the rows read before it.
        EXPECT_TRUE(read.entries.empty()) << c.name;
        EXPECT_NE(read.error.find("disc.cue, line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.name << ": " << read.error;
        EXPECT_NE(read.error.find(c.words), std::string::npos) << c.name << ": " << read.error;
    }
    // A sheet that names no tracks is refused too; only the words of its error are checked here.
    const CueSheetRead empty = Parse("REM nothing\nTITLE \"x\"\n");
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_NE(empty.error.find("names no tracks"), std::string::npos) << empty.error;
}

TEST_F(CueSheetReading, ASavedSheetReadsBackAsTheSameRows)
{
    // The second sheet mixes a gap appended to the file before with a gap at the head of its own
    // file.
    const std::vector<std::string> sheets = {
        "CATALOG 0724384260928\nPERFORMER \"A\"\nTITLE \"B\"\nFILE \"disc.flac\" WAVE\n"
        "  TRACK 01 AUDIO\n    TITLE \"One\"\n    ISRC GBAYE9900001\n    FLAGS DCP\n    INDEX 00 00:00:00\n"
        "    INDEX 01 00:10:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"Two \\\"quoted\\\"\"\n    PREGAP 00:01:00\n    INDEX 00 00:25:00\n"
        "    INDEX 01 00:28:37\n    INDEX 02 00:35:00\n    POSTGAP 00:02:00\n"
        "  TRACK 03 AUDIO\n    INDEX 01 00:45:00\n",
        "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 00:18:00\n"
        "FILE \"02.wav\" WAVE\n    INDEX 01 00:00:00\n"
        "FILE \"03.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n",
    };
    for (const std::string& sheet : sheets) {
        const CueSheetRead read = Parse(sheet);
        ASSERT_EQ(read.error, "");
        // rows is sized once before the pointers are taken, so the pointers stay valid.
        std::vector<LayoutTrack> rows(read.entries.size());
        std::vector<const LayoutTrack*> pointers;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].path = read.entries[i].path;
            // 20 seconds of CD audio in bytes, at 176400 bytes per second.
            rows[i].cdBytes = 20 * 176400;
            // TakeSheetTrack gives the row its stretch and cue data from the read, and
            // CueSheetText then writes the rows back out as a sheet.
            TakeSheetTrack(rows[i], *read.entries[i].range, *read.entries[i].cue);
            pointers.push_back(&rows[i]);
        }
        const std::string saved = CueSheetText(pointers, Sheet());
        const CueSheetRead again = Parse(saved);
        ASSERT_EQ(again.error, "") << saved;
        ASSERT_EQ(again.entries.size(), read.entries.size());
        for (std::size_t i = 0; i < read.entries.size(); ++i) {
            EXPECT_EQ(again.entries[i].path, read.entries[i].path) << saved;
            // Ranges and cue data must come back equal, so every gap, index and flag survives the
            // save.
            EXPECT_EQ(again.entries[i].range, read.entries[i].range) << saved;
            CueTrack expected = *read.entries[i].cue;
            // A quote inside a title has no escape in a sheet.
            std::replace(expected.title.begin(), expected.title.end(), '"', '\'');
            EXPECT_EQ(*again.entries[i].cue, expected) << saved;
        }
        // Both sheets' files lie in the sheet's folder, so a saved FILE line must name them
        // without a folder.
        const bool relative = saved.find("FILE \"disc.flac\"") != std::string::npos ||
                              saved.find("FILE \"01.wav\"") != std::string::npos;
        EXPECT_TRUE(relative)
            << "files below the sheet's folder are named relative to it:\n" << saved;
    }
}

}  // namespace
}  // namespace velomar::layout::playlist

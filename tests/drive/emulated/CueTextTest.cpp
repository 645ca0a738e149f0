// The CUE reader: what it takes from a CUE file, and the clear errors for
// what it refuses.
#include <gtest/gtest.h>

#include "drive/emulated/CueImage.h"
#include "drive/emulated/CueText.h"
#include "drive/emulated/EmulatedDrive.h"
#include "support/TempFolder.h"

namespace velomar::drive::emulated {
namespace {

using velomar::test::TempFolder;
using velomar::test::WriteFile;

// The sheet mixes in what the reader must tolerate: a byte order mark and CRLF on the first line,
// lowercase FILE and BINARY, a FILE name with a space, and an unquoted one-word TITLE. Times are
// mm:ss:ff with 75 frames a second, so every gap and index below is checked in frames.
TEST(CueText, ReadsFilesTracksIndexesGapsFlagsAndTexts)
{
    const CueParse parse = ParseCueText(
        "\xEF\xBB\xBFREM made by hand\r\n"
        "CATALOG 1234567890123\n"
        "CDTEXTFILE \"disc.cdt\"\n"
        "PERFORMER \"The Band\"\n"
        "TITLE \"Album \"\n"
        "file \"a b.bin\" binary\n"
        "  TRACK 01 AUDIO\n"
        "    FLAGS DCP PRE\n"
        "    TITLE Opening\n"
        "    ISRC USABC0000001\n"
        "    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n"
        "    PREGAP 00:02:00\n"
        "    PERFORMER \"Guest\"\n"
        "    INDEX 01 01:00:00\n"
        "    INDEX 02 01:30:74\n"
        "    POSTGAP 00:00:10\n");
    // On refusal the parser's error text is printed, so a failure shows why the sheet was
    // rejected.
    ASSERT_TRUE(parse.sheet.has_value()) << parse.error;
    const CueSheetText& sheet = *parse.sheet;
    EXPECT_EQ(sheet.files, (std::vector<std::string>{"a b.bin"}));
    // The trailing space inside the quotes is kept, so only the quotes themselves are stripped.
    EXPECT_EQ(sheet.title, "Album ");
    EXPECT_EQ(sheet.performer, "The Band");
    EXPECT_EQ(sheet.catalog, "1234567890123");
    EXPECT_EQ(sheet.cdTextFile, "disc.cdt");
    ASSERT_EQ(sheet.tracks.size(), 2u);
    // FLAGS DCP PRE together give the control value 0x03.
    EXPECT_EQ(sheet.tracks[0].control, 0x03);
    EXPECT_EQ(sheet.tracks[0].title, "Opening");
    EXPECT_EQ(sheet.tracks[0].isrc, "USABC0000001");
    // PREGAP 00:02:00 is 2 seconds times 75 frames, which is 150.
    EXPECT_EQ(sheet.tracks[1].pregap, 150);
    EXPECT_EQ(sheet.tracks[1].postgap, 10);
    EXPECT_EQ(sheet.tracks[1].performer, "Guest");
    ASSERT_EQ(sheet.tracks[1].indexes.size(), 2u);
    // Track 2 has no INDEX 00, so indexes[0] is INDEX 01 and indexes[1] is INDEX 02.
    EXPECT_EQ(sheet.tracks[1].indexes[1].number, 2);
    // 01:30:74 is 90 seconds times 75 plus 74, which is 6824 frames.
    EXPECT_EQ(sheet.tracks[1].indexes[1].frames, (60 + 30) * 75 + 74);
}

// One refused sheet. name becomes the test's name suffix, text is parsed as given, and error must
// equal the parser's message exactly.
struct Malformed {
    const char* name;
    const char* text;
    const char* error;
};

class MalformedCue : public ::testing::TestWithParam<Malformed> {};

// Both the refusal and the whole wording are checked, so any change to a message has to be made in
// the table too.
TEST_P(MalformedCue, IsRefusedWithAClearError)
{
    const CueParse parse = ParseCueText(GetParam().text);
    EXPECT_FALSE(parse.sheet.has_value());
    EXPECT_EQ(parse.error, GetParam().error);
}

constexpr const char* kFile = "FILE \"a.bin\" BINARY\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedCue,
    ::testing::Values(
        Malformed{"Empty", "", "The cue sheet names no BIN file."},
        Malformed{"NoTrack", "FILE \"a.bin\" BINARY\n", "The cue sheet's last file holds no track."},
        Malformed{"WaveFile", "FILE \"a.wav\" WAVE\n",
                  "Line 1 of the cue sheet: only BINARY files of CD audio can be read, not \"WAVE\"."},
        Malformed{"DataTrack", "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\n",
                  "Line 2 of the cue sheet: only AUDIO tracks can be read, not \"MODE1/2352\"."},
        Malformed{"TrackBeforeFile", "TRACK 01 AUDIO\n",
                  "Line 1 of the cue sheet: TRACK comes before any FILE."},
        Malformed{"TrackZero", "FILE \"a.bin\" BINARY\nTRACK 00 AUDIO\n",
                  "Line 2 of the cue sheet: the track number must lie between 1 and 99."},
        Malformed{"TrackHundred", "FILE \"a.bin\" BINARY\nTRACK 100 AUDIO\n",
                  "Line 2 of the cue sheet: the track number must lie between 1 and 99."},
        Malformed{
            "TrackSkipped",
            "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:01:00\n",
            "Line 4 of the cue sheet: track numbers must follow one another."},
        Malformed{"NoIndexOne", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 00 00:00:00\nTRACK 02 AUDIO\n",
                  "Line 4 of the cue sheet: track 1 has no INDEX 01."},
        Malformed{"LastTrackWithoutIndex", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\n",
                  "Track 1 of the cue sheet has no INDEX 01."},
        Malformed{"SixtySeconds", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n",
                  "Line 3 of the cue sheet: INDEX needs a number from 0 to 99 and a time mm:ss:ff."},
        Malformed{"SeventyFiveFrames", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n",
                  "Line 3 of the cue sheet: INDEX needs a number from 0 to 99 and a time mm:ss:ff."},
        Malformed{"GarbledTime", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 0:0\n",
                  "Line 3 of the cue sheet: INDEX needs a number from 0 to 99 and a time mm:ss:ff."},
        Malformed{"IndexTwoFirst", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 02 00:00:00\n",
                  "Line 3 of the cue sheet: index numbers must start at 0 or 1 and follow one another."},
        Malformed{
            "TimeBackwards",
            "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n",
            "Line 5 of the cue sheet: index times must increase."},
        Malformed{"PregapAfterIndex",
                  "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPREGAP 00:02:00\n",
                  "Line 4 of the cue sheet: PREGAP must come before the track's first INDEX."},
        Malformed{"UnknownCommand", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nJUMP 3\n",
                  "Line 3 of the cue sheet: unknown command \"JUMP\"."},
        Malformed{"UnclosedQuote", "TITLE \"Album\nFILE \"a.bin\" BINARY\n",
                  "Line 1 of the cue sheet: a quoted text has no closing quote."},
        Malformed{"UnknownFlag", "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nFLAGS LOUD\n",
                  "Line 3 of the cue sheet: unknown flag \"LOUD\"."},
        Malformed{"IsrcOutsideTrack", "ISRC USABC0000001\n",
                  "Line 1 of the cue sheet: this command belongs inside a TRACK."},
        Malformed{"FileWithoutTrack", "FILE \"a.bin\" BINARY\nFILE \"b.bin\" BINARY\n",
                  "Line 2 of the cue sheet: the file before this one holds no track."}),
    [](const ::testing::TestParamInfo<Malformed>& param) { return std::string(param.param.name); });

// The file holds 20 sectors. Track 1 takes file sectors 0 to 9 at LBA 0 to 9. Track 2's PREGAP
// adds 5 silent sectors at LBA 10 to 14 that are not in the file. Its INDEX 01 at file frame 10
// then lands at LBA 15, and file sectors 10 to 19 fill LBA 15 to 24.
TEST(CueLayout, PregapIsSilenceOnTheDiscThatTheFileDoesNotHold)
{
    TempFolder temp;
    // Each byte is 0x07, so sectors that come from the file can be told apart from zero-filled
    // silence.
    std::string bin(20 * 2352, '\x07');
    WriteFile(temp / "a.bin", bin);
    WriteFile(temp / "a.cue",
              "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
              "TRACK 02 AUDIO\nPREGAP 00:00:05\nINDEX 01 00:00:10\n");
    const DiscLoad load = LoadCueImage(temp / "a.cue", MediumKind::CdRom);
    ASSERT_TRUE(load.disc.has_value()) << load.error;
    const Recording& recording = load.disc->recording;
    ASSERT_EQ(recording.tracks.size(), 2u);
    EXPECT_EQ(recording.tracks[1].startLba, 15);
    // 20 sectors from the file plus 5 of pre-gap give a lead-out of 25.
    EXPECT_EQ(recording.leadOutLba, 25);
    std::vector<std::uint8_t> sectors(25 * 2352);
    ASSERT_TRUE(recording.sectors.Read(0, 25, sectors));
    EXPECT_EQ(sectors[9 * 2352], 0x07);
    EXPECT_EQ(sectors[10 * 2352], 0x00) << "pre-gap silence";
    // This is the last byte of the last pre-gap sector, LBA 14.
    EXPECT_EQ(sectors[14 * 2352 + 2351], 0x00);
    EXPECT_EQ(sectors[15 * 2352], 0x07) << "track 2 from the file's sector 10";
}

// INDEX times count from the start of their own file, so the second file's 00:00:00 is placed
// after the first file's 10 sectors. That puts track 2 at LBA 10 and the lead-out at 10 + 6 = 16.
TEST(CueLayout, TwoFilesFollowEachOther)
{
    TempFolder temp;
    WriteFile(temp / "1.bin", std::string(10 * 2352, '\x01'));
    WriteFile(temp / "2.bin", std::string(6 * 2352, '\x02'));
    WriteFile(temp / "d.cue",
              "FILE \"1.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
              "FILE \"2.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n");
    const DiscLoad load = LoadCueImage(temp / "d.cue", MediumKind::CdRom);
    ASSERT_TRUE(load.disc.has_value()) << load.error;
    EXPECT_EQ(load.disc->recording.tracks[1].startLba, 10);
    EXPECT_EQ(load.disc->recording.leadOutLba, 16);
    std::vector<std::uint8_t> sector(2352);
    // LBA 15 is the last sector of 2.bin.
    ASSERT_TRUE(load.disc->recording.sectors.Read(15, 1, sector));
    EXPECT_EQ(sector[2351], 0x02);
    // LBA 9 is the last sector of 1.bin.
    ASSERT_TRUE(load.disc->recording.sectors.Read(9, 1, sector));
    EXPECT_EQ(sector[0], 0x01);
}

// 5 × 2352 + 4 = 11764 bytes, which is 4 bytes past a whole sector. The image is refused rather
// than having the tail dropped.
TEST(CueLayout, ABinThatIsNoWholeNumberOfSectorsDoesNotFitItsSheet)
{
    TempFolder temp;
    WriteFile(temp / "cut.bin", std::string(5 * 2352 + 4, '\x02'));
    WriteFile(temp / "cut.cue", "FILE \"cut.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    const DiscLoad load = LoadCueImage(temp / "cut.cue", MediumKind::CdRom);
    EXPECT_FALSE(load.disc.has_value());
    EXPECT_NE(load.error.find("cut.bin\" is 11764 bytes long, not a whole number of 2352-byte sectors"),
              std::string::npos)
        << load.error;
}

// LayOutCue takes sector counts directly, so sizes no real test file could have can be tried. 10 +
// 2^32 and 2^31 + 2^31 wrap in 32 bits to 10 and 0. 10 + (2^64 − 1) wraps even in 64 bits, to 9.
// 300000 + 300000 does not wrap but is still too long. Every case must give the same refusal.
TEST(CueLayout, FilesLongerThanADiscAreRefusedBeforeAnyAddressIsWorkedOut)
{
    CueParse parse = ParseCueText("FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                  "FILE \"b.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n");
    ASSERT_TRUE(parse.sheet.has_value()) << parse.error;
    // The paths pair, in order, with the sheet's two FILE entries.
    const std::vector<std::filesystem::path> files{"a.bin", "b.bin"};
    // Sector counts whose 32-bit sum wraps round to a short, valid-looking disc.
    const std::vector<std::vector<std::uint64_t>> sizes{
        {10, std::uint64_t{1} << 32}, {std::uint64_t{1} << 31, std::uint64_t{1} << 31}, {300000, 300000},
        {10, ~std::uint64_t{0}}};
    for (const auto& fileSectors : sizes) {
        const DiscLoad load = LayOutCue(*parse.sheet, files, fileSectors);
        EXPECT_FALSE(load.disc.has_value()) << fileSectors[0] << " + " << fileSectors[1];
        EXPECT_EQ(load.error, "The image is longer than a CD can be.");
    }
    // 10 + 20 sectors is a fit, and the lead-out is at 30.
    const DiscLoad fits = LayOutCue(*parse.sheet, files, {10, 20});
    ASSERT_TRUE(fits.disc.has_value()) << fits.error;
    EXPECT_EQ(fits.disc->recording.leadOutLba, 30);
}

// Every refusal names the file it is about. short.bin holds one sector, but INDEX 01 at frame 5
// points past it. none.cue does not exist. text.cue names a CD-Text file that is not there.
TEST(CueLayout, MissingOrShortFilesAreRefusedByName)
{
    TempFolder temp;
    WriteFile(temp / "gone.cue", "FILE \"gone.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    const DiscLoad missing = LoadCueImage(temp / "gone.cue", MediumKind::CdRom);
    EXPECT_FALSE(missing.disc.has_value());
    EXPECT_NE(missing.error.find("gone.bin"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("cannot be found"), std::string::npos) << missing.error;

    WriteFile(temp / "short.bin", std::string(2352, '\0'));
    WriteFile(temp / "short.cue", "FILE \"short.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:05\n");
    const DiscLoad beyond = LoadCueImage(temp / "short.cue", MediumKind::CdRom);
    EXPECT_EQ(beyond.error, "Track 1 starts beyond the end of \"short.bin\".");

    const DiscLoad noCue = LoadCueImage(temp / "none.cue", MediumKind::CdRom);
    EXPECT_NE(noCue.error.find("cannot be read"), std::string::npos) << noCue.error;

    WriteFile(temp / "text.bin", std::string(2352, '\0'));
    WriteFile(temp / "text.cue",
              "CDTEXTFILE \"text.cdt\"\nFILE \"text.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    // A missing CDTEXTFILE refuses the whole load, even though the BIN file is complete.
    EXPECT_NE(LoadCueImage(temp / "text.cue", MediumKind::CdRom).error.find("text.cdt"), std::string::npos);
}

// LoadImage returns the parser's error prefixed with the cue file's name. The 6-byte CDB with
// opcode 0x00 (TEST UNIT READY) still answers Good after the refusal.
TEST(CueLayout, DriveKeepsItsDiscWhenAnImageIsRefused)
{
    TempFolder temp;
    velomar::drive::EmulatedDrive drive(temp / "images");
    WriteFile(temp / "bad.cue", "FILE \"a.wav\" WAVE\n");
    const std::string error = drive.LoadImage(temp / "bad.cue");
    EXPECT_EQ(error,
              "bad.cue: Line 1 of the cue sheet: only BINARY files of CD audio can be read, not \"WAVE\".");
    std::vector<std::uint8_t> cdb{0x00, 0, 0, 0, 0, 0};
    EXPECT_TRUE(drive.Execute(cdb, velomar::drive::transport::DataDirection::None, {}).Good());
}

}  // namespace
}  // namespace velomar::drive::emulated

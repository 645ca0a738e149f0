// The rules a cue sheet sent with SEND CUE SHEET must keep.
#include <gtest/gtest.h>

#include "DriveCommands.h"
#include "drive/emulated/ReceivedCueSheet.h"

namespace velomar::drive::test {
namespace {

using emulated::CheckCueSheet;

// Feeds byte-built cue sheets to CheckCueSheet and checks what it accepts. A sheet with a catalog,
// a CD-Text lead-in, an ISRC and several indexes comes back parsed; each broken sheet comes back
// with no sheet and a problem message. Sheets are sequences of 8-byte entries. Most are built by
// CueSheetBytes from {control/ADR, track, index, data form, time} tuples; some are written out
// byte by byte to set fields directly.
TEST(CueSheetCheck, TakesTracksIndexesCdTextCatalogAndIsrc)
{
    // The catalog takes two ADR 2 entries ahead of everything else: seven digits, then six digits
    // and a zero byte, which together give 1234567890123.
    Bytes sheet = {0x02, '1', '2', '3', '4', '5', '6', '7', 0x02, '8', '9', '0', '1', '2', '3', 0};
    // Lead-in form 0x41 is what sets leadInCarriesCdText. Track 1's control/ADR 0x21 yields
    // control 0x2 from the upper nibble.
    const Bytes rest = CueSheetBytes({{0x01, 0, 0, 0x41, 0}, {0x21, 1, 0, 0, 0}, {0x21, 1, 1, 0, 150}});
    sheet.insert(sheet.end(), rest.begin(), rest.end());
    // Two ADR 3 entries for track 2, six characters each, together give the ISRC USABC9900001.
    // They sit just before that track's index entries.
    const Bytes isrc = {0x03, 2, 'U', 'S', 'A', 'B', 'C', '9', 0x03, 2, '9', '0', '0', '0', '0', '1'};
    sheet.insert(sheet.end(), isrc.begin(), isrc.end());
    // Track 2 has INDEX 01 at 1150 and INDEX 02 at 1200, with no INDEX 00. Times map to LBA by
    // subtracting 150, so 1150 becomes 1000 and the lead-out at 3150 becomes 3000.
    const Bytes tail =
        CueSheetBytes({{0x01, 2, 1, 0, 1150}, {0x01, 2, 2, 0, 1200}, {0x01, 0xAA, 1, 0x01, 3150}});
    sheet.insert(sheet.end(), tail.begin(), tail.end());

    const auto check = CheckCueSheet(sheet);
    ASSERT_TRUE(check.sheet.has_value()) << check.problem;
    EXPECT_TRUE(check.sheet->leadInCarriesCdText);
    EXPECT_EQ(check.sheet->catalog, "1234567890123");
    ASSERT_EQ(check.sheet->tracks.size(), 2u);
    EXPECT_EQ(check.sheet->tracks[0].control, 0x2);
    EXPECT_EQ(check.sheet->tracks[1].isrc, "USABC9900001");
    EXPECT_EQ(check.sheet->tracks[1].indexes.size(), 2u);
    EXPECT_EQ(check.sheet->tracks[1].indexes[0].lba, 1000);
    EXPECT_EQ(check.sheet->leadOutLba, 3000);
}

// A named bad sheet and the text its problem message must contain.
struct Broken {
    const char* name;
    Bytes sheet;
    const char* problem;
};

class BrokenCueSheet : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenCueSheet, IsRefused)
{
    const auto check = CheckCueSheet(GetParam().sheet);
    EXPECT_FALSE(check.sheet.has_value());
    // The expected text is matched as a substring, so the message may carry more than it, such as
    // a field's value.
    EXPECT_NE(check.problem.find(GetParam().problem), std::string::npos) << check.problem;
}

// Shorthand so that each case in the list reads as its entries.
Bytes With(std::vector<CueEntry> entries)
{
    return CueSheetBytes(entries);
}

// A length must be a non-zero whole number of 8-byte entries, so 44 and 0 both fail. In the raw
// cases the entry bytes are control/ADR, track, index, data form, SCMS, then minutes, seconds and
// frames. So 60 in byte 6 of the second entry is an illegal time, and a first byte of 5 is an
// illegal ADR. Entry numbers in the messages count from 0.
INSTANTIATE_TEST_SUITE_P(
    Sheets, BrokenCueSheet,
    ::testing::Values(
        Broken{"Length44", Bytes(44, 0), "Illegal cue sheet length."},
        Broken{"Empty", Bytes{}, "Illegal cue sheet length."},
        Broken{"SameTimeTwice",
               With({{1, 0, 0, 1, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 0xAA, 1, 1, 450}}),
               "Time field does not increase at cue sheet entry: 2"},
        Broken{"LeadOutNotLast",
               With({{1, 0, 0, 1, 0}, {1, 1, 0, 0, 0}, {1, 0xAA, 1, 1, 300}, {1, 1, 1, 0, 450}}),
               "Illegal track number at cue sheet entry: 2"},
        Broken{"NoLeadIn", With({{1, 1, 0, 0, 0}, {1, 1, 1, 0, 150}, {1, 0xAA, 1, 1, 450}}),
               "Cue sheet contains no lead-in entry."},
        Broken{"NoLeadOut", With({{1, 0, 0, 1, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 150}}),
               "Cue sheet contains no lead-out entry."},
        Broken{"NoTrack", With({{1, 0, 0, 1, 0}, {1, 0xAA, 1, 1, 450}}), "Cue sheet contains no data track."},
        Broken{"TrackSkipped",
               With({{1, 0, 0, 1, 0},
                     {1, 1, 0, 0, 0},
                     {1, 1, 1, 0, 150},
                     {1, 3, 1, 0, 300},
                     {1, 0xAA, 1, 1, 450}}),
               "Wrong track number sequence at cue sheet entry: 3"},
        Broken{"TrackHundred", With({{1, 0, 0, 1, 0}, {1, 100, 0, 0, 0}, {1, 0xAA, 1, 1, 450}}),
               "Illegal track number at cue sheet entry: 1"},
        Broken{"SecondsSixty", Bytes{1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 60, 0},
               "Illegal time field value"},
        Broken{"AdrFive", Bytes{1, 0, 0, 1, 0, 0, 0, 0, 5, 1, 0, 0, 0, 0, 0, 0}, "Illegal adr field"},
        Broken{"CatalogNotFirst", Bytes{1, 0, 0, 1, 0, 0, 0, 0, 2, '1', '2', '3', '4', '5', '6', '7'},
               "Catalog number must be first cue sheet entry."},
        Broken{"LoneIsrc", Bytes{1, 0, 0, 1, 0, 0, 0, 0, 3, 1, 'U', 'S', 'A', 'B', 'C', '9'},
               "Missing second ISRC code entry."},
        Broken{"FirstTrackLate", With({{1, 0, 0, 1, 0}, {1, 1, 1, 0, 150}, {1, 0xAA, 1, 1, 450}}),
               "The first track does not start at 00:00:00."},
        Broken{"DataTrack",
               With({{1, 0, 0, 1, 0}, {0x41, 1, 0, 0x10, 0}, {0x41, 1, 1, 0x10, 150}, {1, 0xAA, 1, 1, 450}}),
               "Only audio tracks"},
        Broken{"TrackWithoutIndexOne",
               With({{1, 0, 0, 1, 0},
                     {1, 1, 0, 0, 0},
                     {1, 1, 1, 0, 150},
                     {1, 2, 0, 0, 300},
                     {1, 0xAA, 1, 1, 450}}),
               "A track has no INDEX 01."}),
    [](const ::testing::TestParamInfo<Broken>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velomar::drive::test

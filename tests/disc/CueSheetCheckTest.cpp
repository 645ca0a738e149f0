/*
 * Tests CheckCueSheet, which reads a cue sheet of 8-byte entries back into track points, a catalog
 * number and ISRCs, or refuses it with one diagnostic. Sheets come from the raw and MMC builders
 * and are then spoiled by changing single bytes, erasing entries or reordering them. Each fault
 * must yield its exact message and no sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "disc/CueSheet.h"
#include "disc/CueSheetCheck.h"

namespace velomar::disc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lead-in, track 1 INDEX 0 and 1, track 2 INDEX 0 and 1, lead-out.
Bytes TwoTrackSheet()
{
    const std::vector<RawTrack> tracks{{1000, 150}, {2000, 150}};
    return CueSheetBytes(*BuildRawCueSheet(tracks).sheet);
}

Bytes WithCatalogAndIsrc()
{
    // With no pre-gap, track 2 gets no index 0. The entries run: catalog twice, lead-in, track 1
    // index 0 and 1, track 2's ISRC twice, track 2 index 1, lead-out.
    DiscModel model;
    model.tracks.resize(2);
    model.tracks[0].lengthSectors = 1000;
    model.tracks[1].lengthSectors = 2000;
    model.tracks[1].isrc = "GBXYZ9912345";
    model.catalogNumber = "4006381333931";
    return CueSheetBytes(*BuildMmcCueSheet(model, LeadInContent::Silence).sheet);
}

std::uint8_t& At(Bytes& sheet, std::size_t entry, std::size_t byte)
{
    // Entry e occupies bytes 8e to 8e+7.
    return sheet[entry * 8 + byte];
}

void EraseEntry(Bytes& sheet, std::size_t entry)
{
    const auto begin = sheet.begin() + static_cast<std::ptrdiff_t>(entry * 8);
    sheet.erase(begin, begin + 8);
}

TEST(CheckCueSheet, AcceptsBuiltSheetsAndReadsThemBack)
{
    const CueSheetCheck raw = CheckCueSheet(TwoTrackSheet(), 0x00);
    ASSERT_TRUE(raw.sheet.has_value()) << raw.diagnostic;
    EXPECT_EQ(raw.sheet->firstTrack, 1);
    EXPECT_EQ(raw.sheet->lastTrack, 2);
    // There are five points because the lead-in carries no position. Track 1 is at 0 and 150.
    // Track 2's index 0 is at 1000, where its 150-frame pre-gap begins before 1150. The lead-out
    // is at 150 + 1000 + 2000 = 3150.
    ASSERT_EQ(raw.sheet->points.size(), 5u);
    EXPECT_EQ(raw.sheet->points[2].track, 2);
    EXPECT_EQ(raw.sheet->points[2].index, 0);
    EXPECT_EQ(raw.sheet->points[2].discFrames, 1000);
    EXPECT_EQ(raw.sheet->points.back().track, kLeadOutTrack);
    EXPECT_EQ(raw.sheet->points.back().discFrames, 3150);
    EXPECT_FALSE(raw.sheet->catalogNumber.has_value());

    const CueSheetCheck full = CheckCueSheet(WithCatalogAndIsrc(), 0x00);
    ASSERT_TRUE(full.sheet.has_value()) << full.diagnostic;
    EXPECT_EQ(full.sheet->catalogNumber, "4006381333931");
    // ISRCs are indexed by track number, and track 1 has none.
    EXPECT_FALSE(full.sheet->isrcs[1].has_value());
    EXPECT_EQ(full.sheet->isrcs[2], "GBXYZ9912345");
}

TEST(CheckCueSheet, DiscTypeGivesTheLeadInCode)
{
    // The disc type byte 0x00, 0x10 or 0x20 comes back as the code 0, 10 or 20.
    EXPECT_EQ(CheckCueSheet(TwoTrackSheet(), 0x00).sheet->discTypeCode, 0);
    EXPECT_EQ(CheckCueSheet(TwoTrackSheet(), 0x10).sheet->discTypeCode, 10);
    EXPECT_EQ(CheckCueSheet(TwoTrackSheet(), 0x20).sheet->discTypeCode, 20);
}

struct FaultCase {
    const char* name;
    std::function<Bytes()> sheet;
    const char* diagnostic;
    // Defaults to the disc type that every valid sheet here passes with.
    std::uint8_t discType = 0x00;
};

class CueSheetFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CueSheetFault, IsRefusedWithItsDiagnostic)
{
    const FaultCase& c = GetParam();
    const CueSheetCheck check = CheckCueSheet(c.sheet(), c.discType);
    EXPECT_FALSE(check.sheet.has_value());
    EXPECT_EQ(check.diagnostic, c.diagnostic);
}

// Sets one byte in a copy of the sheet. By default this is the two-track raw sheet, whose entries
// 1 to 4 are track 1 index 0 and 1 and track 2 index 0 and 1.
Bytes Changed(std::size_t entry, std::size_t byte, std::uint8_t value, Bytes sheet = TwoTrackSheet())
{
    At(sheet, entry, byte) = value;
    return sheet;
}

// Each case spoils one rule of a built sheet. In the raw sheet, bytes 5 to 7 hold minute, second
// and frame, which must stay below 100, 60 and 75. Entry 2, track 1 index 1 at 00:02:00, set to
// 00:00:00 equals the entry before it, and entry 3 set to 00:01:25 falls behind entry 2. The
// literal sheet under NoTrack holds only a lead-in and a lead-out. Test names come from each
// case's name.
INSTANTIATE_TEST_SUITE_P(
    Faults, CueSheetFault,
    ::testing::Values(
        FaultCase{"Length",
                  [] {
                      // Cut to 44 bytes, which is not a whole number of entries.
                      Bytes sheet = TwoTrackSheet();
                      sheet.resize(44);
                      return sheet;
                  },
                  "Illegal cue sheet length."},
        FaultCase{"DiscType", TwoTrackSheet, "Illegal disc type.", 0x30},
        FaultCase{"Adr", [] { return Changed(1, 0, 0x05); }, "Illegal adr field at cue sheet entry: 1."},
        FaultCase{"Minute", [] { return Changed(2, 5, 100); },
                  "Illegal time field value at cue sheet entry: 2"},
        FaultCase{"Second", [] { return Changed(2, 6, 60); },
                  "Illegal time field value at cue sheet entry: 2"},
        FaultCase{"Frame", [] { return Changed(2, 7, 75); },
                  "Illegal time field value at cue sheet entry: 2"},
        FaultCase{"LeadOutNotLast", [] { return Changed(4, 1, 0xAA); },
                  "Illegal track number at cue sheet entry: 4"},
        FaultCase{"LeadInNotFirst", [] { return Changed(3, 1, 0x00); },
                  "Illegal track number at cue sheet entry: 3"},
        FaultCase{"TrackBeyond99", [] { return Changed(3, 1, 100); },
                  "Illegal track number at cue sheet entry: 3"},
        FaultCase{"SkippedTrack", [] { return Changed(3, 1, 3); },
                  "Wrong track number sequence at cue sheet entry: 3"},
        FaultCase{"TrackGoesBack", [] { return Changed(4, 1, 1); },
                  "Wrong track number sequence at cue sheet entry: 4"},
        FaultCase{"SameTimeTwice", [] { return Changed(2, 6, 0); },
                  "Time field does not increase at cue sheet entry: 2"},
        FaultCase{"TimeGoesBack", [] { return Changed(3, 6, 0x01); },
                  "Time field does not increase at cue sheet entry: 3"},
        FaultCase{"LoneIsrc",
                  [] {
                      Bytes sheet = WithCatalogAndIsrc();
                      // A byte 0 of 0x01 makes it an ordinary entry and leaves the first ISRC
                      // entry unpaired.
                      At(sheet, 6, 0) = 0x01;  // the second ISRC entry
                      return sheet;
                  },
                  "Missing second ISRC code entry."},
        FaultCase{"CatalogNotFirst",
                  [] {
                      // the lead-in before the catalog number
                      Bytes sheet = WithCatalogAndIsrc();
                      // Rotating the first three entries left by two puts the lead-in first and
                      // the two catalog entries after it.
                      std::rotate(sheet.begin(), sheet.begin() + 16, sheet.begin() + 24);
                      return sheet;
                  },
                  "Catalog number must be first cue sheet entry."},
        FaultCase{"LoneCatalog", [] { return Changed(1, 0, 0x01, WithCatalogAndIsrc()); },
                  "Missing second catalog number entry."},
        FaultCase{"NoLeadIn",
                  [] {
                      Bytes sheet = TwoTrackSheet();
                      // Without entry 0, the sheet starts with track 1's index 0.
                      EraseEntry(sheet, 0);
                      return sheet;
                  },
                  "Cue sheet contains no lead-in entry."},
        FaultCase{"NoLeadOut",
                  [] {
                      Bytes sheet = TwoTrackSheet();
                      // Entry 5 is the last of six, the lead-out.
                      EraseEntry(sheet, 5);
                      return sheet;
                  },
                  "Cue sheet contains no lead-out entry."},
        FaultCase{"NoTrack", [] { return Bytes{0x01, 0, 0, 1, 0, 0, 0, 0, 0x01, 0xAA, 1, 1, 0, 0, 6, 0}; },
                  "Cue sheet contains no data track."},
        FaultCase{"Empty", [] { return Bytes{}; }, "Cue sheet contains no lead-in entry."},
        // Faults the encoder could not write correctly.
        FaultCase{"Index", [] { return Changed(2, 2, 100); }, "Illegal index at cue sheet entry: 2"},
        FaultCase{"TrackWithoutStart", [] { return Changed(4, 2, 2); },
                  "Track 2 has no index 1 in the cue sheet."},
        FaultCase{"IsrcCharacters", [] { return Changed(5, 3, '-', WithCatalogAndIsrc()); },
                  "Illegal ISRC code at cue sheet entry: 5"},
        FaultCase{"CatalogDigits", [] { return Changed(1, 4, 'x', WithCatalogAndIsrc()); },
                  "Illegal catalog number."}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velomar::disc

/*
 * Tests the two cue sheet builders byte by byte. BuildMmcCueSheet lays out a DiscModel with each
 * pre-gap added before its track. BuildRawCueSheet takes RawTrack lengths and pre-gaps from one
 * continuous stream, so a pre-gap is carved from the end of the track before it. Both return a
 * sheet or a diagnostic, and CueSheetBytes flattens the sheet into 8-byte entries. Bytes 5 to 7 of
 * each entry give the time as binary minute, second and frame counted from 00:00:00.
 */
#include <gtest/gtest.h>

#include <vector>

#include "disc/CueSheet.h"
#include "disc/CueSheetCheck.h"

namespace velomar::disc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Join(std::initializer_list<Bytes> entries)
{
    Bytes joined;
    for (const Bytes& entry : entries) {
        joined.insert(joined.end(), entry.begin(), entry.end());
    }
    return joined;
}

// Each length becomes an audio track with every other field left at its default.
DiscModel AudioTracks(std::initializer_list<std::int32_t> lengths)
{
    DiscModel model;
    for (const std::int32_t length : lengths) {
        DiscTrack track;
        track.lengthSectors = length;
        model.tracks.push_back(track);
    }
    return model;
}

Bytes MmcBytes(const DiscModel& model, LeadInContent leadIn = LeadInContent::Silence)
{
    const CueSheetBuild build = BuildMmcCueSheet(model, leadIn);
    EXPECT_TRUE(build.sheet.has_value()) << build.diagnostic;
    // On refusal the test fails here and an empty sheet is compared, so the diagnostic appears in
    // the output.
    return build.sheet ? CueSheetBytes(*build.sheet) : Bytes{};
}

TEST(MmcCueSheet, TwoTracksWithoutCdText)
{
    // Track 1 starts at 00:02:00 (150 frames). Track 2 has no pre-gap, so it gets only an index 1,
    // at 150 + 1000 = 1150, which is 00:15:25. The lead-out is at 1150 + 2000 = 3150, which is
    // 00:42:00.
    EXPECT_EQ(MmcBytes(AudioTracks({1000, 2000})), Join({{0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
                                                         {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                                         {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
                                                         {0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x19},
                                                         {0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x2A, 0x00}}));
}

TEST(MmcCueSheet, OneTrackOfFourSecondsWithCdTextInTheLeadIn)
{
    // CD-Text in the lead-in changes only byte 3 of the lead-in entry, 0x41 against 0x01. 300
    // sectors after 150 put the lead-out at 450 frames, 00:06:00.
    EXPECT_EQ(MmcBytes(AudioTracks({300}), LeadInContent::CdText),
              Join({{0x01, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00},
                    {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                    {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
                    {0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x06, 0x00}}));
}

TEST(MmcCueSheet, NinetyNineTracksHaveOneStartEachAndTheLeadOutAfterThem)
{
    DiscModel model;
    model.tracks.resize(99);
    for (DiscTrack& track : model.tracks) {
        track.lengthSectors = 4500;  // one minute
    }
    const Bytes bytes = MmcBytes(model);
    ASSERT_EQ(bytes.size(), 8u * (99 + 3));
    for (int track = 1; track <= 99; ++track) {
        // Track n's index 1 is entry n+1, after the lead-in and track 1's index 0. It lies at 150
        // + (n-1) times 4500 frames, which is n-1 minutes and 2 seconds.
        const std::size_t entry = 8u * static_cast<std::size_t>(track + 1);
        const Bytes expected{0x01, static_cast<std::uint8_t>(track),     0x01, 0x00,
                             0x00, static_cast<std::uint8_t>(track - 1), 0x02, 0x00};
        EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(entry),
                        bytes.begin() + static_cast<std::ptrdiff_t>(entry + 8)),
                  expected)
            << "track " << track;
    }
    // The lead-out at 150 + 99 times 4500 frames is 99:02:00.
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{0x01, 0xAA, 0x01, 0x01, 0x00, 99, 0x02, 0x00}));
}

TEST(MmcCueSheet, CatalogIsrcFlagsPreGapAndFurtherIndex)
{
    DiscModel model = AudioTracks({1000, 500});
    model.catalogNumber = "0123456789012";
    model.tracks[0].isrc = "USABC2400001";
    model.tracks[0].copyPermitted = true;
    model.tracks[0].preEmphasis = true;
    model.tracks[1].preGapSectors = 75;
    model.tracks[1].indexOffsets = {100};
    // The catalog's 13 digits fill seven and six bytes, with a closing zero, and an ISRC fills six
    // and six. Setting both flags on track 1 gives its entries, ISRC entries included, 0x3 in the
    // high nibble. Track 2's 75-sector pre-gap starts at 1150 and pushes index 1 to 1225,
    // 00:16:25. The index offset 100 lands at 1325, 00:17:50, and the lead-out at 1225 + 500 =
    // 1725, 00:23:00.
    EXPECT_EQ(MmcBytes(model), Join({{0x02, '0', '1', '2', '3', '4', '5', '6'},
                                     {0x02, '7', '8', '9', '0', '1', '2', 0x00},
                                     {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
                                     {0x33, 0x01, 'U', 'S', 'A', 'B', 'C', '2'},
                                     {0x33, 0x01, '4', '0', '0', '0', '0', '1'},
                                     {0x31, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                     {0x31, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
                                     {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x19},
                                     {0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x10, 0x19},
                                     {0x01, 0x02, 0x02, 0x00, 0x00, 0x00, 0x11, 0x32},
                                     {0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x17, 0x00}}));
}

TEST(MmcCueSheet, DataFirstTrackMarksCatalogAndLeadIn)
{
    DiscModel model = AudioTracks({1000});
    model.tracks[0].data = true;
    model.catalogNumber = "0000000000000";
    const Bytes bytes = MmcBytes(model);
    ASSERT_EQ(bytes.size(), 8u * 6);
    // A data first track sets 0x4 in the high nibble of the catalog entries, the lead-in and track
    // 1's index 0; the lead-out stays 0x01.
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes[8], 0x42);
    EXPECT_EQ(bytes[16], 0x41);
    EXPECT_EQ(bytes[24], 0x41);
    EXPECT_EQ(bytes[40], 0x01);
}

struct RefusedModel {
    const char* name;
    DiscModel model;
    const char* diagnostic;
};

TEST(MmcCueSheet, RefusesLayoutsNoSheetCanDescribe)
{
    DiscModel hundred;
    hundred.tracks.resize(100);
    for (DiscTrack& track : hundred.tracks) {
        track.lengthSectors = 300;
    }
    DiscModel badIsrc = AudioTracks({300});
    badIsrc.tracks[0].isrc = "US-AB2400001";
    DiscModel badCatalog = AudioTracks({300});
    badCatalog.catalogNumber = "12345";
    // 449850 sectors after the 150-frame start end at 450000, one frame past 99:59:74, which is
    // frame 449999. The 449849 sectors checked last end exactly there.
    DiscModel tooLong = AudioTracks({449850});
    DiscModel emptyTrack = AudioTracks({300, 0});
    DiscModel indexOutside = AudioTracks({300});
    // Offset 300 equals the track's length and so lies outside it.
    indexOutside.tracks[0].indexOffsets = {300};

    const std::vector<RefusedModel> cases{
        {"no tracks", DiscModel{}, "The disc has no tracks."},
        {"100 tracks", hundred, "A disc holds at most 99 tracks."},
        {"ISRC", badIsrc, "Track 1 has an ISRC that is not 5 letters or digits and 7 digits."},
        {"catalog", badCatalog, "The catalog number must have 13 digits."},
        {"beyond the clock", tooLong, "The disc is longer than 99:59:74."},
        {"empty track", emptyTrack, "Track 2 has no length."},
        {"index", indexOutside, "Track 1 has an index outside the track or out of order."},
    };
    for (const RefusedModel& c : cases) {
        const CueSheetBuild build = BuildMmcCueSheet(c.model, LeadInContent::Silence);
        EXPECT_FALSE(build.sheet.has_value()) << c.name;
        EXPECT_EQ(build.diagnostic, c.diagnostic) << c.name;
    }
    EXPECT_TRUE(BuildMmcCueSheet(AudioTracks({449849}), LeadInContent::Silence).sheet.has_value());
}

Bytes RawBytes(std::initializer_list<RawTrack> tracks)
{
    const std::vector<RawTrack> list(tracks);
    const CueSheetBuild build = BuildRawCueSheet(list);
    EXPECT_TRUE(build.sheet.has_value()) << build.diagnostic;
    return build.sheet ? CueSheetBytes(*build.sheet) : Bytes{};
}

TEST(RawCueSheet, SecondTrackPreGapIsTheTailOfTheFirstTracksAudio)
{
    // Track 2's index 0 at 1150 - 150 = 1000, 00:13:25, lies inside track 1's audio. The lead-out
    // stays at 3150, as on the MMC sheet without a pre-gap.
    EXPECT_EQ(RawBytes({{1000, 150}, {2000, 150}}), Join({{0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
                                                          {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                                          {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
                                                          {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x19},
                                                          {0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x19},
                                                          {0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x2A, 0x00}}));
}

TEST(RawCueSheet, OneTrack)
{
    // Even alone, track 1 gets both index 0 and index 1, and the lead-out follows at 150 + 300 =
    // 450.
    EXPECT_EQ(RawBytes({{300, 150}}), Join({{0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
                                            {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                            {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
                                            {0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x06, 0x00}}));
}

// The lead-out must follow the last audio sector whatever the pre-gaps are:
// the audio is one stream and the pre-gaps only mark part of it.
TEST(RawCueSheet, LeadOutFollowsTheAudioWithAnyPreGap)
{
    // Track 1 still gets index 0 and 1 with a pre-gap of 0, and track 2 gets only index 1, at
    // 1150. Track 3 has index 1 at 3150 and index 0 75 frames earlier at 3075, 00:41:00. The
    // lead-out at 3150 + 500 = 3650 is 00:48:50.
    EXPECT_EQ(RawBytes({{1000, 0}, {2000, 0}, {500, 75}}),
              Join({{0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
                    {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                    {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00},
                    {0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x19},
                    {0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x29, 0x00},
                    {0x01, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2A, 0x00},
                    {0x01, 0xAA, 0x01, 0x01, 0x00, 0x00, 0x30, 0x32}}));
}

TEST(RawCueSheet, NinetyNineTracksAndTheirCheck)
{
    std::vector<RawTrack> tracks(99, RawTrack{300, 150});
    const CueSheetBuild build = BuildRawCueSheet(tracks);
    ASSERT_TRUE(build.sheet.has_value()) << build.diagnostic;
    // lead-in, track 1 INDEX 0 and 1, INDEX 0 and 1 of 98 tracks, lead-out
    ASSERT_EQ(build.sheet->size(), 1u + 2 + 2 * 98 + 1);
    const CueEntry& last = build.sheet->at(build.sheet->size() - 2);
    // That frame count, 29550, is 394 seconds, 06:34:00; the lead-out 300 frames later is
    // 06:38:00.
    EXPECT_EQ(last, (CueEntry{0x01, 99, 1, 0, 0, 6, 34, 0}));  // 150 + 98 * 300 frames
    EXPECT_EQ(build.sheet->back(), (CueEntry{0x01, 0xAA, 1, 1, 0, 6, 38, 0}));
    // Round trip: the checker must accept the built sheet and find tracks 1 to 99.
    const CueSheetCheck check = CheckCueSheet(CueSheetBytes(*build.sheet), 0x00);
    ASSERT_TRUE(check.sheet.has_value()) << check.diagnostic;
    EXPECT_EQ(check.sheet->firstTrack, 1);
    EXPECT_EQ(check.sheet->lastTrack, 99);
}

TEST(RawCueSheet, RefusesWhatTheAudioCannotHold)
{
    const std::vector<RawTrack> none;
    EXPECT_EQ(BuildRawCueSheet(none).diagnostic, "The disc has no tracks.");
    const std::vector<RawTrack> hundred(100, RawTrack{300, 150});
    EXPECT_EQ(BuildRawCueSheet(hundred).diagnostic, "A disc holds at most 99 tracks.");
    const std::vector<RawTrack> longPreGap{{150, 150}, {300, 150}};
    // A pre-gap of 150 equal to track 1's 150 sectors is refused, because it must be strictly
    // shorter.
    EXPECT_EQ(BuildRawCueSheet(longPreGap).diagnostic,
              "The pre-gap of track 2 is not shorter than the track before it.");
    EXPECT_FALSE(BuildRawCueSheet(longPreGap).sheet.has_value());
}

}  // namespace
}  // namespace velomar::disc

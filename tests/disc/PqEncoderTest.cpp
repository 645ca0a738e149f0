/*
 * Builds PQ subchannel encoders from raw and MMC cue sheets and checks what FrameAt puts in Q and
 * P, sector by sector: the lead-in's cycling TOC, pre-gap countdowns, positions in tracks and in
 * the lead-out, P around track starts and its lead-out flashing, catalog and ISRC frames on their
 * 90-sector phases, control bits in the TOC, and Q's CRC against an independent bitwise one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IndependentCrc.h"
#include "disc/CueSheet.h"
#include "disc/Msf.h"
#include "disc/PqEncoder.h"
#include "disc/RawBlock.h"

namespace velomar::disc {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Q = std::array<std::uint8_t, kQDataBytes>;

// A lead-in at 97:26:66, as many blank discs report it.
constexpr std::int32_t kLeadInStart = -11634;

// Disc type 0x00 and the fixed lead-in start feed every encoder built here; a refused sheet prints
// the setup's diagnostic with the failed expectation.
PqEncoder Encoder(const Bytes& sheet)
{
    PqEncoderSetup setup = MakePqEncoder(sheet, 0x00, kLeadInStart);
    EXPECT_TRUE(setup.encoder.has_value()) << setup.diagnostic;
    return std::move(*setup.encoder);
}

// Track 1 spans LBA 0 to 999 and track 2 spans 1000 to 2999, each with a 150-sector pre-gap, so
// track 2's pre-gap is LBA 850 to 999 and the lead-out starts at 3000.
PqEncoder TwoTracks()
{
    const std::vector<RawTrack> tracks{{1000, 150}, {2000, 150}};
    return Encoder(CueSheetBytes(*BuildRawCueSheet(tracks).sheet));
}

// q is the ten Q bytes before the CRC: control and ADR, track (00 in the lead-in, AA in the
// lead-out), index or TOC point, relative time, a zero, then absolute time or the point's time,
// all in BCD.
struct SectorCase {
    const char* name;
    std::int32_t lba;
    Q q;
    bool p;
};

class TwoTrackSector : public ::testing::TestWithParam<SectorCase> {};

TEST_P(TwoTrackSector, CarriesItsPositionAndP)
{
    const SectorCase& c = GetParam();
    // QCrc must match the bitwise CRC of the ten Q bytes in every case.
    const SubchannelFrame frame = TwoTracks().FrameAt(c.lba);
    EXPECT_EQ(frame.q, c.q);
    EXPECT_EQ(frame.p, c.p);
    EXPECT_EQ(QCrc(frame), test::BitwiseCrc16(frame.q));
}

// Worked values: track 2's P time 00:15:25 is 1150 disc frames and A2's 00:42:00 is 3150; at LBA
// 849 the relative time is 849 frames (11 s 24 f) and the absolute time 999 (13 s 24 f); at 3151
// they are 151 (00:02:01) and 3301 (00:44:01).
INSTANTIATE_TEST_SUITE_P(
    Sectors, TwoTrackSector,
    ::testing::Values(
        // lead-in: table of contents, running time from the lead-in's start
        SectorCase{"LeadInTrack1",
                   kLeadInStart,
                   {0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
                   false},
        SectorCase{"LeadInTrack1Repeated",
                   kLeadInStart + 2,
                   {0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x02, 0x00},
                   false},
        SectorCase{"LeadInTrack2",
                   kLeadInStart + 3,
                   {0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x00, 0x15, 0x25},
                   false},
        SectorCase{"LeadInA0",
                   kLeadInStart + 6,
                   {0x01, 0x00, 0xA0, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x00},
                   false},
        SectorCase{"LeadInA1",
                   kLeadInStart + 9,
                   {0x01, 0x00, 0xA1, 0x00, 0x00, 0x09, 0x00, 0x02, 0x00, 0x00},
                   false},
        SectorCase{"LeadInA2",
                   kLeadInStart + 12,
                   {0x01, 0x00, 0xA2, 0x00, 0x00, 0x12, 0x00, 0x00, 0x42, 0x00},
                   false},
        SectorCase{"LeadInSecondCycle",
                   kLeadInStart + 15,
                   {0x01, 0x00, 0x01, 0x00, 0x00, 0x15, 0x00, 0x00, 0x02, 0x00},
                   false},
        // last lead-in sector: 11483 frames in, point 3827 % 5 = A0
        SectorCase{"LeadInLast", -151, {0x01, 0x00, 0xA0, 0x02, 0x33, 0x08, 0x00, 0x01, 0x00, 0x00}, false},
        // pre-gap of track 1 counts down to LBA 0
        SectorCase{"PreGapFirst", -150, {0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
        SectorCase{"PreGapLast", -1, {0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x74}, true},
        SectorCase{"Track1Start", 0, {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}, true},
        SectorCase{"Track1Second", 1, {0x01, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01}, false},
        SectorCase{
            "Track1BeforeMark", 849, {0x01, 0x01, 0x01, 0x00, 0x11, 0x24, 0x00, 0x00, 0x13, 0x24}, false},
        // track boundary: the last 150 sectors of track 1's audio are track 2's pre-gap
        SectorCase{"Track2PreGap", 850, {0x01, 0x02, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x13, 0x25}, true},
        SectorCase{
            "Track2PreGapLast", 999, {0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x15, 0x24}, true},
        SectorCase{"Track2Start", 1000, {0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0x25}, true},
        SectorCase{"Track2Second", 1001, {0x01, 0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x15, 0x26}, false},
        // lead-out at 3000 (disc time 00:42:00)
        SectorCase{
            "LastBeforeLeadOut", 2999, {0x01, 0x02, 0x01, 0x00, 0x26, 0x49, 0x00, 0x00, 0x41, 0x74}, true},
        SectorCase{"LeadOutStart", 3000, {0x01, 0xAA, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x00}, true},
        SectorCase{"LeadOutLater", 3151, {0x01, 0xAA, 0x01, 0x00, 0x02, 0x01, 0x00, 0x00, 0x44, 0x01}, true}),
    [](const ::testing::TestParamInfo<SectorCase>& param) { return std::string(param.param.name); });

// Five points at three sectors each repeat every 15 sectors; sector 7 gives 7 / 3 % 5 = 2, which
// is A0, and 45 sectors cover three cycles.
TEST(PqEncoder, LeadInCyclesThroughEveryTocPointThreeSectorsEach)
{
    const PqEncoder encoder = TwoTracks();
    ASSERT_EQ(encoder.Toc().size(), 5u);
    const std::vector<std::uint8_t> expected{0x01, 0x02, 0xA0, 0xA1, 0xA2};
    for (std::int32_t sector = 0; sector < 45; ++sector) {
        EXPECT_EQ(encoder.FrameAt(kLeadInStart + sector).q[2],
                  expected[static_cast<std::size_t>(sector / 3 % 5)])
            << "sector " << sector;
    }
}

// LBA 850 leaves 150 sectors to track 2, shown as 02 seconds 00 frames; LBA 999 leaves 1, shown as
// 00 seconds 01 frame.
TEST(PqEncoder, PreGapOfTrack2CountsDownWithPSet)
{
    const PqEncoder encoder = TwoTracks();
    for (std::int32_t lba = 850; lba < 1000; ++lba) {
        const SubchannelFrame frame = encoder.FrameAt(lba);
        const std::int32_t remaining = 1000 - lba;
        EXPECT_EQ(frame.q[1], 0x02);
        EXPECT_EQ(frame.q[2], 0x00);
        EXPECT_EQ(frame.q[4], ToBcd(remaining / 75)) << lba;
        EXPECT_EQ(frame.q[5], ToBcd(remaining % 75)) << lba;
        EXPECT_TRUE(frame.p) << lba;
    }
}

// After 150 steady sectors, P is on for 19 sectors and off for 19; 75 / 38 is about 2 Hz, and
// three periods are checked.
TEST(PqEncoder, LeadOutPIsSetTwoSecondsThenFlashesAtTwoHertz)
{
    const PqEncoder encoder = TwoTracks();
    EXPECT_EQ(encoder.LeadOutLba(), 3000);
    for (std::int32_t n = 0; n < 150; ++n) {
        EXPECT_TRUE(encoder.FrameAt(3000 + n).p) << n;
    }
    for (std::int32_t n = 150; n < 150 + 3 * 38; ++n) {
        EXPECT_EQ(encoder.FrameAt(3000 + n).p, (n - 150) % 38 < 19) << n;
    }
}

// P is also set on the 150 sectors before the lead-out and on the lead-out's first sector, 3000.
TEST(PqEncoder, PIsClearInsideATrackAwayFromItsEnds)
{
    const PqEncoder encoder = TwoTracks();
    for (std::int32_t lba = 1; lba < 850; ++lba) {
        EXPECT_FALSE(encoder.FrameAt(lba).p) << lba;
    }
    for (std::int32_t lba = 1001; lba < 2850; ++lba) {
        ASSERT_FALSE(encoder.FrameAt(lba).p) << lba;
    }
    for (std::int32_t lba = 2850; lba <= 3000; ++lba) {
        EXPECT_TRUE(encoder.FrameAt(lba).p) << lba;
    }
}

// Without a pause before track 2, P still marks the two seconds before it.
TEST(PqEncoder, PMarksTheTwoSecondsBeforeATrackWithoutPreGap)
{
    // With no pre-gaps, LBA 999 still belongs to track 1, yet P covers 850 to 1000 just as it does
    // when there is a pause.
    const std::vector<RawTrack> tracks{{1000, 0}, {2000, 0}};
    const PqEncoder encoder = Encoder(CueSheetBytes(*BuildRawCueSheet(tracks).sheet));
    EXPECT_FALSE(encoder.FrameAt(849).p);
    EXPECT_TRUE(encoder.FrameAt(850).p);
    EXPECT_TRUE(encoder.FrameAt(999).p);
    EXPECT_EQ(encoder.FrameAt(999).q[1], 0x01);
    EXPECT_TRUE(encoder.FrameAt(1000).p);
    EXPECT_EQ(encoder.FrameAt(1000).q[1], 0x02);
    EXPECT_FALSE(encoder.FrameAt(1001).p);
}

// Track 1 gets an ISRC and the disc a 13-digit catalog number, so ADR 2 and ADR 3 frames are mixed
// in among the position frames.
PqEncoder CatalogAndIsrc()
{
    DiscModel model;
    model.tracks.resize(2);
    model.tracks[0].lengthSectors = 1000;
    model.tracks[0].isrc = "USABC2400001";
    model.tracks[1].lengthSectors = 2000;
    model.catalogNumber = "0123456789012";
    return Encoder(CueSheetBytes(*BuildMmcCueSheet(model, LeadInContent::Silence).sheet));
}

TEST(PqEncoder, CatalogEveryNinetySectorsPutOffWhereAnEntryStarts)
{
    const PqEncoder encoder = CatalogAndIsrc();
    // Digits go two per byte, with the 13th padded by a zero nibble; the last byte is the absolute
    // frame: LBA 90 is disc frame 240, and 240 % 75 = 15.
    const Q catalogAt90{0x02, 0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x20, 0x00, 0x15};  // disc frame 240 % 75
    EXPECT_EQ(encoder.FrameAt(90).q, catalogAt90);
    // LBA 0 starts track 1's INDEX 1: it shows its position, LBA 1 the catalog
    EXPECT_EQ(encoder.FrameAt(0).q[0], 0x01);
    EXPECT_EQ(encoder.FrameAt(0).q[2], 0x01);
    // The catalog frame moves on to LBA 1, whose last byte is disc frame 151 % 75 = 1.
    EXPECT_EQ(encoder.FrameAt(1).q[0], 0x02);
    EXPECT_EQ(encoder.FrameAt(1).q[9], 0x01);
    EXPECT_EQ(encoder.FrameAt(2).q[0], 0x01);
    EXPECT_EQ(encoder.FrameAt(-90).q[0], 0x02);     // in the pre-gap too
    EXPECT_EQ(encoder.FrameAt(3060).q[0], 0x02);    // and in the lead-out
    // -11610 is a multiple of 90, but this lead-in sector still shows a TOC entry.
    EXPECT_EQ(encoder.FrameAt(-11610).q[0], 0x01);  // never in the lead-in
    EXPECT_EQ(encoder.FrameAt(-11610).q[1], 0x00);
    // No second catalog frame comes before LBA 90; the loop checks the ADR nibble.
    for (std::int32_t lba = 2; lba < 90; ++lba) {
        EXPECT_NE(encoder.FrameAt(lba).q[0] & 0x0F, 0x02) << lba;
    }
}

TEST(PqEncoder, IsrcOnlyInItsTrackAtPhaseFifty)
{
    const PqEncoder encoder = CatalogAndIsrc();
    // LBA 50 is disc frame 200, so the last byte is 200 % 75 = 50, as in the catalog frame.
    const Q isrcAt50{0x03, 0x96, 0x34, 0x52, 0x4C, 0x24, 0x00, 0x00, 0x10, 0x50};
    EXPECT_EQ(encoder.FrameAt(50).q, isrcAt50);
    EXPECT_EQ(encoder.FrameAt(-130).q[0], 0x03);  // track 1's pre-gap, -130 = 50 mod 90
    // 1040 = 11 * 90 + 50 falls on the phase, but it lies in track 2.
    EXPECT_EQ(encoder.FrameAt(1040).q[0], 0x01);  // track 2 has no ISRC
    EXPECT_EQ(encoder.FrameAt(51).q[0], 0x01);
}

TEST(PqEncoder, EverySectorOfTheDiscHasAValidCrcAfterLayout)
{
    const PqEncoder encoder = CatalogAndIsrc();
    std::array<std::uint8_t, 96> block{};
    // Every seventh LBA, from the lead-in start to 6750 sectors (90 s) past the lead-out, is
    // written in each format and read back; the 96-byte block holds the largest format, and out is
    // trimmed to each format's size.
    for (std::int32_t lba = kLeadInStart; lba < encoder.LeadOutLba() + 6750; lba += 7) {
        for (const SubchannelFormat format : kSubchannelFormatPreference) {
            std::span<std::uint8_t> out(block.data(), SubchannelBytes(format));
            WriteSubchannel(encoder.FrameAt(lba), format, out);
            ASSERT_TRUE(ReadSubchannelBlock(out, format).crcValid) << lba;
        }
    }
}

TEST(PqEncoder, DiscTypeAndControlBitsReachTheToc)
{
    DiscModel model;
    model.tracks.resize(2);
    model.tracks[0].lengthSectors = 1000;
    model.tracks[0].copyPermitted = true;
    model.tracks[1].lengthSectors = 1000;
    model.tracks[1].preEmphasis = true;
    const Bytes sheet = CueSheetBytes(*BuildMmcCueSheet(model, LeadInContent::Silence).sheet);
    // Disc type 0x20 lands in A0's PSEC; track 1's copy bit gives control 0x20 and track 2's
    // pre-emphasis gives 0x10; A0 copies track 1's control, A1 copies the last track's, and A2 has
    // 0x00.
    PqEncoderSetup setup = MakePqEncoder(sheet, 0x20, kLeadInStart);
    ASSERT_TRUE(setup.encoder.has_value());
    const std::vector<TocPoint>& toc = setup.encoder->Toc();
    ASSERT_EQ(toc.size(), 5u);
    EXPECT_EQ(toc[0].control, 0x20);
    EXPECT_EQ(toc[1].control, 0x10);
    EXPECT_EQ(toc[2].point, 0xA0);
    EXPECT_EQ(toc[2].control, 0x20);
    EXPECT_EQ(toc[2].psec, 0x20);
    EXPECT_EQ(toc[3].control, 0x10);
    EXPECT_EQ(toc[4].control, 0x00);
    // Control sits in the high nibble over ADR 1: 0x20 | 0x01 = 0x21 in the lead-in, and 0x11
    // inside track 2.
    EXPECT_EQ(setup.encoder->FrameAt(kLeadInStart).q[0], 0x21);
    EXPECT_EQ(setup.encoder->FrameAt(1500).q[0], 0x11);
}

TEST(PqEncoder, NinetyNineTracksInTheTableOfContents)
{
    // 99 tracks plus A0, A1 and A2 make 102 points; track 99 starts at LBA 98 * 300 = 29400, which
    // is disc frame 29550, or 06:34:00.
    const std::vector<RawTrack> tracks(99, RawTrack{300, 150});
    const PqEncoder encoder = Encoder(CueSheetBytes(*BuildRawCueSheet(tracks).sheet));
    const std::vector<TocPoint>& toc = encoder.Toc();
    ASSERT_EQ(toc.size(), 102u);
    EXPECT_EQ(toc[98].point, 0x99);
    EXPECT_EQ(toc[98].pmin, 0x06);
    EXPECT_EQ(toc[98].psec, 0x34);
    EXPECT_EQ(toc[100].pmin, 0x99);  // A1: last track 99
    const SubchannelFrame track99 = encoder.FrameAt(29400 + 10);
    EXPECT_EQ(track99.q[1], 0x99);
    EXPECT_EQ(track99.q[2], 0x01);
}

TEST(PqEncoder, RefusedSheetGivesTheCheckersDiagnostic)
{
    // 44 zero bytes are refused: no encoder is made, and the diagnostic names the length.
    const PqEncoderSetup setup = MakePqEncoder(Bytes(44, 0), 0x00, kLeadInStart);
    EXPECT_FALSE(setup.encoder.has_value());
    EXPECT_EQ(setup.diagnostic, "Illegal cue sheet length.");
}

}  // namespace
}  // namespace velomar::disc

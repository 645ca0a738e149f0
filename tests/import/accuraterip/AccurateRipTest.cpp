// The AccurateRip checksums against an implementation written in the test
// and closed-form answers, the disc idents of published discs, the dBAR
// records and the verdicts drawn from them.
#include <gtest/gtest.h>

#include <random>

#include "IndependentAccurateRip.h"
#include "drive/mmc/Toc.h"
#include "import/accuraterip/AccurateRipChecksum.h"
#include "import/accuraterip/AccurateRipDisc.h"
#include "import/accuraterip/AccurateRipReply.h"
#include "import/accuraterip/AccurateRipVerdict.h"

namespace velomar::import::test {
namespace {

using namespace accuraterip;

// Views the string's storage as bytes; the span is valid only while the string lives.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Noise(std::size_t samples, std::uint32_t seed)
{
    // A fixed seed makes each track reproducible, so a failure can be reproduced.
    std::mt19937 generator(seed);
    // Four bytes per stereo sample, every one random.
    std::string bytes(samples * 4, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFFu);
    }
    return bytes;
}

std::string Constant(std::size_t samples, std::uint32_t sample)
{
    std::string bytes;
    for (std::size_t i = 0; i < samples; ++i) {
        // Each sample appends four bytes, so a track is 4 * samples bytes long.
        AppendLittle(bytes, sample);
    }
    return bytes;
}

struct ChecksumCase {
    const char* name;
    std::size_t samples;
    bool first;
    bool last;
};

TEST(AccurateRipChecksums, EqualAnIndependentImplementationWhateverTheTrackAndTheReadSizes)
{
    // 588 samples make one sector. The first track skips 2940 samples at its start and the last
    // track 2940 at its end, so 2000 and 5000 samples fall inside those gaps.
    const ChecksumCase cases[] = {
        {"one sector", 588, false, false},         {"middle track", 588 * 37 + 0, false, false},
        {"first track", 588 * 20, true, false},    {"last track", 588 * 20, false, true},
        {"only track", 588 * 20, true, true},      {"first, shorter than the gap", 2000, true, false},
        {"only, shorter than both gaps", 5000, true, true},
    };
    std::uint32_t seed = 1;
    for (const ChecksumCase& c : cases) {
        const std::string track = Noise(c.samples, seed++);
        const IndependentChecksums expected = IndependentChecksumsOf(track, c.first, c.last);
        EXPECT_EQ(ChecksumsOf(Bytes(track), c.first, c.last), (TrackChecksums{expected.v1, expected.v2})) << c.name;
        // In reads of odd sizes, as extraction hands them over.
        ChecksumAccumulator pieces(static_cast<std::int64_t>(c.samples), c.first, c.last);
        for (std::size_t at = 0; at < track.size(); at += 4 * 1001) {
            // The final piece is whatever remains, shorter than 1001 samples unless the track
            // length is an exact multiple.
            pieces.Add(Bytes(track).subspan(at, std::min<std::size_t>(4 * 1001, track.size() - at)));
        }
        EXPECT_EQ(pieces.Result(), ChecksumsOf(Bytes(track), c.first, c.last)) << c.name;
    }
}

TEST(AccurateRipChecksums, MatchClosedFormsForConstantAudio)
{
    // Samples of 1 weigh their positions: v1 = v2 = 1 + 2 + ... + n.
    const std::uint64_t n = 588 * 10;
    // With n = 5880, 1 + ... + n = 17,290,140.
    EXPECT_EQ(ChecksumsOf(Bytes(Constant(n, 1)), false, false),
              (TrackChecksums{static_cast<std::uint32_t>(n * (n + 1) / 2), static_cast<std::uint32_t>(n * (n + 1) / 2)}));
    // FFFFFFFFh times position p is (p - 1) * 2^32 + (2^32 - p): the low
    // words sum to -(1 + ... + n) and low plus high is 2^32 - 1 each.
    const auto allOnes = ChecksumsOf(Bytes(Constant(n, 0xFFFFFFFFu)), false, false);
    EXPECT_EQ(allOnes.v1, static_cast<std::uint32_t>(0 - n * (n + 1) / 2));
    EXPECT_EQ(allOnes.v2, static_cast<std::uint32_t>(0 - n));
    // The first track counts positions 2940 to n only.
    const std::uint64_t counted = n * (n + 1) / 2 - 2939 * 2940 / 2;
    EXPECT_EQ(ChecksumsOf(Bytes(Constant(n, 1)), true, false).v1, static_cast<std::uint32_t>(counted));
    // The last track stops at n - 2940.
    const std::uint64_t end = n - 2940;
    // end = 2940, so v1 is 2940 * 2941 / 2 = 4,323,270.
    EXPECT_EQ(ChecksumsOf(Bytes(Constant(n, 1)), false, true).v1, static_cast<std::uint32_t>(end * (end + 1) / 2));
    // A last track of exactly 2940 samples has nothing before its end gap, so both checksums are
    // zero.
    EXPECT_EQ(ChecksumsOf(Bytes(Constant(2940, 1)), false, true), TrackChecksums{});
}

// Numbers tracks from 1 in the order given. A track is audio with control 0x10 unless audio marks
// it false, which gives 0x14. A lead-out entry 0xAA ends the table.
drive::mmc::Toc TocOf(const std::vector<std::int32_t>& starts, std::int32_t leadOut,
                      const std::vector<bool>& audio = {})
{
    drive::mmc::Toc toc;
    toc.firstTrack = 1;
    toc.lastTrack = static_cast<std::uint8_t>(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const bool isAudio = audio.empty() || audio[i];
        toc.entries.push_back(drive::mmc::TocEntry{static_cast<std::uint8_t>(isAudio ? 0x10 : 0x14),
                                                   static_cast<std::uint8_t>(i + 1), starts[i], {}});
    }
    toc.entries.push_back(drive::mmc::TocEntry{0x10, 0xAA, leadOut, {}});
    return toc;
}

// Published by the ARver project: the ids other rippers reach for these discs.
TEST(AccurateRipIdent, MatchesThePublishedIdsOfAnAudioACdExtraAndAMixedModeDisc)
{
    // Ten audio tracks; the leading 010 in the ident text is that count.
    const std::vector<std::int32_t> liquid = {0,      12617,  40337,  63075,  93260,
                                              117965, 151715, 184190, 215110, 247305};
    // Ten audio tracks alone.
    const auto plain = IdentOf(TocOf(liquid, 270185), 0x890e120a);
    ASSERT_TRUE(plain);
    EXPECT_EQ(IdentText(*plain), "010-00154c2f-00af4fd4-890e120a");
    // The same audio with its data track: the disc's lead-out counts, the data track does not.
    std::vector<std::int32_t> extra = liquid;
    // A data track follows the audio, yet the ident still begins 010, since only audio tracks are
    // counted.
    extra.push_back(281585);
    std::vector<bool> audio(10, true);
    audio.push_back(false);
    const auto enhanced = IdentOf(TocOf(extra, 333651, audio), 0x9e11600b);
    ASSERT_TRUE(enhanced);
    EXPECT_EQ(IdentText(*enhanced), "010-00164419-00b9f6e2-9e11600b");
    // The directories are the last three hex digits of the first id in reverse order: 00164419
    // ends 4, 1, 9, giving 9/1/4.
    EXPECT_EQ(DatabaseFile(*enhanced), "9/1/4/dBAR-010-00164419-00b9f6e2-9e11600b.bin");

    const std::vector<std::int32_t> mixedStarts = {
        0,      66578,  76352,  85813,  93610,  103898, 115916, 124593, 134056, 142766,
        151702, 160570, 169275, 178581, 188309, 196561, 206204, 214695, 223536, 225596,
        226234, 232518, 239297, 239781, 244839, 254114, 259916, 261072, 261524};
    std::vector<bool> mixedAudio(mixedStarts.size(), true);
    // The first track is data and 28 audio tracks follow, hence the leading 028.
    mixedAudio[0] = false;
    const auto mixed = IdentOf(TocOf(mixedStarts, 261826, mixedAudio), 0xaf0da31d);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(IdentText(*mixed), "028-00517a54-05a845d2-af0da31d");

    // A table with no audio track yields no ident.
    EXPECT_FALSE(IdentOf(TocOf({0}, 1000, {false}), 1)) << "a data disc has no entry";
}

TEST(AccurateRipReply, ReadsEveryRecordAndRefusesOneCutShort)
{
    // Two records for the same ident, each with two track entries of confidence, checksum and
    // sector-450 checksum.
    const std::string two = DbarRecord(1, 2, 3, {{5, 0xAABBCCDD, 0x11223344}, {7, 0x01020304, 0}}) +
                            DbarRecord(1, 2, 3, {{2, 0x55, 0x66}, {0, 0, 0}});
    const auto records = ParseReply(Bytes(two));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].ident, (DiscIdent{2, 1, 2, 3}));
    EXPECT_EQ((*records)[0].tracks[0].confidence, 5);
    EXPECT_EQ((*records)[0].tracks[0].checksum, 0xAABBCCDDu);
    EXPECT_EQ((*records)[0].tracks[0].sectorChecksum, 0x11223344u);
    EXPECT_EQ((*records)[1].tracks[0].checksum, 0x55u);

    const struct {
        const char* name;
        std::string reply;
    } damaged[] = {
        {"empty", ""},
        {"head cut short", two.substr(0, 10)},
        {"last track cut short", two.substr(0, two.size() - 1)},
        {"no tracks", DbarRecord(1, 2, 3, {})},
    };
    for (const auto& c : damaged) {
        // Each damaged reply must fail as a whole rather than give the records that parsed before
        // the damage.
        EXPECT_FALSE(ParseReply(Bytes(c.reply))) << c.name;
    }
}

TEST(AccurateRipVerdicts, NameTheMatchingEntryOrWhyNoneMatched)
{
    const DiscIdent disc{2, 100, 200, 300};
    const DiscIdent other{2, 101, 200, 300};
    // Two records belong to this disc and one belongs to a disc whose ident differs only in its
    // second number.
    const std::vector<PressingRecord> records = {
        PressingRecord{disc, {{4, 0x1111, 0}, {9, 0x2222, 0}}},
        PressingRecord{disc, {{12, 0x3333, 0}, {1, 0x4444, 0}}},
        PressingRecord{other, {{50, 0x5555, 0}, {50, 0x6666, 0}}},
    };
    const struct {
        const char* name;
        RippedTrack track;
        Verdict verdict;
        int confidence;
        int version;
    } cases[] = {
        {"v1 of the first record", {1, {0x1111, 0x9999}, {}}, Verdict::Accurate, 4, 1},
        {"v2 of the second record", {1, {0x9999, 0x3333}, {}}, Verdict::Accurate, 12, 2},
        {"no match: the others' best confidence", {1, {0x9999, 0x9998}, {}}, Verdict::NotAccurate, 12, 0},
        {"another disc's entry does not count", {1, {0x5555, 0x5555}, {}}, Verdict::NotAccurate, 12, 0},
        {"a track beyond the records", {3, {0x1111, 0x1111}, {}}, Verdict::NotInDatabase, 0, 0},
        {"found at another pressing's offset", {2, {0x9999, 0x9999}, {{-30, {0x1, 0x4444}}}}, Verdict::Accurate, 1, 2},
    };
    for (const auto& c : cases) {
        const TrackVerdict verdict = Judge(disc, records, c.track);
        EXPECT_EQ(verdict.verdict, c.verdict) << c.name;
        EXPECT_EQ(verdict.confidence, c.confidence) << c.name;
        EXPECT_EQ(verdict.version, c.version) << c.name;
    }
    EXPECT_EQ(Judge(disc, records, {2, {0x9999, 0x9999}, {{-30, {0x1, 0x4444}}}}).pressingOffset, -30);
    // With no records at all, a track is NotInDatabase rather than NotAccurate.
    EXPECT_EQ(Judge(disc, {}, {1, {0x1111, 0x1111}, {}}).verdict, Verdict::NotInDatabase);
    EXPECT_TRUE(Judge(disc, records, {1, {0x9999, 0x9998}, {}}).Disagrees());
}

TEST(AccurateRipPressings, TheSector450ChecksumFindsTheOtherPressingsOffset)
{
    // Sectors 445 to 455 of a track as read here; the other pressing's
    // sector 450 begins 30 samples later.
    const std::string around = Noise(11 * 588, 77);
    // The expected sector checksum is taken 30 samples past sector 450's start, so the search must
    // report offset 30.
    const std::uint32_t theirs =
        IndependentChecksumsOf(around.substr((5 * 588 + 30) * 4, 588 * 4), false, false).v1;
    const DiscIdent disc{1, 1, 1, 1};
    const std::vector<PressingRecord> records = {PressingRecord{disc, {{3, 0x1234, theirs}}}};
    EXPECT_EQ(PressingOffsets(disc, records, 1, Bytes(around)), std::vector<int>{30});
    // One sector cannot hold the sectors around 450, so no offset is searched or found.
    EXPECT_TRUE(PressingOffsets(disc, records, 1, Bytes(around.substr(0, 588 * 4))).empty())
        << "a track too short to hold sector 455";
    // A record for a different ident is ignored, so no offsets come back.
    EXPECT_TRUE(PressingOffsets(DiscIdent{1, 2, 1, 1}, records, 1, Bytes(around)).empty());
}

}  // namespace
}  // namespace velomar::import::test

// The CDDB disc id and the query that carries it.
#include "IndependentDiscId.h"
#include "TocBytes.h"

#include "import/cddb/CddbBodies.h"
#include "import/cddb/CddbDiscId.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace velomar::test {
namespace {

using import::cddb::BuildQueryBody;
using import::cddb::BuildReadBody;
using import::cddb::ComputeCddbDiscId;

// Formats an id the way libdiscid writes it, as eight lower-case hex digits padded with zeros, so
// 0x0C016602 gives "0c016602". The 16-byte buffer holds those eight digits and the terminating
// NUL.
std::string Hex(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
}

TEST(CddbDiscId, TwoTrackDiscGivesTheWorkedExample)
{
    // Worked through the CDDB sum. Track 1 at 00:02:00 is frame 150, which is second 2, with digit
    // sum 2. Track 2 at 03:10:20 is frame 14270, which is second 190, with digit sum 10. So 2 + 10
    // = 0x0C, the play time 360 − 2 = 358 = 0x166, and the track count is 2, giving 0x0C016602.
    const auto toc = MsfToc(1, {{Frames(0, 2, 0)}, {Frames(3, 10, 20)}}, Frames(6, 0, 0));
    const auto disc = ComputeCddbDiscId(toc).value();
    EXPECT_EQ(disc.id, 0x0C016602U);
    EXPECT_EQ(disc.trackCount, 2);
    EXPECT_EQ(disc.frameOffsets, (std::vector<std::int32_t>{150, 14270}));
    EXPECT_EQ(disc.totalSeconds, 360);
    // The address is split at '@' into a user word and a host word. The query carries the frame
    // offsets and the lead-out seconds (360), not the play time (358) that went into the id.
    EXPECT_EQ(BuildQueryBody(disc, "jane@example.org"),
              "cmd=cddb+query+0c016602+2+150+14270+360&hello=jane+example.org+Velomar+1.20&proto=6");
}

TEST(CddbDiscId, RefusesTablesWithoutTracksOrWithATrackAfterTheLeadOut)
{
    // A table with no entries has no tracks to count. The second table puts track 2 at 9:00, past
    // the 6:00 lead-out.
    drive::mmc::Toc empty;
    EXPECT_FALSE(ComputeCddbDiscId(empty));
    const auto late = MsfToc(1, {{Frames(0, 2, 0)}, {Frames(9, 0, 0)}}, Frames(6, 0, 0));
    EXPECT_FALSE(ComputeCddbDiscId(late));
}

TEST(CddbDiscId, CountsTheTracksOfADiscThatStartsLater)
{
    // Same frames as the worked example, but numbered from 3. Only the count of tracks enters the
    // id, not their numbers.
    const auto toc = MsfToc(3, {{Frames(0, 2, 0)}, {Frames(3, 10, 20)}}, Frames(6, 0, 0));
    EXPECT_EQ(ComputeCddbDiscId(toc)->id, 0x0C016602U);
}

TEST(CddbDiscId, LbaAndMsfFormsOfOneTableGiveOneId)
{
    const auto msf = MsfToc(1, {{150}, {20000}, {41234}}, 80000);
    // Clearing every MSF field leaves only the frame addresses, so both forms must produce the
    // same id.
    drive::mmc::Toc lba = msf;
    for (auto& entry : lba.entries) {
        entry.msf = {};
    }
    EXPECT_EQ(ComputeCddbDiscId(lba)->id, ComputeCddbDiscId(msf)->id);
}

// Random discs of 1 to 99 tracks up to 80 minutes. libdiscid's FreeDB id
// takes every disc to start at track 1 (it counts tracks and the playing time
// from track 1 on), so the comparison keeps to such discs.
TEST(CddbDiscId, RandomTablesMatchLibDiscId)
{
    if (!LibDiscIdAvailable()) {
        FAIL() << "libdiscid is not installed (scripts/install-deps.sh installs it)";
    }
    // A fixed seed makes the 2000 discs the same on every run, so a failing disc number can be
    // reproduced.
    std::mt19937 random(20261213);
    for (int disc = 0; disc < 2000; ++disc) {
        const int trackCount = std::uniform_int_distribution(1, 99)(random);
        const int firstTrack = 1;
        std::vector<TocTrack> tracks;
        std::vector<int> offsets;
        int frames = std::uniform_int_distribution(150, 2000)(random);
        for (int i = 0; i < trackCount; ++i) {
            tracks.push_back({frames});
            offsets.push_back(frames);
            // Steps run from 300 frames (four seconds) to 360000 / trackCount. This keeps the
            // tracks after the first offset (at most 2000) within 360000 frames, which is 80
            // minutes at 75 frames a second.
            frames += std::uniform_int_distribution(300, 360000 / trackCount)(random);
        }
        const int leadOut = frames;
        const auto expected = LibDiscIdFreedbId(firstTrack, offsets, leadOut);
        ASSERT_TRUE(expected) << "disc " << disc;
        const auto computed = ComputeCddbDiscId(MsfToc(firstTrack, tracks, leadOut));
        ASSERT_TRUE(computed);
        // libdiscid gives the id as text, so the computed id is compared in the same hex form.
        ASSERT_EQ(Hex(computed->id), *expected) << "disc " << disc << ", " << trackCount << " tracks";
    }
}

struct ReadBodyCase {
    const char* line;
    const char* email;
    // Empty when the line has no second word to read.
    std::optional<std::string> body;
};

class CddbReadBody : public ::testing::TestWithParam<ReadBodyCase> {};

TEST_P(CddbReadBody, AsksForTheFirstTwoWordsOfTheMatch)
{
    EXPECT_EQ(BuildReadBody(GetParam().line, GetParam().email), GetParam().body);
}

// In the second case, runs of blanks collapse and a blank in the address becomes '+'. In the
// third, '&' and '=' are percent-encoded and the CR LF ends the id word at "0c", so the rest of
// the line is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, CddbReadBody,
    ::testing::Values(
        ReadBodyCase{"rock 0c016602 AC/DC / Back in Black", "jane@example.org",
                     "cmd=cddb+read+rock+0c016602&hello=jane+example.org+Velomar+1.20&proto=6\r\n"},
        ReadBodyCase{"  misc   ab12cd34", "a b@c",
                     "cmd=cddb+read+misc+ab12cd34&hello=a+b+c+Velomar+1.20&proto=6\r\n"},
        // Whatever the server wrote cannot add a field or a line to the form.
        ReadBodyCase{"rock&x=1 0c\r\n016602 Title", "u@h",
                     "cmd=cddb+read+rock%26x%3D1+0c&hello=u+h+Velomar+1.20&proto=6\r\n"},
        ReadBodyCase{"rock", "u@h", std::nullopt}, ReadBodyCase{"   ", "u@h", std::nullopt}));

}  // namespace
}  // namespace velomar::test

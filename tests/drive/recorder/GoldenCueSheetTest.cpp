// The cue sheet the disc-at-once driver sends for a small disc, against
// golden bytes written out entry by entry as cdrdao's GenericMMC composes and
// dumps its cue sheet for the same layout: lead-in (data form 01h, or 41h
// when CD-Text follows in the lead-in), track 1 INDEX 00 at 00:00:00 with
// audio from the host, one INDEX 01 per track, the lead-out with data form
// 01h; control 0 (two-channel audio, copy not permitted), ADR 1, SCMS 0.
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "DriverFixture.h"
#include "drive/recorder/MmcDriver.h"

namespace velomar::drive::test {
namespace {

std::vector<std::uint8_t> Hex(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits.push_back(c);
        }
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct GoldenCase {
    const char* name;
    std::vector<std::int32_t> lengths;
    bool cdText;
    std::string_view sheet;
};

class GoldenCueSheet : public DriverFixture<MmcDriver>, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenCueSheet, MatchesTheReferenceBytes)
{
    const GoldenCase& c = GetParam();
    std::vector<std::uint8_t> sent;
    bench_.device->AnswerWith([&](const ScsiCommand& command) -> std::optional<ScsiResult> {
        if (command.cdb[0] == 0x5D) {
            sent.assign(command.dataOut.begin(), command.dataOut.end());
        }
        return std::nullopt;
    });
    Fill(c.lengths, RecorderOptions{false, false, false, c.cdText, 2});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();
    EXPECT_EQ(sent, Hex(c.sheet));
}

INSTANTIATE_TEST_SUITE_P(
    Discs, GoldenCueSheet,
    ::testing::Values(
        // 1000 + 2000 + 450 sectors: INDEX 01 at 150, 1150 and 3150 frames,
        // lead-out at 3600 (00:02:00, 00:15:25, 00:42:00, 00:48:00).
        GoldenCase{"ThreeTracks",
                   {1000, 2000, 450},
                   false,
                   "01 00 00 01 00 00 00 00"
                   " 01 01 00 00 00 00 00 00"
                   " 01 01 01 00 00 00 02 00"
                   " 01 02 01 00 00 00 0F 19"
                   " 01 03 01 00 00 00 2A 00"
                   " 01 AA 01 01 00 00 30 00"},
        GoldenCase{"ThreeTracksWithCdText",
                   {1000, 2000, 450},
                   true,
                   "01 00 00 41 00 00 00 00"
                   " 01 01 00 00 00 00 00 00"
                   " 01 01 01 00 00 00 02 00"
                   " 01 02 01 00 00 00 0F 19"
                   " 01 03 01 00 00 00 2A 00"
                   " 01 AA 01 01 00 00 30 00"},
        // 4500 + 300 sectors: INDEX 01 at 150 and 4650 frames, lead-out at
        // 4950 (00:02:00, 01:02:00, 01:06:00).
        GoldenCase{"TwoTracksPastAMinuteWithCdText",
                   {4500, 300},
                   true,
                   "01 00 00 41 00 00 00 00"
                   " 01 01 00 00 00 00 00 00"
                   " 01 01 01 00 00 00 02 00"
                   " 01 02 01 00 00 01 02 00"
                   " 01 AA 01 01 00 01 06 00"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace velomar::drive::test

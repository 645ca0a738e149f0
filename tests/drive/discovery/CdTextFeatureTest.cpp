// The CD-Text feature rule: GET CONFIGURATION feature 002Eh with the R-W bit.
#include <gtest/gtest.h>

#include <vector>

#include "drive/transport/ScriptedChannel.h"
#include "drive/mmc/MasteringFeature.h"
#include "drive/discovery/CdTextFeature.h"
#include "drive/emulated/EmulatedDrive.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "support/TempFolder.h"

namespace velomar::drive::discovery {
namespace {

using drive::test::ScriptedAnswer;
using drive::test::ScriptedChannel;

// A reply of one feature descriptor with `flags` as its first byte.
std::vector<std::uint8_t> FeatureReply(std::uint16_t feature, std::uint8_t flags,
                                       std::uint32_t dataLength = 12, std::uint8_t additionalLength = 4)
{
    // The reply is 16 bytes: dataLength goes big-endian into the first four bytes, and with the
    // default of 12 it counts every byte after that field, so a value of 4 covers the 8-byte
    // header alone. The feature number lands in bytes 8 and 9, and additionalLength in byte 11
    // counts the four bytes from flags on.
    return {static_cast<std::uint8_t>(dataLength >> 24),
            static_cast<std::uint8_t>(dataLength >> 16),
            static_cast<std::uint8_t>(dataLength >> 8),
            static_cast<std::uint8_t>(dataLength),
            0,
            0,
            0x00,
            0x09,  // current profile CD-R
            static_cast<std::uint8_t>(feature >> 8),
            static_cast<std::uint8_t>(feature),
            0x08,
            additionalLength,
            flags,
            0,
            0x09,
            0x60};
}

TEST(CdTextFeatureTest, AsksForTheOneFeature)
{
    // The drive must get exactly one command whose CDB matches byte for byte. The 0x2E in it is
    // the feature named in the file's opening line, and its 0x10 agrees with the 16 bytes expected
    // back.
    ScriptedChannel channel;
    channel.Answer({transport::ScsiStatus::Good, FeatureReply(0x002E, 0x6F), {}});
    EXPECT_TRUE(ReportsCdTextWriting(channel));
    ASSERT_EQ(channel.sentCommands.size(), 1u);
    const auto& sent = channel.sentCommands[0];
    const std::vector<std::uint8_t> expected{0x46, 0x02, 0x00, 0x2E, 0, 0, 0, 0x00, 0x10, 0};
    EXPECT_EQ(sent.cdb, expected);
    EXPECT_EQ(sent.direction, transport::DataDirection::In);
    EXPECT_EQ(sent.length, 16u);
}

// what labels a failing case in the test output; answer is the drive's scripted status, data and
// sense bytes.
struct ReplyCase {
    const char* what;
    ScriptedAnswer answer;
};

class CdTextFeatureRefusal : public ::testing::TestWithParam<ReplyCase> {};

// Every answer in the list below must make ReportsCdTextWriting return false, so a reply it cannot
// fully read counts as no CD-Text and not as an error.
TEST_P(CdTextFeatureRefusal, CountsAsNoCdText)
{
    ScriptedChannel channel;
    channel.Answer(GetParam().answer);
    EXPECT_FALSE(ReportsCdTextWriting(channel)) << GetParam().what;
}

// resize drops the bytes past length, so a 16-byte reply can be trimmed to 12 or 8 while its
// length field still claims more.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

// 0x6E differs from 0x6F only in the lowest bit, so that bit is the one the rule reads. The Failed
// case carries a good reply, so the status has to be judged before the bytes. The length cases set
// the field and the buffer apart: a field of 12 with only 12 bytes loses the flags, and a field of
// 4 with all 16 bytes claims no descriptor. With additionalLength 0, the descriptor claims no flag
// byte even though one is present.
INSTANTIATE_TEST_SUITE_P(
    Replies, CdTextFeatureRefusal,
    ::testing::Values(
        ReplyCase{"R-W bit clear", {transport::ScsiStatus::Good, FeatureReply(0x002E, 0x6E), {}}},
        ReplyCase{"another feature", {transport::ScsiStatus::Good, FeatureReply(0x002D, 0x6F), {}}},
        ReplyCase{"refused", {transport::ScsiStatus::CheckCondition, {}, drive::test::SenseBytes(5, 0x20, 0)}},
        ReplyCase{"failed", {transport::ScsiStatus::Failed, FeatureReply(0x002E, 0x6F), {}}},
        ReplyCase{"header only (feature not supported)",
                  {transport::ScsiStatus::Good, Cut(FeatureReply(0x002E, 0x6F, 4), 8), {}}},
        ReplyCase{"reply cut before the flags", {transport::ScsiStatus::Good, Cut(FeatureReply(0x002E, 0x6F), 12), {}}},
        ReplyCase{"length field says no descriptor", {transport::ScsiStatus::Good, FeatureReply(0x002E, 0x6F, 4), {}}},
        ReplyCase{"descriptor without flag bytes", {transport::ScsiStatus::Good, FeatureReply(0x002E, 0x6F, 12, 0), {}}},
        ReplyCase{"nothing", {transport::ScsiStatus::Good, {}, {}}}));

// Among these cases 0x40, 0x20 and 0x08 each set one of the first three fields, and 0x01, present
// only in 0x6F, goes with the fourth. 0x04 is what tells 0x16 from 0x12 and sets the fifth, while
// 0x10 and 0x02 set nothing.
TEST(MasteringFeatureTest, ReadsBufSaoRawRwAndTestWrite)
{
    for (const auto& [flags, expected] : {
             std::pair{std::uint8_t{0x6F}, mmc::MasteringFeature{true, true, true, true, true}},
             std::pair{std::uint8_t{0x40}, mmc::MasteringFeature{true, false, false, false}},
             std::pair{std::uint8_t{0x20}, mmc::MasteringFeature{false, true, false, false}},
             std::pair{std::uint8_t{0x08}, mmc::MasteringFeature{false, false, true, false}},
             std::pair{std::uint8_t{0x16}, mmc::MasteringFeature{false, false, false, false, true}},  // raw MS, test, CD-RW
             std::pair{std::uint8_t{0x12}, mmc::MasteringFeature{false, false, false, false, false}},  // raw MS, CD-RW
         }) {
        ScriptedChannel channel;
        channel.Answer({transport::ScsiStatus::Good, FeatureReply(0x002E, flags), {}});
        // int{flags} prints the byte as a number, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(mmc::ReadMasteringFeature(channel), std::optional(expected)) << int{flags};
    }
}

// The emulated drive reports all five fields by default. The NoBurnProof profile clears only the
// first, the field that 0x40 sets in the test above.
TEST(MasteringFeatureTest, TheImageRecorderWithoutBurnProofReportsNoBuf)
{
    velomar::test::TempFolder folder;
    auto drive = std::make_shared<EmulatedDrive>(folder.Path());
    EmulatedScsiDevice device(drive);
    EXPECT_EQ(mmc::ReadMasteringFeature(device),
              std::optional(mmc::MasteringFeature{true, true, true, true, true}));
    drive->SetProfile(emulated::DriveProfile::NoBurnProof);
    EXPECT_EQ(mmc::ReadMasteringFeature(device),
              std::optional(mmc::MasteringFeature{false, true, true, true, true}));
}

// The answer comes from the drive's feature reply, so taking the medium out leaves it true.
TEST(CdTextFeatureTest, TheImageRecorderReportsItWhateverDiscItHolds)
{
    velomar::test::TempFolder folder;
    auto drive = std::make_shared<EmulatedDrive>(folder.Path());
    EmulatedScsiDevice device(drive);
    EXPECT_TRUE(ReportsCdTextWriting(device));
    drive->RemoveMedium();
    EXPECT_TRUE(ReportsCdTextWriting(device));
}

}  // namespace
}  // namespace velomar::drive::discovery

/*
 * Drives each MMC helper (disc and lead-in state, mode page sense and select, writer and underrun
 * checks, write speed, next writable address, eject and load, and sense formatting) against a
 * ScriptedChannel that replays queued answers in order and records each command sent. Small
 * builders assemble byte-exact replies for DISC INFORMATION, MODE SENSE(10), GET CONFIGURATION
 * feature 002Eh and TRACK INFORMATION, so each test can flip single fields and check what the
 * helper makes of them. Tests read sentCommands to check both the command bytes and how many
 * commands a helper sends before deciding. A command with no queued answer is expected to succeed,
 * which the eject, load and speed tests rely on.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "drive/transport/ScriptedChannel.h"
#include "drive/mmc/MmcOperations.h"
#include "platform/Messages.h"

namespace velomar::drive::mmc {
namespace {

using test::ScriptedAnswer;
using test::ScriptedChannel;
using test::SenseBytes;
using Bytes = std::vector<std::uint8_t>;

// Builds a CHECK CONDITION answer with no data and the given sense key, additional sense code and
// qualifier; code and qualifier default to zero.
ScriptedAnswer Check(std::uint8_t key, std::uint8_t code = 0, std::uint8_t qualifier = 0)
{
    return ScriptedAnswer{transport::ScsiStatus::CheckCondition, {}, SenseBytes(key, code, qualifier)};
}

// Builds a 34-byte DISC INFORMATION reply: byte 1 holds 32, the length after the two length bytes,
// byte 2 the disc status byte, and the two three-byte MSF addresses go at offsets 17 and 21.
Bytes DiscInformation(std::uint8_t status, Bytes leadInStart, Bytes lastLeadOut)
{
    Bytes reply(34, 0);
    reply[1] = 32;
    reply[2] = status;
    std::copy(leadInStart.begin(), leadInStart.end(), reply.begin() + 17);
    std::copy(lastLeadOut.begin(), lastLeadOut.end(), reply.begin() + 21);
    return reply;
}

TEST(ReadDiscState, BlankEightyMinuteDisc)
{
    ScriptedChannel channel;
    channel.Answer({transport::ScsiStatus::Good, DiscInformation(0x0C, {97, 26, 66}, {79, 59, 71}), {}});
    const auto state = ReadDiscState(channel);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->blank);
    // The expected 359846 is the last lead-out 79:59:71 in frames, (79*60+59)*75+71 = 359996, less
    // 150.
    EXPECT_EQ(state->capacitySectors, 359846u);
}

TEST(ReadDiscState, WrittenDiscAndUnknownCapacity)
{
    ScriptedChannel channel;
    channel.Answer({transport::ScsiStatus::Good, DiscInformation(0x0E, {0, 0, 0}, {0xFF, 0xFF, 0xFF}), {}});
    const auto state = ReadDiscState(channel);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->blank);
    // An all-FF lead-out address is expected to give a capacity of zero rather than a huge number.
    EXPECT_EQ(state->capacitySectors, 0u);
}

TEST(ReadDiscState, TellsAnAppendableDiscAndAnOpenSessionApart)
{
    struct StateCase {
        std::uint8_t status;
        DiscStatus disc;
        SessionState session;
        bool erasable;
    };
    // Each row pairs a disc status byte with the disc status, last-session state and erasable flag
    // it should decode to; 0x05 and 0x15 differ only in bit 4, which the table expects to set
    // erasable while leaving the disc appendable with an open session.
    const StateCase cases[] = {
        {0x01, DiscStatus::Appendable, SessionState::Empty, false},
        {0x05, DiscStatus::Appendable, SessionState::Incomplete, false},
        {0x15, DiscStatus::Appendable, SessionState::Incomplete, true},
        {0x0E, DiscStatus::Complete, SessionState::Complete, false},
        {0x10, DiscStatus::Blank, SessionState::Empty, true},
    };
    for (const StateCase& c : cases) {
        ScriptedChannel channel;
        channel.Answer({transport::ScsiStatus::Good, DiscInformation(c.status, {0, 0, 0}, {0xFF, 0xFF, 0xFF}), {}});
        const auto state = ReadDiscState(channel);
        ASSERT_TRUE(state) << int{c.status};
        EXPECT_EQ(state->status, c.disc) << int{c.status};
        EXPECT_EQ(state->lastSession, c.session) << int{c.status};
        EXPECT_EQ(state->SessionOpen(), c.session == SessionState::Incomplete) << int{c.status};
        EXPECT_EQ(state->erasable, c.erasable) << int{c.status};
    }
}

TEST(ReadDiscState, ShortReplyOrFailureIsRefused)
{
    ScriptedChannel channel;
    // Twenty bytes with GOOD status fall short of the 34-byte layout and are refused; the next
    // answer shows a CHECK CONDITION is refused too.
    channel.Answer({transport::ScsiStatus::Good, Bytes(20, 0), {}});
    EXPECT_FALSE(ReadDiscState(channel));
    channel.Answer(Check(2, 0x3A));
    EXPECT_FALSE(ReadDiscState(channel));
}

struct LeadInCase {
    Bytes start;
    std::int32_t leadIn;
    std::int32_t leadOut;
    bool reported;
};

class LeadInLengths : public ::testing::TestWithParam<LeadInCase> {};

TEST_P(LeadInLengths, FollowTheLeadInStart)
{
    ScriptedChannel channel;
    // Only the lead-in start varies; the status byte is 0 and the last lead-out is fixed at
    // 79:59:71.
    channel.Answer({transport::ScsiStatus::Good, DiscInformation(0, GetParam().start, {79, 59, 71}), {}});
    const auto leadIn = ReadLeadIn(channel);
    ASSERT_TRUE(leadIn);
    EXPECT_EQ(leadIn->leadInSectors, GetParam().leadIn);
    EXPECT_EQ(leadIn->leadOutSectors, GetParam().leadOut);
    EXPECT_EQ(leadIn->start.minute, GetParam().start[0]);
    EXPECT_EQ(leadIn->startReported, GetParam().reported);
}

// Where the start is reported, the lead-in is 100 minutes of frames minus the start: 450000 -
// (97*4500+26*75+66) = 11484, 450000 - 80*4500 = 90000 and 450000 - 449999 = 1, with a lead-out of
// 6750. A start below 80 minutes, zero or all FF is unreported and falls back to 4500 and 2250.
INSTANTIATE_TEST_SUITE_P(Cases, LeadInLengths,
                         ::testing::Values(LeadInCase{{97, 26, 66}, 11484, 6750, true},
                                           LeadInCase{{80, 0, 0}, 90000, 6750, true},
                                           LeadInCase{{99, 59, 74}, 1, 6750, true},
                                           LeadInCase{{79, 59, 74}, 4500, 2250, false},
                                           LeadInCase{{0, 0, 0}, 4500, 2250, false},
                                           // A drive that does not know it.
                                           LeadInCase{{0xFF, 0xFF, 0xFF}, 4500, 2250, false}));

// A MODE SENSE(10) reply: header with the given block descriptor length,
// that many descriptor bytes, then the page.
Bytes ModeReply(std::uint16_t blockDescriptorLength, Bytes page, int modeDataLengthDelta = 0)
{
    // Each block descriptor byte is filled with 0xB0 plus its offset so tests can tell descriptor
    // bytes from zeroes; the first one, at offset 8, becomes 0xB8.
    Bytes reply(8 + blockDescriptorLength, 0);
    for (std::size_t i = 8; i < reply.size(); ++i) {
        reply[i] = static_cast<std::uint8_t>(0xB0 + i);
    }
    reply.insert(reply.end(), page.begin(), page.end());
    // The mode data length counts every byte after its own two; the delta lets a test make the
    // header lie about it.
    const int modeDataLength = static_cast<int>(reply.size()) - 2 + modeDataLengthDelta;
    reply[0] = static_cast<std::uint8_t>(modeDataLength >> 8);
    reply[1] = static_cast<std::uint8_t>(modeDataLength);
    reply[2] = 0x11;  // medium type, kept for MODE SELECT
    reply[4] = 0x44;
    // Bytes 6 and 7 carry the block descriptor length big-endian, which the parser must use to
    // find where the page starts.
    reply[6] = static_cast<std::uint8_t>(blockDescriptorLength >> 8);
    reply[7] = static_cast<std::uint8_t>(blockDescriptorLength);
    return reply;
}

Bytes WriteParametersPage()
{
    Bytes page(52, 0);
    page[0] = 0x85;  // PS set, page 05h
    page[1] = 50;
    page[2] = 0xE1;  // bits 7-5 set, TAO
    page[3] = 0xC4;  // multi-session 11b, track mode 4
    page[4] = 0x08;  // mode 1
    page[8] = 0x20;  // CD-ROM XA session
    return page;
}

TEST(ModeSensePage, AsksForLengthPlus108AndSplitsTheReply)
{
    ScriptedChannel channel;
    channel.Answer({transport::ScsiStatus::Good, ModeReply(8, WriteParametersPage()), {}});
    // Asking for page 05h with length 56 is expected to send an allocation length of 56 + 108 =
    // 164 and to return the page separated from the eight descriptor bytes.
    const auto page = ModeSensePage(channel, 0x05, 56);
    ASSERT_TRUE(page);
    ASSERT_EQ(channel.sentCommands.size(), 1u);
    EXPECT_EQ(channel.sentCommands[0].length, 56u + 108u);
    EXPECT_EQ(page->blockDescriptor[0], 0xB8);
    EXPECT_EQ(page->page, WriteParametersPage());
}

TEST(ModeSensePage, NoBlockDescriptorGivesZeroes)
{
    ScriptedChannel channel;
    channel.Answer({transport::ScsiStatus::Good, ModeReply(0, WriteParametersPage()), {}});
    // A zero block descriptor length means the page starts right after the eight-byte header.
    const auto page = ModeSensePage(channel, 0x05, 20);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->blockDescriptor, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(page->page.size(), 20u);  // cut to the caller's length
}

TEST(ModeSensePage, LyingLengthsAreRefusedOrCutToWhatArrived)
{
    ScriptedChannel channel;
    // Mode data length not above block descriptor length + 6.
    channel.Answer({transport::ScsiStatus::Good, ModeReply(8, WriteParametersPage(), -52), {}});
    // With a delta of -52 the header claims 14 bytes, exactly the block descriptor length 8 plus
    // 6, so the reply is refused.
    EXPECT_FALSE(ModeSensePage(channel, 0x05, 56));
    // Block descriptor length pointing past the reply.
    Bytes beyond = ModeReply(0, WriteParametersPage());
    // Byte 6 set to 0x7F makes the block descriptor length 0x7F00, far past the 60-byte reply;
    // byte 0 raises the mode data length too, so only the descriptor length is at fault.
    beyond[6] = 0x7F;
    beyond[0] = 0x7F;
    channel.Answer({transport::ScsiStatus::Good, beyond, {}});
    EXPECT_FALSE(ModeSensePage(channel, 0x05, 56));
    // Page length claiming more than arrived: only what arrived is kept.
    Bytes page = WriteParametersPage();
    // A page length byte of 0xF0 claims 242 bytes while 52 arrive; asking for 300 keeps only those
    // 52.
    page[1] = 0xF0;
    channel.Answer({transport::ScsiStatus::Good, ModeReply(0, page), {}});
    const auto cut = ModeSensePage(channel, 0x05, 300);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->page.size(), page.size());
    // ...and that page can not be sent back.
    EXPECT_FALSE(ModeSelectPage(channel, *cut));
    // A reply shorter than the header.
    channel.Answer({transport::ScsiStatus::Good, Bytes(5, 0), {}});
    // Five bytes do not even hold the eight-byte header.
    EXPECT_FALSE(ModeSensePage(channel, 0x05, 56));
}

TEST(SetWriteParameters, FailsWhenModeSenseFails)
{
    ScriptedChannel channel;
    channel.Answer(Check(5, 0x24));
    EXPECT_FALSE(SetWriteParameters(channel, {}));
    // Exactly one command goes out: a failed MODE SENSE stops SetWriteParameters before any MODE
    // SELECT is sent.
    EXPECT_EQ(channel.sentCommands.size(), 1u);
}

TEST(IsWriter, ReadsTheCdrWriteBitOfPage2A)
{
    Bytes page(30, 0);
    page[0] = 0x2A;
    page[1] = 28;
    page[3] = 0x01;
    ScriptedChannel channel;
    channel.Answer({transport::ScsiStatus::Good, ModeReply(0, page), {}});
    EXPECT_TRUE(IsWriter(channel));
    EXPECT_EQ(channel.sentCommands[0].cdb[2], 0x2A);
    // The page length asked for page 2Ah is 32, so the allocation length is 32 + 108.
    EXPECT_EQ(channel.sentCommands[0].length, 32u + 108u);
    page[3] = 0x02;  // CD-RW write only: not what the program burns
    channel.Answer({transport::ScsiStatus::Good, ModeReply(0, page), {}});
    EXPECT_FALSE(IsWriter(channel));
    channel.Answer(Check(5, 0x24));
    EXPECT_FALSE(IsWriter(channel));
}

// A GET CONFIGURATION reply of feature 002Eh with `flags` in byte 4.
Bytes MasteringReply(std::uint8_t flags)
{
    // An 8-byte feature header whose data length 12 counts the bytes after its four-byte field,
    // then feature 002Eh, byte 0x0B, additional length 4, and the flags at byte 12 of the whole
    // reply.
    return {0, 0, 0, 12, 0, 0, 0x00, 0x09, 0x00, 0x2E, 0x0B, 4, flags, 0, 0x09, 0x60};
}

TEST(IsWriter, AFeatureListWithoutSessionAtOnceOrRawIsNoWriter)
{
    Bytes page(30, 0);
    page[0] = 0x2A;
    page[1] = 28;
    page[3] = 0x01;
    struct FeatureCase {
        ScriptedAnswer feature;
        bool writer;
    };
    // Page 2Ah always grants CD-R write here; the feature flags then decide: bit 5 (SAO) or bit 3
    // (raw) keeps the drive a writer, flags with neither make it none, and a refused GET
    // CONFIGURATION leaves the page's answer.
    for (const auto& [feature, writer] : {
             FeatureCase{{transport::ScsiStatus::Good, MasteringReply(0x20), {}}, true},  // SAO
             FeatureCase{{transport::ScsiStatus::Good, MasteringReply(0x08), {}}, true},  // raw
             FeatureCase{{transport::ScsiStatus::Good, MasteringReply(0x45), {}}, false},  // BUF, test write, R-W only
             FeatureCase{Check(5, 0x20), true},  // no feature list: the page decides
         }) {
        ScriptedChannel channel;
        channel.Answer({transport::ScsiStatus::Good, ModeReply(0, page), {}});
        channel.Answer(feature);
        EXPECT_EQ(IsWriter(channel), writer) << int{feature.data.empty() ? 0 : feature.data[12]};
        // Every case sends the mode sense first and GET CONFIGURATION (46h) second, so the feature
        // is asked even after the page says yes.
        ASSERT_EQ(channel.sentCommands.size(), 2u);
        EXPECT_EQ(channel.sentCommands[1].cdb[0], 0x46);
    }
}

TEST(ReportsUnderrunProtection, TheFeaturesBufOrThePagesBufBit)
{
    Bytes page(30, 0);
    page[0] = 0x2A;
    page[1] = 28;
    ScriptedChannel channel;
    // 0x60 includes bit 6, the BUF bit of feature 002Eh, so underrun protection is reported from
    // the feature alone.
    channel.Answer({transport::ScsiStatus::Good, MasteringReply(0x60), {}});
    EXPECT_TRUE(mmc::ReportsUnderrunProtection(channel));
    EXPECT_EQ(channel.sentCommands.size(), 1u) << "the feature is answer enough";

    page[4] = 0x80;  // BUF
    // Without BUF in the feature (0x20 is SAO only) the helper falls back to page 2Ah, whose byte
    // 4 bit 7 is set here.
    channel.Answer({transport::ScsiStatus::Good, MasteringReply(0x20), {}});
    channel.Answer({transport::ScsiStatus::Good, ModeReply(0, page), {}});
    EXPECT_TRUE(mmc::ReportsUnderrunProtection(channel));

    // 0x41 leaves byte 4 bit 7 clear and a refused feature list gives no BUF either, so the answer
    // is false.
    page[4] = 0x41;
    channel.Answer(Check(5, 0x20));
    channel.Answer({transport::ScsiStatus::Good, ModeReply(0, page), {}});
    EXPECT_FALSE(mmc::ReportsUnderrunProtection(channel));
}

struct SpeedCase {
    int multiple;
    Bytes speedBytes;
};

class SetSpeedCases : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SetSpeedCases, WriteSpeedField)
{
    ScriptedChannel channel;
    // No answer is queued, so SET CD SPEED succeeds on the channel's default answer.
    EXPECT_TRUE(mmc::SetWriteSpeed(channel, GetParam().multiple).Good());
    const Bytes& cdb = channel.sentCommands[0].cdb;
    // Bytes 2-3 hold the read speed, always 0xFFFF here, and bytes 4-5 the write speed big-endian.
    EXPECT_EQ(Bytes(cdb.begin() + 2, cdb.begin() + 6),
              (Bytes{0xFF, 0xFF, GetParam().speedBytes[0], GetParam().speedBytes[1]}));
}

// Each multiple counts 177 in the speed field: 1 gives 0x00B1 = 177 and 12 gives 0x084C = 2124; 0
// is sent as 0xFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, SetSpeedCases,
                         ::testing::Values(SpeedCase{1, {0x00, 0xB1}}, SpeedCase{12, {0x08, 0x4C}},
                                           SpeedCase{0, {0xFF, 0xFF}}));

// Builds a 16-byte TRACK INFORMATION reply with bytes 5-7 as given and the next writable address
// big-endian in bytes 12-15; negative addresses keep their two's-complement bits.
Bytes TrackInformation(std::uint8_t byte6, std::uint8_t byte7, std::int32_t address, std::uint8_t byte5 = 0)
{
    Bytes reply(16, 0);
    reply[5] = byte5;
    reply[6] = byte6;
    reply[7] = byte7;
    const auto bits = static_cast<std::uint32_t>(address);
    reply[12] = static_cast<std::uint8_t>(bits >> 24);
    reply[13] = static_cast<std::uint8_t>(bits >> 16);
    reply[14] = static_cast<std::uint8_t>(bits >> 8);
    reply[15] = static_cast<std::uint8_t>(bits);
    return reply;
}

TEST(NextWritableAddress, ValidOnlyForABlankOpenTrack)
{
    ScriptedChannel channel;
    // Byte 6 0x40 marks the track blank and byte 7 bit 0 marks the address valid; a negative
    // address such as -11484 comes back unchanged.
    channel.Answer({transport::ScsiStatus::Good, TrackInformation(0x40, 0x01, -11484), {}});
    EXPECT_EQ(NextWritableAddress(channel), -11484);
    // Not blank, reserved (RT), fixed packets (FP).
    for (const std::uint8_t byte6 : {std::uint8_t{0x00}, std::uint8_t{0xC0}, std::uint8_t{0x50}}) {
        // 0x00 is not blank, 0xC0 adds the reserved bit 7 and 0x50 adds the fixed-packet bit 4,
        // and each must yield no address.
        channel.Answer({transport::ScsiStatus::Good, TrackInformation(byte6, 0x01, 0), {}});
        EXPECT_FALSE(NextWritableAddress(channel)) << int{byte6};
    }
    // Damage is byte 5 bit 5; byte 6 bit 5 is the packet bit, no damage.
    channel.Answer({transport::ScsiStatus::Good, TrackInformation(0x40, 0x01, 0, 0x20), {}});
    EXPECT_FALSE(NextWritableAddress(channel));
    // 0x60 adds only bit 5 of byte 6, which must not be read as damage.
    channel.Answer({transport::ScsiStatus::Good, TrackInformation(0x60, 0x01, 0), {}});
    EXPECT_EQ(NextWritableAddress(channel), 0);
    // Byte 7 0x00 clears the valid bit, so no address is returned.
    channel.Answer({transport::ScsiStatus::Good, TrackInformation(0x40, 0x00, 0), {}});
    EXPECT_FALSE(NextWritableAddress(channel));
    // Twelve bytes end before the address field at 12-15, so the reply is refused although byte 6
    // reads blank.
    channel.Answer({transport::ScsiStatus::Good, Bytes(12, 0x40), {}});
    EXPECT_FALSE(NextWritableAddress(channel));
}

TEST(EjectAndLoad, SendTheirStartStopCommands)
{
    ScriptedChannel channel;
    EXPECT_TRUE(Eject(channel));
    EXPECT_TRUE(Load(channel));
    // Eject sends two commands, PREVENT ALLOW MEDIUM REMOVAL (1Eh) with prevent clear, then START
    // STOP UNIT with LoEj set and Start clear; Load sends one START STOP UNIT with both bits set.
    ASSERT_EQ(channel.sentCommands.size(), 3u);
    EXPECT_EQ(channel.sentCommands[0].cdb, (Bytes{0x1E, 0, 0, 0, 0, 0}));
    EXPECT_EQ(channel.sentCommands[1].cdb, (Bytes{0x1B, 0, 0, 0, 0x02, 0}));
    EXPECT_EQ(channel.sentCommands[2].cdb, (Bytes{0x1B, 0, 0, 0, 0x03, 0}));
    // The first answer lets the removal command pass; the second fails START STOP UNIT with no
    // medium, and Eject must report that failure.
    channel.Answer({});
    channel.Answer(Check(2, 0x3A));
    EXPECT_FALSE(Eject(channel));
}

TEST(SenseLine, FormatsByteTwoCodeAndQualifier)
{
    // Byte 2 is printed whole, 0x25 as 25, not only its sense key bits, and each value is two
    // lowercase hex digits, as 3a shows below.
    Bytes sense = SenseBytes(0x25, 0x21, 0x02);
    EXPECT_EQ(SenseLine(transport::SenseData::FromDevice(sense)),
              "Error: sense key = 25,sense code = 21,qual_code = 02\r\n");
}

TEST(LogSense, PostsTheLineAndTheSenseInWordsToTheLogWindow)
{
    platform::QueueTarget log;
    LogSense(&log, transport::SenseData::FromDevice(SenseBytes(0x02, 0x3A, 0x02)));
    std::vector<std::string> texts;
    while (auto received = log.TryNext()) {
        // Every posted message carries id 1629 and lParam 1; the first text is SenseLine's, the
        // second names the sense in words with key, code and qualifier.
        EXPECT_EQ(received->message.id, 1629);
        EXPECT_EQ(received->message.lParam, 1);
        texts.push_back(received->message.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Error: sense key = 02,sense code = 3a,qual_code = 02\r\n",
                                               "Medium not present - tray open (02/3A/02)"}));
    // A null log target must be accepted, with nothing posted.
    LogSense(nullptr, transport::SenseData{});
}

}  // namespace
}  // namespace velomar::drive::mmc

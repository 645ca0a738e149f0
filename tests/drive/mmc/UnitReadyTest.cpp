// The one wait until a drive is ready: every answer to TEST UNIT READY
// classified, as the burn's end, the erase, the checks before a burn and the
// verifier meet them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/mmc/MmcOperations.h"
#include "drive/mmc/UnitReady.h"
#include "drive/transport/ScriptedChannel.h"
#include "platform/Event.h"

namespace velomar::drive::mmc {
namespace {

using test::ScriptedAnswer;
using test::ScriptedChannel;
using test::SenseBytes;
using namespace std::chrono_literals;

ScriptedAnswer Check(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier = 0)
{
    return ScriptedAnswer{transport::ScsiStatus::CheckCondition, {}, SenseBytes(key, code, qualifier)};
}

// A value-initialised answer is expected to read as GOOD, the drive ready.
const ScriptedAnswer kReady{};
// Key 2 with 04h/01h, becoming ready, is a busy answer the wait keeps polling through.
const ScriptedAnswer kBecomingReady = Check(2, 0x04, 0x01);
// Key 6 with 28h is a unit attention for a changed medium.
const ScriptedAnswer kMediumChanged = Check(6, 0x28);

// Response code 0x71 in sense byte 0 marks the error as deferred, belonging to an earlier command.
ScriptedAnswer Deferred(std::uint8_t key, std::uint8_t code)
{
    ScriptedAnswer answer = Check(key, code);
    answer.sense[0] = 0x71;
    return answer;
}

// Busy answer 2/04h/07h with the sense-key-specific field valid (byte 15 bit 7) and the progress
// big-endian in bytes 16-17.
ScriptedAnswer Progress(std::uint16_t progress)
{
    ScriptedAnswer answer = Check(2, 0x04, 0x07);
    answer.sense[15] = 0x80;
    answer.sense[16] = static_cast<std::uint8_t>(progress >> 8);
    answer.sense[17] = static_cast<std::uint8_t>(progress & 0xFF);
    return answer;
}

struct WaitCase {
    const char* name;
    std::vector<ScriptedAnswer> answers;
    ReadyEnd end;
    // testsSent counts the TEST UNIT READY commands the wait must send; words must begin the
    // failure text.
    std::size_t testsSent;
    std::string words;  // of a failure
};

class WaitUntilReadyCases : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitUntilReadyCases, ClassifiesEveryAnswer)
{
    const WaitCase& c = GetParam();
    ScriptedChannel channel;
    for (const ScriptedAnswer& answer : c.answers) {
        channel.Answer(answer);
    }
    const platform::Event stop;
    // ReadyPolling takes the pause between tests, the overall limit and an optional progress
    // callback; 1ms keeps each case quick while 10s stays out of reach.
    const ReadyOutcome outcome = WaitUntilReady(channel, stop, ReadyPolling{1ms, 10s, {}});
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(channel.sentCommands.size(), c.testsSent);
    // find returning 0 means the words start the failure text, so an empty expectation always
    // matches.
    EXPECT_EQ(FailureWords(outcome).find(c.words), 0u) << FailureWords(outcome);
}

// 04h/08h counts as busy and is waited through, while 04h/03h fails at once; the last case sends
// kUnitAttentionsInARow attentions and expects failure after exactly that many tests, so
// attentions alone cannot loop forever.
INSTANTIATE_TEST_SUITE_P(
    Answers, WaitUntilReadyCases,
    ::testing::Values(
        WaitCase{"Ready", {kReady}, ReadyEnd::Ready, 1, ""},
        // A unit attention is no readiness: the drive is asked again.
        WaitCase{"MediumChangedThenReady", {kMediumChanged, kReady}, ReadyEnd::Ready, 2, ""},
        WaitCase{"ResetThenSpinUp", {Check(6, 0x29), kBecomingReady, kBecomingReady, kReady}, ReadyEnd::Ready, 4, ""},
        WaitCase{"LongWriteThenReady", {Check(2, 0x04, 0x08), kReady}, ReadyEnd::Ready, 2, ""},
        WaitCase{"NoMedium", {Check(2, 0x3A)}, ReadyEnd::NoMedium, 1, ""},
        // A deferred write error after the flush is a failure with its words.
        WaitCase{"DeferredWriteError", {Deferred(3, 0x0C)}, ReadyEnd::Failed, 1, "Write error"},
        WaitCase{"MediumErrorAfterABusySpell", {kBecomingReady, Check(3, 0x11)}, ReadyEnd::Failed, 2, "Unrecovered read error"},
        // Not ready until someone acts: waiting mends nothing.
        WaitCase{"ManualInterventionRequired", {Check(2, 0x04, 0x03)}, ReadyEnd::Failed, 1, ""},
        WaitCase{"NoAnswerAtAll", {ScriptedAnswer{transport::ScsiStatus::Failed, {}, {}}}, ReadyEnd::Failed, 1, ""},
        WaitCase{"EndlessUnitAttentions",
                 std::vector<ScriptedAnswer>(kUnitAttentionsInARow, kMediumChanged),
                 ReadyEnd::Failed,
                 static_cast<std::size_t>(kUnitAttentionsInARow),
                 ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(WaitUntilReady, HandsEachBusyAnswersProgressOn)
{
    ScriptedChannel channel;
    for (const ScriptedAnswer& answer : {Progress(0x4000), kBecomingReady, Progress(0xC000), kReady}) {
        channel.Answer(answer);
    }
    std::vector<std::optional<std::uint16_t>> seen;
    const platform::Event stop;
    const ReadyOutcome outcome = WaitUntilReady(
        channel, stop, ReadyPolling{1ms, 10s, [&](std::optional<std::uint16_t> progress) { seen.push_back(progress); }});
    EXPECT_EQ(outcome.end, ReadyEnd::Ready);
    // Each busy answer reaches the callback once, in order: the progress where the sense carries
    // one and nullopt for plain becoming-ready; the final ready answer calls nothing.
    EXPECT_EQ(seen, (std::vector<std::optional<std::uint16_t>>{0x4000, std::nullopt, 0xC000}));
}

TEST(WaitUntilReady, EndsAtTheLimitOrAtOnceOnStop)
{
    ScriptedChannel busy;
    for (int i = 0; i < 1000; ++i) {
        busy.Answer(kBecomingReady);
    }
    const platform::Event never;
    // 1000 busy answers outlast a 20ms limit at 1ms pauses, so the wait ends TimedOut.
    EXPECT_EQ(WaitUntilReady(busy, never, ReadyPolling{1ms, 20ms, {}}).end, ReadyEnd::TimedOut);

    platform::Event stop;
    const auto started = std::chrono::steady_clock::now();
    // The callback sets the stop on the first busy answer; the wait must then end Stopped without
    // sitting out the one-hour pause.
    const ReadyOutcome stopped =
        WaitUntilReady(busy, stop, ReadyPolling{1h, 2h, [&](std::optional<std::uint16_t>) { stop.Set(); }});
    EXPECT_EQ(stopped.end, ReadyEnd::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1min) << "the stop ends an hour's pause";
}

TEST(TestReady, WaitsThroughTheMediumChangeAndTheSpinUp)
{
    ScriptedChannel channel;
    for (const ScriptedAnswer& answer : {kMediumChanged, kBecomingReady, kReady}) {
        channel.Answer(answer);
    }
    // TestReady uses its own polling and must wait through a unit attention and a spin-up, sending
    // three tests.
    EXPECT_EQ(TestReady(channel).end, ReadyEnd::Ready);
    EXPECT_EQ(channel.sentCommands.size(), 3u);
}

}  // namespace
}  // namespace velomar::drive::mmc

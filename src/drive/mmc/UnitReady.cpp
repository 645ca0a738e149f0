/*
 * Carries out the ready wait. Classify sorts each TEST UNIT READY answer into ready, busy, ask
 * again, no medium or failure. WaitUntilReady loops on it: it returns at the first final answer
 * and polls busy answers every polling.interval until polling.limit passes or the stop event is
 * set. ClearUnitAttentions takes the held unit attentions before other commands, and FailureWords
 * turns a failed wait's sense into words.
 */
#include "drive/mmc/UnitReady.h"

#include "drive/mmc/MmcCommands.h"
#include "drive/transport/SenseTexts.h"
#include "platform/Event.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::uint8_t kNotReady = 0x02;
constexpr std::uint8_t kUnitAttention = 0x06;
constexpr std::uint8_t kLogicalUnitNotReady = 0x04;
constexpr std::uint8_t kInitializingCommandRequired = 0x02;
constexpr std::uint8_t kManualInterventionRequired = 0x03;
constexpr std::uint8_t kMediumNotPresent = 0x3A;
constexpr std::uint8_t kMediumMayHaveChanged = 0x28;
constexpr std::uint8_t kPowerOnOrReset = 0x29;

enum class Answer { Ready, Busy, AskAgain, NoMedium, Failed };

// A good status is ready at once. A status other than CHECK CONDITION carries no sense to judge,
// so it is a failure. Otherwise the sense key and code decide.
Answer Classify(const transport::ScsiResult& result)
{
    if (result.Good()) {
        return Answer::Ready;
    }
    if (result.status != transport::ScsiStatus::CheckCondition) {
        return Answer::Failed;
    }
    const transport::SenseData& sense = result.sense;
    if (sense.Key() == kUnitAttention &&
        (sense.Code() == kMediumMayHaveChanged || sense.Code() == kPowerOnOrReset)) {
        return Answer::AskAgain;
    }
    if (sense.Key() == kNotReady && sense.Code() == kMediumNotPresent) {
        return Answer::NoMedium;
    }
    // Not ready until a START UNIT or a hand does something: no wait ends it.
    if (sense.Key() == kNotReady && sense.Code() == kLogicalUnitNotReady &&
        sense.Qualifier() != kInitializingCommandRequired && sense.Qualifier() != kManualInterventionRequired) {
        return Answer::Busy;
    }
    return Answer::Failed;
}

}  // namespace

ReadyOutcome WaitUntilReady(transport::CommandChannel& channel, const platform::Event& stop,
                            const ReadyPolling& polling)
{
    // The deadline is fixed once, so the limit covers the whole wait, not each busy spell.
    const auto deadline = std::chrono::steady_clock::now() + polling.limit;
    // Counts unit attentions in a row; a busy answer resets the count.
    int attentions = 0;
    ReadyOutcome outcome;
    while (!stop.IsSet()) {
        outcome.answer = TestUnitReady(channel);
        switch (Classify(outcome.answer)) {
            case Answer::Ready:
                outcome.end = ReadyEnd::Ready;
                return outcome;
            case Answer::NoMedium:
                outcome.end = ReadyEnd::NoMedium;
                return outcome;
            case Answer::Failed:
                outcome.end = ReadyEnd::Failed;
                return outcome;
            case Answer::AskAgain:
                // A unit attention asks again at once, with no pause and no deadline check. The
                // 16th in a row ends the wait as Failed, with that attention kept in `answer`.
                if (++attentions < kUnitAttentionsInARow) {
                    continue;
                }
                outcome.end = ReadyEnd::Failed;
                return outcome;
            case Answer::Busy:
                break;
        }
        // Only a busy answer reaches this point.
        attentions = 0;
        if (polling.onBusy) {
            polling.onBusy(outcome.answer.sense.Progress());
        }
        // The deadline is checked after onBusy, so the callback hears the last busy answer even
        // when the wait then times out.
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.end = ReadyEnd::TimedOut;
            return outcome;
        }
        // WaitFor returns true when the stop event is set, which leaves the loop as Stopped. A
        // stop set before the first command also ends as Stopped, with a default answer.
        if (stop.WaitFor(polling.interval)) {
            break;
        }
    }
    outcome.end = ReadyEnd::Stopped;
    return outcome;
}

void ClearUnitAttentions(transport::CommandChannel& channel)
{
    for (int attention = 0; attention < kUnitAttentionsInARow; ++attention) {
        const transport::ScsiResult answer = TestUnitReady(channel);
        // Stops at the first answer that is not a unit attention (good, not ready, or a transport
        // failure) and leaves that state for the next command.
        if (answer.status != transport::ScsiStatus::CheckCondition || answer.sense.Key() != kUnitAttention) {
            return;
        }
    }
}

std::string FailureWords(const ReadyOutcome& outcome)
{
    // Without CHECK CONDITION, or with an empty sense, there is nothing to put in words, so the
    // text is empty.
    if (outcome.answer.status != transport::ScsiStatus::CheckCondition || outcome.answer.sense.length == 0) {
        return {};
    }
    return transport::SenseInWords(outcome.answer.sense);
}

}  // namespace velomar::drive::mmc

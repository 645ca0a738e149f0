/*
 * Exercises the bounded hand-off queue between a block producer and a consumer. The tests check
 * that blocks keep their order and type, that a producer waits at kCapacity until a Take frees
 * room, and that waiting Append and Take calls are released when the queue's stop event is set,
 * either through Stop or on the event itself. The fixture owns one Event and a queue built on it,
 * so each test's stop checks refer to that event. Blocks carry their number in their first and
 * last samples, so the order they come out in can be read back.
 */
#include "audio/pcm/PcmQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace velomar::audio::pcm {
namespace {

using namespace std::chrono_literals;

// Only a guard against a hang: a wait that should end but does not.
constexpr auto kHangGuard = 30s;

// Writes the number into the first sample and its negation into the last, so a taken block can be
// matched to the one sent and both ends of the array are checked. For example, number 3 gives
// samples[0] = 3 and samples[kSamples - 1] = -3.
std::unique_ptr<PcmBlock> NumberedBlock(int number, PcmBlockType type = PcmBlockType::Audio)
{
    auto block = MakeAudioBlock(type);
    block->samples[0] = static_cast<std::int16_t>(number);
    block->samples[PcmBlock::kSamples - 1] = static_cast<std::int16_t>(-number);
    return block;
}

class PcmQueueTest : public ::testing::Test {
protected:
    void Fill(int blocks)
    {
        for (int i = 0; i < blocks; ++i) {
            // A failed ASSERT here returns only from Fill, so callers must keep the queue below
            // capacity and the stop event clear. Fill(kCapacity) queues blocks numbered 0 to
            // kCapacity - 1.
            ASSERT_TRUE(queue.Append(NumberedBlock(i)));
        }
    }

    // Waits for a call running on another thread; on a hang, stops the job so
    // the thread can be joined, and fails.
    template <typename T>
    T Finish(std::future<T>& call)
    {
        // Without the Stop, get() below would block forever on an Append or Take stuck in its
        // wait, and so would the future's destructor.
        if (call.wait_for(kHangGuard) != std::future_status::ready) {
            queue.Stop();
            ADD_FAILURE() << "the call did not return";
        }
        return call.get();
    }

    // Declared before queue because members are built in declaration order and the queue is
    // constructed from this event.
    platform::Event stop;
    PcmQueue queue{stop};
};

TEST_F(PcmQueueTest, DeliversBlocksInOrderWithTheirTypes)
{
    const std::vector<PcmBlockType> types = {PcmBlockType::Audio, PcmBlockType::LastOfTrack,
                                             PcmBlockType::LastOfTrack, PcmBlockType::Audio,
                                             PcmBlockType::LastOfTrack};
    std::vector<const PcmBlock*> sent;
    for (std::size_t i = 0; i < types.size(); ++i) {
        auto block = NumberedBlock(static_cast<int>(i), types[i]);
        sent.push_back(block.get());
        ASSERT_TRUE(queue.Append(std::move(block)));
    }
    auto end = MakeEndOfJobBlock();
    sent.push_back(end.get());
    ASSERT_TRUE(queue.Append(std::move(end)));
    EXPECT_EQ(queue.Count(), sent.size());

    for (std::size_t i = 0; i < types.size(); ++i) {
        const auto block = queue.Take();
        // Pointer equality shows that the queue hands back the very objects it was given, in
        // order.
        ASSERT_EQ(block.get(), sent[i]);
        EXPECT_EQ(block->type, types[i]);
        EXPECT_EQ(block->dataLength, PcmBlock::kBytes);
        EXPECT_EQ(block->samples[0], static_cast<std::int16_t>(i));
        EXPECT_EQ(block->samples[PcmBlock::kSamples - 1], -static_cast<std::int16_t>(i));
    }
    const auto last = queue.Take();
    ASSERT_EQ(last.get(), sent.back());
    EXPECT_EQ(last->type, PcmBlockType::EndOfJob);
    EXPECT_EQ(last->dataLength, 0u);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(PcmQueueTest, FullQueueHoldsTheProducerUntilTheConsumerTakesOne)
{
    Fill(PcmQueue::kCapacity);
    std::atomic<bool> appended = false;
    auto producer = std::async(std::launch::async, [&] {
        const bool result = queue.Append(NumberedBlock(PcmQueue::kCapacity));
        appended = true;
        return result;
    });

    // A producer let past the cap would return within this window.
    EXPECT_EQ(producer.wait_for(200ms), std::future_status::timeout);
    // The flag is still false because Append has not returned, not merely because it has not
    // finished yet.
    EXPECT_FALSE(appended);
    EXPECT_EQ(queue.Count(), PcmQueue::kCapacity);
    // Block 0 comes out first, which frees one slot. The waiting producer then adds block
    // kCapacity, so the count returns to kCapacity and blocks 1 to kCapacity follow.
    EXPECT_EQ(queue.Take()->samples[0], 0);
    EXPECT_TRUE(Finish(producer));
    EXPECT_EQ(queue.Count(), PcmQueue::kCapacity);
    for (int i = 1; i <= static_cast<int>(PcmQueue::kCapacity); ++i) {
        EXPECT_EQ(queue.Take()->samples[0], i);
    }
}

TEST_F(PcmQueueTest, StopReleasesAWaitingProducerAndEmptiesTheQueue)
{
    Fill(PcmQueue::kCapacity);
    auto producer = std::async(std::launch::async, [&] { return queue.Append(NumberedBlock(-1)); });

    // Stop must release the blocked Append with false, set the shared event, drop the queued
    // blocks, and make later Append and Take calls fail at once.
    queue.Stop();

    EXPECT_FALSE(Finish(producer));
    EXPECT_TRUE(stop.IsSet());
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_FALSE(queue.Append(NumberedBlock(1)));
    EXPECT_EQ(queue.Take(), nullptr);
}

TEST_F(PcmQueueTest, StopReleasesAWaitingConsumer)
{
    auto consumer = std::async(std::launch::async, [&] { return queue.Take(); });

    queue.Stop();

    EXPECT_EQ(Finish(consumer), nullptr);
}

// A stop set on the event itself, as the dialog's Cancel does, ends the waits
// on both sides too.
TEST_F(PcmQueueTest, StopEventSetDirectlyReleasesBothSides)
{
    // This is a second, empty queue on its own event, so its Take blocks. Setting each event
    // directly, without calling Stop, must release both waits.
    platform::Event otherStop;
    PcmQueue empty(otherStop);
    Fill(PcmQueue::kCapacity);
    auto producer = std::async(std::launch::async, [&] { return queue.Append(NumberedBlock(-1)); });
    auto consumer = std::async(std::launch::async, [&] { return empty.Take(); });

    stop.Set();
    otherStop.Set();

    EXPECT_FALSE(Finish(producer));
    EXPECT_EQ(Finish(consumer), nullptr);
    // The full queue is also expected to be emptied once its wait ends on the event alone.
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(PcmQueueTest, OneProducerAndOneConsumerKeepTheOrder)
{
    constexpr int kBlocks = 400;
    auto producer = std::async(std::launch::async, [&] {
        for (int i = 0; i < kBlocks; ++i) {
            if (!queue.Append(
                    NumberedBlock(i, i + 1 == kBlocks ? PcmBlockType::LastOfTrack : PcmBlockType::Audio))) {
                return false;
            }
        }
        return queue.Append(MakeEndOfJobBlock());
    });

    std::vector<int> received;
    std::size_t mostQueued = 0;
    for (;;) {
        // Count is sampled before each Take. The largest value seen must never exceed kCapacity,
        // even with the producer running freely.
        mostQueued = std::max(mostQueued, queue.Count());
        const auto block = queue.Take();
        // A null block would mean the queue had stopped, and nothing in this test stops it.
        ASSERT_NE(block, nullptr);
        if (block->type == PcmBlockType::EndOfJob) {
            break;
        }
        received.push_back(block->samples[0]);
        // received.size() reaches kBlocks exactly at the 400th block, which the producer marked
        // LastOfTrack.
        EXPECT_EQ(block->type, received.size() == kBlocks ? PcmBlockType::LastOfTrack : PcmBlockType::Audio);
    }
    EXPECT_TRUE(Finish(producer));
    ASSERT_EQ(received.size(), std::size_t{kBlocks});
    for (int i = 0; i < kBlocks; ++i) {
        EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
    }
    EXPECT_LE(mostQueued, PcmQueue::kCapacity);
}

TEST_F(PcmQueueTest, ClearFreesRoomForTheProducer)
{
    Fill(PcmQueue::kCapacity);
    auto producer = std::async(std::launch::async, [&] { return queue.Append(NumberedBlock(7)); });

    // Clear empties the queue without setting the stop event, so the producer's Append succeeds
    // and its block 7 is the first one taken.
    queue.Clear();

    EXPECT_TRUE(Finish(producer));
    EXPECT_FALSE(stop.IsSet());
    EXPECT_EQ(queue.Take()->samples[0], 7);
}

}  // namespace
}  // namespace velomar::audio::pcm

/*
 * Checks the message types. Payload carries one owned record that a receiver takes out only by
 * naming its type. QueueTarget queues Message values for a receiver thread: Post returns at once,
 * while Send blocks until the received message is answered with Reply. TryNext and Next hand
 * messages out in order, and IsSent tells the two kinds apart.
 */
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <thread>

namespace velomar::platform {
namespace {

using namespace std::chrono_literals;

struct Track {
    std::string title;
};

TEST(Payload, ReceiverTakesTheRecordOnlyByItsOwnType)
{
    auto payload = Payload::Of(std::make_unique<Track>(Track{"Intro"}));
    // Asking for the wrong type yields null and leaves the record in place; only the matching Take
    // empties the payload.
    EXPECT_EQ(payload.Take<int>(), nullptr);
    EXPECT_FALSE(payload.Empty());
    auto track = payload.Take<Track>();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->title, "Intro");
    EXPECT_TRUE(payload.Empty());
}

TEST(QueueTarget, DeliversPostedMessagesInOrderWithTheirPayloads)
{
    QueueTarget target;
    target.Post(Message{1234, 1, 0, {}, Payload::Of(std::make_unique<Track>(Track{"A"}))});
    target.Post(Message{1629, 0, 0, "log line", {}});

    auto first = target.TryNext();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message.id, 1234);
    EXPECT_FALSE(first->IsSent());
    EXPECT_EQ(first->message.record.Take<Track>()->title, "A");

    auto second = target.TryNext();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message.text, "log line");
    EXPECT_FALSE(target.TryNext());
}

TEST(QueueTarget, SendWaitsForTheReceiversAnswer)
{
    QueueTarget target;
    std::intptr_t answer = -1;
    std::jthread worker([&] { answer = target.Send(Message{1234, 0, 0, {}, {}}); });

    auto received = target.Next(5s);
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->IsSent());
    received->Reply(7);
    worker.join();
    EXPECT_EQ(answer, 7);
}

TEST(QueueTarget, UnansweredOrClosedSendReturnsZeroInsteadOfWaitingForever)
{
    QueueTarget target;
    std::intptr_t dropped = -1;
    std::jthread worker([&] { dropped = target.Send(Message{1, 0, 0, {}, {}}); });
    {
        // The received message is dropped at the end of this block without a Reply, and the
        // blocked Send then returns 0.
        auto received = target.Next(5s);
        ASSERT_TRUE(received);
    }
    worker.join();
    EXPECT_EQ(dropped, 0);

    std::intptr_t closed = -1;
    std::jthread late([&] { closed = target.Send(Message{2, 0, 0, {}, {}}); });
    // Waits until the Send has queued its message, so Close meets a sender that is already
    // blocked; a Send after Close also returns 0.
    while (target.Pending() == 0) {
        std::this_thread::yield();
    }
    target.Close();
    late.join();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(target.Send(Message{3, 0, 0, {}, {}}), 0);
}

}  // namespace
}  // namespace velomar::platform

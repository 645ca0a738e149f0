// The window's message target: posts arrive in order on the window's thread,
// a Send from the window's own thread is a direct call, a Send from a worker
// waits for the answer, and closing answers every waiting Send.
#include <QApplication>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "ui/WindowMessageTarget.h"

namespace velomar::ui {
namespace {

TEST(WindowMessageTargetTest, PostsArriveInOrderAndSendsAreAnswered)
{
    std::vector<int> seen;
    WindowMessageTarget target([&](platform::Message& message) -> std::intptr_t {
        seen.push_back(message.id);
        return message.wParam * 2;
    });
    EXPECT_EQ(target.Send(platform::Message{7, 21, 0, {}, {}}), 42) << "a direct call on the window's thread";

    std::intptr_t answer = 0;
    std::jthread worker([&] {
        target.Post(platform::Message{1, 0, 0, {}, {}});
        target.Post(platform::Message{2, 0, 0, {}, {}});
        answer = target.Send(platform::Message{3, 5, 0, {}, {}});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 4; }, 10000));
    worker.join();
    EXPECT_EQ(seen, (std::vector<int>{7, 1, 2, 3}));
    EXPECT_EQ(answer, 10);
}

TEST(WindowMessageTargetTest, ClosingAnswersAWaitingSendAndEveryLaterOne)
{
    std::atomic<int> handled = 0;
    WindowMessageTarget target([&](platform::Message&) -> std::intptr_t {
        ++handled;
        return 1;
    });
    platform::Event sending;
    std::promise<std::intptr_t> answered;
    std::jthread worker([&] {
        sending.Set();
        answered.set_value(target.Send(platform::Message{1, 0, 0, {}, {}}));
    });
    ASSERT_TRUE(sending.WaitFor(std::chrono::seconds(10)));
    target.Close();
    auto answer = answered.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    worker.join();
    EXPECT_EQ(target.Send(platform::Message{2, 0, 0, {}, {}}), 0);
    QApplication::processEvents();
    EXPECT_EQ(handled, 0) << "a closed window handles nothing";
}

}  // namespace
}  // namespace velomar::ui

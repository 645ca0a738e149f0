#pragma once
// The MessageTarget of one window. Post queues a Qt event for the window's
// thread and returns. Send from the window's own thread is a direct call;
// from any other thread it queues the message and waits for the answer.
// Closing the target (the window closing) answers every waiting Send with 0,
// and every later one at once, so no worker waits on a window that has gone.
#include <QObject>

#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>

#include "platform/Messages.h"

namespace velomar::ui {

class WindowMessageTarget final : public QObject, public platform::MessageTarget {
public:
    // The handler runs on the thread of `owner`'s window and returns the
    // answer of a sent message.
    using Handler = std::function<std::intptr_t(platform::Message&)>;

    explicit WindowMessageTarget(Handler handler, QObject* parent = nullptr);
    ~WindowMessageTarget() override;
    WindowMessageTarget(const WindowMessageTarget&) = delete;
    WindowMessageTarget& operator=(const WindowMessageTarget&) = delete;

    void Post(platform::Message message) override;
    std::intptr_t Send(platform::Message message) override;

    // Answers every waiting Send with 0; from now on Send answers 0 and Post
    // drops its message.
    void Close();

    bool event(QEvent* event) override;

private:
    struct PendingAnswer {
        std::promise<std::intptr_t> promise;
        bool answered = false;
    };
    void Answer(const std::shared_ptr<PendingAnswer>& pending, std::intptr_t result);

    Handler handler_;
    std::mutex mutex_;
    bool closed_ = false;
    std::list<std::shared_ptr<PendingAnswer>> pending_;
};

}  // namespace velomar::ui

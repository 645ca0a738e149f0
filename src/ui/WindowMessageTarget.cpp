/*
 * Hands platform messages from any thread to one handler on this object's thread, through posted
 * Qt events of a private type. Send from another thread parks a shared PendingAnswer in pending_
 * and blocks on its future. event() runs the handler and fulfils that future through Answer, while
 * Close fulfils every parked one with 0. The mutex guards closed_, pending_ and each answered
 * flag, so only one of Answer and Close sets a given promise.
 */
#include "ui/WindowMessageTarget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace velomar::ui {
namespace {

// Registered once per process, so event() can tell message events from all others.
const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent final : public QEvent {
public:
    MessageEvent(platform::Message message, std::shared_ptr<void> answer)
        : QEvent(kMessageEventType), message_(std::move(message)), answer_(std::move(answer))
    {
    }
    platform::Message& Message() { return message_; }
    const std::shared_ptr<void>& AnswerSlot() const { return answer_; }

private:
    platform::Message message_;
    std::shared_ptr<void> answer_;
};

}  // namespace

WindowMessageTarget::WindowMessageTarget(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler))
{
}

WindowMessageTarget::~WindowMessageTarget()
{
    Close();
}

void WindowMessageTarget::Post(platform::Message message)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
    }
    // The null answer slot tells event() that nobody waits for a result; Qt's queue owns and
    // deletes the posted event.
    QCoreApplication::postEvent(this, new MessageEvent(std::move(message), nullptr));
}

std::intptr_t WindowMessageTarget::Send(platform::Message message)
{
    // On the object's own thread a queued message could only be delivered after the wait returned,
    // so the handler is called directly.
    if (QThread::currentThread() == thread()) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) {
                return 0;
            }
        }
        return handler_ ? handler_(message) : 0;
    }
    auto pending = std::make_shared<PendingAnswer>();
    auto answer = pending->promise.get_future();
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return 0;
        }
        // Registered under the same lock as the closed_ check, so a later Close finds the entry
        // and answers it with 0.
        pending_.push_back(pending);
    }
    QCoreApplication::postEvent(this, new MessageEvent(std::move(message), pending));
    return answer.get();
}

void WindowMessageTarget::Answer(const std::shared_ptr<PendingAnswer>& pending, std::intptr_t result)
{
    std::lock_guard lock(mutex_);
    // Close may have answered first, and setting a promise a second time would throw.
    if (pending->answered) {
        return;
    }
    pending->answered = true;
    pending->promise.set_value(result);
    pending_.remove(pending);
}

void WindowMessageTarget::Close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (auto& pending : pending_) {
        if (!pending->answered) {
            pending->answered = true;
            pending->promise.set_value(0);
        }
    }
    pending_.clear();
}

bool WindowMessageTarget::event(QEvent* event)
{
    if (event->type() != kMessageEventType) {
        return QObject::event(event);
    }
    auto& messageEvent = static_cast<MessageEvent&>(*event);
    auto pending = std::static_pointer_cast<PendingAnswer>(messageEvent.AnswerSlot());
    bool closed = false;
    {
        std::lock_guard lock(mutex_);
        closed = closed_;
    }
    // The handler runs outside the lock, and a closed target or a missing handler still answers 0,
    // so a waiting sender is always released.
    std::intptr_t result = 0;
    if (!closed && handler_) {
        result = handler_(messageEvent.Message());
    }
    if (pending) {
        Answer(pending, result);
    }
    return true;
}

}  // namespace velomar::ui

/*
 * Implements the queue-backed target. Post and Send add entries under one mutex, and a consumer
 * takes them with Next. Each sent entry carries a promise that is answered exactly once: by Reply,
 * by its Received being overwritten or destroyed, or by Close. The wantsAnswer_ flag is cleared
 * before set_value, so a promise is never fulfilled twice and a moved-from Received owes nothing.
 */
#include "platform/Messages.h"

namespace velomar::platform {

QueueTarget::Received::Received(Message m, std::promise<std::intptr_t> answer, bool wantsAnswer)
    : message(std::move(m)), answer_(std::move(answer)), wantsAnswer_(wantsAnswer)
{
}

QueueTarget::Received::Received(Received&& other) noexcept
    : message(std::move(other.message)),
      answer_(std::move(other.answer_)),
      wantsAnswer_(std::exchange(other.wantsAnswer_, false))
{
}

QueueTarget::Received& QueueTarget::Received::operator=(Received&& other) noexcept
{
    if (this != &other) {
        // The answer this object still owes is given as 0 before it takes another's.
        Reply(0);
        message = std::move(other.message);
        answer_ = std::move(other.answer_);
        wantsAnswer_ = std::exchange(other.wantsAnswer_, false);
    }
    return *this;
}

QueueTarget::Received::~Received()
{
    Reply(0);
}

void QueueTarget::Received::Reply(std::intptr_t result)
{
    if (wantsAnswer_) {
        wantsAnswer_ = false;
        // Only the first Reply counts; later ones do nothing.
        answer_.set_value(result);
    }
}

QueueTarget::~QueueTarget()
{
    Close();
}

void QueueTarget::Post(Message message)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
        // A posted entry's promise is never read. Once the target is closed, posts are dropped
        // silently.
        queue_.push_back(Entry{std::move(message), {}, false});
    }
    arrived_.notify_one();
}

std::intptr_t QueueTarget::Send(Message message)
{
    std::future<std::intptr_t> answer;
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return 0;
        }
        Entry entry{std::move(message), {}, true};
        answer = entry.answer.get_future();
        queue_.push_back(std::move(entry));
    }
    arrived_.notify_one();
    // This blocks until the consumer replies, drops the Received, or Close answers 0. It must not
    // be called from the consumer thread, which would then wait on itself.
    return answer.get();
}

std::optional<QueueTarget::Received> QueueTarget::Next(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // After Close the queue stays empty, so this waits out the whole time-out. A zero time-out, as
    // TryNext uses, only checks once.
    if (!arrived_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) {
        return std::nullopt;
    }
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    return Received(std::move(entry.message), std::move(entry.answer), entry.wantsAnswer);
}

std::optional<QueueTarget::Received> QueueTarget::TryNext()
{
    return Next(std::chrono::milliseconds(0));
}

std::size_t QueueTarget::Pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void QueueTarget::Close()
{
    // Entries are moved out under the lock and answered after it is released. Posted ones are
    // simply dropped.
    std::deque<Entry> abandoned;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        abandoned.swap(queue_);
    }
    for (auto& entry : abandoned) {
        if (entry.wantsAnswer) {
            entry.answer.set_value(0);
        }
    }
}

}  // namespace velomar::platform

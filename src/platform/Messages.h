#pragma once
// Numbered messages from workers to whoever shows their results. A worker
// never sees a window: it posts (or sends and waits) to a MessageTarget. The
// desktop program implements the target with queued Qt events; tests and the
// command line use QueueTarget.
//
// Any text or record that travels with a message is owned by the message, and
// the receiver takes it over; nothing is handed across threads as a raw block.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

namespace velomar::platform {

// Message numbers keep the classic window-message values (WM_USER + n).
inline constexpr int kUserMessageBase = 0x400;

// An owned record of any type; the receiver takes it back out by its type.
class Payload {
public:
    Payload() = default;

    template <class T>
    static Payload Of(std::unique_ptr<T> record)
    {
        Payload payload;
        payload.holder_ = std::make_unique<Holder<T>>(std::move(record));
        return payload;
    }

    bool Empty() const { return holder_ == nullptr; }

    template <class T>
    bool Holds() const
    {
        return holder_ && holder_->Type() == typeid(T);
    }

    // The record when it is a T (the payload is then empty); else nullptr and
    // the payload keeps what it has.
    template <class T>
    std::unique_ptr<T> Take()
    {
        if (!Holds<T>()) {
            return nullptr;
        }
        auto record = std::move(static_cast<Holder<T>&>(*holder_).record);
        holder_.reset();
        return record;
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual const std::type_info& Type() const = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(std::unique_ptr<T> r) : record(std::move(r)) {}
        const std::type_info& Type() const override { return typeid(T); }
        std::unique_ptr<T> record;
    };
    std::unique_ptr<HolderBase> holder_;
};

struct Message {
    int id = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::string text;
    Payload record;
};

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // Queues the message and returns at once.
    virtual void Post(Message message) = 0;
    // Delivers the message and waits for the receiver's answer.
    virtual std::intptr_t Send(Message message) = 0;
};

// A target backed by a queue: a consumer thread takes messages one at a time
// and answers the sent ones. Closing it (or destroying it) answers every
// waiting and later Send with 0, so a worker never waits on a receiver that
// has gone.
class QueueTarget final : public MessageTarget {
public:
    // A message taken from the queue. A sent message is answered with Reply,
    // or with 0 when it is destroyed unanswered.
    class Received {
    public:
        Received() = default;
        Received(Message message, std::promise<std::intptr_t> answer, bool wantsAnswer);
        Received(Received&& other) noexcept;
        Received& operator=(Received&&) noexcept;
        Received(const Received&) = delete;
        Received& operator=(const Received&) = delete;
        ~Received();

        Message message;
        bool IsSent() const { return wantsAnswer_; }
        void Reply(std::intptr_t result);

    private:
        std::promise<std::intptr_t> answer_;
        bool wantsAnswer_ = false;
    };

    QueueTarget() = default;
    ~QueueTarget() override;

    void Post(Message message) override;
    std::intptr_t Send(Message message) override;

    // The next message, waiting at most the time-out; empty when none came.
    std::optional<Received> Next(std::chrono::milliseconds timeout);
    std::optional<Received> TryNext();
    std::size_t Pending() const;
    void Close();

private:
    struct Entry {
        Message message;
        std::promise<std::intptr_t> answer;
        bool wantsAnswer = false;
    };
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Entry> queue_;
    bool closed_ = false;
};

}  // namespace velomar::platform

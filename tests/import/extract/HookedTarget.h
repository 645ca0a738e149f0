#pragma once
// A message target that lets a test act at the moment a worker posts a
// given message (on the worker's thread, before the worker goes on), then
// queues the message like any window would.
#include <functional>
#include <utility>

#include "platform/Messages.h"

namespace velomar::import::test {

class HookedTarget final : public platform::MessageTarget {
public:
    using Hook = std::function<void(const platform::Message&)>;

    void OnPost(Hook hook) { hook_ = std::move(hook); }

    void Post(platform::Message message) override
    {
        if (hook_) {
            hook_(message);
        }
        queue.Post(std::move(message));
    }
    std::intptr_t Send(platform::Message message) override { return queue.Send(std::move(message)); }

    platform::QueueTarget queue;

private:
    Hook hook_;
};

}  // namespace velomar::import::test

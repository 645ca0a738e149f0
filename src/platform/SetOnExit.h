#pragma once
// Sets an event when the scope ends, however it ends: a worker's finished
// signal that cannot be forgotten on an early return or an exception.
#include "platform/Event.h"

namespace velomar::platform {

class SetOnExit {
public:
    explicit SetOnExit(Event& event) : event_(event) {}
    ~SetOnExit() { event_.Set(); }
    SetOnExit(const SetOnExit&) = delete;
    SetOnExit& operator=(const SetOnExit&) = delete;

private:
    Event& event_;
};

}  // namespace velomar::platform

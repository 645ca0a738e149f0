#pragma once
// Taking what workers hand to a QueueTarget, the way a window would.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/LayoutTrack.h"
#include "platform/Messages.h"

namespace velomar::layout::test {

// A hang guard for every wait on a worker, not a timing assertion.
inline constexpr std::chrono::seconds kHangGuard{10};

// The next message, answering it when it was sent; none when nothing came
// within the hang guard.
std::optional<platform::Message> NextMessage(platform::QueueTarget& target);

// Takes messages until `count` tracks have arrived, answering sent ones;
// stops early when nothing comes within the hang guard. Other messages are
// appended to `others` when given.
std::vector<std::unique_ptr<LayoutTrack>> TakeTracks(platform::QueueTarget& target, std::size_t count,
                                                     std::vector<platform::Message>* others = nullptr);

std::vector<std::string> Titles(const std::vector<std::unique_ptr<LayoutTrack>>& tracks);

}  // namespace velomar::layout::test

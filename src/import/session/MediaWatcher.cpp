#include "import/session/MediaWatcher.h"

#include <optional>

#include "drive/mmc/MmcCommands.h"
#include "platform/MessageIds.h"

namespace velomar::import {
namespace {

constexpr std::uint8_t kNotReady = 0x02;
constexpr std::uint8_t kUnitAttention = 0x06;
constexpr std::uint8_t kMediumNotPresent = 0x3A;

struct MediumAnswer {
    bool present = false;
    bool changed = false;  // the drive says the medium may have changed
};

// Nothing when the drive's answer says neither way (a busy drive, a failed
// command).
std::optional<MediumAnswer> AskMedium(drive::transport::CommandChannel& reader)
{
    const drive::transport::ScsiResult result = drive::mmc::TestUnitReady(reader);
    if (result.Good()) {
        return MediumAnswer{true, false};
    }
    if (result.status != drive::transport::ScsiStatus::CheckCondition) {
        return std::nullopt;
    }
    if (result.sense.Key() == kUnitAttention) {
        return MediumAnswer{true, true};
    }
    // A drive still spinning up is not ready either, but has a disc.
    if (result.sense.Key() == kNotReady && result.sense.Code() == kMediumNotPresent) {
        return MediumAnswer{false, false};
    }
    return std::nullopt;
}

}  // namespace

bool MediumPresent(drive::transport::CommandChannel& reader)
{
    const auto answer = AskMedium(reader);
    return !answer || answer->present;
}

MediaWatcher::MediaWatcher(drive::transport::CommandChannel& reader, platform::MessageTarget& dialog, bool mediumPresent,
                           std::chrono::milliseconds interval)
    : reader_(reader), dialog_(dialog), present_(mediumPresent), interval_(interval), thread_([this] {
          Watch();
      })
{
}

MediaWatcher::~MediaWatcher()
{
    stop_.Set();
}

void MediaWatcher::Watch()
{
    while (!stop_.WaitFor(interval_)) {
        const auto answer = AskMedium(reader_);
        if (!answer || (answer->present == present_ && !answer->changed)) {
            continue;
        }
        present_ = answer->present;
        dialog_.Post(platform::Message{platform::WM_MEDIA_CHANGED, present_ ? 1 : 0, 0, {}, {}});
    }
}

}  // namespace velomar::import

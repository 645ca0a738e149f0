#pragma once
// The one way a burn job fails: whoever meets the failure first (pre-scan,
// producer or writer) sets the stop event and sends WM_PRODUCER_ERROR with
// its text; later failures of the same job add nothing, so the window hears
// of exactly one. The audio threads post their messages through this target,
// which passes everything else on to the window and the log.
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::burn {

class FailureReport final : public platform::MessageTarget {
public:
    explicit FailureReport(platform::Event& stop);

    void SetWindow(platform::MessageTarget* window);
    void SetLog(platform::MessageTarget* log);

    void Post(platform::Message message) override;
    std::intptr_t Send(platform::Message message) override;

    // Sets the stop event; the job's first failure also goes to the window.
    void Fail(std::string text);
    bool Failed() const;
    std::string Text() const;
    // The last error line an audio thread wrote to the log, for a stop that
    // nobody explained otherwise.
    std::string LastErrorLine() const;

private:
    // Where a message of the audio threads goes; a failure is taken here.
    platform::MessageTarget* Route(platform::Message& message);

    platform::Event& stop_;
    mutable std::mutex mutex_;
    platform::MessageTarget* window_ = nullptr;
    platform::MessageTarget* log_ = nullptr;
    bool failed_ = false;
    std::string text_;
    std::string lastErrorLine_;
};

}  // namespace velomar::burn

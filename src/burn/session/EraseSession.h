#pragma once
// The erase dialog without its pixels: the method list with its
// descriptions, the erase with the elapsed time, and how it ended. The
// desktop dialog and the command line both drive it, on the thread that
// receives the erase job's messages.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/MessageBox.h"
#include "burn/erase/EraseJob.h"
#include "burn/session/DriveCall.h"
#include "platform/Messages.h"

namespace velomar::drive {
namespace transport {
class CommandChannel;
}
}

namespace velomar::burn {

enum class EraseState { Idle, Erasing, Erased, Failed };

// The method list's texts, in its order (messages 327 and 329).
std::array<std::string, 2> EraseMethodTexts();
// "Erasing ReWritable, Please wait...\nElapsed time: %02d:%02d min", and on
// a line of its own the percent the recorder reports erased, when it does.
std::string EraseElapsedText(std::int64_t elapsedMilliseconds, std::optional<int> percentErased = std::nullopt);

class EraseSession {
public:
    // `window` receives the erase job's messages and hands them to Handle.
    EraseSession(drive::transport::CommandChannel& recorder, platform::MessageTarget& window,
                 app::MessageBoxPresenter& presenter, EraseLimits limits = {});
    ~EraseSession();
    EraseSession(const EraseSession&) = delete;
    EraseSession& operator=(const EraseSession&) = delete;

    // Runs the check for a disc when Erase is pressed.
    void SetDriveCall(DriveCall runOnDrive) { runOnDrive_ = std::move(runOnDrive); }

    void SelectMethod(EraseMethod method);
    EraseMethod Method() const { return method_; }
    // The text under the list: the method's description, then the elapsed
    // time (and the recorder's progress) while erasing.
    const std::string& Description() const { return description_; }
    // The percent the recorder last reported erased, while erasing.
    std::optional<int> PercentErased() const { return percentErased_; }
    // The list and both buttons are usable.
    bool ControlsEnabled() const { return state_ != EraseState::Erasing; }
    EraseState State() const { return state_; }
    const std::string& FailureText() const { return failureText_; }

    // "Erase": no disc is answered with message 331 and nothing starts.
    // True when the erase began.
    bool Erase();
    // The program is closing: the wait ends, the recorder blanks on alone.
    void Stop();
    // The erase job's thread still runs.
    bool Running() const { return job_ && !job_->Idle().IsSet(); }
    // A message of the erase job.
    void Handle(const platform::Message& message);

private:
    drive::transport::CommandChannel& recorder_;
    platform::MessageTarget& window_;
    app::MessageBoxPresenter& presenter_;
    EraseLimits limits_;
    EraseMethod method_ = EraseMethod::Quick;
    std::string description_;
    std::optional<int> percentErased_;
    EraseState state_ = EraseState::Idle;
    std::string failureText_;
    DriveCall runOnDrive_;
    std::unique_ptr<EraseJob> job_;
};

}  // namespace velomar::burn

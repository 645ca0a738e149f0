#pragma once
// The burn dialog without its pixels: the options, the checks before a burn
// (simulation question, driver, disc, capacity), the states from options to
// success, failure or cancel, and the handling of every message the workers
// post. The desktop dialog and the command line both drive it, on the one
// thread that receives the workers' messages; questions go through the
// message-box presenter.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "burn/session/BurnLog.h"
#include "burn/session/BurnOptions.h"
#include "burn/session/BurnView.h"
#include "burn/session/BurnWork.h"
#include "burn/session/DriveCall.h"
#include "burn/session/EjectRetry.h"
#include "platform/Messages.h"

namespace velomar::drive {
namespace transport {
class ScsiTransport;
}
}

namespace velomar::burn {

// Makes the burn's workers once the options are chosen and the checks have
// passed; the workers post to the receiver the session's owner reads.
using BurnWorkFactory = std::function<std::unique_ptr<BurnWork>(const BurnChoices& choices, bool writeCdText)>;

struct BurnRecorder {
    // The recorder's transport; null when there is no recorder.
    drive::transport::ScsiTransport* transport = nullptr;
    // The recorder driver was made.
    bool driverReady = false;
    // "MMC" or "RAW": the MMC driver sends a cue sheet where the raw one
    // writes a table of contents.
    std::string driverName;
    CdTextAbility cdText;
    // The write speeds the recorder lists, kB/s; empty for the fixed ladder.
    std::vector<std::uint16_t> writeSpeeds{};
};

struct BurnLayoutSummary {
    std::int64_t trackCount = 0;
    std::int64_t totalBytes = 0;  // CD audio bytes of every track
    std::int64_t discBytes = 0;   // what they take on the disc: LayoutDiscBytes
};

struct BurnSessionParts {
    app::Settings& settings;
    app::MessageBoxPresenter& presenter;
    BurnRecorder recorder;
    BurnLayoutSummary layout;
    BurnWorkFactory makeWork;
    EjectRetry& eject;
    BurnLog* log = nullptr;  // the log window, when there is one
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    // Where the workers post. With it a stop returns at once and the last
    // page shows when WM_BURN_WORK_ENDED says the workers have ended;
    // without it the stop waits for them on the caller's thread.
    platform::MessageTarget* window = nullptr;
    // Runs the drive commands of the checks before a burn.
    DriveCall runOnDrive{};
};

// The dialog's end: 1 after a success closed by "&Close", else 2.
enum class DialogResult : int { Succeeded = 1, Closed = 2 };

class BurnSession {
public:
    explicit BurnSession(BurnSessionParts parts);
    // Stops and waits for workers still running.
    ~BurnSession();
    BurnSession(const BurnSession&) = delete;
    BurnSession& operator=(const BurnSession&) = delete;

    BurnOptionsPage& Options() { return options_; }
    BurnState State() const { return state_; }
    const BurnView& View() const { return view_; }
    // Since the burn began (the progress page appeared).
    std::chrono::steady_clock::duration Elapsed() const;

    // Leaving the options page.
    void LeaveOptions();
    // OK on the options page: the questions and checks, then the pass or the
    // burn. True when it began (state Preparing); false leaves the options
    // page as it was.
    bool Burn();
    // OK after a failure or success closes the dialog.
    std::optional<DialogResult> Ok();
    // Cancel: stops a pass or burn and stays open on the cancelled page;
    // anywhere else it closes the dialog.
    std::optional<DialogResult> Cancel();

    // A message from the workers (or a log line).
    void Handle(platform::Message message);

    // Called after every change of the view, for a window to redraw.
    void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

    // Stopped workers are still ending; the last page shows once they have.
    bool Stopping() const { return ending_.has_value(); }

    bool Ended() const
    {
        return state_ == BurnState::Failed || state_ == BurnState::Succeeded || state_ == BurnState::Cancelled;
    }

private:
    bool AskToSimulate();
    bool CheckDisc();
    bool CheckCapacity(std::int64_t discSectors);
    void BeginProgress();
    void StartBurning();
    bool HandlePreparing(platform::Message& message);
    bool HandleBurning(platform::Message& message);
    void OnProgress(platform::Message& message);
    void OnBurnWriting();
    void OnDataDone();
    void OnVerifyStarted();
    void OnFailure(const std::string& text);
    void OnSuccess();
    // Stops the workers; once they have ended `page` shows and the state
    // becomes `state`.
    void EndWork(BurnPage page, BurnState state, bool ejectAfter);
    void FinishEnding();
    void OnDrive(const std::function<void()>& command);
    void SetStage(BurnStage stage, StageMark mark);
    void SetProgress(int tenths);
    void SetProgressText(std::string text);
    void Changed();

    app::Settings& settings_;
    app::MessageBoxPresenter& presenter_;
    BurnRecorder recorder_;
    BurnLayoutSummary layout_;
    BurnWorkFactory makeWork_;
    EjectRetry& eject_;
    BurnLog* log_;
    std::function<std::chrono::steady_clock::time_point()> now_;
    platform::MessageTarget* window_;
    DriveCall runOnDrive_;

    struct Ending {
        BurnPage page;
        BurnState state;
        bool ejectAfter;
    };
    std::optional<Ending> ending_;

    BurnOptionsPage options_;
    BurnState state_ = BurnState::Options;
    BurnView view_;
    std::chrono::steady_clock::time_point started_{};
    std::unique_ptr<BurnWork> work_;
    std::function<void()> onChanged_;
};

}  // namespace velomar::burn

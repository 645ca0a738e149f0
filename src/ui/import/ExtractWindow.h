#pragma once
// The extraction progress window: how the disc is read (the read offset
// and the reading mode), the current track, the bar with its percentage,
// the elapsed and the estimated time, and Cancel. It shows
// import::ExtractProgressWindow and owns the job it follows. Once every
// track is read it lists each one's verdict and the rip log's path, and
// Cancel becomes Close.
//
// Cancel, Esc and the close box only ask the worker to stop: the window says
// "Please wait..." and closes when the job's finished event reports that the
// worker has ended. Its thread never waits on the drive.

#include <memory>
#include <string_view>
#include <vector>

#include "import/extract/ExtractJob.h"
#include "import/extract/ExtractProgressWindow.h"
#include "platform/Event.h"
#include "ui/SectionDialog.h"
#include "ui/WindowMessageTarget.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace velomar::ui::import {

inline constexpr std::string_view kExtractSection = "EXTRACT_DIALOG";

enum ExtractControlId : int {
    kExtractCancelId = 2,
    kCurrentTrackLabelId = 1081,
    kElapsedLabelId = 1082,
    kEstimatedLabelId = 1083,
};

class ExtractWindow final : public SectionDialog {
public:
    explicit ExtractWindow(QWidget* parent = nullptr);
    // Ends a job still running (it stops within one read).
    ~ExtractWindow() override;
    ExtractWindow(const ExtractWindow&) = delete;
    ExtractWindow& operator=(const ExtractWindow&) = delete;

    // Where the job's worker posts its progress.
    platform::MessageTarget& Target() { return target_; }
    // Follows the started job until its worker ends: after the last track
    // it shows the verdicts and closes accepted on Close; after an error or
    // a cancel it closes rejected.
    void Follow(std::unique_ptr<velomar::import::ExtractJob> job);
    // How the disc is read, above the current track.
    void ShowReading(const velomar::import::ExtractReading& reading);
    // Each track's verdict (`tracks` name them) and the log's path; Cancel
    // becomes Close. False when no track was read.
    bool ShowVerdicts(const std::vector<velomar::import::ExtractTrack>& tracks,
                      const velomar::import::RipResult& result);

    const velomar::import::ExtractProgressWindow& Progress() const { return progress_; }
    QPushButton& CancelButton() { return *cancel_; }
    QLabel& CurrentTrack() { return *currentTrack_; }
    QProgressBar& Bar() { return *bar_; }
    QLabel& Reading() { return *reading_; }
    QTreeWidget& Verdicts() { return *verdicts_; }
    QLabel& LogPath() { return *logPath_; }

    // Esc and the close box are the Cancel button.
    void reject() override;

protected:
    void Relabel() override;

private:
    std::intptr_t OnMessage(platform::Message& message);
    // The job's finished event, on the window's thread.
    void WorkerEnded();
    void ShowAndCloseWhenDone();
    void Show();

    velomar::import::ExtractProgressWindow progress_;
    QLabel* currentTrack_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QLabel* estimated_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* reading_ = nullptr;
    QTreeWidget* verdicts_ = nullptr;
    QLabel* logPath_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // The verdicts are shown: the window waits for Close.
    bool showingVerdicts_ = false;
    // Closed once: the worker's end is reported by its last message and by
    // its finished event.
    bool closed_ = false;
    WindowMessageTarget target_;
    std::unique_ptr<velomar::import::ExtractJob> job_;
    platform::Event::Subscription workerEnded_;  // before the job goes
};

}  // namespace velomar::ui::import

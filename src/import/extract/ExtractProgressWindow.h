#pragma once
// The extraction progress window without its pixels: what it shows for the
// worker's messages, and how it closes (OK after the last track; Cancel after
// an error, whose text is then shown with the stop icon, or after the Cancel
// button once the worker has finished).
//
// The Cancel button never waits for the worker: a read can take as long as
// the drive's time-out. It asks the job to stop and shows "Please wait...";
// the window closes when it learns that the worker has ended (WorkerEnded,
// from the job's finished event), and keeps answering until then.
#include <string>

#include "import/extract/ExtractJob.h"
#include "import/extract/ExtractProgress.h"
#include "platform/Messages.h"

namespace velomar::import {

enum class ExtractWindowResult { Running, Ok, Cancel };

class ExtractProgressWindow {
public:
    ExtractProgressWindow();

    // Takes one of the worker's progress-window messages; false for any other.
    bool Handle(const platform::Message& message);
    // The Cancel button: asks the job to stop and returns at once; the
    // current track's field says "Please wait..." until the worker has ended.
    void Cancel(ExtractJob& job);
    bool Stopping() const { return stopping_; }
    // The job's worker has ended: a run still going ends with Cancel (a
    // cancelled worker reports nothing else).
    void WorkerEnded();

    const std::string& Caption() const { return caption_; }
    const std::string& CurrentTrack() const { return currentTrack_; }  // "Current track"
    int CurrentIndex() const { return currentIndex_; }
    int PerMille() const { return perMille_; }
    const ExtractProgressTexts& Texts() const { return texts_; }
    ExtractWindowResult Result() const { return result_; }
    // The error to show once the window has closed; empty when there is none.
    const std::string& ErrorText() const { return errorText_; }

private:
    std::string caption_;
    std::string currentTrack_;
    int currentIndex_ = -1;
    int perMille_ = 0;
    ExtractProgressTexts texts_;
    ExtractWindowResult result_ = ExtractWindowResult::Running;
    bool stopping_ = false;
    std::string errorText_;
};

}  // namespace velomar::import

/*
 * Keeps the window's state as the worker's messages arrive. Handle updates the track, progress and
 * result; Cancel switches to stopping; WorkerEnded settles a run that reported no end. The caption
 * is the localized one unless that is empty.
 */
#include "import/extract/ExtractProgressWindow.h"

#include <string_view>

#include "app/Localize.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/MessageIds.h"

namespace velomar::import {
namespace {

constexpr std::string_view kSection = "EXTRACT_DIALOG";
constexpr std::string_view kBuiltinCaption = "Extracting Audio Track";

std::string CaptionText()
{
    const std::string localized = app::LocalizedCaption(kSection);
    return localized.empty() ? std::string(kBuiltinCaption) : localized;
}

}  // namespace

ExtractProgressWindow::ExtractProgressWindow() : caption_(CaptionText()), texts_(ProgressTexts(0, 0)) {}

bool ExtractProgressWindow::Handle(const platform::Message& message)
{
    switch (message.id) {
        case platform::WM_EXTRACT_TRACK:
            // While stopping, later track names are ignored so the field keeps saying "Please
            // wait...". Progress still updates.
            if (stopping_) {
                return true;
            }
            currentTrack_ = app::LangFormat(app::kTextTrackNameFormat, {message.text});
            currentIndex_ = static_cast<int>(message.lParam);
            return true;
        case platform::WM_EXTRACT_PROGRESS:
            perMille_ = static_cast<int>(message.wParam);
            texts_ = ProgressTexts(perMille_, message.lParam);
            return true;
        case platform::WM_EXTRACT_DONE:
            result_ = ExtractWindowResult::Ok;
            return true;
        // An error ends with Cancel whatever came before; its text is kept for display once the
        // window has closed.
        case platform::WM_EXTRACT_ERROR:
            result_ = ExtractWindowResult::Cancel;
            errorText_ = message.text;
            return true;
        default:
            return false;
    }
}

void ExtractProgressWindow::Cancel(ExtractJob& job)
{
    job.Cancel();
    // After Ok or an error, Cancel only sets the job's event and leaves the texts alone.
    if (result_ == ExtractWindowResult::Running) {
        stopping_ = true;
        currentTrack_ = app::LangString(app::kTextPleaseWait);
    }
}

void ExtractProgressWindow::WorkerEnded()
{
    // A worker that ended after DONE or ERROR keeps that result.
    if (result_ == ExtractWindowResult::Running) {
        result_ = ExtractWindowResult::Cancel;
    }
}

}  // namespace velomar::import

/*
 * Keeps the erase dialog's state without drawing it: the chosen method, the text under the list,
 * and an EraseJob that Erase starts and whose progress, done and failed messages Handle folds in.
 * Erase may run the job's start through the drive call. The state turns Erasing before that start
 * and goes back when the start does not succeed. A missing disc and failures reach the user
 * through the message box presenter.
 */
#include "burn/session/EraseSession.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/MessageIds.h"

namespace velomar::burn {
namespace {

std::string DescriptionOf(EraseMethod method)
{
    return app::LangString(method == EraseMethod::Quick ? app::kTextQuickEraseDescription
                                                        : app::kTextFullEraseDescription);
}

}  // namespace

std::array<std::string, 2> EraseMethodTexts()
{
    return {app::LangString(app::kTextQuickErase), app::LangString(app::kTextFullErase)};
}

std::string EraseElapsedText(std::int64_t elapsedMilliseconds, std::optional<int> percentErased)
{
    // The elapsed milliseconds are split into minutes and seconds: 125 000 ms gives 2 and 5.
    std::string text =
        app::LangFormat(app::kTextEraseElapsed, {elapsedMilliseconds / 60000, elapsedMilliseconds / 1000 % 60});
    if (percentErased) {
        text += "\n" + app::LangFormat(app::kTextEraseProgress, {std::int64_t{*percentErased}});
    }
    return text;
}

EraseSession::EraseSession(drive::transport::CommandChannel& recorder, platform::MessageTarget& window,
                           app::MessageBoxPresenter& presenter, EraseLimits limits)
    : recorder_(recorder), window_(window), presenter_(presenter), limits_(limits), description_(DescriptionOf(method_))
{
}

EraseSession::~EraseSession() = default;

void EraseSession::SelectMethod(EraseMethod method)
{
    // The method is fixed while erasing, when the list is disabled.
    if (!ControlsEnabled()) {
        return;
    }
    method_ = method;
    description_ = DescriptionOf(method);
}

bool EraseSession::Erase()
{
    if (state_ == EraseState::Erasing) {
        return false;
    }
    job_ = std::make_unique<EraseJob>(recorder_, method_, window_, limits_);
    // Erasing before the job starts: its first message may arrive while the
    // start is still being waited for.
    const auto before = state_;
    state_ = EraseState::Erasing;
    // If the drive call never runs `start`, the value stays Running, which is neither Started,
    // NoDisc nor Refused: the state goes back and no message is shown.
    auto started = EraseStart::Running;
    const auto start = [&] { started = job_->Start(); };
    if (runOnDrive_) {
        runOnDrive_(start);
    } else {
        start();
    }
    if (started != EraseStart::Started) {
        // The state goes back to the one held before, so a retry that fails to start after a
        // failed erase stays Failed.
        state_ = before;
        if (started == EraseStart::NoDisc) {
            app::LangMessageBox(presenter_, app::kTextNoDiscToErase,
                                {app::MessageButtons::Ok, app::MessageIcon::Information});
        } else if (started == EraseStart::Refused) {
            presenter_.Show(job_->FailureText(), "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Stop});
        }
        return false;
    }
    // The earlier failure text and percent are cleared only once the job has started, so a refused
    // start keeps showing them.
    failureText_.clear();
    percentErased_.reset();
    return true;
}

void EraseSession::Stop()
{
    if (job_) {
        job_->Stop();
    }
}

void EraseSession::Handle(const platform::Message& message)
{
    if (state_ != EraseState::Erasing) {
        return;
    }
    switch (message.id) {
        case platform::WM_ERASE_PROGRESS:
            // kNoProgress means the recorder gave no percent; the last known percent is kept and
            // shown again.
            if (message.lParam != kNoProgress) {
                percentErased_ = static_cast<int>(message.lParam);
            }
            // wParam carries the elapsed milliseconds that the text is made from.
            description_ = EraseElapsedText(message.wParam, percentErased_);
            break;
        case platform::WM_ERASE_DONE:
            // Done leaves the description showing the last elapsed time.
            state_ = EraseState::Erased;
            break;
        case platform::WM_ERASE_FAILED:
            // The dialog stays open to try again or to close: the disc is
            // not known to be blank.
            state_ = EraseState::Failed;
            failureText_ = message.text;
            description_ = DescriptionOf(method_);
            presenter_.Show(message.text, "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Stop});
            break;
        default:
            break;
    }
}

}  // namespace velomar::burn

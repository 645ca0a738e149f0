// The import dialog's drive worker and the messages that reach the dialog.
#include <QThread>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/MessageIds.h"
#include "ui/import/ExtractWindow.h"
#include "ui/import/ImportDialog.h"
#include "ui/import/MatchChooserDialog.h"

namespace velomar::ui::import {

// One piece of drive work at a time, never on the window's thread. The
// drive is refused while another window's work holds it (165).
bool ImportDialog::RunOnDrive(std::function<void()> work, std::function<void()> then)
{
    if (DriveWorking() || closeRequested_) {
        return false;
    }
    if (!services_.deviceIdle.IsSet()) {
        app::LangMessageBox(services_.presenter, app::kTextDeviceBusy,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return false;
    }
    ForgetPlay();
    afterDriveWork_ = std::move(then);
    driveWorker_ = std::jthread([this, work = std::move(work)] {
        work();
        QMetaObject::invokeMethod(this, [this] { DriveWorkDone(); }, Qt::QueuedConnection);
    });
    ShowControls();
    return true;
}

void ImportDialog::DriveWorkDone()
{
    driveWorker_.join();
    ShowSession();
    if (auto then = std::move(afterDriveWork_)) {
        afterDriveWork_ = {};
        then();
    }
    if (closeRequested_) {
        CloseDialog();
        return;
    }
    ReplayWaitingMessages();
}

// While the drive worker or an extraction uses the session's transport, what
// the media watcher and the CDDB worker report waits; a media change is kept
// once.
std::intptr_t ImportDialog::OnMessage(platform::Message& message)
{
    switch (message.id) {
        case platform::WM_SHOW_MESSAGE_BOX:
            if (auto request = message.record.Take<MessageBoxRequest>()) {
                // 0 stays the answer of a dialog that has gone.
                return static_cast<std::intptr_t>(
                           services_.presenter.Show(request->text, request->caption, request->style)) +
                       1;
            }
            return 0;
        case platform::WM_MEDIA_CHANGED:
            mediaChangeWaiting_ = true;
            ReplayWaitingMessages();
            return 1;
        default:
            waitingMessages_.push_back(std::move(message));
            ReplayWaitingMessages();
            return 1;
    }
}

bool ImportDialog::Waiting() const
{
    return DriveWorking() || extraction_ != nullptr || closeRequested_;
}

void ImportDialog::ReplayWaitingMessages()
{
    while (!Waiting() && !waitingMessages_.empty()) {
        platform::Message message = std::move(waitingMessages_.front());
        waitingMessages_.pop_front();
        HandleSessionMessage(message);
    }
    if (!Waiting() && mediaChangeWaiting_) {
        mediaChangeWaiting_ = false;
        RunOnDrive([this] { session_->Refresh(); });
    }
}

void ImportDialog::HandleSessionMessage(platform::Message& message)
{
    if (!session_ || !session_->HandleMessage(message)) {
        return;
    }
    ShowSession();
    if (message.id == platform::WM_CDDB_MATCHES) {
        OfferMatches();
    }
}

app::MessageAnswer ImportDialog::Presenter::Show(const std::string& text, const std::string& caption,
                                                 app::MessageBoxStyle style)
{
    if (QThread::currentThread() == dialog_.thread()) {
        return dialog_.services_.presenter.Show(text, caption, style);
    }
    // From the drive worker: asked on the window's thread, which is free. A
    // dialog that has gone answers Ok for a notice and Cancel for a question.
    const auto answer = dialog_.target_.Send(platform::Message{
        platform::WM_SHOW_MESSAGE_BOX,
        1,
        0,
        {},
        platform::Payload::Of(std::make_unique<MessageBoxRequest>(MessageBoxRequest{text, caption, style}))});
    if (answer == 0) {
        return style.buttons == app::MessageButtons::Ok ? app::MessageAnswer::Ok : app::MessageAnswer::Cancel;
    }
    return static_cast<app::MessageAnswer>(answer - 1);
}

}  // namespace velomar::ui::import

/*
 * Runs one update check on its own thread from construction on. Run downloads the version file,
 * parses it, saves the copy and posts at most one message to the target. Stop sets the shared stop
 * event, which both ends the download and holds back the post, and then joins the thread.
 */
#include "update/UpdateCheck.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/AtomicFile.h"
#include "platform/MessageIds.h"
#include "update/VersionFile.h"

namespace velomar::update {

UpdateCheck::UpdateCheck(platform::MessageTarget& target, UpdateCheckSettings settings)
    : target_(target), settings_(std::move(settings))
{
    // The thread starts in the constructor body, after target_, settings_ and both events exist,
    // since Run reads them at once.
    worker_ = std::thread([this] { Run(); });
}

UpdateCheck::~UpdateCheck()
{
    Stop();
}

void UpdateCheck::Stop()
{
    stop_.Set();
    // After the first join the thread is no longer joinable, so the destructor's call after an
    // explicit Stop only sets the event again.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void UpdateCheck::Run()
{
    const auto downloaded = Download(VersionFileAddress(settings_.site), settings_.limits, stop_);
    if (downloaded.stopped) {
        finished_.Set();
        return;
    }
    std::string failure = downloaded.failure;
    std::optional<RemoteVersion> remote;
    if (failure.empty()) {
        remote = ParseVersionFile(downloaded.body);
        if (!remote) {
            failure = app::LangString(app::kTextUpdateNoVersion);
        }
    }
    platform::Message message;
    if (!remote) {
        message.id = platform::WM_UPDATE_ERROR;
        message.text = app::LangFormat(app::kTextUpdateFailed, {failure});
    } else {
        // The copy beside the program is only a record of the last answer:
        // a folder that cannot take it does not change the verdict.
        if (!settings_.localCopy.empty()) {
            platform::WriteFileAtomically(settings_.localCopy, downloaded.body);
        }
        message.id = IsNewer(*remote) ? platform::WM_UPDATE_AVAILABLE : platform::WM_UPDATE_LATEST;
        message.wParam = remote->version;
        message.lParam = remote->build;
    }
    if (!stop_.IsSet()) {
        target_.Post(std::move(message));
    }
    finished_.Set();
}

}  // namespace velomar::update

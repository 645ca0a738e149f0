#include "layout/ProgramExit.h"

namespace velomar::layout {
namespace {

constexpr int kMessageStillBusy = 161;

}  // namespace

bool ConfirmExit(ExitPath path, ExitSignals signals, LayoutDocument& document, app::MessageBoxPresenter& presenter)
{
    if (!signals.deviceIdle.IsSet() &&
        app::LangMessageBox(presenter, kMessageStillBusy, {app::MessageButtons::YesNo, app::MessageIcon::Question}) !=
            app::MessageAnswer::Yes) {
        return false;
    }
    signals.stopRequest.Set();
    signals.deviceIdle.WaitFor(signals.idleWait);
    if (path == ExitPath::Exit && !document.AskToSaveChanges()) {
        signals.stopRequest.Reset();
        return false;
    }
    return true;
}

}  // namespace velomar::layout

/*
 * Asks about a busy recorder, then requests a stop and waits a bounded time for idle, then asks
 * about unsaved changes on the Exit path only.
 */
#include "layout/ProgramExit.h"

namespace velomar::layout {

bool ConfirmExit(ExitPath path, ExitSignals events, LayoutDocument& document,
                 app::MessageBoxPresenter& presenter)
{
    if (!events.deviceIdle.IsSet() &&
        app::LangMessageBox(presenter, app::kTextStillBusy,
                            {app::MessageButtons::YesNo, app::MessageIcon::Question}) !=
            app::MessageAnswer::Yes) {
        return false;
    }
    events.stopRequest.Set();
    // The wait's result is ignored, so the exit goes on even if the recorder is still busy after
    // idleWait.
    events.deviceIdle.WaitFor(events.idleWait);
    if (path == ExitPath::Exit && !document.AskToSaveChanges()) {
        events.stopRequest.Reset();
        return false;
    }
    return true;
}

}  // namespace velomar::layout

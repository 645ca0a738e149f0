#pragma once
// Leaving the program: "&Exit" and the close box ask about a busy recorder and
// a modified layout; the cancel path (Esc mapped by the desktop, a SIGTERM,
// the session's logout) asks only about the recorder.
#include "app/MessageBox.h"
#include "layout/LayoutDocument.h"
#include "platform/Event.h"

#include <chrono>

namespace velomar::layout {

enum class ExitPath { Exit, Cancel };

struct ExitSignals {
    // Set while no eject retry runs.
    platform::Event& deviceIdle;
    // Asks a running eject retry to give up.
    platform::Event& stopRequest;
    std::chrono::milliseconds idleWait{2000};
};

// True when the program may end. Whenever the exit is abandoned the stop
// request is withdrawn again, so a later eject retry still runs.
bool ConfirmExit(ExitPath path, ExitSignals events, LayoutDocument& document,
                 app::MessageBoxPresenter& presenter);

}  // namespace velomar::layout

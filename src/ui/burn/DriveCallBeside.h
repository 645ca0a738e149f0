#pragma once
// A drive command of a dialog's checks, run on a thread of its own while the
// dialog waits in an event loop: the windows keep repainting and answering,
// and the dialog takes no input until the command has ended.
#include <QWidget>

#include "burn/session/DriveCall.h"

namespace velomar::ui::burn {

velomar::burn::DriveCall DriveCallBeside(QWidget& window);

}  // namespace velomar::ui::burn

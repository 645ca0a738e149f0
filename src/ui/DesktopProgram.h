#pragma once
// The desktop program's start and end: the steps before the main window, the
// main window's run, and what happens when it has ended.
#include <cstdlib>

namespace velomar::ui {

// Whether a graphical display can be reached: the platform named by
// QT_QPA_PLATFORM, else an X or Wayland display in the environment.
bool DisplayAvailable();

int RunDesktopProgram(int argc, char** argv);

}  // namespace velomar::ui

/*
 * Hands the command line to the desktop program and returns its exit code.
 */
#include "ui/DesktopProgram.h"

int main(int argc, char** argv)
{
    return velomar::ui::RunDesktopProgram(argc, argv);
}

#pragma once
#include <span>
#include <string_view>

namespace velomar::cli {

// Exit codes of velomar-cli.
enum ExitCode : int {
    kExitSuccess = 0,
    kExitFailure = 1,  // the work was tried and failed
    kExitUsage = 2,    // the command line was not understood
};

// Runs the command line (without the program name) and returns the exit code.
int Run(std::span<const std::string_view> args);

}  // namespace velomar::cli

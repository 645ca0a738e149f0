#pragma once
// The sub-commands of velomar-cli, each in a file of its own.
#include <span>
#include <string>
#include <string_view>

namespace velomar::cli {

int RunInfo(std::span<const std::string_view> args);

// Prints the complaint and the hint to --help; returns the usage exit code.
int UsageError(const std::string& what);

}  // namespace velomar::cli

#pragma once
// Runs a command line through the shell and collects what it printed.
#include <string>

namespace velomar::test {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output, and standard error when asked
};

ProgramResult RunProgram(const std::string& commandLine, bool withErrors = false);

// The text quoted for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace velomar::test

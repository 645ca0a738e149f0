/*
 * Runs a command through the shell with popen, collects all its standard output and turns the wait
 * status into an exit code.
 */
#include "support/RunProgram.h"

#include <sys/wait.h>

#include <cstdio>
#include <memory>

namespace velomar::test {

ProgramResult RunProgram(const std::string& commandLine, bool withErrors)
{
    ProgramResult result;
    const std::string command = commandLine + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, as does a failed popen above.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Each quote closes the quoting, is escaped and reopens it: it's becomes 'it'\''s'.
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace velomar::test

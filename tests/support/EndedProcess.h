#pragma once
// A process id that no process has: a child that has ended and been reaped.
// Partial files named after it stand for what a killed run left behind.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velomar::test {

inline pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace velomar::test

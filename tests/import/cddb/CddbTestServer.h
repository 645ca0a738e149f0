#pragma once
// The little CDDB server of the tests (cddb_server.py beside this file), run
// as a child process for the life of the object.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace velomar::test {

class CddbTestServer {
public:
    // otherDiscs: the reply to a query for a disc the server does not know
    // ("none", "exact" or "inexact").
    explicit CddbTestServer(const std::string& otherDiscs = "none")
    {
        int output[2];
        if (pipe(output) != 0) {
            return;
        }
        const std::string script = std::string(VELOMAR_SOURCE_ROOT) + "/tests/import/cddb/cddb_server.py";
        const std::string logFolder = log_.Path().string();
        std::vector<std::string> args = {"python3", script, logFolder, otherDiscs};
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        ReadPort(output[0]);
        close(output[0]);
    }
    ~CddbTestServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    CddbTestServer(const CddbTestServer&) = delete;
    CddbTestServer& operator=(const CddbTestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return port_; }

    // The bytes of the n-th request the server received (from 1).
    std::string Request(int n) const
    {
        const auto file = log_ / ("request-" + std::to_string(n));
        return std::filesystem::exists(file) ? ReadFile(file) : std::string();
    }

    // How many requests the server has received so far.
    int RequestCount() const
    {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(log_.Path())) {
            ++count;
        }
        return count;
    }

private:
    void ReadPort(int fd)
    {
        std::string line;
        char c = 0;
        while (read(fd, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        port_ = line.empty() ? 0 : std::stoi(line);
    }

    TempFolder log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace velomar::test

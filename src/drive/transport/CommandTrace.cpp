/*
 * Keeps one process-wide command trace. Start checks that the file can be written and turns the
 * trace on; the first traced command's Write creates or truncates the file and writes the header.
 * Each later command adds and flushes one line. One static TraceFile holds the path and the open
 * file behind its mutex, while running is atomic, so ExecuteTraced checks it without the lock and
 * skips timing when the trace is off.
 */
#include "drive/transport/CommandTrace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include <unistd.h>

namespace velomar::drive::transport {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct TraceFile {
    std::mutex mutex;  // the path, the file and the writes to it
    std::filesystem::path path;
    std::unique_ptr<std::FILE, CloseFile> file;
    std::atomic<bool> running{false};
};

TraceFile& Trace()
{
    static TraceFile trace;
    return trace;
}

std::string CannotWrite(const std::filesystem::path& file, int error)
{
    return "Cannot write the command trace " + file.string() + ": " + std::generic_category().message(error) +
           ".";
}

// Whether the file could be made or replaced, without touching it.
int WriteCheck(const std::filesystem::path& file)
{
    // An existing file needs write permission. A missing one (ENOENT) needs write and search
    // permission on its folder, and any other access error is returned as it is.
    if (::access(file.c_str(), F_OK) == 0) {
        return ::access(file.c_str(), W_OK) == 0 ? 0 : errno;
    }
    if (errno != ENOENT) {
        return errno;
    }
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

// The file is replaced only by the first command: a run that sends none
// (info, convert) leaves the trace of the run before it as it was.
std::string CommandTrace::Start(const std::filesystem::path& file)
{
    TraceFile& trace = Trace();
    const std::lock_guard lock(trace.mutex);
    // Any earlier trace file is closed first, and after a failed check running stays false.
    trace.running = false;
    trace.file.reset();
    if (const int error = WriteCheck(file); error != 0) {
        return CannotWrite(file, error);
    }
    trace.path = file;
    trace.running = true;
    return "";
}

void CommandTrace::Stop()
{
    TraceFile& trace = Trace();
    const std::lock_guard lock(trace.mutex);
    trace.running = false;
    trace.file.reset();
    trace.path.clear();
}

bool CommandTrace::Running()
{
    return Trace().running;
}

void CommandTrace::Write(const CommandRecord& record)
{
    TraceFile& trace = Trace();
    // The line is formatted before the lock is taken, so the lock covers only opening and writing
    // the file.
    const std::string line = FormatCommandRecord(record) + '\n';
    const std::lock_guard lock(trace.mutex);
    // The file is opened lazily, only once there is a command to record.
    if (!trace.file && !trace.path.empty()) {
        trace.file.reset(std::fopen(trace.path.c_str(), "w"));
        if (trace.file) {
            std::fprintf(trace.file.get(), "%.*s\n", static_cast<int>(kCommandLogHeader.size()),
                         kCommandLogHeader.data());
        } else {
            std::fprintf(stderr, "%s\n", CannotWrite(trace.path, errno).c_str());
            trace.path.clear();  // said once
        }
    }
    if (trace.file) {
        std::fputs(line.c_str(), trace.file.get());
        std::fflush(trace.file.get());
    }
}

ScsiResult ExecuteTraced(ScsiDevice& device, const ScsiCommand& command)
{
    if (!CommandTrace::Running()) {
        return device.Execute(command);
    }
    const auto start = std::chrono::steady_clock::now();
    const ScsiResult result = device.Execute(command);
    const auto taken =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    CommandTrace::Write(RecordOf(device.Path(), command, result, taken));
    return result;
}

}  // namespace velomar::drive::transport

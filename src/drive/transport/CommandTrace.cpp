#include "drive/transport/CommandTrace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

namespace velomar::drive::transport {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct TraceFile {
    std::mutex mutex;  // the file and the writes to it
    std::unique_ptr<std::FILE, CloseFile> file;
    std::atomic<bool> running{false};
};

TraceFile& Trace()
{
    static TraceFile trace;
    return trace;
}

}  // namespace

std::string CommandTrace::Start(const std::filesystem::path& file)
{
    TraceFile& trace = Trace();
    const std::lock_guard lock(trace.mutex);
    trace.running = false;
    trace.file.reset();
    std::unique_ptr<std::FILE, CloseFile> opened(std::fopen(file.c_str(), "w"));
    if (!opened) {
        return "Cannot write the command trace " + file.string() + ": " +
               std::generic_category().message(errno) + ".";
    }
    std::fprintf(opened.get(), "%.*s\n", static_cast<int>(kCommandLogHeader.size()), kCommandLogHeader.data());
    std::fflush(opened.get());
    trace.file = std::move(opened);
    trace.running = true;
    return "";
}

void CommandTrace::Stop()
{
    TraceFile& trace = Trace();
    const std::lock_guard lock(trace.mutex);
    trace.running = false;
    trace.file.reset();
}

bool CommandTrace::Running()
{
    return Trace().running;
}

void CommandTrace::Write(const CommandRecord& record)
{
    TraceFile& trace = Trace();
    const std::string line = FormatCommandRecord(record) + '\n';
    const std::lock_guard lock(trace.mutex);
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

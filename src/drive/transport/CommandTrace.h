#pragma once
// The trace of every command sent to any drive, one line each in the form of
// the command log (drive/transport/CommandLog.h), written while a trace
// runs (velomar-cli --trace FILE, or the setting ScsiTrace). The transport
// sends every command through ExecuteTraced: it is the one place where the
// program meets a device.
#include <filesystem>
#include <string>

#include "drive/transport/CommandLog.h"
#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::transport {

class CommandTrace {
public:
    // Starts a trace into `file`, which the first command sent replaces; a
    // trace already running ends first. Returns why the file cannot be
    // written, empty on success.
    static std::string Start(const std::filesystem::path& file);
    static void Stop();
    static bool Running();
    // Adds one line; each line reaches the file before the next command, so a
    // trace of a run that dies ends with the last command sent.
    static void Write(const CommandRecord& record);
};

// Runs the command on the device and, while a trace runs, writes its line.
ScsiResult ExecuteTraced(ScsiDevice& device, const ScsiCommand& command);

// A channel that carries commands to one device through ExecuteTraced.
class TracedChannel final : public CommandChannel {
public:
    explicit TracedChannel(ScsiDevice& device) : device_(device) {}
    ScsiResult Execute(const ScsiCommand& command) override { return ExecuteTraced(device_, command); }

private:
    ScsiDevice& device_;
};

}  // namespace velomar::drive::transport

#pragma once
// One line per SCSI command: the form of the image recorder's command log
// and of the trace of every command sent to any drive, so that a trace taken
// on a user's real drive can be replayed against the image recorder.
//
//   DEVICE <tab> CDB <tab> DIRECTION <tab> LENGTH <tab> STATUS <tab> SENSE
//   <tab> TRANSFERRED <tab> MILLISECONDS <tab> DATA-OUT
//
// CDB, SENSE and DATA-OUT are hex bytes without separators, "-" when there
// are none; DIRECTION is none, in or out; STATUS is 0 good, 1 failed, 2
// CHECK CONDITION. The data sent is kept for parameter lists only (cue
// sheets, mode pages), not for the audio of a WRITE. Lines that begin with
// "#" are comments.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::transport {

struct CommandRecord {
    std::string device;
    std::vector<std::uint8_t> cdb;
    DataDirection direction = DataDirection::None;
    std::size_t length = 0;
    ScsiStatus status = ScsiStatus::Good;
    std::vector<std::uint8_t> sense;  // empty unless CHECK CONDITION
    std::size_t transferred = 0;
    std::int64_t milliseconds = 0;
    std::vector<std::uint8_t> dataOut;  // what was sent, when it is a parameter list

    friend bool operator==(const CommandRecord&, const CommandRecord&) = default;
};

// Data sent with a command is kept in the log up to this many bytes.
inline constexpr std::size_t kLoggedDataOutLimit = 4096;

CommandRecord RecordOf(std::string device, const ScsiCommand& command, const ScsiResult& result,
                       std::chrono::milliseconds taken);

inline constexpr std::string_view kCommandLogHeader =
    "# device\tCDB\tdirection\tlength\tstatus\tsense\ttransferred\tms\tdata out";

std::string FormatCommandRecord(const CommandRecord& record);

struct ParsedCommandLine {
    std::optional<CommandRecord> record;  // nullopt for a comment or an empty line
    std::string error;                    // why the line is not a record, empty when it is fine
};
ParsedCommandLine ParseCommandRecord(std::string_view line);

}  // namespace velomar::drive::transport

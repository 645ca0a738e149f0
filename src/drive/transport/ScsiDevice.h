#pragma once
// One SCSI device that executes command descriptor blocks: a kernel CD drive
// behind SG_IO, or the image recorder that answers the same commands in the
// program. The transport (drive/ScsiTransport.h) keeps a list of these and
// carries each command to the selected one.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace velomar::drive::transport {

enum class DataDirection { None, In, Out };

// The result every command reports: 0 good, 1 failed, 2 CHECK CONDITION with
// sense data kept.
enum class ScsiStatus : int { Good = 0, Failed = 1, CheckCondition = 2 };

// Sense data as the device returned it, at most kStoredBytes of it. The
// decoded fields read 0 where the device sent fewer bytes than they need.
struct SenseData {
    // All that SG_IO returns into its 32-byte buffer is kept: fixed-format
    // sense is 18 bytes, and a running BLANK or FORMAT tells its progress in
    // bytes 15-17.
    static constexpr std::size_t kStoredBytes = 32;
    static constexpr std::size_t kKeptBytes = kStoredBytes;

    std::array<std::uint8_t, kStoredBytes> bytes{};
    std::size_t length = 0;

    // Keeps the first kKeptBytes of what the device returned.
    static SenseData FromDevice(std::span<const std::uint8_t> returned);

    std::uint8_t Key() const;               // byte 2, low four bits
    std::uint8_t AdditionalLength() const;  // byte 7
    std::uint8_t Code() const;              // byte 12, additional sense code
    std::uint8_t Qualifier() const;         // byte 13
    // Key 2, additional length at least 6, code 04h, qualifier 07h or 08h.
    bool IsLongWriteInProgress() const;
    // The progress of a running operation in 65536ths, from the
    // sense-key-specific bytes 15-17 when their SKSV bit is set.
    std::optional<std::uint16_t> Progress() const;
};

struct ScsiResult {
    ScsiStatus status = ScsiStatus::Failed;
    SenseData sense;              // filled for CheckCondition only
    std::size_t transferred = 0;  // data bytes moved: the length asked for minus the residue

    bool Good() const { return status == ScsiStatus::Good; }
};

// A command in flight. The data buffer is read for Out and written for In;
// a device never writes into it beyond `transferred`.
struct ScsiCommand {
    static constexpr std::chrono::seconds kDefaultTimeout{1000};

    std::span<const std::uint8_t> cdb;
    DataDirection direction = DataDirection::None;
    std::span<const std::uint8_t> dataOut;
    std::span<std::uint8_t> dataIn;
    std::chrono::milliseconds timeout = kDefaultTimeout;

    static ScsiCommand NoData(std::span<const std::uint8_t> cdb);
    static ScsiCommand Read(std::span<const std::uint8_t> cdb, std::span<std::uint8_t> buffer);
    static ScsiCommand Write(std::span<const std::uint8_t> cdb, std::span<const std::uint8_t> buffer);

    std::size_t DataLength() const;
};

struct DeviceAddress {
    int host = 0;
    int channel = 0;
    int target = 0;
    int lun = 0;
};

// How opening a device went. A device that opens only for reading still
// answers reads; the problem text says why writing was refused so the user
// learns the reason (for example the group that owns the node).
struct OpenOutcome {
    bool opened = false;
    bool readOnly = false;
    std::string problem;
};

// What keeps a drive to this program for one burn, erase or rip: another
// burner or a mount cannot interleave commands meanwhile. Released when
// destroyed.
class ExclusiveHold {
public:
    virtual ~ExclusiveHold() = default;
};

struct HoldOutcome {
    std::unique_ptr<ExclusiveHold> hold;  // null for a device nobody else can reach
    std::string refusal;                  // why the drive cannot be held; empty when it is

    bool Held() const { return refusal.empty(); }
};

// Anything that executes one command: a device, or a transport that carries
// the command to its selected device. The MMC command functions
// (drive/MmcCommands.h) take one of these.
class CommandChannel {
public:
    virtual ~CommandChannel() = default;
    virtual ScsiResult Execute(const ScsiCommand& command) = 0;
};

class ScsiDevice : public CommandChannel {
public:
    // The name the user sees: a device node ("/dev/sr0") or the recorder's name.
    virtual std::string Path() const = 0;

    // Opens the device if it is not open (idempotent); Execute opens on demand too.
    virtual OpenOutcome Open() = 0;
    // Releases the handle; a later command opens it again.
    virtual void Close() = 0;

    // Host, channel, target and LUN as the system addresses the device, when known.
    virtual std::optional<DeviceAddress> Address() = 0;

    // Holds the device for this program alone; refused at once, never
    // waited for, when another program holds it. The image recorder lives
    // inside this program: nothing to hold.
    virtual HoldOutcome HoldExclusively();

    // A fault outside the medium that made the last command fail, for the
    // user: the image recorder's own disk being full. Empty for a drive.
    virtual std::string HostFault() const { return {}; }

    // Runs one command (CommandChannel::Execute). Callers never overlap
    // commands on one device: every transport that lists the device holds
    // CommandLock while a command runs, so an implementation needs no lock
    // of its own for that.

    std::mutex& CommandLock() { return commandLock_; }

private:
    std::mutex commandLock_;
};

}  // namespace velomar::drive::transport

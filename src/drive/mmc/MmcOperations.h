#pragma once
// The operations the recorder drivers, the burn and erase dialogs and the
// import side build from the commands: each sends one or two commands and
// reads the answer defensively (a reply shorter than asked for, or length
// fields that claim more than arrived, make the operation fail).
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc/Msf.h"
#include "drive/mmc/UnitReady.h"
#include "drive/transport/ScsiDevice.h"

namespace velomar::platform {
class MessageTarget;
}

namespace velomar::drive::transport {
class ScsiTransport;
}

namespace velomar::drive::mmc {

// Whether the drive is ready for a burn, an erase or a read: the wait of
// drive/mmc/UnitReady.h, for at most kSpinUpLimit while the drive is
// becoming ready or busy.
inline constexpr std::chrono::seconds kSpinUpLimit{30};
ReadyOutcome TestReady(transport::CommandChannel& channel);

// Byte 2 bits 0-1 and 2-3 of READ DISC INFORMATION.
enum class DiscStatus { Blank, Appendable, Complete, Other };
enum class SessionState { Empty, Incomplete, Complete, Other };

struct DiscState {
    bool blank = false;
    bool erasable = false;
    DiscStatus status = DiscStatus::Other;
    SessionState lastSession = SessionState::Other;
    std::uint32_t capacitySectors = 0;  // 0 when the drive does not know

    // A burn was cut short on it: its last session is open.
    bool SessionOpen() const { return lastSession == SessionState::Incomplete; }
};
std::optional<DiscState> ReadDiscState(transport::CommandChannel& channel);

// Where the lead-out of the disc's table of contents starts; nullopt when
// the disc has no table of contents the drive gives.
std::optional<std::int32_t> ReadLeadOutLba(transport::CommandChannel& channel);

struct LeadIn {
    disc::Msf start;
    // The disc reports where its lead-in starts (80:00:00 to 99:59:74). A
    // disc that does not (00:00:00, FFh FFh FFh) gets the standard lengths,
    // but no write may be aimed into its lead-in.
    bool startReported = false;
    std::int32_t leadInSectors = 0;
    std::int32_t leadOutSectors = 0;
};
std::optional<LeadIn> ReadLeadIn(transport::CommandChannel& channel);

// A mode page as MODE SENSE(10) returned it, ready to be sent back.
struct ModePage {
    std::array<std::uint8_t, 8> header{};
    std::array<std::uint8_t, 8> blockDescriptor{};  // zeroes when the drive sent none
    std::vector<std::uint8_t> page;                 // from the page code byte on
};
// Reads page `pageCode`, keeping at most `length` bytes of the page.
std::optional<ModePage> ModeSensePage(transport::CommandChannel& channel, std::uint8_t pageCode, std::size_t length);
// Sends the page back with the header cleared as MODE SELECT wants it.
bool ModeSelectPage(transport::CommandChannel& channel, const ModePage& page);

// The write speed of 1x as SET CD SPEED counts it.
inline constexpr int kOneTimesSpeedKbPerSecond = 177;

// SET CD SPEED with the write speed of a multiple of 1x (177 kB/s); 0 asks
// for the maximum. The drive's answer as it came.
transport::ScsiResult SetWriteSpeed(transport::CommandChannel& channel, int multiple);

// Page 2Ah says the drive writes CD-R, and its feature list, where it has
// one, offers disc-at-once writing with a cue sheet or in raw mode.
bool IsWriter(transport::CommandChannel& channel);

// Feature 002Eh reports BUF, or page 2Ah reports buffer underrun protection
// (byte 4 bit 7): only then may page 05h ask for it.
bool ReportsUnderrunProtection(transport::CommandChannel& channel);

// The next writable address of the invisible track, when the drive reports one.
std::optional<std::int32_t> NextWritableAddress(transport::CommandChannel& channel);

enum class WriteMode {
    SessionAtOnce,  // cue sheet, the drive makes the subchannel
    Raw,            // raw sectors with the subchannel the program encodes
};

struct WriteParameters {
    WriteMode mode = WriteMode::SessionAtOnce;
    std::uint8_t dataBlockType = 0;  // 0: 2352-byte raw audio
    bool simulate = false;
    bool underrunProtection = false;  // BUFE; cleared when false
};
// Page 05h as the drive has it, with the write type, test write, BUFE, an
// audio track (byte 3: no multi-session, no fixed packets, no copy, track
// mode 0), the data block type and session format 0 set, and bytes 16-47
// (catalog number and ISRC) cleared so nothing another program left there is
// written on this disc.
bool SetWriteParameters(transport::CommandChannel& channel, const WriteParameters& parameters);

// Ejects the disc, first allowing its removal: the kernel locks the tray of
// an open CD device, and a locked tray refuses to open.
bool Eject(transport::CommandChannel& channel);
// Closes the tray.
bool Load(transport::CommandChannel& channel);
// Eject and Load as the raw driver and the burn dialog use them: the device
// is released afterwards when the transport asks for that.
bool EjectAndRelease(transport::ScsiTransport& transport);
bool LoadAndRelease(transport::ScsiTransport& transport);

// "Error: sense key = %02x,sense code = %02x,qual_code = %02x\r\n" with byte 2
// of the sense, its code and its qualifier.
std::string SenseLine(const transport::SenseData& sense);
// Posts the sense line and then the sense in words ("Medium not present -
// tray open (02/3A/02)") to the log window (WM_LOG_TEXT, kind 1) when one is
// open.
void LogSense(platform::MessageTarget* log, const transport::SenseData& sense);

}  // namespace velomar::drive::mmc

/*
 * Builds the drive operations the program uses on top of MmcCommands: readiness, disc and lead-in
 * state, mode pages, write parameters and speed, writer checks, the next writable address, eject
 * and load, and sense logging. Each turns a raw ScsiResult into an optional, a bool or a struct,
 * and treats a bad status or a reply too short for the bytes it reads as no answer. Mode pages go
 * through a read-modify-write pair: ModeSensePage copies the header and page, callers edit the
 * page bytes, and ModeSelectPage clears the header fields MODE SELECT does not take before sending
 * it back. Where disc information leaves a time untold, ReadAtipTimes supplies it.
 */
#include "drive/mmc/MmcOperations.h"

#include <algorithm>
#include <cstdio>

#include "drive/mmc/DriveAbilities.h"
#include "drive/mmc/MasteringFeature.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/Toc.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/transport/SenseTexts.h"
#include "platform/Event.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::size_t kModeHeaderLength = 8;
// The reply buffer is this much larger than the page asked for, so the 8-byte header and any block
// descriptor fit ahead of the page.
constexpr std::size_t kModeSenseSlack = 108;
// Log text is cut to 1023 characters.
constexpr std::size_t kLogTextLimit = 1024;

std::uint16_t Big16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// The result is signed, so addresses in two's complement come back negative: FF FF FF 6A gives
// -150.
std::int32_t Big32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const auto value = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                       (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    return static_cast<std::int32_t>(value);
}

// A reply is usable up to byte `bytesNeeded` only when that many bytes came.
bool Covers(const transport::ScsiResult& result, std::size_t bytesNeeded)
{
    // Good status alone is not enough, because a short transfer leaves the bytes after it zero.
    return result.Good() && result.transferred >= bytesNeeded;
}

disc::Msf MsfAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return disc::Msf{bytes[at], bytes[at + 1], bytes[at + 2]};
}

}  // namespace

ReadyOutcome TestReady(transport::CommandChannel& channel)
{
    // The wait polls every 250 ms up to kSpinUpLimit. The event is local and nothing outside this
    // call can set it, so the wait ends only by readiness or by the limit.
    constexpr std::chrono::milliseconds kSpinUpPoll{250};
    const platform::Event never;
    return WaitUntilReady(channel, never, ReadyPolling{kSpinUpPoll, kSpinUpLimit, {}});
}

std::optional<DiscState> ReadDiscState(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kDiscInformationLength> reply{};
    const transport::ScsiResult result = ReadDiscInformation(channel, reply);
    // Bytes 21-23 are read, so 24 bytes must have come.
    if (!Covers(result, 24)) {
        return std::nullopt;
    }
    DiscState state;
    // Byte 2 bits 0-1 hold the disc status and bits 2-3 hold the last session's state. Masking
    // with 03h keeps each index within the four-entry tables, so no raw value can fall outside
    // them.
    constexpr std::array kStatus{DiscStatus::Blank, DiscStatus::Appendable, DiscStatus::Complete, DiscStatus::Other};
    constexpr std::array kSession{SessionState::Empty, SessionState::Incomplete, SessionState::Other,
                                  SessionState::Complete};
    state.status = kStatus[reply[2] & 0x03];
    state.lastSession = kSession[(reply[2] >> 2) & 0x03];
    state.blank = state.status == DiscStatus::Blank;
    // Byte 2 bit 4: Erasable.
    state.erasable = (reply[2] & 0x10) != 0;
    disc::Msf leadOutStart = MsfAt(reply, 21);
    // A drive that leaves the time 00 or FF may still read it from the ATIP.
    if (TimeUntold(leadOutStart)) {
        // The ATIP is tried only on a blank disc. On a written disc with an untold time, the state
        // returns with capacitySectors left at its default.
        const std::optional<AtipTimes> atip = state.blank ? ReadAtipTimes(channel) : std::nullopt;
        if (!atip) {
            return state;
        }
        leadOutStart = atip->lastLeadOutStart;
    }
    // The 150 frames of the first pre-gap are subtracted, and a negative result is clamped to 0.
    // For example, a start of 79:59:74 (359999 frames) gives 359849 sectors.
    state.capacitySectors = static_cast<std::uint32_t>(std::max(0, leadOutStart.TotalFrames() - 150));
    return state;
}

std::optional<std::int32_t> ReadLeadOutLba(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kReadTocLength> reply{};
    // The TOC is asked for in LBA form, and only the bytes actually transferred are parsed, so
    // zero fill is never taken for entries.
    const transport::ScsiResult result = ReadTocCommand(channel, false, reply);
    if (!result.Good()) {
        return std::nullopt;
    }
    const std::optional<Toc> toc = ParseToc(std::span(reply).first(result.transferred), false);
    if (!toc || toc->entries.empty()) {
        return std::nullopt;
    }
    return toc->entries.back().lba;
}

std::optional<LeadIn> ReadLeadIn(transport::CommandChannel& channel)
{
    constexpr std::int32_t kEightyMinutes = 80 * 60 * 75;
    // 450000 frames is 100:00:00, and 80 * 60 * 75 = 360000 frames is 80:00:00.
    constexpr std::int32_t kHundredMinutes = 450000;
    std::array<std::uint8_t, kDiscInformationLength> reply{};
    const transport::ScsiResult result = ReadDiscInformation(channel, reply);
    // Bytes 17-19 are read, so 20 bytes must have come.
    if (!Covers(result, 20)) {
        return std::nullopt;
    }
    LeadIn leadIn;
    leadIn.start = MsfAt(reply, 17);
    // A drive that leaves the start 00 or FF may still read it from the ATIP.
    if (TimeUntold(leadIn.start)) {
        // Unlike ReadDiscState, this asks for the ATIP whatever the disc's state.
        if (const std::optional<AtipTimes> atip = ReadAtipTimes(channel)) {
            leadIn.start = atip->leadInStart;
        }
    }
    // A lead-in start outside 80:00:00 to 99:59:74 is no real start time (a
    // drive without one reports 0, or FFh FFh FFh): fall back to the
    // standard lead-in and lead-out.
    const std::int32_t startFrames = leadIn.start.TotalFrames();
    leadIn.startReported = startFrames >= kEightyMinutes && startFrames < kHundredMinutes;
    if (!leadIn.startReported) {
        leadIn.leadInSectors = 4500;
        leadIn.leadOutSectors = 2250;
    } else {
        // The lead-in runs from its start up to 100:00:00. A start of 97:26:66 (438516 frames)
        // gives 11484 sectors. A reported start also brings a 6750-sector lead-out in place of
        // 2250.
        leadIn.leadInSectors = kHundredMinutes - leadIn.start.TotalFrames();
        leadIn.leadOutSectors = 6750;
    }
    return leadIn;
}

std::optional<ModePage> ModeSensePage(transport::CommandChannel& channel, std::uint8_t pageCode, std::size_t length)
{
    // The reply buffer starts zero-filled.
    std::vector<std::uint8_t> reply(length + kModeSenseSlack, 0);
    const transport::ScsiResult result = ModeSense10(channel, pageCode, reply);
    // The 8-byte header must have arrived, because its two length fields are read next.
    if (!Covers(result, kModeHeaderLength)) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> received(reply.data(), result.transferred);
    const std::size_t modeDataLength = Big16(received, 0);
    const std::size_t blockDescriptorLength = Big16(received, 6);
    // The mode data length counts the bytes after its own 2-byte field, so 6 +
    // blockDescriptorLength reaches only the end of the descriptors. For example, with an 8-byte
    // descriptor, the length must exceed 14 for any page byte to exist.
    if (modeDataLength <= blockDescriptorLength + 6) {
        return std::nullopt;
    }
    const std::size_t pageStart = kModeHeaderLength + blockDescriptorLength;
    // The page code and the page length byte must both have arrived.
    if (pageStart + 2 > received.size()) {
        return std::nullopt;
    }
    ModePage page;
    std::copy_n(received.begin(), kModeHeaderLength, page.header.begin());
    // The block descriptor is copied only when the drive sent at least a full one; otherwise the
    // field keeps its default.
    if (blockDescriptorLength >= page.blockDescriptor.size()) {
        std::copy_n(received.begin() + kModeHeaderLength, page.blockDescriptor.size(),
                    page.blockDescriptor.begin());
    }
    // The page length byte counts the bytes after itself, so 2 is added for the code and the
    // length byte.
    const std::size_t pageLength = std::size_t{received[pageStart + 1]} + 2;
    // The copy is bounded by the caller's length, the page's stated length, and what arrived. For
    // example, with length 56, a length byte of 32h (52 bytes) and enough received, 52 bytes are
    // kept.
    const std::size_t kept = std::min({length, pageLength, received.size() - pageStart});
    page.page.assign(received.begin() + static_cast<std::ptrdiff_t>(pageStart),
                     received.begin() + static_cast<std::ptrdiff_t>(pageStart + kept));
    return page;
}

bool ModeSelectPage(transport::CommandChannel& channel, const ModePage& page)
{
    // A page cut short on reading would go back with a length byte that
    // claims more than is sent.
    if (page.page.size() < 2 || page.page.size() < std::size_t{page.page[1]} + 2) {
        return false;
    }
    std::vector<std::uint8_t> parameters(page.header.begin(), page.header.end());
    parameters[0] = 0;  // mode data length is reserved for MODE SELECT
    parameters[1] = 0;
    parameters[4] = 0;
    parameters[5] = 0;
    parameters[6] = 0;  // no block descriptor follows
    parameters[7] = 0;
    // Exactly the length byte plus 2 bytes are sent, so the list never exceeds 8 + 257 bytes and
    // ModeSelect10's 16-bit limit cannot be reached.
    parameters.insert(parameters.end(), page.page.begin(), page.page.begin() + page.page[1] + 2);
    return ModeSelect10(channel, parameters).Good();
}

transport::ScsiResult SetWriteSpeed(transport::CommandChannel& channel, int multiple)
{
    const int kbPerSecond = multiple * kOneTimesSpeedKbPerSecond;
    // A multiple of 0 or below, or a rate at or above FFFFh, asks for the drive's maximum.
    const std::uint16_t speed = multiple <= 0 || kbPerSecond >= kMaximumSpeed
                                    ? kMaximumSpeed
                                    : static_cast<std::uint16_t>(kbPerSecond);
    return SetCdSpeed(channel, speed);
}

bool IsWriter(transport::CommandChannel& channel)
{
    const auto page = ModeSensePage(channel, 0x2A, 32);
    // The drive must be able to write CD-R before the feature list is consulted.
    if (!page || page->page.size() <= 3 || (page->page[3] & 0x01) == 0) {  // byte 3 bit 0: CD-R write
        return false;
    }
    // A drive that lists its features and offers neither way of writing a
    // disc at once can write nothing this program sends.
    const std::optional<MasteringFeature> feature = ReadMasteringFeature(channel);
    // A drive that gives no feature 002Eh reply still counts as a writer; one that gives the reply
    // needs SAO or raw.
    return !feature || feature->sessionAtOnce || feature->raw;
}

bool ReportsUnderrunProtection(transport::CommandChannel& channel)
{
    const std::optional<MasteringFeature> feature = ReadMasteringFeature(channel);
    // The feature's BUF bit is checked first, and page 2Ah byte 4 bit 7 only when that bit is
    // absent or unreported.
    if (feature && feature->underrunFree) {
        return true;
    }
    const auto page = ModeSensePage(channel, 0x2A, 32);
    return page && page->page.size() > 4 && (page->page[4] & 0x80) != 0;  // byte 4 bit 7: BUF
}

std::optional<std::int32_t> NextWritableAddress(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kTrackInformationLength> reply{};
    const transport::ScsiResult result = ReadTrackInformation(channel, reply);
    // All 16 bytes are required because the address sits in bytes 12-15.
    if (!Covers(result, kTrackInformationLength)) {
        return std::nullopt;
    }
    const bool damaged = (reply[5] & 0x20) != 0;               // byte 5 bit 5: Damage
    const bool blank = (reply[6] & 0x40) != 0;                 // byte 6 bit 6: Blank
    const bool reservedOrFixed = (reply[6] & 0x90) != 0;       // byte 6: RT (7), FP (4)
    const bool addressValid = (reply[7] & 0x01) != 0;          // byte 7 bit 0: NWA_V
    // An address is returned only for a blank, undamaged track that is neither reserved nor
    // fixed-packet and whose NWA_V bit is set.
    if (!blank || damaged || reservedOrFixed || !addressValid) {
        return std::nullopt;
    }
    return Big32(reply, 12);
}

bool SetWriteParameters(transport::CommandChannel& channel, const WriteParameters& parameters)
{
    // Bytes up to 8 are edited, so the page must hold at least 9.
    auto page = ModeSensePage(channel, 0x05, 56);
    if (!page || page->page.size() < 9) {
        return false;
    }
    auto& bytes = page->page;
    const bool raw = parameters.mode == WriteMode::Raw;
    bytes[0] &= 0x7F;  // PS is reserved for MODE SELECT
    // Write type 2 is session at once; 3 is raw.
    const std::uint8_t writeType = raw ? 3 : 2;
    // Bits 7 and 5 (LS_V) stay as the drive has them; BUFE is ours to say.
    std::uint8_t byte2 = static_cast<std::uint8_t>((bytes[2] & 0xA0) | writeType);
    if (parameters.simulate) {
        byte2 |= 0x10;  // test write
    }
    if (parameters.underrunProtection) {
        byte2 |= 0x40;  // buffer underrun free recording
    }
    bytes[2] = byte2;
    bytes[3] = 0x00;  // no multi-session, no fixed packets, no copy, track mode 0: two-channel audio
    // Only the low nibble takes the data block type; the top four bits stay as read.
    bytes[4] = static_cast<std::uint8_t>((bytes[4] & 0xF0) | (parameters.dataBlockType & 0x0F));
    bytes[8] = 0;  // session format: CD-DA or CD-ROM
    // Catalog number (MCVAL, bytes 16-31) and ISRC (TCVAL, bytes 32-47) as
    // another program may have left them: none of them belongs on this disc.
    constexpr std::size_t kCatalogStart = 16;
    constexpr std::size_t kIsrcEnd = 48;
    // Both ends are clamped to the page size, so a 40-byte page has only bytes 16-39 cleared, and
    // a page shorter than 16 bytes has nothing cleared.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kCatalogStart)),
              bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kIsrcEnd)), std::uint8_t{0});
    return ModeSelectPage(channel, *page);
}

bool Eject(transport::CommandChannel& channel)
{
    // The result of allowing removal is ignored, and the eject is sent even when it was refused.
    AllowMediumRemoval(channel);
    return StartStopUnit(channel, StartStopAction::Eject).Good();
}

bool Load(transport::CommandChannel& channel)
{
    return StartStopUnit(channel, StartStopAction::Load).Good();
}

bool EjectAndRelease(transport::ScsiTransport& transport)
{
    const bool ejected = Eject(transport);
    // The device is closed only where the transport says it closes after a stop.
    if (transport.ClosesDeviceAfterStop()) {
        transport.CloseDevice();
    }
    return ejected;
}

bool LoadAndRelease(transport::ScsiTransport& transport)
{
    const bool loaded = Load(transport);
    if (transport.ClosesDeviceAfterStop()) {
        transport.CloseDevice();
    }
    return loaded;
}

std::string SenseLine(const transport::SenseData& sense)
{
    // Byte 2 is printed whole, as the drive sent it; a sense shorter than 3 bytes prints 00 there.
    const std::uint8_t senseByte2 = sense.length > 2 ? sense.bytes[2] : 0;
    std::array<char, 80> line{};
    // The 80-character buffer bounds the line, and snprintf cuts off anything longer.
    std::snprintf(line.data(), line.size(), "Error: sense key = %02x,sense code = %02x,qual_code = %02x\r\n",
                  unsigned{senseByte2}, unsigned{sense.Code()}, unsigned{sense.Qualifier()});
    return line.data();
}

void LogSense(platform::MessageTarget* log, const transport::SenseData& sense)
{
    if (log == nullptr) {
        return;
    }
    // Two log messages go out in turn: the hex codes first, then the sense in words.
    for (const std::string& text : {SenseLine(sense), transport::SenseInWords(sense)}) {
        platform::Message message;
        message.id = platform::WM_LOG_TEXT;
        message.text = text.substr(0, kLogTextLimit - 1);
        message.lParam = 1;
        log->Post(std::move(message));
    }
}

}  // namespace velomar::drive::mmc

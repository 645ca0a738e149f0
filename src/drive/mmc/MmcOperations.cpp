#include "drive/mmc/MmcOperations.h"

#include <algorithm>
#include <cstdio>

#include "drive/mmc/MmcCommands.h"
#include "drive/transport/ScsiTransport.h"
#include "platform/Messages.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::uint8_t kSenseUnitAttention = 6;
constexpr std::uint8_t kSenseNotReady = 2;
constexpr int kOneTimesSpeedKbPerSecond = 177;
constexpr std::size_t kModeHeaderLength = 8;
constexpr std::size_t kModeSenseSlack = 108;
constexpr std::size_t kLogTextLimit = 1024;

std::uint16_t Big16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

std::int32_t Big32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const auto value = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                       (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    return static_cast<std::int32_t>(value);
}

// A reply is usable up to byte `bytesNeeded` only when that many bytes came.
bool Covers(const transport::ScsiResult& result, std::size_t bytesNeeded)
{
    return result.Good() && result.transferred >= bytesNeeded;
}

disc::Msf MsfAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return disc::Msf{bytes[at], bytes[at + 1], bytes[at + 2]};
}

}  // namespace

transport::ScsiStatus TestReady(transport::CommandChannel& channel)
{
    const transport::ScsiResult result = TestUnitReady(channel);
    if (result.Good()) {
        return transport::ScsiStatus::Good;
    }
    if (result.status == transport::ScsiStatus::CheckCondition) {
        if (result.sense.Key() == kSenseUnitAttention) {
            return transport::ScsiStatus::Good;
        }
        if (result.sense.Key() == kSenseNotReady) {
            return transport::ScsiStatus::CheckCondition;
        }
    }
    return transport::ScsiStatus::Failed;
}

std::optional<DiscState> ReadDiscState(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kDiscInformationLength> reply{};
    const transport::ScsiResult result = ReadDiscInformation(channel, reply);
    if (!Covers(result, 24)) {
        return std::nullopt;
    }
    DiscState state;
    state.blank = (reply[2] & 0x03) == 0;  // disc status: 0 = empty
    const bool unknown = reply[21] == 0xFF && reply[22] == 0xFF && reply[23] == 0xFF;
    if (!unknown) {
        const std::int32_t leadOutStart = MsfAt(reply, 21).TotalFrames();
        state.capacitySectors = static_cast<std::uint32_t>(std::max(0, leadOutStart - 150));
    }
    return state;
}

std::optional<LeadIn> ReadLeadIn(transport::CommandChannel& channel)
{
    constexpr std::int32_t kEightyMinutes = 80 * 60 * 75;
    constexpr std::int32_t kHundredMinutes = 450000;
    std::array<std::uint8_t, kDiscInformationLength> reply{};
    const transport::ScsiResult result = ReadDiscInformation(channel, reply);
    if (!Covers(result, 20)) {
        return std::nullopt;
    }
    LeadIn leadIn;
    leadIn.start = MsfAt(reply, 17);
    // A lead-in start below 80:00:00 is no real start time (a drive without
    // one reports 0): fall back to the standard lead-in and lead-out.
    if (leadIn.start.TotalFrames() < kEightyMinutes) {
        leadIn.leadInSectors = 4500;
        leadIn.leadOutSectors = 2250;
    } else {
        leadIn.leadInSectors = kHundredMinutes - leadIn.start.TotalFrames();
        leadIn.leadOutSectors = 6750;
    }
    return leadIn;
}

std::optional<ModePage> ModeSensePage(transport::CommandChannel& channel, std::uint8_t pageCode, std::size_t length)
{
    std::vector<std::uint8_t> reply(length + kModeSenseSlack, 0);
    const transport::ScsiResult result = ModeSense10(channel, pageCode, reply);
    if (!Covers(result, kModeHeaderLength)) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> received(reply.data(), result.transferred);
    const std::size_t modeDataLength = Big16(received, 0);
    const std::size_t blockDescriptorLength = Big16(received, 6);
    if (modeDataLength <= blockDescriptorLength + 6) {
        return std::nullopt;
    }
    const std::size_t pageStart = kModeHeaderLength + blockDescriptorLength;
    if (pageStart + 2 > received.size()) {
        return std::nullopt;
    }
    ModePage page;
    std::copy_n(received.begin(), kModeHeaderLength, page.header.begin());
    if (blockDescriptorLength >= page.blockDescriptor.size()) {
        std::copy_n(received.begin() + kModeHeaderLength, page.blockDescriptor.size(),
                    page.blockDescriptor.begin());
    }
    const std::size_t pageLength = std::size_t{received[pageStart + 1]} + 2;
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
    parameters.insert(parameters.end(), page.page.begin(), page.page.begin() + page.page[1] + 2);
    return ModeSelect10(channel, parameters).Good();
}

bool SetSpeed(transport::CommandChannel& channel, int multiple)
{
    const int kbPerSecond = multiple * kOneTimesSpeedKbPerSecond;
    const std::uint16_t speed = multiple <= 0 || kbPerSecond >= kMaximumSpeed
                                    ? kMaximumSpeed
                                    : static_cast<std::uint16_t>(kbPerSecond);
    return SetCdSpeed(channel, speed).Good();
}

bool IsWriter(transport::CommandChannel& channel)
{
    const auto page = ModeSensePage(channel, 0x2A, 32);
    return page && page->page.size() > 3 && (page->page[3] & 0x01) != 0;  // byte 3 bit 0: CD-R write
}

std::optional<std::int32_t> NextWritableAddress(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kTrackInformationLength> reply{};
    const transport::ScsiResult result = ReadTrackInformation(channel, reply);
    if (!Covers(result, kTrackInformationLength)) {
        return std::nullopt;
    }
    const bool blank = (reply[6] & 0x40) != 0;
    const bool reservedDamagedOrFixed = (reply[6] & 0xB0) != 0;  // RT (7), Damage (5), FP (4)
    const bool addressValid = (reply[7] & 0x01) != 0;            // NWA_V
    if (!blank || reservedDamagedOrFixed || !addressValid) {
        return std::nullopt;
    }
    return Big32(reply, 12);
}

bool SetWriteParameters(transport::CommandChannel& channel, const WriteParameters& parameters)
{
    auto page = ModeSensePage(channel, 0x05, 56);
    if (!page || page->page.size() < 9) {
        return false;
    }
    auto& bytes = page->page;
    const bool raw = parameters.mode == WriteMode::Raw;
    bytes[0] &= 0x7F;  // PS is reserved for MODE SELECT
    const std::uint8_t writeType = raw ? 3 : 2;
    std::uint8_t byte2 = static_cast<std::uint8_t>((bytes[2] & 0xE0) | writeType);
    if (parameters.simulate) {
        byte2 |= 0x10;  // test write
    }
    if (parameters.underrunProtection) {
        byte2 |= 0x40;  // buffer underrun free recording
    }
    bytes[2] = byte2;
    bytes[3] = raw ? 0 : static_cast<std::uint8_t>(bytes[3] & 0x3F);  // multi-session off
    bytes[4] = static_cast<std::uint8_t>((bytes[4] & 0xF0) | (parameters.dataBlockType & 0x0F));
    bytes[8] = 0;  // session format: CD-DA or CD-ROM
    return ModeSelectPage(channel, *page);
}

bool Eject(transport::CommandChannel& channel)
{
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
    const std::uint8_t senseByte2 = sense.length > 2 ? sense.bytes[2] : 0;
    std::array<char, 80> line{};
    std::snprintf(line.data(), line.size(), "Error: sense key = %02x,sense code = %02x,qual_code = %02x\r\n",
                  unsigned{senseByte2}, unsigned{sense.Code()}, unsigned{sense.Qualifier()});
    return line.data();
}

void LogSense(platform::MessageTarget* log, const transport::SenseData& sense)
{
    if (log == nullptr) {
        return;
    }
    platform::Message message;
    message.id = kLogTextMessage;
    message.text = SenseLine(sense).substr(0, kLogTextLimit - 1);
    message.lParam = 1;
    log->Post(std::move(message));
}

}  // namespace velomar::drive::mmc

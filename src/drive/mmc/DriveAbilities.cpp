/*
 * Asks a recorder what it can do and how it is set up, using MODE SENSE, MODE SELECT, READ ATIP,
 * GET PERFORMANCE and the Mastering feature, with each call reading its own reply. Write speeds
 * come from the speed descriptors of page 2Ah and, only when those give none, from GET
 * PERFORMANCE. The test-write bit is read from and cleared in page 05h, with a read-back after the
 * change.
 */
#include "drive/mmc/DriveAbilities.h"

#include <algorithm>
#include <array>
#include <functional>

#include "drive/mmc/MasteringFeature.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::uint8_t kCapabilitiesPage = 0x2A;
constexpr std::uint8_t kWriteParametersPage = 0x05;
constexpr std::size_t kCapabilitiesFixedLength = 32;
constexpr std::size_t kSpeedDescriptorLength = 4;
// Leaves room for the 32 fixed bytes plus 64 speed descriptors.
constexpr std::size_t kCapabilitiesReadLength = kCapabilitiesFixedLength + kSpeedDescriptorLength * 64;
constexpr std::size_t kPerformanceHeaderLength = 8;
constexpr std::size_t kPerformanceDescriptorLength = 16;
constexpr std::size_t kWriteParametersLength = 56;
constexpr std::uint8_t kTestWriteBit = 0x10;

std::uint32_t Big(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// The descriptors of page 2Ah (bytes 30-31 count them, 4 bytes each from
// byte 32, the speed in their bytes 2-3), as far as they arrived.
std::vector<std::uint16_t> PageSpeeds(std::span<const std::uint8_t> page)
{
    std::vector<std::uint16_t> speeds;
    if (page.size() < kCapabilitiesFixedLength) {
        return speeds;
    }
    // A count larger than what arrived is cut off at the reply's end by the check below.
    const std::size_t count = Big(page, 30, 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kCapabilitiesFixedLength + i * kSpeedDescriptorLength;
        if (at + kSpeedDescriptorLength > page.size()) {
            break;
        }
        speeds.push_back(static_cast<std::uint16_t>(Big(page, at + 2, 2)));
    }
    return speeds;
}

// GET PERFORMANCE type 03h: 16-byte descriptors after an 8-byte header, the
// write speed in bytes 12-15, as far as the header's length and the reply go.
std::vector<std::uint16_t> PerformanceSpeeds(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kWriteSpeedsReplyLength> reply{};
    const transport::ScsiResult result = GetWriteSpeeds(channel, reply);
    std::vector<std::uint16_t> speeds;
    if (!result.Good() || result.transferred < kPerformanceHeaderLength) {
        return speeds;
    }
    // The first four header bytes give the length of what follows them, hence the + 4. For
    // example, a length of 36 ends at byte 40, which holds two descriptors.
    const std::size_t end = std::min<std::size_t>(result.transferred, std::size_t{Big(reply, 0, 4)} + 4);
    for (std::size_t at = kPerformanceHeaderLength; at + kPerformanceDescriptorLength <= end;
         at += kPerformanceDescriptorLength) {
        // Speeds above 65535 kB/s are clamped to fit in 16 bits.
        speeds.push_back(static_cast<std::uint16_t>(std::min<std::uint32_t>(Big(reply, at + 12, 4), 0xFFFF)));
    }
    return speeds;
}

}  // namespace

// A time of 00:00:00 or FF:FF:FF counts as untold.
bool TimeUntold(const disc::Msf& time)
{
    const bool zero = time.minute == 0 && time.second == 0 && time.frame == 0;
    const bool ones = time.minute == 0xFF && time.second == 0xFF && time.frame == 0xFF;
    return zero || ones;
}

std::optional<AtipTimes> ReadAtipTimes(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kAtipLength> reply{};
    const transport::ScsiResult result = ReadAtip(channel, reply);
    // Byte 14 is the last one read, so a reply of 15 bytes is the least that serves.
    if (!result.Good() || result.transferred < 15) {
        return std::nullopt;
    }
    const AtipTimes times{disc::Msf{reply[8], reply[9], reply[10]}, disc::Msf{reply[12], reply[13], reply[14]}};
    const auto wellFormed = [](const disc::Msf& time) {
        return time.second < 60 && time.frame < disc::kFramesPerSecond && !TimeUntold(time);
    };
    // The lead-in start must lie past the last lead-out start in total frames, for example
    // 97:20:00 (438000) against 79:59:74 (359999).
    const bool valid = wellFormed(times.leadInStart) && wellFormed(times.lastLeadOutStart) &&
                       times.leadInStart.TotalFrames() > times.lastLeadOutStart.TotalFrames();
    return valid ? std::optional(times) : std::nullopt;
}

std::vector<std::uint16_t> ReadWriteSpeeds(transport::CommandChannel& channel)
{
    const std::optional<ModePage> page = ModeSensePage(channel, kCapabilitiesPage, kCapabilitiesReadLength);
    std::vector<std::uint16_t> speeds = page ? PageSpeeds(page->page) : std::vector<std::uint16_t>();
    if (speeds.empty()) {
        speeds = PerformanceSpeeds(channel);
    }
    // Zeros are dropped, then the speeds are sorted fastest first. unique only removes adjacent
    // repeats, so it must run after the sort.
    std::erase(speeds, std::uint16_t{0});
    std::sort(speeds.begin(), speeds.end(), std::greater<>());
    speeds.erase(std::unique(speeds.begin(), speeds.end()), speeds.end());
    return speeds;
}

std::string SpeedMultipleName(int kbPerSecond)
{
    // 1x is 176.4 kB/s: tenths of a kB/s keep the arithmetic whole.
    const int multiple = (kbPerSecond * 10 + 882) / 1764;
    return std::to_string(multiple) + "x";
}

std::optional<std::uint16_t> SelectedWriteSpeed(transport::CommandChannel& channel)
{
    const std::optional<ModePage> page = ModeSensePage(channel, kCapabilitiesPage, kCapabilitiesFixedLength);
    if (!page) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = page->page;
    // Bytes 28-29 are tried first, then bytes 20-21; zero in both leaves the speed untold.
    if (bytes.size() >= 30 && Big(bytes, 28, 2) != 0) {
        return static_cast<std::uint16_t>(Big(bytes, 28, 2));
    }
    if (bytes.size() >= 22 && Big(bytes, 20, 2) != 0) {
        return static_cast<std::uint16_t>(Big(bytes, 20, 2));
    }
    return std::nullopt;
}

bool ReportsTestWrite(transport::CommandChannel& channel)
{
    const std::optional<MasteringFeature> feature = ReadMasteringFeature(channel);
    if (feature && feature->testWrite) {
        return true;
    }
    const std::optional<ModePage> page = ModeSensePage(channel, kCapabilitiesPage, kCapabilitiesFixedLength);
    // Without the feature's bit, byte 3 bit 2 (04h) of page 2Ah serves as the fallback.
    return page && page->page.size() > 3 && (page->page[3] & 0x04) != 0;
}

std::optional<bool> TestWriteSelected(transport::CommandChannel& channel)
{
    const std::optional<ModePage> page = ModeSensePage(channel, kWriteParametersPage, kWriteParametersLength);
    if (!page || page->page.size() < 3) {
        return std::nullopt;
    }
    return (page->page[2] & kTestWriteBit) != 0;
}

bool ClearTestWrite(transport::CommandChannel& channel)
{
    std::optional<ModePage> page = ModeSensePage(channel, kWriteParametersPage, kWriteParametersLength);
    if (!page || page->page.size() < 3) {
        return true;  // a drive without the page has no bit to clear
    }
    if ((page->page[2] & kTestWriteBit) == 0) {
        return true;
    }
    page->page[0] &= 0x7F;  // PS is reserved for MODE SELECT
    page->page[2] &= static_cast<std::uint8_t>(~kTestWriteBit);
    if (!ModeSelectPage(channel, *page)) {
        return false;
    }
    // The read-back must show the bit clear; a failed read-back counts as failure.
    const std::optional<bool> stillSet = TestWriteSelected(channel);
    return stillSet.has_value() && !*stillSet;
}

}  // namespace velomar::drive::mmc

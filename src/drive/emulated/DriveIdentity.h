#pragma once
// How the image recorder describes itself: INQUIRY data, the mode pages it
// keeps (05h write parameters, 2Ah capabilities) and its feature list.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drive/emulated/Disc.h"
#include "drive/emulated/DriveProfile.h"
#include "drive/emulated/Sense.h"

namespace velomar::drive::emulated {

inline constexpr std::uint8_t kWriteParametersPage = 0x05;
inline constexpr std::uint8_t kCapabilitiesPage = 0x2A;
inline constexpr std::size_t kWriteParametersLength = 52;

inline constexpr std::uint8_t kWriteTypeSessionAtOnce = 2;
inline constexpr std::uint8_t kWriteTypeRaw = 3;

using WriteParametersPage = std::array<std::uint8_t, kWriteParametersLength>;

WriteParametersPage DefaultWriteParameters();

// The settings the write parameters page carries.
struct WriteSettings {
    std::uint8_t writeType = kWriteTypeSessionAtOnce;
    bool testWrite = false;
    std::uint8_t dataBlockType = 0;

    // The subchannel bytes per sector of a raw burn: 16 for type 1, 96 for 2 and 3.
    std::size_t SubchannelBytes() const { return dataBlockType == 1 ? 16 : 96; }
};

WriteSettings SettingsOf(const WriteParametersPage& page);

// Checks a page 05h sent by MODE SELECT; the sense when a field is refused.
std::optional<SenseCode> CheckWriteParameters(std::span<const std::uint8_t> page);

// Whether the drive takes page 05h as MODE SELECT sent it; the sense of its
// refusal. A drive without buffer underrun protection refuses BUFE, one
// without session-at-once refuses write type 2, and each takes the CD-Text
// block types it takes.
std::optional<SenseCode> CheckWriteParametersFor(const DriveTraits& traits, std::span<const std::uint8_t> page);

std::vector<std::uint8_t> InquiryData(const DriveTraits& traits);

struct Speeds {
    std::uint16_t maximumRead = 7056;  // kB/s, 40x
    std::uint16_t maximumWrite = 7056;
    std::uint16_t currentRead = 7056;
    std::uint16_t currentWrite = 7056;
};

Speeds SpeedsOf(const DriveTraits& traits);
// The write speed SET CD SPEED gives for `asked` kB/s (FFFFh: the
// fastest): the fastest the drive has at or below it, at least its slowest.
std::uint16_t WriteSpeedFor(const DriveTraits& traits, std::uint32_t asked);

// Page control 0 current, 1 changeable, 2 default. Its write speed
// descriptors follow when the drive has them.
std::vector<std::uint8_t> CapabilitiesPage(const Speeds& speeds, bool locked, int pageControl,
                                           const DriveTraits& traits);
std::vector<std::uint8_t> WriteParametersFor(const WriteParametersPage& current, int pageControl,
                                             bool underrunFree);

// GET CONFIGURATION: request type 0 (all from `start`), 1 (current from
// `start`) or 2 (the one feature `start`).
std::vector<std::uint8_t> Configuration(const std::optional<Disc>& disc, std::uint8_t requestType,
                                        std::uint16_t start, const DriveTraits& traits);

// GET PERFORMANCE type 03h: the write speed descriptors, for the whole disc.
std::vector<std::uint8_t> WriteSpeedDescriptors(const DriveTraits& traits, std::int32_t capacity);

}  // namespace velomar::drive::emulated

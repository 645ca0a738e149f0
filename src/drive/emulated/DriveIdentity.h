#pragma once
// How the image recorder describes itself: INQUIRY data, the mode pages it
// keeps (05h write parameters, 2Ah capabilities) and its feature list.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drive/emulated/Disc.h"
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

std::vector<std::uint8_t> InquiryData();

struct Speeds {
    std::uint16_t maximumRead = 7056;  // kB/s, 40x
    std::uint16_t maximumWrite = 7056;
    std::uint16_t currentRead = 7056;
    std::uint16_t currentWrite = 7056;
};

// Page control 0 current, 1 changeable, 2 default.
// `underrunFree`: the drive offers buffer underrun protection (BUF).
std::vector<std::uint8_t> CapabilitiesPage(const Speeds& speeds, bool locked, int pageControl, bool underrunFree);
std::vector<std::uint8_t> WriteParametersFor(const WriteParametersPage& current, int pageControl,
                                             bool underrunFree);

// GET CONFIGURATION: request type 0 (all from `start`), 1 (current from
// `start`) or 2 (the one feature `start`).
std::vector<std::uint8_t> Configuration(const std::optional<Disc>& disc, std::uint8_t requestType,
                                        std::uint16_t start, bool underrunFree);

}  // namespace velomar::drive::emulated

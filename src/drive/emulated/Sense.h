#pragma once
// The sense a strict MMC drive gives for what it refuses, and its fixed
// sense-data form.
#include <array>
#include <cstdint>

namespace velomar::drive::emulated {

struct SenseCode {
    std::uint8_t key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;

    friend bool operator==(const SenseCode&, const SenseCode&) = default;
};

inline constexpr SenseCode kNoSense{0x00, 0x00, 0x00};
inline constexpr SenseCode kBecomingReady{0x02, 0x04, 0x01};
inline constexpr SenseCode kOperationInProgress{0x02, 0x04, 0x07};
inline constexpr SenseCode kLongWriteInProgress{0x02, 0x04, 0x08};
inline constexpr SenseCode kMediumNotPresent{0x02, 0x3A, 0x00};
inline constexpr SenseCode kWriteError{0x03, 0x0C, 0x00};
inline constexpr SenseCode kReadError{0x03, 0x11, 0x00};
inline constexpr SenseCode kParameterListLengthError{0x05, 0x1A, 0x00};
inline constexpr SenseCode kInvalidOpcode{0x05, 0x20, 0x00};
inline constexpr SenseCode kLbaOutOfRange{0x05, 0x21, 0x00};
inline constexpr SenseCode kInvalidAddressForWrite{0x05, 0x21, 0x02};
inline constexpr SenseCode kInvalidFieldInCdb{0x05, 0x24, 0x00};
inline constexpr SenseCode kInvalidFieldInParameterList{0x05, 0x26, 0x00};
inline constexpr SenseCode kCommandSequenceError{0x05, 0x2C, 0x00};
inline constexpr SenseCode kCannotWriteMedium{0x05, 0x30, 0x05};
inline constexpr SenseCode kSavingNotSupported{0x05, 0x39, 0x00};
inline constexpr SenseCode kRemovalPrevented{0x05, 0x53, 0x02};
inline constexpr SenseCode kMediumMayHaveChanged{0x06, 0x28, 0x00};
inline constexpr SenseCode kIllegalModeForTrack{0x05, 0x64, 0x00};

inline constexpr std::size_t kFixedSenseLength = 18;
using FixedSense = std::array<std::uint8_t, kFixedSenseLength>;

// Response code 70h (current error), additional length 10.
inline constexpr FixedSense FixedFormat(SenseCode code)
{
    FixedSense bytes{};
    bytes[0] = 0x70;
    bytes[2] = code.key;
    bytes[7] = kFixedSenseLength - 8;
    bytes[12] = code.asc;
    bytes[13] = code.ascq;
    return bytes;
}

// The same for an error of a command that was already answered good:
// response code 71h (deferred error).
inline constexpr FixedSense DeferredFormat(SenseCode code)
{
    FixedSense bytes = FixedFormat(code);
    bytes[0] = 0x71;
    return bytes;
}

// The same with the progress of a running operation, in 65536ths, in the
// sense-key-specific bytes 15-17 (SKSV set).
inline constexpr FixedSense ProgressFormat(SenseCode code, std::uint16_t progress)
{
    FixedSense bytes = FixedFormat(code);
    bytes[15] = 0x80;
    bytes[16] = static_cast<std::uint8_t>(progress >> 8);
    bytes[17] = static_cast<std::uint8_t>(progress & 0xFF);
    return bytes;
}

}  // namespace velomar::drive::emulated

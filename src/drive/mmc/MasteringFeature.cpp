/*
 * Sends GET CONFIGURATION for feature 002Eh into a 16-byte reply and decodes the descriptor's
 * first flag byte into a MasteringFeature. The reply has an 8-byte feature header, then the 4-byte
 * descriptor header, so the flags sit at byte 12.
 */
#include "drive/mmc/MasteringFeature.h"

#include <array>

#include "drive/mmc/MmcCdb.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::size_t kHeaderLength = 8;
constexpr std::size_t kDescriptorHeaderLength = 4;
constexpr std::uint8_t kBuf = 0x40;
constexpr std::uint8_t kSao = 0x20;
constexpr std::uint8_t kRaw = 0x08;
constexpr std::uint8_t kTestWrite = 0x04;
constexpr std::uint8_t kRw = 0x01;

}  // namespace

std::optional<MasteringFeature> ReadMasteringFeature(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kFeatureReplyLength> reply{};
    const mmc::Cdb cdb = GetConfigurationCdb(kCdMasteringFeature, kFeatureReplyLength);
    const transport::ScsiResult result = channel.Execute(transport::ScsiCommand::Read(cdb.View(), reply));
    const std::size_t firstFlags = kHeaderLength + kDescriptorHeaderLength;
    // Byte 12 must have arrived, so at least 13 bytes are required.
    if (!result.Good() || result.transferred <= firstFlags) {
        return std::nullopt;
    }
    const std::uint32_t dataLength = (std::uint32_t{reply[0]} << 24) | (std::uint32_t{reply[1]} << 16) |
                                     (std::uint32_t{reply[2]} << 8) | reply[3];
    const auto feature = static_cast<std::uint16_t>((reply[kHeaderLength] << 8) | reply[kHeaderLength + 1]);
    const std::uint8_t additionalLength = reply[kHeaderLength + 3];
    // The header's length counts the bytes after its own field; the
    // descriptor must lie within it and carry at least its first flag byte.
    const bool whole = dataLength + 4 > firstFlags && additionalLength >= 1;
    // A reply whose descriptor names another feature is not read as this feature's flags.
    if (!whole || feature != kCdMasteringFeature) {
        return std::nullopt;
    }
    const std::uint8_t flags = reply[firstFlags];
    return MasteringFeature{(flags & kBuf) != 0, (flags & kSao) != 0, (flags & kRaw) != 0, (flags & kRw) != 0,
                            (flags & kTestWrite) != 0};
}

}  // namespace velomar::drive::mmc

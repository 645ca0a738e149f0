#include "drive/discovery/CdTextFeature.h"

#include <array>

namespace velomar::drive::discovery {

namespace {

constexpr std::uint8_t kGetConfiguration = 0x46;
constexpr std::uint8_t kOneFeature = 0x02;  // request type: the starting feature only
constexpr std::size_t kHeaderLength = 8;
constexpr std::size_t kDescriptorHeaderLength = 4;
constexpr std::uint8_t kRecordsRwSubchannels = 0x01;

}  // namespace

mmc::Cdb GetConfigurationCdb(std::uint16_t feature, std::uint16_t allocationLength)
{
    mmc::Cdb cdb;
    cdb.length = 10;
    cdb.bytes[0] = kGetConfiguration;
    cdb.bytes[1] = kOneFeature;                              // RT: this feature, current or not
    cdb.bytes[2] = static_cast<std::uint8_t>(feature >> 8);  // starting feature number
    cdb.bytes[3] = static_cast<std::uint8_t>(feature);
    cdb.bytes[7] = static_cast<std::uint8_t>(allocationLength >> 8);  // allocation length
    cdb.bytes[8] = static_cast<std::uint8_t>(allocationLength);
    return cdb;
}

bool ReportsCdTextWriting(transport::CommandChannel& channel)
{
    std::array<std::uint8_t, kFeatureReplyLength> reply{};
    const mmc::Cdb cdb = GetConfigurationCdb(kCdMasteringFeature, kFeatureReplyLength);
    const transport::ScsiResult result = channel.Execute(transport::ScsiCommand::Read(cdb.View(), reply));
    const std::size_t firstFlags = kHeaderLength + kDescriptorHeaderLength;
    if (!result.Good() || result.transferred <= firstFlags) {
        return false;
    }
    const std::uint32_t dataLength = (std::uint32_t{reply[0]} << 24) | (std::uint32_t{reply[1]} << 16) |
                                     (std::uint32_t{reply[2]} << 8) | reply[3];
    const auto feature = static_cast<std::uint16_t>((reply[kHeaderLength] << 8) | reply[kHeaderLength + 1]);
    const std::uint8_t additionalLength = reply[kHeaderLength + 3];
    // The header's length counts the bytes after its own field; the
    // descriptor must lie within it and carry at least its first flag byte.
    const bool whole = dataLength + 4 > firstFlags && additionalLength >= 1;
    return whole && feature == kCdMasteringFeature && (reply[firstFlags] & kRecordsRwSubchannels) != 0;
}

}  // namespace velomar::drive::discovery

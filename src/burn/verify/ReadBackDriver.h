#pragma once
// A recorder driver that writes nothing. A burn job run through it hands
// over every sector a burn of the same layout would send, so the job records
// their CRC-32s, and its verify step then reads the disc already in the
// drive: "velomar-cli verify" compares a disc burned earlier with what
// burning those files would send now.
#include "drive/recorder/BaseDriver.h"

namespace velomar::burn::verify {

class ReadBackDriver final : public drive::BaseDriver {
public:
    explicit ReadBackDriver(drive::transport::ScsiTransport& transport) : BaseDriver(transport) {}

    std::string_view Name() const override { return "Verify"; }
    bool Prepare(const drive::DriverContext& context, std::string& errorText) override;
    bool Start(const drive::DriverContext& context, std::string& errorText) override;
    bool WriteBlocks(const drive::DriverContext& context, std::int32_t lba,
                     std::span<const std::uint8_t> audio) override;
    bool Finish(const drive::DriverContext& context, std::string& errorText) override;
};

}  // namespace velomar::burn::verify

#pragma once
// The recorder driver for "SCSI-3 MMC(Raw Mode)": the whole disc, lead-in
// and lead-out included, as raw sectors, each 2352 bytes of audio followed
// by the P and Q subchannel the program encodes from its own cue sheet.
#include <optional>
#include <vector>

#include "burn/PqEncoder.h"
#include "burn/RawBlock.h"
#include "drive/recorder/BaseDriver.h"

namespace velomar::drive {

class RawDriver final : public BaseDriver {
public:
    using BaseDriver::BaseDriver;

    std::string_view Name() const override { return "RAW"; }
    // The raw writer sends no R-W subchannel, so no CD-Text.
    bool WritesCdText() const override { return false; }

    bool Prepare(const DriverContext& context, std::string& errorText) override;
    bool Start(const DriverContext& context, std::string& errorText) override;
    bool WriteBlocks(const DriverContext& context, std::int32_t lba,
                     std::span<const std::uint8_t> audio) override;
    bool Finish(const DriverContext& context, std::string& errorText) override;

    // The subchannel form the recorder accepted, once Prepare has run.
    std::optional<burn::SubchannelFormat> Format() const { return format_; }

private:
    bool ChooseSubchannelFormat(const DriverContext& context);
    bool SetUpEncoder(std::string& errorText);
    bool WriteRawChunk(const DriverContext& context, std::int32_t lba, std::span<const std::uint8_t> audio);
    // Silence from `lba` on, in WRITEs of at most 25 sectors, posting
    // `progressMessage` after each; false at a failed WRITE or a stop.
    bool WriteSilence(const DriverContext& context, std::int32_t lba, std::int32_t sectors,
                      int progressMessage);

    std::optional<burn::SubchannelFormat> format_;
    std::optional<burn::PqEncoder> encoder_;
    std::vector<std::uint8_t> writeBuffer_;
};

}  // namespace velomar::drive

#pragma once
// The recorder driver for "SCSI-3 MMC(Raw Mode)": the whole disc, lead-in
// and lead-out included, as raw sectors, each 2352 bytes of audio followed
// by the P and Q subchannel the program encodes from its own cue sheet.
#include <optional>
#include <vector>

#include "disc/PqEncoder.h"
#include "disc/RawBlock.h"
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
    std::optional<disc::SubchannelFormat> Format() const { return format_; }

private:
    // The first type from `first` on in the order of preference that the
    // recorder takes in MODE SELECT; false with the text why when none.
    bool ChooseSubchannelFormat(const DriverContext& context, std::size_t first, std::string& errorText);
    // After the first WRITE was refused: the type after the one refused.
    bool SelectNextSubchannelFormat(const DriverContext& context, std::string& errorText);
    bool SetUpEncoder(std::string& errorText);
    bool WriteRawChunk(const DriverContext& context, std::int32_t lba, std::span<const std::uint8_t> audio);
    // Silence from `lba` on, in WRITEs of at most 25 sectors, posting
    // `progressMessage` after each; false at a failed WRITE or a stop.
    bool WriteSilence(const DriverContext& context, std::int32_t lba, std::int32_t sectors,
                      int progressMessage);

    std::optional<disc::SubchannelFormat> format_;
    std::optional<disc::PqEncoder> encoder_;
    std::vector<std::uint8_t> writeBuffer_;
    bool firstWriteRefused_ = false;
};

}  // namespace velomar::drive

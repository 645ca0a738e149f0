#pragma once
// The recorder driver for "SCSI-3 MMC": session-at-once with a cue sheet,
// the recorder making the subchannel itself; CD-Text goes into the lead-in
// as R-W subchannel data the program encodes.
#include <optional>

#include "disc/CdText.h"
#include "disc/DiscModel.h"
#include "drive/recorder/BaseDriver.h"

namespace velomar::drive {

class MmcDriver final : public BaseDriver {
public:
    using BaseDriver::BaseDriver;

    std::string_view Name() const override { return "MMC"; }
    bool WritesCdText() const override { return true; }

    bool Prepare(const DriverContext& context, std::string& errorText) override;
    bool Start(const DriverContext& context, std::string& errorText) override;
    bool WriteBlocks(const DriverContext& context, std::int32_t lba,
                     std::span<const std::uint8_t> audio) override;
    bool Finish(const DriverContext& context, std::string& errorText) override;

    // What Prepare built, for the steps after it.
    const disc::DiscModel& DiscModel() const { return discModel_; }
    const std::optional<disc::CdTextEncoding>& CdTextBlocks() const { return cdText_; }

private:
    void BuildDiscModel();
    void EncodeCdText(const DriverContext& context);
    bool SendCueSheet(const DriverContext& context, std::string& errorText);
    bool WriteCdTextLeadIn(const DriverContext& context);
    bool WritePreGap(const DriverContext& context);

    disc::DiscModel discModel_;
    std::optional<disc::CdTextEncoding> cdText_;
};

}  // namespace velomar::drive

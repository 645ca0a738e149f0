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

    // The data block type the recorder took the CD-Text lead-in with, once
    // Start has written it.
    std::optional<std::uint8_t> CdTextBlockType() const { return cdTextBlockType_; }

private:
    // How far one form of the write parameters went: the recorder took it
    // up to the lead-in, refused it before any sector of audio was written
    // (the other form may do), or the step failed for good.
    enum class FormOutcome { Taken, Refused, Failed };

    void BuildDiscModel();
    void EncodeCdText(const DriverContext& context);
    // Write parameters, power calibration, cue sheet and lead-in with data
    // block type `blockType`: 0, or 3 with the lead-in start in the cue
    // sheet, as the two kinds of recorder want a CD-Text lead-in.
    FormOutcome StartWithForm(const DriverContext& context, std::uint8_t blockType, std::string& errorText);
    FormOutcome SendCueSheet(const DriverContext& context, std::uint8_t blockType, std::string& errorText);
    FormOutcome WriteCdTextLeadIn(const DriverContext& context);
    bool WritePreGap(const DriverContext& context);

    disc::DiscModel discModel_;
    std::optional<disc::CdTextEncoding> cdText_;
    std::optional<std::uint8_t> cdTextBlockType_;
};

}  // namespace velomar::drive

// The unit's own commands: readiness, sense, identification, tray and lock,
// features.
#include "drive/emulated/Bytes.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

using namespace emulated;

ScsiResult EmulatedDrive::TestUnitReady(const ScsiCommand& command)
{
    static_cast<void>(command);
    if (faults_.notReadyTests > 0) {
        --faults_.notReadyTests;
        return Check(kBecomingReady);
    }
    if (trayOpen_) {
        // Nobody can push the tray of a virtual drive back in: it closes by
        // itself once it has been seen open.
        CloseTray();
        return Check(kTrayOpen);
    }
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    if (blankingTests_ > 0) {
        --blankingTests_;
        return Check(kOperationInProgress);
    }
    return Reply(command, {}, 0);
}

ScsiResult EmulatedDrive::RequestSense(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x01) != 0) {
        return Check(kInvalidFieldInCdb);  // descriptor-format sense is not offered
    }
    const SenseCode sense = pendingSense_.value_or(MediumProblem().value_or(kNoSense));
    pendingSense_.reset();
    const FixedSense bytes = FixedFormat(sense);
    return Reply(command, bytes, cdb[4]);
}

ScsiResult EmulatedDrive::Inquiry(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x03) != 0 || cdb[2] != 0) {
        return Check(kInvalidFieldInCdb);  // no vital product data pages
    }
    const std::vector<std::uint8_t> data = InquiryData();
    return Reply(command, data, ReadBig(cdb, 3, 2));
}

ScsiResult EmulatedDrive::StartStopUnit(const ScsiCommand& command)
{
    const std::uint8_t control = command.cdb[4];
    const bool loadEject = (control & 0x02) != 0;
    const bool start = (control & 0x01) != 0;
    if ((control & 0xF0) != 0 || !loadEject) {
        return Reply(command, {}, 0);  // power conditions and spinning need nothing of a virtual disc
    }
    if (!start) {
        if (removalPrevented_) {
            return Check(kRemovalPrevented);
        }
        AbandonBurn();
        finishedDiscEjected_ = disc_ && disc_->recorded && disc_->kind == MediumKind::CdR;
        trayOpen_ = true;
        return Reply(command, {}, 0);
    }
    CloseTray();
    return Reply(command, {}, 0);
}

// A finished CD-R taken out is replaced by a fresh blank one of its kind, so
// that the next burn finds a disc to write.
void EmulatedDrive::CloseTray()
{
    if (trayOpen_ && finishedDiscEjected_) {
        disc_ = MakeDisc(lastPreset_);
    }
    finishedDiscEjected_ = false;
    trayOpen_ = false;
}

ScsiResult EmulatedDrive::PreventAllowRemoval(const ScsiCommand& command)
{
    removalPrevented_ = (command.cdb[4] & 0x01) != 0;
    return Reply(command, {}, 0);
}

ScsiResult EmulatedDrive::GetConfiguration(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    const std::uint8_t requestType = cdb[1] & 0x03;
    if (requestType == 3) {
        return Check(kInvalidFieldInCdb);
    }
    const std::optional<Disc> disc = MediumProblem() ? std::nullopt : disc_;
    const std::vector<std::uint8_t> reply =
        Configuration(disc, requestType, static_cast<std::uint16_t>(ReadBig(cdb, 2, 2)));
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

}  // namespace velomar::drive

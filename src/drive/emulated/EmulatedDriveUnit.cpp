// The unit's own commands: readiness, sense, identification, tray and lock,
// features.
#include "drive/emulated/Bytes.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

using namespace emulated;

namespace {

// A blank disc of the same size for one the user took out.
DiscPreset FreshPreset(DiscPreset preset)
{
    return preset == DiscPreset::BlankCdR74 ? DiscPreset::BlankCdR74 : DiscPreset::BlankCdR80;
}

// How far a BLANK has come, in 65536ths, with `testsLeft` answers of it to
// go after this one: 0 at the first, in equal steps below 100 %.
std::uint16_t BlankingProgress(unsigned testsLeft)
{
    constexpr unsigned kTests = EmulatedDrive::kBlankingTests;
    return static_cast<std::uint16_t>((kTests - 1 - testsLeft) * 0x10000U / kTests);
}

}  // namespace

transport::ScsiResult EmulatedDrive::TestUnitReady(const transport::ScsiCommand& command)
{
    static_cast<void>(command);
    if (faults_.notReadyTests > 0) {
        --faults_.notReadyTests;
        return Check(kBecomingReady);
    }
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    if (blankingTests_ > 0) {
        --blankingTests_;
        return Check(ProgressFormat(kOperationInProgress, BlankingProgress(blankingTests_)));
    }
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::RequestSense(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x01) != 0) {
        return Check(kInvalidFieldInCdb);  // descriptor-format sense is not offered
    }
    const FixedSense bytes = pendingSense_.value_or(FixedFormat(MediumProblem().value_or(kNoSense)));
    pendingSense_.reset();
    return Reply(command, bytes, cdb[4]);
}

transport::ScsiResult EmulatedDrive::Inquiry(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x03) != 0 || cdb[2] != 0) {
        return Check(kInvalidFieldInCdb);  // no vital product data pages
    }
    const std::vector<std::uint8_t> data = InquiryData(traits_);
    return Reply(command, data, ReadBig(cdb, 3, 2));
}

transport::ScsiResult EmulatedDrive::StartStopUnit(const transport::ScsiCommand& command)
{
    const std::uint8_t control = command.cdb[4];
    const bool loadEject = (control & 0x02) != 0;
    const bool start = (control & 0x01) != 0;
    // Power conditions, spinning and loading need nothing of a virtual disc
    // whose tray is always closed.
    if ((control & 0xF0) != 0 || !loadEject || start) {
        return Reply(command, {}, 0);
    }
    if (removalPrevented_) {
        return Check(kRemovalPrevented);
    }
    if (faults_.refusedEjects > 0) {
        --faults_.refusedEjects;
        return Check(kRemovalPrevented);
    }
    // Nobody can take a disc out of a virtual tray or push the tray back in:
    // an eject hands the finished CD-R to the user and closes the tray on a
    // fresh blank disc of its kind at once, so that the next burn finds a
    // disc to write. Images and rewritable discs stay in.
    AbandonBurn();
    if (disc_ && !disc_->Blank() && disc_->kind == MediumKind::CdR) {
        disc_ = MakeDisc(FreshPreset(lastPreset_));
        NoteMediumChange();
    }
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::PreventAllowRemoval(const transport::ScsiCommand& command)
{
    removalPrevented_ = (command.cdb[4] & 0x01) != 0;
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::GetConfiguration(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    const std::uint8_t requestType = cdb[1] & 0x03;
    if (requestType == 3) {
        return Check(kInvalidFieldInCdb);
    }
    const std::optional<Disc> disc = MediumProblem() ? std::nullopt : disc_;
    const std::vector<std::uint8_t> reply =
        Configuration(disc, requestType, static_cast<std::uint16_t>(ReadBig(cdb, 2, 2)), traits_);
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

}  // namespace velomar::drive

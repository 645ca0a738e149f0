// Commands that read the disc: its table of contents, its state and its
// audio sectors.
#include <algorithm>

#include "drive/emulated/Bytes.h"
#include "drive/emulated/DiscReplies.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

using namespace emulated;

namespace {

constexpr std::uint8_t kTocFormat = 0;
constexpr std::uint8_t kSessionFormat = 1;
constexpr std::uint8_t kCdTextFormat = 5;

std::int32_t SignedLba(std::span<const std::uint8_t> cdb, std::size_t offset)
{
    return static_cast<std::int32_t>(ReadBig(cdb, offset, 4));
}

}  // namespace

ScsiResult EmulatedDrive::ReadSectors(const ScsiCommand& command, std::int32_t lba, std::uint32_t count,
                                      std::size_t sectorBytes)
{
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const std::int64_t end = std::int64_t{lba} + count;
    if (!disc_->recorded || lba < 0 || end > disc_->recording.leadOutLba) {
        return Check(kLbaOutOfRange);
    }
    if (command.direction != DataDirection::In || sectorBytes == 0) {
        return Reply(command, {}, 0);
    }
    // Only the sectors that fit the host's buffer are read.
    const std::size_t room =
        command.dataIn.size() / kSectorBytes + (command.dataIn.size() % kSectorBytes != 0);
    const auto sectors = static_cast<std::uint32_t>(std::min<std::size_t>(count, room));
    std::vector<std::uint8_t> data(std::size_t{sectors} * kSectorBytes);
    if (!disc_->recording.sectors.Read(lba, sectors, data)) {
        return Check(kReadError);
    }
    return Reply(command, data, std::size_t{count} * kSectorBytes);
}

// READ(10) and the NEC-style D4h read CD-DA alike: the audio disc is read in
// 2352-byte blocks, as a reader set to CD-DA density answers.
ScsiResult EmulatedDrive::Read10(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x01) != 0) {
        return Check(kInvalidFieldInCdb);  // relative addressing
    }
    return ReadSectors(command, SignedLba(cdb, 2), ReadBig(cdb, 7, 2), kSectorBytes);
}

ScsiResult EmulatedDrive::ReadCd(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    const std::uint8_t sectorType = (cdb[1] >> 2) & 0x07;
    // Bits 7-5 of byte 1 are reserved, where SCSI-2 put the LUN.
    if (sectorType > 5 || (cdb[1] & 0xE1) != 0 || (cdb[9] & 0x06) != 0 || (cdb[10] & 0x07) != 0) {
        return Check(kInvalidFieldInCdb);  // C2 error bits and subchannel data are not offered
    }
    if (sectorType > 1) {
        return Check(kIllegalModeForTrack);  // a data sector type asked of audio tracks
    }
    // For CD-DA any choice of sync, header, user data or EDC gives the 2352 bytes.
    const std::size_t sectorBytes = (cdb[9] & 0xF8) != 0 ? kSectorBytes : 0;
    return ReadSectors(command, SignedLba(cdb, 2), ReadBig(cdb, 6, 3), sectorBytes);
}

// The D8h read CD-DA of the Plextor and Sony kind; subcode form 0 only.
ScsiResult EmulatedDrive::ReadCdda(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if (cdb[10] != 0) {
        return Check(kInvalidFieldInCdb);
    }
    return ReadSectors(command, SignedLba(cdb, 2), ReadBig(cdb, 6, 4), kSectorBytes);
}

ScsiResult EmulatedDrive::ReadToc(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const bool msf = (cdb[1] & 0x02) != 0;
    // The format sits in byte 2; older hosts put it in the top bits of byte 9.
    const std::uint8_t format = (cdb[2] & 0x0F) != 0 ? cdb[2] & 0x0F : static_cast<std::uint8_t>(cdb[9] >> 6);
    std::optional<std::vector<std::uint8_t>> reply;
    if (format == kTocFormat) {
        reply = TableOfContents(*disc_, msf, cdb[6]);
    } else if (format == kSessionFormat) {
        reply = SessionInformation(*disc_, msf);
    } else if (format == kCdTextFormat) {
        reply = CdTextOfLeadIn(*disc_);
    }
    if (!reply) {
        return Check(kInvalidFieldInCdb);
    }
    return Reply(command, *reply, ReadBig(cdb, 7, 2));
}

ScsiResult EmulatedDrive::ReadDiscInformation(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x07) != 0) {
        return Check(kInvalidFieldInCdb);  // track resources and POW resources are not offered
    }
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const std::vector<std::uint8_t> reply = DiscInformation(*disc_, profile_ != DriveProfile::NoLeadIn);
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

ScsiResult EmulatedDrive::ReadTrackInformation(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const std::int32_t nextWritable = session_ ? session_->NextLba() : 0;
    const auto reply = TrackInformation(*disc_, cdb[1] & 0x03, ReadBig(cdb, 2, 4), nextWritable);
    if (!reply) {
        return Check(kInvalidFieldInCdb);
    }
    return Reply(command, *reply, ReadBig(cdb, 7, 2));
}

ScsiResult EmulatedDrive::PlayAudio(const ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const std::int32_t start = SignedLba(cdb, 2);
    const std::uint32_t length = ReadBig(cdb, 6, 4);
    if (length == 0) {
        return Reply(command, {}, 0);
    }
    if (!disc_->recorded || start < 0 || std::int64_t{start} + length > disc_->recording.leadOutLba) {
        return Check(kLbaOutOfRange);
    }
    return Reply(command, {}, 0);
}

}  // namespace velomar::drive

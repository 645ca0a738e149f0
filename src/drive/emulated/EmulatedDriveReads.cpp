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
constexpr std::uint8_t kAtipFormat = 4;
constexpr std::uint8_t kCdTextFormat = 5;
constexpr std::int64_t kSamplesPerSector = 588;
constexpr std::size_t kSampleBytes = 4;
// An altered sector on read-back has every this-many-th byte changed.
constexpr std::size_t kAlteredByteStep = 97;
// C2 error pointers: a bit for each byte of a sector.
constexpr std::size_t kPointerBytes = kSectorBytes / 8;

std::int32_t SignedLba(std::span<const std::uint8_t> cdb, std::size_t offset)
{
    return static_cast<std::int32_t>(ReadBig(cdb, offset, 4));
}

}  // namespace

transport::ScsiResult EmulatedDrive::ReadSectors(const transport::ScsiCommand& command, std::int32_t lba, std::uint32_t count,
                                      std::size_t sectorBytes, bool withPointers)
{
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const std::int64_t end = std::int64_t{lba} + count;
    if (!disc_->recorded || lba < 0 || end > disc_->recording.leadOutLba) {
        return Check(kLbaOutOfRange);
    }
    if (command.direction != transport::DataDirection::In || sectorBytes == 0) {
        return Reply(command, {}, 0);
    }
    // Only the sectors that fit the host's buffer are read.
    const std::size_t blockBytes = kSectorBytes + (withPointers ? kPointerBytes : 0);
    const std::size_t room = command.dataIn.size() / blockBytes + (command.dataIn.size() % blockBytes != 0);
    const auto sectors = static_cast<std::uint32_t>(std::min<std::size_t>(count, room));
    std::vector<std::uint8_t> audio(std::size_t{sectors} * kSectorBytes);
    std::vector<std::uint8_t> pointers(withPointers ? std::size_t{sectors} * kPointerBytes : 0);
    if (!ReadRecorded(lba, sectors, audio, pointers)) {
        return Check(kReadError);
    }
    if (!withPointers) {
        return Reply(command, audio, std::size_t{count} * kSectorBytes);
    }
    // Each sector's audio, then its pointers.
    std::vector<std::uint8_t> blocks;
    blocks.reserve(std::size_t{sectors} * blockBytes);
    for (std::size_t sector = 0; sector < sectors; ++sector) {
        const auto sectorAudio = std::span(audio).subspan(sector * kSectorBytes, kSectorBytes);
        const auto sectorPointers = std::span(pointers).subspan(sector * kPointerBytes, kPointerBytes);
        blocks.insert(blocks.end(), sectorAudio.begin(), sectorAudio.end());
        blocks.insert(blocks.end(), sectorPointers.begin(), sectorPointers.end());
    }
    return Reply(command, blocks, std::size_t{count} * blockBytes);
}

bool EmulatedDrive::ReadRecorded(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
                                 std::span<std::uint8_t> pointers)
{
    const Recording& recording = disc_->recording;
    // Late by the offset: what is asked for at sample P holds the disc's
    // sample P - offset.
    const std::int64_t firstSample = std::int64_t{lba} * kSamplesPerSector - faults_.readOffsetSamples;
    const std::int64_t firstSector = firstSample >= 0 ? firstSample / kSamplesPerSector
                                                      : -((-firstSample + kSamplesPerSector - 1) / kSamplesPerSector);
    const auto skip = static_cast<std::size_t>(firstSample - firstSector * kSamplesPerSector) * kSampleBytes;
    const std::int64_t sectors = std::int64_t{count} + (skip != 0 ? 1 : 0);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(sectors) * kSectorBytes, 0);
    // One mark per raw byte that a fault damaged.
    std::vector<std::uint8_t> damaged(raw.size(), 0);
    const std::int64_t from = std::max<std::int64_t>(firstSector, 0);
    const std::int64_t to = std::min<std::int64_t>(firstSector + sectors, recording.leadOutLba);
    if (from < to) {
        const auto before = static_cast<std::size_t>(from - firstSector) * kSectorBytes;
        const auto length = static_cast<std::size_t>(to - from) * kSectorBytes;
        const auto part = std::span(raw).subspan(before, length);
        if (!recording.sectors.Read(static_cast<std::int32_t>(from), static_cast<std::uint32_t>(to - from), part)) {
            return false;
        }
        DamageFaultySectors(from, part, std::span(damaged).subspan(before, length));
    }
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(skip), std::size_t{count} * kSectorBytes, out.begin());
    for (std::size_t byte = 0; byte < pointers.size() * 8; ++byte) {
        if (damaged[skip + byte] != 0) {
            pointers[byte / 8] = static_cast<std::uint8_t>(pointers[byte / 8] | (0x80u >> (byte % 8)));
        }
    }
    if (const auto altered = faults_.alteredOnReadBack; altered && *altered >= lba && *altered - lba < std::int64_t{count}) {
        const auto sector = out.subspan(static_cast<std::size_t>(*altered - lba) * kSectorBytes, kSectorBytes);
        for (std::size_t i = 0; i < sector.size(); i += kAlteredByteStep) {
            sector[i] = static_cast<std::uint8_t>(sector[i] ^ 0x5A);
        }
    }
    return true;
}

void EmulatedDrive::DamageFaultySectors(std::int64_t firstLba, std::span<std::uint8_t> raw,
                                        std::span<std::uint8_t> damaged)
{
    const auto sectors = static_cast<std::int64_t>(raw.size() / kSectorBytes);
    for (const ReadFault& fault : faults_.readFaults) {
        const std::int64_t first = std::max<std::int64_t>(fault.first, firstLba);
        const std::int64_t last = std::min<std::int64_t>(fault.last, firstLba + sectors - 1);
        for (std::int64_t lba = first; lba <= last; ++lba) {
            const std::uint64_t read = ++faults_.readsOfFaultySectors[static_cast<std::int32_t>(lba)];
            if (fault.kind == ReadFaultKind::Flaky && read % 2 == 0) {
                continue;
            }
            // Never the same damage twice in a row, so two reads of a damaged
            // sector do not agree.
            const auto damage = static_cast<std::uint8_t>(read % 255 + 1);
            const auto at = static_cast<std::size_t>(lba - firstLba) * kSectorBytes;
            for (std::size_t i = 0; i < kSectorBytes; i += kAlteredByteStep) {
                raw[at + i] = static_cast<std::uint8_t>(raw[at + i] ^ damage);
                damaged[at + i] = 1;
            }
        }
    }
}

// READ(10) and the NEC-style D4h read CD-DA alike: the audio disc is read in
// 2352-byte blocks, as a reader set to CD-DA density answers.
transport::ScsiResult EmulatedDrive::Read10(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x01) != 0) {
        return Check(kInvalidFieldInCdb);  // relative addressing
    }
    return ReadSectors(command, SignedLba(cdb, 2), ReadBig(cdb, 7, 2), kSectorBytes);
}

transport::ScsiResult EmulatedDrive::ReadCd(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    const std::uint8_t sectorType = (cdb[1] >> 2) & 0x07;
    // Error field 01b asks for the 294 bytes of C2 error pointers, which
    // only a drive that reports them sends; 10b (with the block error byte)
    // and subchannel data are not offered. Bits 7-5 of byte 1 are reserved,
    // where SCSI-2 put the LUN.
    const std::uint8_t errorField = (cdb[9] >> 1) & 0x03;
    const bool withPointers = errorField == 1 && traits_.errorPointers;
    if (sectorType > 5 || (cdb[1] & 0xE1) != 0 || (errorField != 0 && !withPointers) || (cdb[10] & 0x07) != 0) {
        return Check(kInvalidFieldInCdb);
    }
    if (sectorType > 1) {
        return Check(kIllegalModeForTrack);  // a data sector type asked of audio tracks
    }
    // For CD-DA any choice of sync, header, user data or EDC gives the 2352 bytes.
    const std::size_t sectorBytes = (cdb[9] & 0xF8) != 0 ? kSectorBytes : 0;
    return ReadSectors(command, SignedLba(cdb, 2), ReadBig(cdb, 6, 3), sectorBytes, withPointers);
}

// The D8h read CD-DA of the Plextor and Sony kind; subcode form 0 only.
transport::ScsiResult EmulatedDrive::ReadCdda(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if (cdb[10] != 0) {
        return Check(kInvalidFieldInCdb);
    }
    return ReadSectors(command, SignedLba(cdb, 2), ReadBig(cdb, 6, 4), kSectorBytes);
}

transport::ScsiResult EmulatedDrive::ReadToc(const transport::ScsiCommand& command)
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
    } else if (format == kAtipFormat && traits_.readsAtip) {
        reply = Atip(*disc_);
    } else if (format == kCdTextFormat) {
        reply = CdTextOfLeadIn(*disc_);
    }
    if (!reply) {
        return Check(kInvalidFieldInCdb);
    }
    return Reply(command, *reply, ReadBig(cdb, 7, 2));
}

transport::ScsiResult EmulatedDrive::ReadDiscInformation(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x07) != 0) {
        return Check(kInvalidFieldInCdb);  // track resources and POW resources are not offered
    }
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    std::vector<std::uint8_t> reply = DiscInformation(*disc_, traits_.discInfoTimes);
    if (closingReads_ > 0) {
        --closingReads_;
        reply[2] = static_cast<std::uint8_t>((reply[2] & 0xF0) | 0x05);  // session and disc still incomplete
    }
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

transport::ScsiResult EmulatedDrive::ReadTrackInformation(const transport::ScsiCommand& command)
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

transport::ScsiResult EmulatedDrive::PlayAudio(const transport::ScsiCommand& command)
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

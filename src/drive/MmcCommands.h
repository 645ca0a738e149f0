#pragma once
// Each command of the program sent over a CommandChannel: the CDB from
// drive/MmcCdb.h with its data buffer and direction. The result is the
// device's, untouched; the operations in drive/MmcOperations.h interpret it.
#include <cstdint>
#include <span>

#include "drive/MmcCdb.h"
#include "drive/ScsiDevice.h"
#include "drive/ScsiTransport.h"

namespace velomar::drive {

ScsiResult TestUnitReady(CommandChannel& channel);
ScsiResult RequestSense(CommandChannel& channel, std::span<std::uint8_t, kRequestSenseLength> sense);
ScsiResult Inquiry(CommandChannel& channel, std::span<std::uint8_t, kInquiryLength> reply);
ScsiResult StartStopUnit(CommandChannel& channel, StartStopAction action);
ScsiResult AllowMediumRemoval(CommandChannel& channel);
// Writes blocks of data.size() / blocks bytes each at `lba`.
ScsiResult Write10(CommandChannel& channel, std::int32_t lba, std::uint16_t blocks,
                   std::span<const std::uint8_t> data);
ScsiResult SynchronizeCache(CommandChannel& channel);
ScsiResult ReadTocCommand(CommandChannel& channel, bool msf, std::span<std::uint8_t, kReadTocLength> reply);
ScsiResult ReadDiscInformation(CommandChannel& channel,
                               std::span<std::uint8_t, kDiscInformationLength> reply);
ScsiResult ReadTrackInformation(CommandChannel& channel,
                                std::span<std::uint8_t, kTrackInformationLength> reply);
ScsiResult SendOpcInformation(CommandChannel& channel);
ScsiResult ModeSelect10(CommandChannel& channel, std::span<const std::uint8_t> parameters);
ScsiResult ModeSense10(CommandChannel& channel, std::uint8_t pageCode, std::span<std::uint8_t> reply);
ScsiResult SendCueSheet(CommandChannel& channel, std::span<const std::uint8_t> cueSheet);
ScsiResult Blank(CommandChannel& channel, BlankType type);
ScsiResult PlayAudio12(CommandChannel& channel, std::int32_t startLba, std::uint32_t length);
ScsiResult SetCdSpeed(CommandChannel& channel, std::uint16_t writeSpeedKbPerSecond);

// The CDB that reads `sectors` CD-DA sectors for a reader type.
Cdb AudioReadCdb(ReaderType type, std::int32_t lba, std::uint16_t sectors, std::uint8_t lun);
ScsiResult ReadCdDa(CommandChannel& channel, ReaderType type, std::int32_t lba, std::uint16_t sectors,
                    std::uint8_t lun, std::span<std::uint8_t> buffer);

}  // namespace velomar::drive

#pragma once
// Each command of the program sent over a CommandChannel: the CDB from
// drive/MmcCdb.h with its data buffer and direction. The result is the
// device's, untouched; the operations in drive/MmcOperations.h interpret it.
#include <cstdint>
#include <span>

#include "drive/mmc/MmcCdb.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/ScsiTransport.h"

namespace velomar::drive::mmc {

transport::ScsiResult TestUnitReady(transport::CommandChannel& channel);
transport::ScsiResult RequestSense(transport::CommandChannel& channel, std::span<std::uint8_t, kRequestSenseLength> sense);
transport::ScsiResult Inquiry(transport::CommandChannel& channel, std::span<std::uint8_t, kInquiryLength> reply);
transport::ScsiResult StartStopUnit(transport::CommandChannel& channel, StartStopAction action);
transport::ScsiResult AllowMediumRemoval(transport::CommandChannel& channel);
// Writes blocks of data.size() / blocks bytes each at `lba`.
transport::ScsiResult Write10(transport::CommandChannel& channel, std::int32_t lba, std::uint16_t blocks,
                   std::span<const std::uint8_t> data);
transport::ScsiResult SynchronizeCache(transport::CommandChannel& channel);
transport::ScsiResult ReadTocCommand(transport::CommandChannel& channel, bool msf, std::span<std::uint8_t, kReadTocLength> reply);
transport::ScsiResult ReadAtip(transport::CommandChannel& channel, std::span<std::uint8_t, kAtipLength> reply);
transport::ScsiResult GetWriteSpeeds(transport::CommandChannel& channel,
                                     std::span<std::uint8_t, kWriteSpeedsReplyLength> reply);
transport::ScsiResult ReadDiscInformation(transport::CommandChannel& channel,
                               std::span<std::uint8_t, kDiscInformationLength> reply);
transport::ScsiResult ReadTrackInformation(transport::CommandChannel& channel,
                                std::span<std::uint8_t, kTrackInformationLength> reply);
transport::ScsiResult SendOpcInformation(transport::CommandChannel& channel);
transport::ScsiResult ModeSelect10(transport::CommandChannel& channel, std::span<const std::uint8_t> parameters);
transport::ScsiResult ModeSense10(transport::CommandChannel& channel, std::uint8_t pageCode, std::span<std::uint8_t> reply);
transport::ScsiResult SendCueSheet(transport::CommandChannel& channel, std::span<const std::uint8_t> cueSheet);
transport::ScsiResult Blank(transport::CommandChannel& channel, BlankType type);
transport::ScsiResult SetCdSpeed(transport::CommandChannel& channel, std::uint16_t writeSpeedKbPerSecond);

// The CDB that reads `sectors` CD-DA sectors for a reader type.
Cdb AudioReadCdb(transport::ReaderType type, std::int32_t lba, std::uint16_t sectors, std::uint8_t lun);
transport::ScsiResult ReadCdDa(transport::CommandChannel& channel, transport::ReaderType type, std::int32_t lba, std::uint16_t sectors,
                    std::uint8_t lun, std::span<std::uint8_t> buffer);

}  // namespace velomar::drive::mmc

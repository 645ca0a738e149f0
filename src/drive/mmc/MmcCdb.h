#pragma once
// Command descriptor blocks of every command the program sends, one builder
// per command. Fields not set are 0; multi-byte fields are big-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velomar::drive::mmc {

struct Cdb {
    std::array<std::uint8_t, 12> bytes{};
    std::size_t length = 0;

    std::span<const std::uint8_t> View() const { return std::span(bytes).first(length); }
};

enum class StartStopAction : std::uint8_t { Stop = 0x00, Eject = 0x02, Load = 0x03 };
enum class BlankType : std::uint8_t { Full = 0, Minimal = 1 };

inline constexpr std::uint16_t kRequestSenseLength = 16;
inline constexpr std::uint8_t kInquiryLength = 100;
inline constexpr std::uint16_t kReadTocLength = 804;
inline constexpr std::uint16_t kDiscInformationLength = 34;
inline constexpr std::uint16_t kTrackInformationLength = 16;
inline constexpr std::uint16_t kMaximumSpeed = 0xFFFF;
inline constexpr std::uint16_t kAtipLength = 28;
inline constexpr std::uint16_t kMostWriteSpeeds = 16;
inline constexpr std::size_t kWriteSpeedsReplyLength = 8 + 16 * std::size_t{kMostWriteSpeeds};

Cdb TestUnitReadyCdb();
Cdb RequestSenseCdb();
Cdb InquiryCdb();
Cdb StartStopUnitCdb(StartStopAction action);
Cdb PreventAllowMediumRemovalCdb(bool prevent);
Cdb Write10Cdb(std::int32_t lba, std::uint16_t blocks);
Cdb SynchronizeCacheCdb();
Cdb ReadTocCdb(bool msf);
// READ TOC/PMA/ATIP format 4, the ATIP, in MSF.
Cdb ReadAtipCdb();
Cdb ReadDiscInformationCdb();
Cdb ReadTrackInformationCdb();
Cdb SendOpcInformationCdb();
Cdb ModeSelect10Cdb(std::uint16_t parameterListLength);
Cdb ModeSense10Cdb(std::uint8_t pageCode, std::uint16_t allocationLength);
Cdb SendCueSheetCdb(std::uint32_t cueSheetLength);
Cdb BlankCdb(BlankType type);
Cdb SetCdSpeedCdb(std::uint16_t writeSpeedKbPerSecond);
// GET CONFIGURATION for the one feature `feature`, reported whether current or not.
Cdb GetConfigurationCdb(std::uint16_t feature, std::uint16_t allocationLength);
Cdb ReadBufferCapacityCdb(std::uint16_t allocationLength);
// GET PERFORMANCE type 03h: up to kMostWriteSpeeds write speed descriptors.
Cdb GetWriteSpeedsCdb();

// READ CD as MMC defines it: a 32-bit LBA in bytes 2-5 and byte 1's top
// bits reserved (SG_IO addresses the LUN itself).
Cdb ReadCdCdb(std::int32_t lba, std::uint16_t sectors);
// The reads of CD-DA sectors of the older reader families. Each carries the
// LUN in the top three bits of byte 1, as SCSI-2 placed it, and a 24-bit LBA
// in bytes 3-5.
Cdb Read10Cdb(std::int32_t lba, std::uint16_t sectors, std::uint8_t lun);
Cdb NecReadCdDaCdb(std::int32_t lba, std::uint16_t sectors, std::uint8_t lun);
Cdb VendorReadCdDaCdb(std::int32_t lba, std::uint16_t sectors, std::uint8_t lun);

}  // namespace velomar::drive::mmc

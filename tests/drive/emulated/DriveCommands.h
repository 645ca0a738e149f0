#pragma once
// CDBs as a host builds them, and a small CD-Text encoder, for driving the
// image recorder in tests.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drive/emulated/CdTextPacks.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutBig(Bytes& bytes, std::size_t offset, std::size_t width, std::uint32_t value)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline Bytes Cdb(std::initializer_list<std::uint8_t> bytes)
{
    return Bytes(bytes);
}

inline Bytes Write10(std::int32_t lba, std::uint16_t count)
{
    Bytes cdb(10);
    cdb[0] = 0x2A;
    PutBig(cdb, 2, 4, static_cast<std::uint32_t>(lba));
    PutBig(cdb, 7, 2, count);
    return cdb;
}

inline Bytes ReadToc(bool msf, std::uint8_t format = 0, std::uint16_t allocation = 804)
{
    Bytes cdb(10);
    cdb[0] = 0x43;
    cdb[1] = msf ? 0x02 : 0x00;
    cdb[2] = format;
    PutBig(cdb, 7, 2, allocation);
    return cdb;
}

inline Bytes ReadCd(std::int32_t lba, std::uint32_t count)
{
    Bytes cdb(12);
    cdb[0] = 0xBE;
    PutBig(cdb, 2, 4, static_cast<std::uint32_t>(lba));
    PutBig(cdb, 6, 3, count);
    cdb[9] = 0x10;
    return cdb;
}

inline Bytes Read10Style(std::uint8_t opcode, std::int32_t lba, std::uint16_t count)
{
    Bytes cdb(10);
    cdb[0] = opcode;
    PutBig(cdb, 2, 4, static_cast<std::uint32_t>(lba));
    PutBig(cdb, 7, 2, count);
    return cdb;
}

inline Bytes ReadD8(std::int32_t lba, std::uint32_t count)
{
    Bytes cdb(12);
    cdb[0] = 0xD8;
    PutBig(cdb, 2, 4, static_cast<std::uint32_t>(lba));
    PutBig(cdb, 6, 4, count);
    return cdb;
}

inline Bytes ModeSense(std::uint8_t page, std::uint16_t allocation)
{
    Bytes cdb(10);
    cdb[0] = 0x5A;
    cdb[2] = page;
    PutBig(cdb, 7, 2, allocation);
    return cdb;
}

inline Bytes SendCueSheet(std::size_t length)
{
    Bytes cdb(10);
    cdb[0] = 0x5D;
    PutBig(cdb, 6, 3, static_cast<std::uint32_t>(length));
    return cdb;
}

struct CueEntry {
    std::uint8_t ctlAdr;
    std::uint8_t tno;
    std::uint8_t index;
    std::uint8_t dataForm;
    std::int32_t discFrames;  // LBA + 150
};

Bytes CueSheetBytes(const std::vector<CueEntry>& entries);

// Runs a command against the drive: data is read into for In, sent for Out.
transport::ScsiResult Send(EmulatedDrive& drive, const Bytes& cdb, transport::DataDirection direction = transport::DataDirection::None,
                std::span<std::uint8_t> data = {});
transport::ScsiResult SendIn(EmulatedDrive& drive, const Bytes& cdb, Bytes& data);
transport::ScsiResult SendOut(EmulatedDrive& drive, const Bytes& cdb, Bytes data);

// Sets write type and data block type (and test write) through MODE SENSE and MODE SELECT.
bool SetWriteParameters(EmulatedDrive& drive, std::uint8_t writeType, std::uint8_t blockType, bool testWrite);

// CD-Text packs of titles (type 80h) and performers (81h): index 0 the
// album, then the tracks; then three size packs. Block 0, CRCs set.
std::vector<emulated::CdTextPack> EncodeCdText(const std::vector<std::string>& titles,
                                               const std::vector<std::string>& performers);
// The lead-in sectors: four packs each, the list repeated round.
std::vector<Bytes> LeadInSectors(const std::vector<emulated::CdTextPack>& packs, std::size_t sectors);

// Sector `lba` of a test burn: bytes no other sector repeats at the same offset.
Bytes PatternSector(std::int32_t lba);

}  // namespace velomar::drive::test

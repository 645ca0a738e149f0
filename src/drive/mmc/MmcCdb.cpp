#include "drive/mmc/MmcCdb.h"

namespace velomar::drive::mmc {

namespace {

Cdb Blank(std::uint8_t opcode, std::size_t length)
{
    Cdb cdb;
    cdb.length = length;
    cdb.bytes[0] = opcode;
    return cdb;
}

void PutBig16(Cdb& cdb, std::size_t at, std::uint16_t value)
{
    cdb.bytes[at] = static_cast<std::uint8_t>(value >> 8);
    cdb.bytes[at + 1] = static_cast<std::uint8_t>(value);
}

void PutBig24(Cdb& cdb, std::size_t at, std::uint32_t value)
{
    cdb.bytes[at] = static_cast<std::uint8_t>(value >> 16);
    PutBig16(cdb, at + 1, static_cast<std::uint16_t>(value));
}

// Negative addresses (the pre-gap of track 1) go out in two's complement.
void PutBig32(Cdb& cdb, std::size_t at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    cdb.bytes[at] = static_cast<std::uint8_t>(bits >> 24);
    PutBig24(cdb, at + 1, bits & 0x00FFFFFFu);
}

std::uint8_t LunBits(std::uint8_t lun)
{
    return static_cast<std::uint8_t>((lun & 0x07) << 5);
}

// The CD-DA reads share one layout: LUN in byte 1, 24-bit LBA in bytes 3-5.
Cdb AudioRead(std::uint8_t opcode, std::size_t length, std::int32_t lba, std::uint8_t lun)
{
    Cdb cdb = Blank(opcode, length);
    cdb.bytes[1] = LunBits(lun);                                    // LUN x 32
    cdb.bytes[2] = 0;                                               // LBA bits 31-24 always 0
    PutBig24(cdb, 3, static_cast<std::uint32_t>(lba) & 0xFFFFFFu);  // bytes 3-5: LBA
    return cdb;
}

}  // namespace

Cdb TestUnitReadyCdb()
{
    return Blank(0x00, 6);  // byte 0: TEST UNIT READY, no fields
}

Cdb RequestSenseCdb()
{
    Cdb cdb = Blank(0x03, 6);                                       // byte 0: REQUEST SENSE
    cdb.bytes[4] = static_cast<std::uint8_t>(kRequestSenseLength);  // byte 4: allocation length
    return cdb;
}

Cdb InquiryCdb()
{
    Cdb cdb = Blank(0x12, 6);       // byte 0: INQUIRY
    cdb.bytes[4] = kInquiryLength;  // byte 4: allocation length
    return cdb;
}

Cdb StartStopUnitCdb(StartStopAction action)
{
    Cdb cdb = Blank(0x1B, 6);                          // byte 0: START STOP UNIT
    cdb.bytes[4] = static_cast<std::uint8_t>(action);  // byte 4: LoEj (bit 1) and Start (bit 0)
    return cdb;
}

Cdb PreventAllowMediumRemovalCdb(bool prevent)
{
    Cdb cdb = Blank(0x1E, 6);              // byte 0: PREVENT ALLOW MEDIUM REMOVAL
    cdb.bytes[4] = prevent ? 0x01 : 0x00;  // byte 4: Prevent bit
    return cdb;
}

Cdb Write10Cdb(std::int32_t lba, std::uint16_t blocks)
{
    Cdb cdb = Blank(0x2A, 10);  // byte 0: WRITE(10)
    PutBig32(cdb, 2, lba);      // bytes 2-5: logical block address
    PutBig16(cdb, 7, blocks);   // bytes 7-8: transfer length in blocks
    return cdb;
}

Cdb SynchronizeCacheCdb()
{
    return Blank(0x35, 10);  // byte 0: SYNCHRONIZE CACHE, no fields
}

Cdb ReadTocCdb(bool msf)
{
    Cdb cdb = Blank(0x43, 10);         // byte 0: READ TOC/PMA/ATIP, format 0 (TOC)
    cdb.bytes[1] = msf ? 0x02 : 0x00;  // byte 1: MSF bit
    PutBig16(cdb, 7, kReadTocLength);  // bytes 7-8: allocation length
    return cdb;
}

Cdb ReadAtipCdb()
{
    Cdb cdb = Blank(0x43, 10);      // byte 0: READ TOC/PMA/ATIP
    cdb.bytes[1] = 0x02;            // byte 1: MSF bit
    cdb.bytes[2] = 0x04;            // byte 2: format 4, ATIP
    PutBig16(cdb, 7, kAtipLength);  // bytes 7-8: allocation length
    return cdb;
}

Cdb ReadDiscInformationCdb()
{
    Cdb cdb = Blank(0x51, 10);                 // byte 0: READ DISC INFORMATION
    PutBig16(cdb, 7, kDiscInformationLength);  // bytes 7-8: allocation length
    return cdb;
}

Cdb ReadTrackInformationCdb()
{
    Cdb cdb = Blank(0x52, 10);                  // byte 0: READ TRACK INFORMATION
    cdb.bytes[1] = 0x01;                        // byte 1: address type 1, a track number
    PutBig32(cdb, 2, 0x000000FF);               // bytes 2-5: track FFh, the invisible track
    PutBig16(cdb, 7, kTrackInformationLength);  // bytes 7-8: allocation length
    return cdb;
}

Cdb SendOpcInformationCdb()
{
    Cdb cdb = Blank(0x54, 10);  // byte 0: SEND OPC INFORMATION
    cdb.bytes[1] = 0x01;        // byte 1: DoOpc, calibrate now
    return cdb;
}

Cdb ModeSelect10Cdb(std::uint16_t parameterListLength)
{
    Cdb cdb = Blank(0x55, 10);              // byte 0: MODE SELECT(10)
    cdb.bytes[1] = 0x10;                    // byte 1: PF, pages are in the standard's format
    PutBig16(cdb, 7, parameterListLength);  // bytes 7-8: parameter list length
    return cdb;
}

Cdb ModeSense10Cdb(std::uint8_t pageCode, std::uint16_t allocationLength)
{
    Cdb cdb = Blank(0x5A, 10);                                  // byte 0: MODE SENSE(10)
    cdb.bytes[2] = static_cast<std::uint8_t>(pageCode & 0x3F);  // byte 2: page code, current values
    PutBig16(cdb, 7, allocationLength);                         // bytes 7-8: allocation length
    return cdb;
}

Cdb SendCueSheetCdb(std::uint32_t cueSheetLength)
{
    Cdb cdb = Blank(0x5D, 10);                     // byte 0: SEND CUE SHEET
    PutBig24(cdb, 6, cueSheetLength & 0xFFFFFFu);  // bytes 6-8: cue sheet size
    return cdb;
}

Cdb BlankCdb(BlankType type)
{
    Cdb cdb = Blank(0xA1, 12);                                                         // byte 0: BLANK
    cdb.bytes[1] = static_cast<std::uint8_t>(0x10 | static_cast<std::uint8_t>(type));  // byte 1: Immed, type
    return cdb;
}

Cdb SetCdSpeedCdb(std::uint16_t writeSpeedKbPerSecond)
{
    Cdb cdb = Blank(0xBB, 12);                // byte 0: SET CD SPEED
    PutBig16(cdb, 2, kMaximumSpeed);          // bytes 2-3: read speed, the drive's maximum
    PutBig16(cdb, 4, writeSpeedKbPerSecond);  // bytes 4-5: write speed in kB/s
    return cdb;
}

Cdb GetConfigurationCdb(std::uint16_t feature, std::uint16_t allocationLength)
{
    Cdb cdb = Blank(0x46, 10);           // byte 0: GET CONFIGURATION
    cdb.bytes[1] = 0x02;                 // byte 1: RT 2, this one feature, current or not
    PutBig16(cdb, 2, feature);           // bytes 2-3: starting feature number
    PutBig16(cdb, 7, allocationLength);  // bytes 7-8: allocation length
    return cdb;
}

Cdb ReadBufferCapacityCdb(std::uint16_t allocationLength)
{
    Cdb cdb = Blank(0x5C, 10);           // byte 0: READ BUFFER CAPACITY, the answer in bytes
    PutBig16(cdb, 7, allocationLength);  // bytes 7-8: allocation length
    return cdb;
}

Cdb ReadCdCdb(std::int32_t lba, std::uint16_t sectors)
{
    Cdb cdb = Blank(0xBE, 12);  // byte 0: READ CD; byte 1: expected sector type any, bits 7-5 reserved
    PutBig32(cdb, 2, lba);      // bytes 2-5: starting logical block address
    PutBig16(cdb, 7, sectors);  // bytes 7-8: transfer length (byte 6, its top, is 0)
    cdb.bytes[9] = 0x10;                      // byte 9: user data only (2352 bytes of CD-DA)
    return cdb;
}

Cdb Read10Cdb(std::int32_t lba, std::uint16_t sectors, std::uint8_t lun)
{
    Cdb cdb = AudioRead(0x28, 10, lba, lun);  // byte 0: READ(10)
    PutBig16(cdb, 7, sectors);                // bytes 7-8: transfer length
    return cdb;
}

Cdb NecReadCdDaCdb(std::int32_t lba, std::uint16_t sectors, std::uint8_t lun)
{
    Cdb cdb = AudioRead(0xD4, 10, lba, lun);  // byte 0: NEC READ CD-DA
    PutBig16(cdb, 7, sectors);                // bytes 7-8: transfer length
    return cdb;
}

Cdb VendorReadCdDaCdb(std::int32_t lba, std::uint16_t sectors, std::uint8_t lun)
{
    Cdb cdb = AudioRead(0xD8, 12, lba, lun);  // byte 0: READ CD-DA of Plextor and Sony drives
    PutBig16(cdb, 8, sectors);                // bytes 8-9: transfer length (bytes 6-7, its top, are 0)
    return cdb;
}

Cdb GetWriteSpeedsCdb()
{
    Cdb cdb = Blank(0xAC, 12);            // byte 0: GET PERFORMANCE
    PutBig16(cdb, 8, kMostWriteSpeeds);   // bytes 8-9: maximum number of descriptors
    cdb.bytes[10] = 0x03;                 // byte 10: type 03h, write speed
    return cdb;
}

}  // namespace velomar::drive::mmc

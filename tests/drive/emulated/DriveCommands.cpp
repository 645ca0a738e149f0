/*
 * Test-side helpers that build SCSI payloads the way a host does and hand them to
 * EmulatedDrive::Execute. CueSheetBytes lays out the 8-byte cue sheet entries. SetWriteParameters
 * reads mode page 05h, edits the copy and sends it back through MODE SELECT. The CD-Text path runs
 * EncodeCdText into PackTexts, seals each pack through SealPack, and then LeadInSectors packs the
 * results into lead-in sectors. PatternSector gives each LBA its own repeatable bytes for checking
 * what was written.
 */
#include "DriveCommands.h"
#include "disc/IndependentCrc.h"

#include <algorithm>

namespace velomar::drive::test {

namespace {

// The CRC covers bytes 0 to 15 only, is stored inverted and high byte first in bytes 16 and 17. It
// must be computed after every other byte is set.
void SealPack(emulated::CdTextPack& pack)
{
    const auto crc = static_cast<std::uint16_t>(~disc::test::BitwiseCrc16(std::span(pack).first(16)));
    pack[16] = static_cast<std::uint8_t>(crc >> 8);
    pack[17] = static_cast<std::uint8_t>(crc);
}

// Each text gets a NUL terminator and is flattened into one byte stream. For every byte it records
// the text's index, 0 being the album, and the byte's position within its own text. For example,
// titles {"Al","Song"} give the stream A l NUL S o n g NUL, 8 bytes, so a single pack with track 0
// and position 0.
void PackTexts(std::vector<emulated::CdTextPack>& packs, std::uint8_t type,
               const std::vector<std::string>& texts)
{
    std::vector<std::pair<int, std::uint8_t>> bytes;  // track and byte
    std::vector<int> positions;                       // characters of the item before each byte
    for (std::size_t track = 0; track < texts.size(); ++track) {
        int position = 0;
        for (const char c : texts[track] + std::string(1, '\0')) {
            bytes.emplace_back(static_cast<int>(track), static_cast<std::uint8_t>(c));
            positions.push_back(position++);
        }
    }
    // Every pack carries up to 12 text bytes. A text may start partway through a pack, and a pack
    // may end partway through a text.
    for (std::size_t start = 0; start < bytes.size(); start += 12) {
        emulated::CdTextPack pack{};
        pack[0] = type;
        // Byte 1 is the text that the pack's first byte belongs to, and byte 2 is the running pack
        // count across all types. A 14-character title therefore spills into a second pack whose
        // byte 3 is 12.
        pack[1] = static_cast<std::uint8_t>(bytes[start].first);
        pack[2] = static_cast<std::uint8_t>(packs.size());
        pack[3] = static_cast<std::uint8_t>(std::min(positions[start], 15));
        // A short last pack leaves its remaining bytes zero from the value-initialised pack.
        for (std::size_t i = 0; i < 12 && start + i < bytes.size(); ++i) {
            pack[4 + i] = bytes[start + i].second;
        }
        SealPack(pack);
        packs.push_back(pack);
    }
}

}  // namespace

// Each entry is 8 bytes: control/ADR, track, index, data form, a zero byte, then minutes, seconds
// and frames from discFrames. There are 4500 frames a minute (60 × 75). For example, discFrames
// 150 becomes 00:02:00.
Bytes CueSheetBytes(const std::vector<CueEntry>& entries)
{
    Bytes bytes;
    for (const CueEntry& entry : entries) {
        bytes.insert(bytes.end(), {entry.ctlAdr, entry.tno, entry.index, entry.dataForm, 0,
                                   static_cast<std::uint8_t>(entry.discFrames / 4500),
                                   static_cast<std::uint8_t>(entry.discFrames / 75 % 60),
                                   static_cast<std::uint8_t>(entry.discFrames % 75)});
    }
    return bytes;
}

transport::ScsiResult Send(EmulatedDrive& drive, const Bytes& cdb, transport::DataDirection direction, std::span<std::uint8_t> data)
{
    return drive.Execute(cdb, direction, data);
}

transport::ScsiResult SendIn(EmulatedDrive& drive, const Bytes& cdb, Bytes& data)
{
    return drive.Execute(cdb, transport::DataDirection::In, data);
}

// The data is taken by value so callers can pass temporary buffers.
transport::ScsiResult SendOut(EmulatedDrive& drive, const Bytes& cdb, Bytes data)
{
    return drive.Execute(cdb, transport::DataDirection::Out, data);
}

// The MODE SENSE reply is cut to the 8-byte header plus the page. Page byte 1 counts the bytes
// after the page's first two, so a value of 50 copies 8 + 52 bytes. The mode data length is zeroed
// and the page code's top bit cleared before the list goes back. Byte 2 keeps its top three bits
// and takes the write type and test-write bit 0x10. Byte 4 takes the block type. MODE SELECT(10)
// (0x55) is sent with 0x10 in byte 1 and the list length in bytes 7 and 8.
bool SetWriteParameters(EmulatedDrive& drive, std::uint8_t writeType, std::uint8_t blockType, bool testWrite)
{
    Bytes sense(8 + 56 + 108);
    const transport::ScsiResult result = SendIn(drive, ModeSense(0x05, static_cast<std::uint16_t>(sense.size())), sense);
    if (!result.Good()) {
        return false;
    }
    const std::size_t pageLength = sense[8 + 1] + 2u;
    Bytes list(sense.begin(), sense.begin() + 8 + static_cast<std::ptrdiff_t>(pageLength));
    list[0] = list[1] = 0;
    list[8] &= 0x7F;
    list[8 + 2] = static_cast<std::uint8_t>((list[8 + 2] & 0xE0) | writeType | (testWrite ? 0x10 : 0x00));
    list[8 + 4] = blockType;
    Bytes cdb(10);
    cdb[0] = 0x55;
    cdb[1] = 0x10;
    PutBig(cdb, 7, 2, static_cast<std::uint32_t>(list.size()));
    return SendOut(drive, cdb, list).Good();
}

// Titles are encoded first as 0x80 packs, then performers as 0x81. Then come three 0x8F packs with
// their piece number in byte 1 and an all-zero payload. Byte 2 keeps counting across all of them
// because it is taken from packs.size().
std::vector<emulated::CdTextPack> EncodeCdText(const std::vector<std::string>& titles,
                                               const std::vector<std::string>& performers)
{
    std::vector<emulated::CdTextPack> packs;
    PackTexts(packs, 0x80, titles);
    PackTexts(packs, 0x81, performers);
    for (std::uint8_t piece = 0; piece < 3; ++piece) {
        emulated::CdTextPack pack{};
        pack[0] = 0x8F;
        pack[1] = piece;
        pack[2] = static_cast<std::uint8_t>(packs.size());
        SealPack(pack);
        packs.push_back(pack);
    }
    return packs;
}

// Each sector holds four 18-byte packs, taken from the list round and round. Every 3 bytes are
// split into four 6-bit values, so a pack becomes 24 bytes and a sector 96. For example, a = 0xFF,
// b = 0, c = 0 gives 0x3F, 0x30, 0, 0.
std::vector<Bytes> LeadInSectors(const std::vector<emulated::CdTextPack>& packs, std::size_t sectors)
{
    std::vector<Bytes> result;
    std::size_t next = 0;
    for (std::size_t s = 0; s < sectors; ++s) {
        Bytes sector;
        for (int p = 0; p < 4; ++p) {
            const emulated::CdTextPack& pack = packs[next++ % packs.size()];
            for (std::size_t i = 0; i < 18; i += 3) {
                const unsigned a = pack[i], b = pack[i + 1], c = pack[i + 2];
                sector.insert(sector.end(), {static_cast<std::uint8_t>(a >> 2),
                                             static_cast<std::uint8_t>(((a & 3) << 4) | (b >> 4)),
                                             static_cast<std::uint8_t>(((b & 15) << 2) | (c >> 6)),
                                             static_cast<std::uint8_t>(c & 63)});
            }
        }
        result.push_back(sector);
    }
    return result;
}

// Each byte is lba × 31 + i × 7 + i / 251, cut to 8 bits, so the same LBA always gives the same
// sector. For example, LBA 1 starts with 31, 38, 45.
Bytes PatternSector(std::int32_t lba)
{
    Bytes sector(2352);
    for (std::size_t i = 0; i < sector.size(); ++i) {
        sector[i] = static_cast<std::uint8_t>(static_cast<std::size_t>(lba) * 31 + i * 7 + i / 251);
    }
    return sector;
}

}  // namespace velomar::drive::test

/*
 * Reads CD-DA sectors together with their C2 error pointers and splits the drive's reply into two
 * caller buffers. ReportsErrorPointers checks the capability bit in page 2Ah.
 * ReadCdWithErrorPointers builds its own 12-byte READ CD, retries the whole transfer up to the
 * given count, and separates each 2646-byte block into audio and pointer bytes.
 */
#include "drive/mmc/ErrorPointers.h"

#include <algorithm>
#include <vector>

#include "drive/mmc/MmcCdb.h"
#include "drive/mmc/MmcOperations.h"

namespace velomar::drive::mmc {
namespace {

constexpr std::size_t kAudioBytes = 2352;
// Each sector arrives as one 2646-byte block: 2352 audio bytes, then 294 pointer bytes.
constexpr std::size_t kBlockBytes = kAudioBytes + kErrorPointerBytes;
constexpr std::uint8_t kReadCd = 0xBE;
constexpr std::uint32_t kLargestTransfer = 0xFFFFFF;

// Unlike the ReadCdCdb of MmcCdb.cpp, this one fills the full 24-bit transfer length in bytes 6-8
// and sets the C2 error field in byte 9.
Cdb ReadCdCdb(std::int32_t lba, std::uint32_t sectors)
{
    Cdb cdb;
    cdb.length = 12;
    cdb.bytes[0] = kReadCd;  // byte 1: expected sector type any, no DAP
    const auto address = static_cast<std::uint32_t>(lba);
    for (std::size_t at = 0; at < 4; ++at) {  // bytes 2-5: starting logical block address
        // A negative LBA goes out in two's complement, so -150 becomes FF FF FF 6A.
        cdb.bytes[2 + at] = static_cast<std::uint8_t>(address >> (24 - 8 * at));
    }
    for (std::size_t at = 0; at < 3; ++at) {  // bytes 6-8: transfer length in sectors
        cdb.bytes[6 + at] = static_cast<std::uint8_t>(sectors >> (16 - 8 * at));
    }
    cdb.bytes[9] = 0x10 | 0x02;  // byte 9: user data (2352 bytes of CD-DA), error field 01b: C2 error flags
    return cdb;
}

}  // namespace

bool ReportsErrorPointers(transport::CommandChannel& channel)
{
    const auto page = ModeSensePage(channel, 0x2A, 32);
    return page && page->page.size() > 5 && (page->page[5] & 0x10) != 0;  // byte 5 bit 4: C2 pointers
}

bool ReadCdWithErrorPointers(transport::CommandChannel& channel, std::int32_t lba, std::uint32_t sectors,
                             std::span<std::uint8_t> audio, std::span<std::uint8_t> pointers, int attempts)
{
    // The cap keeps sectors * 2646 bytes within 24 bits: 0xFFFFFF / 2646 leaves at most 6340
    // sectors. Buffers larger than needed are accepted.
    if (sectors == 0 || sectors > kLargestTransfer / kBlockBytes || audio.size() < sectors * kAudioBytes ||
        pointers.size() < sectors * kErrorPointerBytes) {
        return false;
    }
    // The drive sends each sector's audio followed by its pointers.
    std::vector<std::uint8_t> blocks(std::size_t{sectors} * kBlockBytes);
    const Cdb cdb = ReadCdCdb(lba, sectors);
    // With attempts at 0 or below, nothing is sent, and both buffers are cleared below.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const transport::ScsiResult result = channel.Execute(transport::ScsiCommand::Read(cdb.View(), blocks));
        // A transfer shorter than the full block count is treated like a failed status and
        // retried.
        if (!result.Good() || result.transferred != blocks.size()) {
            continue;
        }
        for (std::size_t sector = 0; sector < sectors; ++sector) {
            const auto block = std::span(blocks).subspan(sector * kBlockBytes, kBlockBytes);
            std::copy_n(block.begin(), kAudioBytes, audio.begin() + static_cast<std::ptrdiff_t>(sector * kAudioBytes));
            std::copy_n(block.begin() + kAudioBytes, kErrorPointerBytes,
                        pointers.begin() + static_cast<std::ptrdiff_t>(sector * kErrorPointerBytes));
        }
        return true;
    }
    // Failure clears the whole spans, including any bytes past sectors * 2352 and sectors * 294.
    std::fill(audio.begin(), audio.end(), std::uint8_t{0});
    std::fill(pointers.begin(), pointers.end(), std::uint8_t{0});
    return false;
}

}  // namespace velomar::drive::mmc

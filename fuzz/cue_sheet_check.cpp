// Cue sheets reach the checker from the program's own builders, but the
// checker must stand any bytes: what it accepts, the subchannel encoder must
// encode without fault into frames whose CRC holds, around every cue point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "disc/CueSheetCheck.h"
#include "disc/PqEncoder.h"
#include "disc/RawBlock.h"

namespace {

using namespace velomar::disc;

// Aborting makes the fuzzer record the input as a failure.
void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Encodes the frame at lba in each subchannel format, in the first SubchannelBytes(format) bytes
// of a 96-byte buffer. It then reads the frame back and requires a valid CRC and the same frame.
void RequireValidSector(const velomar::disc::PqEncoder& encoder, std::int32_t lba)
{
    std::array<std::uint8_t, 96> block{};
    const velomar::disc::SubchannelFrame frame = encoder.FrameAt(lba);
    for (const velomar::disc::SubchannelFormat format : velomar::disc::kSubchannelFormatPreference) {
        const std::span<std::uint8_t> out(block.data(), velomar::disc::SubchannelBytes(format));
        velomar::disc::WriteSubchannel(frame, format, out);
        const velomar::disc::ReadSubchannel read = velomar::disc::ReadSubchannelBlock(out, format);
        Require(read.crcValid && read.frame == frame);
    }
}

void EncodeAroundEveryPoint(const velomar::disc::CheckedCueSheet& sheet)
{
    constexpr std::int32_t kLeadInStart = -11634;
    const velomar::disc::PqEncoder encoder(sheet, kLeadInStart);
    // Checks the first 20 sectors from the lead-in start.
    for (std::int32_t lba = kLeadInStart; lba < kLeadInStart + 20; ++lba) {
        RequireValidSector(encoder, lba);
    }
    for (const velomar::disc::CuePoint& point : sheet.points) {
        // Cue points are in disc frames. The encoder takes an LBA, which is 150 frames lower.
        const std::int32_t lba = point.discFrames - 150;
        // Checks from three sectors before each cue point to 91 sectors after it.
        for (std::int32_t offset = -3; offset <= 91; ++offset) {
            RequireValidSector(encoder, lba + offset);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte gives the disc type, using only its 0x30 bits. The remaining bytes are the
    // cue sheet.
    const std::uint8_t discType = static_cast<std::uint8_t>(data[0] & 0x30);
    const velomar::disc::CueSheetCheck check = velomar::disc::CheckCueSheet(std::span(data + 1, size - 1), discType);
    // The checker must give either a sheet or a diagnostic, never both and never neither.
    Require(check.sheet.has_value() == check.diagnostic.empty());
    if (!check.sheet) {
        return 0;
    }
    const velomar::disc::CheckedCueSheet& sheet = *check.sheet;
    // An accepted sheet has track numbers from 1 to 99, with the first no greater than the last.
    Require(sheet.firstTrack >= 1 && sheet.firstTrack <= sheet.lastTrack && sheet.lastTrack <= 99);
    // The last point must be track 0xAA, and the disc frames of the points must rise strictly.
    Require(!sheet.points.empty() && sheet.points.back().track == 0xAA);
    for (std::size_t i = 1; i < sheet.points.size(); ++i) {
        Require(sheet.points[i - 1].discFrames < sheet.points[i].discFrames);
    }
    EncodeAroundEveryPoint(sheet);
    return 0;
}

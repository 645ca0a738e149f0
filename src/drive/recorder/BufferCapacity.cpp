/*
 * Sends READ BUFFER CAPACITY over a command channel and turns its 12-byte reply into a BufferFill.
 * An ILLEGAL REQUEST refusal is flagged so the caller can stop asking; any other failure, a short
 * reply or a zero buffer length gives no fill.
 */
#include "drive/recorder/BufferCapacity.h"

#include <array>

namespace velomar::drive {

namespace {

constexpr std::uint8_t kIllegalRequest = 0x05;

// Reads the four bytes from `at` on as one big-endian unsigned value, the form the reply's lengths
// take.
std::uint32_t Big32(const std::array<std::uint8_t, kBufferCapacityLength>& bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

}  // namespace

BufferCapacityReply ReadBufferCapacity(CommandChannel& channel)
{
    std::array<std::uint8_t, kBufferCapacityLength> reply{};
    const Cdb cdb = ReadBufferCapacityCdb(kBufferCapacityLength);
    const ScsiResult result = channel.Execute(ScsiCommand::Read(cdb.View(), reply));
    BufferCapacityReply answer;
    // Only sense key 05h marks the command refused; any other CHECK CONDITION leaves both fields
    // empty.
    if (result.status == ScsiStatus::CheckCondition) {
        answer.refused = result.sense.Key() == kIllegalRequest;
        return answer;
    }
    if (!result.Good() || result.transferred < kBufferCapacityLength) {
        return answer;
    }
    // Bytes 4-7: length of the buffer; bytes 8-11: its free (blank) bytes.
    const BufferFill fill{Big32(reply, 4), Big32(reply, 8)};
    // A buffer reported as zero bytes gives no fill, so any fill returned has a nonzero size.
    if (fill.bufferBytes != 0) {
        answer.fill = fill;
    }
    return answer;
}

}  // namespace velomar::drive

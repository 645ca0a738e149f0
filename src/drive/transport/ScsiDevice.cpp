/*
 * Decodes fixed-format sense data and builds commands. SenseData keeps at most kKeptBytes of the
 * reply. Every field reader goes through ByteOrZero, so a short reply reads as zeros rather than
 * as unset bytes. The ScsiCommand builders set the direction from the buffer: an empty buffer
 * makes a command without data, for which DataLength gives 0.
 */
#include "drive/transport/ScsiDevice.h"

#include <algorithm>

namespace velomar::drive::transport {

namespace {

std::uint8_t ByteOrZero(const SenseData& sense, std::size_t index)
{
    return index < sense.length ? sense.bytes[index] : 0;
}

}  // namespace

SenseData SenseData::FromDevice(std::span<const std::uint8_t> returned)
{
    SenseData sense;
    // A reply of 40 bytes keeps 32; a reply of 8 keeps 8 and leaves the rest zero.
    sense.length = std::min(returned.size(), kKeptBytes);
    std::copy_n(returned.begin(), sense.length, sense.bytes.begin());
    return sense;
}

std::uint8_t SenseData::Key() const
{
    return ByteOrZero(*this, 2) & 0x0F;
}

std::uint8_t SenseData::AdditionalLength() const
{
    return ByteOrZero(*this, 7);
}

std::uint8_t SenseData::Code() const
{
    return ByteOrZero(*this, 12);
}

std::uint8_t SenseData::Qualifier() const
{
    return ByteOrZero(*this, 13);
}

// Key 2 is NOT READY, and code 04h with qualifier 07h or 08h means an operation or long write is
// in progress. An additional length below 6 means bytes 12 and 13 were not sent.
bool SenseData::IsLongWriteInProgress() const
{
    return Key() == 2 && AdditionalLength() >= 6 && Code() == 0x04 &&
           (Qualifier() == 0x07 || Qualifier() == 0x08);
}

std::optional<std::uint16_t> SenseData::Progress() const
{
    constexpr std::uint8_t kSksv = 0x80;
    // All 18 bytes must be present and bit 7 of byte 15 set. Bytes 16 and 17 then give the
    // fraction: 0x80 0x00 is 32768, half done.
    if (length < 18 || (bytes[15] & kSksv) == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((bytes[16] << 8) | bytes[17]);
}

// The base gives no hold and no refusal, so Held is true with nothing to release.
HoldOutcome ScsiDevice::HoldExclusively()
{
    return {};
}

ScsiCommand ScsiCommand::NoData(std::span<const std::uint8_t> cdb)
{
    ScsiCommand command;
    command.cdb = cdb;
    return command;
}

ScsiCommand ScsiCommand::Read(std::span<const std::uint8_t> cdb, std::span<std::uint8_t> buffer)
{
    ScsiCommand command;
    command.cdb = cdb;
    command.direction = buffer.empty() ? DataDirection::None : DataDirection::In;
    command.dataIn = buffer;
    return command;
}

ScsiCommand ScsiCommand::Write(std::span<const std::uint8_t> cdb, std::span<const std::uint8_t> buffer)
{
    ScsiCommand command;
    command.cdb = cdb;
    command.direction = buffer.empty() ? DataDirection::None : DataDirection::Out;
    command.dataOut = buffer;
    return command;
}

std::size_t ScsiCommand::DataLength() const
{
    switch (direction) {
        case DataDirection::In:
            return dataIn.size();
        case DataDirection::Out:
            return dataOut.size();
        // None leaves the switch, as does any value outside the enum, and both give 0.
        case DataDirection::None:
            break;
    }
    return 0;
}

}  // namespace velomar::drive::transport

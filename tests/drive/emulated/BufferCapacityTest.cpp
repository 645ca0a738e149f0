// READ BUFFER CAPACITY: the write buffer fills with what the host writes and
// drains at the write speed as the write clock runs.
#include <gtest/gtest.h>

#include "DriveCommands.h"
#include "HandClock.h"
#include "drive/emulated/Bytes.h"
#include "drive/emulated/WriteBuffer.h"
#include "drive/emulated/WriteClock.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {
namespace {

using emulated::WriteBuffer;

// Reads the write buffer of an EmulatedDrive on a blank CD-R through READ BUFFER CAPACITY while
// the fixture writes raw sectors and moves a HandClock's time point by hand. WriteSectors advances
// nextLba_ from the lead-in start, so successive writes stay in sequence. Wait moves the clock,
// which is what lets written bytes drain. Read decodes the data length, buffer length and free
// length from the 12-byte reply.
constexpr std::size_t kRawSector = 2368;
constexpr std::int32_t kFirstRawLba = -11634;

// Puts the allocation length big-endian into bytes 7–8; the default of 12 asks for the whole
// reply.
Bytes ReadBufferCapacityCdb(std::uint16_t allocation = 12)
{
    Bytes cdb = Cdb({0x5C, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PutBig(cdb, 7, 2, allocation);
    return cdb;
}

// Reply fields: data length from bytes 0–1, buffer length from bytes 4–7, blank length from bytes
// 8–11.
struct Capacity {
    std::uint32_t dataLength = 0;
    std::uint32_t bufferBytes = 0;
    std::uint32_t blankBytes = 0;
};

class BufferCapacity : public ::testing::Test {
protected:
    BufferCapacity()
        : drive_(temp_.Path(), emulated::DiscPreset::BlankCdR80, std::make_unique<HandClock>(now_))
    {
    }

    void SetUp() override { ASSERT_TRUE(SetWriteParameters(drive_, 3, 1, true)); }

    Capacity Read()
    {
        Bytes reply(12);
        const transport::ScsiResult result = SendIn(drive_, ReadBufferCapacityCdb(), reply);
        EXPECT_TRUE(result.Good());
        EXPECT_EQ(result.transferred, 12u);
        return {emulated::ReadBig(reply, 0, 2), emulated::ReadBig(reply, 4, 4),
                emulated::ReadBig(reply, 8, 4)};
    }

    void WriteSectors(std::uint16_t count)
    {
        ASSERT_TRUE(SendOut(drive_, Write10(nextLba_, count), Bytes(count * kRawSector)).Good());
        nextLba_ += count;
    }

    void Wait(std::chrono::microseconds time) { now_ += time; }

    // Members are built in declaration order, so temp_ and now_ exist before drive_'s initializer
    // uses them. Moving drive_ above them would hand it objects that are not yet built.
    velomar::test::TempFolder temp_;
    emulated::WriteClock::TimePoint now_{};
    EmulatedDrive drive_;
    std::int32_t nextLba_ = kFirstRawLba;
};

TEST_F(BufferCapacity, AnIdleDriveReportsAnEmptyBufferOfFourMebibytes)
{
    const Capacity capacity = Read();
    // The data length counts only the bytes after itself: 12 − 2 = 10.
    EXPECT_EQ(capacity.dataLength, 10u);
    EXPECT_EQ(capacity.bufferBytes, 4u * 1024 * 1024);
    EXPECT_EQ(capacity.blankBytes, capacity.bufferBytes);
}

TEST_F(BufferCapacity, WrittenBytesFillTheBufferAndDrainAtTheWriteSpeed)
{
    WriteSectors(10);
    EXPECT_EQ(Read().blankBytes, WriteBuffer::kDefaultCapacity - 10 * kRawSector);
    // 7056 kB/s, the drive's write speed, burns 7056 bytes a millisecond.
    Wait(std::chrono::milliseconds(2));
    // Ten sectors are 23 680 bytes. Two milliseconds drain 14 112 of them, leaving 9 568 in the
    // buffer.
    EXPECT_EQ(Read().blankBytes, WriteBuffer::kDefaultCapacity - (10 * kRawSector - 2 * 7056));
    // One second drains far more than what is left, and the free length stops at the full
    // capacity.
    Wait(std::chrono::seconds(1));
    EXPECT_EQ(Read().blankBytes, WriteBuffer::kDefaultCapacity);
}

TEST_F(BufferCapacity, AHostFasterThanTheLaserFindsTheBufferFull)
{
    // 4 194 304 / 47 360 = 88, plus one gives 89 writes totalling 4 215 040 bytes, more than the
    // buffer holds while the clock stands still.
    const std::size_t writesToFill = WriteBuffer::kDefaultCapacity / (20 * kRawSector) + 1;
    for (std::size_t i = 0; i < writesToFill; ++i) {
        WriteSectors(20);
    }
    EXPECT_EQ(Read().blankBytes, 0u);
}

TEST_F(BufferCapacity, AThrottledWriteReturnsOnceItsBytesAreBurnt)
{
    drive_.SetThrottle(2352);
    WriteSectors(10);
    // With the throttle set, the written bytes are gone by the time the write returns, so the
    // buffer reads empty.
    EXPECT_EQ(Read().blankBytes, WriteBuffer::kDefaultCapacity);
}

TEST_F(BufferCapacity, TheEndOfTheBurnEmptiesTheBuffer)
{
    WriteSectors(10);
    drive_.RemoveMedium();
    // Removing the medium ends the burn, so the buffer reads empty although no time has passed.
    EXPECT_EQ(Read().blankBytes, WriteBuffer::kDefaultCapacity);
}

TEST_F(BufferCapacity, AShortAllocationGetsTheHeadOfTheReply)
{
    Bytes reply(12);
    const transport::ScsiResult result = SendIn(drive_, ReadBufferCapacityCdb(4), reply);
    ASSERT_TRUE(result.Good());
    // Only the 4 allocated bytes are transferred, though the reply buffer holds 12.
    EXPECT_EQ(result.transferred, 4u);
}

TEST_F(BufferCapacity, RefusesBlockFormAndReservedFields)
{
    // Byte 1 bit 0 is the Block bit; the other entries set reserved bits. Each must be refused as
    // an invalid field in the CDB (05/24).
    const struct {
        std::size_t byte;
        std::uint8_t value;
    } kBadFields[] = {{1, 0x01}, {1, 0x02}, {2, 0x01}, {5, 0x80}, {6, 0x01}};
    for (const auto& field : kBadFields) {
        Bytes cdb = ReadBufferCapacityCdb();
        cdb[field.byte] = field.value;
        Bytes reply(12);
        const transport::ScsiResult result = SendIn(drive_, cdb, reply);
        EXPECT_EQ(result.status, transport::ScsiStatus::CheckCondition) << "byte " << field.byte;
        EXPECT_EQ(result.sense.Key(), 0x05);
        EXPECT_EQ(result.sense.Code(), 0x24);
    }
}

}  // namespace
}  // namespace velomar::drive::test

// READ BUFFER CAPACITY every tenth WRITE, when asked for and answered.
#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "drive/recorder/BufferCapacity.h"
#include "drive/recorder/MmcDriver.h"

namespace velomar::drive::test {
namespace {

// A recorder with a buffer of `length` bytes of which `free` are empty.
ScsiResult BufferReply(const ScsiCommand& command, std::uint32_t length, std::uint32_t free)
{
    // Bytes 0-1 give 10, the bytes after them; the buffer length sits in bytes 4-7 and the free
    // bytes in 8-11, both big-endian.
    const std::array<std::uint8_t, 12> reply{0,
                                             10,
                                             0,
                                             0,
                                             static_cast<std::uint8_t>(length >> 24),
                                             static_cast<std::uint8_t>(length >> 16),
                                             static_cast<std::uint8_t>(length >> 8),
                                             static_cast<std::uint8_t>(length),
                                             static_cast<std::uint8_t>(free >> 24),
                                             static_cast<std::uint8_t>(free >> 16),
                                             static_cast<std::uint8_t>(free >> 8),
                                             static_cast<std::uint8_t>(free)};
    // Copies no more than the command's data-in buffer holds and reports that count as
    // transferred.
    const std::size_t count = std::min(command.dataIn.size(), reply.size());
    std::copy_n(reply.begin(), count, command.dataIn.begin());
    ScsiResult result;
    result.status = ScsiStatus::Good;
    result.transferred = count;
    return result;
}

// ILLEGAL REQUEST, INVALID COMMAND OPERATION CODE: a recorder without the command.
ScsiResult RefusedAsUnknown()
{
    // Fixed-format sense: response code 0x70, key 5 in byte 2, additional length 10 and ASC 0x20
    // in byte 12.
    std::array<std::uint8_t, 18> sense{};
    sense[0] = 0x70;
    sense[2] = 0x05;
    sense[7] = 10;
    sense[12] = 0x20;
    ScsiResult result;
    result.status = ScsiStatus::CheckCondition;
    result.sense = SenseData::FromDevice(sense);
    return result;
}

class BufferCapacity : public DriverFixture<MmcDriver> {};

TEST_F(BufferCapacity, TheCommandAsksForTwelveBytes)
{
    // READ BUFFER CAPACITY is opcode 5Ch with the allocation length 12 in byte 8.
    const Cdb cdb = ReadBufferCapacityCdb(kBufferCapacityLength);
    EXPECT_EQ(std::vector<std::uint8_t>(cdb.View().begin(), cdb.View().end()),
              (std::vector<std::uint8_t>{0x5C, 0, 0, 0, 0, 0, 0, 0, 12, 0}));
}

TEST_F(BufferCapacity, AnAnsweringRecorderReportsHowFullItsBufferIs)
{
    // Only READ BUFFER CAPACITY gets this reply; returning nullopt leaves every other command to
    // the bench's usual answer.
    bench_.device->AnswerWith([](const ScsiCommand& command) -> std::optional<ScsiResult> {
        return command.cdb[0] == 0x5C ? std::optional(BufferReply(command, 4 << 20, 1 << 20)) : std::nullopt;
    });
    // The third RecorderOptions flag turns the check on, as the next test shows by clearing it.
    Fill({300}, RecorderOptions{false, false, true, false, 0});
    const std::optional<BufferFill> fill = driver_.CheckBufferCapacity();
    ASSERT_TRUE(fill.has_value());
    EXPECT_EQ(fill->bufferBytes, 4u << 20);
    EXPECT_EQ(fill->freeBytes, 1u << 20);
    // (4 MiB - 1 MiB) / 4 MiB gives 75 percent full.
    EXPECT_EQ(fill->PercentFull(), 75);
}

TEST_F(BufferCapacity, NothingIsAskedUnlessTheSettingIsOn)
{
    Fill({300}, RecorderOptions{false, false, false, false, 0});
    EXPECT_FALSE(driver_.CheckBufferCapacity().has_value());
    // The empty drive log shows no command reached the drive while the setting is off.
    EXPECT_TRUE(bench_.drive->Log().empty());
}

TEST_F(BufferCapacity, ARecorderThatRefusesTheCommandIsAskedOnlyOnce)
{
    // The count sits behind a shared pointer so the copied lambda and the test read the same
    // counter.
    auto asked = std::make_shared<int>(0);
    bench_.device->AnswerWith([asked](const ScsiCommand& command) -> std::optional<ScsiResult> {
        if (command.cdb[0] != 0x5C) {
            return std::nullopt;
        }
        ++*asked;
        return RefusedAsUnknown();
    });
    Fill({300}, RecorderOptions{false, false, true, false, 0});
    EXPECT_FALSE(driver_.CheckBufferCapacity().has_value());
    EXPECT_FALSE(driver_.CheckBufferCapacity().has_value());
    // After one refusal as an unknown command the driver stops asking, so the second call sends
    // nothing.
    EXPECT_EQ(*asked, 1);
}

TEST(BufferFillPercent, StaysWithinTheBuffer)
{
    // Free space above the buffer size clamps to 0 percent, and a zero-size buffer gives 0 rather
    // than dividing by zero.
    EXPECT_EQ((BufferFill{1000, 0}.PercentFull()), 100);
    EXPECT_EQ((BufferFill{1000, 1000}.PercentFull()), 0);
    EXPECT_EQ((BufferFill{1000, 5000}.PercentFull()), 0) << "more free than the buffer holds";
    EXPECT_EQ((BufferFill{0, 0}.PercentFull()), 0);
}

}  // namespace
}  // namespace velomar::drive::test

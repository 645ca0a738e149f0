/*
 * Checks how a SCSI command is packed into an SG_IO header and how the header is read back into a
 * result. CDB length must be 1 to 16 bytes, and a read points the transfer at the caller's buffer.
 * The residue is turned into a transferred count clamped to the buffer length, and the written
 * sense length is cut to the sense buffer.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "drive/transport/SgIoExchange.h"

namespace velomar::drive::transport {
namespace {

TEST(SgIoExchange, RefusesCdbsTheKernelCannotCarry)
{
    SgIoExchange exchange;
    const std::array<std::uint8_t, 17> tooLong{};
    EXPECT_FALSE(PrepareSgIo(ScsiCommand::NoData(tooLong), exchange));
    // An empty CDB is refused just as a 17-byte one is, so cmd_len is always between 1 and 16.
    EXPECT_FALSE(PrepareSgIo(ScsiCommand::NoData({}), exchange));
    const std::array<std::uint8_t, 16> longest{0xA1};
    EXPECT_TRUE(PrepareSgIo(ScsiCommand::NoData(longest), exchange));
    EXPECT_EQ(exchange.header.cmd_len, 16);
}

TEST(SgIoExchange, ResidueBeyondTheLengthMeansNothingArrived)
{
    const std::array<std::uint8_t, 6> cdb{0x12, 0, 0, 0, 100, 0};
    std::vector<std::uint8_t> buffer(100);
    SgIoExchange exchange;
    ASSERT_TRUE(PrepareSgIo(ScsiCommand::Read(cdb, buffer), exchange));
    EXPECT_EQ(exchange.header.dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(exchange.header.dxferp, buffer.data());
    // A residue of 500 exceeds the 100-byte buffer, so nothing counts as transferred rather than
    // wrapping round.
    exchange.header.resid = 500;
    EXPECT_EQ(SgIoResult(exchange).transferred, 0u);
    // A negative residue is treated as none: 100 - 0 gives the full buffer.
    exchange.header.resid = -3;
    EXPECT_EQ(SgIoResult(exchange).transferred, 100u);
    // 100 - 64 leaves 36 bytes received.
    exchange.header.resid = 64;
    EXPECT_EQ(SgIoResult(exchange).transferred, 36u);
}

TEST(SgIoExchange, SenseLengthIsWhatTheKernelWroteCutToTheBuffer)
{
    const std::array<std::uint8_t, 6> cdb{};
    SgIoExchange exchange;
    ASSERT_TRUE(PrepareSgIo(ScsiCommand::NoData(cdb), exchange));
    exchange.header.status = 0x02;
    exchange.header.driver_status = 0x08;
    exchange.sense.fill(0x70);
    exchange.header.sb_len_wr = 8;
    EXPECT_EQ(SgIoResult(exchange).sense.length, 8u);
    // The 200 the kernel reports is cut to the buffer's capacity so the sense view never runs past
    // its storage.
    exchange.header.sb_len_wr = 200;  // more than the buffer holds
    EXPECT_EQ(SgIoResult(exchange).sense.length, SgIoExchange::kSenseBufferLength);
}

}  // namespace
}  // namespace velomar::drive::transport

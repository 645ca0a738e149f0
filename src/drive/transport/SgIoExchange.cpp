/*
 * Turns one ScsiCommand into an SG_IO header whose CDB, sense and data pointers refer to the
 * exchange and the command's own buffers, and turns the kernel's answer into a ScsiResult.
 * PrepareSgIo must succeed before the SG_IO call, and SgIoResult reads the same exchange
 * afterwards.
 */
#include "drive/transport/SgIoExchange.h"

#include <algorithm>
#include <limits>

namespace velomar::drive::transport {

namespace {

constexpr std::uint8_t kStatusCheckCondition = 0x02;
// This driver_status bit only says that sense was returned, so it is not counted as driver
// trouble.
constexpr unsigned kDriverSense = 0x08;

unsigned TimeoutMilliseconds(std::chrono::milliseconds timeout)
{
    const auto limit = std::numeric_limits<unsigned>::max();
    // Zero or a negative timeout gives 0; values above UINT_MAX are clamped, and 30 s becomes
    // 30000.
    if (timeout.count() <= 0) {
        return 0;
    }
    return static_cast<unsigned>(std::min<long long>(timeout.count(), limit));
}

void SetData(const ScsiCommand& command, sg_io_hdr& header)
{
    // The data pointer and length come from dataIn or dataOut according to the direction; None
    // sends no buffer.
    switch (command.direction) {
        case DataDirection::In:
            header.dxfer_direction = SG_DXFER_FROM_DEV;
            header.dxferp = command.dataIn.data();
            header.dxfer_len = static_cast<unsigned>(command.dataIn.size());
            return;
        case DataDirection::Out:
            header.dxfer_direction = SG_DXFER_TO_DEV;
            // The kernel only reads from a TO_DEV buffer.
            header.dxferp = const_cast<std::uint8_t*>(command.dataOut.data());
            header.dxfer_len = static_cast<unsigned>(command.dataOut.size());
            return;
        case DataDirection::None:
            break;
    }
    header.dxfer_direction = SG_DXFER_NONE;
    header.dxferp = nullptr;
    header.dxfer_len = 0;
}

std::size_t Transferred(const sg_io_hdr& header)
{
    const auto asked = static_cast<std::size_t>(header.dxfer_len);
    // resid is the part the device did not transfer: asked 23520 with resid 2352 gives 21168. A
    // resid of zero or below means all was transferred, and one larger than asked gives 0.
    if (header.resid <= 0) {
        return asked;
    }
    return asked - std::min(asked, static_cast<std::size_t>(header.resid));
}

}  // namespace

bool PrepareSgIo(const ScsiCommand& command, SgIoExchange& exchange)
{
    // A CDB that is empty or longer than 16 bytes, or data longer than the header's unsigned
    // length can carry, is refused before anything is written.
    if (command.cdb.empty() || command.cdb.size() > SgIoExchange::kMaxCdbLength ||
        command.DataLength() > std::numeric_limits<unsigned>::max()) {
        return false;
    }
    // The exchange is reset first, so no sense or CDB bytes from an earlier command remain in it.
    exchange = SgIoExchange{};
    std::copy(command.cdb.begin(), command.cdb.end(), exchange.cdb.begin());
    sg_io_hdr& header = exchange.header;
    // SG_IO requires 'S' as the interface id.
    header.interface_id = 'S';
    header.cmd_len = static_cast<unsigned char>(command.cdb.size());
    header.cmdp = exchange.cdb.data();
    header.mx_sb_len = static_cast<unsigned char>(exchange.sense.size());
    header.sbp = exchange.sense.data();
    header.timeout = TimeoutMilliseconds(command.timeout);
    SetData(command, header);
    return true;
}

ScsiResult SgIoResult(const SgIoExchange& exchange)
{
    const sg_io_hdr& header = exchange.header;
    ScsiResult result;
    result.transferred = Transferred(header);
    // The low four bits of driver_status, without the sense bit, mark trouble: 08h alone passes,
    // while 09h fails.
    const bool driverTrouble = (header.driver_status & 0x0F & ~kDriverSense) != 0;
    if (header.host_status != 0 || driverTrouble) {
        result.status = ScsiStatus::Failed;
        return result;
    }
    // Bits 0 and 7 of the status byte are masked off. 00h is Good, 02h is CHECK CONDITION, and any
    // other value, such as BUSY (08h), is a failure.
    const auto status = static_cast<std::uint8_t>(header.status & 0x7E);
    if (status == 0) {
        result.status = ScsiStatus::Good;
    } else if (status == kStatusCheckCondition) {
        result.status = ScsiStatus::CheckCondition;
        // Only the sense bytes the kernel wrote are decoded, capped at the 32-byte buffer.
        const std::size_t written = std::min<std::size_t>(header.sb_len_wr, exchange.sense.size());
        result.sense = SenseData::FromDevice(std::span(exchange.sense).first(written));
    } else {
        result.status = ScsiStatus::Failed;
    }
    return result;
}

}  // namespace velomar::drive::transport

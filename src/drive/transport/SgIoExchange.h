#pragma once
// One SG_IO request: the header the kernel reads, with the CDB and sense
// buffers it points into, and the reading of the kernel's answer.
#include <scsi/sg.h>

#include <array>
#include <cstdint>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::transport {

struct SgIoExchange {
    static constexpr std::size_t kMaxCdbLength = 16;
    static constexpr std::size_t kSenseBufferLength = 32;

    sg_io_hdr header{};
    std::array<std::uint8_t, kMaxCdbLength> cdb{};
    std::array<std::uint8_t, kSenseBufferLength> sense{};
};

// Fills the exchange for the command; false when the CDB cannot be carried
// (empty or longer than 16 bytes). The exchange must stay where it is until
// the kernel has answered: the header points into it.
bool PrepareSgIo(const ScsiCommand& command, SgIoExchange& exchange);

// The result of an answered exchange. Host and driver errors are failures;
// the transferred length honours the residue the kernel reports.
ScsiResult SgIoResult(const SgIoExchange& exchange);

}  // namespace velomar::drive::transport

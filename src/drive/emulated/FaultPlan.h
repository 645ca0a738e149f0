#pragma once
// Faults a test asks the image recorder to show.
#include <cstdint>
#include <optional>

#include "drive/emulated/Sense.h"

namespace velomar::drive::emulated {

struct WriteFault {
    std::uint64_t writeNumber = 0;  // counted from 1 over the WRITE commands since the fault was set
    SenseCode sense;
};

struct LbaFault {
    std::int32_t lba = 0;  // every WRITE that covers it fails
    SenseCode sense;
};

struct FaultPlan {
    std::optional<WriteFault> onWrite;
    std::optional<LbaFault> atLba;
    std::uint64_t writesSeen = 0;
    unsigned longWriteCommands = 0;  // commands still answered with long write in progress
    unsigned notReadyTests = 0;      // TEST UNIT READY commands still answered not ready
    unsigned refusedEjects = 0;      // ejects still refused as if another program locked the tray
    // Reading back: this sector of the disc comes back altered, and every
    // read delivers the disc's audio this many samples late (early when
    // negative), as real drives read with a constant offset.
    std::optional<std::int32_t> alteredOnReadBack;
    int readOffsetSamples = 0;
};

}  // namespace velomar::drive::emulated

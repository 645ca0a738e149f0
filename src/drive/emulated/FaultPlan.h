#pragma once
// Faults a test asks the image recorder to show.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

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

// Damaged sectors of the disc: `Always` reads differently wrong every time,
// `Flaky` is wrong on the first, third, fifth... read of a sector and right
// on the others, as a scratch the laser sometimes tracks.
enum class ReadFaultKind { Always, Flaky };

struct ReadFault {
    std::int32_t first = 0;
    std::int32_t last = 0;  // included
    ReadFaultKind kind = ReadFaultKind::Always;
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
    std::vector<ReadFault> readFaults;
    std::map<std::int32_t, std::uint64_t> readsOfFaultySectors;  // reads so far, per damaged sector
};

}  // namespace velomar::drive::emulated

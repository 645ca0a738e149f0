#pragma once
// Single ways of real recorders the image recorder can take on, one field
// each, so that a profile (or a whole drive identity) combines the ones it
// needs. The defaults are the strict drive's.
#include <cstdint>

#include "drive/emulated/WriteBuffer.h"

namespace velomar::drive::emulated {

struct DriveBehaviour {
    // The write buffer READ BUFFER CAPACITY reports.
    std::uint32_t bufferBytes = WriteBuffer::kDefaultCapacity;
    // A WRITE that does not fit the free part of the buffer is answered with
    // long write in progress (02/04/08) and not taken, as small-buffer drives
    // do when the host is faster than the laser.
    bool busyWhenBufferFull = false;
    // SYNCHRONIZE CACHE is answered good, but the burn has failed: the next
    // command reports a deferred write error (response code 71h, 03/0C/00)
    // and the disc is left with its last session open.
    bool deferredWriteError = false;
    // After SYNCHRONIZE CACHE the drive says ready at once while it still
    // writes the lead-out: READ DISC INFORMATION reads the disc incomplete
    // for this many polls.
    unsigned closingDiscReads = 0;
    // After a medium change the next command gets a unit attention
    // (06/28/00), then this many TEST UNIT READYs answer becoming ready
    // (02/04/01) while the disc spins up; 0 reports no change at all.
    unsigned spinUpTests = 0;
};

}  // namespace velomar::drive::emulated

#pragma once
// The ways of real recorders the image recorder can take on, so that a burn
// meets each refusal a real drive gives before a real drive gives it.
//
// Single behaviours, one way each on a strict drive:
//   strict         answers as a strict MMC drive with Burn-Proof does
//   no-burn-proof  reports no buffer underrun protection and refuses a
//                  MODE SELECT that asks for it (BUFE)
//   slowest-8x     refuses SET CD SPEED below 1 411 kB/s, its slowest write
//   early-sync     answers SYNCHRONIZE CACHE at once, then reports a long
//                  write in progress while it closes the disc, and refuses
//                  an eject until it is done
//   no-lead-in     READ DISC INFORMATION gives no lead-in start, and the
//                  drive reads no ATIP
//   small-buffer   a 512 KB buffer; a WRITE that does not fit it is answered
//                  with long write in progress until the laser makes room
//   deferred-error answers SYNCHRONIZE CACHE good, then reports a deferred
//                  write error and leaves the session open
//   slow-close     says ready at once after SYNCHRONIZE CACHE while the
//                  disc still reads incomplete for a few polls
//   spin-up        reports the medium change of its disc (06/28) and then
//                  becoming ready (02/04/01) while the disc spins up
//
// Personas, whole drive identities (DriveProfile.cpp says where the figures
// of each come from):
//   small-buffer-48x  512 KB buffer, writes at 8x to 48x, busy when full
//   cdtext-type0      takes a CD-Text lead-in only with data block type 0
//   cdtext-type3      takes a CD-Text lead-in only with data block type 3
//   raw-only          writes no cue sheet; takes raw block type 1 in MODE
//                     SELECT and then refuses its first WRITE
//   no-test-write     ignores the test-write bit: it always burns
//   atip-only         READ DISC INFORMATION leaves the lead-in start and the
//                     last lead-out start 00; the ATIP has them
//   c2-pointers       reports C2 error pointers in page 2Ah and sends them
//                     with READ CD, set on the bytes a read fault damaged
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drive/emulated/WriteBuffer.h"

namespace velomar::drive::emulated {

enum class DriveProfile {
    Strict,
    NoBurnProof,
    Slowest8x,
    EarlySync,
    NoLeadIn,
    SmallBuffer,
    DeferredError,
    SlowClose,
    SpinUp,
    SmallBuffer48x,
    CdTextType0,
    CdTextType3,
    RawOnly,
    NoTestWrite,
    AtipOnly,
    C2Pointers,
};

// What READ DISC INFORMATION tells of the ATIP times in bytes 16-23.
enum class DiscInfoTimes { Both, NoLeadInStart, Neither };

// Which write parameters the drive takes for a CD-Text lead-in written
// disc-at-once: data block type 0, or 3 with the lead-in start in the cue
// sheet.
enum class CdTextLeadIn { Either, Type0Only, Type3Only };

// Everything in which one drive differs from another, as far as a burn,
// an erase or a read can tell.
struct DriveTraits {
    std::string_view product = "IMAGE RECORDER";  // INQUIRY bytes 16-31
    std::string_view revision = "1.0";             // INQUIRY bytes 32-35
    bool underrunFree = true;                      // Burn-Proof
    // Page 2Ah bytes 12-13 and READ BUFFER CAPACITY.
    std::uint16_t bufferKb = WriteBuffer::kDefaultCapacity / 1024;
    std::uint16_t maximumRead = 7056;              // kB/s
    // The write speed descriptors of page 2Ah and GET PERFORMANCE, fastest
    // first, kB/s; none: the drive reports only its maximum.
    std::span<const std::uint16_t> writeSpeeds;
    std::uint16_t maximumWrite = 7056;
    std::uint16_t slowestWrite = 0;  // SET CD SPEED below it is refused
    bool earlySync = false;
    DiscInfoTimes discInfoTimes = DiscInfoTimes::Both;
    bool readsAtip = true;          // READ TOC/PMA/ATIP format 4
    bool testWrite = true;          // simulates, and says so
    bool sessionAtOnce = true;      // takes a cue sheet
    CdTextLeadIn cdTextLeadIn = CdTextLeadIn::Either;
    // A raw data block type MODE SELECT takes and the first WRITE refuses.
    std::optional<std::uint8_t> rawTypeRefusedAtWrite;
    // The waits of a real drive. A WRITE that does not fit the free part of
    // the buffer is answered with long write in progress (02/04/08) and not
    // taken, as small-buffer drives do when the host is faster than the laser.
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
    // Page 2Ah byte 5 bit 4, and READ CD's error field 01b answered.
    bool errorPointers = false;
};

// One line of `velomar-cli devices --drive-profiles`.
struct ProfileDescription {
    DriveProfile profile;
    std::string_view name;
    std::string_view plays;   // what the drive does
    std::string_view source;  // where its figures come from
};

// Nullopt for a name that is none of the profiles.
std::optional<DriveProfile> ProfileNamed(std::string_view name);
std::string_view ProfileName(DriveProfile profile);
// "strict, no-burn-proof, ...", every profile and persona.
std::string ProfileNames();
std::span<const ProfileDescription> ProfileDescriptions();
DriveTraits TraitsOf(DriveProfile profile);

}  // namespace velomar::drive::emulated

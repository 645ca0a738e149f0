/*
 * Turns a profile name into the set of traits an emulated recorder runs with. One table pairs each
 * DriveProfile with its command-line name, what it plays and where its figures come from.
 * ProfileNamed, ProfileName, ProfileNames and ProfileDescriptions all read that table, so a new
 * profile must be added there once. TraitsOf builds the matching DriveTraits by starting from the
 * default, strict drive and changing only the fields in which the profile differs.
 */
#include "drive/emulated/DriveProfile.h"

#include <algorithm>
#include <array>

namespace velomar::drive::emulated {

namespace {

// Write speeds in kB/s as MMC counts them, 1x being 176.4 kB/s: drives
// report 48x as 8467, 8x as 1411.
constexpr std::array<std::uint16_t, 6> kSpeeds48x{8467, 7056, 5645, 4234, 2822, 1411};
// At 176.4 kB/s per x, 2822 is 16x and 706 is 4x. Each list runs fastest first, as
// DriveTraits.writeSpeeds requires, so TraitsOf can take front() as the drive's maximum write
// speed.
constexpr std::array<std::uint16_t, 4> kSpeeds16x{2822, 2117, 1411, 706};
constexpr std::array<std::uint16_t, 5> kSpeeds32x{5645, 4234, 2822, 1411, 706};
constexpr std::array<std::uint16_t, 4> kSpeeds24x{4234, 2822, 1411, 706};

// Each of the 16 enumerators appears exactly once, so lookups by name or by profile find one
// entry. The declared size must match the number of entries. With fewer initializers, the
// remaining entries would be value-initialized as Strict with an empty name, and ProfileNames and
// ProfileNamed would see them.
constexpr std::array<ProfileDescription, 16> kProfiles{{
    {DriveProfile::Strict, "strict", "a strict MMC drive with Burn-Proof", "the MMC standard"},
    {DriveProfile::NoBurnProof, "no-burn-proof", "reports no Burn-Proof and refuses BUFE in MODE SELECT",
     "single behaviour"},
    {DriveProfile::Slowest8x, "slowest-8x", "refuses SET CD SPEED below 8x", "single behaviour"},
    {DriveProfile::EarlySync, "early-sync", "answers SYNCHRONIZE CACHE before it has closed the disc",
     "single behaviour"},
    {DriveProfile::NoLeadIn, "no-lead-in", "gives no lead-in start and reads no ATIP", "single behaviour"},
    {DriveProfile::SmallBuffer, "small-buffer", "a 512 KB buffer answering long write in progress when full",
     "single behaviour: libburn spc.c waits on 02/04/08"},
    {DriveProfile::DeferredError, "deferred-error", "reports a write error only after SYNCHRONIZE CACHE",
     "single behaviour: deferred sense (response code 71h) as MMC allows"},
    {DriveProfile::SlowClose, "slow-close", "says ready while the disc still reads incomplete",
     "single behaviour: libburn mmc.c polls READ DISC INFORMATION after the close"},
    {DriveProfile::SpinUp, "spin-up", "reports the disc change (06/28), then spins up (02/04/01)",
     "single behaviour: libburn spc.c spc_wait_unit_attention, cdrkit scsi_cdr.c"},
    {DriveProfile::SmallBuffer48x, "small-buffer-48x",
     "a 512 KB buffer emptied in 60 ms at 48x, busy when full; 8x to 48x",
     "persona: 512 KB buffer and 48x as reports of fast writers give them; CAV steps of 8x in page 2Ah"},
    {DriveProfile::CdTextType0, "cdtext-type0",
     "takes a CD-Text lead-in only with data block type 0; refuses type 3 in MODE SELECT",
     "persona: libburn write.c (its drives refused type 3), cdrkit drv_mmc.c sends type 0"},
    {DriveProfile::CdTextType3, "cdtext-type3",
     "takes a CD-Text lead-in only with data block type 3; refuses the first lead-in WRITE of type 0",
     "persona: cdrdao GenericMMC.cc tries type 3 first, as MMC-3 asks for a CD-Text lead-in"},
    {DriveProfile::RawOnly, "raw-only",
     "writes no cue sheet; takes raw block type 1 in MODE SELECT, refuses its first WRITE",
     "persona: cdrdao's drivers table (75 of 239 writers generic-mmc-raw, e.g. ASUS CRW-1610A), cdrdao issue 36"},
    {DriveProfile::NoTestWrite, "no-test-write", "ignores the test-write bit and always burns",
     "persona: libburn spc.c and cdrkit read page 2Ah byte 3 bit 2 to know a drive simulates"},
    {DriveProfile::AtipOnly, "atip-only", "disc information leaves the lead-in and lead-out 00; ATIP has them",
     "persona: libburn mmc.c and cdrkit fall back to READ TOC/PMA/ATIP format 4 for such drives"},
    {DriveProfile::C2Pointers, "c2-pointers",
     "reports C2 error pointers and sends them with READ CD, set where a read fault damaged the sector",
     "persona: libburn spc.c reads page 2Ah byte 5 bit 4 as C2 pointers; libburn mmc.c sets READ CD byte 9's "
     "error field"},
}};

// 512 KB: the buffer of the fast small-buffer drives, which it empties in
// about 60 ms at 48x.
constexpr std::uint16_t kSmallBufferKb = 512;
// Under slow-close, READ DISC INFORMATION reads the disc incomplete for three polls after
// SYNCHRONIZE CACHE.
constexpr unsigned kClosingDiscReads = 3;
// Under spin-up, two TEST UNIT READYs answer becoming ready after the unit attention.
constexpr unsigned kSpinUpTests = 2;

}  // namespace

// The name must match exactly, case included. With unique names the first match is the only one.
std::optional<DriveProfile> ProfileNamed(std::string_view name)
{
    const auto* found = std::find_if(kProfiles.begin(), kProfiles.end(),
                                     [&](const ProfileDescription& entry) { return entry.name == name; });
    return found == kProfiles.end() ? std::nullopt : std::optional(found->profile);
}

// A value not in the table, such as a cast integer, falls back to the first entry's name, strict,
// rather than to an empty view.
std::string_view ProfileName(DriveProfile profile)
{
    const auto* found = std::find_if(kProfiles.begin(), kProfiles.end(),
                                     [&](const ProfileDescription& entry) { return entry.profile == profile; });
    return found == kProfiles.end() ? kProfiles.front().name : found->name;
}

// Joins the names in table order with ", " between them. The separator is skipped only before the
// first name, so 16 entries give 15 separators.
std::string ProfileNames()
{
    std::string names;
    for (const ProfileDescription& entry : kProfiles) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    return names;
}

// Spans the static table itself, so the view stays valid for the program's lifetime.
std::span<const ProfileDescription> ProfileDescriptions()
{
    return kProfiles;
}

// traits begins as the default DriveTraits, which Strict returns unchanged. Each case sets only
// the fields that differ, so single behaviours keep the default product, the 7056 kB/s speeds and
// empty writeSpeeds. The trailing return covers a value outside the enumeration.
DriveTraits TraitsOf(DriveProfile profile)
{
    DriveTraits traits;
    switch (profile) {
        case DriveProfile::Strict:
            return traits;
        // The only persona that also raises maximumRead, to 8467 kB/s (48x), so reads and writes
        // report the same top speed.
        case DriveProfile::SmallBuffer48x:
            traits.product = "SMALL BUFFER 48X";
            traits.bufferKb = kSmallBufferKb;
            traits.busyWhenBufferFull = true;
            traits.writeSpeeds = kSpeeds48x;
            traits.maximumWrite = kSpeeds48x.front();
            traits.maximumRead = kSpeeds48x.front();
            return traits;
        case DriveProfile::NoBurnProof:
            traits.underrunFree = false;
            return traits;
        case DriveProfile::Slowest8x:
            // 1411 kB/s is 8x, so SET CD SPEED asking for anything slower is refused.
            traits.slowestWrite = 1411;
            return traits;
        case DriveProfile::EarlySync:
            traits.earlySync = true;
            return traits;
        case DriveProfile::NoLeadIn:
            traits.discInfoTimes = DiscInfoTimes::NoLeadInStart;
            traits.readsAtip = false;
            return traits;
        case DriveProfile::SmallBuffer:
            traits.bufferKb = kSmallBufferKb;
            traits.busyWhenBufferFull = true;
            return traits;
        case DriveProfile::DeferredError:
            traits.deferredWriteError = true;
            return traits;
        case DriveProfile::SlowClose:
            traits.closingDiscReads = kClosingDiscReads;
            return traits;
        case DriveProfile::SpinUp:
            traits.spinUpTests = kSpinUpTests;
            return traits;
        case DriveProfile::CdTextType0:
            traits.product = "CDTEXT TYPE 0";
            traits.writeSpeeds = kSpeeds32x;
            traits.maximumWrite = kSpeeds32x.front();
            traits.cdTextLeadIn = CdTextLeadIn::Type0Only;
            return traits;
        case DriveProfile::CdTextType3:
            traits.product = "CDTEXT TYPE 3";
            traits.writeSpeeds = kSpeeds24x;
            traits.maximumWrite = kSpeeds24x.front();
            traits.cdTextLeadIn = CdTextLeadIn::Type3Only;
            return traits;
        case DriveProfile::RawOnly:
            // A 16x writer of the time, Burn-Proof not yet among its ways.
            traits.product = "RAW ONLY 16X";
            traits.underrunFree = false;
            traits.writeSpeeds = kSpeeds16x;
            traits.maximumWrite = kSpeeds16x.front();
            // Without session-at-once, MODE SELECT refuses write type 2. The raw block type 1 is
            // then taken by MODE SELECT but refused by the first WRITE.
            traits.sessionAtOnce = false;
            traits.rawTypeRefusedAtWrite = 1;
            return traits;
        case DriveProfile::NoTestWrite:
            traits.product = "NO TEST WRITE";
            // Turns off the drive's report that it simulates, so a burn with the test-write bit
            // set still writes the disc.
            traits.testWrite = false;
            return traits;
        case DriveProfile::AtipOnly:
            traits.product = "ATIP ONLY";
            traits.discInfoTimes = DiscInfoTimes::Neither;
            return traits;
        case DriveProfile::C2Pointers:
            traits.product = "C2 POINTERS";
            traits.errorPointers = true;
            return traits;
    }
    return traits;
}

}  // namespace velomar::drive::emulated

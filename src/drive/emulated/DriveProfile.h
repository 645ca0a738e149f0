#pragma once
// The ways of real recorders the image recorder can take on, so that a burn
// meets each refusal a real drive gives before a real drive gives it:
//   strict         answers as a strict MMC drive with Burn-Proof does
//   no-burn-proof  reports no buffer underrun protection and refuses a
//                  MODE SELECT that asks for it (BUFE)
//   slowest-8x     refuses SET CD SPEED below 1 411 kB/s, its slowest write
//   early-sync     answers SYNCHRONIZE CACHE at once, then reports a long
//                  write in progress while it closes the disc, and refuses
//                  an eject until it is done
//   no-lead-in     READ DISC INFORMATION gives no lead-in start
//   small-buffer   a 512 KB buffer; a WRITE that does not fit it is answered
//                  with long write in progress until the laser makes room
//   deferred-error answers SYNCHRONIZE CACHE good, then reports a deferred
//                  write error and leaves the session open
//   slow-close     says ready at once after SYNCHRONIZE CACHE while the
//                  disc still reads incomplete for a few polls
//   spin-up        reports the medium change of its disc (06/28) and then
//                  becoming ready (02/04/01) while the disc spins up
#include <optional>
#include <string>
#include <string_view>

#include "drive/emulated/DriveBehaviour.h"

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
};

// Nullopt for a name that is none of the profiles.
std::optional<DriveProfile> ProfileNamed(std::string_view name);
std::string_view ProfileName(DriveProfile profile);
// "strict, no-burn-proof, slowest-8x, ...".
std::string ProfileNames();
// The single behaviours the profile stands for.
DriveBehaviour BehaviourOf(DriveProfile profile);

}  // namespace velomar::drive::emulated

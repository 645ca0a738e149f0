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
#include <optional>
#include <string>
#include <string_view>

namespace velomar::drive::emulated {

enum class DriveProfile { Strict, NoBurnProof, Slowest8x, EarlySync, NoLeadIn };

// Nullopt for a name that is none of the profiles.
std::optional<DriveProfile> ProfileNamed(std::string_view name);
std::string_view ProfileName(DriveProfile profile);
// "strict, no-burn-proof, slowest-8x, early-sync, no-lead-in".
std::string ProfileNames();

}  // namespace velomar::drive::emulated

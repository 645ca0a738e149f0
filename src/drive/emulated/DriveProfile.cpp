#include "drive/emulated/DriveProfile.h"

#include <array>
#include <utility>

namespace velomar::drive::emulated {

namespace {

constexpr std::array<std::pair<DriveProfile, std::string_view>, 9> kProfiles{{
    {DriveProfile::Strict, "strict"},
    {DriveProfile::NoBurnProof, "no-burn-proof"},
    {DriveProfile::Slowest8x, "slowest-8x"},
    {DriveProfile::EarlySync, "early-sync"},
    {DriveProfile::NoLeadIn, "no-lead-in"},
    {DriveProfile::SmallBuffer, "small-buffer"},
    {DriveProfile::DeferredError, "deferred-error"},
    {DriveProfile::SlowClose, "slow-close"},
    {DriveProfile::SpinUp, "spin-up"},
}};

// 512 KB: the buffer of the fast small-buffer drives, which it empties in
// about 60 ms at 48x.
constexpr std::uint32_t kSmallBuffer = 512 * 1024;
constexpr unsigned kClosingDiscReads = 3;
constexpr unsigned kSpinUpTests = 2;

}  // namespace

std::optional<DriveProfile> ProfileNamed(std::string_view name)
{
    for (const auto& [profile, profileName] : kProfiles) {
        if (profileName == name) {
            return profile;
        }
    }
    return std::nullopt;
}

std::string_view ProfileName(DriveProfile profile)
{
    for (const auto& [candidate, name] : kProfiles) {
        if (candidate == profile) {
            return name;
        }
    }
    return kProfiles.front().second;
}

DriveBehaviour BehaviourOf(DriveProfile profile)
{
    DriveBehaviour behaviour;
    switch (profile) {
        case DriveProfile::SmallBuffer:
            behaviour.bufferBytes = kSmallBuffer;
            behaviour.busyWhenBufferFull = true;
            break;
        case DriveProfile::DeferredError:
            behaviour.deferredWriteError = true;
            break;
        case DriveProfile::SlowClose:
            behaviour.closingDiscReads = kClosingDiscReads;
            break;
        case DriveProfile::SpinUp:
            behaviour.spinUpTests = kSpinUpTests;
            break;
        default:
            break;
    }
    return behaviour;
}

std::string ProfileNames()
{
    std::string names;
    for (const auto& entry : kProfiles) {
        names += (names.empty() ? "" : ", ") + std::string(entry.second);
    }
    return names;
}

}  // namespace velomar::drive::emulated

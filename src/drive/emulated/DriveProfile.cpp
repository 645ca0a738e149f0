#include "drive/emulated/DriveProfile.h"

#include <array>
#include <utility>

namespace velomar::drive::emulated {

namespace {

constexpr std::array<std::pair<DriveProfile, std::string_view>, 5> kProfiles{{
    {DriveProfile::Strict, "strict"},
    {DriveProfile::NoBurnProof, "no-burn-proof"},
    {DriveProfile::Slowest8x, "slowest-8x"},
    {DriveProfile::EarlySync, "early-sync"},
    {DriveProfile::NoLeadIn, "no-lead-in"},
}};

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

std::string ProfileNames()
{
    std::string names;
    for (const auto& entry : kProfiles) {
        names += (names.empty() ? "" : ", ") + std::string(entry.second);
    }
    return names;
}

}  // namespace velomar::drive::emulated

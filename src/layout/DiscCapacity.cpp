/*
 * Sums the tracks' CD bytes and turns the total into a verdict that ConfirmDiscCapacity acts on,
 * showing a stop box for Refuse and a yes/no question for AskOverBurn.
 */
#include "layout/DiscCapacity.h"

#include "app/Texts.h"

namespace velomar::layout {
namespace {

constexpr int kMessageDiscTooSmall = 213;
constexpr int kMessageOverBurn = 214;

}  // namespace

std::int64_t TotalCdBytes(std::span<const LayoutTrack* const> tracks)
{
    std::int64_t total = 0;
    for (const auto* track : tracks) {
        total += track->cdBytes;
    }
    return total;
}

std::int64_t StandardCapacity(std::int64_t discSectors)
{
    // e.g. a disc reporting 359999 sectors counts as a 74-minute disc, one reporting 360000 as an
    // 80-minute disc.
    return discSectors < kSectors80MinuteDisc ? kStandardCapacity74 : kStandardCapacity80;
}

CapacityVerdict JudgeDiscCapacity(std::int64_t totalBytes, std::int64_t discSectors)
{
    // The disc's own limit is checked first, so a total over it is refused even though it also
    // exceeds the standard capacity.
    if (totalBytes > discSectors * kCdBytesPerSector) {
        return CapacityVerdict::Refuse;
    }
    if (totalBytes > StandardCapacity(discSectors)) {
        return CapacityVerdict::AskOverBurn;
    }
    return CapacityVerdict::Go;
}

bool ConfirmDiscCapacity(std::int64_t totalBytes, std::int64_t discSectors,
                         app::MessageBoxPresenter& presenter)
{
    switch (JudgeDiscCapacity(totalBytes, discSectors)) {
        case CapacityVerdict::Refuse:
            app::LangMessageBox(presenter, kMessageDiscTooSmall,
                                {app::MessageButtons::Ok, app::MessageIcon::Stop});
            return false;
        case CapacityVerdict::AskOverBurn:
            return app::LangMessageBox(presenter, kMessageOverBurn,
                                       {app::MessageButtons::YesNo, app::MessageIcon::Question}) ==
                   app::MessageAnswer::Yes;
        case CapacityVerdict::Go:
            return true;
    }
    // Reached only for a verdict outside the three enumerators; the burn is then not allowed.
    return false;
}

}  // namespace velomar::layout

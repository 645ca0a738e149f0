/*
 * Builds the options page's choices from the settings and the recorder's abilities, and writes
 * them back to the settings. The constructor fixes the speed list and decides whether the CD-Text
 * box can be enabled. ChooseSpeed and SpeedEntry convert between a position in that list and the
 * pair of fixed index and kB/s that the choices hold. Leave stores simulate and the effective
 * CD-Text choice, and StoreForBurn stores the rest, keeping the speed within the values the
 * settings accept.
 */
#include "burn/session/BurnOptions.h"

#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::burn {
namespace {

int ValidSpeedIndex(int index)
{
    // An index outside 0 to kMaxSpeedIndex falls back to 0, the first ladder entry: -1 or 6 both
    // become 0, while 5, the maximum speed, is kept.
    return index < 0 || index > kMaxSpeedIndex ? 0 : index;
}

}  // namespace

BurnOptionsPage::BurnOptionsPage(const app::Settings& settings, CdTextAbility ability,
                                 std::span<const std::uint16_t> recorderSpeeds)
    : speeds_(SpeedChoicesFor(recorderSpeeds))
{
    const bool recorderCanWrite = ability.recorderInCdTextList || ability.forceCdText;
    cdTextEnabled_ = recorderCanWrite && !ability.rawDriver;
    // The note is set only when the recorder could write CD-Text but the raw driver prevents it,
    // so an incapable recorder shows no note.
    if (recorderCanWrite && ability.rawDriver) {
        cdTextNote_ = app::LangString(app::kTextNoCdTextInRawMode);
    }
    choices.simulate = settings.simulate != 0;
    choices.normalize = settings.normalize != 0;
    ChooseSpeed(ChosenSpeed(speeds_, settings.burnSpeed, settings.burnSpeedKb));
    // Only a recorder on the CD-Text list starts with the box checked; one that is only forced
    // gets an enabled but unchecked box.
    choices.writeCdText = cdTextEnabled_ && ability.recorderInCdTextList && settings.writeCdTextWorking != 0;
    choices.verify = settings.verifyAfterBurn != 0;
}

std::size_t BurnOptionsPage::SpeedEntry() const
{
    const auto found = std::find_if(speeds_.begin(), speeds_.end(), [&](const SpeedChoice& speed) {
        return speed.fixedIndex == choices.speedIndex && speed.kbPerSecond == choices.speedKb;
    });
    // When the held pair matches no entry in the list, the same ChosenSpeed lookup the constructor
    // uses picks the entry.
    return found == speeds_.end() ? ChosenSpeed(speeds_, choices.speedIndex, choices.speedKb)
                                  : static_cast<std::size_t>(found - speeds_.begin());
}

void BurnOptionsPage::ChooseSpeed(std::size_t entry)
{
    const SpeedChoice& speed = speeds_.at(std::min(entry, speeds_.size() - 1));
    choices.speedIndex = speed.fixedIndex;
    choices.speedKb = speed.kbPerSecond;
}

void BurnOptionsPage::Leave(app::Settings& settings) const
{
    settings.simulate = choices.simulate ? 1 : 0;
    settings.writeCdTextWorking = WritesCdText() ? 1 : 0;
}

void BurnOptionsPage::StoreForBurn(app::Settings& settings) const
{
    settings.normalize = choices.normalize ? 1 : 0;
    settings.simulate = choices.simulate ? 1 : 0;
    settings.burnSpeed = ValidSpeedIndex(choices.speedIndex);
    settings.burnSpeedKb = std::max(0, choices.speedKb);
    settings.verifyAfterBurn = choices.verify ? 1 : 0;
}

}  // namespace velomar::burn

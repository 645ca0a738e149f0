#include "burn/session/BurnOptions.h"

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::burn {
namespace {

int ValidSpeedIndex(int index)
{
    return index < 0 || index > kMaxSpeedIndex ? 0 : index;
}

}  // namespace

BurnOptionsPage::BurnOptionsPage(const app::Settings& settings, CdTextAbility ability)
{
    const bool recorderCanWrite = ability.recorderInCdTextList || ability.forceCdText;
    cdTextEnabled_ = recorderCanWrite && !ability.rawDriver;
    if (recorderCanWrite && ability.rawDriver) {
        cdTextNote_ = app::LangString(app::kTextNoCdTextInRawMode);
    }
    choices.simulate = settings.simulate != 0;
    choices.normalize = settings.normalize != 0;
    choices.speedIndex = ValidSpeedIndex(settings.burnSpeed);
    choices.writeCdText = cdTextEnabled_ && ability.recorderInCdTextList && settings.writeCdTextWorking != 0;
    choices.verify = settings.verifyAfterBurn != 0;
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
    settings.verifyAfterBurn = choices.verify ? 1 : 0;
}

}  // namespace velomar::burn

#include "burn/session/CdTextInfo.h"

#include "platform/TextUtil.h"

namespace velomar::burn {

CdTextInfo::CdTextInfo(const app::Settings& settings) : title(settings.albumTitle), artist(settings.albumArtist) {}

void CdTextInfo::Store(app::Settings& settings) const
{
    settings.albumTitle = std::string(platform::CutUtf8(title, platform::kTextFieldLimit));
    settings.albumArtist = std::string(platform::CutUtf8(artist, platform::kTextFieldLimit));
}

}  // namespace velomar::burn

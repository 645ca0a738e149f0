#pragma once
// A skin's pictures read into memory, all of them before any is shown: a
// skin with a missing key, a picture not found or a picture that cannot be
// read is refused whole, with the reason, and the window stays as it was.
#include <QPixmap>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/Skins.h"
#include "platform/AppPaths.h"

namespace velomar::ui::skins {

struct LoadedSkin {
    std::filesystem::path file;
    std::array<QPixmap, app::kSkinAreaCount> pictures;

    const QPixmap& Picture(app::SkinArea area) const { return pictures[static_cast<std::size_t>(area)]; }
};

struct SkinLoad {
    std::optional<LoadedSkin> skin;
    // The whole message for the user when the skin is refused.
    std::string refusal;
};

SkinLoad LoadSkin(const std::filesystem::path& skinFile, const platform::AppPaths& paths,
                  std::span<const app::SkinArea> order);

// The toolbar band's picture while no skin is on; null when it is missing.
QPixmap DefaultToolbarBand(const platform::AppPaths& paths);

}  // namespace velomar::ui::skins

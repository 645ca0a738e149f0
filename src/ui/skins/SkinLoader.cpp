/*
 * Loads every picture a skin names before handing any back. The skin is first resolved to one file
 * per area, then each area's file is decoded in the caller's order. The first missing or
 * unreadable picture turns the whole load into a refusal message with no skin. The default toolbar
 * band is read through the same reader.
 */
#include "ui/skins/SkinLoader.h"

#include <QFile>
#include <QImageReader>

namespace velomar::ui::skins {
namespace {

QPixmap ReadPicture(const std::filesystem::path& file)
{
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file.string())));
    // The content decides, whatever the name says.
    reader.setDecideFormatFromContent(true);
    // A failed read gives a null image and so a null pixmap, which the callers check.
    return QPixmap::fromImage(reader.read());
}

}  // namespace

SkinLoad LoadSkin(const std::filesystem::path& skinFile, const platform::AppPaths& paths,
                  std::span<const app::SkinArea> order)
{
    const auto resolved = app::ResolveSkin(skinFile, paths, order);
    if (!resolved.pictures) {
        return {std::nullopt, app::SkinRefusal(skinFile, resolved.problem)};
    }
    LoadedSkin skin{skinFile, {}};
    for (const app::SkinArea area : order) {
        const auto& file = resolved.pictures->File(area);
        auto picture = ReadPicture(file);
        if (picture.isNull()) {
            return {std::nullopt, app::SkinRefusal(skinFile, app::SkinPictureUnreadable(file))};
        }
        skin.pictures[static_cast<std::size_t>(area)] = std::move(picture);
    }
    return {std::move(skin), {}};
}

QPixmap DefaultToolbarBand(const platform::AppPaths& paths)
{
    const auto file = app::DefaultToolbarPicture(paths);
    return file ? ReadPicture(*file) : QPixmap();
}

}  // namespace velomar::ui::skins

/*
 * Builds a toolbar QIcon from PNG files in the data folder's Toolbar subfolder, adding each mode's
 * picture only when its file exists.
 */
#include "ui/ToolbarPictures.h"

#include <QFile>

namespace velomar::ui {
namespace {

// QIcon takes the "@2x" picture beside a file for high-density screens.
void AddPicture(QIcon& icon, const std::filesystem::path& file, QIcon::Mode mode)
{
    std::error_code error;
    // The error_code overload treats an unreadable path as absent instead of throwing.
    if (std::filesystem::is_regular_file(file, error)) {
        icon.addFile(QFile::decodeName(QByteArray::fromStdString(file.string())), QSize(), mode);
    }
}

}  // namespace

QIcon ToolbarIcon(const std::filesystem::path& dataFolder, std::string_view name)
{
    const auto folder = dataFolder / "Toolbar";
    const std::string base(name);
    QIcon icon;
    AddPicture(icon, folder / (base + ".png"), QIcon::Normal);
    // Without the normal picture the icon stays null and the variants are never looked for. For
    // the name "play", the files tried are play.png, play-disabled.png and play-hot.png.
    if (icon.isNull()) {
        return icon;
    }
    AddPicture(icon, folder / (base + "-disabled.png"), QIcon::Disabled);
    AddPicture(icon, folder / (base + "-hot.png"), QIcon::Active);
    return icon;
}

}  // namespace velomar::ui

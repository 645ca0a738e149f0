#include "ui/ToolbarPictures.h"

#include <QFile>
#include <QPixmap>

namespace velomar::ui {
namespace {

void AddPicture(QIcon& icon, const std::filesystem::path& file, QIcon::Mode mode)
{
    const auto name = QFile::decodeName(QByteArray::fromStdString(file.string()));
    QPixmap picture;
    if (picture.load(name)) {
        icon.addPixmap(picture, mode);
    }
}

}  // namespace

QIcon ToolbarIcon(const std::filesystem::path& dataFolder, std::string_view name)
{
    const auto folder = dataFolder / "Toolbar";
    const std::string base(name);
    QIcon icon;
    AddPicture(icon, folder / (base + ".png"), QIcon::Normal);
    if (icon.isNull()) {
        return icon;
    }
    AddPicture(icon, folder / (base + "-disabled.png"), QIcon::Disabled);
    AddPicture(icon, folder / (base + "-hot.png"), QIcon::Active);
    return icon;
}

}  // namespace velomar::ui

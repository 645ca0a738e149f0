#pragma once
// The toolbar's pictures: data/Toolbar/<name>.png for the normal look, with
// -disabled and -hot (under the pointer) variants. A picture that is not
// there leaves the button with its text alone.
#include <QIcon>

#include <filesystem>
#include <string_view>

namespace velomar::ui {

QIcon ToolbarIcon(const std::filesystem::path& dataFolder, std::string_view name);

}  // namespace velomar::ui

/*
 * Looks up window and menu labels in the current language file, keyed by section and by a title,
 * identifier or position key.
 */
#include "app/Localize.h"

#include "app/Texts.h"

#include <string>

namespace velomar::app {

std::string LocalizedCaption(std::string_view dialogSection)
{
    return LangText(dialogSection, "Title");
}

std::string LocalizedControlLabel(std::string_view dialogSection, int controlId)
{
    return LangText(dialogSection, std::to_string(controlId));
}

std::string LocalizedMenuBarEntry(int position)
{
    // Position 0 gives "item_01" and position 9 gives "item_10".
    return LangText(kMainMenuSection, FormatText("item_%02d", {std::int64_t{position} + 1}));
}

std::string LocalizedMenuCommand(std::string_view menuSection, int commandId)
{
    return LangText(menuSection, std::to_string(commandId));
}

}  // namespace velomar::app

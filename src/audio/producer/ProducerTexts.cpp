/*
 * Appends the file suffix, filled with the path, to the message's localized text.
 */
#include "audio/producer/ProducerTexts.h"

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::audio {

std::string TextNamingFile(app::TextId number, const std::filesystem::path& path)
{
    return app::LangString(number) + app::LangFormat(app::kTextFileSuffix, {path.string()});
}

}  // namespace velomar::audio

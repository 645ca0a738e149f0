/*
 * Picks the output in this order: the given file, then a non-empty VELOMAR_AUDIO_FILE, then the
 * ALSA sound card. A WAV error passes on as OpenWavFileOut gives it; a sound card failure is
 * wrapped in the localized text.
 */
#include "player/OutputChoice.h"

#include <cstdlib>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/AlsaPcm.h"
#include "player/WavFileOut.h"

namespace velomar::player {

ChosenOutput OpenOutput(const std::filesystem::path& file)
{
    std::filesystem::path target = file;
    if (target.empty()) {
        if (const char* named = std::getenv(kAudioFileVariable); named != nullptr && *named != '\0') {
            target = named;
        }
    }
    if (!target.empty()) {
        OpenedFileOut opened = OpenWavFileOut(target);
        return {std::move(opened.device), std::move(opened.error)};
    }
    platform::OpenedPcm opened = platform::OpenAlsaPcm();
    if (!opened.device) {
        return {nullptr, app::LangFormat(app::kTextNoSoundOutput, {opened.error})};
    }
    return {std::move(opened.device), {}};
}

}  // namespace velomar::player

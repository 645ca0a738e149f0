/*
 * Saves and blanks the store's audio-CD verb, and writes it back only if this object's blanking
 * write succeeded.
 */
#include "app/AutoPlayVerb.h"

namespace velomar::app {

void AutoPlayVerb::SaveAndClear()
{
    if (cleared_) {
        return;
    }
    auto verb = store_.Read(kAudioCdVerbKey);
    if (!verb) {
        return;
    }
    saved_ = std::move(*verb);
    cleared_ = store_.Write(kAudioCdVerbKey, "");
}

void AutoPlayVerb::Restore()
{
    if (!cleared_) {
        return;
    }
    if (store_.Write(kAudioCdVerbKey, saved_)) {
        cleared_ = false;
    }
}

}  // namespace velomar::app

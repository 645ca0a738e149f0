#pragma once
// While the program runs, inserting an audio CD must not start another
// player: the audio CD's default verb is remembered and cleared at start and
// put back at the end.
#include "platform/KeyValueStore.h"

#include <string>
#include <string_view>

namespace velomar::app {

inline constexpr std::string_view kAudioCdVerbKey = "AudioCD/Shell";

class AutoPlayVerb {
public:
    explicit AutoPlayVerb(platform::KeyValueStore& store) : store_(store) {}

    // Remembers the verb and clears it. Nothing happens when there is none.
    void SaveAndClear();
    // Writes the remembered verb back. Only a verb this program cleared is
    // restored, so a store that had none is never given one.
    void Restore();

    bool Cleared() const { return cleared_; }
    const std::string& Saved() const { return saved_; }

private:
    platform::KeyValueStore& store_;
    std::string saved_ = "Play";
    bool cleared_ = false;
};

}  // namespace velomar::app

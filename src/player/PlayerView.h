#pragma once
// What the player shows: the player window, or the command line's progress
// line.
#include <string>

namespace velomar::player {

class PlayerView {
public:
    virtual ~PlayerView() = default;
    virtual void ShowTitle(const std::string& text) = 0;
    virtual void ShowTime(const std::string& text) = 0;
    // The position slider: at `second` of a track whose last second is `lastSecond`.
    virtual void ShowPosition(int second, int lastSecond) = 0;
    // The timer that calls PlayerEngine::Tick every 300 ms while playing.
    virtual void RunTimer(bool running) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

}  // namespace velomar::player

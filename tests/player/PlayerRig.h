#pragma once
// The player engine over a layout, writing what the sound card would get to
// a WAV file, and the references it is compared with.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "layout/CdLayout.h"
#include "platform/AudioOut.h"
#include "platform/Messages.h"
#include "player/PlayerEngine.h"
#include "player/PlayerRows.h"
#include "player/PlayerView.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

namespace velomar::test {

class RecordingView final : public player::PlayerView {
public:
    void ShowTitle(const std::string& text) override { titles.push_back(text); }
    void ShowTime(const std::string& text) override { times.push_back(text); }
    void ShowPosition(int second, int lastSecond) override
    {
        position = second;
        last = lastSecond;
    }
    void RunTimer(bool running) override { timer = running; }
    void ShowError(const std::string& text) override { errors.push_back(text); }

    std::vector<std::string> titles;
    std::vector<std::string> times;
    std::vector<std::string> errors;
    int position = -1;
    int last = -1;
    bool timer = false;
};

struct PlayerRig {
    PlayerRig();
    ~PlayerRig();

    // Adds the file as the add worker would; the row's key.
    std::uint64_t Add(const std::filesystem::path& file);
    // Handles the player's messages until it is idle.
    void RunUntilIdle();
    // Completes the output file and returns its samples.
    std::vector<std::int16_t> Output();

    TempFolder folder;
    RecordingPresenter presenter;
    layout::CdLayout layout;
    player::LayoutPlayerRows rows{layout};
    RecordingView view;
    platform::QueueTarget window;
    std::unique_ptr<platform::AudioOut> out;
    std::unique_ptr<player::PlayerEngine> engine;
};

// Samples whose values tell their place.
std::vector<std::int16_t> NumberedSamples(std::size_t count);
// The samples of a 16-bit WAV file (its data after the 44-byte header).
std::vector<std::int16_t> WavSamples(const std::filesystem::path& file);
// What `velomar-cli convert` makes of the file.
std::vector<std::int16_t> Converted(const TempFolder& folder, const std::filesystem::path& file);
// Encodes a WAV file with lame; fails the test when lame is missing.
std::filesystem::path Mp3Of(const std::filesystem::path& wav, bool mono);
// The samples followed by silence up to the next whole second.
std::vector<std::int16_t> PaddedToSecond(std::vector<std::int16_t> samples);

}  // namespace velomar::test

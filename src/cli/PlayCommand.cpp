// velomar-cli play: plays files and playlists one track after another
// through the player's engine, on the sound card or, with --to, into a WAV
// file that holds what the sound card would get.
#include "audio/normalize/Normalization.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/NormalizeOption.h"
#include "cli/Session.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalLayout.h"
#include "cli/TerminalPresenter.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/AudioOut.h"
#include "player/OutputChoice.h"
#include "player/PlayerEngine.h"
#include "player/PlayerRows.h"
#include "player/PlayerTexts.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

struct PlayOptions {
    // Empty means the sound card.
    std::filesystem::path to;
    // Unset: heard at the gain a burn would give, by the settings.
    NormalizeChoice normalize;
    std::vector<std::filesystem::path> sources;
};

std::optional<PlayOptions> ParsePlayOptions(std::span<const std::string_view> args)
{
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--to") {
            // "--to" needs a following value and may appear once; a second "--to" fails the parse.
            if (i + 1 >= args.size() || !options.to.empty()) {
                return std::nullopt;
            }
            options.to = std::filesystem::path(args[++i]);
        } else if (const NormalizeFlag flag = TakeNormalizeFlag(args[i], options.normalize);
                   flag != NormalizeFlag::NotOurs) {
            if (flag == NormalizeFlag::Invalid) {
                return std::nullopt;
            }
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            options.sources.emplace_back(args[i]);
        }
    }
    if (options.sources.empty()) {
        return std::nullopt;
    }
    return options;
}

// One progress line per track, redrawn in place as the time goes on.
class ProgressLine final : public player::PlayerView {
public:
    explicit ProgressLine(const layout::CdLayout& cdLayout) : layout_(cdLayout) {}
    // Closing an open line keeps any later output off the progress line.
    ~ProgressLine() override { EndLine(); }

    void ShowTitle(const std::string& text) override
    {
        // The previous track's line is ended before the new title is built.
        EndLine();
        const auto row = engine != nullptr && engine->CurrentRow() ? layout_.RowOfKey(*engine->CurrentRow())
                                                                   : std::nullopt;
        // The number shown is the row plus one, so row 2 of 5 shows as 3 of 5. It is 0 while
        // engine is unset or there is no current row.
        const std::int64_t number = row ? static_cast<std::int64_t>(*row) + 1 : 0;
        title_ = app::LangFormat(app::kTextPlayingTrack,
                                 {number, static_cast<std::int64_t>(layout_.RowCount()), text});
    }
    void ShowTime(const std::string& text) override
    {
        // '\r' without '\n' redraws the same terminal line on each call.
        std::printf("\r%s  %s", title_.c_str(), text.c_str());
        std::fflush(stdout);
        lineOpen_ = true;
    }
    void ShowPosition(int, int) override {}
    void RunTimer(bool) override {}
    void ShowError(const std::string& text) override
    {
        EndLine();
        std::fprintf(stderr, "%s\n", text.c_str());
        // Play reads this flag to exit with failure after an engine error.
        failed = true;
    }

    // The engine whose rows are numbered; set once it exists.
    const player::PlayerEngine* engine = nullptr;
    bool failed = false;

private:
    void EndLine()
    {
        if (lineOpen_) {
            std::printf("\n");
            lineOpen_ = false;
        }
    }

    const layout::CdLayout& layout_;
    std::string title_;
    bool lineOpen_ = false;
};

int Play(const PlayOptions& options)
{
    auto session = StartSession();
    TerminalPresenter presenter(false);
    GatheredLayout gathered = GatherLayout(options.sources, session.settings, presenter);
    for (const auto& failure : gathered.failures) {
        std::fprintf(stderr, "%s\n", failure.c_str());
    }
    auto& cdLayout = *gathered.layout;
    // A single failed source aborts the whole play, even when other rows loaded.
    if (!gathered.failures.empty() || cdLayout.RowCount() == 0) {
        return kExitFailure;
    }
    player::ChosenOutput output = player::OpenOutput(options.to);
    if (!output.device) {
        std::fprintf(stderr, "%s\n", output.error.c_str());
        return kExitFailure;
    }
    platform::QueueTarget window;
    platform::AudioOut out(std::move(output.device), window);
    player::LayoutPlayerRows rows(cdLayout);
    ProgressLine line(cdLayout);
    player::PlayerEngine engine(rows, line, &out, window,
                                static_cast<std::uint32_t>(session.settings.mp3DecoderWatchDog));
    // The engine takes the line by reference when constructed, so the line gets its pointer back
    // only afterwards.
    line.engine = &engine;
    // The mode must be in the settings before NormalizeSettingsFrom reads them. A given on/off
    // flag then overrides enabled, and an unset one keeps the setting.
    ApplyNormalizeMode(options.normalize, session.settings);
    audio::NormalizeSettings levelling = audio::NormalizeSettingsFrom(session.settings);
    levelling.enabled = options.normalize.normalize.value_or(levelling.enabled);
    // The lambda holds its own copy, so later changes to session.settings do not reach the engine.
    engine.SetLevelling([levelling] { return levelling; });

    const TerminalInterrupt interrupt;
    // Playing starts from the first row.
    cdLayout.SelectOnly(0);
    engine.PlaySelected();
    const auto tick = std::chrono::milliseconds(player::kTimerMilliseconds);
    auto nextTick = std::chrono::steady_clock::now() + tick;
    // Each pass waits up to one tick for a message and calls Tick every kTimerMilliseconds. The
    // loop ends when playing stops or Ctrl-C arrives.
    while (engine.IsPlaying() && interrupt.Count() == 0) {
        if (auto received = window.Next(tick)) {
            engine.HandleMessage(received->message);
        }
        if (std::chrono::steady_clock::now() >= nextTick) {
            engine.Tick();
            nextTick = std::chrono::steady_clock::now() + tick;
        }
    }
    engine.Stop();
    // An interrupted --to leaves no partial file: the output is never completed.
    if (interrupt.Count() > 0 || line.failed) {
        return kExitFailure;
    }
    // Finish runs only on the success path, after the engine has stopped.
    if (const std::string error = out.Finish(); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFailure;
    }
    return kExitSuccess;
}

int RunPlay(std::span<const std::string_view> args)
{
    const auto options = ParsePlayOptions(args);
    if (!options) {
        return UsageError("usage: velomar-cli play [--to OUT.wav] " + std::string(kNormalizeUsage) +
                          " FILE|PLAYLIST...");
    }
    return Play(*options);
}

const CommandRegistration kPlay{"play", "play MP3 and WAV files or playlists, one track after another", RunPlay};

}  // namespace
}  // namespace velomar::cli

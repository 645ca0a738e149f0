/*
 * Draws progress either in place, overwriting one open line after a carriage return, or as
 * separate lines written only when the stage or the tenth changes; Finish, also run by the
 * destructor, closes an open in-place line.
 */
#include "cli/TerminalProgress.h"

#include "app/Texts.h"

#include <unistd.h>

namespace velomar::cli {
namespace {

// "12.3%" -> "1", "100.0%" -> "10": the tenth of the way a percent text has
// reached; other texts count as their own step.
std::string TenthOf(const std::string& percent)
{
    const auto dot = percent.find('.');
    // An empty text finds no dot and returns before back() is read.
    if (dot == std::string::npos || percent.back() != '%') {
        return percent;
    }
    // Drops the last digit before the dot: "12.3%" keeps "1", "7.5%" has one digit and gives "0",
    // so 0 to 9.9% share one tenth.
    return percent.substr(0, dot).size() < 2 ? "0" : percent.substr(0, dot - 1);
}

}  // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool live) : out_(out), live_(live) {}

TerminalProgress::~TerminalProgress()
{
    Finish();
}

bool TerminalProgress::IsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

std::string TerminalProgress::LineOf(const ProgressState& state)
{
    const auto seconds = static_cast<std::int64_t>(state.elapsed.count());
    std::string line = app::FormatText("%s  %s  %02d:%02d", {state.stage, state.percent, seconds / 60, seconds % 60});
    if (state.bufferFill) {
        line += app::FormatText("  buffer %d%%", {std::int64_t{*state.bufferFill}});
    }
    return line;
}

bool TerminalProgress::WorthALine(const ProgressState& state) const
{
    return state.stage != lastStage_ || TenthOf(state.percent) != lastTenth_;
}

void TerminalProgress::Show(const ProgressState& state)
{
    const std::string line = LineOf(state);
    if (live_) {
        // Spaces cover what a longer earlier line left: 30 characters followed by 27 gives 3
        // spaces.
        const std::size_t padding = lastWidth_ > line.size() ? lastWidth_ - line.size() : 0;
        std::fprintf(out_, "\r%s%*s", line.c_str(), static_cast<int>(padding), "");
        std::fflush(out_);
        lastWidth_ = line.size();
        lineOpen_ = true;
    } else if (WorthALine(state)) {
        std::fprintf(out_, "%s\n", line.c_str());
    }
    // Kept in live mode too, though only the line mode compares them.
    lastStage_ = state.stage;
    lastTenth_ = TenthOf(state.percent);
}

void TerminalProgress::Finish()
{
    if (lineOpen_) {
        std::fprintf(out_, "\n");
        lineOpen_ = false;
        lastWidth_ = 0;
    }
}

}  // namespace velomar::cli

#pragma once
// The progress line of long work: stage, percent, elapsed time and, where
// the recorder reports it, its buffer fill. On a terminal the line is
// rewritten in place; into a file or pipe a line is written whenever the
// stage changes or the percent passes another tenth, so a log stays short.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace velomar::cli {

struct ProgressState {
    std::string stage;
    std::string percent;  // as the work shows it: "12.3%", "Flushing Cache..."
    std::chrono::seconds elapsed{0};
    std::optional<int> bufferFill;  // percent full
};

class TerminalProgress {
public:
    // `live`: `out` is a terminal.
    TerminalProgress(std::FILE* out, bool live);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void Show(const ProgressState& state);
    // Ends the line, so what follows starts on a line of its own.
    void Finish();

    static bool IsTerminal(std::FILE* stream);

private:
    static std::string LineOf(const ProgressState& state);
    bool WorthALine(const ProgressState& state) const;

    std::FILE* out_;
    bool live_;
    bool lineOpen_ = false;
    std::size_t lastWidth_ = 0;
    std::string lastStage_;
    std::string lastTenth_;
};

}  // namespace velomar::cli

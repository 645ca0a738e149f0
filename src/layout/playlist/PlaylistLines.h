#pragma once
// The lines of a playlist, from memory or from a file read piece by piece, so
// that a huge or hostile file costs no more memory than its longest useful line.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velomar::layout::playlist {

// No path of this system is this long; a longer line is skipped whole.
inline constexpr std::size_t kMaxPlaylistLine = 64 * 1024;

// Receives each line without its '\n' (a '\r' before it stays); returns false
// to stop the reading.
using LineReceiver = std::function<bool(std::string_view line)>;

class LineSplitter {
public:
    explicit LineSplitter(LineReceiver receiver) : receiver_(std::move(receiver)) {}

    void Feed(std::string_view bytes);
    // The last line, when the text does not end with a line feed.
    void Finish();
    bool Stopped() const { return stopped_; }

private:
    void Deliver(std::string_view line);
    void Append(std::string_view part);

    LineReceiver receiver_;
    std::string pending_;
    bool overlong_ = false;
    bool firstLine_ = true;
    bool stopped_ = false;
};

// Every line of `text`.
void SplitLines(std::string_view text, LineReceiver receiver);

// Every line of the regular file `file`; false when it cannot be opened or
// read (a folder or a FIFO is not opened at all).
bool ReadFileLines(const std::filesystem::path& file, LineReceiver receiver);

}  // namespace velomar::layout::playlist

/*
 * Splits playlist text into lines while holding at most one line in memory. LineSplitter gathers
 * bytes into a pending line and hands each complete line to the receiver. The bytes come either
 * all at once (SplitLines) or in 64 KiB reads from a file (ReadFileLines). Feed may be called any
 * number of times, then Finish once to flush a last line that has no line feed. An overlong line
 * is dropped whole, and once the receiver returns false no further line is delivered.
 */
#include "layout/playlist/PlaylistLines.h"

#include "platform/ReadSome.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <utility>

namespace velomar::layout::playlist {
namespace {

// Editors on Windows put a byte order mark before the first line.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsRegularFile(const platform::UniqueFd& fd)
{
    struct stat status {};
    // fstat on the opened descriptor, rather than stat on the path, checks the very file that will
    // be read.
    return fd.IsOpen() && ::fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

void LineSplitter::Feed(std::string_view bytes)
{
    while (!stopped_ && !bytes.empty()) {
        const auto end = bytes.find('\n');
        if (end == std::string_view::npos) {
            Append(bytes);
            return;
        }
        Append(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
        // Append has already emptied an overlong line and ignores the rest of it, so here the line
        // is skipped whole rather than its tail being delivered.
        if (!overlong_) {
            Deliver(pending_);
        }
        pending_.clear();
        overlong_ = false;
    }
}

void LineSplitter::Finish()
{
    if (!stopped_ && !overlong_ && !pending_.empty()) {
        Deliver(pending_);
    }
    pending_.clear();
    overlong_ = false;
}

void LineSplitter::Append(std::string_view part)
{
    if (overlong_) {
        return;
    }
    // Example: 60 KiB pending plus a 5 KiB part exceeds 64 KiB, so the line is marked overlong and
    // every further part up to the next '\n' is ignored.
    if (pending_.size() + part.size() > kMaxPlaylistLine) {
        overlong_ = true;
        pending_.clear();
        return;
    }
    pending_.append(part);
}

void LineSplitter::Deliver(std::string_view line)
{
    // Only the first delivered line loses the mark; the flag is cleared whether or not the mark is
    // there.
    if (std::exchange(firstLine_, false) && line.starts_with(kUtf8ByteOrderMark)) {
        line.remove_prefix(kUtf8ByteOrderMark.size());
    }
    stopped_ = !receiver_(line);
}

void SplitLines(std::string_view text, LineReceiver receiver)
{
    LineSplitter splitter(std::move(receiver));
    splitter.Feed(text);
    splitter.Finish();
}

bool ReadFileLines(const std::filesystem::path& file, LineReceiver receiver)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!IsRegularFile(fd)) {
        return false;
    }
    LineSplitter splitter(std::move(receiver));
    std::array<char, 64 * 1024> buffer{};
    while (!splitter.Stopped()) {
        const std::optional<std::size_t> got = platform::ReadSome(fd.Get(), buffer);
        if (!got) {
            return false;
        }
        // A count of zero ends the loop as end of file. A failed read makes the whole call return
        // false, even though earlier lines were already delivered.
        if (*got == 0) {
            break;
        }
        splitter.Feed(std::string_view(buffer.data(), *got));
    }
    splitter.Finish();
    return true;
}

}  // namespace velomar::layout::playlist

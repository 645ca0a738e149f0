/*
 * Turns M3U and PLS playlists into entry lists. Each format has an entry finder that picks the
 * file name out of one line. EntryCollector resolves each name against the playlist's absolute
 * path and stops the reading at kMaxPlaylistEntries. ParseWith feeds the collector from text and
 * ReadWith from the file. The Read*File functions give nothing when the file cannot be read;
 * ReadM3u and ReadPls then show a warning and return an empty list.
 */
#include "layout/playlist/PlaylistReader.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/playlist/PlaylistEntryResolve.h"
#include "layout/playlist/PlaylistLines.h"

namespace velomar::layout::playlist {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view TrimmedLeft(std::string_view text)
{
    const auto start = text.find_first_not_of(kWhiteSpace);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view Trimmed(std::string_view text)
{
    text = TrimmedLeft(text);
    // On an all-blank line, text is already empty, find_last_not_of gives npos and npos + 1 wraps
    // to 0, so the result stays empty. Example: "  a.mp3\r" becomes "a.mp3".
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

// An M3U line names a file unless it is empty or a comment ("#EXTM3U" and
// "#EXTINF" included). Entries keep their case: file names here are case
// sensitive.
std::string_view M3uEntryOf(std::string_view line)
{
    line = Trimmed(line);
    // Blank lines and comment lines both come out as an empty view.
    return line.starts_with('#') ? std::string_view() : line;
}

// A PLS line is a "[section]" header or "key=value"; "FileN" keys name the
// files, whatever their N, and every other key is ignored.
std::string_view PlsEntryOf(std::string_view line)
{
    line = TrimmedLeft(line);
    if (line.starts_with('[')) {
        return {};
    }
    const auto equals = line.find('=');
    // The key match is case sensitive and only checks the start, so "File1=x" and "Files=x" count,
    // "file1=x" does not, and "File1 =x" still counts because the key is not trimmed.
    if (equals == std::string_view::npos || !line.substr(0, equals).starts_with("File")) {
        return {};
    }
    auto value = line.substr(equals + 1);
    // Only trailing carriage returns are removed; spaces around the value stay part of the name.
    while (value.ends_with('\r')) {
        value.remove_suffix(1);
    }
    return value;
}

using EntryFinder = std::string_view (*)(std::string_view line);

std::filesystem::path FullPath(const std::filesystem::path& file)
{
    std::error_code error;
    auto full = std::filesystem::absolute(file, error);
    // When no absolute path can be formed, the path as given is used instead.
    return error ? file : full;
}

// Receives lines, collecting the entries they resolve to up to the limit.
class EntryCollector {
public:
    // The playlist's full path is found once, not for every entry.
    EntryCollector(EntryFinder finder, const std::filesystem::path& playlist)
        : finder_(finder), playlist_(FullPath(playlist))
    {
    }

    LineReceiver Receiver()
    {
        // The lambda keeps this, so the collector must outlive the reading; ParseWith and ReadWith
        // keep it alive for the whole call.
        return [this](std::string_view line) {
            if (auto path = ResolveEntry(finder_(line), playlist_)) {
                entries_.push_back(PlaylistEntry{std::move(*path), {}, {}, true});
            }
            // Returning false once the limit is reached stops the splitter: the entry that reaches
            // the limit (the 100000th) is kept and no later line is read.
            return entries_.size() < kMaxPlaylistEntries;
        };
    }

    // Moves the entries out, so it is meant to be called once, after the reading.
    std::vector<PlaylistEntry> Take() { return std::move(entries_); }

private:
    EntryFinder finder_;
    std::filesystem::path playlist_;
    std::vector<PlaylistEntry> entries_;
};

std::vector<PlaylistEntry> ParseWith(EntryFinder finder, std::string_view text,
                                     const std::filesystem::path& playlist)
{
    EntryCollector collector(finder, playlist);
    SplitLines(text, collector.Receiver());
    return collector.Take();
}

std::optional<std::vector<PlaylistEntry>> ReadWith(EntryFinder finder, const std::filesystem::path& playlist)
{
    EntryCollector collector(finder, playlist);
    if (!ReadFileLines(playlist, collector.Receiver())) {
        return std::nullopt;
    }
    return collector.Take();
}

std::vector<PlaylistEntry> Reported(std::optional<std::vector<PlaylistEntry>> entries,
                                    const std::filesystem::path& playlist,
                                    app::MessageBoxPresenter& presenter)
{
    // The warning names the playlist's path, and the caller receives an empty list as for an empty
    // playlist.
    if (!entries) {
        presenter.Show(app::LangFormat(app::kTextCannotOpenFile, {playlist.string()}), "Velomar",
                       {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return {};
    }
    return std::move(*entries);
}

}  // namespace

std::vector<PlaylistEntry> ParseM3u(std::string_view text, const std::filesystem::path& playlist)
{
    return ParseWith(M3uEntryOf, text, playlist);
}

std::vector<PlaylistEntry> ParsePls(std::string_view text, const std::filesystem::path& playlist)
{
    return ParseWith(PlsEntryOf, text, playlist);
}

std::optional<std::vector<PlaylistEntry>> ReadM3uFile(const std::filesystem::path& playlist)
{
    return ReadWith(M3uEntryOf, playlist);
}

std::optional<std::vector<PlaylistEntry>> ReadPlsFile(const std::filesystem::path& playlist)
{
    return ReadWith(PlsEntryOf, playlist);
}

std::vector<PlaylistEntry> ReadM3u(const std::filesystem::path& playlist, app::MessageBoxPresenter& presenter)
{
    return Reported(ReadM3uFile(playlist), playlist, presenter);
}

std::vector<PlaylistEntry> ReadPls(const std::filesystem::path& playlist, app::MessageBoxPresenter& presenter)
{
    return Reported(ReadPlsFile(playlist), playlist, presenter);
}

}  // namespace velomar::layout::playlist

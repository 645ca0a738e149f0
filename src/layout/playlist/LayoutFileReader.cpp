/*
 * Reads a layout file chosen by its extension. A CUE sheet is parsed directly. An M3U or PLS
 * playlist is read, then each entry that names a sheet, whole or as "SHEET.cue#N", is replaced by
 * that sheet's rows. One refused sheet refuses the whole playlist with that sheet's message.
 */
#include "layout/playlist/LayoutFileReader.h"

#include <map>

#include "layout/playlist/CueSheetReader.h"
#include "layout/playlist/PlaylistKind.h"
#include "layout/playlist/PlaylistReader.h"

namespace velomar::layout::playlist {

namespace {

// The sheet and the track number of a "SHEET.cue#N" entry.
struct SheetTrackName {
    std::filesystem::path sheet;
    int number = 0;  // 0: every track of the sheet
};

std::optional<SheetTrackName> SheetNamed(const std::filesystem::path& entry)
{
    if (PlaylistKindOf(entry) == PlaylistKind::Cue) {
        return SheetTrackName{entry, 0};
    }
    const std::string text = entry.string();
    const std::size_t hash = text.rfind('#');
    // Refused when there is no '#', '#' is last, or more than three characters follow it.
    // "a.cue#12" passes, "a.cue#1234" does not.
    if (hash == std::string::npos || hash + 1 == text.size() || hash + 3 < text.size() - 1) {
        return std::nullopt;
    }
    const std::string digits = text.substr(hash + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::filesystem::path sheet = text.substr(0, hash);
    if (PlaylistKindOf(sheet) != PlaylistKind::Cue) {
        return std::nullopt;
    }
    // At most three digits, so stoi cannot overflow. "#0" means the whole sheet.
    return SheetTrackName{sheet, std::stoi(digits)};
}

// Puts the tracks of the sheets a playlist names in their places; each
// sheet is read once.
LayoutFileRead ExpandSheets(std::vector<PlaylistEntry> entries)
{
    // Read sheets are cached by path, so a sheet named by several entries is parsed once.
    std::map<std::filesystem::path, CueSheetRead> sheets;
    std::vector<PlaylistEntry> expanded;
    for (PlaylistEntry& entry : entries) {
        const std::optional<SheetTrackName> named = SheetNamed(entry.path);
        if (!named) {
            expanded.push_back(std::move(entry));
            continue;
        }
        auto found = sheets.find(named->sheet);
        if (found == sheets.end()) {
            found = sheets.emplace(named->sheet, ReadCueSheetFile(named->sheet)).first;
        }
        const CueSheetRead& read = found->second;
        // Rows already expanded are dropped, and entries are nothing.
        if (!read.error.empty()) {
            return {std::nullopt, read.error};
        }
        for (const PlaylistEntry& track : read.entries) {
            // A number matching no track adds nothing. Each added row takes the playlist entry's
            // checked state.
            if (named->number == 0 || track.cue->number == named->number) {
                expanded.push_back(track);
                expanded.back().checked = entry.checked;
            }
        }
    }
    return {std::move(expanded), {}};
}

}  // namespace

LayoutFileRead ReadLayoutFile(const std::filesystem::path& file)
{
    switch (PlaylistKindOf(file)) {
        case PlaylistKind::Cue: {
            CueSheetRead read = ReadCueSheetFile(file);
            if (!read.error.empty()) {
                return {std::nullopt, std::move(read.error)};
            }
            return {std::move(read.entries), {}};
        }
        case PlaylistKind::M3u:
        case PlaylistKind::Pls: {
            auto entries = PlaylistKindOf(file) == PlaylistKind::M3u ? ReadM3uFile(file) : ReadPlsFile(file);
            if (!entries) {
                // A playlist that cannot be read gives no entries and an empty error.
                return {};
            }
            return ExpandSheets(std::move(*entries));
        }
        case PlaylistKind::Unknown:
            // Any other extension gives no entries and no error.
            break;
    }
    return {};
}

// The form SheetNamed reads back, for numbers of up to three digits.
std::string SheetTrackEntry(const std::filesystem::path& sheet, int number)
{
    return sheet.string() + "#" + std::to_string(number);
}

}  // namespace velomar::layout::playlist

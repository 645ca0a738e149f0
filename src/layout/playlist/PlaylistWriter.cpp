/*
 * Writes the layout's checked tracks as M3U, PLS or a CUE sheet. WriteWith gathers the checked
 * tracks, asks a format's text maker for the whole file and writes it atomically. On success it
 * marks the layout saved under the file's name; otherwise it shows a stop message. The text makers
 * leave out tracks whose path holds a line break, and titles have their line breaks replaced with
 * spaces, so each entry stays on one line.
 */
#include "layout/playlist/PlaylistWriter.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/playlist/CueSheetWriter.h"
#include "layout/playlist/LayoutFileReader.h"
#include "layout/playlist/PlaylistKind.h"
#include "layout/TrackTexts.h"
#include "app/FileWriteText.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace velomar::layout::playlist {
namespace {

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A title is one line of the file: a tag holding a line break would start a
// line of its own, which a reader takes for an entry.
std::string OneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::vector<const LayoutTrack*> ListableTracks(std::span<const LayoutTrack* const> tracks)
{
    std::vector<const LayoutTrack*> listable;
    std::copy_if(tracks.begin(), tracks.end(), std::back_inserter(listable),
                 [](const LayoutTrack* track) { return !HasLineBreak(track->path.string()); });
    return listable;
}

// A row of a CUE sheet is named as its sheet's track, so that opening the
// playlist reads the sheet again and gives the same row.
std::string EntryOf(const LayoutTrack& track)
{
    // A CUE row is written as its sheet's track so that reading the playlist back yields the same
    // row.
    return track.cue ? SheetTrackEntry(track.cue->disc.sheet, track.cue->number) : track.path.string();
}

using TextMaker = std::function<std::string(std::span<const LayoutTrack* const>)>;

bool WriteWith(const TextMaker& makeText, CdLayout& layout, const std::filesystem::path& file,
               app::MessageBoxPresenter& presenter)
{
    const auto tracks = layout.CheckedTracks();
    // Copied into a vector so that the text maker gets one contiguous span of pointers.
    const std::vector<const LayoutTrack*> checked(tracks.begin(), tracks.end());
    const platform::FileWrite written = platform::WriteFileAtomically(file, makeText(checked));
    if (!written.Done()) {
        presenter.Show(app::FileWriteFailureText(file, written.kind, written.error), "Velomar",
                       {app::MessageButtons::Ok, app::MessageIcon::Stop});
        return false;
    }
    // The layout is marked saved only after a completed write, so a failed save leaves its name
    // and modified state as they were.
    layout.MarkSaved(file);
    return true;
}

}  // namespace

std::string M3uText(std::span<const LayoutTrack* const> tracks)
{
    std::string text = "#EXTM3U\n";
    for (const auto* track : ListableTracks(tracks)) {
        // Example: a 185-second track titled "Song" gives "#EXTINF:185, Song".
        text += app::FormatText("#EXTINF:%d, %s\n", {SecondsOf(*track), OneLine(DisplayTitle(*track))});
        text += EntryOf(*track) + "\n";
    }
    return text;
}

std::string PlsText(std::span<const LayoutTrack* const> tracks)
{
    std::string text = "[playlist]\n";
    // Counts only the listable tracks, so the File, Title and Length numbers run from 1 without
    // gaps and NumberOfEntries equals the last of them, or 0 when no track is listable.
    std::int64_t number = 0;
    for (const auto* track : ListableTracks(tracks)) {
        ++number;
        text += app::FormatText("File%d=%s\n", {number, EntryOf(*track)});
        text += app::FormatText("Title%d=%s\n", {number, OneLine(DisplayTitle(*track))});
        text += app::FormatText("Length%d=%d\n", {number, SecondsOf(*track)});
    }
    return text + app::FormatText("NumberOfEntries=%d\nVersion=2\n", {number});
}

bool WriteM3u(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter)
{
    return WriteWith(M3uText, layout, file, presenter);
}

bool WritePls(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter)
{
    return WriteWith(PlsText, layout, file, presenter);
}

bool WriteCueSheet(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter)
{
    const auto text = [&file](std::span<const LayoutTrack* const> tracks) {
        // WriteWith passes every checked track, so the CUE writer filters here like the other two
        // makers do.
        return CueSheetText(ListableTracks(tracks), file);
    };
    return WriteWith(text, layout, file, presenter);
}

bool WritePlaylist(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter)
{
    switch (PlaylistKindOf(file)) {
        case PlaylistKind::M3u:
            return WriteM3u(layout, file, presenter);
        case PlaylistKind::Pls:
            return WritePls(layout, file, presenter);
        case PlaylistKind::Cue:
            return WriteCueSheet(layout, file, presenter);
        // No file is written and no message is shown.
        case PlaylistKind::Unknown:
            return false;
    }
    return false;
}

}  // namespace velomar::layout::playlist

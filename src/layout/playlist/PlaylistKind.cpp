/*
 * Classifies a file by its extension, ignoring case, as an M3U, PLS or CUE file; any other
 * extension, or none, is Unknown.
 */
#include "layout/playlist/PlaylistKind.h"

#include "platform/TextUtil.h"

namespace velomar::layout::playlist {

PlaylistKind PlaylistKindOf(const std::filesystem::path& file)
{
    const auto extension = file.extension().string();
    if (platform::EqualsIgnoringCase(extension, ".m3u")) {
        return PlaylistKind::M3u;
    }
    if (platform::EqualsIgnoringCase(extension, ".pls")) {
        return PlaylistKind::Pls;
    }
    if (platform::EqualsIgnoringCase(extension, ".cue")) {
        return PlaylistKind::Cue;
    }
    return PlaylistKind::Unknown;
}

}  // namespace velomar::layout::playlist

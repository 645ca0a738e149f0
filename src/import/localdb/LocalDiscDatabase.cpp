/*
 * Keeps the names of discs already seen as one section per disc in a profile file. Loading reads
 * the file without a lock and fetches each key on its own. Storing builds the full list of entries
 * first, then loads the file, replaces the disc's section and saves it while holding a file lock.
 * When the database is switched off, loading returns no names and storing reports success without
 * touching the file.
 */
#include "import/localdb/LocalDiscDatabase.h"

#include "platform/FileLock.h"
#include "platform/Profile.h"

namespace velomar::import::localdb {

namespace {

constexpr std::size_t kReadBufferSize = kStoredValueLimit + 1;

std::optional<std::string> Stored(const platform::ProfileDocument& file, const std::string& section,
                                  const std::string& key)
{
    // A missing key and an empty value both come back as "", so both turn into nullopt and callers
    // cannot tell them apart.
    auto value = file.String(section, key, "", kReadBufferSize);
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

LocalDiscDatabase::LocalDiscDatabase(std::filesystem::path file, bool enabled)
    : file_(std::move(file)), enabled_(enabled)
{
}

LocalDiscDatabase LocalDiscDatabase::ForSettings(const app::Settings& settings,
                                                 const platform::AppPaths& paths)
{
    return LocalDiscDatabase(CdPlayerIniFile(paths), settings.cdPlayerIni == 1);
}

StoredDiscNames LocalDiscDatabase::LoadDiscNames(LocalDiscKey key, int trackCount) const
{
    StoredDiscNames names;
    if (!enabled_) {
        return names;
    }
    const auto file = platform::ProfileDocument::Load(file_);
    const auto section = LocalDiscSection(key);
    names.artist = Stored(file, section, "Artist");
    names.title = Stored(file, section, "Title");
    for (int row = 0; row < trackCount; ++row) {
        // Track keys are the decimal row numbers "0", "1" and so on. A row with no stored title is
        // left out of the map rather than added with an empty title.
        if (auto title = Stored(file, section, std::to_string(row))) {
            names.trackTitles.emplace(row, std::move(*title));
        }
    }
    return names;
}

bool LocalDiscDatabase::StoreDiscNames(LocalDiscKey key, const DiscNamesToStore& names) const
{
    if (!enabled_) {
        return true;
    }
    std::vector<platform::ProfileEntry> entries;
    // Artist and Title are written only as a pair: if either one is missing, neither is written.
    if (names.artist && names.title) {
        entries.push_back({"Artist", *names.artist});
        entries.push_back({"Title", *names.title});
    }
    for (const auto& track : names.tracks) {
        // The key is the track's own number, which LoadDiscNames later reads back as a 0-based
        // row.
        entries.push_back({std::to_string(track.number), track.title});
    }
    // NumTracks is the number of tracks passed in, whatever their numbers: twelve entries give
    // "12".
    entries.push_back({"NumTracks", std::to_string(names.tracks.size())});
    // Read, changed and written under the lock: another program storing
    // another disc at the same time keeps its section.
    const platform::FileLock lock(file_);
    auto file = platform::ProfileDocument::Load(file_);
    file.SetAll(LocalDiscSection(key), entries);
    return file.Save(file_);
}

std::filesystem::path CdPlayerIniFile(const platform::AppPaths& paths)
{
    return paths.programFolder / "Cdplayer.ini";
}

}  // namespace velomar::import::localdb

#pragma once
// Cdplayer.ini in the program folder: the names of the discs seen before,
// one section per disc key. Switched off by the setting CDPlayerINI = 0, when
// nothing is read or written.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "import/cddb/CddbRecords.h"
#include "import/localdb/LocalDiscKey.h"
#include "platform/AppPaths.h"

namespace velomar::import::localdb {

// Values are read up to this many bytes; an empty value counts as absent.
inline constexpr std::size_t kStoredValueLimit = 254;

struct StoredDiscNames {
    std::optional<std::string> artist;
    std::optional<std::string> title;
    std::map<int, std::string> trackTitles;  // by 0-based row
};

struct DiscNamesToStore {
    std::optional<std::string> artist;  // both set when the read had a disc title
    std::optional<std::string> title;
    std::vector<cddb::CddbTrackTitle> tracks;
};

class LocalDiscDatabase {
public:
    LocalDiscDatabase(std::filesystem::path file, bool enabled);
    static LocalDiscDatabase ForSettings(const app::Settings& settings, const platform::AppPaths& paths);

    bool Enabled() const { return enabled_; }
    const std::filesystem::path& File() const { return file_; }

    // The names stored for the disc's rows 0 to trackCount - 1; nothing when
    // switched off or when the file holds nothing for the disc.
    StoredDiscNames LoadDiscNames(LocalDiscKey key, int trackCount) const;
    // Writes the names in one atomic replacement of the file, read and
    // written again under a lock so that concurrent stores of other discs
    // are kept. True when written, or when switched off (there was nothing
    // to write).
    bool StoreDiscNames(LocalDiscKey key, const DiscNamesToStore& names) const;

private:
    std::filesystem::path file_;
    bool enabled_;
};

std::filesystem::path CdPlayerIniFile(const platform::AppPaths& paths);

}  // namespace velomar::import::localdb

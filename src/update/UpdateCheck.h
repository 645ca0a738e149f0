#pragma once
// One update check: a worker downloads the version file, keeps a copy beside
// the program and posts the verdict to the dialog: WM_UPDATE_AVAILABLE or
// WM_UPDATE_LATEST with the remote version and build, or WM_UPDATE_ERROR with
// message 323 naming the reason. Stopping ends the download at once and
// posts nothing more; the destructor stops and joins.
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Event.h"
#include "platform/Messages.h"
#include "update/VersionDownload.h"
#include "update/VersionFile.h"

namespace velomar::update {

struct UpdateCheckSettings {
    std::string site;                 // SiteAddress of the setting
    std::filesystem::path localCopy;  // "version.ini" in the program folder
    DownloadLimits limits{std::chrono::seconds(15), std::chrono::seconds(30), kLargestVersionFile, {}};
};

class UpdateCheck {
public:
    UpdateCheck(platform::MessageTarget& target, UpdateCheckSettings settings);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // Ends the download and waits for the worker; nothing is posted after.
    void Stop();
    bool Running() const { return worker_.joinable(); }
    // Set when the worker has posted its verdict (or was stopped).
    const platform::Event& Finished() const { return finished_; }

private:
    void Run();

    platform::MessageTarget& target_;
    UpdateCheckSettings settings_;
    platform::Event stop_{false};
    platform::Event finished_{false};
    std::thread worker_;
};

}  // namespace velomar::update

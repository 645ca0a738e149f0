/*
 * Resolves the program, data and user data folders from the environment, the executable's folder
 * and where Language/ exists, and keeps one result for the process behind a mutex. An explicit
 * home wins, then a writable executable folder holding Language/, then the XDG folders;
 * $VELOMAR_DATA then replaces the data folder in every case.
 */
#include "platform/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace velomar::platform {
namespace {

std::filesystem::path FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return (value != nullptr && *value != '\0') ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeFolder()
{
    auto home = FromEnvironment("HOME");
    // Without HOME the XDG fallbacks go below the system temporary folder.
    return home.empty() ? std::filesystem::temp_directory_path() : home;
}

std::filesystem::path XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    auto folder = FromEnvironment(variable);
    return folder.empty() ? HomeFolder() / fallbackBelowHome : folder;
}

bool IsWritableFolder(const std::filesystem::path& folder)
{
    return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

bool HoldsLanguages(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder / "Language", error);
}

// Language/, Skins/ and Help/ of an installed copy stand in <prefix>/share.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executableFolder)
{
    return executableFolder.parent_path() / "share" / "velomar";
}

std::filesystem::path FirstFolderWithLanguages(std::initializer_list<std::filesystem::path> candidates)
{
    for (const auto& candidate : candidates) {
        if (HoldsLanguages(candidate)) {
            return candidate;
        }
    }
    // When none holds Language/ the first candidate is used, so the list must not be empty.
    return *candidates.begin();
}

std::mutex currentMutex;
std::optional<AppPaths> current;

}  // namespace

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // An unreadable link falls back to the current folder.
    return error ? std::filesystem::current_path(error) : executable.parent_path();
}

AppPaths ResolveAppPaths(const std::optional<std::filesystem::path>& home)
{
    return ResolveAppPathsFor(home, ExecutableFolder());
}

AppPaths ResolveAppPathsFor(const std::optional<std::filesystem::path>& home,
                            const std::filesystem::path& executableFolder)
{
    // A given but empty home also hides $VELOMAR_HOME, leaving the choice to the other branches.
    const auto explicitHome = home ? *home : FromEnvironment("VELOMAR_HOME");
    AppPaths paths;
    if (!explicitHome.empty()) {
        paths.programFolder = std::filesystem::absolute(explicitHome);
        paths.userDataFolder = paths.programFolder;
        paths.dataFolder = FirstFolderWithLanguages(
            {paths.programFolder, executableFolder, InstalledDataFolder(executableFolder)});
    } else if (HoldsLanguages(executableFolder) && IsWritableFolder(executableFolder)) {
        paths.programFolder = executableFolder;
        paths.userDataFolder = executableFolder;
        paths.dataFolder = executableFolder;
    } else {
        paths.programFolder = XdgFolder("XDG_CONFIG_HOME", ".config") / "velomar";
        paths.userDataFolder = XdgFolder("XDG_DATA_HOME", ".local/share") / "velomar";
        // The installed share is preferred here: an executable in /usr/bin gives
        // /usr/share/velomar.
        paths.dataFolder = FirstFolderWithLanguages({InstalledDataFolder(executableFolder), executableFolder});
    }
    auto dataOverride = FromEnvironment("VELOMAR_DATA");
    if (!dataOverride.empty()) {
        // Taken without checking that it holds Language/.
        paths.dataFolder = dataOverride;
    }
    return paths;
}

AppPaths CurrentAppPaths()
{
    std::lock_guard lock(currentMutex);
    // The lock stays held during the first resolution, so it runs once.
    if (!current) {
        current = ResolveAppPaths();
    }
    return *current;
}

void SetCurrentAppPaths(AppPaths paths)
{
    std::lock_guard lock(currentMutex);
    current = std::move(paths);
}

}  // namespace velomar::platform

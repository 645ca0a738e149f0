/*
 * Works out the default folder for finished images from the process environment.
 * CurrentUserFolders gathers the home folder, the config folder and any XDG_MUSIC_DIR. MusicFolder
 * takes the Music folder from the environment, else from user-dirs.dirs. DefaultImageFolder
 * appends "Velomar" to that folder or, lacking one, to home. The choice works on any UserFolders
 * passed in, not only on the process's own.
 */
#include "platform/DefaultImageFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace velomar::platform {

namespace {

constexpr std::string_view kMusicKey = "XDG_MUSIC_DIR=";

std::filesystem::path HomeFolder()
{
    // An empty HOME counts as unset. The password database is asked next, and the temporary folder
    // is the last resort.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

std::string ExpandHome(std::string value, const std::filesystem::path& home)
{
    // A quoted value such as "$HOME/Music" loses its quotes first, so that the $HOME test below
    // finds the prefix at the start.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (value.starts_with("$HOME")) {
        // substr(5) keeps what follows the five characters of $HOME: with home /home/u,
        // $HOME/Music becomes /home/u/Music.
        value = home.string() + value.substr(5);
    }
    return value;
}

std::optional<std::string> MusicFromUserDirs(const std::filesystem::path& configHome)
{
    std::ifstream in(configHome / "user-dirs.dirs");
    // The first line that begins with the key wins. A missing or unreadable file yields no lines
    // and so nullopt.
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kMusicKey)) {
            return line.substr(kMusicKey.size());
        }
    }
    return std::nullopt;
}

}  // namespace

UserFolders CurrentUserFolders()
{
    UserFolders folders;
    folders.home = HomeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only a value starting with '/' is taken, so an empty or relative XDG_CONFIG_HOME falls back
    // to home/.config.
    folders.configHome =
        config != nullptr && *config == '/' ? std::filesystem::path(config) : folders.home / ".config";
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music != nullptr && *music != '\0') {
        folders.musicFromEnv = music;
    }
    return folders;
}

std::optional<std::filesystem::path> MusicFolder(const UserFolders& folders)
{
    const std::optional<std::string> named =
        folders.musicFromEnv ? folders.musicFromEnv : MusicFromUserDirs(folders.configHome);
    if (!named) {
        return std::nullopt;
    }
    const std::filesystem::path music =
        std::filesystem::path(ExpandHome(*named, folders.home)).lexically_normal();
    // A relative result is refused. The second home comparison catches a trailing slash: "$HOME/"
    // becomes /home/u/, which as a path differs from /home/u.
    if (!music.is_absolute() || music == folders.home.lexically_normal() ||
        music == (folders.home / "").lexically_normal()) {
        return std::nullopt;
    }
    return music;
}

std::filesystem::path DefaultImageFolder(const UserFolders& folders)
{
    return MusicFolder(folders).value_or(folders.home) / "Velomar";
}

std::filesystem::path DefaultImageFolder()
{
    return DefaultImageFolder(CurrentUserFolders());
}

}  // namespace velomar::platform

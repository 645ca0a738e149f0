#pragma once
// Where the program keeps its files. The program folder holds what the
// program writes (Velomar.ini, device.txt, version.ini, Cdplayer.ini); the
// data folder holds what ships with it (Language/, Skins/, Help/, the
// recorder model lists); the user data folder holds large files of the
// user's (Temp/ for imported tracks).
//
// The program folder is $VELOMAR_HOME when set (every test sets it), else the
// executable's folder when it is writable and holds Language/ (a build tree or
// a portable copy), else the XDG configuration folder.
#include <filesystem>
#include <optional>

namespace velomar::platform {

struct AppPaths {
    std::filesystem::path programFolder;
    std::filesystem::path dataFolder;
    std::filesystem::path userDataFolder;

    std::filesystem::path SettingsFile() const { return programFolder / "Velomar.ini"; }
    std::filesystem::path DeviceFile() const { return programFolder / "device.txt"; }
    std::filesystem::path LanguageFolder() const { return dataFolder / "Language"; }
    std::filesystem::path SkinFolder() const { return dataFolder / "Skins"; }
    std::filesystem::path HelpFolder() const { return dataFolder / "Help"; }
    std::filesystem::path DefaultTempFolder() const { return userDataFolder / "Temp"; }
};

// Works the folders out from the environment; home, when given (the command
// line's --home), takes the place of $VELOMAR_HOME.
AppPaths ResolveAppPaths(const std::optional<std::filesystem::path>& home = std::nullopt);
// The same for a program installed in `executableFolder`.
AppPaths ResolveAppPathsFor(const std::optional<std::filesystem::path>& home,
                            const std::filesystem::path& executableFolder);

// The process-wide folders: resolved on first use unless set before.
AppPaths CurrentAppPaths();
void SetCurrentAppPaths(AppPaths paths);

// The running executable's folder.
std::filesystem::path ExecutableFolder();

}  // namespace velomar::platform

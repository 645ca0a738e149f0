/*
 * Loads and saves the Settings struct through the key table of SettingKeys. Each key names a
 * section, a key and a member pointer, and ReadKey and WriteKey dispatch on the pointer's type.
 * Loading starts from BuiltinSettings and lets each key overwrite its field; saving writes only
 * the keys marked saved. The CD-Text choice is kept twice, and both functions keep the pair in
 * step.
 */
#include "app/Settings.h"

#include "app/SettingsKeys.h"
#include "platform/Profile.h"

#include <system_error>

namespace velomar::app {
namespace {

// Lets std::visit take one lambda for each of the three member-pointer types in SettingKey::field.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

void ReadKey(const SettingKey& key, const platform::ProfileDocument& file, const platform::AppPaths& paths,
             Settings& settings)
{
    std::visit(Overloaded{
                   [&](int Settings::*field) {
                       const int value = file.Int(key.section, key.key, key.defaultNumber);
                       // A key without a clamp keeps the file's number unchanged.
                       settings.*field = key.clamp ? key.clamp(value) : value;
                   },
                   [&](std::string Settings::*field) {
                       // The read is given one byte above the key's limit, e.g. 1024 for
                       // TextLimit::Buffer.
                       settings.*field = file.String(key.section, key.key, key.defaultText(paths),
                                                     TextLimitBytes(key.limit) + 1);
                   },
                   [&](std::filesystem::path Settings::*field) {
                       settings.*field = file.String(key.section, key.key, key.defaultText(paths),
                                                     TextLimitBytes(key.limit) + 1);
                   },
               },
               key.field);
}

void WriteKey(const SettingKey& key, const Settings& settings, platform::ProfileDocument& file)
{
    std::visit(Overloaded{
                   [&](int Settings::*field) { file.SetInt(key.section, key.key, settings.*field); },
                   [&](std::string Settings::*field) { file.Set(key.section, key.key, settings.*field); },
                   [&](std::filesystem::path Settings::*field) {
                       file.Set(key.section, key.key, (settings.*field).string());
                   },
               },
               key.field);
}

bool IsTempDirKey(const SettingKey& key)
{
    // The TempDir key is recognised by its member pointer, not by its section or name.
    const auto* field = std::get_if<std::filesystem::path Settings::*>(&key.field);
    return field != nullptr && *field == &Settings::tempDir;
}

}  // namespace

std::filesystem::path SettingsPath(const platform::AppPaths& paths)
{
    return paths.SettingsFile();
}

Settings BuiltinSettings(const platform::AppPaths& paths)
{
    Settings settings;
    // Appending an empty path leaves a trailing separator on the folder.
    settings.tempDir = paths.DefaultTempFolder() / "";
    settings.language = paths.LanguageFolder() / "lang_eng.ini";
    settings.skin = paths.SkinFolder() / "marble.ini";
    settings.helpFile = paths.HelpFolder() / "lang_eng.html";
    return settings;
}

Settings LoadSettings(const platform::AppPaths& paths)
{
    const auto file = platform::ProfileDocument::Load(SettingsPath(paths));
    Settings settings = BuiltinSettings(paths);
    for (const auto& key : SettingKeys()) {
        if (IsTempDirKey(key)) {
            // Imported tracks land here unless the user chose another folder;
            // it must exist whatever the file says.
            std::error_code ignored;
            // Errors are ignored; the key is read whether or not the folder could be made.
            std::filesystem::create_directories(paths.DefaultTempFolder(), ignored);
        }
        ReadKey(key, file, paths, settings);
    }
    // The burn dialog works on the copy, leaving the saved choice as it was read.
    settings.writeCdTextWorking = settings.writeCdText;
    return settings;
}

bool SaveSettings(Settings& settings, const platform::AppPaths& paths)
{
    // The working choice becomes the one written, so a change made in the burn dialog is saved.
    settings.writeCdText = settings.writeCdTextWorking;
    auto file = platform::ProfileDocument::Load(SettingsPath(paths));
    for (const auto& key : SettingKeys()) {
        // RetryTimes, HelpFile and UpdateSite are marked unsaved and are not written.
        if (key.saved) {
            WriteKey(key, settings, file);
        }
    }
    std::error_code ignored;
    // A failure here is ignored; the Save result reports whether the file was written.
    std::filesystem::create_directories(paths.programFolder, ignored);
    return file.Save(SettingsPath(paths));
}

}  // namespace velomar::app

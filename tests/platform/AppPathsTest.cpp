/*
 * Tests ResolveAppPaths and ResolveAppPathsFor, which choose the program folder for settings, the
 * device file and Temp, and the data folder for languages. A command-line folder beats
 * VELOMAR_HOME, and VELOMAR_DATA beats a home folder holding a Language folder. Without a home, a
 * writable program folder with languages serves as both folders. Otherwise the XDG config and data
 * folders hold user files and languages come from share/velomar beside bin.
 */
#include "platform/AppPaths.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velomar::platform {
namespace {

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
public:
    // The old value is copied into a string before anything changes, because the pointer getenv
    // returns need not survive setenv or unsetenv.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { previous_ ? setenv(name_, previous_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is stored, so the name must outlive the object, as the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(AppPaths, HomeVariableHoldsSettingsAndUserData)
{
    test::TempFolder home;
    // VELOMAR_DATA is removed so that a value from the running environment plays no part.
    ScopedVariable variable("VELOMAR_HOME", home.Path().string());
    ScopedVariable noData("VELOMAR_DATA", std::nullopt);
    const auto paths = ResolveAppPaths();
    EXPECT_EQ(paths.programFolder, home.Path());
    EXPECT_EQ(paths.SettingsFile(), home / "Velomar.ini");
    EXPECT_EQ(paths.DeviceFile(), home / "device.txt");
    EXPECT_EQ(paths.DefaultTempFolder(), home / "Temp");
}

TEST(AppPaths, CommandLineHomeWinsOverTheVariable)
{
    test::TempFolder home;
    test::TempFolder other;
    ScopedVariable variable("VELOMAR_HOME", home.Path().string());
    const auto paths = ResolveAppPaths(other.Path());
    EXPECT_EQ(paths.programFolder, other.Path());
}

TEST(AppPaths, LanguagesInTheHomeFolderAreItsOwnDataFolder)
{
    test::TempFolder home;
    test::WriteFile(home / "Language" / "lang_eng.ini", "[General]\nLanguage=English\n");
    ScopedVariable noData("VELOMAR_DATA", std::nullopt);
    // Without a data variable, the home folder's Language files make it the data folder, and
    // setting VELOMAR_DATA then takes precedence.
    EXPECT_EQ(ResolveAppPaths(home.Path()).dataFolder, home.Path());

    test::TempFolder data;
    ScopedVariable dataVariable("VELOMAR_DATA", data.Path().string());
    EXPECT_EQ(ResolveAppPaths(home.Path()).dataFolder, data.Path());
}

TEST(AppPaths, WithoutHomeAnInstalledProgramUsesTheXdgFolders)
{
    test::TempFolder user;
    test::TempFolder prefix;
    test::WriteFile(prefix / "share/velomar/Language/lang_eng.ini", "[General]\nLanguage=English\n");
    ScopedVariable noHome("VELOMAR_HOME", std::nullopt);
    ScopedVariable noData("VELOMAR_DATA", std::nullopt);
    ScopedVariable config("XDG_CONFIG_HOME", (user / "config").string());
    ScopedVariable data("XDG_DATA_HOME", (user / "data").string());

    // The program folder passed is prefix/bin, which has no Language folder of its own, so the
    // languages come from prefix/share/velomar.
    const auto paths = ResolveAppPathsFor(std::nullopt, prefix / "bin");
    EXPECT_EQ(paths.programFolder, user / "config" / "velomar");
    EXPECT_EQ(paths.DefaultTempFolder(), user / "data" / "velomar" / "Temp");
    EXPECT_EQ(paths.LanguageFolder(), prefix / "share/velomar/Language");
}

TEST(AppPaths, AWritableFolderWithLanguagesIsAPortableCopy)
{
    test::TempFolder portable;
    test::WriteFile(portable / "Language" / "lang_eng.ini", "[General]\nLanguage=English\n");
    ScopedVariable noHome("VELOMAR_HOME", std::nullopt);
    ScopedVariable noData("VELOMAR_DATA", std::nullopt);
    // The program runs from portable, which holds languages, so settings, data and Temp all sit
    // inside it.
    const auto paths = ResolveAppPathsFor(std::nullopt, portable.Path());
    EXPECT_EQ(paths.programFolder, portable.Path());
    EXPECT_EQ(paths.dataFolder, portable.Path());
    EXPECT_EQ(paths.DefaultTempFolder(), portable / "Temp");
}

}  // namespace
}  // namespace velomar::platform

/*
 * Checks the folder DefaultImageFolder picks from user folders built inside a temporary folder.
 * Each case may write user-dirs.dirs under the config home and may set the music folder from the
 * environment. The result must be the expected path below home. A usable XDG_MUSIC_DIR line gives
 * its folder plus Velomar. No file, no music line, a music line naming home itself or a relative
 * path all fall back to home/Velomar.
 */
#include <gtest/gtest.h>

#include "platform/DefaultImageFolder.h"
#include "support/TempFolder.h"

namespace velomar::platform {
namespace {

using velomar::test::TempFolder;
using velomar::test::WriteFile;

struct FolderCase {
    const char* name;
    const char* userDirs;  // nullptr: no user-dirs.dirs
    const char* musicEnv;  // nullptr: not set
    const char* expected;  // below the home folder
};

class ImageFolderDefault : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ImageFolderDefault, IsVelomarInTheMusicFolderElseInHome)
{
    const FolderCase& c = GetParam();
    TempFolder temp;
    UserFolders folders{temp / "home", temp / "config", std::nullopt};
    if (c.userDirs != nullptr) {
        WriteFile(folders.configHome / "user-dirs.dirs", c.userDirs);
    }
    if (c.musicEnv != nullptr) {
        // The environment value is made absolute under home, so EnvironmentFirst expects
        // home/Tunes/Velomar even though the file names Musik.
        folders.musicFromEnv = (folders.home / c.musicEnv).string();
    }
    EXPECT_EQ(DefaultImageFolder(folders), folders.home / c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ImageFolderDefault,
    ::testing::Values(
        FolderCase{"Named", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
                   nullptr, "Musik/Velomar"},
        FolderCase{"NoFile", nullptr, nullptr, "Velomar"},
        FolderCase{"NoMusicLine", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", nullptr, "Velomar"},
        FolderCase{"MusicIsHome", "XDG_MUSIC_DIR=\"$HOME/\"\n", nullptr, "Velomar"},
        FolderCase{"Relative", "XDG_MUSIC_DIR=\"Music\"\n", nullptr, "Velomar"},
        FolderCase{"EnvironmentFirst", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "Tunes", "Tunes/Velomar"}),
    [](const ::testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velomar::platform

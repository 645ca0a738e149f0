// Skins without pixels: which skins the menu offers, the pictures a skin
// names, found without regard to case, and the first key or picture missing
// named in the order the skin is applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Skins.h"
#include "support/TempFolder.h"

namespace velomar::app {
namespace {

using velomar::test::TempFolder;
using velomar::test::WriteFile;

// Points the program, data and user folders all at the source tree's data folder, so the shipped
// skins and pictures are what gets searched.
platform::AppPaths Shipped()
{
    const std::filesystem::path data = std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data";
    return platform::AppPaths{data, data, data};
}

TEST(SkinsTest, TheShippedSkinsAreOfferedAndEveryPictureOfThemIsFound)
{
    const auto paths = Shipped();
    const auto skins = FindSkins(paths);
    // Exactly two shipped skins, Marble and then Slate, with command identifiers counting up from
    // kFirstSkinCommand.
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].name, "Marble");
    EXPECT_EQ(skins[0].commandId, kFirstSkinCommand);
    EXPECT_EQ(skins[0].file, paths.SkinFolder() / "marble.ini") << "the default the settings name";
    EXPECT_EQ(skins[1].name, "Slate");
    EXPECT_EQ(skins[1].commandId, kFirstSkinCommand + 1);
    for (const auto& skin : skins) {
        for (const auto order :
             {std::span<const SkinArea>(kSavedSkinOrder), std::span<const SkinArea>(kChosenSkinOrder)}) {
            // Each skin must resolve in both the saved order and the chosen order, and every
            // picture it resolves to must be an existing file.
            const auto resolved = ResolveSkin(skin.file, paths, order);
            ASSERT_TRUE(resolved.pictures) << skin.name << ": " << resolved.problem;
            for (const auto& picture : resolved.pictures->files) {
                EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;
            }
        }
    }
    ASSERT_TRUE(DefaultToolbarPicture(paths));
    EXPECT_EQ(DefaultToolbarPicture(paths)->filename(), "ToolbarDefault.bmp");
}

class SkinFolderTest : public ::testing::Test {
protected:
    // All three folders sit at the temporary root, so the skin folder is derived from it.
    SkinFolderTest() : paths_{home_.Path(), home_.Path(), home_.Path()} {}

    std::filesystem::path Skin(const std::string& name, const std::string& text)
    {
        const auto file = paths_.SkinFolder() / name;
        WriteFile(file, text);
        return file;
    }

    TempFolder home_;
    platform::AppPaths paths_;
};

TEST_F(SkinFolderTest, OnlySkinsWithANameAreOfferedInTheOrderOfTheirFiles)
{
    // Of these five files only a.INI and b.ini are offered: an upper-case extension still counts,
    // an empty Name or no Name drops c.ini and d.ini, and e.txt is not a skin file. They come out
    // sorted by file name, First before Second, with identifiers 59000 and 59001.
    Skin("b.ini", "[General]\nName=Second\n");
    Skin("a.INI", "[General]\nName=First\n");
    Skin("c.ini", "[General]\nName=\n");
    Skin("d.ini", "[Background]\nMain_Window=x.bmp\n");
    Skin("e.txt", "[General]\nName=Not a skin\n");
    const auto skins = FindSkins(paths_);
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].name, "First");
    EXPECT_EQ(skins[0].commandId, 59000);
    EXPECT_EQ(skins[1].name, "Second");
    EXPECT_EQ(skins[1].commandId, 59001);
}

TEST_F(SkinFolderTest, PicturesAreFoundWithoutRegardToCaseAndNeverOutsideTheFolder)
{
    WriteFile(paths_.SkinFolder() / "Deep" / "wood" / "Grain.bmp", "x");
    WriteFile(home_ / "outside.bmp", "x");
    // Backslashes and forward slashes both separate folders, and every part of the path matches
    // regardless of case.
    EXPECT_EQ(FindIgnoringCase(paths_.SkinFolder(), "deep\\WOOD\\grain.BMP"),
              paths_.SkinFolder() / "Deep" / "wood" / "Grain.bmp");
    EXPECT_EQ(FindIgnoringCase(paths_.SkinFolder(), "Deep/wood/Grain.bmp"),
              paths_.SkinFolder() / "Deep" / "wood" / "Grain.bmp");
    // Fails because grain.bmp sits one folder deeper, under wood.
    EXPECT_FALSE(FindIgnoringCase(paths_.SkinFolder(), "deep\\grain.bmp"));
    // A parent step, an absolute path outside the folder and an empty name all find nothing, even
    // where a file exists.
    EXPECT_FALSE(FindIgnoringCase(paths_.SkinFolder(), "..\\outside.bmp"));
    EXPECT_FALSE(FindIgnoringCase(paths_.SkinFolder(), (home_ / "outside.bmp").string()));
    EXPECT_FALSE(FindIgnoringCase(paths_.SkinFolder(), ""));
}

// One broken background section, with the problem expected when it is resolved in the saved order
// and in the chosen order.
struct BrokenSkin {
    const char* name;
    const char* background;
    const char* savedProblem;
    const char* chosenProblem;
};

TEST_F(SkinFolderTest, TheFirstMissingKeyOrPictureInTheOrderOfApplyingIsNamed)
{
    // Every picture the cases name exists except gone.bmp, so each refusal comes from a missing
    // key or from that one missing picture.
    for (const char* picture : {"w.bmp", "l.bmp", "t.bmp", "f.bmp"}) {
        WriteFile(paths_.SkinFolder() / picture, "x");
    }
    // The second case tells the orders apart: with both Track_List and TOOLBAR missing, the saved
    // order reaches TOOLBAR first and the chosen order reaches Track_List first. An empty TOOLBAR
    // counts as missing.
    const BrokenSkin cases[] = {
        {"no folder tree", "Main_Window=w.bmp\nTrack_List=l.bmp\nTOOLBAR=t.bmp\n",
         "the key Folder_Tree of the section Background is missing or empty",
         "the key Folder_Tree of the section Background is missing or empty"},
        {"list and toolbar missing", "Main_Window=w.bmp\nFolder_Tree=f.bmp\n",
         "the key TOOLBAR of the section Background is missing or empty",
         "the key Track_List of the section Background is missing or empty"},
        {"empty toolbar", "Main_Window=w.bmp\nTrack_List=l.bmp\nTOOLBAR=\nFolder_Tree=f.bmp\n",
         "the key TOOLBAR of the section Background is missing or empty",
         "the key TOOLBAR of the section Background is missing or empty"},
        {"picture not there", "Main_Window=w.bmp\nTrack_List=gone.bmp\nTOOLBAR=t.bmp\nFolder_Tree=f.bmp\n",
         "the picture gone.bmp cannot be found", "the picture gone.bmp cannot be found"},
    };
    for (const auto& broken : cases) {
        // The same file name is written each time, so each case overwrites the last.
        const auto file =
            Skin("broken.ini", std::string("[General]\nName=Broken\n[Background]\n") + broken.background);
        const auto saved = ResolveSkin(file, paths_, kSavedSkinOrder);
        const auto chosen = ResolveSkin(file, paths_, kChosenSkinOrder);
        EXPECT_FALSE(saved.pictures) << broken.name;
        EXPECT_FALSE(chosen.pictures) << broken.name;
        EXPECT_EQ(saved.problem, broken.savedProblem) << broken.name;
        EXPECT_EQ(chosen.problem, broken.chosenProblem) << broken.name;
    }
    // No General section or Name is needed to resolve a skin, and W.BMP finds w.bmp through the
    // case-blind lookup.
    const auto whole = Skin(
        "whole.ini", "[Background]\nMain_Window=W.BMP\nTrack_List=l.bmp\nTOOLBAR=t.bmp\nFolder_Tree=f.bmp\n");
    const auto resolved = ResolveSkin(whole, paths_, kChosenSkinOrder);
    ASSERT_TRUE(resolved.pictures) << resolved.problem;
    EXPECT_EQ(resolved.pictures->File(SkinArea::MainWindow), paths_.SkinFolder() / "w.bmp");
    EXPECT_EQ(resolved.pictures->File(SkinArea::FolderTree), paths_.SkinFolder() / "f.bmp");
    // The refusal names the skin by its file name alone, then appends the problem.
    EXPECT_EQ(SkinRefusal(whole, "the picture gone.bmp cannot be found"),
              "The skin whole.ini cannot be used, so the window stays as it was: the picture gone.bmp cannot "
              "be found");
}

}  // namespace
}  // namespace velomar::app

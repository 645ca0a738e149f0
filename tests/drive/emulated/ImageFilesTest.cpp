#include <gtest/gtest.h>

#include "drive/emulated/ImageFiles.h"
#include "support/TempFolder.h"

namespace velomar::drive::emulated {
namespace {

using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

std::string CueFor(const std::string& base)
{
    return "FILE \"" + base + ".bin\" BINARY\n";
}

TEST(ImageFiles, AnyFileOfTheNameTakenMovesTheImageToTheNextNumber)
{
    TempFolder temp;
    WriteFile(temp / "Disc.cue", "someone else's cue");
    WriteFile(temp / "Disc (2).cdt", "someone else's CD-Text");
    std::string error;
    auto files = ImageFiles::Create(temp.Path(), false, error);
    ASSERT_TRUE(files) << error;
    const std::uint8_t audio[] = {1, 2, 3, 4};
    ASSERT_TRUE(files->AppendAudio(audio));
    const auto image = files->Commit("Disc", CueFor, {9, 9}, error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->bin, temp / "Disc (3).bin");
    EXPECT_EQ(ReadFile(image->cue), "FILE \"Disc (3).bin\" BINARY\n");
    EXPECT_EQ(ReadFile(image->bin), std::string("\x01\x02\x03\x04"));
    EXPECT_EQ(ReadFile(temp / "Disc.cue"), "someone else's cue");
    EXPECT_EQ(ReadFile(temp / "Disc (2).cdt"), "someone else's CD-Text");
    EXPECT_FALSE(std::filesystem::exists(temp / "Disc (2).bin")) << "a half-claimed name is given back";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 5u) << "two old files and three new ones, no temporaries";
}

TEST(ImageFiles, UnwritableFolderIsReportedByName)
{
    TempFolder temp;
    WriteFile(temp / "file", "x");
    std::string error;
    EXPECT_FALSE(ImageFiles::Create(temp / "file" / "images", false, error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

}  // namespace
}  // namespace velomar::drive::emulated

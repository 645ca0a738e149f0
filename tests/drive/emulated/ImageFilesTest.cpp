/*
 * Tests for ImageFiles, which appends audio into temporary files in a folder and, on Commit, gives
 * them final .bin, .cdt and .cue names from a base. The base is taken as "Base", then "Base (2)"
 * and so on, skipping any base for which a file of one of those names exists, and other files stay
 * untouched. Create also clears what an ended process left behind in the folder. When writing
 * fails, the error names the folder and the system's reason.
 */
#include <gtest/gtest.h>

#include "drive/emulated/ImageFiles.h"
#include "support/FileSizeLimit.h"
#include "support/EndedProcess.h"
#include "support/TempFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace velomar::drive::emulated {
namespace {

using velomar::test::EndedProcess;

using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

// Commit calls this with the base it settled on, so the sheet names the final bin, for example
// "Disc (3).bin".
std::string CueFor(const std::string& base)
{
    return "FILE \"" + base + ".bin\" BINARY\n";
}

// Disc.cue blocks "Disc" and Disc (2).cdt blocks "Disc (2)", so the image becomes "Disc (3)".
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

// What a burn killed while naming its files leaves: temporary files, some
// of them already linked to their final names. The CUE sheet comes last, so
// an image whose sheet has no name yet is taken back whole; one whose sheet
// was named is complete, and only its temporary names go.
TEST(ImageFiles, WhatAKilledBurnLeftIsClearedByTheNextBurnInTheFolder)
{
    TempFolder temp;
    // Temporary names are ".velomar-image-", a process number and a counter, with the extension
    // and ".part". Using an ended process's number marks these files as left behind.
    const std::string killed = ".velomar-image-" + std::to_string(EndedProcess()) + "-1";
    const std::string finished = ".velomar-image-" + std::to_string(EndedProcess()) + "-2";
    for (const auto& [stem, base] : {std::pair{killed, std::string("Half")}, std::pair{finished, std::string("Whole")}}) {
        for (const char* extension : {".bin", ".cdt", ".cue"}) {
            WriteFile(temp / (stem + extension + ".part"), extension);
        }
        std::filesystem::create_hard_link(temp / (stem + ".bin.part"), temp / (base + ".bin"));
        std::filesystem::create_hard_link(temp / (stem + ".cdt.part"), temp / (base + ".cdt"));
    }
    std::filesystem::create_hard_link(temp / (finished + ".cue.part"), temp / "Whole.cue");
    WriteFile(temp / "Other.bin", "someone else's");

    std::string error;
    auto files = ImageFiles::Create(temp.Path(), false, error);
    ASSERT_TRUE(files) << error;
    files.reset();

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Other.bin", "Whole.bin", "Whole.cdt", "Whole.cue"}));
    // Whole.cue still reads ".cue", the content it shares through its hard link with the removed
    // temporary.
    EXPECT_EQ(ReadFile(temp / "Whole.cue"), ".cue");
}

// 100 sectors of 2352 bytes is 235200, well past the 100000-byte limit, so an append fails
// partway. The text then comes from FailureText. If every append went through, it comes from
// Commit instead.
TEST(ImageFiles, AFullDiskIsNamedWithTheSystemsReason)
{
    TempFolder temp;
    std::string error;
    auto files = ImageFiles::Create(temp.Path(), false, error);
    ASSERT_TRUE(files) << error;
    const std::vector<std::uint8_t> sector(2352, 7);
    {
        velomar::test::FileSizeLimit limit(100'000);
        bool appended = true;
        for (int i = 0; i < 100 && appended; ++i) {
            appended = files->AppendAudio(sector);
        }
        const auto image = appended ? files->Commit("Disc", CueFor, {}, error) : std::nullopt;
        EXPECT_FALSE(image.has_value());
        if (!appended) {
            error = files->FailureText();
        }
    }
    EXPECT_EQ(error, "The disc image cannot be written to " + temp.Path().string() + ": File too large.");
}

}  // namespace
}  // namespace velomar::drive::emulated

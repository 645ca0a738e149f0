// velomar-cli tag: prints the six fields of an MP3 file's tag and writes the
// ones given through the same core as the property sheet.
#include "support/Id3v2Tag.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::test {
namespace {

// Builds the tag command line with the temporary folder as --home; args go in unquoted for the
// shell to split, so callers quote file paths themselves.
std::string Tag(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " tag " + args;
}

// Silent 128 kbit/s frames behind a tag.
std::filesystem::path MakeMp3(const TempFolder& folder, const std::string& name)
{
    // The four header bytes replace the start of a zeroed 417-byte frame, and 40 copies of that
    // frame follow the tag.
    std::string frame(417, '\0');
    frame.replace(0, 4, "\xFF\xFB\x90\x64");
    // Album, year and comment are absent, so they print empty; the genre "(17)" prints as Rock.
    std::string bytes = Id3v2Tag({{"TIT2", "Old Title"}, {"TPE1", "Old Artist"}, {"TCON", "(17)"}});
    for (int i = 0; i < 40; ++i) {
        bytes += frame;
    }
    const auto file = folder / name;
    WriteFile(file, bytes);
    return file;
}

TEST(TagCommandTest, PrintsTheSixFields)
{
    TempFolder home;
    const auto file = MakeMp3(home, "song.mp3");
    const auto result = RunProgram(Tag(home, ShellQuoted(file.string())));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "Title:   Old Title\nArtist:  Old Artist\nAlbum:   \nYear:    \nGenre:   Rock\nComment: \n");
}

TEST(TagCommandTest, WritesTheFieldsGivenAndKeepsTheOthers)
{
    TempFolder home;
    const auto file = MakeMp3(home, "song.mp3");
    // The quoted comment holds a real newline, and --genre '' clears the genre.
    const auto written =
        RunProgram(Tag(home, ShellQuoted(file.string()) +
                                 " --title 'New Title' --year 2002 --comment 'Two\nlines' --genre ''"));
    EXPECT_EQ(written.exitCode, 0);
    // The second comment line is indented nine spaces, the width of "Comment: ", so it lines up
    // under the value.
    EXPECT_EQ(written.output,
              "Title:   New Title\nArtist:  Old Artist\nAlbum:   \nYear:    2002\nGenre:   \n"
              "Comment: Two\n         lines\n");
    // A plain read must print the same, which shows the values reached the file.
    const auto read = RunProgram(Tag(home, ShellQuoted(file.string())));
    EXPECT_EQ(read.output, written.output);
}

TEST(TagCommandTest, RefusalsSayWhy)
{
    TempFolder home;
    const auto locked = MakeMp3(home, "locked.mp3");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    // Kept to prove the refused write left the file untouched.
    const auto bytes = ReadFile(locked);
    const auto refused = RunProgram(Tag(home, ShellQuoted(locked.string()) + " --title New"), true);
    EXPECT_EQ(refused.exitCode, 1);
    // rfind at position 0 matches only at the start, so the output must begin with the text
    // app::LangString gives for the write error.
    EXPECT_EQ(refused.output.rfind(app::LangString(app::kTextTagWriteError), 0), 0U) << refused.output;
    EXPECT_NE(refused.output.find("locked.mp3"), std::string::npos);
    EXPECT_EQ(ReadFile(locked), bytes);

    const auto missing = RunProgram(Tag(home, ShellQuoted((home / "missing.mp3").string())), true);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("missing.mp3"), std::string::npos);

    // A .wav file of 100 zero bytes is refused with exit code 1.
    WriteFile(home / "tone.wav", std::string(100, '\0'));
    EXPECT_EQ(RunProgram(Tag(home, ShellQuoted((home / "tone.wav").string()))).exitCode, 1);
    // Command-line errors, such as a missing value or an unknown option, give exit code 2; the
    // file errors above give 1.
    EXPECT_EQ(RunProgram(Tag(home, ShellQuoted(locked.string()) + " --title")).exitCode, 2);
    EXPECT_EQ(RunProgram(Tag(home, ShellQuoted(locked.string()) + " --rating 5")).exitCode, 2);
}

}  // namespace
}  // namespace velomar::test

// velomar-cli info on playlists: every entry in the playlist's order, probed
// as the add worker probes it, and the reason for each that cannot be added.
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// Only builds the command text; every call gives the test's own home with --home.
std::string Cli(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " " + args;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// True when part occurs anywhere in text.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A folder of sources: two usable WAV files, a text file, and a name that
// names nothing.
class InfoPlaylist : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each playlist resolves against the same fresh
    // files.
    InfoPlaylist()
    {
        WriteFile(home / "music" / "ten seconds.wav", SilentWav(44100, 2, 16, 44100 * 4 * 10));
        // 22050 * 2 * 10 is the size of ten seconds of 16-bit mono sound at 22050 Hz.
        WriteFile(home / "music" / "mono.wav", SilentWav(22050, 1, 16, 22050 * 2 * 10));
        WriteFile(home / "music" / "notes.txt", "text");
    }

    std::string Music(const std::string& name) const { return (home / "music" / name).string(); }

    TempFolder home;
};

// One playlist format: its test name, the file name to write it under, and its text.
struct PlaylistCase {
    const char* name;
    const char* fileName;
    // The playlist's text naming, in this order: "ten seconds.wav" relative to
    // the playlist, a missing file, a web address (skipped), the text file,
    // and mono.wav with its full path (MUSIC stands for the folder).
    const char* text;
};

class InfoPlaylistFormats : public InfoPlaylist, public ::testing::WithParamInterface<PlaylistCase> {};

// The text with every `placeholder` replaced by `value`.
std::string Substituted(std::string text, const std::string& placeholder, const std::string& value)
{
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // replaced again.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

TEST_P(InfoPlaylistFormats, JsonListsEveryEntryInOrderWithItsProbeOrReason)
{
    // The playlist sits beside the music, so its relative names resolve inside the music folder.
    const auto playlist = home / "music" / GetParam().fileName;
    WriteFile(playlist, Substituted(GetParam().text, "MUSIC", (home / "music").string()));

    const auto result = RunProgram(Cli(home, "info --json " + ShellQuoted(playlist.string())));
    // Exit code 1 says at least one entry cannot be added; here the missing file and the text file
    // cannot.
    EXPECT_EQ(result.exitCode, 1) << "two entries cannot be added\n" << result.output;
    const auto lines = Lines(result.output);
    // One header line plus four entries. The playlist names five, but the web address is skipped
    // and not counted, so the PLS's NumberOfEntries=5 does not set the count.
    ASSERT_EQ(lines.size(), 5u) << result.output;

    EXPECT_TRUE(Has(lines[0], "\"playlist\": \"" + playlist.string() + "\"")) << lines[0];
    EXPECT_TRUE(Has(lines[0], "\"entries\": 4")) << lines[0];

    EXPECT_TRUE(Has(lines[1], "\"path\": \"" + Music("ten seconds.wav") + "\"")) << lines[1];
    EXPECT_TRUE(Has(lines[1], "\"entry\": 1")) << lines[1];
    EXPECT_TRUE(Has(lines[1], "\"cdBytes\": 1940400")) << lines[1];
    EXPECT_TRUE(Has(lines[1], "\"stereo\": true")) << lines[1];

    EXPECT_TRUE(Has(lines[2], "\"entry\": 2")) << lines[2];
    EXPECT_TRUE(Has(lines[2], "\"error\": \"Can't open file " + Music("missing.mp3") + ".\"")) << lines[2];
    // An entry that cannot be added carries an error and no probe figures.
    EXPECT_FALSE(Has(lines[2], "\"cdBytes\"")) << lines[2];

    EXPECT_TRUE(Has(lines[3], "\"entry\": 3")) << lines[3];
    EXPECT_TRUE(Has(lines[3], "\"error\": \"File format of file " + Music("notes.txt") + " is not supported.\""))
        << lines[3];

    EXPECT_TRUE(Has(lines[4], "\"entry\": 4")) << lines[4];
    EXPECT_TRUE(Has(lines[4], "\"path\": \"" + Music("mono.wav") + "\"")) << lines[4];
    EXPECT_TRUE(Has(lines[4], "\"sampleRate\": 22050")) << lines[4];
}

// The PLS file name has an upper-case extension, so the format must be recognised regardless of
// case.
INSTANTIATE_TEST_SUITE_P(
    Formats, InfoPlaylistFormats,
    ::testing::Values(
        PlaylistCase{"m3u", "layout.m3u",
                     "#EXTM3U\n#EXTINF:10,ten seconds\nten seconds.wav\nmissing.mp3\n"
                     "http://radio.example/stream.mp3\nnotes.txt\nMUSIC/mono.wav\n"},
        PlaylistCase{"pls", "layout.PLS",
                     "[playlist]\nFile1=ten seconds.wav\nTitle1=ten seconds\nFile2=missing.mp3\n"
                     "File3=http://radio.example/stream.mp3\nFile4=notes.txt\nFile5=MUSIC/mono.wav\n"
                     "NumberOfEntries=5\nVersion=2\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(InfoPlaylist, TextShowsEachReasonInItsPlaceAmongTheEntries)
{
    const auto playlist = home / "music" / "layout.m3u";
    WriteFile(playlist, "missing.mp3\nten seconds.wav\n");
    const auto single = Music("mono.wav");

    // The single file comes before the playlist on the command line, and the output must keep that
    // order.
    const auto result =
        RunProgram(Cli(home, "info " + ShellQuoted(single) + " " + ShellQuoted(playlist.string())), true);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const auto& out = result.output;
    const auto file = out.find(single + "\n  Title:       mono");
    const auto header = out.find(playlist.string() + ": playlist of 2 entries");
    const auto first = out.find("  1. " + Music("missing.mp3") + "\n    Not added:   Can't open file " +
                                Music("missing.mp3") + ".");
    const auto second = out.find("  2. " + Music("ten seconds.wav") + "\n    Title:       ten seconds");
    ASSERT_NE(file, std::string::npos) << out;
    ASSERT_NE(header, std::string::npos) << out;
    ASSERT_NE(first, std::string::npos) << out;
    ASSERT_NE(second, std::string::npos) << out;
    // Each found position must come after the previous one. That proves the file is printed before
    // the playlist's header, and each reason is printed in its entry's place.
    EXPECT_LT(file, header);
    EXPECT_LT(header, first);
    EXPECT_LT(first, second);
}

struct WholePlaylistCase {
    const char* name;
    // With nullptr, no file is written, so the path names nothing.
    const char* playlistText;  // nullptr: the playlist does not exist
    int exitCode;
    const char* printed;  // PLAYLIST stands for the playlist's path
};

class InfoWholePlaylist : public InfoPlaylist, public ::testing::WithParamInterface<WholePlaylistCase> {};

TEST_P(InfoWholePlaylist, ExitCodeTellsWhetherEveryEntryCanBeAdded)
{
    const auto playlist = home / "music" / "layout.m3u";
    if (GetParam().playlistText != nullptr) {
        WriteFile(playlist, GetParam().playlistText);
    }
    const auto result = RunProgram(Cli(home, "info " + ShellQuoted(playlist.string())), true);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    // PLAYLIST is replaced at every occurrence, so the missing case expects the path twice in one
    // line.
    EXPECT_TRUE(Has(result.output, Substituted(GetParam().printed, "PLAYLIST", playlist.string()))) << result.output;
}

// An empty playlist still exits 0, since no entry fails. Only an unreadable playlist exits 1.
INSTANTIATE_TEST_SUITE_P(
    Playlists, InfoWholePlaylist,
    ::testing::Values(WholePlaylistCase{"AllUsable", "ten seconds.wav\nmono.wav\n", 0, "PLAYLIST: playlist of 2 entries"},
                      WholePlaylistCase{"Empty", "#EXTM3U\n", 0, "PLAYLIST: playlist of 0 entries"},
                      WholePlaylistCase{"Missing", nullptr, 1, "PLAYLIST: Can't open file PLAYLIST."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace velomar::test

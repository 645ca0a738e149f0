// Playlists we write, read back by an independent parser: Python's own
// line handling for M3U and its INI parser for PLS.
#include "LayoutTestSupport.h"
#include "layout/PlaylistWriter.h"
#include "layout/TrackTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velomar::layout {
namespace {

using test::MakeTrack;

// For an M3U, the reader splits the file on newlines and requires the header line, then pairs each
// EXTINF's seconds and title with the next nonblank line. For a PLS, it uses a strict INI parser,
// requires version 2 and reads as many entries as NumberOfEntries gives. Either way it prints one
// UTF-8 line per entry: path, title and seconds, separated by tabs.
constexpr const char* kReaderScript = R"(import configparser, sys
path = sys.argv[1]
out = []
if path.endswith(".m3u"):
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    assert lines[0] == "#EXTM3U", lines[0]
    info = None
    for line in lines[1:]:
        if line.startswith("#EXTINF:"):
            seconds, title = line[len("#EXTINF:"):].split(",", 1)
            info = (title.lstrip(" "), int(seconds))
        elif line:
            out.append((line, info[0], info[1]))
            info = None
else:
    parser = configparser.RawConfigParser(strict=True)
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    section = parser["playlist"]
    assert section["Version"] == "2"
    for n in range(1, int(section["NumberOfEntries"]) + 1):
        out.append((section["File%d" % n], section["Title%d" % n], int(section["Length%d" % n])))
sys.stdout.buffer.write("".join("%s\t%s\t%d\n" % entry for entry in out).encode("utf-8"))
)";

// Any nonzero status, a missing interpreter included, makes the test skip rather than fail.
bool HavePython()
{
    return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

std::string RunPython(const std::filesystem::path& script, const std::filesystem::path& playlist)
{
    // Both paths are wrapped in single quotes so that spaces in the folder path reach the script
    // as one argument.
    const std::string command = "python3 '" + script.string() + "' '" + playlist.string() + "'";
    // pclose runs when the pipe leaves scope. If popen fails, the loop never runs and the empty
    // output fails the comparison.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        output += buffer;
    }
    return output;
}

TEST(PlaylistPeerTest, PythonReadsTheSameEntriesFromOurPlaylists)
{
    if (!HavePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    velomar::test::TempFolder folder;
    test::ScriptedPresenter presenter;
    CdLayout layout(presenter, nullptr);
    // The tracks cover awkward input for both formats: an empty title and artist, equals and
    // percent signs, brackets, a semicolon in a path, an unchecked track, a comma in a title,
    // non-ASCII letters and a hash at the start of a file name.
    layout.InsertTrack(
        MakeTrack({.title = "", .artist = "", .seconds = 11, .path = "/home/me/CD Rips/01 Intro.wav"}));
    layout.InsertTrack(MakeTrack({.title = "Song = 100%",
                                  .artist = "The [Band]",
                                  .seconds = 245,
                                  .path = "/music/b/02 song;x=1.mp3"}));
    layout.InsertTrack(MakeTrack({.title = "Hidden", .artist = "X", .seconds = 9, .checked = false}));
    layout.InsertTrack(MakeTrack(
        {.title = "Café, noir", .artist = "", .seconds = 3600 * 2, .path = "/music/ü/#3 Café.mp3"}));
    std::string expected;
    // Only checked tracks are listed, with titles and seconds from the same helpers, so the
    // unchecked "Hidden" row must not appear in either file.
    for (const auto* track : layout.CheckedTracks()) {
        expected += track->path.string() + "\t" + DisplayTitle(*track) + "\t" +
                    std::to_string(SecondsOf(*track)) + "\n";
    }
    const auto script = folder / "read_playlist.py";
    velomar::test::WriteFile(script, kReaderScript);

    // The same layout is written in each format, and both files must give the reader identical
    // entries.
    for (const char* name : {"peer.m3u", "peer.pls"}) {
        ASSERT_TRUE(WritePlaylist(layout, folder / name, presenter)) << name;
        EXPECT_EQ(RunPython(script, folder / name), expected) << name;
    }
}

}  // namespace
}  // namespace velomar::layout

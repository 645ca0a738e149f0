// Playlists we write, read back by an independent parser: Python's own
// line handling for M3U and its INI parser for PLS.
#include "layout/LayoutTestSupport.h"
#include "layout/playlist/PlaylistWriter.h"
#include "layout/TrackTexts.h"
#include "support/TempFolder.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velomar::layout::playlist {
namespace {

using test::MakeTrack;

// Prints each playlist's entries as "path, tab, title, tab, seconds" lines,
// each playlist followed by a line "--".
constexpr const char* kReaderScript = R"(import configparser, sys
def read(path):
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
  return "".join("%s\t%s\t%d\n" % entry for entry in out) + "--\n"
sys.stdout.buffer.write("".join(read(path) for path in sys.argv[1:]).encode("utf-8"))
)";

// Holds the result of one script run: everything it printed to standard output, and its exit code,
// which stays -1 if the pipe could not be opened or the process did not exit normally.
struct PythonRun {
    std::string output;
    int exitStatus = -1;
};

// Runs the script with python3 through the shell, with each playlist as one argument, and throws
// away standard error. It appends each fgets piece, so lines longer than the buffer still arrive
// whole.
PythonRun RunPython(const std::filesystem::path& script, const std::vector<std::filesystem::path>& playlists)
{
    // Single quotes keep paths with spaces, such as those of the temp folder, as one argument
    // each.
    std::string command = "python3 '" + script.string() + "'";
    for (const auto& playlist : playlists) {
        command += " '" + playlist.string() + "'";
    }
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>/dev/null").c_str(), "r"), ::pclose);
    if (!pipe) {
        return {};
    }
    PythonRun run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) {
        run.output += buffer;
    }
    // The pipe is released before pclose, so the unique_ptr's deleter does not close it a second
    // time. WEXITSTATUS then gives the shell's code for the command.
    const int status = ::pclose(pipe.release());
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(PlaylistPeerTest, PythonReadsTheSameEntriesFromOurPlaylists)
{
    velomar::test::TempFolder folder;
    test::ScriptedPresenter presenter;
    // The layout gets four tracks. The unchecked one must not appear in either playlist.
    CdLayout layout(presenter, nullptr);
    // The titles, artists and paths hold characters that the two readers could split on: an empty
    // title, =, %, brackets, a semicolon, a comma after which the title continues, # and non-ASCII
    // letters.
    layout.InsertTrack(
        MakeTrack({.title = "", .artist = "", .seconds = 11, .path = "/home/me/CD Rips/01 Intro.wav"}));
    layout.InsertTrack(MakeTrack({.title = "Song = 100%",
                                  .artist = "The [Band]",
                                  .seconds = 245,
                                  .path = "/music/b/02 song;x=1.mp3"}));
    layout.InsertTrack(MakeTrack({.title = "Hidden", .artist = "X", .seconds = 9, .checked = false}));
    layout.InsertTrack(MakeTrack(
        {.title = "Café, noir", .artist = "", .seconds = 3600 * 2, .path = "/music/ü/#3 Café.mp3"}));
    // The expected text is built from the checked tracks with DisplayTitle and SecondsOf, one
    // path, tab, title, tab, seconds line each. The test therefore compares what Python reads with
    // the track data rather than with fixed text.
    std::string expected;
    for (const auto* track : layout.CheckedTracks()) {
        expected += track->path.string() + "\t" + DisplayTitle(*track) + "\t" +
                    std::to_string(SecondsOf(*track)) + "\n";
    }
    const auto script = folder / "read_playlist.py";
    velomar::test::WriteFile(script, kReaderScript);

    const std::vector<std::filesystem::path> playlists{folder / "peer.m3u", folder / "peer.pls"};
    // WritePlaylist picks M3U or PLS from each file's extension.
    for (const auto& playlist : playlists) {
        ASSERT_TRUE(WritePlaylist(layout, playlist, presenter)) << playlist;
    }

    const auto run = RunPython(script, playlists);

    // Exit status 127 is the shell's code for a command it cannot find. This gives a missing
    // interpreter its own failure instead of a bare mismatch.
    if (run.exitStatus == 127) {
        FAIL() << "python3 is not installed (scripts/install-deps.sh installs it)";
    }
    EXPECT_EQ(run.exitStatus, 0);
    // The script reads its arguments in order, so the M3U entries come first and the PLS entries
    // second, each followed by --.
    EXPECT_EQ(run.output, expected + "--\n" + expected + "--\n");
}

}  // namespace
}  // namespace velomar::layout::playlist

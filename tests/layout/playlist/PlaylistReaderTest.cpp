/*
 * Tests the M3U and PLS readers. ParseM3u takes each line that is neither empty nor a comment as
 * an entry, and ParsePls takes the values of File keys in the order they stand. Both resolve
 * entries against the playlist's folder, skip web addresses and stop at kMaxPlaylistEntries.
 * ReadM3u and ReadPls must give the same entries as parsing the file's text, and a file they
 * cannot open gives one warning and no entries.
 */
#include "layout/LayoutTestSupport.h"
#include "layout/playlist/PlaylistLines.h"
#include "layout/playlist/PlaylistReader.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar::layout::playlist {
namespace {

// Relative entries resolve to /lists, as the case kept and PLS cases show.
const std::filesystem::path kPlaylist = "/lists/mix.m3u";

// Reduces entries to path strings so the expectations stay short.
std::vector<std::string> Paths(const std::vector<PlaylistEntry>& entries)
{
    std::vector<std::string> paths;
    for (const auto& entry : entries) {
        paths.push_back(entry.path.string());
    }
    return paths;
}

using Paths_ = std::vector<std::string>;

TEST(ParseM3uTest, LinesNameFilesUnlessEmptyOrComments)
{
    struct Case {
        const char* name;
        std::string text;
        Paths_ paths;
    };
    // Blanks and a trailing CR are trimmed, and a # after leading blanks still makes a comment.
    // The NUL case passes an explicit length of 16 so the NUL byte survives: that line is dropped
    // and the next one is still read.
    const Case cases[] = {
        {"plain", "/a.mp3\n/b.mp3\n", {"/a.mp3", "/b.mp3"}},
        {"extended", "#EXTM3U\n#EXTINF:12, A - B\n/a.mp3\n", {"/a.mp3"}},
        {"white space", "  \t/a b.mp3 \r\n\n   \n\t#EXTINF:1,x\n", {"/a b.mp3"}},
        {"last line without line feed", "/a.mp3\n/b.mp3", {"/a.mp3", "/b.mp3"}},
        {"case kept", "Music/Song.MP3\n", {"/lists/Music/Song.MP3"}},
        {"byte order mark", "\xEF\xBB\xBF#EXTM3U\n/a.mp3\n", {"/a.mp3"}},
        {"web addresses skipped", "http://x/y.mp3\nftp://x/y.mp3\n/a.mp3\n", {"/a.mp3"}},
        {"NUL inside a line", std::string("/a\0b.mp3\n/c.mp3\n", 16), {"/c.mp3"}},
        {"only line feeds", "\n\n\n", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paths(ParseM3u(c.text, kPlaylist)), c.paths) << c.name;
    }
}

TEST(ParseM3uTest, EntriesGoToTheQueueCheckedWithoutTexts)
{
    // A bare M3U line gives an entry whose two texts are empty and whose flag is true.
    const auto entries = ParseM3u("/a.mp3\n", kPlaylist);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0], (PlaylistEntry{"/a.mp3", "", "", true}));
}

TEST(ParseM3uTest, LongLinesAreNeitherCutNorSplit)
{
    // longPath is 3005 characters and is kept whole. tooLong is kMaxPlaylistLine + 1 characters
    // counting its slash and is dropped rather than cut or split, and the line after it is still
    // read.
    const std::string longPath = "/" + std::string(3000, 'x') + ".mp3";
    const std::string tooLong = "/" + std::string(kMaxPlaylistLine, 'y');
    EXPECT_EQ(Paths(ParseM3u(longPath + "\n" + tooLong + "\n/b.mp3\n", kPlaylist)),
              (Paths_{longPath, "/b.mp3"}));
}

TEST(ParsePlsTest, FileKeysNameFilesInTheOrderTheyStand)
{
    struct Case {
        const char* name;
        std::string text;
        Paths_ paths;
    };
    // No [playlist] header is needed. A key counts when it begins with File in that case: FileX is
    // taken, while file1 and Title1 are not. A value is split at its first =, so File1==/x gives
    // the relative =/x, and an empty value gives no entry.
    const Case cases[] = {
        {"ours", "[playlist]\nFile1=/a.mp3\nTitle1=A\nLength1=3\nNumberOfEntries=1\nVersion=2\n", {"/a.mp3"}},
        {"file order, not numbers",
         "[playlist]\nFile2=/second.mp3\nFile1=/first.mp3\n",
         {"/second.mp3", "/first.mp3"}},
        {"CR before line feed", "[playlist]\r\nFile1=/a.mp3\r\nFile2=b.mp3\r\n", {"/a.mp3", "/lists/b.mp3"}},
        {"value keeps its case and blanks", "File1=Sub Dir/Song .MP3\n", {"/lists/Sub Dir/Song .MP3"}},
        {"indented lines", "  [playlist]\n\t File1=/a.mp3\n", {"/a.mp3"}},
        {"other keys ignored", "Title1=/no.mp3\nfile1=/no.mp3\nLength1=/no\nFileX=/yes.mp3\n", {"/yes.mp3"}},
        {"empty key and lines of equals", "=/no.mp3\n=\n====\nFile1==/x\n", {"/lists/=/x"}},
        {"line without equals", "File1 /a.mp3\nFile2=/b.mp3\n", {"/b.mp3"}},
        {"empty value", "File1=\nFile2=\r\n", {}},
        {"web addresses skipped", "File1=http://x/a.mp3\nFile2=/b.mp3\n", {"/b.mp3"}},
        {"no line feed at the end", "File1=/a.mp3", {"/a.mp3"}},
        {"unterminated header", "[playlist\nFile1=/a.mp3\n", {"/a.mp3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paths(ParsePls(c.text, kPlaylist)), c.paths) << c.name;
    }
}

TEST(ParsePlaylistTest, PlaylistsOfAnotherProgramReadInOrder)
{
    const std::filesystem::path playlist = "/home/me/Playlists/party.m3u";
    // Shows another program's M3U: CRLF lines, relative paths with backslashes, a stream address
    // and a percent-encoded file URL. The stream is skipped, and %20 and %26 decode to a space and
    // &.
    const std::string m3u =
        "#EXTM3U\r\n"
        "#EXTINF:215,Artist One - First Song\r\n"
        "..\\Music\\Artist One\\01 First Song.mp3\r\n"
        "#EXTINF:187,Artist Two - Second\r\n"
        "Local\\02 Second.mp3\r\n"
        "#EXTINF:-1,Radio\r\n"
        "http://radio.example:8000/live\r\n"
        "#EXTINF:200,Third\r\n"
        "file:///home/me/Music/03%20Third%20%26%20More.mp3\r\n"
        "/home/me/Music/04 Fourth.wav\r\n";
    EXPECT_EQ(Paths(ParseM3u(m3u, playlist)),
              (Paths_{"/home/me/Playlists/../Music/Artist One/01 First Song.mp3",
                      "/home/me/Playlists/Local/02 Second.mp3", "/home/me/Music/03 Third & More.mp3",
                      "/home/me/Music/04 Fourth.wav"}));

    // The drive-letter entry comes back unchanged, as in ResolveEntry, while the backslashed
    // relative entry joins the playlist folder with slashes.
    const std::string pls =
        "[playlist]\r\n"
        "NumberOfEntries=3\r\n"
        "File1=C:\\Music\\01.mp3\r\n"
        "Title1=One\r\n"
        "Length1=215\r\n"
        "File2=..\\Music\\02.mp3\r\n"
        "Title2=Two\r\n"
        "Length2=-1\r\n"
        "File3=file:///home/me/Music/03.mp3\r\n"
        "Version=2\r\n";
    EXPECT_EQ(Paths(ParsePls(pls, playlist)),
              (Paths_{"C:\\Music\\01.mp3", "/home/me/Playlists/../Music/02.mp3", "/home/me/Music/03.mp3"}));
}

TEST(ParsePlaylistTest, EntriesStopAtTheLimit)
{
    std::string text;
    // Writes ten more lines than kMaxPlaylistEntries, and only the first kMaxPlaylistEntries are
    // kept.
    for (std::size_t i = 0; i < kMaxPlaylistEntries + 10; ++i) {
        text += "/a.mp3\n";
    }
    EXPECT_EQ(ParseM3u(text, kPlaylist).size(), kMaxPlaylistEntries);
}

class PlaylistFileTest : public ::testing::Test {
protected:
    velomar::test::TempFolder folder_;
    test::ScriptedPresenter presenter_;
};

TEST_F(PlaylistFileTest, FilesReadLikeTheirText)
{
    // The 100000-character comment line and the missing final line feed check that reading a file
    // agrees with ParseM3u on the same text.
    const std::string text = "#EXTM3U\n" + std::string(100000, '#') + "\nsong.mp3\n/b.mp3";
    velomar::test::WriteFile(folder_ / "x.m3u", text);
    velomar::test::WriteFile(folder_ / "x.pls", "[playlist]\nFile1=song.mp3\n");

    EXPECT_EQ(ReadM3u(folder_ / "x.m3u", presenter_), ParseM3u(text, folder_ / "x.m3u"));
    EXPECT_EQ(Paths(ReadM3u(folder_ / "x.m3u", presenter_)),
              (Paths_{(folder_ / "song.mp3").string(), "/b.mp3"}));
    EXPECT_EQ(Paths(ReadPls(folder_ / "x.pls", presenter_)), (Paths_{(folder_ / "song.mp3").string()}));
    // No message is shown when the files read fine.
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(PlaylistFileTest, UnreadablePlaylistsAreReportedAndGiveNothing)
{
    // The FIFO has no writer, so this test would hang if the reader waited on opening it.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.m3u").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ / "folder.pls");
    struct Case {
        std::filesystem::path file;
        bool pls;
    };
    for (const auto& c : {Case{folder_ / "missing.m3u", false}, Case{folder_ / "fifo.m3u", false},
                          Case{folder_ / "folder.pls", true}}) {
        // shown is cleared each round, so exactly one message is expected for each file.
        presenter_.shown.clear();
        const auto entries = c.pls ? ReadPls(c.file, presenter_) : ReadM3u(c.file, presenter_);
        EXPECT_TRUE(entries.empty()) << c.file;
        ASSERT_EQ(presenter_.shown.size(), 1U) << c.file;
        // A missing file, a FIFO and a folder all get the same warning, with the path and a
        // trailing line feed.
        EXPECT_EQ(presenter_.shown[0].text, "Can't open file " + c.file.string() + ".\n");
        EXPECT_EQ(presenter_.shown[0].style.icon, app::MessageIcon::Warning);
    }
}

}  // namespace
}  // namespace velomar::layout::playlist

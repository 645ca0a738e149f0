// The FLAC writer of rips: what `flac -d` and `metaflac` read back, and the
// target a file replaces only when it is complete and is a file.
#include "audio/FlacFileWriter.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/FileWriteText.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::audio {
namespace {

using velomar::test::ReadFile;
using velomar::test::RunProgram;
using velomar::test::ShellQuoted;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

// Noise of whole CD frames, so every byte counts.
std::vector<std::uint8_t> CdNoise(std::size_t frames)
{
    std::mt19937 noise(7);
    // Four bytes per CD frame: two channels of 16-bit samples.
    std::vector<std::uint8_t> bytes(frames * 4);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(noise());
    }
    return bytes;
}

// What is left in the folder besides `kept`: no partial file may stay.
std::vector<std::string> OtherNames(const std::filesystem::path& folder, const std::string& kept)
{
    std::vector<std::string> names;
    // A temporary file the writer forgot to remove or rename would show up in this list.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != kept) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

TEST(FlacFileWriter, WritesTheBytesAndCommentsFlacReadsBackThroughALink)
{
    TempFolder folder;
    WriteFile(folder / "old.flac", "old");
    // The target is a link to old.flac: the writer must fill the file the link points to and keep
    // the link itself.
    std::filesystem::create_symlink("old.flac", folder / "track.flac");
    // Two seconds plus 588 frames, one CD sector, so the length is not a round number of seconds.
    const auto audio = CdNoise(44100 * 2 + 588);

    FlacFileWriter writer;
    ASSERT_TRUE(writer.Open(folder / "track.flac",
                            {{"TITLE", "Harbour Lights"}, {"ARTIST", ""}, {"TRACKNUMBER", "3"}}));
    // In pieces, as extraction hands them over.
    const std::span<const std::uint8_t> all(audio);
    // The first piece is 1000 frames and the second call gets the rest, so the writer must join
    // data split across calls.
    ASSERT_TRUE(writer.Write(all.first(4 * 1000)));
    ASSERT_TRUE(writer.Write(all.subspan(4 * 1000)));
    ASSERT_TRUE(writer.Commit());

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "track.flac")) << "the link stays a link";
    const auto raw = folder / "decoded.raw";
    // Decoding old.flac to raw little-endian signed PCM must give back the input bytes exactly,
    // proving the stream went through the link.
    const auto decoded =
        RunProgram("flac -s -d -f --force-raw-format --endian=little --sign=signed -o " +
                       ShellQuoted(raw.string()) + " " + ShellQuoted((folder / "old.flac").string()),
                   true);
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
    EXPECT_TRUE(ReadFile(raw) == std::string(audio.begin(), audio.end()));
    std::filesystem::remove(raw);
    const auto tags =
        RunProgram("metaflac --export-tags-to=- " + ShellQuoted((folder / "old.flac").string()));
    EXPECT_EQ(tags.output, "TITLE=Harbour Lights\nTRACKNUMBER=3\n") << "an empty value is left out";
    const auto samples =
        RunProgram("metaflac --show-total-samples " + ShellQuoted((folder / "old.flac").string()));
    // The total is counted in sample frames, one per four input bytes.
    EXPECT_EQ(samples.output, std::to_string(44100 * 2 + 588) + "\n");
    // Apart from the written file, only the link is left, so no temporary file remains.
    EXPECT_EQ(OtherNames(folder.Path(), "old.flac"), std::vector<std::string>{"track.flac"});
}

TEST(FlacFileWriter, APipeIsRefusedAndLeftAsItWas)
{
    TempFolder folder;
    // A named pipe in place of the target: writing there could block or feed a reader instead of
    // making a file.
    ASSERT_EQ(::mkfifo((folder / "pipe.flac").c_str(), 0600), 0);
    FlacFileWriter writer;
    EXPECT_FALSE(writer.Open(folder / "pipe.flac", {}));
    // The failure text is the shared file-write text for a pipe target, so the user sees the same
    // wording as other writers give.
    EXPECT_EQ(writer.FailureText(folder / "pipe.flac"),
              app::FileWriteFailureText(folder / "pipe.flac", platform::OutputKind::Pipe, 0));
    struct stat status {};
    // lstat looks at the path itself, showing that the pipe was neither replaced nor followed.
    ASSERT_EQ(::lstat((folder / "pipe.flac").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(OtherNames(folder.Path(), "pipe.flac").empty());
}

TEST(FlacFileWriter, AnAbandonedFileLeavesTheTargetAndNothingElse)
{
    TempFolder folder;
    WriteFile(folder / "track.flac", "old");
    {
        FlacFileWriter writer;
        ASSERT_TRUE(writer.Open(folder / "track.flac", {{"TITLE", "Never"}}));
        ASSERT_TRUE(writer.Write(CdNoise(44100)));
        // While writing, the stream lives in a second file in the same folder; the target is
        // untouched.
        EXPECT_FALSE(OtherNames(folder.Path(), "track.flac").empty())
            << "the stream goes to a file beside the target";
    }
    // After abandoning, the old target is intact and the side file is gone.
    EXPECT_EQ(ReadFile(folder / "track.flac"), "old");
    EXPECT_TRUE(OtherNames(folder.Path(), "track.flac").empty());
}

}  // namespace
}  // namespace velomar::audio

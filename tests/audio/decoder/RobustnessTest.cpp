// Damaged, illegal and unusual streams: decoding them must neither crash
// nor read out of bounds (this runs under the address sanitizer in CI), and
// every frame decoded must yield a whole frame of samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "StreamDecoding.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

// A file with another extension counts only when its folder is named fuzz. A .bit or .mp3 file
// also counts when its stem begins with a listed prefix or equals one of the two listed names.
bool IsRobustnessStream(const std::filesystem::path& file)
{
    if (file.extension() != ".bit" && file.extension() != ".mp3") {
        return file.parent_path().filename() == "fuzz";
    }
    const std::string name = file.stem().string();
    const auto startsWith = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    return startsWith("ILL") || startsWith("l3-nonstandard-") || startsWith("l2-nonstandard-") ||
           name == "l3-he_mode" || name == "l3-sin1k0db" || file.parent_path().filename() == "fuzz";
}

// The result is sorted because directory iteration order is unspecified, and a fixed order keeps
// failures reproducible.
std::vector<std::filesystem::path> RobustnessStreams()
{
    std::vector<std::filesystem::path> files;
    const auto folder = TestData() / "mpeg";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsRobustnessStream(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RobustnessTest, DamagedAndUnusualStreamsDecodeToWholeFrames)
{
    const auto files = RobustnessStreams();
    // An empty list would let the loop pass without checking anything, so a missing data folder
    // fails here.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = ReadBytes(file);
        const StreamDecode decoded = DecodeStream(bytes);
        // A stream the decoder could not start must report no decoded frames.
        if (!decoded.initialized) {
            EXPECT_EQ(decoded.frames, 0);
            continue;
        }
        EXPECT_TRUE(decoded.producedAsExpected);
        // This holds because each accepted frame appends produced / 2 values, which
        // producedAsExpected ties to outValues.
        EXPECT_EQ(decoded.pcm.size(),
                  static_cast<std::size_t>(decoded.frames) * static_cast<std::size_t>(decoded.outValues));
        // A frame is never shorter than its four header bytes.
        EXPECT_LE(static_cast<std::size_t>(decoded.frames) * 4, bytes.size());
    }
}

TEST(RobustnessTest, DecodersInTwoThreadsMatchOneDecoderAlone)
{
    const auto bytes = ReadBytes(TestData() / "mpeg" / "l3-compl.bit");
    const StreamDecode alone = DecodeStream(bytes);
    StreamDecode first;
    StreamDecode second;
    {
        // Both jthreads join when the enclosing block ends, so first and second are complete
        // before they are compared.
        std::jthread one([&] { first = DecodeStream(bytes); });
        std::jthread two([&] { second = DecodeStream(bytes); });
    }
    // Without this check, three empty decodes would match each other.
    ASSERT_FALSE(alone.pcm.empty());
    EXPECT_EQ(first.pcm, alone.pcm);
    EXPECT_EQ(second.pcm, alone.pcm);
}

}  // namespace
}  // namespace velomar::test

// A FLAC source read from the middle: the samples after a skip are exactly
// those a reading from the start has there, and the stream still ends where
// its STREAMINFO says. (libFLAC hands the frame holding the target over
// while it seeks; dropping it lost up to a frame and failed the reading at
// the end as "ends before the end of its stream".)
#include "audio/FlacFileWriter.h"
#include "audio/producer/SampleSources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/TempFolder.h"

namespace velomar::audio {
namespace {

std::vector<std::int16_t> ReadAll(codec::SampleSource& source)
{
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(4096 * 2);
    while (true) {
        const auto frames = source.Read(buffer);
        if (!frames) {
            ADD_FAILURE() << source.FailureText();
            return all;
        }
        if (*frames == 0) {
            return all;
        }
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*frames * 2));
    }
}

TEST(FlacSkip, TheSamplesAfterASkipAreThoseOfTheWholeReading)
{
    test::TempFolder folder;
    const auto file = folder / "noise.flac";
    std::mt19937 noise(11);
    std::vector<std::uint8_t> bytes((44100 * 3 + 123) * 4);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(noise());
    }
    FlacFileWriter writer;
    ASSERT_TRUE(writer.Open(file, {}));
    ASSERT_TRUE(writer.Write(bytes));
    ASSERT_TRUE(writer.Commit());

    OpenedSampleSource whole = OpenSampleSource(file);
    ASSERT_TRUE(whole.source) << whole.error;
    const std::vector<std::int16_t> all = ReadAll(*whole.source);
    ASSERT_EQ(all.size(), bytes.size() / 2);
    // Inside a frame, at a frame's start (4096 samples a frame at level 5),
    // and near the end.
    for (const std::uint64_t skip : {std::uint64_t{1000}, std::uint64_t{4096}, std::uint64_t{44100 * 2 + 7},
                                     std::uint64_t{44100 * 3 + 100}}) {
        OpenedSampleSource opened = OpenSampleSource(file);
        ASSERT_TRUE(opened.source) << opened.error;
        ASSERT_TRUE(opened.source->Skip(skip));
        const std::vector<std::int16_t> rest = ReadAll(*opened.source);
        const std::vector<std::int16_t> expected(all.begin() + static_cast<std::ptrdiff_t>(skip * 2), all.end());
        EXPECT_TRUE(rest == expected) << "after skipping " << skip << ": " << rest.size() << " samples, expected "
                                      << expected.size();
    }
}

}  // namespace
}  // namespace velomar::audio

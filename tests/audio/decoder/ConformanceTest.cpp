// Every conformance stream decoded and scored against its reference decode.
// A decoder that truncates toward zero and is otherwise exact scores about
// 93.3 dB against these rounded references, with no sample more than 1 away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "StreamDecoding.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

constexpr double kMinimumPsnr = 92.5;
constexpr int kMaximumDifference = 1;

struct ConformanceCase {
    const char* name;
    // Sample frames at the start of our decode that the reference leaves out.
    int referenceStartsAt = 0;
};

class ConformanceTest : public testing::TestWithParam<ConformanceCase> {};

TEST_P(ConformanceTest, MatchesReferenceDecode)
{
    const auto folder = TestData() / "mpeg";
    const std::string name = GetParam().name;
    const StreamDecode decoded = DecodeStream(ReadBytes(folder / (name + ".bit")));
    ASSERT_TRUE(decoded.initialized);
    ASSERT_GT(decoded.frames, 0);
    const auto skipped = static_cast<std::size_t>(GetParam().referenceStartsAt * decoded.channels);
    ASSERT_LT(skipped, decoded.pcm.size());
    const std::vector<std::int16_t> ours(decoded.pcm.begin() + static_cast<std::ptrdiff_t>(skipped),
                                         decoded.pcm.end());
    const auto reference = ReadPcm(folder / (name + ".pcm"));
    const Comparison comparison = Compare(ours, reference);
    std::printf("%-38s frames %4d  samples %7zu / %7zu  PSNR %6.2f dB  max diff %d\n", name.c_str(),
                decoded.frames, ours.size(), reference.size(), comparison.psnr, comparison.maxDifference);
    EXPECT_GE(comparison.psnr, kMinimumPsnr);
    EXPECT_LE(comparison.maxDifference, kMaximumDifference);
    // Where the reference runs longer, it only holds the decay of the
    // synthesis window (512 samples per channel) and then silence.
    const std::size_t audibleEnd =
        std::min(reference.size(), ours.size() + 512 * static_cast<std::size_t>(decoded.channels));
    EXPECT_TRUE(std::all_of(reference.begin() + static_cast<std::ptrdiff_t>(audibleEnd), reference.end(),
                            [](std::int16_t sample) { return sample == 0; }));
}

const ConformanceCase kConformanceStreams[] = {
    {"l1-fl1"},
    {"l1-fl2"},
    {"l1-fl3"},
    {"l1-fl4"},
    {"l1-fl5"},
    {"l1-fl6"},
    {"l2-fl10"},
    {"l2-fl11"},
    {"l2-fl12"},
    {"l2-fl13"},
    {"l2-test32"},
    {"l3-compl"},
    {"l3-he_32khz"},
    {"l3-he_44khz"},
    {"l3-he_free"},
    {"l3-si"},
    {"l3-si_block"},
    {"l3-si_huff"},
    {"M2L3_bitrate_16_all"},
    {"M2L3_bitrate_22_all"},
    {"M2L3_bitrate_24_all"},
    // The "Info" tag frame carries no audio and is skipped like a Xing
    // frame; the reference also leaves out the 1105 sample frames of encoder
    // delay that the tag declares.
    {"l3-nonstandard-sin1k0db_lame_vbrtag", 1105},
};

std::string CaseName(const testing::TestParamInfo<ConformanceCase>& info)
{
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Streams, ConformanceTest, testing::ValuesIn(kConformanceStreams), CaseName);

}  // namespace
}  // namespace velomar::test

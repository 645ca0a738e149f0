// Tables 3-B.2a to 3-B.2d of ISO/IEC 11172-3 and Table B.1 of ISO/IEC
// 13818-3, written as the quantizer levels each allocation value selects.
#include "audio/decoder/LayerTwoAllocation.h"

#include <cstddef>

namespace velomar::audio::decoder {
namespace {

// Each list is indexed by allocation value and gives the quantizer's level count; entry 0 means
// the subband is not transmitted, and each list has 2^allocationBits entries for the ranges that
// use it.
constexpr std::uint16_t kHighLow[16] = {0,   3,    7,    15,   31,   63,    127,   255,
                                        511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
constexpr std::uint16_t kHighMiddle[16] = {0,   3,   5,   7,    9,    15,   31,   63,
                                           127, 255, 511, 1023, 2047, 4095, 8191, 65535};
constexpr std::uint16_t kHighUpper[8] = {0, 3, 5, 7, 9, 15, 31, 65535};
constexpr std::uint16_t kHighTop[4] = {0, 3, 5, 65535};
constexpr std::uint16_t kLowRateLow[16] = {0,   3,   5,    9,    15,   31,   63,    127,
                                           255, 511, 1023, 2047, 4095, 8191, 16383, 32767};
constexpr std::uint16_t kLowRateUpper[8] = {0, 3, 5, 9, 15, 31, 63, 127};
constexpr std::uint16_t kLsfLow[16] = {0,   3,   5,   7,    9,    15,   31,   63,
                                       127, 255, 511, 1023, 2047, 4095, 8191, 16383};
constexpr std::uint16_t kLsfUpper[4] = {0, 3, 5, 9};

// A run of `count` consecutive subbands sharing one allocation width and one level list.
struct Range {
    int count;
    int allocationBits;
    const std::uint16_t* steps;
};

template <std::size_t N>
constexpr LayerTwoAllocation MakeAllocation(int subbands, const Range (&ranges)[N])
{
    LayerTwoAllocation allocation{};
    allocation.subbands = subbands;
    std::size_t subband = 0;
    for (const Range& range : ranges) {
        // Ranges fill subbands in order from 0; the subband < 32 test stops a range list longer
        // than 32 from writing past the arrays.
        for (int i = 0; i < range.count && subband < 32; ++i, ++subband) {
            allocation.allocationBits[subband] = range.allocationBits;
            allocation.steps[subband] = range.steps;
        }
    }
    return allocation;
}

constexpr Range kHighRateRanges[] = {
    {3, 4, kHighLow}, {8, 4, kHighMiddle}, {12, 3, kHighUpper}, {7, 2, kHighTop}};
constexpr Range kLowRateRanges[] = {{2, 4, kLowRateLow}, {10, 3, kLowRateUpper}};
constexpr Range kLsfRanges[] = {{4, 4, kLsfLow}, {7, 3, kLowRateUpper}, {19, 2, kLsfUpper}};

// Tables A and B share ranges that fill 30 subbands and differ only in how many they code, 27 or
// 30; C and D likewise share 12 filled subbands and code 8 or 12.
constexpr LayerTwoAllocation kTableA = MakeAllocation(27, kHighRateRanges);
constexpr LayerTwoAllocation kTableB = MakeAllocation(30, kHighRateRanges);
constexpr LayerTwoAllocation kTableC = MakeAllocation(8, kLowRateRanges);
constexpr LayerTwoAllocation kTableD = MakeAllocation(12, kLowRateRanges);
constexpr LayerTwoAllocation kTableLsf = MakeAllocation(30, kLsfRanges);

// Header sample-rate indices of MPEG-1: 1 is 48 000 Hz, 2 is 32 000 Hz.
constexpr int kSampleRate48000 = 1;
constexpr int kSampleRate32000 = 2;

}  // namespace

const LayerTwoAllocation* SelectLayerTwoAllocation(bool mpeg1, int sampleRateIndex, int kbps, int channels)
{
    if (!mpeg1) {
        return &kTableLsf;
    }
    if (kbps == 0) {
        return sampleRateIndex == kSampleRate48000 ? &kTableA : &kTableB;
    }
    // The choice goes by bit rate per channel: 192 kbit/s stereo gives 96, so table A at 48 kHz
    // and B otherwise; 64 kbit/s stereo gives 32, so D at 32 kHz and C otherwise.
    const int perChannel = kbps / channels;
    switch (perChannel) {
        case 32:
        case 48:
            return sampleRateIndex == kSampleRate32000 ? &kTableD : &kTableC;
        case 56:
        case 64:
        case 80:
            return &kTableA;
        case 96:
        case 112:
        case 128:
        case 160:
        case 192:
            return sampleRateIndex == kSampleRate48000 ? &kTableA : &kTableB;
        default:
            return nullptr;
    }
}

}  // namespace velomar::audio::decoder

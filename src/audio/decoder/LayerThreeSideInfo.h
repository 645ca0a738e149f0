#pragma once
// Layer III side information: where each granule's main data lies and how
// it is coded.
#include <array>

#include "audio/decoder/BitReader.h"

namespace velomar::audio::decoder {

// What of a frame's header the Layer III stages need.
struct LayerThreeFormat {
    bool mpeg1 = true;  // two granules and MPEG-1 scale factors; else one granule (MPEG-2, 2.5)
    int channels = 2;
    int rateTable = 0;  // see BandsForRate
    bool midSide = false;
    bool intensity = false;

    int Granules() const { return mpeg1 ? 2 : 1; }
};

struct GranuleChannel {
    int part23Length = 0;
    int bigValues = 0;
    int globalGain = 0;
    int scalefacCompress = 0;
    bool windowSwitching = false;
    int blockType = 0;
    bool mixedBlock = false;
    std::array<int, 3> tableSelect{};
    std::array<int, 3> subblockGain{};
    int region0Count = 0;
    int region1Count = 0;
    bool preflag = false;
    bool scalefacScale = false;
    int count1Table = 0;

    bool ShortBlocks() const { return windowSwitching && blockType == 2; }
    bool MixedShortBlocks() const { return ShortBlocks() && mixedBlock; }
};

struct SideInfo {
    int mainDataBegin = 0;
    std::array<std::array<bool, 4>, 2> scfsi{};               // [channel][band group]
    std::array<std::array<GranuleChannel, 2>, 2> granules{};  // [granule][channel]
};

// Bytes of side information for the format: 32 or 17 for MPEG-1 stereo or
// single channel, 17 or 9 for MPEG-2 and MPEG 2.5.
int SideInfoBytes(const LayerThreeFormat& format);

void ReadSideInfo(BitReader& reader, const LayerThreeFormat& format, SideInfo& sideInfo);

}  // namespace velomar::audio::decoder

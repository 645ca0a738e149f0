/*
 * Parses a Layer III frame's side information: the main-data offset, the MPEG-1 scale-factor
 * sharing bits, and then one GranuleChannel per granule and channel, granule-major as the stream
 * orders them. Field widths differ between MPEG-1 and MPEG-2/2.5, and SideInfoBytes gives the byte
 * total those widths add up to.
 */
#include "audio/decoder/LayerThreeSideInfo.h"

namespace velomar::audio::decoder {
namespace {

int Read(BitReader& reader, int bits)
{
    return static_cast<int>(reader.ReadBits(bits));
}

void ReadGranuleChannel(BitReader& reader, bool mpeg1, GranuleChannel& info)
{
    info.part23Length = Read(reader, 12);
    info.bigValues = Read(reader, 9);
    info.globalGain = Read(reader, 8);
    info.scalefacCompress = Read(reader, mpeg1 ? 4 : 9);
    info.windowSwitching = reader.ReadBit();
    // Both branches consume 22 bits, so a granule-channel takes 59 bits in MPEG-1 and 63
    // otherwise.
    if (info.windowSwitching) {
        info.blockType = Read(reader, 2);
        info.mixedBlock = reader.ReadBit();
        info.tableSelect = {Read(reader, 5), Read(reader, 5), 0};
        info.subblockGain = {Read(reader, 3), Read(reader, 3), Read(reader, 3)};
        // Short blocks without a long part put their first region boundary
        // one band further; region 1 then runs to the end of the big values.
        info.region0Count = info.blockType == 2 && !info.mixedBlock ? 8 : 7;
        info.region1Count = 20 - info.region0Count;
    } else {
        info.blockType = 0;
        info.mixedBlock = false;
        info.tableSelect = {Read(reader, 5), Read(reader, 5), Read(reader, 5)};
        info.subblockGain = {0, 0, 0};
        info.region0Count = Read(reader, 4);
        info.region1Count = Read(reader, 3);
    }
    // MPEG-2/2.5 carry no preflag bit; ReadScaleFactorsLsf sets it later from scalefac_compress.
    info.preflag = mpeg1 ? reader.ReadBit() : false;
    info.scalefacScale = reader.ReadBit();
    info.count1Table = Read(reader, 1);
}

}  // namespace

int SideInfoBytes(const LayerThreeFormat& format)
{
    // Example for MPEG-1 stereo: 9 + 3 + 8 scfsi bits + 4 × 59 = 256 bits = 32 bytes; for MPEG-2
    // mono: 8 + 1 + 63 = 72 bits = 9 bytes.
    if (format.mpeg1) {
        return format.channels == 1 ? 17 : 32;
    }
    return format.channels == 1 ? 9 : 17;
}

void ReadSideInfo(BitReader& reader, const LayerThreeFormat& format, SideInfo& sideInfo)
{
    const bool mono = format.channels == 1;
    if (format.mpeg1) {
        sideInfo.mainDataBegin = Read(reader, 9);
        // Skips the private bits.
        reader.SkipBits(mono ? 5 : 3);
        for (int ch = 0; ch < format.channels; ++ch) {
            for (bool& shared : sideInfo.scfsi[static_cast<std::size_t>(ch)]) {
                shared = reader.ReadBit();
            }
        }
    } else {
        sideInfo.mainDataBegin = Read(reader, 8);
        reader.SkipBits(mono ? 1 : 2);
    }
    // For a single channel, the second channel's scfsi and GranuleChannel entries are left
    // untouched.
    for (int gr = 0; gr < format.Granules(); ++gr) {
        for (int ch = 0; ch < format.channels; ++ch) {
            ReadGranuleChannel(reader, format.mpeg1,
                               sideInfo.granules[static_cast<std::size_t>(gr)][static_cast<std::size_t>(ch)]);
        }
    }
}

}  // namespace velomar::audio::decoder

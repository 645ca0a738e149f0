/*
 * Reads one granule-channel's scale factors from the main data into ScaleFactors, in one of two
 * layouts the caller picks. In the MPEG-1 layout, scalefac_compress picks two field widths, one
 * for the lower bands and one for the upper, and granule 1 may keep band groups from granule 0. In
 * the MPEG-2/2.5 layout, scalefac_compress yields four widths and a partition scheme. Both layouts
 * also fill the illegal-position markers that the intensity-stereo stage compares positions
 * against. Every read advances the shared BitReader, so each field must be consumed in stream
 * order even when its value is dropped.
 */
#include "audio/decoder/LayerThreeScaleFactors.h"

#include <cstddef>

namespace velomar::audio::decoder {
namespace {

// Intensity position that marks an MPEG-1 band as carrying no position; the stereo stage also
// rejects any MPEG-1 position of 7 or more.
constexpr int kMpeg1IllegalPosition = 7;

int Read(BitReader& reader, int bits)
{
    return static_cast<int>(reader.ReadBits(bits));
}

// Zeroes every factor and sets every band's marker to `illegal`, so bands that no partition
// reaches read as factor 0 with that marker.
void ClearFactors(ScaleFactors& factors, int illegal)
{
    factors.longBands.fill(0);
    factors.longIllegal.fill(illegal);
    for (std::size_t band = 0; band < 13; ++band) {
        factors.shortBands[band] = {0, 0, 0};
        factors.shortIllegal[band] = {illegal, illegal, illegal};
    }
}

// Reads three factors, one per window, for each band in [first, last), band by band, each `bits`
// wide.
void ReadShortBands(BitReader& reader, std::size_t first, std::size_t last, int bits, ScaleFactors& factors)
{
    for (std::size_t band = first; band < last; ++band) {
        for (int& factor : factors.shortBands[band]) {
            factor = Read(reader, bits);
        }
    }
}

// Bits per factor of the lower and upper bands (slen1, slen2) by
// scalefac_compress.
constexpr int kSlen1[16] = {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
constexpr int kSlen2[16] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3};

// Long bands grouped for sharing between granules.
constexpr std::size_t kGroupStart[5] = {0, 6, 11, 16, 21};

}  // namespace

void ReadScaleFactors(BitReader& reader, const GranuleChannel& info, int granule,
                      const std::array<bool, 4>& scfsi, ScaleFactors& factors)
{
    // Masked to 4 bits so the index stays inside the 16-entry tables; for example, compress 11
    // gives slen1 3 and slen2 1.
    const auto compress = static_cast<std::size_t>(info.scalefacCompress & 15);
    const int slen1 = kSlen1[compress];
    const int slen2 = kSlen2[compress];
    // Every marker is reset here, so markers left by an earlier MPEG-2 read never carry over.
    factors.longIllegal.fill(kMpeg1IllegalPosition);
    for (auto& illegal : factors.shortIllegal) {
        illegal = {kMpeg1IllegalPosition, kMpeg1IllegalPosition, kMpeg1IllegalPosition};
    }
    if (info.ShortBlocks()) {
        if (info.mixedBlock) {
            // Mixed blocks read long bands 0 to 7 with slen1, then short bands from 3 on; long
            // bands above 7 are not read here.
            for (std::size_t band = 0; band < 8; ++band) {
                factors.longBands[band] = Read(reader, slen1);
            }
            ReadShortBands(reader, 3, 6, slen1, factors);
        } else {
            ReadShortBands(reader, 0, 6, slen1, factors);
        }
        ReadShortBands(reader, 6, 12, slen2, factors);
        factors.shortBands[12] = {0, 0, 0};
        return;
    }
    for (std::size_t group = 0; group < 4; ++group) {
        // Granule 0 reads every group; granule 1 skips each group its scfsi bit marks, leaving
        // granule 0's factors in place.
        if (granule == 1 && scfsi[group]) {
            continue;
        }
        // Groups 0 and 1 (bands 0 to 10) use slen1, groups 2 and 3 (bands 11 to 20) use slen2.
        const int bits = group < 2 ? slen1 : slen2;
        for (std::size_t band = kGroupStart[group]; band < kGroupStart[group + 1]; ++band) {
            factors.longBands[band] = Read(reader, bits);
        }
    }
    factors.longBands[21] = 0;
}

void ReadScaleFactorsLsf(BitReader& reader, GranuleChannel& info, bool intensityChannel,
                         ScaleFactors& factors)
{
    // Factors per partition (ISO/IEC 13818-3 Table B.3) by the scheme chosen
    // through scalefac_compress, for long, short and mixed blocks.
    static constexpr int kPartitionCounts[6][3][4] = {
        {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},       {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
        {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
        {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},     {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
    };
    std::array<int, 4> slen{};
    std::size_t scheme = 0;
    const int compress = info.scalefacCompress;
    // Cleared first; only the non-intensity scheme for compress 500 and above sets it again.
    info.preflag = false;
    if (intensityChannel) {
        // Intensity channels decode half of scalefac_compress and use schemes 3 to 5.
        const int half = compress >> 1;
        if (half < 180) {
            slen = {half / 36, (half % 36) / 6, half % 6, 0};
            scheme = 3;
        } else if (half < 244) {
            const int rest = half - 180;
            slen = {(rest % 64) >> 4, (rest % 16) >> 2, rest % 4, 0};
            scheme = 4;
        } else {
            const int rest = half - 244;
            slen = {rest / 3, rest % 3, 0, 0};
            scheme = 5;
        }
    } else if (compress < 400) {
        // Example: compress 123 gives 123>>4 = 7, so the first two widths are 7/5 = 1 and 7%5 = 2;
        // 123&15 = 11 gives 11>>2 = 2 and 11&3 = 3, so slen is {1, 2, 2, 3} with scheme 0.
        slen = {(compress >> 4) / 5, (compress >> 4) % 5, (compress & 15) >> 2, compress & 3};
        scheme = 0;
    } else if (compress < 500) {
        const int rest = compress - 400;
        slen = {(rest >> 2) / 5, (rest >> 2) % 5, rest & 3, 0};
        scheme = 1;
    } else {
        const int rest = compress - 500;
        slen = {rest / 3, rest % 3, 0, 0};
        scheme = 2;
        info.preflag = true;
    }

    // Selects the column of kPartitionCounts: 0 for long, 1 for short, 2 for mixed blocks.
    const std::size_t blockKind = info.ShortBlocks() ? (info.mixedBlock ? 2 : 1) : 0;
    ClearFactors(factors, 0);
    // The factors come as one sequence: long bands first (all of them for
    // long blocks, six for mixed blocks), then short bands window by window.
    const std::size_t longCount = blockKind == 0 ? 21 : (blockKind == 2 ? 6 : 0);
    const std::size_t firstShortBand = blockKind == 2 ? 3 : 0;
    std::size_t index = 0;
    for (std::size_t partition = 0; partition < 4; ++partition) {
        const int bits = slen[partition];
        // All bits of the field set, so a 3-bit field gives 7 and a width of 0 gives 0.
        const int illegal = (1 << bits) - 1;
        for (int n = 0; n < kPartitionCounts[scheme][blockKind][partition]; ++n, ++index) {
            const int value = Read(reader, bits);
            if (index < longCount) {
                factors.longBands[index] = value;
                factors.longIllegal[index] = illegal;
                continue;
            }
            const std::size_t shortIndex = index - longCount;
            const std::size_t band = firstShortBand + shortIndex / 3;
            // Values that would land past band 11 are still read, so later fields stay aligned,
            // but they are discarded.
            if (band < 12) {
                factors.shortBands[band][shortIndex % 3] = value;
                factors.shortIllegal[band][shortIndex % 3] = illegal;
            }
        }
    }
}

}  // namespace velomar::audio::decoder

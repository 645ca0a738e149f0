#pragma once
// Huffman decoding of the quantized spectrum of one granule and channel.
#include <array>
#include <cstddef>

#include "audio/decoder/BitReader.h"
#include "audio/decoder/LayerThreeSideInfo.h"
#include "audio/decoder/ScaleFactorBands.h"

namespace velomar::audio::decoder {

using QuantizedSpectrum = std::array<int, 576>;

// Decodes the big-values region (pairs, in up to three regions with their
// own tables). A big_values count above the 288 pairs a granule holds is
// taken as 288. Returns the number of lines written.
int DecodeHuffmanBigValues(BitReader& reader, const GranuleChannel& info, const ScaleFactorBands& bands,
                           QuantizedSpectrum& values);

// Decodes quadruples of -1, 0 and 1 from line `start` on while the reader
// has not reached `endBit`, the end of the granule's part2_3_length, and
// zeroes every line above the last one decoded. Returns the end of the
// decoded lines.
int DecodeHuffmanCount1(BitReader& reader, const GranuleChannel& info, int start, std::size_t endBit,
                        QuantizedSpectrum& values);

// True when decoding ran so far past `endBit` that a reader loading whole
// bytes ahead (holding 25 to 32 bits) would have loaded the byte at
// (endBit + 39) / 8: the granule's data is damaged and must not be used.
bool OverranGranule(std::size_t position, std::size_t endBit);

}  // namespace velomar::audio::decoder

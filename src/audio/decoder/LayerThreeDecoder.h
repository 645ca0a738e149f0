#pragma once
// Layer III frame decoding: side information, the bit reservoir, and per
// granule and channel the stages from scale factors to subband samples.
#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/decoder/LayerThreeHybrid.h"
#include "audio/decoder/LayerThreeScaleFactors.h"
#include "audio/decoder/LayerThreeSideInfo.h"
#include "audio/decoder/MainDataReservoir.h"
#include "audio/decoder/SynthesisFilterbank.h"

namespace velomar::audio::decoder {

enum class LayerThreeResult {
    Decoded,
    Silent,   // main_data_begin reaches back further than the reservoir holds
    Refused,  // the frame cannot hold its side information, or too much main data
};

// Where decoded samples go: `channels` interleaved channels from `pcm` on.
struct PcmTarget {
    std::int16_t* pcm;
    int channels;
};

class LayerThreeDecoder {
public:
    void Reset();

    // `frame` holds `frameLength` bytes (padding included); its audio data
    // starts `headerBytes` in (header and CRC). Decodes format.channels
    // channels and synthesizes the first target.channels of them.
    LayerThreeResult DecodeFrame(const std::uint8_t* frame, std::size_t frameLength, std::size_t headerBytes,
                                 const LayerThreeFormat& format,
                                 std::array<SynthesisFilterbank, 2>& filterbanks, PcmTarget target);

private:
    void DecodeGranule(std::size_t granule, const LayerThreeFormat& format, BitReader& reader,
                       std::size_t& granuleStart);
    void DecodeChannel(std::size_t granule, std::size_t channel, const LayerThreeFormat& format,
                       BitReader& reader, std::size_t granuleStart);
    void SynthesizeGranule(std::size_t granule, std::size_t channel, const ScaleFactorBands& bands,
                           SynthesisFilterbank& filterbank, PcmTarget target);

    MainDataReservoir reservoir_;
    SideInfo sideInfo_;
    std::array<ScaleFactors, 2> factors_{};
    std::array<QuantizedSpectrum, 2> quantized_{};
    std::array<Spectrum, 2> spectra_{};
    Spectrum scratch_{};
    std::array<Spectrum, 2> overlap_{};
    SubbandSlots slots_{};
};

}  // namespace velomar::audio::decoder

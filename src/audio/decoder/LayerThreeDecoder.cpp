/*
 * Decodes one Layer III frame. Side information is read from the bytes after the header, and the
 * main data is appended to the reservoir. Each granule is then decoded channel by channel (scale
 * factors, Huffman values, requantization), joint stereo is applied across both channels, and each
 * wanted channel is synthesized into interleaved PCM. The reservoir, scale factors and overlap
 * tails carry over from frame to frame, so frames go in stream order; Reset clears them after a
 * break.
 */
#include "audio/decoder/LayerThreeDecoder.h"

#include "audio/decoder/LayerThreeHuffman.h"
#include "audio/decoder/LayerThreeRequantize.h"
#include "audio/decoder/LayerThreeStereo.h"

namespace velomar::audio::decoder {

void LayerThreeDecoder::Reset()
{
    reservoir_.Reset();
    sideInfo_ = SideInfo{};
    factors_ = {};
    // Clearing the overlap tails keeps the first granule after a reset from adding samples of
    // audio decoded before it.
    for (Spectrum& kept : overlap_) {
        kept.fill(0.0f);
    }
}

LayerThreeResult LayerThreeDecoder::DecodeFrame(const std::uint8_t* frame, std::size_t frameLength,
                                                std::size_t headerBytes, const LayerThreeFormat& format,
                                                std::array<SynthesisFilterbank, 2>& filterbanks,
                                                PcmTarget target)
{
    const auto sideInfoBytes = static_cast<std::size_t>(SideInfoBytes(format));
    if (frameLength < headerBytes + sideInfoBytes) {
        return LayerThreeResult::Refused;
    }
    const std::size_t mainDataBytes = frameLength - headerBytes - sideInfoBytes;
    if (mainDataBytes > MainDataReservoir::kMaxFrameMainData) {
        return LayerThreeResult::Refused;
    }
    BitReader sideReader(frame + headerBytes, sideInfoBytes);
    ReadSideInfo(sideReader, format, sideInfo_);

    const auto start = reservoir_.Append(frame + headerBytes + sideInfoBytes, mainDataBytes,
                                         static_cast<std::size_t>(sideInfo_.mainDataBegin));
    // The reservoir does not hold enough earlier bytes for main_data_begin. Nothing is written to
    // the target.
    if (!start) {
        return LayerThreeResult::Silent;
    }
    BitReader reader = reservoir_.Reader();
    // Append gives the byte offset of this frame's main data within the reservoir's reader; from
    // here on, positions are counted in bits.
    std::size_t granuleStart = *start * 8;
    for (std::size_t granule = 0; granule < static_cast<std::size_t>(format.Granules()); ++granule) {
        DecodeGranule(granule, format, reader, granuleStart);
        // Synthesis follows each granule because spectra_ holds only one granule. A mono target
        // fed from a stereo stream decodes both channels but synthesizes only the first.
        for (std::size_t ch = 0;
             ch < static_cast<std::size_t>(target.channels) && ch < static_cast<std::size_t>(format.channels);
             ++ch) {
            SynthesizeGranule(granule, ch, BandsForRate(format.rateTable), filterbanks[ch], target);
        }
    }
    return LayerThreeResult::Decoded;
}

void LayerThreeDecoder::DecodeGranule(std::size_t granule, const LayerThreeFormat& format, BitReader& reader,
                                      std::size_t& granuleStart)
{
    const auto channels = static_cast<std::size_t>(format.channels);
    for (std::size_t ch = 0; ch < channels; ++ch) {
        DecodeChannel(granule, ch, format, reader, granuleStart);
        // Each channel's data starts where the previous one's part2_3_length
        // ends, however many bits its decoding actually used.
        granuleStart += static_cast<std::size_t>(sideInfo_.granules[granule][ch].part23Length);
    }
    // Runs after both channels are decoded, using channel 1's side information and scale factors.
    if (channels == 2 && (format.midSide || format.intensity)) {
        ProcessJointStereo(format, sideInfo_.granules[granule][1], factors_[1],
                           BandsForRate(format.rateTable), spectra_[0], spectra_[1]);
    }
}

void LayerThreeDecoder::DecodeChannel(std::size_t granule, std::size_t channel,
                                      const LayerThreeFormat& format, BitReader& reader,
                                      std::size_t granuleStart)
{
    GranuleChannel& info = sideInfo_.granules[granule][channel];
    const ScaleFactorBands& bands = BandsForRate(format.rateTable);
    const std::size_t endBit = granuleStart + static_cast<std::size_t>(info.part23Length);
    // Seeking to granuleStart makes each channel start at its own data, even when the previous
    // channel read fewer or more bits than its part2_3_length.
    reader.Seek(granuleStart);
    if (format.mpeg1) {
        ReadScaleFactors(reader, info, static_cast<int>(granule), sideInfo_.scfsi[channel],
                         factors_[channel]);
    } else {
        ReadScaleFactorsLsf(reader, info, format.intensity && channel == 1, factors_[channel]);
    }
    QuantizedSpectrum& values = quantized_[channel];
    const int bigValuesEnd = DecodeHuffmanBigValues(reader, info, bands, values);
    int decoded = DecodeHuffmanCount1(reader, info, bigValuesEnd, endBit, values);
    // Bits read past the granule's end mean damaged data, so Requantize is told that no line was
    // decoded.
    if (OverranGranule(reader.Position(), endBit)) {
        decoded = 0;
    }
    Requantize(values, decoded, info, factors_[channel], bands, spectra_[channel]);
}

void LayerThreeDecoder::SynthesizeGranule(std::size_t granule, std::size_t channel,
                                          const ScaleFactorBands& bands, SynthesisFilterbank& filterbank,
                                          PcmTarget target)
{
    const GranuleChannel& info = sideInfo_.granules[granule][channel];
    Spectrum& spectrum = spectra_[channel];
    Reorder(info, bands, spectrum, scratch_);
    ReduceAliases(info, spectrum);
    ImdctAndOverlap(info, spectrum, overlap_[channel], slots_);
    InvertFrequencies(slots_);
    // Samples interleave: for a stereo target, granule 1, channel 1 starts at 576 * 2 + 1 = 1153.
    std::int16_t* pcm = target.pcm + granule * 18 * 32 * static_cast<std::size_t>(target.channels) + channel;
    filterbank.Synthesize(slots_.front().data(), slots_.size(), pcm, target.channels);
}

}  // namespace velomar::audio::decoder

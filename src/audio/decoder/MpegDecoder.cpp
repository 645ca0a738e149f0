#include "audio/decoder/MpegDecoder.h"

#include <algorithm>
#include <array>

#include "audio/decoder/BitReader.h"
#include "audio/decoder/LayerOne.h"
#include "audio/decoder/LayerThreeDecoder.h"
#include "audio/decoder/LayerTwo.h"
#include "audio/decoder/SubbandQuantization.h"
#include "audio/decoder/SynthesisFilterbank.h"

namespace velomar::audio {

using namespace decoder;

// What Init fixes for the stream, plus the per-channel filterbank history and the subband buffer
// reused by every frame.
struct MpegDecoder::State {
    bool ready = false;
    int layer = 0;
    bool mpeg1 = true;
    // Index for BandsForRate: the header's rate index plus 0 for MPEG-1, 3 for MPEG-2, 6 for MPEG
    // 2.5.
    int rateTable = 0;
    int frameLength = 0;
    MpegStreamInfo info;
    const LayerTwoAllocation* layerTwoTable = nullptr;
    std::array<SynthesisFilterbank, 2> filterbanks;
    SubbandFrame subbandSamples{};
    LayerThreeDecoder layerThree;
};

namespace {

constexpr std::uint32_t kSyncWord = 0xFFF;
constexpr std::uint32_t kSyncWordMpeg25 = 0xFFE;

int HeaderField(BitReader& reader, int bits)
{
    return static_cast<int>(reader.ReadBits(bits));
}

// The header as the frame's own bits give it, after the 12-bit sync word.
mpeg::MpegHeader ReadHeaderFields(BitReader& reader, std::uint32_t sync)
{
    mpeg::MpegHeader header{};
    // 1 marks the standard sync word and 2 the MPEG 2.5 one; Accepts and Init read 2 as MPEG 2.5.
    header.sync = sync == kSyncWord ? 1 : 2;
    header.id = HeaderField(reader, 1);
    header.layer = HeaderField(reader, 2);
    header.protection = HeaderField(reader, 1);
    header.bitrateIndex = HeaderField(reader, 4);
    header.sampleRateIndex = HeaderField(reader, 2);
    header.padding = HeaderField(reader, 1);
    header.private_ = HeaderField(reader, 1);
    header.mode = HeaderField(reader, 2);
    header.modeExtension = HeaderField(reader, 2);
    header.copyright = HeaderField(reader, 1);
    header.original = HeaderField(reader, 1);
    header.emphasis = HeaderField(reader, 2);
    return header;
}

int Channels(const mpeg::MpegHeader& header)
{
    return header.mode == mpeg::kSingleChannel ? 1 : 2;
}

void SynthesizeSlots(const SubbandFrame& samples, int slots, int channels,
                     std::array<SynthesisFilterbank, 2>& filterbanks, PcmTarget target)
{
    // A channel is synthesized only if the target has room for it; each writes every
    // target.channels-th sample starting at pcm + ch, so the channels interleave.
    const int synthesized = std::min(channels, target.channels);
    for (std::size_t ch = 0; ch < static_cast<std::size_t>(synthesized); ++ch) {
        filterbanks[ch].Synthesize(samples[ch].front().data(), static_cast<std::size_t>(slots), target.pcm + ch,
                                   target.channels);
    }
}

// A single-channel frame in a two-channel stream plays on both channels.
void CopyLeftToRight(std::int16_t* pcm, int outValues)
{
    // Steps over left/right pairs; with an odd count the last value is left alone.
    for (int i = 0; i + 1 < outValues; i += 2) {
        pcm[i + 1] = pcm[i];
    }
}

}  // namespace

MpegDecoder::MpegDecoder() : state_(std::make_unique<State>()) {}

MpegDecoder::~MpegDecoder() = default;

bool MpegDecoder::Accepts(const mpeg::MpegHeader& header, int frameLength)
{
    const bool mpeg25 = header.sync == 2;
    // Rejects a layer code of 0, rate index 3, bit-rate index 15, an empty frame, and MPEG 2.5
    // outside Layer III.
    if (header.layer < mpeg::kLayerIII || header.layer > mpeg::kLayerI || header.sampleRateIndex < 0 ||
        header.sampleRateIndex > 2 || header.bitrateIndex < 0 || header.bitrateIndex > 14 ||
        frameLength < 1 || (mpeg25 && (header.id != 0 || header.layer != mpeg::kLayerIII))) {
        return false;
    }
    return header.layer != mpeg::kLayerII ||
           SelectLayerTwoAllocation(header.id == 1, header.sampleRateIndex, mpeg::TableBitrateKbps(header),
                                    Channels(header)) != nullptr;
}

bool MpegDecoder::Init(const mpeg::MpegHeader& header, int frameLength)
{
    State& state = *state_;
    // Cleared first so that a failed Init leaves the decoder refusing every frame.
    state.ready = false;
    if (!Accepts(header, frameLength)) {
        return false;
    }
    const bool mpeg25 = header.sync == 2;
    const int channels = Channels(header);
    state.layerTwoTable = nullptr;
    if (header.layer == mpeg::kLayerII) {
        state.layerTwoTable = SelectLayerTwoAllocation(header.id == 1, header.sampleRateIndex,
                                                       mpeg::TableBitrateKbps(header), channels);
    }
    state.layer = header.layer;
    state.mpeg1 = header.id == 1;
    // E.g. an MPEG-2 stream at rate index 1 gives 4, an MPEG 2.5 stream at index 2 gives 8.
    state.rateTable = header.sampleRateIndex + (state.mpeg1 ? 0 : (mpeg25 ? 6 : 3));
    state.frameLength = frameLength;
    state.info.channels = channels;
    state.info.outValues = mpeg::SamplesPerFrame(header) * channels;
    state.info.sampleRate = mpeg::SampleRate(header);
    state.info.frameBytes = frameLength;
    for (SynthesisFilterbank& filterbank : state.filterbanks) {
        filterbank.Reset();
    }
    state.layerThree.Reset();
    state.ready = true;
    return true;
}

MpegStreamInfo MpegDecoder::GetInfo() const
{
    return state_->info;
}

DecodedFrame MpegDecoder::DecodeFrame(const std::uint8_t* frame, std::size_t available, std::int16_t* pcm)
{
    State& state = *state_;
    // At least the 4 header bytes must be readable; the first reader is bounded to them.
    if (!state.ready || frame == nullptr || pcm == nullptr || available < 4) {
        return {};
    }
    BitReader reader(frame, 4);
    const std::uint32_t sync = reader.ReadBits(12);
    // The MPEG 2.5 sync word is taken only in a Layer III stream that is not MPEG-1.
    const bool syncAccepted =
        sync == kSyncWord || (sync == kSyncWordMpeg25 && state.layer == mpeg::kLayerIII && !state.mpeg1);
    if (!syncAccepted) {
        return {};
    }
    const mpeg::MpegHeader header = ReadHeaderFields(reader, sync);
    // Free-format frames all have the first frame's length; the others say
    // theirs through the bit-rate index.
    mpeg::MpegHeader parsed{};
    const int length = header.bitrateIndex == 0 ? state.frameLength : mpeg::ParseFrameHeader(frame, 4, parsed);
    // The decoder chosen below follows the layer fixed at Init; the frame's own layer field is
    // only checked to be nonzero.
    if (length < 1 || header.layer == 0) {
        return {};
    }
    // The length from either source excludes padding, which is added here before the check against
    // `available`.
    const auto frameLength = static_cast<std::size_t>(length + mpeg::PaddingBytes(header));
    if (frameLength > available) {
        return {};
    }
    // Protection bit 0 means a 16-bit CRC follows the header, so the audio starts at byte 6.
    const std::size_t headerBytes = header.protection == 0 ? 6 : 4;
    const int frameChannels = Channels(header);
    const PcmTarget target{pcm, state.info.channels};
    const int bound = JointStereoBound(header.mode, header.modeExtension);

    BitReader audio(frame, frameLength, headerBytes * 8);
    switch (state.layer) {
        case mpeg::kLayerI:
            DecodeLayerOne(audio, frameChannels, bound, state.subbandSamples);
            SynthesizeSlots(state.subbandSamples, 12, frameChannels, state.filterbanks, target);
            break;
        case mpeg::kLayerII:
            DecodeLayerTwo(audio, *state.layerTwoTable, frameChannels, bound, state.subbandSamples);
            SynthesizeSlots(state.subbandSamples, 36, frameChannels, state.filterbanks, target);
            break;
        default: {
            LayerThreeFormat format;
            format.mpeg1 = state.mpeg1;
            format.channels = frameChannels;
            format.rateTable = state.rateTable;
            // Mode extension bit 2 switches on middle/side and bit 1 intensity stereo, both only
            // in joint-stereo mode.
            format.midSide = header.mode == mpeg::kJointStereo && (header.modeExtension & 2) != 0;
            format.intensity = header.mode == mpeg::kJointStereo && (header.modeExtension & 1) != 0;
            const LayerThreeResult result = state.layerThree.DecodeFrame(frame, frameLength, headerBytes,
                                                                         format, state.filterbanks, target);
            if (result == LayerThreeResult::Refused) {
                return {};
            }
            // The frame counts as consumed, but its whole output is zeroed.
            if (result == LayerThreeResult::Silent) {
                std::fill(pcm, pcm + state.info.outValues, std::int16_t{0});
                return {static_cast<int>(frameLength), state.info.outValues * 2};
            }
            break;
        }
    }
    // A mono frame in a two-channel stream leaves the right samples unwritten, so the left ones
    // are copied over them.
    if (frameChannels < state.info.channels) {
        CopyLeftToRight(pcm, state.info.outValues);
    }
    return {static_cast<int>(frameLength), state.info.outValues * 2};
}

}  // namespace velomar::audio

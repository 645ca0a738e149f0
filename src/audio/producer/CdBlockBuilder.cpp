/*
 * Gathers a track's interleaved source samples into one-second stretches and turns each stretch
 * into a CD block for the sink. Start resets the state, and Discard and Limit trim what Add takes.
 * Add sends a held second only once more audio arrives, so Finish always has the track's last
 * second, or nothing, to send as LastOfTrack. Each send widens mono, fills the block by copy or
 * conversion, then scales only the audio part.
 */
#include "audio/producer/CdBlockBuilder.h"

#include <algorithm>

#include "audio/pcm/PcmWidenMono.h"
#include "audio/normalize/Normalization.h"

namespace velomar::audio {

CdBlockBuilder::CdBlockBuilder(BlockSink& sink) : sink_(sink) {}

bool CdBlockBuilder::Start(std::uint32_t sourceRate, int channels, std::optional<double> gain)
{
    if ((channels != 1 && channels != 2) || sourceRate == 0 ||
        sourceRate > pcm::SampleRateConverter::kMaxSourceRate) {
        return false;
    }
    if (sourceRate != pcm::kCdSampleRate && !converter_.Start(sourceRate)) {
        return false;
    }
    sourceRate_ = sourceRate;
    channels_ = static_cast<std::size_t>(channels);
    gain_ = gain;
    discard_ = 0;
    remaining_.reset();
    // One second of source samples is the size of each held stretch: 48 000 Hz stereo gives 96
    // 000.
    secondSamples_ = std::size_t{sourceRate} * channels_;
    pending_.clear();
    pending_.reserve(secondSamples_);
    // Room for one second widened to stereo, as pending_ never holds more than a second; stereo
    // needs none.
    widened_.assign(channels_ == 1 ? 2 * std::size_t{sourceRate} : 0, 0);
    return true;
}

bool CdBlockBuilder::Add(std::span<const std::int16_t> samples)
{
    if (discard_ > 0) {
        // Only whole frames are counted: with 5 frames still to drop and a call of 3 frames, all 3
        // go and 2 remain for the next call.
        const std::uint64_t dropped = std::min<std::uint64_t>(discard_, samples.size() / channels_);
        discard_ -= dropped;
        if (dropped > 0 && discard_ == 0 && sourceRate_ != pcm::kCdSampleRate) {
            // The last frame left out is what the converter blends from.
            const auto last = samples.subspan(static_cast<std::size_t>(dropped - 1) * channels_, channels_);
            converter_.SetFrameBefore(last.front(), last.back());
        }
        samples = samples.subspan(static_cast<std::size_t>(dropped) * channels_);
    }
    if (remaining_) {
        const std::uint64_t taken = std::min<std::uint64_t>(*remaining_, samples.size() / channels_);
        *remaining_ -= taken;
        samples = samples.first(static_cast<std::size_t>(taken) * channels_);
    }
    while (!samples.empty()) {
        // A full second is sent only when more samples follow it, so the track's last second
        // always waits for Finish.
        if (pending_.size() == secondSamples_) {
            if (!Deliver(pending_, pcm::PcmBlockType::Audio)) {
                return false;
            }
            pending_.clear();
        }
        const std::size_t taken = std::min(samples.size(), secondSamples_ - pending_.size());
        pending_.insert(pending_.end(), samples.begin(),
                        samples.begin() + static_cast<std::ptrdiff_t>(taken));
        samples = samples.subspan(taken);
    }
    return true;
}

bool CdBlockBuilder::Finish()
{
    // Sends what is held even when it is empty, so a track with no audio still ends with its one
    // LastOfTrack block.
    const bool delivered = Deliver(pending_, pcm::PcmBlockType::LastOfTrack);
    pending_.clear();
    converter_.Stop();
    return delivered;
}

bool CdBlockBuilder::Deliver(std::span<const std::int16_t> source, pcm::PcmBlockType type)
{
    auto block = pcm::MakeAudioBlock(type);
    const std::size_t frames = FillBlock(Stereo(source), *block, type == pcm::PcmBlockType::LastOfTrack);
    const std::span<std::int16_t> audio = std::span(block->samples).first(2 * frames);
    if (gain_) {
        // The silence past the audio is left unscaled.
        ScaleSamples(audio, *gain_);
    }
    // Two 16-bit samples per frame: a full second of 44 100 frames is 176 400 bytes.
    return sink_.Deliver(std::move(block), static_cast<std::uint32_t>(audio.size_bytes()));
}

std::span<const std::int16_t> CdBlockBuilder::Stereo(std::span<const std::int16_t> source)
{
    if (channels_ == 2) {
        return source;
    }
    const std::size_t frames = pcm::WidenMono(source, widened_);
    return std::span<const std::int16_t>(widened_).first(2 * frames);
}

// The CD frames written. A full second of source always makes a full block;
// the last part of a track makes as many frames as reach its last source
// frame.
std::size_t CdBlockBuilder::FillBlock(std::span<const std::int16_t> stereo, pcm::PcmBlock& block, bool last)
{
    if (sourceRate_ == pcm::kCdSampleRate) {
        const std::size_t samples = std::min(stereo.size(), block.samples.size());
        std::copy_n(stereo.begin(), samples, block.samples.begin());
        return samples / 2;
    }
    if (!last) {
        return converter_.Convert(stereo, block.samples);
    }
    const std::size_t wanted =
        std::min(pcm::ConvertedFrameCount(stereo.size() / 2, sourceRate_), pcm::PcmBlock::kFrames);
    return converter_.ConvertFinal(stereo, std::span(block.samples).first(2 * wanted));
}

}  // namespace velomar::audio

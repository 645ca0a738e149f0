#include "audio/codec/FlacSource.h"

#include <cmath>

namespace velomar::audio::codec {

namespace {

// The most channels a FLAC stream holds.
constexpr int kMostChannels = 8;

}  // namespace

bool FlacSource::Open(bool checkSignature)
{
    checkSignature_ = checkSignature;
    decoder_.reset(FLAC__stream_decoder_new());
    if (!decoder_) {
        FailHeader();
        return false;
    }
    FLAC__stream_decoder_set_md5_checking(decoder_.get(), checkSignature ? 1 : 0);
    const auto status = FLAC__stream_decoder_init_file(decoder_.get(), Path().c_str(), OnWrite, OnMetadata,
                                                       OnError, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(decoder_.get()) || !haveInfo_ || damaged_ ||
        info_.channels > kMostChannels || info_.bitsPerSample < 4 || info_.bitsPerSample > 32) {
        FailHeader();
        return false;
    }
    const std::optional<std::uint64_t> total =
        info_.totalFrames > 0 ? std::optional<std::uint64_t>(info_.totalFrames) : std::nullopt;
    return Begin(info_.sampleRate, info_.channels, ChannelOrder::FlacWav, info_.bitsPerSample <= 16, total);
}

bool FlacSource::CountFrames(std::uint64_t& frames)
{
    std::vector<float> scratch;
    frames = 0;
    while (true) {
        scratch.clear();
        const DecodeStep step = Decode(scratch);
        frames += scratch.size() / static_cast<std::size_t>(info_.channels);
        if (step == DecodeStep::Failed) {
            return false;
        }
        if (step == DecodeStep::End) {
            return true;
        }
    }
}

DecodedSource::DecodeStep FlacSource::Decode(std::vector<float>& pending)
{
    target_ = &pending;
    const bool processed = FLAC__stream_decoder_process_single(decoder_.get()) != 0;
    target_ = nullptr;
    if (damaged_) {
        return DecodeStep::Failed;
    }
    if (FLAC__stream_decoder_get_state(decoder_.get()) == FLAC__STREAM_DECODER_END_OF_STREAM) {
        return DecodeStep::End;
    }
    if (!processed) {
        FailDamaged();
        return DecodeStep::Failed;
    }
    return DecodeStep::More;
}

bool FlacSource::SeekTo(std::uint64_t frame, std::vector<float>& pending)
{
    // A seek leaves the signature unchecked: only a reading from the start
    // can be compared with it. libFLAC hands over the frame that holds the
    // target while it seeks, from the target on: that audio is the next to
    // read.
    target_ = &pending;
    const bool sought = FLAC__stream_decoder_seek_absolute(decoder_.get(), frame) != 0;
    target_ = nullptr;
    return sought && !damaged_;
}

bool FlacSource::CheckEnd()
{
    // finish() compares the MD5 signature when checking was on from the start.
    const bool signatureMatches = FLAC__stream_decoder_finish(decoder_.get()) != 0;
    if (checkSignature_ && !signatureMatches) {
        FailSignature();
        return false;
    }
    return true;
}

FLAC__StreamDecoderWriteStatus FlacSource::OnWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                   const FLAC__int32* const buffer[], void* client)
{
    auto& self = *static_cast<FlacSource*>(client);
    const auto channels = static_cast<int>(frame->header.channels);
    if (self.target_ == nullptr || channels != self.info_.channels) {
        self.damaged_ = true;
        self.FailDamaged();
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // Samples in 16-bit units: a 24-bit sample divided by 256.
    const float scale = std::ldexp(1.0f, 16 - static_cast<int>(frame->header.bits_per_sample));
    std::vector<float>& pending = *self.target_;
    const std::size_t start = pending.size();
    pending.resize(start + frame->header.blocksize * static_cast<std::size_t>(channels));
    float* out = pending.data() + start;
    for (unsigned sample = 0; sample < frame->header.blocksize; ++sample) {
        for (int channel = 0; channel < channels; ++channel) {
            *out++ = static_cast<float>(buffer[channel][sample]) * scale;
        }
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacSource::OnMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client)
{
    auto& self = *static_cast<FlacSource*>(client);
    if (metadata->type == FLAC__METADATA_TYPE_STREAMINFO) {
        const auto& info = metadata->data.stream_info;
        self.info_ = FlacStreamInfo{info.sample_rate, static_cast<int>(info.channels),
                                    static_cast<int>(info.bits_per_sample), info.total_samples};
        self.haveInfo_ = true;
    }
}

void FlacSource::OnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client)
{
    auto& self = *static_cast<FlacSource*>(client);
    // Whatever libFLAC would put in place of the frame (silence) is never
    // burned: the reading ends here. Before STREAMINFO it is the header that
    // cannot be read, which Open says.
    self.damaged_ = true;
    if (self.haveInfo_) {
        self.FailDamaged();
    }
}

}  // namespace velomar::audio::codec

/*
 * Decodes an Opus file through libopusfile into interleaved floats in 16-bit units. Open checks
 * the headers and fixes rate, channels and length through Begin. Each Decode then appends one
 * op_read_float call's output, reusing the buffer sized in Open. CheckEnd and EndsWhole inspect
 * the file's tail for a cut-off stream.
 */
#include "audio/codec/OpusSource.h"

#include <opus/opusfile.h>

#include "audio/codec/OggStreamEnd.h"

namespace velomar::audio::codec {

namespace {

// 120 ms at 48 kHz: the longest Opus packet, which op_read_float may return whole.
constexpr std::size_t kFramesPerDecode = 5760;

// The most channels a stream may have that the down-mix has a layout for.
constexpr int kMostChannels = 8;

constexpr float kSixteenBitScale = 32768.0f;

}  // namespace

void OpusSource::FileDeleter::operator()(OggOpusFile* file) const
{
    op_free(file);
}

bool OpusSource::Open()
{
    int error = 0;
    file_.reset(op_open_file(Path().c_str(), &error));
    // op_pcm_total below needs a seekable file, so an unseekable one is treated as an unreadable
    // header.
    if (!file_ || op_seekable(file_.get()) == 0) {
        FailHeader();
        return false;
    }
    const ogg_int64_t total = op_pcm_total(file_.get(), -1);
    const OpusHead* head = op_head(file_.get(), -1);
    if (total < 0 || head == nullptr || head->channel_count > kMostChannels) {
        FailHeader();
        return false;
    }
    inputRate_ = head->input_sample_rate;
    // The size is in floats: 5760 frames for each channel, so one call can take the longest packet
    // whole.
    buffer_.resize(kFramesPerDecode * static_cast<std::size_t>(head->channel_count));
    return Begin(kOpusRate, head->channel_count, ChannelOrder::Vorbis, false, static_cast<std::uint64_t>(total));
}

DecodedSource::DecodeStep OpusSource::Decode(std::vector<float>& pending)
{
    int link = 0;
    // The size passed is counted in floats, and the count returned is in frames per channel.
    // `link` names the chained stream those frames came from.
    const int frames = op_read_float(file_.get(), buffer_.data(), static_cast<int>(buffer_.size()), &link);
    if (frames == 0) {
        return DecodeStep::End;
    }
    // Reading stops on a negative count, or on a link whose channel count differs from the one
    // given to Begin.
    if (frames < 0 || op_channel_count(file_.get(), link) != SourceChannels()) {
        FailDamaged();
        return DecodeStep::Failed;
    }
    const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(SourceChannels());
    const std::size_t start = pending.size();
    pending.resize(start + samples);
    for (std::size_t sample = 0; sample < samples; ++sample) {
        pending[start + sample] = buffer_[sample] * kSixteenBitScale;
    }
    return DecodeStep::More;
}

// `pending` is left alone: decoding resumes at the new position with the next Decode.
bool OpusSource::SeekTo(std::uint64_t frame, std::vector<float>&)
{
    return op_pcm_seek(file_.get(), static_cast<ogg_int64_t>(frame)) == 0;
}

bool OpusSource::CheckEnd()
{
    if (!OggStreamEndsWhole(Path())) {
        FailShort();
        return false;
    }
    return true;
}

// This is the same tail check as CheckEnd, but the failure carries the stream's total frame count.
bool OpusSource::EndsWhole()
{
    if (!OggStreamEndsWhole(Path())) {
        FailShortAt(Frames());
        return false;
    }
    return true;
}

}  // namespace velomar::audio::codec

/*
 * Decodes an Ogg Vorbis file through libvorbisfile into interleaved floats in 16-bit units. Open
 * fixes rate, channels and length through Begin. Each Decode interleaves one block of planar
 * output and stops at any chained link whose rate or channels differ from those. The Ogg tail
 * check reports a file that was cut off.
 */
#include "audio/codec/VorbisSource.h"

#include "audio/codec/OggStreamEnd.h"

namespace velomar::audio::codec {

namespace {

// Frames asked of the decoder at a time.
constexpr int kFramesPerDecode = 4096;

// libvorbisfile's floats run from -1 to 1; a 16-bit step is 1/32768.
constexpr float kSixteenBitScale = 32768.0f;

}  // namespace

VorbisSource::VorbisSource(std::filesystem::path path) : DecodedSource(std::move(path)) {}

VorbisSource::~VorbisSource()
{
    // Only a file that ov_fopen opened successfully is cleared.
    if (open_) {
        ov_clear(&file_);
    }
}

bool VorbisSource::Open()
{
    open_ = ov_fopen(Path().c_str(), &file_) == 0;
    // ov_pcm_total needs a seekable file, so an unseekable one counts as a bad header.
    if (!open_ || ov_seekable(&file_) == 0) {
        FailHeader();
        return false;
    }
    const vorbis_info* info = ov_info(&file_, -1);
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    if (info == nullptr || total < 0 || info->rate <= 0) {
        FailHeader();
        return false;
    }
    // A nominal bit rate that the stream leaves unset or non-positive is kept as 0.
    nominalBitRate_ = info->bitrate_nominal > 0 ? info->bitrate_nominal : 0;
    return Begin(static_cast<std::uint32_t>(info->rate), info->channels, ChannelOrder::Vorbis, false,
                 static_cast<std::uint64_t>(total));
}

DecodedSource::DecodeStep VorbisSource::Decode(std::vector<float>& pending)
{
    float** planes = nullptr;
    int link = 0;
    // The result is in frames per channel, and `planes` points at one array per channel, owned by
    // the decoder until its next call.
    const long frames = ov_read_float(&file_, &planes, kFramesPerDecode, &link);
    if (frames == 0) {
        return DecodeStep::End;
    }
    const vorbis_info* info = ov_info(&file_, link);
    // Rate and channels were fixed at Begin, so a later link that changes either cannot be
    // delivered and reading stops.
    if (frames < 0 || info == nullptr || info->channels != SourceChannels() ||
        static_cast<std::uint32_t>(info->rate) != SampleRate()) {
        FailDamaged();
        return DecodeStep::Failed;
    }
    const auto channels = static_cast<std::size_t>(info->channels);
    const std::size_t start = pending.size();
    pending.resize(start + static_cast<std::size_t>(frames) * channels);
    float* out = pending.data() + start;
    // Planar samples become frame-major interleaved ones: stereo gives L0 R0 L1 R1, each scaled by
    // 32768.
    for (long frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            *out++ = planes[channel][frame] * kSixteenBitScale;
        }
    }
    return DecodeStep::More;
}

bool VorbisSource::SeekTo(std::uint64_t frame, std::vector<float>&)
{
    return ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)) == 0;
}

bool VorbisSource::CheckEnd()
{
    if (!OggStreamEndsWhole(Path())) {
        FailShort();
        return false;
    }
    return true;
}

// Unlike CheckEnd, this reports the failure with the stream's total frame count.
bool VorbisSource::EndsWhole()
{
    if (!OggStreamEndsWhole(Path())) {
        FailShortAt(Frames());
        return false;
    }
    return true;
}

}  // namespace velomar::audio::codec

#pragma once
// What the FLAC, Vorbis and Opus sources share: the decoded frames waiting to
// be read, their mix to 16-bit mono or stereo, the count of frames delivered
// (for the time a failure names) and the check that a stream gave every
// frame its header promised.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/codec/SampleSource.h"
#include "audio/codec/StereoMix.h"

namespace velomar::audio::codec {

class DecodedSource : public SampleSource {
public:
    std::uint32_t SampleRate() const override { return sampleRate_; }
    int Channels() const override { return mix_.Channels(); }
    std::optional<std::size_t> Read(std::span<std::int16_t> samples) override;
    bool Skip(std::uint64_t frames) override;
    std::string FailureText() const override { return failure_; }

protected:
    enum class DecodeStep { More, End, Failed };

    explicit DecodedSource(std::filesystem::path path) : path_(std::move(path)) {}

    // Decodes on and appends whole interleaved frames of SourceChannels()
    // channels (floats in 16-bit units) to `pending`; End when the stream has
    // no more; Failed after calling one of the Fail functions.
    virtual DecodeStep Decode(std::vector<float>& pending) = 0;
    // Moves the decoder so that the next frame decoded is frame `frame`. A
    // decoder that decodes the audio from `frame` on while it seeks (libFLAC
    // does) appends it to `pending`, which is empty.
    virtual bool SeekTo(std::uint64_t frame, std::vector<float>& pending) = 0;
    // Called once the stream has ended: false after a Fail, when what was
    // decoded must not be trusted (a signature that does not match, a stream
    // cut off after its last whole page).
    virtual bool CheckEnd() { return true; }

    // Sets what the stream holds; false when it cannot be made CD audio.
    bool Begin(std::uint32_t sampleRate, int channels, ChannelOrder order, bool exactIntegers,
               std::optional<std::uint64_t> totalFrames);

    const std::filesystem::path& Path() const { return path_; }
    int SourceChannels() const { return mix_.SourceChannels(); }
    std::optional<std::uint64_t> TotalFrames() const { return totalFrames_; }
    // Frames handed out and waiting: where the decoder stands.
    std::uint64_t DecodedFrames() const;

    // The header cannot be read, or does not fit the name's format.
    void FailHeader();
    // A frame fails its check, or the stream breaks off, at the decoder's place.
    void FailDamaged();
    // The stream ends before the frames its header gives, or is cut off: at
    // the decoder's place, or at `frame`.
    void FailShort();
    void FailShortAt(std::uint64_t frame);
    // The decoded audio does not match the stream's signature.
    void FailSignature();

private:
    void Fail(std::string text);
    std::string TimeText(std::uint64_t frame) const;
    bool Refill(std::size_t wantedFrames);
    bool End();

    std::filesystem::path path_;
    std::uint32_t sampleRate_ = 0;
    StereoMix mix_;
    std::optional<std::uint64_t> totalFrames_;
    std::vector<float> pending_;
    std::size_t pendingStart_ = 0;  // samples of `pending_` already read
    std::uint64_t delivered_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace velomar::audio::codec

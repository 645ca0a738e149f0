#pragma once
// An Opus file decoded by libopusfile, always at 48 kHz (the producer's
// converter takes it to 44 100 Hz like any 48 kHz source). The length is the
// last granule position less the pre-skip (op_pcm_total); a hole in the
// stream or a file cut off before its last page ends the reading with the
// time where it failed.
#include <filesystem>
#include <memory>

#include "audio/codec/DecodedSource.h"

// libopusfile's handle; only OpusSource.cpp sees the library's header, whose
// own includes need the library's folder on the include path.
struct OggOpusFile;

namespace velomar::audio::codec {

// Opus always decodes at this rate.
inline constexpr std::uint32_t kOpusRate = 48000;

class OpusSource final : public DecodedSource {
public:
    explicit OpusSource(std::filesystem::path path) : DecodedSource(std::move(path)) {}

    // Reads the headers; false with the reason in FailureText.
    bool Open();
    std::uint64_t Frames() const { return TotalFrames().value_or(0); }
    int FileChannels() const { return SourceChannels(); }
    // Whether the file ends with the last page of its stream; false, with the
    // reason in FailureText, when it is cut off.
    bool EndsWhole();
    // The rate the encoder was given, which the file remembers; 0 when unknown.
    std::uint32_t InputRate() const { return inputRate_; }

private:
    struct FileDeleter {
        void operator()(OggOpusFile* file) const;
    };

    DecodeStep Decode(std::vector<float>& pending) override;
    bool SeekTo(std::uint64_t frame, std::vector<float>& pending) override;
    bool CheckEnd() override;

    std::unique_ptr<OggOpusFile, FileDeleter> file_;
    std::vector<float> buffer_;
    std::uint32_t inputRate_ = 0;
};

}  // namespace velomar::audio::codec

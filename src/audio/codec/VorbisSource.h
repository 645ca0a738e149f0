#pragma once
// An Ogg Vorbis file decoded by libvorbisfile. The length is the stream's
// last granule position (ov_pcm_total); a hole in the stream, a link that
// changes the channels or a file cut off before its last page ends the
// reading with the time where it failed.
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <memory>

#include "audio/codec/DecodedSource.h"

namespace velomar::audio::codec {

class VorbisSource final : public DecodedSource {
public:
    explicit VorbisSource(std::filesystem::path path);
    ~VorbisSource() override;
    VorbisSource(const VorbisSource&) = delete;
    VorbisSource& operator=(const VorbisSource&) = delete;

    // Reads the headers; false with the reason in FailureText.
    bool Open();
    std::uint64_t Frames() const { return TotalFrames().value_or(0); }
    int FileChannels() const { return SourceChannels(); }
    // Whether the file ends with the last page of its stream; false, with the
    // reason in FailureText, when it is cut off.
    bool EndsWhole();
    // The nominal bit rate in bits per second, 0 when the stream names none.
    long NominalBitRate() const { return nominalBitRate_; }

private:
    DecodeStep Decode(std::vector<float>& pending) override;
    bool SeekTo(std::uint64_t frame, std::vector<float>& pending) override;
    bool CheckEnd() override;

    OggVorbis_File file_{};
    bool open_ = false;
    long nominalBitRate_ = 0;
};

}  // namespace velomar::audio::codec

#pragma once
// A FLAC file decoded by libFLAC. The length is STREAMINFO's count of
// samples (counted by decoding when it says 0); a frame whose CRC fails, a
// lost sync or a file cut off before that count ends the reading with the
// time where it failed. With the signature check on, reading to the end also
// compares the stream's MD5 signature with what was decoded.
#include <FLAC/stream_decoder.h>

#include <filesystem>
#include <memory>

#include "audio/codec/DecodedSource.h"

namespace velomar::audio::codec {

struct FlacStreamInfo {
    std::uint32_t sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t totalFrames = 0;  // 0 when the encoder did not know it
};

class FlacSource final : public DecodedSource {
public:
    explicit FlacSource(std::filesystem::path path) : DecodedSource(std::move(path)) {}

    // Reads the header; false with the reason in FailureText.
    bool Open(bool checkSignature);
    const FlacStreamInfo& Info() const { return info_; }

    // Decodes the whole stream to count its frames, when STREAMINFO gives no
    // count; false on a failure.
    bool CountFrames(std::uint64_t& frames);

private:
    struct DecoderDeleter {
        void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
    };

    DecodeStep Decode(std::vector<float>& pending) override;
    bool SeekTo(std::uint64_t frame, std::vector<float>& pending) override;
    bool CheckEnd() override;

    static FLAC__StreamDecoderWriteStatus OnWrite(const FLAC__StreamDecoder* decoder, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* client);
    static void OnMetadata(const FLAC__StreamDecoder* decoder, const FLAC__StreamMetadata* metadata, void* client);
    static void OnError(const FLAC__StreamDecoder* decoder, FLAC__StreamDecoderErrorStatus status, void* client);

    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder_;
    FlacStreamInfo info_;
    bool haveInfo_ = false;
    bool damaged_ = false;
    bool checkSignature_ = false;
    std::vector<float>* target_ = nullptr;  // where OnWrite appends, while a call decodes
};

}  // namespace velomar::audio::codec

#pragma once
// Writing CD audio as a FLAC file through libFLAC's encoder, at its default
// level (5): 16-bit stereo at 44 100 Hz, with Vorbis comments. The stream
// goes to a new file beside the target (STREAMINFO is only complete once the
// last sample is in: its length and MD5 signature), which takes the target's
// name only when complete, so nothing half written is ever seen under it.
#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/PartialFile.h"

namespace velomar::audio {

// NAME=value pairs; names as the Vorbis comment format spells them
// ("TITLE", "TRACKNUMBER"); empty values are left out.
using VorbisComments = std::vector<std::pair<std::string, std::string>>;

class FlacFileWriter {
public:
    FlacFileWriter() = default;
    ~FlacFileWriter();
    FlacFileWriter(const FlacFileWriter&) = delete;
    FlacFileWriter& operator=(const FlacFileWriter&) = delete;

    // Starts the stream for `target` with the comments. The target must be a
    // regular file or a new name; a symbolic link is followed.
    bool Open(const std::filesystem::path& target, const VorbisComments& comments);

    // Appends CD audio: 16-bit little-endian stereo samples, whole frames.
    bool Write(std::span<const std::uint8_t> bytes);

    // Ends the stream and puts the file in the target's place.
    bool Commit();
    // Why the last step failed, in the user's words, naming `shown`.
    std::string FailureText(const std::filesystem::path& shown) const;

private:
    struct EncoderDeleter {
        void operator()(FLAC__StreamEncoder* encoder) const { FLAC__stream_encoder_delete(encoder); }
    };
    struct MetadataDeleter {
        void operator()(FLAC__StreamMetadata* metadata) const { FLAC__metadata_object_delete(metadata); }
    };

    static FLAC__StreamEncoderWriteStatus OnWrite(const FLAC__StreamEncoder* encoder, const FLAC__byte buffer[],
                                                  std::size_t bytes, std::uint32_t samples,
                                                  std::uint32_t currentFrame, void* client);
    static FLAC__StreamEncoderSeekStatus OnSeek(const FLAC__StreamEncoder* encoder, FLAC__uint64 offset,
                                                void* client);
    static FLAC__StreamEncoderTellStatus OnTell(const FLAC__StreamEncoder* encoder, FLAC__uint64* offset,
                                                void* client);

    bool StartEncoder(const VorbisComments& comments);

    platform::PartialFile file_;
    std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> encoder_;
    std::unique_ptr<FLAC__StreamMetadata, MetadataDeleter> comments_;
    std::uint64_t position_ = 0;  // where the encoder writes next
    std::vector<FLAC__int32> samples_;
};

}  // namespace velomar::audio

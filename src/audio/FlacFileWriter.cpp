/*
 * Encodes CD audio to FLAC through libFLAC's stream encoder, whose output callbacks write into a
 * PartialFile at a position the writer tracks itself. Open creates the partial file and sets up
 * the encoder with the Vorbis comment block. Write converts interleaved 16-bit frames to 32-bit
 * samples and feeds them in. Commit finishes the stream, letting libFLAC seek back to patch
 * STREAMINFO, and only then commits the file; a failure in Open or Commit discards it.
 */
#include "audio/FlacFileWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "app/FileWriteText.h"

namespace velomar::audio {

namespace {

constexpr std::uint32_t kCdRate = 44100;
constexpr std::uint32_t kCdChannels = 2;
constexpr std::uint32_t kCdBits = 16;
// libFLAC's default, and what `flac` uses unless told otherwise.
constexpr std::uint32_t kCompressionLevel = 5;

}  // namespace

FlacFileWriter::~FlacFileWriter()
{
    // A writer dropped after Open but before Commit still has its stream finished here, with the
    // output going to the partial file; after Commit the encoder is already released and this is
    // skipped.
    if (encoder_ && FLAC__stream_encoder_get_state(encoder_.get()) == FLAC__STREAM_ENCODER_OK) {
        FLAC__stream_encoder_finish(encoder_.get());
    }
}

bool FlacFileWriter::Open(const std::filesystem::path& target, const VorbisComments& comments)
{
    // Restarts at zero because the callbacks write at position_ into the newly opened file.
    position_ = 0;
    if (!file_.Open(target)) {
        return false;
    }
    if (!StartEncoder(comments)) {
        encoder_.reset();
        file_.Discard();
        return false;
    }
    return true;
}

bool FlacFileWriter::StartEncoder(const VorbisComments& comments)
{
    encoder_.reset(FLAC__stream_encoder_new());
    // comments_ must stay alive while the encoder runs, since libFLAC keeps the pointer given to
    // set_metadata rather than copying the block; a second Open replaces both objects.
    comments_.reset(FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT));
    if (!encoder_ || !comments_) {
        return false;
    }
    for (const auto& [name, value] : comments) {
        // Skipping empty values keeps entries with nothing after the '=' out of the block.
        if (value.empty()) {
            continue;
        }
        // The entry's text is libFLAC's, taken over by the block (copy false).
        FLAC__StreamMetadata_VorbisComment_Entry entry{};
        if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name.c_str(), value.c_str())) {
            return false;
        }
        if (!FLAC__metadata_object_vorbiscomment_append_comment(comments_.get(), entry, false)) {
            // The append failed, so the block did not take the entry, and its text is freed here.
            std::free(entry.entry);
            return false;
        }
    }
    std::array<FLAC__StreamMetadata*, 1> metadata{comments_.get()};
    FLAC__StreamEncoder* encoder = encoder_.get();
    // Every setting must come before init_stream; seek and tell callbacks are supplied so the
    // encoder can rewrite STREAMINFO at the end, and no read callback is needed.
    return FLAC__stream_encoder_set_channels(encoder, kCdChannels) &&
           FLAC__stream_encoder_set_bits_per_sample(encoder, kCdBits) &&
           FLAC__stream_encoder_set_sample_rate(encoder, kCdRate) &&
           FLAC__stream_encoder_set_compression_level(encoder, kCompressionLevel) &&
           FLAC__stream_encoder_set_metadata(encoder, metadata.data(), 1) &&
           FLAC__stream_encoder_init_stream(encoder, OnWrite, OnSeek, OnTell, nullptr, this) ==
               FLAC__STREAM_ENCODER_INIT_STATUS_OK;
}

bool FlacFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kFrameBytes = 4;
    // A frame is two channels of two bytes each; a partial frame is refused rather than split
    // across calls.
    if (!encoder_ || bytes.size() % kFrameBytes != 0) {
        return false;
    }
    // Each 2-byte sample is copied in host byte order and widened to FLAC__int32, the type libFLAC
    // takes; 4096 bytes become 2048 samples and 1024 frames, the per-channel count passed below.
    samples_.resize(bytes.size() / 2);
    for (std::size_t sample = 0; sample < samples_.size(); ++sample) {
        std::int16_t value = 0;
        std::memcpy(&value, &bytes[sample * 2], 2);
        samples_[sample] = value;
    }
    return FLAC__stream_encoder_process_interleaved(encoder_.get(), samples_.data(),
                                                    static_cast<std::uint32_t>(bytes.size() / kFrameBytes)) != 0;
}

bool FlacFileWriter::Commit()
{
    // Finishing flushes the last frames and rewrites STREAMINFO through OnSeek and OnWrite; if
    // that fails, or Open never succeeded, the partial file is discarded.
    if (!encoder_ || !FLAC__stream_encoder_finish(encoder_.get())) {
        encoder_.reset();
        file_.Discard();
        return false;
    }
    // The encoder is released before committing, so no callback can write after the file takes the
    // target's name, and the destructor then skips finishing.
    encoder_.reset();
    return file_.Commit();
}

std::string FlacFileWriter::FailureText(const std::filesystem::path& shown) const
{
    return app::FileWriteFailureText(shown, file_.Kind(), file_.Error());
}

FLAC__StreamEncoderWriteStatus FlacFileWriter::OnWrite(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                                       std::size_t bytes, std::uint32_t, std::uint32_t,
                                                       void* client)
{
    auto& self = *static_cast<FlacFileWriter*>(client);
    // A fatal status here puts the encoder in an error state, so later process and finish calls
    // fail.
    if (!self.file_.WriteAt(self.position_, std::span(buffer, bytes))) {
        return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    }
    self.position_ += bytes;
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// The encoder comes back to the start at the end to write the finished
// STREAMINFO (length and MD5 signature) over the first one.
FLAC__StreamEncoderSeekStatus FlacFileWriter::OnSeek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                                     void* client)
{
    static_cast<FlacFileWriter*>(client)->position_ = offset;
    return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
}

FLAC__StreamEncoderTellStatus FlacFileWriter::OnTell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                                     void* client)
{
    *offset = static_cast<const FlacFileWriter*>(client)->position_;
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

}  // namespace velomar::audio

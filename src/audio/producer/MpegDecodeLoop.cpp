#include "audio/producer/MpegDecodeLoop.h"

#include <array>
#include <new>
#include <optional>
#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/mpeg/MpegHeader.h"
#include "audio/mpeg/MpegStreamBuffer.h"
#include "audio/mpeg/MpegStreamLock.h"
#include "audio/mpeg/MpegStreamStart.h"
#include "audio/decoder/MpegDecoder.h"
#include "audio/producer/ProducerTexts.h"
#include "tags/Id3v2TagSize.h"

namespace velomar::audio {

namespace {

// The longest frame a header can describe (Layer II at 160 kbit/s and
// 8 000 Hz, padding included): the buffer is topped up to this much before
// each frame, so a whole frame is in it unless the file ends.
constexpr std::size_t kLongestFrameBytes = 2881;
// The most samples one frame decodes to: 1 152 per channel, two channels.
constexpr std::size_t kMostFrameSamples = 2 * 1152;

class DecodeLoop {
public:
    DecodeLoop(mpeg::MpegReadBuffer buffer, const mpeg::StreamStart& first, std::uint32_t watchDog)
        : buffer_(std::move(buffer)), first_(first), lastLength_(first.length), watchDog_(watchDog)
    {
    }

    MpegDecodeEnd Run(const platform::Event& stop, MpegPcmReceiver& receiver)
    {
        if (!decoder_.Init(first_.header, first_.length)) {
            return MpegDecodeEnd::InitFailed;
        }
        const MpegStreamInfo info = decoder_.GetInfo();
        if (!receiver.Begin({static_cast<std::uint32_t>(info.sampleRate), info.channels})) {
            return MpegDecodeEnd::InitFailed;
        }
        std::array<std::int16_t, kMostFrameSamples> pcm{};
        std::uint64_t skipped = 0;
        while (true) {
            if (stop.IsSet()) {
                return MpegDecodeEnd::Stopped;
            }
            if (!buffer_.Refill(kLongestFrameBytes)) {
                return MpegDecodeEnd::ReadFailed;
            }
            const int produced = DecodeNextFrame(pcm.data());
            if (produced >= 0) {
                skipped = 0;
                const auto samples = static_cast<std::size_t>(produced) / sizeof(std::int16_t);
                if (!receiver.Receive(std::span<const std::int16_t>(pcm.data(), samples))) {
                    return MpegDecodeEnd::Stopped;
                }
                continue;
            }
            // Fewer bytes than a frame left, and no whole frame in them: what
            // remains is a trailing tag or the rest of a cut frame.
            if (buffer_.Available() < static_cast<std::size_t>(lastLength_)) {
                return MpegDecodeEnd::Ended;
            }
            buffer_.Advance(1);
            if (++skipped > watchDog_) {
                return MpegDecodeEnd::ReadFailed;
            }
        }
    }

private:
    // Decodes the frame at the read position; the bytes of PCM it gave, or
    // -1 when no frame of the stream starts there or the decoder refused it.
    int DecodeNextFrame(std::int16_t* pcm)
    {
        const std::size_t available = buffer_.Available();
        mpeg::MpegHeader header{};
        const int length = mpeg::StreamFrameLength(buffer_.Data(), available, first_, header);
        if (length <= 0 || static_cast<std::size_t>(length + mpeg::PaddingBytes(header)) > available) {
            return -1;
        }
        const DecodedFrame decoded = decoder_.DecodeFrame(buffer_.Data(), available, pcm);
        if (decoded.consumed < 1) {
            return -1;
        }
        buffer_.Advance(static_cast<std::size_t>(decoded.consumed));
        lastLength_ = length;
        return decoded.produced;
    }

    mpeg::MpegReadBuffer buffer_;
    mpeg::StreamStart first_;
    int lastLength_;
    std::uint32_t watchDog_;
    MpegDecoder decoder_;
};

MpegDecodeEnd DecodeOpenFile(mpeg::FileHandle file, std::uint64_t audioStart, std::uint32_t watchDog,
                             const platform::Event& stop, MpegPcmReceiver& receiver)
{
    if (std::fseek(file.get(), static_cast<long>(audioStart), SEEK_SET) != 0 ||
        !mpeg::LocateFirstFrame(file.get())) {
        return MpegDecodeEnd::ReadFailed;
    }
    mpeg::MpegReadBuffer buffer(std::move(file));
    const mpeg::StreamSearch search = mpeg::FindStreamStart(buffer, watchDog);
    if (search.end != mpeg::StreamSearchEnd::Found) {
        return MpegDecodeEnd::ReadFailed;
    }
    DecodeLoop loop(std::move(buffer), search.start, watchDog);
    return loop.Run(stop, receiver);
}

}  // namespace

MpegDecodeEnd DecodeMpegFile(const std::filesystem::path& path, std::uint32_t watchDog,
                             const platform::Event& stop, MpegPcmReceiver& receiver)
{
    mpeg::FileHandle file = mpeg::OpenForReading(path);
    if (!file) {
        return MpegDecodeEnd::OpenFailed;
    }
    try {
        return DecodeOpenFile(std::move(file), tags::Id3v2TagSize(path), watchDog, stop, receiver);
    } catch (const std::bad_alloc&) {
        return MpegDecodeEnd::OutOfMemory;
    }
}

std::string MpegFailureText(MpegDecodeEnd end, const std::filesystem::path& path)
{
    switch (end) {
        case MpegDecodeEnd::OpenFailed:
            return app::LangFormat(app::kTextCantOpenFile, {path.string()});
        case MpegDecodeEnd::ReadFailed:
            return TextNamingFile(app::kTextReadErrorWhileDecoding, path);
        case MpegDecodeEnd::InitFailed:
            return TextNamingFile(app::kTextInitializingDecoder, path);
        case MpegDecodeEnd::OutOfMemory:
            return TextNamingFile(app::kTextCantAllocMemory, path);
        case MpegDecodeEnd::Ended:
        case MpegDecodeEnd::Stopped:
            break;
    }
    return {};
}

}  // namespace velomar::audio

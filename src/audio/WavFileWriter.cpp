/*
 * Builds canonical 44-byte PCM WAV headers and writes WAV files through platform::PartialFile.
 * Open reserves zeroed header room at offset 0. Write places the sample bytes after that room and
 * counts them in dataBytes_. Commit then fills in the header from that count and the given format
 * and commits the file, discarding it if this fails.
 */
#include "audio/WavFileWriter.h"

#include <string>

#include "app/FileWriteText.h"
#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::audio {

namespace {

// Fields of the header, little-endian, in the order they appear.
class HeaderBytes {
public:
    HeaderBytes& Text(const char (&text)[5])
    {
        // Only the four letters are copied, and the literal's terminating null is left out.
        for (std::size_t i = 0; i < 4; ++i) {
            bytes_[size_++] = static_cast<std::uint8_t>(text[i]);
        }
        return *this;
    }
    HeaderBytes& Number(std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            // Least significant byte first: the value 16 with width 4 gives the bytes 10 00 00 00.
            bytes_[size_++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    const std::array<std::uint8_t, kWavHeaderBytes>& Bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kWavHeaderBytes> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace

wav::WavFormat PcmFormat(std::uint32_t sampleRate, int channels, int bitsPerSample)
{
    constexpr std::uint16_t kPcmFormatTag = 1;
    return {kPcmFormatTag, static_cast<std::uint16_t>(channels), sampleRate,
            static_cast<std::uint16_t>(bitsPerSample)};
}

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(const wav::WavFormat& format, std::uint32_t dataBytes)
{
    const auto channels = static_cast<std::uint64_t>(format.channels);
    const auto bits = static_cast<std::uint64_t>(format.bitsPerSample);
    // Bytes per frame: stereo 16-bit gives 2 × 16 / 8 = 4, so the byte rate at 44 100 Hz is 176
    // 400.
    const std::uint64_t blockAlign = channels * bits / 8;
    HeaderBytes header;
    // The RIFF size leaves out the 8 bytes of its own tag and size field: 1 000 data bytes give 1
    // 036.
    header.Text("RIFF").Number(std::uint64_t{dataBytes} + kWavHeaderBytes - 8, 4).Text("WAVE");
    header.Text("fmt ").Number(16, 4).Number(format.formatTag, 2).Number(channels, 2);
    header.Number(format.sampleRate, 4)
        .Number(format.sampleRate * blockAlign, 4)
        .Number(blockAlign, 2)
        .Number(bits, 2);
    header.Text("data").Number(dataBytes, 4);
    return header.Bytes();
}

bool WavFileWriter::Open(const std::filesystem::path& target)
{
    tooLong_ = false;
    dataBytes_ = 0;
    // Zero bytes hold the header's place so the samples can start at offset kWavHeaderBytes;
    // Commit overwrites them later.
    const std::array<std::uint8_t, kWavHeaderBytes> room{};
    return file_.Open(target) && file_.WriteAt(0, room);
}

std::string WavFileWriter::FailureText(const std::filesystem::path& shown) const
{
    if (tooLong_) {
        return app::LangFormat(app::kTextTooLongForWav, {shown.string()});
    }
    return app::FileWriteFailureText(shown, file_.Kind(), file_.Error());
}

bool WavFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    if (!file_.IsOpen()) {
        return false;
    }
    // Checked before writing, so a refused block adds nothing to the count. This keeps the count
    // Commit narrows to 32 bits within range.
    if (dataBytes_ + bytes.size() > kLargestWavData) {
        tooLong_ = true;
        return false;
    }
    const bool written = file_.WriteAt(kWavHeaderBytes + dataBytes_, bytes);
    dataBytes_ += bytes.size();
    return written;
}

bool WavFileWriter::Commit(const wav::WavFormat& format)
{
    // The cast cannot lose bits, because Write never lets dataBytes_ pass kLargestWavData.
    const auto header = WavHeader(format, static_cast<std::uint32_t>(dataBytes_));
    const bool committed = file_.WriteAt(0, header) && file_.Commit();
    if (!committed) {
        file_.Discard();
    }
    // The count is reset whether or not the commit succeeded.
    dataBytes_ = 0;
    return committed;
}

}  // namespace velomar::audio

#include "audio/WavFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "app/FileWriteText.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/StaleParts.h"

namespace velomar::audio {

namespace {

// Fields of the header, little-endian, in the order they appear.
class HeaderBytes {
public:
    HeaderBytes& Text(const char (&text)[5])
    {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes_[size_++] = static_cast<std::uint8_t>(text[i]);
        }
        return *this;
    }
    HeaderBytes& Number(std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            bytes_[size_++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    const std::array<std::uint8_t, kWavHeaderBytes>& Bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kWavHeaderBytes> bytes_{};
    std::size_t size_ = 0;
};

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A name no other writer beside the same target uses at the same time. It
// leaves the target's own name out: a target named to the file system's
// limit must still get a new file beside it.
std::filesystem::path PartialName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    // Appended rather than written `".velomar-" + ...`: GCC 12 warns falsely
    // about that form at -O2 and above (-Wrestrict, GCC bug 105651).
    std::string name = ".velomar-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".part";
    return platform::FolderOf(target) / name;
}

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
    const std::uint64_t blockAlign = channels * bits / 8;
    HeaderBytes header;
    header.Text("RIFF").Number(std::uint64_t{dataBytes} + kWavHeaderBytes - 8, 4).Text("WAVE");
    header.Text("fmt ").Number(16, 4).Number(format.formatTag, 2).Number(channels, 2);
    header.Number(format.sampleRate, 4)
        .Number(format.sampleRate * blockAlign, 4)
        .Number(blockAlign, 2)
        .Number(bits, 2);
    header.Text("data").Number(dataBytes, 4);
    return header.Bytes();
}

WavFileWriter::~WavFileWriter()
{
    Discard();
}

bool WavFileWriter::Open(const std::filesystem::path& target)
{
    Discard();
    tooLong_ = false;
    const platform::OutputTarget examined = platform::ExamineOutput(target);
    kind_ = examined.kind;
    error_ = examined.error;
    if (!examined.Writable()) {
        return false;
    }
    target_ = examined.file;
    platform::RemoveStaleParts(platform::FolderOf(target_));
    partial_ = PartialName(target_);
    fd_.Reset(::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd_.IsOpen()) {
        partial_.clear();
        return Failed();
    }
    const std::array<std::uint8_t, kWavHeaderBytes> room{};
    return WriteAll(fd_.Get(), room.data(), room.size()) || Failed();
}

bool WavFileWriter::Failed()
{
    error_ = errno;
    return false;
}

std::string WavFileWriter::FailureText(const std::filesystem::path& shown) const
{
    if (tooLong_) {
        return app::LangFormat(app::kTextTooLongForWav, {shown.string()});
    }
    return app::FileWriteFailureText(shown, kind_, error_);
}

bool WavFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    if (!fd_.IsOpen()) {
        return false;
    }
    if (dataBytes_ + bytes.size() > kLargestWavData) {
        tooLong_ = true;
        return false;
    }
    dataBytes_ += bytes.size();
    return WriteAll(fd_.Get(), bytes.data(), bytes.size()) || Failed();
}

bool WavFileWriter::Commit(const wav::WavFormat& format)
{
    if (!fd_.IsOpen()) {
        return false;
    }
    const auto header = WavHeader(format, static_cast<std::uint32_t>(dataBytes_));
    const bool written =
        (::pwrite(fd_.Get(), header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
         ::fsync(fd_.Get()) == 0) ||
        Failed();
    const bool closed = fd_.Close() || Failed();
    // The target is looked at again: something else may have taken its name
    // since Open, and a rename would replace a device as readily as a file.
    const platform::OutputTarget now = platform::ExamineOutput(target_);
    if (written && closed && !now.Writable()) {
        kind_ = now.kind;
        error_ = now.error;
    }
    const bool renamed = written && closed && now.Writable() &&
                         (::rename(partial_.c_str(), target_.c_str()) == 0 || Failed());
    if (!renamed) {
        Discard();
        return false;
    }
    partial_.clear();
    dataBytes_ = 0;
    return true;
}

void WavFileWriter::Discard()
{
    fd_.Close();
    if (!partial_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        partial_.clear();
    }
    dataBytes_ = 0;
}

}  // namespace velomar::audio

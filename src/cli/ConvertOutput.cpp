/*
 * Writes 16-bit PCM into a hidden partial file beside the target and only then turns it into the
 * target. Open reserves a zeroed 44-byte header, Write appends samples and counts their bytes, and
 * Commit fills in the header, syncs, closes and renames the partial file over the target. A failed
 * Commit, a new Open and destruction all go through Discard, which closes and deletes the partial
 * file and leaves the target as it was.
 */
#include "cli/ConvertOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace velomar::cli {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// The RIFF size field counts the 36 header bytes behind it and the data.
constexpr std::uint64_t kMostDataBytes = 0xFFFFFFFFULL - (kHeaderBytes - 8);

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
    // Lowest byte first: 16 at width 4 becomes 10 00 00 00. Text copies four characters and leaves
    // out the literal's terminator.
    HeaderBytes& Number(std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            bytes_[size_++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    const std::array<std::uint8_t, kHeaderBytes>& Bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kHeaderBytes> bytes_{};
    std::size_t size_ = 0;
};

std::array<std::uint8_t, kHeaderBytes> WavHeader(std::uint32_t sampleRate, int channels,
                                                 std::uint64_t dataBytes)
{
    constexpr std::uint16_t kPcmFormat = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    const auto blockAlign = static_cast<std::uint64_t>(channels) * 2;
    HeaderBytes header;
    header.Text("RIFF").Number(dataBytes + kHeaderBytes - 8, 4).Text("WAVE");
    header.Text("fmt ").Number(16, 4).Number(kPcmFormat, 2).Number(static_cast<std::uint64_t>(channels), 2);
    // The byte rate is the sample rate times the block align: 44100 Hz stereo gives 44100 × 4 =
    // 176400.
    header.Number(sampleRate, 4)
        .Number(sampleRate * blockAlign, 4)
        .Number(blockAlign, 2)
        .Number(kBitsPerSample, 2);
    header.Text("data").Number(dataBytes, 4);
    return header.Bytes();
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write counts as failure, so the loop cannot spin forever.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A name no other conversion beside the same target uses at the same time.
std::filesystem::path PartialName(const std::filesystem::path& target)
{
    // The pid and the counter make the name unique: out.wav written first by process 4321 becomes
    // .out.wav.4321.0.part in the same folder, so the rename stays within one file system.
    static std::atomic<unsigned> counter{0};
    // Appended rather than written `"." + name + ...`: GCC 12 warns falsely
    // about that form at -O2 and above (-Wrestrict, GCC bug 105651).
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    name += ".part";
    return target.parent_path() / name;
}

}  // namespace

ConvertOutput::~ConvertOutput()
{
    Discard();
}

bool ConvertOutput::Open(const std::filesystem::path& target)
{
    Discard();
    target_ = target;
    partial_ = PartialName(target);
    // O_EXCL refuses an existing file; on failure partial_ is cleared so Discard never deletes a
    // file this object did not create.
    fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        partial_.clear();
        return false;
    }
    const std::array<std::uint8_t, kHeaderBytes> room{};
    return WriteAll(fd_, room.data(), room.size());
}

bool ConvertOutput::Write(std::span<const std::int16_t> samples)
{
    if (fd_ < 0) {
        return false;
    }
    // The limit is checked before counting, so a refused block leaves dataBytes_ at the bytes
    // already written and marks TooLong.
    if (dataBytes_ + samples.size_bytes() > kMostDataBytes) {
        tooLong_ = true;
        return false;
    }
    dataBytes_ += samples.size_bytes();
    return WriteAll(fd_, reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size_bytes());
}

bool ConvertOutput::Commit(std::uint32_t sampleRate, int channels)
{
    if (fd_ < 0) {
        return false;
    }
    const auto header = WavHeader(sampleRate, channels, dataBytes_);
    const bool written =
        ::pwrite(fd_, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
        ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    std::error_code renameError;
    if (written && closed) {
        std::filesystem::rename(partial_, target_, renameError);
    }
    if (!written || !closed || renameError) {
        Discard();
        return false;
    }
    // Cleared on success so the destructor's Discard has nothing to remove.
    partial_.clear();
    return true;
}

void ConvertOutput::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!partial_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        partial_.clear();
    }
    dataBytes_ = 0;
}

}  // namespace velomar::cli

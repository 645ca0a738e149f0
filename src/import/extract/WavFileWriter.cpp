/*
 * Writes a CD-audio WAV file in place: a header with a zero length goes first, Append adds audio
 * after it, and Finish rewrites the header with the true length and closes the file. finished_ is
 * set only by a Finish that succeeded, and the destructor removes the file otherwise.
 */
#include "import/extract/WavFileWriter.h"

#include <limits>
#include <system_error>

#include "import/extract/CdWavHeader.h"

namespace velomar::import {
namespace {

// The RIFF length field holds the data length plus 36 in 32 bits.
constexpr std::uint64_t kLongestData = std::numeric_limits<std::uint32_t>::max() - 36;

}  // namespace

WavFileWriter::WavFileWriter(std::filesystem::path path)
    : path_(std::move(path)), file_(path_, std::ios::binary | std::ios::trunc)
{
    if (file_) {
        // After the header the put position sits just past it, which is where Append's audio goes.
        WriteHeader(0);
    }
}

WavFileWriter::~WavFileWriter()
{
    if (!finished_) {
        file_.close();
        std::error_code ignored;
        // The removal's error is ignored, since a destructor has no way to report it.
        std::filesystem::remove(path_, ignored);
    }
}

bool WavFileWriter::Append(std::span<const std::uint8_t> audio)
{
    // A chunk that would overflow the length field is refused before anything of it is written.
    if (dataBytes_ + audio.size() > kLongestData) {
        return false;
    }
    file_.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size()));
    dataBytes_ += audio.size();
    return static_cast<bool>(file_);
}

bool WavFileWriter::Finish()
{
    // The cast cannot lose bits, since Append keeps dataBytes_ at or under kLongestData.
    if (!WriteHeader(static_cast<std::uint32_t>(dataBytes_))) {
        return false;
    }
    file_.close();
    // A failed close leaves finished_ false, so the destructor still removes the file.
    finished_ = !file_.fail();
    return finished_;
}

bool WavFileWriter::WriteHeader(std::uint32_t dataLength)
{
    const auto header = CdWavHeader(dataLength);
    // Writing from offset 0 overwrites the header in place without touching the audio after it.
    file_.seekp(0);
    file_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    file_.flush();
    return static_cast<bool>(file_);
}

}  // namespace velomar::import

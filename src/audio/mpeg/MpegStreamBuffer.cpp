/*
 * Keeps a sliding window onto an open file. Refill moves the unread bytes to the front and reads
 * more behind them, Advance consumes bytes, and Data and Available describe what is left.
 */
#include "audio/mpeg/MpegStreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace velomar::audio::mpeg {

FileHandle OpenForReading(const std::filesystem::path& path)
{
    return FileHandle(std::fopen(path.c_str(), "rb"));
}

MpegReadBuffer::MpegReadBuffer(FileHandle file) : file_(std::move(file)), data_(kCapacity) {}

bool MpegReadBuffer::Refill(std::size_t wanted)
{
    // Nothing is read while enough bytes are buffered, or once the end of the file has been seen.
    if (available_ >= std::max(threshold_, wanted) || atEnd_) {
        return true;
    }
    // A zero threshold marks an earlier read error, so reading stays off for good.
    if (threshold_ == 0 || !file_) {
        return false;
    }
    std::memmove(data_.data(), Data(), available_);
    readOffset_ = 0;
    const std::size_t room = kCapacity - available_;
    const std::size_t read = std::fread(data_.data() + available_, 1, room, file_.get());
    available_ += read;
    if (std::ferror(file_.get()) != 0) {
        threshold_ = 0;
        return false;
    }
    // A read that returns less than asked for, without an error, means the file has ended.
    atEnd_ = read < room;
    return true;
}

void MpegReadBuffer::Advance(std::size_t count)
{
    const std::size_t step = std::min(count, available_);
    readOffset_ += step;
    available_ -= step;
}

}  // namespace velomar::audio::mpeg

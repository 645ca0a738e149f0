#pragma once
// The sliding input buffer of every MPEG frame walk: a window on the file
// that is topped up from the file whenever it runs low.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace velomar::audio::mpeg {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The file opened read-only in binary mode; empty when it cannot be opened.
FileHandle OpenForReading(const std::filesystem::path& path);

class MpegReadBuffer {
public:
    static constexpr std::size_t kCapacity = 60000;
    static constexpr std::size_t kStartThreshold = 2500;

    // Starts on an open file at its current position, with nothing available.
    // Allocates the buffer (std::bad_alloc when memory is short).
    explicit MpegReadBuffer(FileHandle file);

    // When fewer than the threshold, or fewer than `wanted`, bytes are
    // available: moves them to the start and reads from the file behind
    // them. False on a read error, after which no further reads are tried.
    // At the end of the file a refill simply adds nothing.
    bool Refill(std::size_t wanted = 0);

    const std::uint8_t* Data() const { return data_.data() + readOffset_; }
    std::size_t Available() const { return available_; }
    // True once a refill found the end of the file.
    bool AtEnd() const { return atEnd_; }

    // Moves the read pointer on by up to `count` bytes (never past what is
    // available).
    void Advance(std::size_t count);

private:
    FileHandle file_;
    std::vector<std::uint8_t> data_;
    std::size_t readOffset_ = 0;
    std::size_t available_ = 0;
    std::size_t threshold_ = kStartThreshold;
    bool atEnd_ = false;
};

}  // namespace velomar::audio::mpeg

#pragma once
// One WAV file of CD audio being written: the header goes first with a data
// length of 0 and is rewritten with the real length when the audio is all
// there. A file that is not finished is removed, so no WAV file of a partial
// track is ever left looking like a whole one.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace velomar::import {

class WavFileWriter {
public:
    // Creates (or replaces) the file and writes the header with length 0;
    // Ok() says whether that worked.
    explicit WavFileWriter(std::filesystem::path path);
    // Removes the file unless Finish succeeded.
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    bool Ok() const { return static_cast<bool>(file_); }
    bool Append(std::span<const std::uint8_t> audio);
    // Rewrites the header with the bytes appended and closes the file.
    bool Finish();

private:
    bool WriteHeader(std::uint32_t dataLength);

    std::filesystem::path path_;
    std::ofstream file_;
    std::uint64_t dataBytes_ = 0;
    bool finished_ = false;
};

}  // namespace velomar::import

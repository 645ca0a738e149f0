#pragma once
// The WAV file the convert command writes, made safely: the samples go to a
// new file beside the target, which takes the target's place only once it is
// complete and on disk. A failed or abandoned conversion leaves the target as
// it was and no partial file behind.
#include <cstdint>
#include <filesystem>
#include <span>

namespace velomar::cli {

class ConvertOutput {
public:
    ConvertOutput() = default;
    ~ConvertOutput();
    ConvertOutput(const ConvertOutput&) = delete;
    ConvertOutput& operator=(const ConvertOutput&) = delete;

    // Creates the new file beside `target`, with room for the header.
    bool Open(const std::filesystem::path& target);

    // Appends samples. False when the file cannot take them, or when they
    // would make it larger than a WAV file can say.
    bool Write(std::span<const std::int16_t> samples);

    // True when the last failed Write failed for the WAV size limit.
    bool TooLong() const { return tooLong_; }

    // Writes the header for the format, flushes the file to disk and puts it
    // in the target's place.
    bool Commit(std::uint32_t sampleRate, int channels);

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path partial_;
    int fd_ = -1;
    std::uint64_t dataBytes_ = 0;
    bool tooLong_ = false;
};

}  // namespace velomar::cli

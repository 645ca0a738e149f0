#pragma once
// MPEG fixtures for the audio tests: frames built byte by byte where a few
// bytes show the point, and real files encoded by lame when whole streams
// are needed, with mpg123 as the independent reference.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velomar::test {

// A frame of the given header bytes and length, its body filled with `fill`.
std::string Frame(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::size_t length, char fill = '\0');

// MPEG-1 Layer III, 128 kbit/s, 44 100 Hz, joint stereo, no padding: 417 bytes.
std::string Mpeg1Frame128k();
inline constexpr std::size_t kMpeg1Frame128kBytes = 417;

// `count` copies of a frame.
std::string Repeat(const std::string& frame, std::size_t count);

// True when the named program can be run.
bool HaveTool(const std::string& name);

// A sine tone synthesized by sox and encoded by lame with the options;
// empty when either program is missing or fails.
std::filesystem::path EncodeSine(const std::filesystem::path& folder, const std::string& name, int rate,
                                 int channels, double seconds, const std::string& lameOptions);

// Samples per channel mpg123 decodes from the file, every frame kept (no
// gapless trimming); empty when mpg123 or soxi is missing or fails.
std::optional<std::int64_t> ReferenceSamples(const std::filesystem::path& file);

// Words of a shell command, quoted.
std::string Quoted(const std::filesystem::path& path);

}  // namespace velomar::test

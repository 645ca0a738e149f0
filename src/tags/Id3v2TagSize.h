#pragma once
// The size of the ID3v2 tag at the head of an MP3 file: where its audio
// starts.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace velomar::tags {

// The ten-byte tag header.
inline constexpr std::size_t kId3v2HeaderBytes = 10;

// The whole tag's size (header, body and footer) when `header` holds a valid
// ID3v2 header, else 0.
std::uint32_t Id3v2TagSize(const std::uint8_t (&header)[kId3v2HeaderBytes]);

// The size of the tag at the start of the file; 0 when it starts without
// one or cannot be read.
std::uint32_t Id3v2TagSize(const std::filesystem::path& file);

}  // namespace velomar::tags

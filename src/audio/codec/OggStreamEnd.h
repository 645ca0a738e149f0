#pragma once
// Whether an Ogg file ends as a whole stream: its last bytes are a complete
// page, with a correct checksum, that marks the end of its stream. A file cut
// off inside a page or before its last page reads to its end in the decoding
// libraries without a word; this look at the file's tail tells.
#include <filesystem>

namespace velomar::audio::codec {

bool OggStreamEndsWhole(const std::filesystem::path& file);

}  // namespace velomar::audio::codec

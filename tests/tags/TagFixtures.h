#pragma once
// MP3 files with the tags the tag tests need: the audio encoded by lame once,
// the tags put around it byte by byte, so every test knows what its file
// holds; and an independent reading of what was written (mutagen for ID3v2,
// the 128 bytes of ID3v1 read here).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velomar::tags::test {

// A second of stereo sound encoded by lame, without tags.
const std::string& LameAudio();

enum class Encoding : char { Latin1 = 0, Utf16 = 1, Utf8 = 3 };

struct FrameSpec {
    FrameSpec(std::string frameId, std::string frameText, Encoding frameEncoding = Encoding::Latin1,
              std::string frameDescription = {})
        : id(std::move(frameId)),
          text(std::move(frameText)),
          encoding(frameEncoding),
          description(std::move(frameDescription))
    {
    }

    std::string id;
    std::string text;  // UTF-8; converted to the frame's encoding
    Encoding encoding = Encoding::Latin1;
    std::string description;  // COMM only
};

// An ID3v2 tag of version 3 or 4 holding the frames.
std::string Id3v2Tag(int version, const std::vector<FrameSpec>& frames);

struct Id3v1Fields {
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment;
    int genre = 255;
};
std::string Id3v1Tag(const Id3v1Fields& fields);

// The ID3v1 tag at the end of a file (Latin-1 texts as UTF-8), if any.
std::optional<Id3v1Fields> ReadId3v1(const std::filesystem::path& file);

struct MutagenFrame {
    int encoding = 0;
    std::string description;
    std::string text;
};

struct MutagenTag {
    int version = -1;  // 0 without a tag; -1 when mutagen could not be run
    std::multimap<std::string, MutagenFrame> frames;

    // The text of the first frame of the identifier, if any.
    std::optional<std::string> Text(const std::string& id) const;
};

MutagenTag ReadWithMutagen(const std::filesystem::path& file);

}  // namespace velomar::tags::test

#pragma once
// The six texts the ID3 Tag page shows and edits, read from a file's ID3v2
// frames (TIT2, TPE1, TALB, TYER, COMM, TCON) or, where those are missing or
// empty, from its ID3v1 tag; and written back field by field.
#include <filesystem>
#include <optional>
#include <string>

namespace velomar::tags {

// Texts in UTF-8. `genre` is the Genre field's text (see GenreFieldText), not
// the frame's.
struct Id3TagFields {
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment;
    std::string genre;

    bool operator==(const Id3TagFields&) const = default;
};

// The fields that have a new value; the others are left as the file has them.
struct Id3TagChanges {
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> year;
    std::optional<std::string> comment;
    std::optional<std::string> genre;

    bool Empty() const { return !title && !artist && !album && !year && !comment && !genre; }
};

// The fields of `after` that differ from `before`.
Id3TagChanges ChangedFields(const Id3TagFields& before, const Id3TagFields& after);

// The fields of the file's tags, whole (nothing is cut). A file without tags,
// or one that cannot be read, gives empty fields.
Id3TagFields ReadId3TagFields(const std::filesystem::path& file);

enum class TagWriteProblem {
    ReadOnly,     // the file may not be written
    Unreadable,   // the file cannot be opened or read
    NotMpeg,      // the file is no MP3 whose tags can be written
    WriteFailed,  // the new file could not be written or put in place
};

struct TagWriteFailure {
    TagWriteProblem problem;
    std::filesystem::path file;
};

// The failure in the program's words: the tag-writing message and its reason.
std::string TagWriteFailureText(const TagWriteFailure& failure);

// Writes the changed fields: an empty value removes the frame, any other sets
// it (TCON takes GenreTconText of the value). The ID3v1 tag is always
// written; the ID3v2 tag only when the file had one, in its own version (2.4
// stays 2.4, older ones are written as 2.3), each frame in Unicode where it
// was or where its text needs it. Fields not changed keep their frames as
// they are, however long.
// The new file is made in memory and replaces the old one in one rename,
// keeping owner and mode, so the file is never seen half written; on failure
// it is untouched.
std::optional<TagWriteFailure> WriteId3TagFields(const std::filesystem::path& file,
                                                 const Id3TagChanges& changes);

}  // namespace velomar::tags

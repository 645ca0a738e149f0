#pragma once
// Private-profile (INI) files: the settings file, device.txt, the language and
// skin files, Cdplayer.ini.
//
// Reading follows the rules every caller relies on: sections and keys compare
// without regard to case, white space around keys and values is ignored, a
// value in matching quotes is read without them, whatever is missing reads as
// the caller's default, strings are cut to the caller's buffer size less one,
// and integers are read from an optional sign and the leading digits (so a
// value that is not a number reads as 0).
//
// Writing keeps every line it does not change, comments and unknown keys
// included, and replaces the file atomically.
//
// The format as read here: a line whose first non-blank character is '[' and
// that holds a ']' starts a section named by the text between them; a line
// starting with ';' is a comment; any other line holding '=' is a key (the
// text before the first '=') and its value. Every other line, and every key
// before the first section, is kept but never read. Case is folded for ASCII
// letters only. LF and CRLF line ends and a UTF-8 byte order mark are read,
// and all three are kept on rewrite.
#include <cstddef>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velomar::platform {

struct ProfileEntry {
    std::string key;
    std::string value;
};

// One profile file held in memory: load once, look up many keys, change
// several and save them in one atomic replacement.
class ProfileDocument {
public:
    // The most of a file that is read. Lines beyond it are treated as absent,
    // and such a document is never saved over its file (see Complete).
    static constexpr std::size_t kLargestFile = std::size_t{16} << 20;

    // A missing file loads as an empty document. A file that exists but
    // cannot be read whole (unreadable, not a regular file, larger than
    // kLargestFile) loads as far as it could be read and is not Complete.
    static ProfileDocument Load(const std::filesystem::path& file);
    // The document whose file holds exactly text (no size cap).
    static ProfileDocument Parse(std::string_view text);

    // bufferSize counts the terminating NUL of the classic interface: the
    // result holds at most bufferSize - 1 bytes, cut at a UTF-8 character
    // boundary. A bufferSize of 0 yields an empty string. The default is cut
    // the same way.
    std::string String(std::string_view section, std::string_view key, std::string_view defaultValue,
                       std::size_t bufferSize = 1024) const;
    // Out-of-range numbers clamp to the int range. A key whose value is empty
    // reads as the default, like a missing key: it carries no number at all.
    int Int(std::string_view section, std::string_view key, int defaultValue) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // Section names in file order, each once (the first spelling wins).
    std::vector<std::string> Sections() const;
    // Keys of a section in file order, each once; a section that appears more
    // than once contributes the keys of every appearance.
    std::vector<std::string> Keys(std::string_view section) const;

    // Whether Set can write this key: after line breaks and NULs become
    // blanks and the outer blanks go, the section must be non-empty without
    // ']', and the key non-empty, without '=' and not starting with '[' or
    // ';' (it would read back as another key, a section or a comment).
    static bool CanWrite(std::string_view section, std::string_view key);

    // Replaces the value of the first occurrence in place, or adds the key
    // after the last key of the section's first appearance, or adds the
    // section at the end of the document. Line breaks and NULs in the section,
    // key or value become blanks, so no value can start a key or section of
    // its own. A value with blanks at either end or in matching quotes is
    // written in double quotes, so it reads back as given. Does nothing when
    // the key cannot be written (CanWrite).
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);
    // Set for many keys of one section at once, in one pass over the document
    // (new keys keep the order given).
    void SetAll(std::string_view section, std::span<const ProfileEntry> entries);

    // Writes the document beside the file, flushes it to disk and renames it
    // over the file, keeping the old file's permissions. Returns false (and
    // leaves the old file untouched) when that fails or when the document is
    // not Complete. A missing folder is not created.
    bool Save(const std::filesystem::path& file) const;

    // False when the loaded file could not be read whole: saving it would
    // lose what was not read.
    bool Complete() const { return complete_; }

    // The document as it would be saved.
    std::string Text() const;

private:
    struct KeyLine {
        std::size_t begin = 0;  // offset of the line in text_
        std::size_t end = 0;    // offset of its end, before CR LF or LF
    };
    struct Section {
        std::string name;               // first spelling
        std::vector<std::string> keys;  // first spelling of each key, in file order
        std::size_t insertAt = 0;       // where a new key line goes: after the last key
                                        // of the first appearance, or after its header
    };

    // Text from an offset up to `end` replaced by `text` (an insertion when
    // `end` is the offset itself).
    struct Edit {
        std::size_t end = 0;
        std::string text;
    };

    void Reindex();
    void ApplyEdits(const std::map<std::size_t, Edit>& edits);
    void AppendSection(const std::string& section, const std::vector<std::string>& lines);
    const KeyLine* FindKey(std::string_view section, std::string_view key) const;
    const Section* FindSection(std::string_view section) const;

    std::string text_;  // the file's bytes after the byte order mark
    std::string newline_ = "\n";
    bool byteOrderMark_ = false;
    bool complete_ = true;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> sections_
    std::unordered_map<std::string, KeyLine> keyIndex_;          // folded section '\n' folded key
};

// The classic one-call interface, each call loading the file anew.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize = 1024);
int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int defaultValue);
// Both return false when the key cannot be written, the file is read-only
// (IsReadOnlyFile: kept as the user made it) or the file not saved.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);
bool WriteProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                     int value);
std::vector<std::string> ProfileSections(const std::filesystem::path& file);
std::vector<std::string> ProfileKeys(const std::filesystem::path& file, std::string_view section);

}  // namespace velomar::platform

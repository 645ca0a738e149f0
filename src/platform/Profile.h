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
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::platform {

// One profile file held in memory: load once, look up many keys, change
// several and save them in one atomic replacement.
class ProfileDocument {
public:
    // A missing or unreadable file loads as an empty document.
    static ProfileDocument Load(const std::filesystem::path& file);

    // bufferSize counts the terminating NUL of the classic interface: the
    // result holds at most bufferSize - 1 bytes, cut at a UTF-8 character
    // boundary. A bufferSize of 0 yields an empty string.
    std::string String(std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::size_t bufferSize = 1024) const;
    int Int(std::string_view section, std::string_view key, int defaultValue) const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // Section names in file order, each once (the first spelling wins).
    std::vector<std::string> Sections() const;
    // Keys of a section in file order, each once; a section that appears more
    // than once contributes the keys of every appearance.
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the value in place, or adds the key at the end of its section,
    // or adds the section at the end of the document. Line breaks and NULs in
    // the key or value become blanks, so no value can start a key or section
    // of its own.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);

    // Writes the document beside the file and renames it over the file.
    // Returns false (and leaves the old file untouched) when that fails.
    bool Save(const std::filesystem::path& file) const;

    // The document as it would be saved.
    std::string Text() const;

private:
    struct Line;
    std::vector<std::string> lines_;
    std::string newline_ = "\n";
};

// The classic one-call interface, each call loading the file anew.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize = 1024);
int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue);
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);
bool WriteProfileInt(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, int value);
std::vector<std::string> ProfileSections(const std::filesystem::path& file);
std::vector<std::string> ProfileKeys(const std::filesystem::path& file, std::string_view section);

}  // namespace velomar::platform

#pragma once
// A JSON object written one field at a time, on one line.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace velomar::cli {

class JsonObject {
public:
    JsonObject& Field(std::string_view name, std::string_view value);
    // A file's path, its bytes kept: see InvalidBytes::Escaped.
    JsonObject& PathField(std::string_view name, const std::filesystem::path& path);
    JsonObject& Field(std::string_view name, std::int64_t value);
    JsonObject& Field(std::string_view name, bool value);
    // An array of whole numbers.
    JsonObject& Field(std::string_view name, std::span<const std::int64_t> values);
    std::string Text() const;

private:
    void Name(std::string_view name);
    std::string body_;
};

// What a byte that is not part of valid UTF-8 becomes.
enum class InvalidBytes {
    Replaced,  // U+FFFD, for text that is only read
    // The escape \udcXX of byte XX (a lone low surrogate, as Python's
    // "surrogateescape" writes it): json.loads reads it back and
    // os.fsencode turns it into the very bytes, so a path that is not valid
    // UTF-8 can be opened again. Tools that do not know the convention show
    // U+FFFD instead; the output stays valid JSON text either way.
    Escaped,
};

// The text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text, InvalidBytes invalid = InvalidBytes::Replaced);

}  // namespace velomar::cli

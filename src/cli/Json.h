#pragma once
// A JSON object written one field at a time, on one line.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velomar::cli {

class JsonObject {
public:
    JsonObject& Field(std::string_view name, std::string_view value);
    JsonObject& Field(std::string_view name, std::int64_t value);
    JsonObject& Field(std::string_view name, bool value);
    // An array of whole numbers.
    JsonObject& Field(std::string_view name, std::span<const std::int64_t> values);
    std::string Text() const;

private:
    void Name(std::string_view name);
    std::string body_;
};

// The text as a JSON string literal, quotes included. Bytes that are not
// valid UTF-8 become U+FFFD so the output stays valid JSON.
std::string JsonString(std::string_view text);

}  // namespace velomar::cli

#pragma once
// A small store of named texts, standing where a desktop keeps per-user
// registrations (the audio CD's default verb). The program uses an INI file
// in its folder; tests put in their own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velomar::platform {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // Nothing when the key is not there or the store cannot be read.
    virtual std::optional<std::string> Read(std::string_view key) = 0;
    // False when the value could not be stored.
    virtual bool Write(std::string_view key, std::string_view value) = 0;
};

// Keys of one section of an INI file.
class ProfileKeyValueStore final : public KeyValueStore {
public:
    ProfileKeyValueStore(std::filesystem::path file, std::string section);
    std::optional<std::string> Read(std::string_view key) override;
    bool Write(std::string_view key, std::string_view value) override;

private:
    std::filesystem::path file_;
    std::string section_;
};

}  // namespace velomar::platform

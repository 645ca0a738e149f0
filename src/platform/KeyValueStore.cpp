/*
 * Reads and writes one INI section through the Profile functions, matching keys without regard to
 * ASCII case.
 */
#include "platform/KeyValueStore.h"

#include "platform/Profile.h"

#include <algorithm>
#include <utility>

namespace velomar::platform {
namespace {

bool EqualWithoutCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        // Only A to Z are folded; every other byte must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

ProfileKeyValueStore::ProfileKeyValueStore(std::filesystem::path file, std::string section)
    : file_(std::move(file)), section_(std::move(section))
{
}

std::optional<std::string> ProfileKeyValueStore::Read(std::string_view key)
{
    // The key list is checked first because the read below falls back to an empty default. Without
    // this check, a missing key could not be told from an empty value.
    const auto keys = ProfileKeys(file_, section_);
    if (std::ranges::none_of(keys, [key](const std::string& k) { return EqualWithoutCase(k, key); })) {
        return std::nullopt;
    }
    return ReadProfileString(file_, section_, key, "", 64 * 1024);
}

bool ProfileKeyValueStore::Write(std::string_view key, std::string_view value)
{
    return WriteProfileString(file_, section_, key, value);
}

}  // namespace velomar::platform

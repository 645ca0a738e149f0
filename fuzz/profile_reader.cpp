// Profile files are edited by hand and may hold anything: every byte string
// must parse, list and look up without fault, reproduce itself unchanged, and
// take an edit that reads back as written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Profile.h"

namespace {

using velomar::platform::ProfileDocument;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void LookUpEverything(const ProfileDocument& document)
{
    for (const auto& section : document.Sections()) {
        for (const auto& key : document.Keys(section)) {
            Require(document.HasKey(section, key));
            const auto value = document.String(section, key, "", 8);
            Require(value.size() <= 7);
            document.Int(section, key, -1);
        }
    }
}

std::string AsWritten(std::string_view value)
{
    std::string written(value);
    for (auto& c : written) {
        c = (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
    }
    return written;
}

// The last bytes of the input, split in three, name a section, key and value
// to set, so the fuzzer steers the edit as well as the file.
void EditAndReread(ProfileDocument document, std::string_view text)
{
    const auto tail = text.substr(text.size() - std::min<std::size_t>(text.size(), 48));
    const auto third = tail.size() / 3;
    const auto section = tail.substr(0, third);
    const auto key = tail.substr(third, third);
    const auto value = tail.substr(2 * third);
    document.Set(section, key, value);
    const auto reread = ProfileDocument::Parse(document.Text());
    if (ProfileDocument::CanWrite(section, key)) {
        Require(reread.String(section, key, "", ProfileDocument::kLargestFile) == AsWritten(value));
    }
    LookUpEverything(reread);
}

void SetAKnownKey(ProfileDocument document)
{
    document.SetInt("Misc", "Width", 800);
    Require(ProfileDocument::Parse(document.Text()).Int("misc", "width", 0) == 800);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = ProfileDocument::Parse(text);
    Require(document.Text() == text);
    LookUpEverything(document);
    EditAndReread(document, text);
    SetAKnownKey(document);
    return 0;
}

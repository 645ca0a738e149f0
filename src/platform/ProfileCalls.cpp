/*
 * Wraps ProfileDocument in one-call functions that load the file anew on every call and keep
 * nothing between calls. A caller reading many keys therefore pays one full read per key. A write
 * loads the file, sets one key and saves the whole document.
 */
#include "platform/Profile.h"

#include "platform/OutputFile.h"

namespace velomar::platform {

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue, std::size_t bufferSize)
{
    return ProfileDocument::Load(file).String(section, key, defaultValue, bufferSize);
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int defaultValue)
{
    return ProfileDocument::Load(file).Int(section, key, defaultValue);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value)
{
    // A file the user made read-only is left so (device.txt, which the
    // program writes on its own at every start).
    if (!ProfileDocument::CanWrite(section, key) || IsReadOnlyFile(file)) {
        // These checks run before the load, so a key that cannot be written or a read-only file
        // costs no read and no write.
        return false;
    }
    auto document = ProfileDocument::Load(file);
    document.Set(section, key, value);
    // Save gives false when the load was incomplete, so a file read only in part is left as it
    // was.
    return document.Save(file);
}

bool WriteProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                     int value)
{
    return WriteProfileString(file, section, key, std::to_string(value));
}

std::vector<std::string> ProfileSections(const std::filesystem::path& file)
{
    return ProfileDocument::Load(file).Sections();
}

std::vector<std::string> ProfileKeys(const std::filesystem::path& file, std::string_view section)
{
    return ProfileDocument::Load(file).Keys(section);
}

}  // namespace velomar::platform

#pragma once
// Targets that feed a parser through a file write each input over one scratch
// file of their own, named after the process, and remove it at exit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace velomar::fuzz {

class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::string& extension)
        : path_(std::filesystem::temp_directory_path() /
                ("velomar-fuzz-" + name + "-" + std::to_string(getpid()) + extension))
    {
    }
    ~ScratchFile()
    {
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::filesystem::path path_;
};

}  // namespace velomar::fuzz

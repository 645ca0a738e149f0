#pragma once
// The files of an image being burnt. They grow under temporary names that no
// one takes for a finished image, and get their own names only when the disc
// is finished; an image already there keeps its name and the new one gets a
// number added. Whatever was not committed is removed with the object.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velomar::drive::emulated {

struct FinishedImage {
    std::filesystem::path bin;
    std::filesystem::path cue;
    std::filesystem::path cdText;      // empty without CD-Text
    std::filesystem::path subchannel;  // empty after a cue-sheet burn
};

// The CUE text for the files' final base name (NAME of NAME.bin).
using CueTextMaker = std::function<std::string(const std::string& baseName)>;

class ImageFiles {
public:
    ImageFiles(const ImageFiles&) = delete;
    ImageFiles& operator=(const ImageFiles&) = delete;
    ~ImageFiles();

    // Creates the folder when needed and the temporary files; nullptr with
    // `error` filled when that fails. What killed burns left in the folder
    // is cleared first (RemoveUnfinishedImages).
    static std::unique_ptr<ImageFiles> Create(const std::filesystem::path& folder, bool withSubchannel,
                                              std::string& error);

    bool AppendAudio(std::span<const std::uint8_t> bytes);
    bool AppendSubchannel(std::span<const std::uint8_t> bytes);
    // Why the last append failed, with the system's reason (a full disk).
    std::string FailureText() const;

    // Writes the CUE and CD-Text files and gives every file its name, the
    // first of "NAME", "NAME (2)", "NAME (3)"... that names no existing file.
    std::optional<FinishedImage> Commit(const std::string& baseName, const CueTextMaker& cueText,
                                        const std::vector<std::uint8_t>& cdText, std::string& error);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<std::FILE, FileCloser>;

    struct Part {
        std::filesystem::path temporary;
        std::string extension;
    };

    ImageFiles(std::filesystem::path folder, std::string stem);
    bool OpenPart(const std::string& extension, File& file);
    void RemovePart(const std::string& extension);
    bool WriteWholePart(const std::string& extension, std::span<const std::uint8_t> bytes);
    bool ClaimNames(const std::string& base);
    bool Failed();  // notes errno as the reason and gives false

    std::filesystem::path folder_;
    std::string stem_;  // of the temporary names
    File audio_;
    File subchannel_;
    std::vector<Part> parts_;
    int error_ = 0;
};

// A burn killed while its files got their names leaves some of them named
// and the temporary files still linked to them; its CUE sheet, named last,
// is then missing. Such names are removed with the temporary files, so an
// image is there whole or not at all; the temporary files of an image that
// was named completely just go. Only files of processes that have ended are
// touched.
void RemoveUnfinishedImages(const std::filesystem::path& folder);

}  // namespace velomar::drive::emulated

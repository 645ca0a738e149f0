#pragma once
// The recorder model lists that decide how Auto Detect drives a recorder.
// They are data, loaded from "recorder-models.txt": the copy shipped in the
// data folder, then the user's own file of the same name in the program
// folder, whose lines add to the lists.
//
// One model a line:   LIST "PRODUCT"
//   LIST     cdtext (the MMC driver; the recorder may write CD-Text),
//            mmc (the MMC driver, no CD-Text) or raw (the raw-mode driver)
//   PRODUCT  the product identification as the drive reports it (INQUIRY
//            bytes 16-31, at most 16 characters, blanks inside kept)
// Blank lines and lines starting with '#' are ignored, and so is a '#'
// comment after a model. The lists are searched in the order cdtext, mmc,
// raw, whatever the order of the lines, and the first exact match decides.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::platform {
struct AppPaths;
}

namespace velomar::drive::discovery {

enum class ModelList { CdTextCapable = 0, Mmc = 1, RawMode = 2 };
enum class DriverKind { Mmc, Raw };

struct ModelMatch {
    DriverKind kind = DriverKind::Mmc;
    bool cdText = false;
};

// A line that is not a model line, with the reason.
struct ModelLineProblem {
    std::size_t line = 0;
    std::string reason;
};

inline constexpr std::string_view kRecorderModelsFile = "recorder-models.txt";
inline constexpr std::size_t kProductLength = 16;

class RecorderModels {
public:
    // Adds the model lines of `text`; returns the lines it could not read.
    std::vector<ModelLineProblem> AddLines(std::string_view text);
    void Add(ModelList list, std::string_view product);

    // Trailing blanks removed on both sides; the lists in search order;
    // no match gives the MMC driver without CD-Text.
    ModelMatch FindModel(std::string_view product) const;

    const std::vector<std::string>& Models(ModelList list) const;

private:
    std::array<std::vector<std::string>, 3> lists_;
};

// The shipped list and the user's additions. `problems` receives, in the
// program's words, each line that was ignored and a shipped list that could
// not be read.
RecorderModels LoadRecorderModels(const platform::AppPaths& paths, std::vector<std::string>& problems);

}  // namespace velomar::drive::discovery

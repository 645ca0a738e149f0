/*
 * Parses recorder model list text into three product lists and looks products up in them. AddLines
 * splits text into lines, skips blank and '#' lines, and passes each other line to ParseModelLine,
 * which yields the list and the quoted product or a reason. Good lines are stored through Add, and
 * bad ones come back as numbered problems. LoadRecorderModels feeds the data folder's file and
 * then, when it is a different path, the program folder's file into the same lists.
 */
#include "drive/discovery/RecorderModels.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/Texts.h"
#include "drive/discovery/DisplayName.h"
#include "platform/AppPaths.h"

namespace velomar::drive::discovery {

namespace {

constexpr std::string_view kBlanks = " \t\r";

// An all-blank input gives an empty view. The result points into `text`, so that text must outlive
// it.
std::string_view TrimmedBoth(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::optional<ModelList> ListNamed(std::string_view name)
{
    // List names are matched case-sensitively, so "MMC" or "Raw" is refused.
    if (name == "cdtext") {
        return ModelList::CdTextCapable;
    }
    if (name == "mmc") {
        return ModelList::Mmc;
    }
    if (name == "raw") {
        return ModelList::RawMode;
    }
    return std::nullopt;
}

bool PrintableProduct(std::string_view product)
{
    // Only ASCII 0x20 to 0x7E is accepted, so tabs and bytes above 0x7E make the line a problem.
    return std::ranges::all_of(product, [](char c) { return c >= 0x20 && c <= 0x7E && c != '"'; });
}

struct ModelLine {
    ModelList list = ModelList::Mmc;
    std::string_view product;
};

// One line that holds a model; the reason when it does not read as one.
std::optional<ModelLine> ParseModelLine(std::string_view line, std::string& reason)
{
    // The list name ends at the first blank or tab. A line with none, such as `mmc`, gives npos,
    // so the whole line is the name and `rest` is empty.
    const auto nameEnd = line.find_first_of(kBlanks);
    const auto list = ListNamed(line.substr(0, nameEnd));
    if (!list) {
        reason = "the list is not cdtext, mmc or raw";
        return std::nullopt;
    }
    const std::string_view rest =
        nameEnd == std::string_view::npos ? std::string_view{} : TrimmedBoth(line.substr(nameEnd));
    // The closing quote is searched from position 1, past the opening one. Example: `"ABC" # x`
    // gives close 4, product `ABC` and after `# x`.
    const auto close = rest.size() > 1 ? rest.find('"', 1) : std::string_view::npos;
    if (rest.empty() || rest.front() != '"' || close == std::string_view::npos) {
        reason = "the product is not in double quotes";
        return std::nullopt;
    }
    const std::string_view after = TrimmedBoth(rest.substr(close + 1));
    if (!after.empty() && after.front() != '#') {
        reason = "text follows the product";
        return std::nullopt;
    }
    const std::string_view product = rest.substr(1, close - 1);
    // Emptiness is tested after trailing blanks are dropped, so `"   "` is refused. The length
    // limit counts blanks as written, so 16 letters plus one trailing blank still fail.
    if (WithoutTrailingBlanks(product).empty() || product.size() > kProductLength ||
        !PrintableProduct(product)) {
        reason = "the product must be 1 to 16 printable characters";
        return std::nullopt;
    }
    return ModelLine{*list, product};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    // The file is read in binary, so '\r' stays in the text, and TrimmedBoth removes it from line
    // ends later.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// False when the file cannot be read.
bool AddFile(RecorderModels& models, const std::filesystem::path& file, std::vector<std::string>& problems)
{
    const auto text = ReadWholeFile(file);
    if (!text) {
        return false;
    }
    // The numbers in the message count every line of that file from 1, blank and comment lines
    // included.
    for (const ModelLineProblem& problem : models.AddLines(*text)) {
        problems.push_back(
            app::LangFormat(app::kTextBadModelLine, {file.string(), static_cast<std::int64_t>(problem.line)}) +
            " (" + problem.reason + ")");
    }
    return true;
}

}  // namespace

std::vector<ModelLineProblem> RecorderModels::AddLines(std::string_view text)
{
    std::vector<ModelLineProblem> problems;
    std::size_t number = 0;
    while (!text.empty()) {
        // Lines split on '\n' only. A last line without '\n' is still read, and a final '\n' adds
        // no empty line.
        const auto end = text.find('\n');
        const std::string_view line = TrimmedBoth(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The counter also rises for skipped lines, so problem numbers match the lines in the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string reason;
        if (const auto model = ParseModelLine(line, reason)) {
            Add(model->list, model->product);
        } else {
            problems.push_back({number, reason});
        }
    }
    return problems;
}

void RecorderModels::Add(ModelList list, std::string_view product)
{
    // Duplicates are stored as given, and they change no match. The product is stored as its own
    // string, so the parsed text may go.
    lists_[static_cast<std::size_t>(list)].push_back(WithoutTrailingBlanks(product));
}

ModelMatch RecorderModels::FindModel(std::string_view product) const
{
    // Both sides are compared without trailing blanks, because INQUIRY pads the product
    // identification with spaces.
    const std::string wanted = WithoutTrailingBlanks(product);
    const auto listed = [&](ModelList list) {
        return std::ranges::find(Models(list), wanted) != Models(list).end();
    };
    // The order is fixed, so a product listed under both raw and cdtext gets the MMC driver with
    // CD-Text.
    if (listed(ModelList::CdTextCapable)) {
        return {DriverKind::Mmc, true};
    }
    if (listed(ModelList::Mmc)) {
        return {DriverKind::Mmc, false};
    }
    if (listed(ModelList::RawMode)) {
        return {DriverKind::Raw, false};
    }
    return {};
}

const std::vector<std::string>& RecorderModels::Models(ModelList list) const
{
    return lists_[static_cast<std::size_t>(list)];
}

RecorderModels LoadRecorderModels(const platform::AppPaths& paths, std::vector<std::string>& problems)
{
    RecorderModels models;
    // The shipped file must be readable, or a problem is added. The user's file may be absent
    // without any message.
    const auto shipped = paths.dataFolder / kRecorderModelsFile;
    if (!AddFile(models, shipped, problems)) {
        problems.push_back(app::LangFormat(app::kTextModelListUnreadable, {shipped.string()}));
    }
    const auto own = paths.programFolder / kRecorderModelsFile;
    // When both folders are the same path, the file is read once, so its lines are not added
    // twice.
    if (own != shipped) {
        AddFile(models, own, problems);
    }
    return models;
}

}  // namespace velomar::drive::discovery

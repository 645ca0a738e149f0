/*
 * Makes a track's file name from its title: unsafe characters are replaced, the name is cut to fit
 * the file system's limit with its suffix and extension, and a " (n)" copy number is added while
 * the name is already given in this job or present in the folder. given_ grows with each Next
 * call, so the order of calls decides which track gets which number.
 */
#include "import/extract/TrackFileNames.h"

#include <unistd.h>

#include <string_view>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/TextUtil.h"

namespace velomar::import {
namespace {

constexpr std::string_view kReplacedCharacters = "*:?\"|/\\<>";
constexpr std::size_t kDefaultNameLimit = 255;

bool IsUnsafe(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x80 and up pass, so the multi-byte characters of UTF-8 titles are kept.
    return byte < 0x20 || byte == 0x7F || kReplacedCharacters.find(c) != std::string_view::npos;
}

std::string WithoutUnsafe(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (!IsUnsafe(c)) {
            kept += c;
        }
    }
    return kept;
}

}  // namespace

std::string ReplaceUnsafeCharacters(std::string_view title, std::string_view replacement)
{
    // An empty or all-unsafe replacement simply drops the unsafe characters: "AC/DC" with "_"
    // gives "AC_DC", with "" gives "ACDC".
    const std::string safeReplacement = WithoutUnsafe(replacement);
    std::string name;
    for (const char c : title) {
        if (IsUnsafe(c)) {
            name += safeReplacement;
        } else {
            name += c;
        }
    }
    return name;
}

TrackFileNames::TrackFileNames(std::string replacement, std::size_t nameLimit, std::filesystem::path folder,
                               std::string extension)
    : replacement_(std::move(replacement)),
      nameLimit_(nameLimit),
      folder_(std::move(folder)),
      extension_(std::move(extension))
{
}

std::string TrackFileNames::Next(std::string_view title, int index)
{
    std::string base = ReplaceUnsafeCharacters(title, replacement_);
    if (base.empty()) {
        base = app::LangFormat(app::kTextTrackNumber, {std::int64_t{index} + 1});
    }
    std::string name = Fitted(base, "");
    // Copy numbers count up from 2 until a name is free; each try is cut again, since the suffix
    // takes room from the title.
    for (int copy = 2; Taken(name); ++copy) {
        name = Fitted(base, " (" + std::to_string(copy) + ")");
    }
    given_.insert(name);
    return name;
}

std::string TrackFileNames::Fitted(std::string_view base, std::string_view suffix) const
{
    const std::size_t tail = suffix.size() + extension_.size();
    // With a 255-byte limit, " (2)" and ".wav" leave 247 bytes of title; a suffix and extension as
    // long as the limit leave none.
    const std::size_t room = nameLimit_ > tail ? nameLimit_ - tail : 0;
    std::string name(platform::CutUtf8(base, room));
    name += suffix;
    name += extension_;
    return name;
}

bool TrackFileNames::Taken(const std::string& name) const
{
    if (given_.contains(name)) {
        return true;
    }
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as taken; with no
    // folder only the names given in this job count.
    return !folder_.empty() &&
           std::filesystem::exists(std::filesystem::symlink_status(folder_ / name, error));
}

std::size_t FileNameLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no limit or it cannot tell; that, or 0, falls back to 255.
    return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultNameLimit;
}

}  // namespace velomar::import

/*
 * Finds the skins offered in the menu and turns a chosen skin file into one picture path per
 * window area, reporting the first problem as a localized message. Picture names from a skin are
 * resolved part by part under the skin folder. Each part is matched by its exact spelling, or else
 * without regard to case. Absolute names, parts "." and "..", and parts holding ':' are refused,
 * so each part names an entry of the folder reached so far.
 */
#include "app/Skins.h"

#include <algorithm>
#include <system_error>

#include "app/Texts.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

namespace velomar::app {
namespace {

constexpr std::string_view kBackgroundSection = "Background";
constexpr std::string_view kDefaultToolbarName = "ToolbarDefault.BMP";
// A picture's name is read into a path-sized buffer.
constexpr std::size_t kNameLimit = 260;

// Splits on either kind of slash and drops empty parts, so Bars\Top//x.bmp/ gives {"Bars", "Top",
// "x.bmp"}, and a name of slashes alone gives no parts.
std::vector<std::string> NameParts(std::string_view name)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char character : name) {
        if (character == '\\' || character == '/') {
            if (!part.empty()) {
                parts.push_back(std::move(part));
                part.clear();
            }
        } else {
            part += character;
        }
    }
    if (!part.empty()) {
        parts.push_back(std::move(part));
    }
    return parts;
}

std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    // The exact spelling is tried first, so the usual case costs no listing; an error from exists
    // or from the listing just counts as not found.
    if (std::filesystem::exists(folder / name, error)) {
        return folder / name;
    }
    std::optional<std::filesystem::path> found;
    std::filesystem::directory_iterator listing(folder, error);
    for (; !error && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        const auto candidate = listing->path().filename().string();
        // Two names differing in case alone: the first in name order wins,
        // whatever order the folder lists them in.
        if (platform::EqualsIgnoringCase(candidate, name) &&
            (!found || candidate < found->filename().string())) {
            found = listing->path();
        }
    }
    return found;
}

}  // namespace

// Files are sorted by path before numbering, so command ids follow file names rather than the
// order the folder lists them; a file with an empty or missing Name takes no id.
std::vector<SkinEntry> FindSkins(const platform::AppPaths& paths)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator listing(paths.SkinFolder(), error);
    for (; !error && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        if (platform::ToLowerAscii(listing->path().extension().string()) == ".ini" &&
            listing->is_regular_file(error)) {
            files.push_back(listing->path());
        }
    }
    std::ranges::sort(files);
    std::vector<SkinEntry> table;
    for (const auto& file : files) {
        auto name = platform::ReadProfileString(file, "General", "Name", "");
        if (name.empty()) {
            continue;
        }
        // Ids are given in sequence from kFirstSkinCommand; once the next id would pass
        // kLastSkinCommand (59000 + 121 > 59120), the remaining files are dropped.
        if (kFirstSkinCommand + static_cast<int>(table.size()) > kLastSkinCommand) {
            break;
        }
        table.push_back(SkinEntry{kFirstSkinCommand + static_cast<int>(table.size()), file, std::move(name)});
    }
    return table;
}

std::string_view SkinKey(SkinArea area)
{
    switch (area) {
        case SkinArea::MainWindow:
            return "Main_Window";
        case SkinArea::TrackList:
            return "Track_List";
        case SkinArea::Toolbar:
            return "TOOLBAR";
        case SkinArea::FolderTree:
        // Any value outside the enum also gets the tree's key.
        default:
            return "Folder_Tree";
    }
}

SkinResolution ResolveSkin(const std::filesystem::path& skinFile, const platform::AppPaths& paths,
                           std::span<const SkinArea> order)
{
    std::error_code error;
    // A missing skin file is reported with the missing-picture message, naming the skin file's
    // path.
    if (!std::filesystem::is_regular_file(skinFile, error)) {
        return {std::nullopt, LangFormat(kTextSkinPictureMissing, {skinFile.string()})};
    }
    const auto file = platform::ProfileDocument::Load(skinFile);
    SkinPictures pictures;
    // The order only decides which problem is reported first; each picture is stored at its area's
    // index, so both orders give the same result when every picture is found.
    for (const SkinArea area : order) {
        const auto name = file.String(kBackgroundSection, SkinKey(area), "", kNameLimit);
        if (name.empty()) {
            return {std::nullopt, LangFormat(kTextSkinKeyMissing, {SkinKey(area)})};
        }
        // A found name is rechecked as a regular file, so a folder bearing the picture's name
        // counts as missing.
        auto found = FindIgnoringCase(paths.SkinFolder(), name);
        if (!found || !std::filesystem::is_regular_file(*found, error)) {
            return {std::nullopt, LangFormat(kTextSkinPictureMissing, {name})};
        }
        pictures.files[static_cast<std::size_t>(area)] = std::move(*found);
    }
    return {pictures, {}};
}

std::string SkinRefusal(const std::filesystem::path& skinFile, const std::string& problem)
{
    return LangFormat(kTextSkinRefused, {skinFile.filename().string(), problem});
}

std::string SkinPictureUnreadable(const std::filesystem::path& picture)
{
    return LangFormat(kTextSkinPictureUnreadable, {picture.filename().string()});
}

std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                      std::string_view relativeName)
{
    // A leading slash or backslash marks an absolute name, which is refused before splitting.
    if (relativeName.empty() || relativeName.front() == '/' || relativeName.front() == '\\') {
        return std::nullopt;
    }
    const auto parts = NameParts(relativeName);
    if (parts.empty()) {
        return std::nullopt;
    }
    std::filesystem::path current = folder;
    for (const auto& part : parts) {
        if (part == "." || part == ".." || part.find(':') != std::string::npos) {
            return std::nullopt;
        }
        auto next = FindEntry(current, part);
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
    }
    return current;
}

// Uses the same case-insensitive lookup as skin pictures, so toolbardefault.bmp is found too.
std::optional<std::filesystem::path> DefaultToolbarPicture(const platform::AppPaths& paths)
{
    return FindIgnoringCase(paths.SkinFolder(), kDefaultToolbarName);
}

}  // namespace velomar::app

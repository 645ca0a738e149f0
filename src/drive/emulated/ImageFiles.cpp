#include "drive/emulated/ImageFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <random>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/StaleParts.h"

namespace velomar::drive::emulated {

namespace {

constexpr int kMostNumbers = 9999;

std::string RandomStem()
{
    // The stem begins with the prefix that the stale-file scan looks for and carries this process
    // id; the random number keeps stems from one process apart.
    std::random_device device;
    return ".velomar-image-" + std::to_string(::getpid()) + "-" + std::to_string(device());
}

std::string NumberedName(const std::string& base, int number)
{
    // Number 1 gives the plain name; base "Album" with number 3 gives "Album (3)".
    return number == 1 ? base : base + " (" + std::to_string(number) + ")";
}

// A leftover file together with the lstat result taken when it was found; its device and inode
// find the other names of the same file.
struct StaleImagePart {
    std::filesystem::path path;
    struct stat status;
};

// The temporary files of ended burns, by the stem that joins one image's files.
std::map<std::string, std::vector<StaleImagePart>> StaleImageParts(const std::filesystem::path& folder)
{
    std::map<std::string, std::vector<StaleImagePart>> images;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const auto owner = platform::PartialFileOwner(name);
        struct stat status {};
        // A file is taken only when its name has the image prefix and an owner pid that is not
        // this process, kill with signal 0 fails with ESRCH (no such process), and lstat shows a
        // regular file, never a symbolic link.
        if (!name.starts_with(".velomar-image-") || !owner || *owner == ::getpid() ||
            ::kill(*owner, 0) == 0 || errno != ESRCH || ::lstat(entries->path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        // Keyed by the name up to its first dot after the leading one, so every part of one burn
        // shares the key.
        images[name.substr(0, name.find('.', 1))].push_back(StaleImagePart{entries->path(), status});
    }
    return images;
}

// The names other than `part` that share its file.
void RemoveOtherNames(const std::filesystem::path& folder, const StaleImagePart& part)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // Every entry on the same device and inode is another hard link to this part, made while
    // naming.
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end;
         entries.increment(error)) {
        struct stat status {};
        if (entries->path() != part.path && ::lstat(entries->path().c_str(), &status) == 0 &&
            status.st_dev == part.status.st_dev && status.st_ino == part.status.st_ino) {
            ::unlink(entries->path().c_str());
        }
    }
}

}  // namespace

void RemoveUnfinishedImages(const std::filesystem::path& folder)
{
    for (const auto& [stem, parts] : StaleImageParts(folder)) {
        // The CUE part is linked last, so a CUE part with more than one link means every file of
        // the image received its name.
        const bool named = std::any_of(parts.begin(), parts.end(), [](const StaleImagePart& part) {
            return part.path.filename().string().ends_with(".cue.part") && part.status.st_nlink > 1;
        });
        for (const StaleImagePart& part : parts) {
            // Otherwise each part's other names go first, so a burn killed after naming its .bin
            // but before its .cue loses that .bin too.
            if (!named && part.status.st_nlink > 1) {
                RemoveOtherNames(folder, part);
            }
            ::unlink(part.path.c_str());
        }
    }
}

ImageFiles::ImageFiles(std::filesystem::path folder, std::string stem)
    : folder_(std::move(folder)), stem_(std::move(stem))
{
}

ImageFiles::~ImageFiles()
{
    // The streams are closed before their temporary files are removed.
    audio_.reset();
    subchannel_.reset();
    // Anything still listed was never committed, because Commit empties the list after naming.
    for (const Part& part : parts_) {
        std::error_code ignored;
        std::filesystem::remove(part.temporary, ignored);
    }
}

std::unique_ptr<ImageFiles> ImageFiles::Create(const std::filesystem::path& folder, bool withSubchannel,
                                               std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // Cleanup runs before the new files are made, even when the folder could not be created.
    RemoveUnfinishedImages(folder);
    platform::RemoveStaleParts(folder);
    std::unique_ptr<ImageFiles> files(new ImageFiles(folder, RandomStem()));
    // When create_directories failed, no part is opened; on any failure, files is destroyed on
    // return and removes the parts already opened.
    if (code || !files->OpenPart(".bin", files->audio_) ||
        (withSubchannel && !files->OpenPart(".sub", files->subchannel_))) {
        error = "The image folder \"" + folder.string() + "\" cannot be written.";
        return nullptr;
    }
    return files;
}

bool ImageFiles::OpenPart(const std::string& extension, File& file)
{
    const std::filesystem::path temporary = folder_ / (stem_ + extension + ".part");
    // O_EXCL makes creation fail rather than reuse an existing file of this name.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return Failed();
    }
    // Listed before fdopen, so the destructor still removes the file if fdopen fails.
    parts_.push_back(Part{temporary, extension});
    file.reset(::fdopen(descriptor, "wb"));
    if (!file) {
        ::close(descriptor);
        return false;
    }
    return true;
}

bool ImageFiles::AppendAudio(std::span<const std::uint8_t> bytes)
{
    // A short write stores errno through Failed; a missing stream just gives false.
    return audio_ && (std::fwrite(bytes.data(), 1, bytes.size(), audio_.get()) == bytes.size() || Failed());
}

bool ImageFiles::AppendSubchannel(std::span<const std::uint8_t> bytes)
{
    return subchannel_ &&
           (std::fwrite(bytes.data(), 1, bytes.size(), subchannel_.get()) == bytes.size() || Failed());
}

bool ImageFiles::Failed()
{
    error_ = errno;
    return false;
}

std::string ImageFiles::FailureText() const
{
    // EIO is used when no errno was stored.
    return app::LangFormat(app::kTextImageDiskWriteFailed,
                           {folder_.string(), std::generic_category().message(error_ != 0 ? error_ : EIO)});
}

void ImageFiles::RemovePart(const std::string& extension)
{
    // Removes only the first part with that extension, both the file and the list entry.
    const auto part = std::find_if(parts_.begin(), parts_.end(), [&extension](const Part& candidate) {
        return candidate.extension == extension;
    });
    if (part != parts_.end()) {
        std::error_code ignored;
        std::filesystem::remove(part->temporary, ignored);
        parts_.erase(part);
    }
}

bool ImageFiles::WriteWholePart(const std::string& extension, std::span<const std::uint8_t> bytes)
{
    File file;
    // Always opens a new part, so a second call for one extension needs RemovePart first, as
    // Commit does for the CUE.
    if (!OpenPart(extension, file)) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() || Failed();
    // The stream is closed even after a short write, and either failure gives false.
    return (std::fclose(file.release()) == 0 || Failed()) && written;
}

std::optional<FinishedImage> ImageFiles::Commit(const std::string& baseName, const CueTextMaker& cueText,
                                                const std::vector<std::uint8_t>& cdText, std::string& error)
{
    // Buffered bytes reach the disk at the close, so a full disk may show only there.
    const bool audioClosed = std::fclose(audio_.release()) == 0 || Failed();
    // With no subchannel stream, the subchannel counts as closed.
    const bool subClosed = !subchannel_ || std::fclose(subchannel_.release()) == 0 || Failed();
    if (!audioClosed || !subClosed || (!cdText.empty() && !WriteWholePart(".cdt", cdText))) {
        error = FailureText();
        return std::nullopt;
    }
    for (int number = 1; number <= kMostNumbers; ++number) {
        const std::string base = NumberedName(baseName, number);
        // The CUE text names the other files, so it is rebuilt for each candidate base name.
        const std::string cue = cueText(base);
        RemovePart(".cue");  // written for the name tried before
        if (!WriteWholePart(".cue",
                            std::span(reinterpret_cast<const std::uint8_t*>(cue.data()), cue.size()))) {
            error = FailureText();
            return std::nullopt;
        }
        if (ClaimNames(base)) {
            FinishedImage image;
            for (const Part& part : parts_) {
                // Any extension other than these three is taken to be the subchannel.
                const std::filesystem::path final = folder_ / (base + part.extension);
                (part.extension == ".bin"   ? image.bin
                 : part.extension == ".cue" ? image.cue
                 : part.extension == ".cdt" ? image.cdText
                                            : image.subchannel) = final;
            }
            // Emptying the list keeps the destructor from touching the named files.
            parts_.clear();
            return image;
        }
        // ClaimNames leaves EEXIST when a name is taken, which moves on to the next number; any
        // other reason stops.
        if (errno != EEXIST) {
            error = "The image files could not be named in \"" + folder_.string() + "\".";
            return std::nullopt;
        }
    }
    error = "Too many images of that name in \"" + folder_.string() + "\".";
    return std::nullopt;
}

// A hard link fails rather than replace a file, so no image is ever
// overwritten, even by another program naming a file meanwhile. Where the
// file system has no hard links, the name is checked and the file renamed.
bool ImageFiles::ClaimNames(const std::string& base)
{
    struct Placed {
        std::filesystem::path temporary;
        std::filesystem::path final;
        bool moved;
    };
    std::vector<Placed> placed;
    for (const Part& part : parts_) {
        const std::filesystem::path final = folder_ / (base + part.extension);
        bool moved = false;
        // link fails with EEXIST when the final name exists, leaving that file untouched.
        if (::link(part.temporary.c_str(), final.c_str()) != 0) {
            // These errno values are taken to mean the file system has no hard links.
            const bool noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
            std::error_code ignored;
            // A dangling symbolic link is a name taken, too.
            if (noLinks && !std::filesystem::exists(std::filesystem::symlink_status(final, ignored))) {
                moved = ::rename(part.temporary.c_str(), final.c_str()) == 0;
            } else if (noLinks) {
                // A name that is already present is reported as EEXIST, so Commit tries the next
                // number.
                errno = EEXIST;
            }
            if (!moved) {
                const int reason = errno;
                // Undoes the parts already placed: renamed ones go back to their temporary names
                // and linked ones lose their final names; errno is restored afterwards for Commit.
                for (const Placed& done : placed) {
                    done.moved ? static_cast<void>(::rename(done.final.c_str(), done.temporary.c_str()))
                               : static_cast<void>(::unlink(done.final.c_str()));
                }
                errno = reason;
                return false;
            }
        }
        placed.push_back(Placed{part.temporary, final, moved});
    }
    // The temporary names of linked parts are removed only once every part is placed; renamed
    // parts have no temporary name left.
    for (const Placed& done : placed) {
        if (!done.moved) {
            ::unlink(done.temporary.c_str());
        }
    }
    return true;
}

}  // namespace velomar::drive::emulated

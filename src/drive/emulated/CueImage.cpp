/*
 * Builds a readable disc from a CUE file and its BIN files. LoadCueImage reads and parses the
 * sheet, takes each BIN's length in whole 2352-byte sectors, and passes them to LayOutCue.
 * LayOutCue caps the total length, then has DiscLayout walk the tracks in order. The walk lays
 * down stretches of file sectors and of silence for gaps, and notes each track's INDEX 01 address.
 * A CD-Text file named by the sheet is attached last, and if it fails the whole load fails.
 */
#include "drive/emulated/CueImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "drive/emulated/CdTextPacks.h"

namespace velomar::drive::emulated {

namespace {

// The cue sheet and the CD-Text file are each refused above 1 MiB before either is read.
constexpr std::uintmax_t kLargestCueFile = 1 << 20;
constexpr std::uintmax_t kLargestCdTextFile = 1 << 20;
// The last LBA whose disc time still fits 99:59:74.
constexpr std::int64_t kLastLeadOut = 100 * disc::kFramesPerMinute - 1 - disc::kLbaZeroFrames;
// The most sectors the files of an image may hold together.
constexpr std::uint64_t kLongestProgram = static_cast<std::uint64_t>(kLastLeadOut);

// Holds references to the caller's sheet, paths and lengths, so those must outlive it. Build moves
// out its results, so it serves a single call.
class DiscLayout {
public:
    DiscLayout(const CueSheetText& sheet, const std::vector<std::filesystem::path>& files,
               const std::vector<std::uint64_t>& sectors)
        : sheet_(sheet), files_(files), sectors_(sectors)
    {
    }

    DiscLoad Build();

private:
    bool PlaceTrack(const CueTrack& track);
    void EmitFileUpTo(std::uint64_t sector);
    void EmitSilence(std::int32_t sectors);
    DiscLoad Fail(std::string reason) const { return DiscLoad{std::nullopt, std::move(reason)}; }

    const CueSheetText& sheet_;
    const std::vector<std::filesystem::path>& files_;
    const std::vector<std::uint64_t>& sectors_;
    std::vector<SectorStretch> stretches_;
    std::vector<TocTrack> toc_;
    std::size_t file_ = 0;
    // Sector offsets in the CUE file are per file, so this restarts at 0 when the track list moves
    // on to another file.
    std::uint64_t cursor_ = 0;  // sectors of the current file laid out so far
    // The first sector laid out lands at LBA 0, and the final value becomes the lead-out address.
    std::int64_t nextLba_ = 0;
    std::string error_;
};

// Adds the current file's sectors from cursor_ up to `sector` at nextLba_. For example, with
// cursor 100 and sector 250, 150 sectors are read from file offset 100. A sector at or before the
// cursor adds nothing.
void DiscLayout::EmitFileUpTo(std::uint64_t sector)
{
    if (sector > cursor_) {
        const auto count = static_cast<std::int32_t>(sector - cursor_);
        stretches_.push_back(
            SectorStretch{static_cast<std::int32_t>(nextLba_), count, files_[file_], cursor_});
        nextLba_ += count;
        cursor_ = sector;
    }
}

// A stretch with an empty path stands for silence rather than file data.
void DiscLayout::EmitSilence(std::int32_t sectors)
{
    if (sectors > 0) {
        stretches_.push_back(SectorStretch{static_cast<std::int32_t>(nextLba_), sectors, {}, 0});
        nextLba_ += sectors;
    }
}

// Keeps the steps in order. First the rest of the previous file is flushed, then this file runs up
// to the track's first index. The previous track's postgap comes next, then this track's pregap,
// and finally the INDEX 01 address is computed.
bool DiscLayout::PlaceTrack(const CueTrack& track)
{
    if (track.file != file_) {
        EmitFileUpTo(sectors_[file_]);
        file_ = track.file;
        cursor_ = 0;
    }
    const auto first = static_cast<std::uint64_t>(track.indexes.front().frames);
    const auto last = static_cast<std::uint64_t>(track.indexes.back().frames);
    // The last index, not only the first, must point inside its file.
    if (last >= sectors_[file_]) {
        error_ = "Track " + std::to_string(track.number) + " starts beyond the end of \"" +
                 files_[file_].filename().string() + "\".";
        return false;
    }
    EmitFileUpTo(first);
    if (!toc_.empty()) {
        // toc_ holds one entry per track placed so far, so toc_.size()-1 is the previous track in
        // the sheet.
        EmitSilence(sheet_.tracks[toc_.size() - 1].postgap);
    }
    EmitSilence(track.pregap);
    for (const CueIndex& index : track.indexes) {
        if (index.number == 1) {
            // INDEX 01 lies after the sectors already laid out by its distance from the cursor.
            // For example, with INDEX 00 at 1000, INDEX 01 at 1150 and a 150-sector pregap,
            // nextLba_ goes from 1000 to 1150 and the start is 1150+150 = 1300.
            const auto start =
                nextLba_ + static_cast<std::int64_t>(static_cast<std::uint64_t>(index.frames) - cursor_);
            toc_.push_back(TocTrack{static_cast<std::uint8_t>(track.number), track.control,
                                    static_cast<std::int32_t>(start), track.isrc});
        }
    }
    // A false result with error_ empty means the disc grew too long, and Build words the message
    // from that.
    return nextLba_ <= kLastLeadOut;
}

DiscLoad DiscLayout::Build()
{
    for (const CueTrack& track : sheet_.tracks) {
        if (!PlaceTrack(track)) {
            return Fail(error_.empty() ? "The image is longer than a CD can be." : error_);
        }
    }
    // The tail of the last file after its last index still belongs to the last track.
    EmitFileUpTo(sectors_[file_]);
    // The last track's postgap comes just before the lead-out.
    EmitSilence(sheet_.tracks.back().postgap);
    if (nextLba_ > kLastLeadOut) {
        return Fail("The image is longer than a CD can be.");
    }
    Disc disc;
    disc.kind = MediumKind::CdRom;
    disc.recorded = true;
    disc.recording.tracks = std::move(toc_);
    disc.recording.leadOutLba = static_cast<std::int32_t>(nextLba_);
    disc.recording.catalog = sheet_.catalog;
    disc.recording.sectors = SectorSource(std::move(stretches_));
    return DiscLoad{std::move(disc), {}};
}

// Gives nullopt when the size cannot be read, when it is over the limit, or when the stream fails.
// The size is checked before any byte is read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::uintmax_t limit)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > limit) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string Quoted(const std::filesystem::path& path)
{
    // Appended rather than written `"\"" + path.string()`: GCC 12 warns
    // falsely about that form at -O2 and above (-Wrestrict, GCC bug 105651).
    std::string quoted = "\"";
    quoted += path.string();
    quoted += '"';
    return quoted;
}

}  // namespace

// An empty track list or mismatched list lengths all return the same message.
DiscLoad LayOutCue(const CueSheetText& sheet, const std::vector<std::filesystem::path>& files,
                   const std::vector<std::uint64_t>& fileSectors)
{
    if (sheet.tracks.empty() || files.size() != sheet.files.size() || fileSectors.size() != files.size()) {
        return DiscLoad{std::nullopt, "The cue sheet has no track."};
    }
    // Summed in 64 bits, each file bounded first: the layout's addresses
    // are 32-bit.
    std::uint64_t total = 0;
    for (const std::uint64_t sectors : fileSectors) {
        // Each file is capped at one sector over the limit before it is added, so the 64-bit sum
        // cannot wrap, and one huge file fails at once.
        total += std::min<std::uint64_t>(sectors, kLongestProgram + 1);
        if (total > kLongestProgram) {
            return DiscLoad{std::nullopt, "The image is longer than a CD can be."};
        }
    }
    return DiscLayout(sheet, files, fileSectors).Build();
}

// BIN and CD-Text names are resolved against the folder that holds the CUE file.
DiscLoad LoadCueImage(const std::filesystem::path& cueFile, MediumKind kind)
{
    const auto text = ReadSmallFile(cueFile, kLargestCueFile);
    if (!text) {
        return DiscLoad{std::nullopt, "The cue sheet " + Quoted(cueFile) + " cannot be read."};
    }
    CueParse parse = ParseCueText(*text);
    if (!parse.sheet) {
        return DiscLoad{std::nullopt, cueFile.filename().string() + ": " + parse.error};
    }
    const std::filesystem::path folder = cueFile.parent_path();
    std::vector<std::filesystem::path> files;
    std::vector<std::uint64_t> sectors;
    for (const std::string& name : parse.sheet->files) {
        const std::filesystem::path bin = folder / name;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(bin, error);
        // Both a missing path and a path that is not a regular file give the "cannot be found"
        // message.
        if (error || !std::filesystem::is_regular_file(bin, error)) {
            return DiscLoad{std::nullopt,
                            "The BIN file " + Quoted(bin) + " named by the cue sheet cannot be found."};
        }
        if (size % kSectorBytes != 0) {
            return DiscLoad{std::nullopt, "The BIN file " + Quoted(bin) + " is " + std::to_string(size) +
                                              " bytes long, not a whole number of " +
                                              std::to_string(kSectorBytes) +
                                              "-byte sectors: it does not fit its cue sheet."};
        }
        files.push_back(bin);
        sectors.push_back(size / kSectorBytes);
    }
    DiscLoad load = LayOutCue(*parse.sheet, files, sectors);
    // Without a disc, or without a CD-Text file, the load is returned as it is; a disc only has
    // its medium kind set.
    if (!load.disc || parse.sheet->cdTextFile.empty()) {
        if (load.disc) {
            load.disc->kind = kind;
        }
        return load;
    }
    const std::filesystem::path cdText = folder / parse.sheet->cdTextFile;
    const auto bytes = ReadSmallFile(cdText, kLargestCdTextFile);
    // An unreadable file and a length that fits no pack layout both end in the same refusal, which
    // drops the disc already laid out.
    const auto packs =
        bytes
            ? ParseCdTextFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()))
            : std::nullopt;
    if (!packs) {
        return DiscLoad{std::nullopt, "The CD-Text file " + Quoted(cdText) + " cannot be read."};
    }
    load.disc->kind = kind;
    load.disc->recording.cdText = *packs;
    return load;
}

}  // namespace velomar::drive::emulated

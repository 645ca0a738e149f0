/*
 * Reads a CUE sheet into playlist rows, one per audio track. Each row holds a file, the stretch of
 * samples that track plays, and the sheet's track and disc data. ParseCueSheet converts the bytes
 * to text and hands each line to SheetParser until one is refused. Finish then checks that every
 * track has INDEX 01, and Entries builds the rows and checks their overlaps. The parser keeps the
 * files named so far, the drafted tracks and the last index point: TRACK and INDEX apply to the
 * latest FILE and TRACK, so the order of lines matters. Any refusal drops all rows and gives one
 * message naming the sheet and the line.
 */
#include "layout/playlist/CueSheetReader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/SourceFormats.h"
#include "disc/CdGeometry.h"
#include "disc/DiscModel.h"
#include "layout/playlist/CueSheetFiles.h"
#include "layout/playlist/PlaylistEntryResolve.h"
#include "layout/playlist/PlaylistLines.h"
#include "platform/TextUtil.h"
#include "platform/Utf8Text.h"

namespace velomar::layout::playlist {

namespace {

// Far beyond any real sheet; a larger file is no CUE sheet.
constexpr std::uintmax_t kLargestSheet = 4 * 1024 * 1024;

// One INDEX line: its number, its sector within the file, which entry of files_ it lies in, and
// its sheet line for messages.
struct IndexPoint {
    int number = 0;
    std::int64_t sector = 0;  // from the start of its file
    std::size_t file = 0;
    int line = 0;
};

struct SheetFile {
    std::filesystem::path path;
    std::uint64_t samples = 0;
    int line = 0;
};

// A track while the sheet is read: the CUE data gathered so far and its index points in reading
// order.
struct TrackDraft {
    CueTrack cue;
    int line = 0;
    std::vector<IndexPoint> indices;
};

// A refusal: the line it names and the reason, in the current language.
struct Fault {
    int line = 0;
    std::string reason;
};

std::string Trimmed(std::string_view text)
{
    // The cast is needed because isspace takes only unsigned char values or EOF, and bytes above
    // 127 can be negative as char.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// The words of a line; a quoted word keeps its blanks.
std::vector<std::string> Words(std::string_view line)
{
    // Example: FILE "My Song.wav" WAVE gives FILE, My Song.wav and WAVE. A quote inside a word
    // stays part of it. An unclosed quote takes the rest of the line.
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            const std::size_t end = close == std::string_view::npos ? line.size() : close;
            words.emplace_back(line.substr(at + 1, end - at - 1));
            // Skips the closing quote; after an unclosed one this passes the end and stops the
            // loop.
            at = end + 1;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && std::isspace(static_cast<unsigned char>(line[end])) == 0) {
            ++end;
        }
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The text after the command: one quoted word, or the rest of the line as
// it stands (some rippers leave titles unquoted).
std::string TextArgument(std::string_view line, std::size_t commandLength)
{
    // Example: TITLE "Blue" gives Blue, and TITLE Blue Sky gives Blue Sky. Only one outer pair of
    // quotes is taken off.
    std::string rest = Trimmed(line.substr(std::min(commandLength, line.size())));
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        return rest.substr(1, rest.size() - 2);
    }
    return rest;
}

std::optional<int> Number(std::string_view word)
{
    // One to three plain digits only, so stoi cannot overflow, and signs or spaces are refused.
    if (word.empty() || word.size() > 3 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(std::string(word));
}

// "mm:ss:ff" in sectors; minutes may pass 99 in a long file.
std::optional<std::int64_t> SectorsOfTime(std::string_view word)
{
    const std::size_t first = word.find(':');
    const std::size_t second = first == std::string_view::npos ? first : word.find(':', first + 1);
    // Needs two colons and one to four characters before the first. A third colon leaves a colon
    // in the frames part, which Number refuses.
    if (second == std::string_view::npos || first == 0 || first > 4) {
        return std::nullopt;
    }
    // Minutes longer than three digits are turned into an empty word so that Number refuses them.
    const auto minutes = Number(word.substr(0, first).size() > 3 ? std::string_view() : word.substr(0, first));
    const auto seconds = Number(word.substr(first + 1, second - first - 1));
    const auto frames = Number(word.substr(second + 1));
    if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= disc::kFramesPerSecond) {
        return std::nullopt;
    }
    // Example: "04:12:30" gives (4 × 60 + 12) × kFramesPerSecond + 30.
    return (std::int64_t{*minutes} * 60 + *seconds) * disc::kFramesPerSecond + *frames;
}

bool IsDataTrackType(std::string_view type)
{
    // Every type except AUDIO, whatever its case, counts as data and is refused by Track.
    return !platform::EqualsIgnoringCase(type, "AUDIO");
}

// Holds the state that builds up line by line. sheet_ and fileSamples_ are references, so both
// must outlive the parser, and Entries may run only after Finish succeeds.
class SheetParser {
public:
    SheetParser(const std::filesystem::path& sheet, const FileSamplesProbe& fileSamples)
        : sheet_(sheet), fileSamples_(fileSamples)
    {
        // Set before any line so that every row's copy of the disc data names the sheet.
        disc_.sheet = sheet;
    }

    std::optional<Fault> Line(std::string_view text)
    {
        // Counts each line it is given, blank ones too, so faults name the sheet's own line
        // numbers starting at 1.
        ++line_;
        const std::vector<std::string> words = Words(text);
        if (words.empty()) {
            return std::nullopt;
        }
        // Commands are matched without regard to case; the words keep theirs.
        const std::string command = platform::ToLowerAscii(words[0]);
        if (command == "rem") {
            return Remark(words, text);
        }
        if (command == "file") {
            return File(words);
        }
        if (command == "track") {
            return Track(words);
        }
        if (command == "index") {
            return Index(words);
        }
        if (command == "pregap" || command == "postgap") {
            return Gap(command == "pregap", words);
        }
        if (command == "title" || command == "performer" || command == "songwriter") {
            // The command word is found in the raw line so that the argument keeps its inner
            // blanks.
            Text(command, TextArgument(text, text.find(words[0]) + words[0].size()));
            return std::nullopt;
        }
        if (command == "catalog") {
            Catalog(words);
            return std::nullopt;
        }
        if (command == "isrc") {
            Isrc(words);
            return std::nullopt;
        }
        if (command == "flags") {
            Flags(words);
            return std::nullopt;
        }
        // CDTEXTFILE and commands of other programs carry nothing a row plays.
        return std::nullopt;
    }

    std::optional<Fault> Finish()
    {
        if (tracks_.empty()) {
            return Fault{0, {}};
        }
        // Every track needs INDEX 01, because IndexOne and the rows built later rely on it.
        for (const TrackDraft& track : tracks_) {
            const auto one = std::find_if(track.indices.begin(), track.indices.end(),
                                          [](const IndexPoint& point) { return point.number == 1; });
            if (one == track.indices.end()) {
                return Fault{track.line, app::LangFormat(app::kTextCueNoIndexOne, {track.cue.number})};
            }
        }
        // Set only after the checks; Row copies disc_ later, so every row sees the count.
        disc_.trackCount = static_cast<int>(tracks_.size());
        return std::nullopt;
    }

    // The rows, or the fault of their ranges.
    std::optional<Fault> Entries(std::vector<PlaylistEntry>& entries) const
    {
        std::vector<Span> spans;
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            PlaylistEntry entry;
            // Stops at the first fault; rows already pushed are cleared by ParseCueSheet.
            if (auto fault = Row(i, entry)) {
                return fault;
            }
            // Row always sets a range, so dereferencing it is sound here.
            spans.push_back(Span{FileOf(i), entry.range->startSample, End(*entry.range, FileOf(i)), i});
            entries.push_back(std::move(entry));
        }
        return Overlap(spans);
    }

private:
    // The samples one track plays in one file, with the track's index for the message.
    struct Span {
        std::size_t file = 0;
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        std::size_t track = 0;
    };

    std::optional<Fault> Remark(const std::vector<std::string>& words, std::string_view text)
    {
        // REM lines are read only before the first TRACK and with a key and a value; only GENRE
        // and DATE are kept, and no REM is ever refused.
        if (words.size() < 3 || !tracks_.empty()) {
            return std::nullopt;
        }
        const std::string key = platform::ToLowerAscii(words[1]);
        const std::size_t keyEnd = text.find(words[1]) + words[1].size();
        if (key == "genre") {
            disc_.genre = TextArgument(text, keyEnd);
        } else if (key == "date") {
            disc_.date = TextArgument(text, keyEnd);
        }
        return std::nullopt;
    }

    std::optional<Fault> File(const std::vector<std::string>& words)
    {
        if (words.size() < 2) {
            // The type word after the name (WAVE, MP3 and the like) is not read.
            return Unreadable();
        }
        // An entry that ResolveEntry cannot turn into a path is an unreadable line.
        const std::optional<std::filesystem::path> named = ResolveEntry(words[1], sheet_);
        if (!named) {
            return Unreadable();
        }
        const std::optional<std::filesystem::path> found = FindSheetFile(*named);
        if (!found) {
            return Fault{line_, app::LangFormat(app::kTextCueFileMissing, {named->string()})};
        }
        // The file found may bear another ending than the sheet named, so its name is checked
        // again.
        if (!audio::IsSourceName(*found)) {
            return Fault{line_, app::LangFormat(app::kTextUnsupportedFormat, {found->string()})};
        }
        // Each file is measured once, when its FILE line is read; a sheet stops at the first file
        // that cannot be measured.
        const std::optional<std::uint64_t> samples = fileSamples_(*found);
        if (!samples) {
            return Fault{line_, app::LangFormat(app::kTextUnsupportedFormat, {found->string()})};
        }
        // A file named twice gets two entries; Overlap compares paths to treat them as one.
        files_.push_back(SheetFile{*found, *samples, line_});
        return std::nullopt;
    }

    std::optional<Fault> Track(const std::vector<std::string>& words)
    {
        const std::optional<int> number = words.size() >= 3 ? Number(words[1]) : std::nullopt;
        // A TRACK needs a number and a type, and must follow a FILE. This is also why files_ is
        // never empty once a track exists.
        if (!number || files_.empty()) {
            return Unreadable();
        }
        // Numbers must run 1, 2, 3 without gaps: TRACK 05 after 02 is refused, naming 5 and the
        // expected 3.
        const int expected = tracks_.empty() ? 1 : tracks_.back().cue.number + 1;
        if (*number != expected || *number > disc::kMaxTracks) {
            return Fault{line_, app::LangFormat(app::kTextCueTrackOrder, {*number, expected})};
        }
        if (IsDataTrackType(words[2])) {
            return Fault{line_, app::LangFormat(app::kTextCueDataTrack, {*number})};
        }
        TrackDraft track;
        track.cue.number = *number;
        track.line = line_;
        tracks_.push_back(std::move(track));
        return std::nullopt;
    }

    std::optional<Fault> Index(const std::vector<std::string>& words)
    {
        const std::optional<int> number = words.size() >= 3 ? Number(words[1]) : std::nullopt;
        const std::optional<std::int64_t> sector = words.size() >= 3 ? SectorsOfTime(words[2]) : std::nullopt;
        // An INDEX before any TRACK is unreadable; index numbers go up to 99.
        if (!number || !sector || *number > 99 || tracks_.empty()) {
            return Unreadable();
        }
        TrackDraft& track = tracks_.back();
        // The point lies in the latest FILE, which a track's existence guarantees.
        const std::size_t file = files_.size() - 1;
        // A track's first point is 00 or 01, and each later one is one more than the last: 00, 01,
        // 02.
        const bool numberInOrder = track.indices.empty() ? *number <= 1 : *number == track.indices.back().number + 1;
        // Within a file the points only move on; INDEX 01 may share its
        // place with its own INDEX 00.
        const bool sameTracksZero = lastPoint_ && lastTrack_ == tracks_.size() - 1 && lastPoint_->number == 0;
        // A new file starts the order afresh. Example: in one file, INDEX 01 of track 2 at
        // 03:00:00 after track 1's 01 at 03:00:00 is refused, while 00 and then 01 both at
        // 03:00:00 in the same track are accepted.
        const bool afterLast = !lastPoint_ || lastPoint_->file != file || *sector > lastPoint_->sector ||
                               (*sector == lastPoint_->sector && sameTracksZero);
        if (!numberInOrder || !afterLast) {
            return Fault{line_, app::LangFormat(app::kTextCueIndexOrder, {*number})};
        }
        // The point must lie inside the file's samples: a file of exactly ten sectors' samples
        // takes sectors 0 to 9.
        if (static_cast<std::uint64_t>(*sector) * disc::kSamplesPerSector >= files_[file].samples) {
            return Fault{line_,
                         app::LangFormat(app::kTextCueIndexPastEnd, {*number, files_[file].path.string()})};
        }
        // INDEX 00 may lie in an earlier file than INDEX 01, a pre-gap at the end of the previous
        // file.
        const bool afterOne = !track.indices.empty() && track.indices.back().number >= 1;
        if (afterOne && track.indices.back().file != file) {
            // INDEX 02 and later lie in the file of INDEX 01.
            return Fault{line_, app::LangFormat(app::kTextCueIndexOrder, {*number})};
        }
        track.indices.push_back(IndexPoint{*number, *sector, file, line_});
        lastPoint_ = track.indices.back();
        // The track of lastPoint_ is kept so that sameTracksZero can tell its own INDEX 00 from
        // another track's.
        lastTrack_ = tracks_.size() - 1;
        return std::nullopt;
    }

    std::optional<Fault> Gap(bool before, const std::vector<std::string>& words)
    {
        const std::optional<std::int64_t> sectors = words.size() >= 2 ? SectorsOfTime(words[1]) : std::nullopt;
        // Gaps over ten minutes, or lines before any TRACK, are unreadable.
        if (!sectors || tracks_.empty() || *sectors > disc::kFramesPerMinute * 10) {
            return Unreadable();
        }
        auto& cue = tracks_.back().cue;
        // Track 1 always has its two seconds of silence before LBA 0: a
        // PREGAP there adds only what goes beyond them.
        const bool firstTrack = tracks_.back().cue.number == 1;
        // A PREGAP on track 1 shorter than kPregapSectors adds nothing, as the max holds it at 0.
        // A later PREGAP or POSTGAP replaces an earlier one; it is not added to it.
        const std::int64_t added = before && firstTrack ? std::max<std::int64_t>(*sectors - disc::kPregapSectors, 0)
                                                        : *sectors;
        (before ? cue.silenceBefore : cue.silenceAfter) = static_cast<std::int32_t>(added);
        return std::nullopt;
    }

    void Text(const std::string& command, std::string text)
    {
        // Before the first TRACK the text belongs to the disc; a repeated command replaces the
        // earlier text.
        if (tracks_.empty()) {
            (command == "title" ? disc_.title : command == "performer" ? disc_.performer : disc_.songwriter) =
                std::move(text);
            return;
        }
        CueTrack& cue = tracks_.back().cue;
        (command == "title" ? cue.title : command == "performer" ? cue.performer : cue.songwriter) =
            std::move(text);
    }

    // A number that is no catalog number or ISRC is left out: the rest of
    // the sheet still plays and burns as it says.
    void Catalog(const std::vector<std::string>& words)
    {
        if (words.size() >= 2 && disc::IsValidCatalogNumber(words[1])) {
            disc_.catalog = words[1];
        }
    }

    void Isrc(const std::vector<std::string>& words)
    {
        // An ISRC before the first TRACK is dropped.
        if (words.size() >= 2 && !tracks_.empty() && disc::IsValidIsrc(words[1])) {
            tracks_.back().cue.isrc = words[1];
        }
    }

    void Flags(const std::vector<std::string>& words)
    {
        if (tracks_.empty()) {
            return;
        }
        CueTrack& cue = tracks_.back().cue;
        // Flags only ever add up over the track's FLAGS lines; unknown flags are passed over.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string flag = platform::ToLowerAscii(words[i]);
            cue.copyPermitted = cue.copyPermitted || flag == "dcp";
            cue.preEmphasis = cue.preEmphasis || flag == "pre";
            cue.fourChannel = cue.fourChannel || flag == "4ch";
        }
    }

    Fault Unreadable() const { return Fault{line_, app::LangString(app::kTextCueLineUnreadable)}; }

    const IndexPoint& IndexOne(std::size_t track) const
    {
        const auto& indices = tracks_[track].indices;
        // The find is dereferenced without a check; Finish has made sure every track has INDEX 01.
        return *std::find_if(indices.begin(), indices.end(), [](const IndexPoint& point) { return point.number == 1; });
    }

    // A track belongs to the file of its INDEX 01.
    std::size_t FileOf(std::size_t track) const { return IndexOne(track).file; }

    // Where the track's audio begins in the file of its INDEX 01: its INDEX
    // 00 in that file; the file's start for the first track of a file (the
    // audio before INDEX 01 is its pre-gap, a hidden track before track 1);
    // else INDEX 01.
    std::int64_t RangeStart(std::size_t track) const
    {
        const IndexPoint& one = IndexOne(track);
        const IndexPoint& first = tracks_[track].indices.front();
        if (first.number == 0 && first.file == one.file) {
            // Example: INDEX 00 at sector 13500 and INDEX 01 at 13650 in one file give a start of
            // 13500.
            return first.sector;
        }
        const bool firstOfFile = track == 0 || FileOf(track - 1) != one.file;
        return firstOfFile ? 0 : one.sector;
    }

    std::uint64_t FileSectorsEnd(std::size_t file) const
    {
        // Rounded up, so a partial last sector counts as a whole one.
        return (files_[file].samples + disc::kSamplesPerSector - 1) / disc::kSamplesPerSector;
    }

    std::uint64_t End(const audio::SourceRange& range, std::size_t file) const
    {
        // A range left open runs to the end of its file.
        return range.sampleCount ? range.startSample + *range.sampleCount : files_[file].samples;
    }

    std::optional<Fault> Row(std::size_t track, PlaylistEntry& entry) const
    {
        const TrackDraft& draft = tracks_[track];
        const IndexPoint& one = IndexOne(track);
        const std::int64_t start = RangeStart(track);
        entry.path = files_[one.file].path;
        entry.checked = true;
        // The start is in samples; the count stays open for the last track of a file.
        audio::SourceRange range{static_cast<std::uint64_t>(start) * disc::kSamplesPerSector, std::nullopt};
        // When the next track shares the file, this range ends where the next one begins, at its
        // INDEX 00 if it has one there.
        if (track + 1 < tracks_.size() && FileOf(track + 1) == one.file) {
            const std::int64_t next = RangeStart(track + 1);
            // A next start at or before this INDEX 01 leaves no audio for this track; the fault
            // names the next track's line.
            if (next <= one.sector) {
                return Fault{tracks_[track + 1].line, app::LangFormat(app::kTextCueTrackOverlap,
                                                                      {draft.cue.number, entry.path.string()})};
            }
            // Example: start 0 and next 13500 give 13500 × kSamplesPerSector samples.
            range.sampleCount = static_cast<std::uint64_t>(next - start) * disc::kSamplesPerSector;
        }
        CueTrack cue = draft.cue;
        // Each row carries its own copy of the disc-level data.
        cue.disc = disc_;
        // Sectors from the range's start to INDEX 01: 13500 to 13650 gives 150.
        cue.preGapInRange = static_cast<std::int32_t>(one.sector - start);
        const IndexPoint& first = draft.indices.front();
        if (first.number == 0 && first.file != one.file) {
            // With INDEX 00 in an earlier file, the pre-gap is that file's tail, from INDEX 00 to
            // its rounded-up end.
            cue.preGapBeforeRange = static_cast<std::int32_t>(FileSectorsEnd(first.file) - static_cast<std::uint64_t>(first.sector));
        }
        for (const IndexPoint& point : draft.indices) {
            if (point.number >= 2) {
                // INDEX 02 and later are kept in sectors relative to INDEX 01.
                cue.indexOffsets.push_back(static_cast<std::int32_t>(point.sector - one.sector));
            }
        }
        entry.range = range;
        entry.cue = std::move(cue);
        return std::nullopt;
    }

    // Two tracks that play the same samples of one file: a sheet naming a
    // file twice with stretches that cross.
    std::optional<Fault> Overlap(std::vector<Span> spans) const
    {
        // Sorting by path and then by start means any overlap shows between neighbours: if an
        // earlier span reaches past a later start, it also reaches past the start of the span
        // right after it.
        std::sort(spans.begin(), spans.end(), [this](const Span& a, const Span& b) {
            const auto& left = files_[a.file].path;
            const auto& right = files_[b.file].path;
            return left != right ? left < right : a.start < b.start;
        });
        for (std::size_t i = 1; i < spans.size(); ++i) {
            const Span& before = spans[i - 1];
            const Span& after = spans[i];
            // Paths are compared, not file indices, because two FILE lines can name one file.
            if (files_[before.file].path == files_[after.file].path && after.start < before.end) {
                // The fault goes to the later track's line and names the earlier track's number.
                const std::size_t later = std::max(before.track, after.track);
                const std::size_t earlier = std::min(before.track, after.track);
                return Fault{tracks_[later].line,
                             app::LangFormat(app::kTextCueTrackOverlap,
                                             {tracks_[earlier].cue.number, files_[after.file].path.string()})};
            }
        }
        return std::nullopt;
    }

    const std::filesystem::path& sheet_;
    const FileSamplesProbe& fileSamples_;
    CueDisc disc_;
    std::vector<SheetFile> files_;
    std::vector<TrackDraft> tracks_;
    // The last index point read, across all tracks and files; Index uses it to keep points moving
    // forward.
    std::optional<IndexPoint> lastPoint_;
    std::size_t lastTrack_ = 0;
    int line_ = 0;
};

std::string FaultText(const std::filesystem::path& sheet, const Fault& fault)
{
    if (fault.line == 0) {
        return app::LangFormat(app::kTextCueNoTracks, {sheet.string()});
    }
    return app::LangFormat(app::kTextCueSheetFault, {sheet.string(), fault.line, fault.reason});
}

}  // namespace

std::string SheetTextAsUtf8(std::string_view bytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark is dropped before the text goes to platform::Utf8OrLatin1.
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return platform::Utf8OrLatin1(bytes);
}

CueSheetRead ParseCueSheet(std::string_view bytes, const std::filesystem::path& sheet,
                           const FileSamplesProbe& fileSamples)
{
    const std::string text = SheetTextAsUtf8(bytes);
    SheetParser parser(sheet, fileSamples);
    std::optional<Fault> fault;
    // The callback answers false once a line is refused, and the fault is kept for the steps
    // below.
    SplitLines(text, [&](std::string_view line) {
        fault = parser.Line(line);
        return !fault;
    });
    // Finish and Entries run only while no fault has been found, so IndexOne always finds INDEX
    // 01.
    if (!fault) {
        fault = parser.Finish();
    }
    CueSheetRead read;
    if (!fault) {
        fault = parser.Entries(read.entries);
    }
    // On any fault the result holds no rows, only the message.
    if (fault) {
        read.entries.clear();
        read.error = FaultText(sheet, *fault);
    }
    return read;
}

CueSheetRead ReadCueSheetFile(const std::filesystem::path& sheet)
{
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(sheet, error);
    // Only a regular file is sized; file_size with an error code does not throw.
    const std::uintmax_t size = regular ? std::filesystem::file_size(sheet, error) : 0;
    std::ifstream in(sheet, std::ios::binary);
    // A sheet larger than kLargestSheet, or one that cannot be sized or opened, gives the same
    // cannot-open message.
    if (!regular || error || size > kLargestSheet || !in) {
        return {{}, app::LangFormat(app::kTextCantOpenFile, {sheet.string()})};
    }
    // The whole file is read at once, as bytes.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return {{}, app::LangFormat(app::kTextCantOpenFile, {sheet.string()})};
    }
    // The real probe measures each file the sheet names.
    return ParseCueSheet(bytes, sheet, SheetFileSamples);
}

}  // namespace velomar::layout::playlist

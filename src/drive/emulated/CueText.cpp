/*
 * Parses CUE text line by line into a CueSheetText. Read splits the text on newlines, trims each
 * line and dispatches on its first word, compared in upper case. Each handler checks the line
 * against the sheet built so far, treating the last track as the current one. The first failure
 * stops the parse with a message that carries the line number. Only BINARY files and AUDIO tracks
 * are accepted, and a few text commands are skipped. CheckComplete then checks the end of the
 * sheet before it is handed back.
 */
#include "drive/emulated/CueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velomar::drive::emulated {

namespace {

constexpr int kMaxTrack = 99;
constexpr int kMaxIndex = 99;

// Keywords and flags pass through this, so "file" and "File" read as FILE.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Trimming both ends also strips the carriage return of a CRLF line.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first word of `rest`.
std::string_view TakeWord(std::string_view& rest)
{
    rest = Trim(rest);
    // Only spaces and tabs end a word. With no separator, find gives npos and the min takes the
    // whole rest.
    const std::size_t end = std::min(rest.size(), rest.find_first_of(" \t"));
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// A quoted string up to its closing quote, or an unquoted word.
std::optional<std::string> TakeText(std::string_view& rest)
{
    // A quoted text may hold spaces and ends at the next quote, with no escapes. A quoted ""
    // yields an empty string.
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '"') {
        return std::string(TakeWord(rest));
    }
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::string text(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    return text;
}

std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, allowing a leading minus: "01" gives 1, while "1a", "+1" and
    // "" are refused.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// mm:ss:ff with seconds below 60 and frames below 75.
std::optional<std::int32_t> ParseTime(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto minutes = ParseNumber(text.substr(0, first));
    const auto seconds = ParseNumber(text.substr(first + 1, second - first - 1));
    const auto frames = ParseNumber(text.substr(second + 1));
    // Minutes run from 0 to 99, so the largest time is 99:59:74.
    if (!minutes || !seconds || !frames || *minutes < 0 || *minutes > 99 || *seconds < 0 || *seconds > 59 ||
        *frames < 0 || *frames > 74) {
        return std::nullopt;
    }
    // For example, "02:30:10" gives (2*60+30)*75+10 = 11260 frames. A third colon fails here
    // because the frames part no longer parses.
    return (*minutes * 60 + *seconds) * 75 + *frames;
}

// Each reader is used once, since Read moves its sheet out.
class CueReader {
public:
    CueParse Read(std::string_view text);

private:
    bool ReadLine(std::string_view line);
    bool ReadFile(std::string_view rest);
    bool ReadTrack(std::string_view rest);
    bool ReadIndex(std::string_view rest);
    bool ReadGap(std::string_view rest, bool before);
    bool ReadFlags(std::string_view rest);
    bool ReadText(std::string_view rest, std::string CueSheetText::*disc, std::string CueTrack::*track);
    bool CheckComplete();
    bool Fail(const std::string& reason);
    CueTrack* CurrentTrack() { return sheet_.tracks.empty() ? nullptr : &sheet_.tracks.back(); }

    CueSheetText sheet_;
    std::string error_;
    int lineNumber_ = 0;
    // Counts the tracks since the last FILE, so a FILE with no track can be refused, both at the
    // next FILE and at the end.
    std::size_t tracksInFile_ = 0;
};

CueParse CueReader::Read(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        ++lineNumber_;
        // A last line without a newline runs to the end of the text. The min in the next line
        // keeps end+1 from passing the size.
        const std::size_t end = std::min(text.size(), text.find('\n'));
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(text.size(), end + 1));
        if (!ReadLine(Trim(line))) {
            return CueParse{std::nullopt, error_};
        }
    }
    if (!CheckComplete()) {
        return CueParse{std::nullopt, error_};
    }
    return CueParse{std::move(sheet_), {}};
}

bool CueReader::Fail(const std::string& reason)
{
    error_ =
        lineNumber_ > 0 ? "Line " + std::to_string(lineNumber_) + " of the cue sheet: " + reason : reason;
    return false;
}

bool CueReader::ReadLine(std::string_view line)
{
    std::string_view rest = line;
    // An empty command means a blank line. The skipped commands have the rest of their line
    // ignored unread.
    const std::string command = Upper(TakeWord(rest));
    if (command.empty() || command == "REM" || command == "SONGWRITER" || command == "COMPOSER" ||
        command == "ARRANGER" || command == "MESSAGE") {
        return true;
    }
    if (command == "FILE") {
        return ReadFile(rest);
    }
    if (command == "TRACK") {
        return ReadTrack(rest);
    }
    if (command == "INDEX") {
        return ReadIndex(rest);
    }
    if (command == "PREGAP" || command == "POSTGAP") {
        return ReadGap(rest, command == "PREGAP");
    }
    if (command == "FLAGS") {
        return ReadFlags(rest);
    }
    if (command == "TITLE") {
        return ReadText(rest, &CueSheetText::title, &CueTrack::title);
    }
    if (command == "PERFORMER") {
        return ReadText(rest, &CueSheetText::performer, &CueTrack::performer);
    }
    if (command == "ISRC") {
        return ReadText(rest, nullptr, &CueTrack::isrc);
    }
    if (command == "CATALOG") {
        return ReadText(rest, &CueSheetText::catalog, nullptr);
    }
    if (command == "CDTEXTFILE") {
        return ReadText(rest, &CueSheetText::cdTextFile, nullptr);
    }
    return Fail("unknown command \"" + command + "\".");
}

bool CueReader::ReadFile(std::string_view rest)
{
    if (!sheet_.files.empty() && tracksInFile_ == 0) {
        return Fail("the file before this one holds no track.");
    }
    const auto name = TakeText(rest);
    if (!name || name->empty()) {
        return Fail("FILE needs a file name in quotes.");
    }
    const std::string type = Upper(TakeWord(rest));
    if (type != "BINARY") {
        return Fail("only BINARY files of CD audio can be read, not \"" + type + "\".");
    }
    sheet_.files.push_back(*name);
    tracksInFile_ = 0;
    return true;
}

bool CueReader::ReadTrack(std::string_view rest)
{
    if (sheet_.files.empty()) {
        return Fail("TRACK comes before any FILE.");
    }
    const auto number = ParseNumber(TakeWord(rest));
    if (!number || *number < 1 || *number > kMaxTrack) {
        return Fail("the track number must lie between 1 and 99.");
    }
    // Only the previous track is checked here for an INDEX 01, so a track with only INDEX 00 fails
    // when the next TRACK comes. The last track is checked in CheckComplete.
    if (const CueTrack* previous = CurrentTrack()) {
        if (previous->indexes.empty() || previous->indexes.front().number > 1 ||
            std::none_of(previous->indexes.begin(), previous->indexes.end(),
                         [](const CueIndex& index) { return index.number == 1; })) {
            return Fail("track " + std::to_string(previous->number) + " has no INDEX 01.");
        }
        // The first track may have any number from 1 to 99, and each later track must be one
        // higher than the one before it.
        if (*number != previous->number + 1) {
            return Fail("track numbers must follow one another.");
        }
    }
    const std::string mode = Upper(TakeWord(rest));
    if (mode != "AUDIO") {
        return Fail("only AUDIO tracks can be read, not \"" + mode + "\".");
    }
    CueTrack track;
    track.number = *number;
    // The track belongs to the most recent FILE, by its position in files.
    track.file = sheet_.files.size() - 1;
    sheet_.tracks.push_back(track);
    ++tracksInFile_;
    return true;
}

bool CueReader::ReadIndex(std::string_view rest)
{
    CueTrack* track = CurrentTrack();
    if (track == nullptr) {
        return Fail("INDEX comes before any TRACK.");
    }
    const auto number = ParseNumber(TakeWord(rest));
    const auto frames = ParseTime(TakeWord(rest));
    if (!number || *number < 0 || *number > kMaxIndex || !frames) {
        return Fail("INDEX needs a number from 0 to 99 and a time mm:ss:ff.");
    }
    // The first index must be 0 or 1, and each later one must be one higher than the last, as in
    // 00, 01, 02.
    const int expected = track->indexes.empty() ? (*number == 0 ? 0 : 1) : track->indexes.back().number + 1;
    if (*number != expected) {
        return Fail("index numbers must start at 0 or 1 and follow one another.");
    }
    // Times run forward through a file, across the tracks that share it.
    for (auto previous = sheet_.tracks.rbegin(); previous != sheet_.tracks.rend(); ++previous) {
        if (previous->file != track->file) {
            break;
        }
        if (!previous->indexes.empty()) {
            if (*frames <= previous->indexes.back().frames) {
                return Fail("index times must increase.");
            }
            break;
        }
    }
    track->indexes.push_back(CueIndex{*number, *frames});
    return true;
}

bool CueReader::ReadGap(std::string_view rest, bool before)
{
    CueTrack* track = CurrentTrack();
    if (track == nullptr) {
        return Fail("a gap comes before any TRACK.");
    }
    const auto frames = ParseTime(TakeWord(rest));
    if (!frames) {
        return Fail("a gap needs a time mm:ss:ff.");
    }
    // POSTGAP may come anywhere inside a track. A repeated gap overwrites the earlier one.
    if (before && !track->indexes.empty()) {
        return Fail("PREGAP must come before the track's first INDEX.");
    }
    (before ? track->pregap : track->postgap) = *frames;
    return true;
}

bool CueReader::ReadFlags(std::string_view rest)
{
    CueTrack* track = CurrentTrack();
    if (track == nullptr) {
        return Fail("FLAGS comes before any TRACK.");
    }
    // The flags are ORed into the control bits: "FLAGS DCP PRE" gives 0x03. SCMS is accepted but
    // sets no bit.
    for (std::string flag = Upper(TakeWord(rest)); !flag.empty(); flag = Upper(TakeWord(rest))) {
        if (flag == "4CH") {
            track->control |= 0x08;
        } else if (flag == "DCP") {
            track->control |= 0x02;
        } else if (flag == "PRE") {
            track->control |= 0x01;
        } else if (flag != "SCMS") {
            return Fail("unknown flag \"" + flag + "\".");
        }
    }
    return true;
}

bool CueReader::ReadText(std::string_view rest, std::string CueSheetText::*disc, std::string CueTrack::*track)
{
    const auto text = TakeText(rest);
    if (!text) {
        return Fail("a quoted text has no closing quote.");
    }
    CueTrack* current = CurrentTrack();
    // A field is written at track level once a track exists, and at disc level before the first
    // TRACK. So ISRC works only inside a track, and CATALOG and CDTEXTFILE only before the first
    // one.
    if (current != nullptr && track != nullptr) {
        current->*track = *text;
    } else if (current == nullptr && disc != nullptr) {
        sheet_.*disc = *text;
    } else {
        return Fail(current == nullptr ? "this command belongs inside a TRACK."
                                       : "this command belongs before the first TRACK.");
    }
    return true;
}

bool CueReader::CheckComplete()
{
    // With the line number cleared, Fail words the end-of-sheet messages without a line prefix.
    lineNumber_ = 0;
    if (sheet_.files.empty()) {
        return Fail("The cue sheet names no BIN file.");
    }
    // Since at least one FILE exists, this also refuses a sheet with no TRACK at all.
    if (tracksInFile_ == 0) {
        return Fail("The cue sheet's last file holds no track.");
    }
    const CueTrack& last = sheet_.tracks.back();
    if (std::none_of(last.indexes.begin(), last.indexes.end(),
                     [](const CueIndex& index) { return index.number == 1; })) {
        return Fail("Track " + std::to_string(last.number) + " of the cue sheet has no INDEX 01.");
    }
    return true;
}

}  // namespace

CueParse ParseCueText(std::string_view text)
{
    // A fresh reader is made for each call, so no state carries over from one parse to the next.
    return CueReader().Read(text);
}

}  // namespace velomar::drive::emulated

/*
 * Keeps an INI file's text in memory with indexes of byte offsets into it. Load reads the file up
 * to a cap, and Parse strips a byte order mark and picks the line end. Reindex then records each
 * section's first spelling, its keys and where new keys go, and maps each folded section and key
 * pair to its first line. Reads parse that indexed line again. Writes gather edits ordered by
 * offset, ApplyEdits rebuilds the text in one pass, and AppendSection adds missing sections.
 * Because every edit moves offsets, Reindex runs again after each write.
 */
#include "platform/Profile.h"

#include "platform/AtomicFile.h"

#include <exception>
#include <map>
#include <utility>

#include "platform/ProfileFile.h"
#include "platform/ProfileLine.h"

namespace velomar::platform {
namespace {

using profile::LineKind;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// New lines follow the first line end of the file; a new file gets LF.
std::string NewlineOf(std::string_view text)
{
    const auto lineEnd = text.find('\n');
    // "[a]\r\nx=1" finds '\n' at offset 4 with '\r' before it, so it gives CRLF. The lineEnd > 0
    // test keeps a text starting with '\n' from reading before its first byte.
    return lineEnd != std::string_view::npos && lineEnd > 0 && text[lineEnd - 1] == '\r' ? "\r\n" : "\n";
}

// Section "Main" and key "Rate" index as the folded "Main", a line break, then the folded "Rate".
std::string KeyIndexName(std::string_view foldedSection, std::string_view foldedKey)
{
    std::string name(foldedSection);
    name += '\n';  // a name never holds a line break, so the pair stays unambiguous
    name += foldedKey;
    return name;
}

bool LastLineIsBlank(std::string_view text)
{
    // Needs a non-empty text ending in '\n', which AppendSection guarantees. When only one line is
    // left, rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken.
    text.remove_suffix(1);  // the line end of the last line
    const auto lastLine = text.substr(text.rfind('\n') + 1);
    return profile::TrimBlanks(lastLine).empty();
}

}  // namespace

ProfileDocument ProfileDocument::Load(const std::filesystem::path& file)
{
    // Any exception yields an empty document marked incomplete, so Save refuses to write it over a
    // file that may hold settings.
    try {
        const auto contents = profile::ReadFileCapped(file, kLargestFile);
        auto document = Parse(contents.text);
        document.complete_ = contents.complete;
        return document;
    } catch (const std::exception&) {
        ProfileDocument unread;
        unread.complete_ = false;
        return unread;
    }
}

ProfileDocument ProfileDocument::Parse(std::string_view text)
{
    ProfileDocument document;
    // The mark is kept out of text_, so offsets and the first line's parse never see it. Text puts
    // it back.
    if (text.starts_with(kByteOrderMark)) {
        document.byteOrderMark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    document.text_ = text;
    document.newline_ = NewlineOf(text);
    document.Reindex();
    return document;
}

// Rebuilds every index from text_. Each line's end offset excludes its LF or CRLF. A header seen
// again points back to the existing Section, but inFirstAppearance turns false, so insertAt stays
// inside the first appearance.
void ProfileDocument::Reindex()
{
    sections_.clear();
    sectionIndex_.clear();
    keyIndex_.clear();
    const std::string_view text(text_);
    constexpr auto kNoSection = static_cast<std::size_t>(-1);
    std::size_t current = kNoSection;  // keys before the first section are never read
    std::string currentFolded;
    bool inFirstAppearance = false;
    for (std::size_t begin = 0; begin < text.size();) {
        const auto newline = text.find('\n', begin);
        const auto next = newline == std::string_view::npos ? text.size() : newline + 1;
        auto end = newline == std::string_view::npos ? text.size() : newline;
        // The CR is dropped before parsing so a CRLF file's values carry no trailing '\r'.
        if (end > begin && text[end - 1] == '\r') {
            --end;
        }
        const auto line = profile::ParseLine(text.substr(begin, end - begin));
        if (line.kind == LineKind::Section) {
            currentFolded = profile::FoldName(line.name);
            const auto [entry, added] = sectionIndex_.try_emplace(currentFolded, sections_.size());
            if (added) {
                // insertAt starts just after the header line and moves past each key of the first
                // appearance below.
                sections_.push_back({std::string(line.name), {}, next});
            }
            current = entry->second;
            inFirstAppearance = added;
        } else if (line.kind == LineKind::Key && current != kNoSection) {
            auto& section = sections_[current];
            const auto indexName = KeyIndexName(currentFolded, profile::FoldName(line.name));
            // Only the first occurrence of a folded key is indexed and listed. Later duplicates
            // stay in the text but are never read or changed.
            if (keyIndex_.try_emplace(indexName, KeyLine{begin, end}).second) {
                section.keys.emplace_back(line.name);
            }
            if (inFirstAppearance) {
                section.insertAt = next;
            }
        }
        begin = next;
    }
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view section) const
{
    const auto found = sectionIndex_.find(profile::FoldName(section));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

const ProfileDocument::KeyLine* ProfileDocument::FindKey(std::string_view section, std::string_view key) const
{
    const auto found = keyIndex_.find(KeyIndexName(profile::FoldName(section), profile::FoldName(key)));
    return found == keyIndex_.end() ? nullptr : &found->second;
}

std::string ProfileDocument::String(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const
{
    // The guard keeps 0 - 1 from wrapping to the largest size; 1024 gives a limit of 1023 bytes.
    const auto limit = bufferSize == 0 ? 0 : bufferSize - 1;
    const auto* found = FindKey(section, key);
    if (found == nullptr) {
        return std::string(profile::CutAtCharacter(defaultValue, limit));
    }
    const auto line =
        profile::ParseLine(std::string_view(text_).substr(found->begin, found->end - found->begin));
    return std::string(profile::CutAtCharacter(profile::Unquote(line.value), limit));
}

int ProfileDocument::Int(std::string_view section, std::string_view key, int defaultValue) const
{
    // The string is read with the file-size cap so a long number is not cut before ReadLeadingInt
    // sees it.
    const auto value = String(section, key, "", kLargestFile);
    return value.empty() ? defaultValue : profile::ReadLeadingInt(value);
}

bool ProfileDocument::HasKey(std::string_view section, std::string_view key) const
{
    return FindKey(section, key) != nullptr;
}

std::vector<std::string> ProfileDocument::Sections() const
{
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const auto& section : sections_) {
        names.push_back(section.name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::Keys(std::string_view section) const
{
    const auto* found = FindSection(section);
    return found == nullptr ? std::vector<std::string>() : found->keys;
}

bool ProfileDocument::CanWrite(std::string_view section, std::string_view key)
{
    const auto cleanSection = profile::CleanName(section);
    const auto cleanKey = profile::CleanName(key);
    // front() is reached only after the key is known to be non-empty, because && stops at the
    // first false test.
    return !cleanSection.empty() && cleanSection.find(']') == std::string::npos && !cleanKey.empty() &&
           cleanKey.find('=') == std::string::npos && cleanKey.front() != '[' && cleanKey.front() != ';';
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const ProfileEntry entry{std::string(key), std::string(value)};
    // Set goes through SetAll with a one-entry span, so it also rebuilds and reindexes the
    // document.
    SetAll(section, std::span(&entry, 1));
}

// The document is rebuilt once, with every change in it, and indexed once:
// storing many keys costs one pass over the file, not one per key.
void ProfileDocument::SetAll(std::string_view section, std::span<const ProfileEntry> entries)
{
    // Edits start where an existing value starts and end at its line end before CR, so the key,
    // its spacing and the line end stay as they were.
    std::map<std::size_t, Edit> edits;  // by offset; a key given twice keeps its last value
    std::vector<std::pair<std::string, std::string>> newLines;  // key as first spelled, value
    std::unordered_map<std::string, std::size_t> newLineOfKey;
    for (const auto& [key, value] : entries) {
        if (!CanWrite(section, key)) {
            continue;
        }
        const auto encoded = profile::EncodeValue(value);
        // The indexes still describe text_ here, because nothing changes the text until
        // ApplyEdits.
        if (const auto* found = FindKey(section, key)) {
            const auto line =
                profile::ParseLine(std::string_view(text_).substr(found->begin, found->end - found->begin));
            const auto valueBegin = found->begin + line.valueStart;
            edits[valueBegin] = Edit{found->end, encoded};
            continue;
        }
        // New keys are deduplicated by folded name: the first spelling is kept and the last value
        // wins.
        const auto [known, added] = newLineOfKey.try_emplace(profile::FoldName(key), newLines.size());
        if (added) {
            newLines.emplace_back(profile::CleanName(key), encoded);
        } else {
            newLines[known->second].second = encoded;
        }
    }
    const auto* existing = FindSection(section);
    if (existing != nullptr && !newLines.empty()) {
        // Only the last line can lack its line end, and it needs one before a line follows.
        const auto at = existing->insertAt;
        // An Edit whose end equals its offset is a pure insertion. A line break is added first
        // when insertAt is the end of a last line that lacks one.
        std::string inserted = at > 0 && text_[at - 1] != '\n' ? newline_ : std::string();
        for (const auto& [key, value] : newLines) {
            inserted += key + "=" + value + newline_;
        }
        edits.emplace(at, Edit{at, std::move(inserted)});
    }
    ApplyEdits(edits);
    // A missing section goes after the edits, so it lands at the end of the rebuilt text.
    if (existing == nullptr && !newLines.empty()) {
        std::vector<std::string> lines;
        for (const auto& [key, value] : newLines) {
            lines.push_back(key + "=" + value);
        }
        AppendSection(profile::CleanName(section), lines);
    }
    // Every offset after the first edit has moved, so the indexes are rebuilt.
    Reindex();
}

void ProfileDocument::ApplyEdits(const std::map<std::size_t, Edit>& edits)
{
    if (edits.empty()) {
        return;
    }
    std::string rebuilt;
    std::size_t copied = 0;
    // The map walks edits by ascending offset and copies the unchanged spans between them. For
    // "a=1\nb=2\n" with {2: end 3, "9"}, it gives "a=9\nb=2\n".
    for (const auto& [begin, edit] : edits) {
        rebuilt.append(text_, copied, begin - copied);
        rebuilt += edit.text;
        copied = edit.end;
    }
    rebuilt.append(text_, copied);
    text_ = std::move(rebuilt);
}

void ProfileDocument::SetInt(std::string_view section, std::string_view key, int value)
{
    Set(section, key, std::to_string(value));
}

void ProfileDocument::AppendSection(const std::string& section, const std::vector<std::string>& lines)
{
    // "[a]\nx=1" first gets its missing line end, then a blank line, then "[b]". A text already
    // ending in a blank line gets no second one.
    if (!text_.empty() && text_.back() != '\n') {
        text_ += newline_;
    }
    if (!text_.empty() && !LastLineIsBlank(text_)) {
        text_ += newline_;
    }
    text_ += "[" + section + "]" + newline_;
    for (const auto& line : lines) {
        text_ += line + newline_;
    }
}

bool ProfileDocument::Save(const std::filesystem::path& file) const
{
    // A document loaded only in part is never written, so the unread tail of the file is not lost.
    if (!complete_) {
        return false;
    }
    try {
        return WriteFileAtomically(file, Text()).Done();
    } catch (const std::exception&) {
        return false;
    }
}

std::string ProfileDocument::Text() const
{
    return byteOrderMark_ ? std::string(kByteOrderMark) + text_ : text_;
}

}  // namespace velomar::platform

// velomar-cli tag: prints the six fields of an MP3 file's ID3 tag, or writes
// the ones given, through the same reading and writing as the property sheet.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TerminalText.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/add/AddQueueProbeRequest.h"
#include "tags/Id3TagFields.h"
#include "tags/TagFields.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace velomar::cli {
namespace {

// The file to read or write and, per field, the value given on the command line; a field left
// empty keeps what the file holds.
struct TagOptions {
    std::filesystem::path file;
    tags::Id3TagChanges wanted;
};

// Trailing newlines and carriage returns are cut before printing, then one newline is added; it
// always returns kExitFailure, so callers can return its result directly.
int Fail(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    std::fprintf(stderr, "%s\n", Printable(text).c_str());
    return kExitFailure;
}

// Maps an option to the field it sets, or null for anything but the six field options;
// ParseTagOptions then treats that argument as a file name or rejects it.
std::optional<std::string>* FieldOption(tags::Id3TagChanges& changes, std::string_view option)
{
    if (option == "--title") {
        return &changes.title;
    }
    if (option == "--artist") {
        return &changes.artist;
    }
    if (option == "--album") {
        return &changes.album;
    }
    if (option == "--year") {
        return &changes.year;
    }
    if (option == "--genre") {
        return &changes.genre;
    }
    if (option == "--comment") {
        return &changes.comment;
    }
    return nullptr;
}

// Returns nullopt for a field option with no value after it, a field given twice, any other
// argument starting with '-', a second file, or no file; for example `a.mp3 --title X --title Y`
// fails at the second --title.
std::optional<TagOptions> ParseTagOptions(std::span<const std::string_view> args)
{
    TagOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (auto* field = FieldOption(options.wanted, arg)) {
            if (i + 1 >= args.size() || field->has_value()) {
                return std::nullopt;
            }
            *field = std::string(args[++i]);
        } else if (arg.starts_with("-") || !options.file.empty()) {
            return std::nullopt;
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty()) {
        return std::nullopt;
    }
    return options;
}

// Starts from the fields read from the file and overwrites only those given; a field given as an
// empty string still replaces the old value.
tags::Id3TagFields WithWanted(tags::Id3TagFields fields, const tags::Id3TagChanges& wanted)
{
    const auto take = [](std::string& field, const std::optional<std::string>& value) {
        if (value) {
            field = *value;
        }
    };
    take(fields.title, wanted.title);
    take(fields.artist, wanted.artist);
    take(fields.album, wanted.album);
    take(fields.year, wanted.year);
    take(fields.comment, wanted.comment);
    take(fields.genre, wanted.genre);
    return fields;
}

// A comment may hold several lines: they are indented under the first.
std::string Indented(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\n') {
            // These spaces are as wide as the "Comment: " label, so later lines of a comment line
            // up under its first.
            out += "         ";
        }
    }
    return out;
}

void PrintFields(const tags::Id3TagFields& fields)
{
    std::printf("Title:   %s\n", Printable(fields.title).c_str());
    std::printf("Artist:  %s\n", Printable(fields.artist).c_str());
    std::printf("Album:   %s\n", Printable(fields.album).c_str());
    std::printf("Year:    %s\n", Printable(fields.year).c_str());
    std::printf("Genre:   %s\n", Printable(fields.genre).c_str());
    std::printf("Comment: %s\n", Printable(Indented(fields.comment)).c_str());
}

int RunTag(std::span<const std::string_view> args)
{
    const auto options = ParseTagOptions(args);
    if (!options) {
        return UsageError(
            "usage: velomar-cli tag FILE.mp3|FILE.flac|FILE.ogg|FILE.opus [--title T] [--artist A] [--album A] "
            "[--year Y] [--genre G] [--comment C]");
    }
    // The returned session is dropped: the call is made for what it sets up, such as the language
    // that the texts below are formatted in.
    StartSession();
    if (const auto refusal = layout::add::SourceRefusal(options->file)) {
        return Fail(*refusal);
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(options->file, error)) {
        return Fail(app::LangFormat(app::kTextCantOpenFile, {options->file.string()}));
    }
    if (tags::TagKindOf(options->file) == tags::TagKind::None) {
        return Fail(app::LangFormat(app::kTextUnsupportedFormat, {options->file.string()}));
    }
    const auto before = tags::ReadTagFields(options->file);
    if (options->wanted.Empty()) {
        PrintFields(before);
        return kExitSuccess;
    }
    const auto after = WithWanted(before, options->wanted);
    // Only fields whose value differs from what was read are passed to the writer; a returned
    // failure is printed and the command exits with failure.
    if (const auto failure = tags::WriteTagFields(options->file, tags::ChangedFields(before, after))) {
        return Fail(tags::TagWriteFailureText(*failure));
    }
    // The file is read again, so the output shows what was stored rather than what was asked for.
    PrintFields(tags::ReadTagFields(options->file));
    return kExitSuccess;
}

const CommandRegistration kTag{
    "tag", "print the tag of an MP3 (ID3), FLAC, Ogg Vorbis or Opus file, or write the fields given", RunTag};

}  // namespace
}  // namespace velomar::cli

/*
 * Reads and writes the six ID3 fields of an MP3 through TagLib. FieldsOf takes each field from the
 * ID3v2 frames and fills the empty ones from the ID3v1 tag, turning TCON or the ID3v1 genre number
 * into the Genre field's text. A write runs WriteId3TagFields, then ChangeTagThroughCopy, then
 * ChangeTagOf on the copy. There the ID3v2 tag, when the file has one, gets only the changed
 * fields through SetTextFrame and SetComment, and the ID3v1 tag gets the changes, or every field
 * when it is new. Exceptions from TagLib end as empty fields on reading and as WriteFailed on
 * writing.
 */
#include "tags/Id3TagFields.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/textidentificationframe.h>

#include <charconv>
#include <cstdint>
#include <memory>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "tags/GenreNames.h"
#include "tags/TagFileAccess.h"

namespace velomar::tags {
namespace {

using TagLib::ID3v2::CommentsFrame;
using TagLib::ID3v2::TextIdentificationFrame;

// ID3v1 keeps "no genre" as 255.
constexpr int kNoV1Genre = 255;

std::string Utf8(const TagLib::String& text)
{
    // to8Bit(true) gives the text as UTF-8, whatever encoding the frame used.
    return text.to8Bit(true);
}

TagLib::String FromUtf8(const std::string& text)
{
    // Texts from the fields are taken as UTF-8, the form Id3TagFields keeps them in.
    return TagLib::String(text, TagLib::String::UTF8);
}

// ID3v1 holds Latin-1 only; TagLib would leave out a text with any other
// character, so those become '?' and the rest stays.
TagLib::String Latin1Form(const std::string& text)
{
    auto characters = FromUtf8(text).toWString();
    for (auto& character : characters) {
        // A character above 0xFF has no Latin-1 form, so "Björk ★" becomes "Björk ?" and the ö
        // (0xF6) stays.
        if (static_cast<std::uint32_t>(character) > 0xFF) {
            character = L'?';
        }
    }
    return TagLib::String(characters);
}

bool IsNumber(const TagLib::String& text)
{
    const auto bytes = Utf8(text);
    // Only plain digits count: "17" is a number, while "", "-1" and "17a" are not. TconText uses
    // this to tell a genre number from a name.
    return !bytes.empty() && bytes.find_first_not_of("0123456789") == std::string::npos;
}

std::string FrameText(const TagLib::ID3v2::Tag& tag, const char* frameId)
{
    const auto frames = tag.frameList(frameId);
    // Only the first frame of the id is read; an id with no frame gives an empty text.
    return frames.isEmpty() ? std::string() : Utf8(frames.front()->toString());
}

// The comment is the COMM frame without a description (players keep their
// own data in described ones), else the first.
CommentsFrame* CommentFrame(const TagLib::ID3v2::Tag& tag)
{
    CommentsFrame* first = nullptr;
    for (auto* frame : tag.frameList("COMM")) {
        auto* comment = dynamic_cast<CommentsFrame*>(frame);
        if (comment == nullptr) {
            continue;
        }
        if (comment->description().isEmpty()) {
            return comment;
        }
        // Only the first described frame is remembered, as the fallback when every frame has a
        // description.
        if (first == nullptr) {
            first = comment;
        }
    }
    return first;
}

// TagLib splits "(17)Rock" into its parts and drops a number that only
// repeats the name; the text is put back together in the "(n)name" form,
// which the Genre field's rules read.
std::string TconText(const TagLib::ID3v2::Tag& tag)
{
    const auto frames = tag.frameList("TCON");
    const auto* frame =
        frames.isEmpty() ? nullptr : dynamic_cast<const TextIdentificationFrame*>(frames.front());
    // A missing TCON frame, or one that is not a text frame, gives no genre.
    if (frame == nullptr) {
        return {};
    }
    const auto fields = frame->fieldList();
    if (fields.isEmpty()) {
        return {};
    }
    // A first field that is not all digits is a plain name such as "Chillout" and is returned as
    // it is.
    if (!IsNumber(fields[0])) {
        return Utf8(fields[0]);
    }
    // Fields "17" and "Rock" give "(17)Rock". "17" alone gives "(17)". "17" and "12" also give
    // "(17)", because a second number is not taken as a name.
    const std::string name = fields.size() > 1 && !IsNumber(fields[1]) ? Utf8(fields[1]) : std::string();
    return "(" + Utf8(fields[0]) + ")" + name;
}

std::string FirstNonEmpty(std::string preferred, const std::string& fallback)
{
    // preferred is taken by value so that callers can move the current field in.
    return preferred.empty() ? fallback : preferred;
}

Id3TagFields FieldsOf(TagLib::MPEG::File& mpeg)
{
    Id3TagFields fields;
    // tcon gathers the genre in TCON form from either tag and is turned into the Genre field's
    // text only once, at the end.
    std::string tcon;
    if (mpeg.hasID3v2Tag()) {
        const auto& v2 = *mpeg.ID3v2Tag();
        fields.title = FrameText(v2, "TIT2");
        fields.artist = FrameText(v2, "TPE1");
        fields.album = FrameText(v2, "TALB");
        // TDRC is read first, and TYER only when TDRC is empty or absent, so a tag holding only
        // TYER still yields a year.
        fields.year = FirstNonEmpty(FrameText(v2, "TDRC"), FrameText(v2, "TYER"));
        if (const auto* comment = CommentFrame(v2)) {
            fields.comment = Utf8(comment->text());
        }
        tcon = TconText(v2);
    }
    if (mpeg.hasID3v1Tag()) {
        const auto& v1 = *mpeg.ID3v1Tag();
        // The ID3v1 tag only fills fields that the ID3v2 tag left empty; a non-empty ID3v2 text
        // always wins.
        fields.title = FirstNonEmpty(std::move(fields.title), Utf8(v1.title()));
        fields.artist = FirstNonEmpty(std::move(fields.artist), Utf8(v1.artist()));
        fields.album = FirstNonEmpty(std::move(fields.album), Utf8(v1.album()));
        fields.year =
            FirstNonEmpty(std::move(fields.year), v1.year() == 0 ? std::string() : std::to_string(v1.year()));
        fields.comment = FirstNonEmpty(std::move(fields.comment), Utf8(v1.comment()));
        // The ID3v1 genre counts only when ID3v2 gave no TCON text and the number is not 255. For
        // example, 17 becomes "(17)", which GenreFieldText shows as "Rock", while 12 gives an
        // empty Genre field.
        if (tcon.empty() && v1.genreNumber() != kNoV1Genre) {
            tcon = "(" + std::to_string(v1.genreNumber()) + ")";
        }
    }
    fields.genre = GenreFieldText(tcon);
    return fields;
}

// A field without a change keeps its value; an empty change still replaces it, which is how a
// field is cleared.
void Apply(std::string& field, const std::optional<std::string>& change)
{
    if (change) {
        field = *change;
    }
}

Id3TagFields WithChanges(Id3TagFields fields, const Id3TagChanges& changes)
{
    Apply(fields.title, changes.title);
    Apply(fields.artist, changes.artist);
    Apply(fields.album, changes.album);
    Apply(fields.year, changes.year);
    Apply(fields.comment, changes.comment);
    Apply(fields.genre, changes.genre);
    return fields;
}

// Text that Latin-1 cannot hold is written in Unicode: UTF-8 in a 2.4 tag,
// UTF-16 in a 2.3 one. A frame already in Unicode stays so.
TagLib::String::Type EncodingFor(TagLib::String::Type current, const TagLib::String& text, bool version4)
{
    // Only a Latin-1 frame whose new text leaves Latin-1 changes encoding. "Café" keeps Latin-1,
    // while "東京" makes the frame UTF-8 in a 2.4 tag and UTF-16 in a 2.3 one.
    if (current != TagLib::String::Latin1 || text.isLatin1()) {
        return current;
    }
    return version4 ? TagLib::String::UTF8 : TagLib::String::UTF16;
}

void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* frameId, const std::string& value, bool version4)
{
    // An empty value removes every frame with this id rather than leaving an empty frame.
    if (value.empty()) {
        tag.removeFrames(frameId);
        return;
    }
    const auto text = FromUtf8(value);
    const auto frames = tag.frameList(frameId);
    // The first frame of the id is reused, so its other settings stay; a new frame is made only
    // when none is found.
    auto* frame = frames.isEmpty() ? nullptr : dynamic_cast<TextIdentificationFrame*>(frames.front());
    if (frame == nullptr) {
        auto added = std::make_unique<TextIdentificationFrame>(
            TagLib::ByteVector(frameId), EncodingFor(TagLib::String::Latin1, text, version4));
        frame = added.get();
        tag.addFrame(added.release());  // the tag owns its frames
    }
    // This also runs for reused frames, so an existing Latin-1 frame switches to Unicode when the
    // new text needs it.
    frame->setTextEncoding(EncodingFor(frame->textEncoding(), text, version4));
    frame->setText(text);
}

void SetComment(TagLib::ID3v2::Tag& tag, const std::string& value, bool version4)
{
    // The frame changed or removed is the same one FieldsOf reads, so described comments kept by
    // other players are left alone.
    auto* frame = CommentFrame(tag);
    if (value.empty()) {
        if (frame != nullptr) {
            tag.removeFrame(frame);
        }
        return;
    }
    const auto text = FromUtf8(value);
    if (frame == nullptr) {
        auto added = std::make_unique<CommentsFrame>(EncodingFor(TagLib::String::Latin1, text, version4));
        // New comment frames are marked as English.
        added->setLanguage("eng");
        frame = added.get();
        tag.addFrame(added.release());
    }
    frame->setTextEncoding(EncodingFor(frame->textEncoding(), text, version4));
    frame->setText(text);
}

void ApplyToId3v2(TagLib::ID3v2::Tag& tag, const Id3TagChanges& changes, bool version4)
{
    if (changes.title) {
        SetTextFrame(tag, "TIT2", *changes.title, version4);
    }
    if (changes.artist) {
        SetTextFrame(tag, "TPE1", *changes.artist, version4);
    }
    if (changes.album) {
        SetTextFrame(tag, "TALB", *changes.album, version4);
    }
    // Any TYER frame is removed first. Otherwise an emptied year would still read back from TYER,
    // which FieldsOf falls back to when TDRC is missing.
    if (changes.year) {
        // TagLib keeps the year as TDRC whatever the version and writes it
        // as TYER into a 2.3 tag.
        tag.removeFrames("TYER");
        SetTextFrame(tag, "TDRC", *changes.year, version4);
    }
    if (changes.comment) {
        SetComment(tag, *changes.comment, version4);
    }
    if (changes.genre) {
        // An empty genre is passed on as empty, so the TCON frame is removed. Any other genre is
        // stored as GenreTconText: "Rock" as "(17)Rock", "Chillout" as "(12)Chillout".
        SetTextFrame(tag, "TCON", changes.genre->empty() ? std::string() : GenreTconText(*changes.genre),
                     version4);
    }
}

unsigned int YearNumber(const std::string& year)
{
    unsigned int number = 0;
    // from_chars reads the leading digits and stops at the first other character. number stays 0
    // when no digit comes first or the figure overflows, so "1999-05-01" gives 1999, while "" and
    // "c. 1990" give 0.
    std::from_chars(year.data(), year.data() + year.size(), number);
    return number;
}

// A genre given in the TCON form, "(17)Rock" or "(17)", is read by its name.
int V1Genre(const std::string& genre)
{
    // "" gives 255; "Rock" and "(17)" give 17; "Chillout" gives 12; "(12)" gives 255, because
    // GenreFieldText shows it as empty.
    const std::string name = GenreFieldText(genre);
    return name.empty() ? kNoV1Genre : GenreNumber(name);
}

// An ID3v1 tag the file had keeps its unchanged fields; a new one is filled
// from every field.
void ApplyToId3v1(TagLib::ID3v1::Tag& tag, const Id3TagChanges& changes)
{
    if (changes.title) {
        // ID3v1 texts go through Latin1Form, so a non-Latin-1 character costs only that character.
        tag.setTitle(Latin1Form(*changes.title));
    }
    if (changes.artist) {
        tag.setArtist(Latin1Form(*changes.artist));
    }
    if (changes.album) {
        tag.setAlbum(Latin1Form(*changes.album));
    }
    if (changes.year) {
        tag.setYear(YearNumber(*changes.year));
    }
    if (changes.comment) {
        tag.setComment(Latin1Form(*changes.comment));
    }
    if (changes.genre) {
        tag.setGenreNumber(static_cast<unsigned int>(V1Genre(*changes.genre)));
    }
}

Id3TagChanges Everything(const Id3TagFields& fields)
{
    // Every field becomes a change, empty ones included, so a newly made ID3v1 tag gets the file's
    // full set.
    return Id3TagChanges{fields.title, fields.artist,  fields.album,
                         fields.year,  fields.comment, fields.genre};
}

// Edits the tag of `copy`, a copy of the file, in place: TagLib moves the
// audio behind a grown tag in blocks, so no more than a block of the file is
// held at a time.
std::optional<TagWriteProblem> ChangeTagOf(const std::filesystem::path& copy, const Id3TagChanges& changes)
{
    // Audio properties are read (the last argument is true) because the check below needs them.
    TagLib::MPEG::File mpeg(copy.c_str(), TagLib::ID3v2::FrameFactory::instance(), true);
    // A file that TagLib cannot parse as MPEG audio with a positive sample rate is refused before
    // anything is changed.
    if (!mpeg.isValid() || mpeg.audioProperties() == nullptr || mpeg.audioProperties()->sampleRate() <= 0) {
        return TagWriteProblem::NotMpeg;
    }
    const bool hadId3v2 = mpeg.hasID3v2Tag();
    const bool hadId3v1 = mpeg.hasID3v1Tag();
    // version4 holds only for a tag of version 2.4 or later. A file without an ID3v2 tag gets
    // false, which then only picks the version passed to save.
    const bool version4 = hadId3v2 && mpeg.ID3v2Tag()->header()->majorVersion() >= 4;
    // The fields are read before either tag is touched, so after holds what the file had, with the
    // changes laid over it.
    const auto after = WithChanges(FieldsOf(mpeg), changes);
    if (hadId3v2) {
        ApplyToId3v2(*mpeg.ID3v2Tag(), changes, version4);
    }
    // ID3v1Tag(true) makes the tag when the file has none. Such a tag is filled from every field,
    // because otherwise only the changed fields would be set on it.
    ApplyToId3v1(*mpeg.ID3v1Tag(true), hadId3v1 ? changes : Everything(after));
    const int tagTypes =
        hadId3v2 ? (TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2) : TagLib::MPEG::File::ID3v1;
    // StripNone keeps the tags not being saved. The version keeps 2.4 as 2.4 and writes anything
    // older as 2.3.
    if (!mpeg.save(tagTypes, TagLib::File::StripNone, version4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate)) {
        return TagWriteProblem::WriteFailed;
    }
    return std::nullopt;
}

}  // namespace

Id3TagChanges ChangedFields(const Id3TagFields& before, const Id3TagFields& after)
{
    // Fields are compared byte for byte, so "Rock" against "rock" counts as a change. A field
    // emptied in after gives an empty change, which removes it.
    const auto changed = [](const std::string& old, const std::string& now) {
        return old == now ? std::nullopt : std::optional<std::string>(now);
    };
    return Id3TagChanges{changed(before.title, after.title),     changed(before.artist, after.artist),
                         changed(before.album, after.album),     changed(before.year, after.year),
                         changed(before.comment, after.comment), changed(before.genre, after.genre)};
}

Id3TagFields ReadId3TagFields(const std::filesystem::path& file)
{
    // A damaged tag reads as empty fields, never as a failure of the sheet.
    try {
        // false skips reading audio properties, which the fields do not need.
        TagLib::MPEG::File mpeg(file.c_str(), false);
        if (!mpeg.isValid()) {
            return {};
        }
        return FieldsOf(mpeg);
    } catch (...) {
        return {};
    }
}

std::string TagWriteFailureText(const TagWriteFailure& failure)
{
    const auto path = failure.file.string();
    std::string reason;
    switch (failure.problem) {
        case TagWriteProblem::ReadOnly:
            reason = app::LangFormat(app::kTextTagFileReadOnly, {path});
            break;
        case TagWriteProblem::Unreadable:
            reason = app::LangFormat(app::kTextCantOpenFile, {path});
            break;
        case TagWriteProblem::NotMpeg:
            reason = app::LangFormat(app::kTextUnsupportedFormat, {path});
            break;
        case TagWriteProblem::WriteFailed:
            reason = app::LangFormat(app::kTextCannotWriteFile, {path});
            break;
    }
    // Trailing line breaks of the reason are dropped, so the message is the write-error line, a
    // line break and the reason, with nothing after it.
    while (!reason.empty() && reason.back() == '\n') {
        reason.pop_back();
    }
    return app::LangString(app::kTextTagWriteError) + "\n" + reason;
}

std::optional<TagWriteFailure> WriteId3TagFields(const std::filesystem::path& file,
                                                 const Id3TagChanges& changes)
{
    // With nothing to change, the function returns success without opening the file.
    if (changes.Empty()) {
        return std::nullopt;
    }
    try {
        // The lambda works on the path that ChangeTagThroughCopy gives it and reports what went
        // wrong as a TagWriteProblem.
        return ChangeTagThroughCopy(file, [&](const std::filesystem::path& copy) { return ChangeTagOf(copy, changes); });
    } catch (...) {
        // Any exception, TagLib's included, is reported as WriteFailed for the original file.
        return TagWriteFailure{TagWriteProblem::WriteFailed, file};
    }
}

}  // namespace velomar::tags

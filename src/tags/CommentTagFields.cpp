/*
 * Reads and writes the Tag page's six fields in a file's Vorbis comments. Reading takes the first
 * value of each field, using DESCRIPTION where COMMENT is empty. Writing goes through
 * ChangeTagThroughCopy, whose callback opens the copy as the original's kind, creating a missing
 * FLAC comment block, then applies each changed field and saves. An exception from TagLib becomes
 * empty fields when reading and WriteFailed when writing.
 */
#include "tags/CommentTagFields.h"

#include "tags/CommentFiles.h"
#include "tags/TagFileAccess.h"

namespace velomar::tags {

namespace {

std::string FirstValue(const TagLib::Ogg::XiphComment& comment, const char* field)
{
    const auto& fields = comment.fieldListMap();
    const auto found = fields.find(field);
    // A missing field and a field with no values both read as empty text.
    if (found == fields.end() || found->second.isEmpty()) {
        return {};
    }
    // to8Bit(true) gives the value as UTF-8.
    return found->second.front().to8Bit(true);
}

Id3TagFields FieldsOf(const TagLib::Ogg::XiphComment& comment)
{
    std::string remark = FirstValue(comment, "COMMENT");
    if (remark.empty()) {
        remark = FirstValue(comment, "DESCRIPTION");
    }
    return Id3TagFields{FirstValue(comment, "TITLE"), FirstValue(comment, "ARTIST"), FirstValue(comment, "ALBUM"),
                        FirstValue(comment, "DATE"),  std::move(remark),             FirstValue(comment, "GENRE")};
}

void Apply(TagLib::Ogg::XiphComment& comment, const char* field, const std::optional<std::string>& value)
{
    // Nullopt leaves the field alone, an empty text removes it, and any other text replaces every
    // value with this one.
    if (!value) {
        return;
    }
    if (value->empty()) {
        comment.removeFields(field);
    } else {
        comment.addField(field, TagLib::String(*value, TagLib::String::UTF8), true);
    }
}

// Edits the comment block of `copy`, a copy of `file`, in place.
std::optional<TagWriteProblem> ChangeCommentsOf(const std::filesystem::path& file, const std::filesystem::path& copy,
                                                const Id3TagChanges& changes)
{
    const auto opened = OpenCommentFileAs(copy, file, true);
    if (!opened || opened->comment == nullptr) {
        // A copy that cannot be opened as its kind, or has no comment block, is reported as
        // NotMpeg.
        return TagWriteProblem::NotMpeg;
    }
    TagLib::Ogg::XiphComment& comment = *opened->comment;
    Apply(comment, "TITLE", changes.title);
    Apply(comment, "ARTIST", changes.artist);
    Apply(comment, "ALBUM", changes.album);
    // The year is kept in DATE.
    Apply(comment, "DATE", changes.year);
    if (changes.comment) {
        // The field the file showed goes: a DESCRIPTION read as the comment
        // must not come back beside a new COMMENT.
        comment.removeFields("DESCRIPTION");
        Apply(comment, "COMMENT", changes.comment);
    }
    Apply(comment, "GENRE", changes.genre);
    // Only the copy is saved here; a failed save reports WriteFailed.
    if (!opened->file->save()) {
        return TagWriteProblem::WriteFailed;
    }
    return std::nullopt;
}

}  // namespace

Id3TagFields ReadCommentTagFields(const std::filesystem::path& file)
{
    // A damaged comment block reads as empty fields, never as a failure.
    try {
        const auto opened = OpenCommentFile(file);
        if (!opened || opened->comment == nullptr) {
            return {};
        }
        return FieldsOf(*opened->comment);
    } catch (...) {
        return {};
    }
}

std::optional<TagWriteFailure> WriteCommentTagFields(const std::filesystem::path& file,
                                                     const Id3TagChanges& changes)
{
    // With no changes nothing is opened or written, and no failure is returned.
    if (changes.Empty()) {
        return std::nullopt;
    }
    try {
        return ChangeTagThroughCopy(
            file, [&](const std::filesystem::path& copy) { return ChangeCommentsOf(file, copy, changes); });
    } catch (...) {
        // An exception while changing is reported as WriteFailed for the original file.
        return TagWriteFailure{TagWriteProblem::WriteFailed, file};
    }
}

}  // namespace velomar::tags

#include "tags/CommentTagFields.h"

#include <taglib/tbytevectorstream.h>

#include <limits>
#include <string_view>

#include "platform/AtomicFile.h"
#include "tags/CommentFiles.h"
#include "tags/TagFileAccess.h"

namespace velomar::tags {

namespace {

std::string FirstValue(const TagLib::Ogg::XiphComment& comment, const char* field)
{
    const auto& fields = comment.fieldListMap();
    const auto found = fields.find(field);
    if (found == fields.end() || found->second.isEmpty()) {
        return {};
    }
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
    if (!value) {
        return;
    }
    if (value->empty()) {
        comment.removeFields(field);
    } else {
        comment.addField(field, TagLib::String(*value, TagLib::String::UTF8), true);
    }
}

std::optional<TagWriteFailure> WriteInMemory(const std::filesystem::path& file, const Id3TagChanges& changes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return TagWriteFailure{TagWriteProblem::Unreadable, file};
    }
    if (!MayWriteTag(file)) {
        return TagWriteFailure{TagWriteProblem::ReadOnly, file};
    }
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        return TagWriteFailure{TagWriteProblem::Unreadable, file};
    }
    if (bytes->size() >= std::numeric_limits<unsigned int>::max()) {
        return TagWriteFailure{TagWriteProblem::NotMpeg, file};
    }
    TagLib::ByteVectorStream stream(TagLib::ByteVector(bytes->data(), static_cast<unsigned int>(bytes->size())));
    const auto opened = OpenCommentStream(file, stream, true);
    if (!opened || opened->comment == nullptr) {
        return TagWriteFailure{TagWriteProblem::NotMpeg, file};
    }
    TagLib::Ogg::XiphComment& comment = *opened->comment;
    Apply(comment, "TITLE", changes.title);
    Apply(comment, "ARTIST", changes.artist);
    Apply(comment, "ALBUM", changes.album);
    Apply(comment, "DATE", changes.year);
    if (changes.comment) {
        // The field the file showed goes: a DESCRIPTION read as the comment
        // must not come back beside a new COMMENT.
        comment.removeFields("DESCRIPTION");
        Apply(comment, "COMMENT", changes.comment);
    }
    Apply(comment, "GENRE", changes.genre);
    if (!opened->file->save()) {
        return TagWriteFailure{TagWriteProblem::WriteFailed, file};
    }
    const auto* written = stream.data();
    if (!platform::WriteFileAtomically(file, std::string_view(written->data(), written->size()))) {
        return TagWriteFailure{TagWriteProblem::WriteFailed, file};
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
    if (changes.Empty()) {
        return std::nullopt;
    }
    try {
        return WriteInMemory(file, changes);
    } catch (...) {
        return TagWriteFailure{TagWriteProblem::WriteFailed, file};
    }
}

}  // namespace velomar::tags

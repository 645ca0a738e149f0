/*
 * Picks the message for an output file that could not be written. A target found to be a folder,
 * device, pipe or socket gets its own text naming the path. Any other kind falls through to the
 * errno, which chooses between a plain "cannot write" text and one that adds the system's reason.
 */
#include "app/FileWriteText.h"

#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::app {

std::string FileWriteFailureText(const std::filesystem::path& file, platform::OutputKind kind, int error)
{
    const std::string shown = file.string();
    switch (kind) {
        case platform::OutputKind::Folder:
            return LangFormat(kTextOutputIsFolder, {shown});
        case platform::OutputKind::Device:
            return LangFormat(kTextOutputIsDevice, {shown});
        case platform::OutputKind::Pipe:
            return LangFormat(kTextOutputIsPipe, {shown});
        case platform::OutputKind::Socket:
            return LangFormat(kTextOutputIsSocket, {shown});
        case platform::OutputKind::NewName:
        case platform::OutputKind::RegularFile:
        case platform::OutputKind::Unusable:
            break;
    }
    // Zero means the cause is unknown, so no reason text is added.
    if (error == 0) {
        return LangFormat(kTextCannotWriteFile, {shown});
    }
    return LangFormat(kTextCannotWriteFileBecause, {shown, std::generic_category().message(error)});
}

}  // namespace velomar::app

/*
 * Turns chosen or dropped files into checked add requests and appends them to the queue, expanding
 * CUE sheets into their tracks. It also builds the Add Files dialog's type filters from the source
 * formats.
 */
#include "layout/add/AddQueueSources.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/SourceFormats.h"
#include "layout/playlist/CueSheetReader.h"
#include "layout/playlist/PlaylistKind.h"

namespace velomar::layout::add {

namespace {

std::vector<AddRequest> CheckedRequests(const std::vector<std::filesystem::path>& files)
{
    std::vector<AddRequest> requests;
    requests.reserve(files.size());
    for (const auto& file : files) {
        // Each file becomes one checked request, in the list's order, with the two middle fields
        // left empty.
        requests.push_back(AddRequest{file, {}, {}, true});
    }
    return requests;
}

}  // namespace

std::vector<FileTypeFilter> AddFilesFilters()
{
    using audio::SourceFormat;
    const auto patterns = [](std::initializer_list<SourceFormat> formats) {
        // The list is viewed as a span, so SourcePatterns returns only the given formats'
        // patterns.
        return audio::SourcePatterns(std::span<const SourceFormat>(formats.begin(), formats.size()));
    };
    return {
        {app::LangString(app::kTextSoundFiles), audio::SourcePatterns()},
        {app::LangString(app::kTextMpegFiles), patterns({SourceFormat::Mpeg})},
        {app::LangString(app::kTextWaveFiles), patterns({SourceFormat::Wav})},
        {app::LangString(app::kTextCodedFiles),
         patterns({SourceFormat::Flac, SourceFormat::Vorbis, SourceFormat::Opus})},
        {app::LangString(app::kTextCueSheets), {"*.cue"}},
    };
}

std::vector<AddRequest> RequestsForFiles(const std::vector<std::filesystem::path>& files,
                                         app::MessageBoxPresenter& presenter)
{
    std::vector<AddRequest> requests;
    for (const auto& file : files) {
        // Only CUE sheets are expanded. Every other name, including other playlist kinds, is
        // queued as it is and left for the worker to refuse.
        if (playlist::PlaylistKindOf(file) != playlist::PlaylistKind::Cue) {
            requests.push_back(AddRequest{file, {}, {}, true});
            continue;
        }
        playlist::CueSheetRead read = playlist::ReadCueSheetFile(file);
        if (!read.error.empty()) {
            // A sheet that fails shows one warning and adds none of its entries, while the rest of
            // the files still go through.
            presenter.Show(read.error, "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Warning});
            continue;
        }
        for (AddRequest& request : read.entries) {
            requests.push_back(std::move(request));
        }
    }
    return requests;
}

std::filesystem::path QueueChosenFiles(AddQueue& queue, const std::vector<std::filesystem::path>& files,
                                       const std::filesystem::path& sourcePath)
{
    if (files.empty()) {
        return sourcePath;
    }
    queue.Append(CheckedRequests(files));
    // When several files are chosen, the folder of the last one is the one remembered.
    return files.back().parent_path();
}

void QueueDroppedFiles(AddQueue& queue, const std::vector<std::filesystem::path>& names)
{
    queue.Append(CheckedRequests(names));
}

}  // namespace velomar::layout::add

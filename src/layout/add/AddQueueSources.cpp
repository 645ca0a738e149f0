#include "layout/add/AddQueueSources.h"

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::layout::add {

namespace {

std::vector<AddRequest> CheckedRequests(const std::vector<std::filesystem::path>& files)
{
    std::vector<AddRequest> requests;
    requests.reserve(files.size());
    for (const auto& file : files) {
        requests.push_back(AddRequest{file, {}, {}, true});
    }
    return requests;
}

}  // namespace

std::vector<FileTypeFilter> AddFilesFilters()
{
    return {
        {app::LangString(app::kTextSoundFiles), {"*.wav", "*.mp3"}},
        {app::LangString(app::kTextMpegFiles), {"*.mp3"}},
        {app::LangString(app::kTextWaveFiles), {"*.wav"}},
    };
}

std::filesystem::path QueueChosenFiles(AddQueue& queue, const std::vector<std::filesystem::path>& files,
                                       const std::filesystem::path& sourcePath)
{
    if (files.empty()) {
        return sourcePath;
    }
    queue.Append(CheckedRequests(files));
    return files.back().parent_path();
}

void QueueDroppedFiles(AddQueue& queue, const std::vector<std::filesystem::path>& names)
{
    queue.Append(CheckedRequests(names));
}

}  // namespace velomar::layout::add

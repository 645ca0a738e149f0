#include "layout/add/AddQueueSources.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/SourceFormats.h"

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
    using audio::SourceFormat;
    const auto patterns = [](std::initializer_list<SourceFormat> formats) {
        return audio::SourcePatterns(std::span<const SourceFormat>(formats.begin(), formats.size()));
    };
    return {
        {app::LangString(app::kTextSoundFiles), audio::SourcePatterns()},
        {app::LangString(app::kTextMpegFiles), patterns({SourceFormat::Mpeg})},
        {app::LangString(app::kTextWaveFiles), patterns({SourceFormat::Wav})},
        {app::LangString(app::kTextCodedFiles),
         patterns({SourceFormat::Flac, SourceFormat::Vorbis, SourceFormat::Opus})},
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

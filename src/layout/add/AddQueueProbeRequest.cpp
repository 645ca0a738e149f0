/*
 * Decides whether a path may be probed and, if it may, routes it by its format to the matching
 * SourceProbes method.
 */
#include "layout/add/AddQueueProbeRequest.h"

#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/SourceFormats.h"

namespace velomar::layout::add {

namespace {

bool ExistsAsSomethingOtherThanAFile(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code overload does not throw. On failure the status reports no file, so a missing
    // or unreadable name is not refused here.
    const auto status = std::filesystem::status(file, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::string UnsupportedFormatText(const std::filesystem::path& file)
{
    return app::LangFormat(app::kTextUnsupportedFormat, {file.string()});
}

}  // namespace

std::optional<std::string> SourceRefusal(const std::filesystem::path& file)
{
    if (!audio::IsSourceName(file) || ExistsAsSomethingOtherThanAFile(file)) {
        return UnsupportedFormatText(file);
    }
    return std::nullopt;
}

bool ProbeRequest(const AddRequest& request, SourceProbes& probes, platform::MessageTarget& mainWindow,
                  int& delivered, std::string& error)
{
    if (auto refusal = SourceRefusal(request.path)) {
        error = std::move(*refusal);
        return false;
    }
    switch (audio::SourceFormatOf(request.path)) {
        case audio::SourceFormat::Wav:
            return probes.ProbeWav(request, mainWindow, delivered, error);
        case audio::SourceFormat::Mpeg:
            return probes.ProbeMpeg(request, mainWindow, delivered, error);
        // Every format other than WAV and MPEG goes to ProbeCoded.
        default:
            return probes.ProbeCoded(request, mainWindow, delivered, error);
    }
}

}  // namespace velomar::layout::add

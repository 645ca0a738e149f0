#include "layout/add/AddQueueProbeRequest.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::layout::add {

namespace {

std::string UpperCased(std::string text)
{
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string TextAfterLastDot(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool ExistsAsSomethingOtherThanAFile(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::string UnsupportedFormatText(const std::filesystem::path& file)
{
    return app::LangFormat(app::kTextUnsupportedFormat, {file.string()});
}

}  // namespace

SourceFormat FormatOfFile(const std::filesystem::path& file)
{
    const auto extension = UpperCased(TextAfterLastDot(file.filename().string()));
    if (extension == "WAV") {
        return SourceFormat::Wav;
    }
    if (extension == "MP3") {
        return SourceFormat::Mpeg;
    }
    return SourceFormat::Unsupported;
}

std::optional<std::string> SourceRefusal(const std::filesystem::path& file)
{
    if (FormatOfFile(file) == SourceFormat::Unsupported || ExistsAsSomethingOtherThanAFile(file)) {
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
    if (FormatOfFile(request.path) == SourceFormat::Wav) {
        return probes.ProbeWav(request, mainWindow, delivered, error);
    }
    return probes.ProbeMpeg(request, mainWindow, delivered, error);
}

}  // namespace velomar::layout::add

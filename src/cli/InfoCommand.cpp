// velomar-cli info: what the CD layout would hold after adding each file.
#include "cli/Commands.h"
#include "cli/CommandTable.h"
#include "cli/Json.h"
#include "cli/Session.h"

#include "audio/MpegStreamEntry.h"
#include "audio/MpegStreamMeasure.h"
#include "audio/MpegStreamProbe.h"
#include "audio/WavProbe.h"
#include "layout/AddQueueProbeRequest.h"
#include "layout/LayoutTrack.h"
#include "platform/Messages.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

struct InfoOptions {
    bool json = false;
    bool exact = false;
    std::vector<std::filesystem::path> files;
};

struct FileInfo {
    std::filesystem::path path;
    std::unique_ptr<layout::LayoutTrack> track;
    std::string error;
};

std::unique_ptr<layout::LayoutTrack> TakeDeliveredTrack(platform::QueueTarget& mainWindow)
{
    auto delivered = mainWindow.TryNext();
    return delivered ? delivered->message.record.Take<layout::LayoutTrack>() : nullptr;
}

FileInfo ProbeFile(const std::filesystem::path& path, const InfoOptions& options, const app::Settings& settings)
{
    FileInfo info{path, nullptr, {}};
    if (auto refusal = layout::SourceRefusal(path)) {
        info.error = std::move(*refusal);
        return info;
    }
    const bool mpeg = layout::FormatOfFile(path) == layout::SourceFormat::Mpeg;
    const auto watchDog = static_cast<std::uint32_t>(settings.mp3DecoderWatchDog);
    platform::QueueTarget mainWindow;
    int delivered = 0;
    if (mpeg && options.exact) {
        auto track = audio::NewMpegEntry(path);
        std::int64_t exactBytes = 0;
        if (audio::MeasureExact(*track, exactBytes, info.error, watchDog)) {
            track->cdBytes = exactBytes;
            info.track = std::move(track);
        }
    } else if (mpeg) {
        if (audio::ProbeMpegFile(path, true, mainWindow, delivered, watchDog, info.error)) {
            info.track = TakeDeliveredTrack(mainWindow);
        }
    } else if (audio::ProbeWavFile(path, "", "", true, mainWindow, delivered, info.error)) {
        info.track = TakeDeliveredTrack(mainWindow);
    }
    return info;
}

std::string KindName(layout::TrackKind kind)
{
    switch (kind) {
    case layout::TrackKind::Mpeg:
        return "mp3";
    case layout::TrackKind::Wav:
        return "wav";
    case layout::TrackKind::UnprobedMpeg:
    default:
        return "mp3-estimated";
    }
}

std::string LengthText(const layout::LayoutTrack& track)
{
    const auto seconds = track.cdBytes / layout::kCdBytesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld", track.lengthExact ? "" : "~",
                  static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string TrimmedLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

void PrintJson(const FileInfo& info)
{
    JsonObject object;
    object.Field("path", info.path.string());
    if (!info.track) {
        object.Field("error", TrimmedLineEnd(info.error));
    } else {
        const auto& t = *info.track;
        object.Field("title", t.title)
            .Field("artist", t.artist)
            .Field("album", t.album)
            .Field("cdBytes", t.cdBytes)
            .Field("length", LengthText(t))
            .Field("lengthExact", t.lengthExact)
            .Field("kind", static_cast<std::int64_t>(t.kind))
            .Field("stereo", t.stereo)
            .Field("sampleRate", static_cast<std::int64_t>(t.sampleRate))
            .Field("formatText", t.formatText);
    }
    std::printf("%s\n", object.Text().c_str());
}

// The info text is several tab-separated lines: indent the continuation.
std::string Indented(const std::string& text)
{
    std::string out;
    for (char c : TrimmedLineEnd(text)) {
        out += c;
        if (c == '\n') {
            out += "               ";
        }
    }
    return out;
}

void PrintText(const FileInfo& info)
{
    if (!info.track) {
        std::fprintf(stderr, "%s: %s\n", info.path.string().c_str(), TrimmedLineEnd(info.error).c_str());
        return;
    }
    const auto& t = *info.track;
    std::printf("%s\n", info.path.string().c_str());
    std::printf("  Title:       %s\n", t.title.c_str());
    std::printf("  Artist:      %s\n", t.artist.c_str());
    std::printf("  Album:       %s\n", t.album.c_str());
    std::printf("  Length:      %s (%s)\n", LengthText(t).c_str(), t.lengthExact ? "measured" : "estimated");
    std::printf("  CD bytes:    %lld\n", static_cast<long long>(t.cdBytes));
    std::printf("  Kind:        %s\n", KindName(t.kind).c_str());
    std::printf("  Channels:    %s\n", t.stereo ? "stereo" : "mono");
    std::printf("  Sample rate: %u Hz\n", t.sampleRate);
    std::printf("  Format:      %s\n", Indented(t.formatText).c_str());
}

std::optional<InfoOptions> ParseInfoOptions(std::span<const std::string_view> args)
{
    InfoOptions options;
    for (const auto arg : args) {
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--exact") {
            options.exact = true;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            options.files.emplace_back(arg);
        }
    }
    if (options.files.empty()) {
        return std::nullopt;
    }
    return options;
}

int RunInfo(std::span<const std::string_view> args)
{
    const auto options = ParseInfoOptions(args);
    if (!options) {
        return UsageError("usage: velomar-cli info [--json] [--exact] FILE...");
    }
    const auto session = StartSession();
    int failures = 0;
    for (const auto& file : options->files) {
        const auto info = ProbeFile(file, *options, session.settings);
        failures += info.track ? 0 : 1;
        options->json ? PrintJson(info) : PrintText(info);
    }
    return failures == 0 ? kExitSuccess : kExitFailure;
}

const CommandRegistration kInfo{"info", "show what the CD layout would hold for each MP3 or WAV file", RunInfo};

}  // namespace
}  // namespace velomar::cli

// velomar-cli info: what the CD layout would hold after adding each file, or
// each entry of a playlist, and why an entry cannot be added.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/InfoPrint.h"
#include "cli/InfoProbe.h"
#include "cli/Session.h"
#include "layout/add/AddRequest.h"

#include "app/TextIds.h"
#include "app/Texts.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

struct InfoOptions {
    bool json = false;
    ProbeChoice probe;
    std::vector<std::filesystem::path> sources;
};

std::optional<InfoOptions> ParseInfoOptions(std::span<const std::string_view> args)
{
    InfoOptions options;
    for (const auto arg : args) {
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--exact") {
            options.probe.exact = true;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            options.sources.emplace_back(arg);
        }
    }
    if (options.sources.empty()) {
        return std::nullopt;
    }
    return options;
}

// Reports every entry of the playlist in its order; returns how many could
// not be added, the playlist itself counting as one when it cannot be read.
int ReportPlaylist(const std::filesystem::path& playlist, const ProbeChoice& probe, InfoPrinter& printer)
{
    const auto read = ReadPlaylist(playlist);
    const auto& entries = read.entries;
    if (!entries) {
        printer.Unreadable(playlist, read.error.empty() ? app::LangFormat(app::kTextCantOpenFile, {playlist.string()})
                                                        : read.error);
        return 1;
    }
    printer.Playlist(playlist, entries->size());
    int failures = 0;
    for (std::size_t at = 0; at < entries->size(); ++at) {
        const auto probed = ProbeEntry((*entries)[at], probe);
        failures += probed.track ? 0 : 1;
        printer.Entry(probed, EntryPlace{&playlist, at + 1});
    }
    return failures;
}

int RunInfo(std::span<const std::string_view> args)
{
    const auto options = ParseInfoOptions(args);
    if (!options) {
        return UsageError("usage: velomar-cli info [--json] [--exact] FILE|PLAYLIST...");
    }
    const auto session = StartSession();
    auto probe = options->probe;
    probe.watchDog = static_cast<std::uint32_t>(session.settings.mp3DecoderWatchDog);
    const auto printer = MakeInfoPrinter(options->json);
    int failures = 0;
    for (const auto& source : options->sources) {
        if (IsPlaylist(source)) {
            failures += ReportPlaylist(source, probe, *printer);
            continue;
        }
        const auto probed = ProbeEntry(layout::add::AddRequest{source, {}, {}, true}, probe);
        failures += probed.track ? 0 : 1;
        printer->Entry(probed, EntryPlace{});
    }
    return failures == 0 ? kExitSuccess : kExitFailure;
}

const CommandRegistration kInfo{
    "info", "show what the CD layout would hold for each MP3 or WAV file, or each entry of a playlist", RunInfo};

}  // namespace
}  // namespace velomar::cli

// velomar-cli rip: the tracks of an audio CD, or of an audio BIN/CUE image,
// velomar-cli rip: the tracks of an audio CD, or of an audio BIN/CUE image,
// read into WAV or FLAC files the way the import dialog extracts them, with a
// progress line; securely unless told otherwise, then checked with
// AccurateRip. It exits 1 when a track was not read accurately.
#include "app/TextIds.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/Session.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalPresenter.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalText.h"

#include "app/Texts.h"
#include "import/extract/ExtractProgressWindow.h"
#include "import/extract/RipLog.h"
#include "import/session/ImportSession.h"
#include "platform/MessageIds.h"
#include "update/AccurateRipDownload.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string>

namespace velomar::cli {
namespace {

// Waits on the workers are cut into these steps so that Ctrl-C is seen.
constexpr std::chrono::milliseconds kInterruptCheck{200};
// The command line notices no disc change: it reads one disc and ends.
constexpr std::chrono::hours kNoMediaPolling{24};

constexpr const char* kUsage =
    "usage: velomar-cli rip [--device N | --image CUE [--read-offset N] [--read-fault FIRST-LAST:always|flaky]]\n"
    "                       [--tracks LIST] [--cddb [--first]] [--secure | --no-secure] [--format wav|flac]\n"
    "                       [-o DIR]";

struct RipOptions {
    DriveChoice drive;
    std::optional<std::string> tracks;  // "1,3-5", 1-based
    bool cddb = false;
    bool firstMatch = false;
    bool secure = true;
    std::optional<std::filesystem::path> outputFolder;
    // The setting ExtractFormat's value for this rip; the setting when absent.
    std::optional<int> format;
};

std::optional<RipOptions> ParseRipOptions(std::span<const std::string_view> args, std::string& error)
{
    DriveArguments drive = TakeDriveArguments(args);
    if (!drive.error.empty()) {
        error = drive.error;
        return std::nullopt;
    }
    RipOptions options;
    options.drive = drive.choice;
    for (std::size_t i = 0; i < drive.rest.size(); ++i) {
        const std::string_view arg = drive.rest[i];
        const bool hasValue = i + 1 < drive.rest.size();
        if (arg == "--tracks" && hasValue) {
            options.tracks = std::string(drive.rest[++i]);
        } else if (arg == "-o" && hasValue) {
            options.outputFolder = std::filesystem::path(drive.rest[++i]);
        } else if (arg == "--format" && hasValue && (drive.rest[i + 1] == "wav" || drive.rest[i + 1] == "flac")) {
            options.format = drive.rest[++i] == "flac" ? 1 : 0;
        } else if (arg == "--cddb") {
            options.cddb = true;
        } else if (arg == "--first") {
            options.firstMatch = true;
        } else if (arg == "--secure" || arg == "--no-secure") {
            options.secure = arg == "--secure";
        } else {
            error = "not understood: " + std::string(arg);
            return std::nullopt;
        }
    }
    return options;
}

std::optional<int> NumberOf(std::string_view text)
{
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "1,3-5" as the track numbers 1, 3, 4 and 5; nothing when not understood.
std::optional<std::set<int>> ParseTrackList(std::string_view list)
{
    std::set<int> tracks;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t dash = item.find('-');
        const auto first = NumberOf(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : NumberOf(item.substr(dash + 1));
        if (!first || !last || *first > *last) {
            return std::nullopt;
        }
        for (int track = *first; track <= *last && track <= 99; ++track) {
            tracks.insert(track);
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return tracks.empty() ? std::nullopt : std::optional(tracks);
}

// Ticks the named tracks, or every audio track when none are named.
bool TickTracks(import::ImportSession& session, const RipOptions& options)
{
    const auto& rows = session.Rows();
    if (!options.tracks) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            session.SetChecked(row, rows[row].audio);
        }
        return true;
    }
    const auto tracks = ParseTrackList(*options.tracks);
    if (!tracks) {
        std::fprintf(stderr, "%s\n", app::LangFormat(app::kTextTrackList, {*options.tracks}).c_str());
        return false;
    }
    for (const int track : *tracks) {
        const auto row = static_cast<std::size_t>(track - 1);
        if (track < 1 || row >= rows.size()) {
            std::fprintf(stderr, "%s\n", app::LangFormat(app::kTextNoTrack, {std::int64_t{track}}).c_str());
            return false;
        }
        if (!session.SetChecked(row, true)) {
            std::fprintf(stderr, "%s\n", app::LangFormat(app::kTextDataTrack, {std::int64_t{track}}).c_str());
            return false;
        }
    }
    return true;
}

// Several CDDB matches: the first with --first or without a terminal to
// ask on, else the one the user types the number of.
import::MatchChooser TerminalMatchChooser(bool firstMatch){
    return [firstMatch](const std::vector<import::cddb::CddbMatch>& matches)
        ->std::optional<std::size_t>{if (firstMatch || !TerminalPresenter::InputIsTerminal()){return 0;
}  // namespace
for (std::size_t i = 0; i < matches.size(); ++i) {
    std::fprintf(stderr, "%3zu  %-10s  %s / %s  %s\n", i + 1, Printable(matches[i].category).c_str(),
                 Printable(matches[i].artist).c_str(), Printable(matches[i].title).c_str(),
                 Printable(matches[i].discId).c_str());
}
std::fprintf(stderr, "Which disc (1-%zu, empty to skip)? ", matches.size());
std::string answer;
std::getline(std::cin, answer);
const auto number = NumberOf(answer);
if (!number || *number < 1 || static_cast<std::size_t>(*number) > matches.size()) {
    return std::nullopt;
}
return static_cast<std::size_t>(*number - 1);
};  // namespace velomar::cli
}

// Runs the CDDB exchange to its end, handing its reports to the session as
// the dialog would; Ctrl-C cancels it.
void NameFromCddb(import::ImportSession& session, platform::QueueTarget& dialog,
                  const TerminalInterrupt& interrupt)
{
    session.QueryCddb();
    std::string shownStatus;
    while (!session.Controls().queryCddb) {
        if (interrupt.Count() > 0) {
            session.Close();
            return;
        }
        auto received = dialog.Next(kInterruptCheck);
        if (!received) {
            continue;
        }
        session.HandleMessage(received->message);
        if (session.StatusText() != shownStatus) {
            shownStatus = session.StatusText();
            std::fprintf(stderr, "%s\n", Printable(shownStatus).c_str());
        }
    }
}

void PrintDisc(const import::ImportSession& session)
{
    std::printf("%s\n", Printable(session.Caption()).c_str());
    for (std::size_t row = 0; row < session.Rows().size(); ++row) {
        const auto& track = session.Rows()[row];
        std::printf("%s  %s  %s%s%s\n", session.ColumnText(row, 0).c_str(),
                    session.ColumnText(row, 2).c_str(), track.checked ? "* " : "  ",
                    Printable(session.ColumnText(row, 1)).c_str(), track.audio ? "" : " (data)");
    }
    std::printf("%s\n", session.StatusText().c_str());
}

void PrintFinishedFiles(platform::QueueTarget& mainWindow, TerminalProgress& progress)
{
    while (auto file = mainWindow.TryNext()) {
        if (auto notice = file->message.record.Take<import::ExtractedFileNotice>()) {
            progress.Finish();
            std::printf("%s\n", Printable(notice->path.string()).c_str());
            std::fflush(stdout);
        }
    }
}

// Shows the extraction's progress until it ends, as its window would; Ctrl-C
// is its Cancel button. Each finished file is printed as the main window
// would add it. True when every track was extracted.
bool FollowExtraction(import::ExtractJob& job, platform::QueueTarget& progressQueue,
                      platform::QueueTarget& mainWindow, const TerminalInterrupt& interrupt)
{
    TerminalProgress progress(stderr, TerminalProgress::IsTerminal(stderr));
    import::ExtractProgressWindow window;
    while (window.Result() == import::ExtractWindowResult::Running) {
        if (interrupt.Count() > 0) {
            window.Cancel(job);
            break;
        }
        PrintFinishedFiles(mainWindow, progress);
        auto received = progressQueue.Next(kInterruptCheck);
        if (!received || !window.Handle(received->message) ||
            received->message.id != platform::WM_EXTRACT_PROGRESS) {
            continue;
        }
        const std::chrono::milliseconds elapsed(received->message.lParam);
        progress.Show(ProgressState{
            app::FormatText("%02d %s", {std::int64_t{window.CurrentIndex()} + 1, window.CurrentTrack()}),
            window.Texts().barText, std::chrono::duration_cast<std::chrono::seconds>(elapsed), std::nullopt});
    }
    job.Join();
    progress.Finish();
    PrintFinishedFiles(mainWindow, progress);
    if (!window.ErrorText().empty()) {
        std::fprintf(stderr, "%s\n", Printable(window.ErrorText()).c_str());
    }
    return window.Result() == import::ExtractWindowResult::Ok;
}

// The verdict of every track read and where the log lies; true when every
// track was read accurately.
bool PrintVerdicts(const import::RipResult& result)
{
    if (result.errorPointers) {
        std::printf("%s\n", app::LangString(app::kTextC2Pointers).c_str());
    }
    if (!result.databaseProblem.empty()) {
        std::printf("%s\n", app::LangFormat(app::kTextDatabaseProblem, {result.databaseProblem}).c_str());
    }
    for (const import::ExtractedTrack& track : result.tracks) {
        std::printf("%s\n", app::LangFormat(app::kTextTrackVerdict,
                                             {std::int64_t{track.index} + 1, import::TrackVerdictText(track)})
                                 .c_str());
    }
    if (!result.log.empty()) {
        std::printf("%s\n", app::LangFormat(app::kTextRipLogPath, {result.log.string()}).c_str());
    }
    std::printf("%s\n", app::LangString(result.Accurate() ? app::kTextRipAccurateAll : app::kTextRipInaccurate).c_str());
    return result.Accurate();
}

int RunRip(std::span<const std::string_view> args)
{
    std::string error;
    const auto options = ParseRipOptions(args, error);
    if (!options) {
        return UsageError(error + "\n" + kUsage);
    }
    Session cliSession = StartSession();
    OpenedDrive opened = OpenDrive(options->drive, DriveUse::Read, cliSession.settings);
    if (!opened) {
        std::fprintf(stderr, "%s\n", Printable(opened.error).c_str());
        return kExitFailure;
    }
    // Held until the work is done: another burner or a mount cannot send
    // commands in between, and a drive another program holds is refused.
    const drive::transport::HoldOutcome held = opened.transport->HoldSelectedDevice();
    if (!held.Held()) {
        std::fprintf(stderr, "%s\n", held.refusal.c_str());
        return kExitFailure;
    }
    app::Settings settings = cliSession.settings;
    settings.cdReader = opened.transport->SelectedIndex();
    if (options->outputFolder) {
        settings.tempDir = *options->outputFolder;
    }
    if (options->format) {
        settings.extractFormat = *options->format;
    }
    settings.secureRead = options->secure ? 1 : 0;

    TerminalInterrupt interrupt;
    TerminalPresenter presenter(TerminalPresenter::InputIsTerminal());
    platform::QueueTarget dialog;
    platform::QueueTarget mainWindow;
    import::ImportSession session(import::ImportSessionParts{
        settings, presenter, dialog, mainWindow, std::move(opened.transport),
        import::localdb::LocalDiscDatabase::ForSettings(cliSession.settings, cliSession.paths),
        TerminalMatchChooser(options->firstMatch), kNoMediaPolling});
    session.SetRipContext(import::RipContext{std::string("Velomar ") + VELOMAR_VERSION, update::AccurateRipFetch(settings)});
    session.Open();
    if (session.Rows().empty()) {
        std::fprintf(stderr, "%s\n", session.StatusText().c_str());
        return kExitFailure;
    }
    if (options->cddb) {
        NameFromCddb(session, dialog, interrupt);
    }
    if (!TickTracks(session, *options)) {
        return kExitUsage;
    }
    PrintDisc(session);
    auto tracks = session.PrepareExtract();
    if (!tracks) {
        return kExitFailure;
    }
    std::printf("%s", import::ReadingText(session.Reading()).c_str());
    platform::QueueTarget progressWindow;
    auto job = session.StartExtract(std::move(*tracks), progressWindow);
    if (!job) {
        return kExitFailure;
    }
    if (!FollowExtraction(*job, progressWindow, mainWindow, interrupt)) {
        return kExitFailure;
    }
    return PrintVerdicts(job->Extracted()) ? kExitSuccess : kExitFailure;
}

const CommandRegistration kRip{"rip", "read the tracks of an audio CD or BIN/CUE image into WAV or FLAC files",
                               RunRip};

}  // namespace
}  // namespace velomar::cli

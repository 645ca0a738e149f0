// velomar-cli verify: compares a disc burned earlier with what burning the
// same files would send now. The files go through a burn job whose driver
// writes nothing (burn/verify/ReadBackDriver.h), so decoding, resampling,
// normalization and the track rules are exactly a burn's; the job's verify
// step then reads the disc in the drive. Exit 0 when every track is equal,
// 1 when one differs or the disc cannot be compared.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/producer/SampleSources.h"
#include "burn/job/BurnJob.h"
#include "burn/session/BurnOptions.h"
#include "burn/session/JobWork.h"
#include "burn/verify/ReadBackDriver.h"
#include "burn/verify/VerifyReport.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/NormalizeOption.h"
#include "cli/Session.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalLayout.h"
#include "cli/TerminalPresenter.h"
#include "cli/TerminalText.h"
#include "platform/MessageIds.h"

namespace velomar::cli {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCancelledText = "The progress was canceled!";

struct VerifyCommandOptions {
    // Unset: the setting decides, as it does for a burn.
    NormalizeChoice normalize;
    std::vector<std::filesystem::path> sources;
};

std::optional<VerifyCommandOptions> ParseVerifyOptions(std::span<const std::string_view> args)
{
    VerifyCommandOptions options;
    for (const std::string_view arg : args) {
        const NormalizeFlag normalize = TakeNormalizeFlag(arg, options.normalize);
        if (normalize == NormalizeFlag::Invalid) {
            return std::nullopt;
        }
        if (normalize == NormalizeFlag::Taken) {
            continue;
        }
        if (arg.starts_with("--")) {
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

// How the job ended, and what its verify step found.
struct JobEnd {
    bool succeeded = false;
    std::string failure;
    std::optional<burn::verify::VerifyReport> report;
};

// Handles one message of the job; true once the job has ended.
bool Take(platform::Message& message, JobEnd& end)
{
    switch (message.id) {
        case platform::WM_VERIFY_DONE:
            if (auto report = message.record.Take<burn::verify::VerifyReport>()) {
                end.report = std::move(*report);
            }
            return false;
        case platform::WM_BURN_DONE:
            end.succeeded = true;
            return true;
        case platform::WM_PRODUCER_ERROR:
            end.failure = message.text;
            return true;
        default:
            return false;
    }
}

// Follows the job until `endMessage` (the pass's end) or its own end; true
// when it ended well. Ctrl-C cancels it.
bool FollowUntil(burn::BurnJob& job, platform::QueueTarget& window, std::optional<int> endMessage, JobEnd& end,
                 const TerminalInterrupt& interrupt)
{
    while (true) {
        if (interrupt.Count() > 0 && !job.CancelRequested()) {
            job.Cancel();
        }
        if (auto received = window.Next(100ms)) {
            if (received->message.id == endMessage) {
                return true;
            }
            if (Take(received->message, end)) {
                return end.succeeded;
            }
        } else if (job.CancelRequested() && job.Idle().IsSet()) {
            end.failure = kCancelledText;
            return false;
        }
    }
}

int Verify(const VerifyCommandOptions& options, const DriveChoice& choice)
{
    auto session = StartSession();
    TerminalPresenter presenter(TerminalPresenter::InputIsTerminal());
    presenter.AnswerWithoutAsking(app::kTextSourceFormats, app::MessageAnswer::No);
    GatheredLayout gathered = GatherLayout(options.sources, session.settings, presenter);
    for (const auto& failure : gathered.failures) {
        std::fprintf(stderr, "%s\n", Printable(failure).c_str());
    }
    const std::vector<layout::LayoutTrack*> tracks = gathered.layout->CheckedTracks();
    if (!gathered.failures.empty() || tracks.empty()) {
        return kExitFailure;
    }
    // A FLAC file that no longer matches its own signature makes "equal" say
    // little of the music: it is named, and the verdict fails.
    bool signaturesHold = true;
    for (const layout::LayoutTrack* track : tracks) {
        if (const auto mismatch = audio::CheckSourceSignature(track->path)) {
            std::fprintf(stderr, "%s\n", mismatch->c_str());
            signaturesHold = false;
        }
    }
    const auto opened = OpenDrive(choice, DriveUse::Read, session.settings);
    if (!opened) {
        std::fprintf(stderr, "%s\n", Printable(opened.error).c_str());
        return kExitFailure;
    }
    burn::BurnChoices choices;
    choices.normalize = options.normalize.normalize.value_or(session.settings.normalize != 0);
    ApplyNormalizeMode(options.normalize, session.settings);
    session.settings.verifyAfterBurn = 1;
    burn::verify::ReadBackDriver driver(*opened.transport);
    // Before the job: it posts here until it is joined.
    platform::QueueTarget window;
    burn::BurnJob job(burn::BurnTracksFrom(tracks),
                      burn::AlbumTexts{session.settings.albumTitle, session.settings.albumArtist}, driver,
                      burn::BurnOptionsFrom(session.settings, choices, false));
    // No log: the job's lines speak of burning; the report is printed here.
    job.SetWindow(window);
    TerminalInterrupt interrupt;
    JobEnd end;
    if (choices.normalize) {
        if (!job.StartPrescan() || !FollowUntil(job, window, platform::WM_PRESCAN_DONE, end, interrupt)) {
            std::fprintf(stderr, "%s\n", Printable(end.failure).c_str());
            return kExitFailure;
        }
        job.Join();
    }
    const bool started = job.StartBurn();
    const bool succeeded = started && FollowUntil(job, window, std::nullopt, end, interrupt);
    job.Join();
    while (auto late = window.TryNext()) {
        Take(late->message, end);
    }
    if (!end.report) {
        std::fprintf(stderr, "%s\n", Printable(end.failure).c_str());
        return kExitFailure;
    }
    std::printf("%s\n", burn::verify::OffsetLine(*end.report).c_str());
    for (const burn::verify::TrackOutcome& track : end.report->tracks) {
        std::printf("%s\n", burn::verify::TrackLine(track).c_str());
    }
    if (succeeded && end.report->AllEqual() && signaturesHold) {
        std::printf("%s\n", burn::verify::VerifiedText(*end.report).c_str());
        return kExitSuccess;
    }
    std::fprintf(stderr, "%s\n", app::LangString(app::kTextDiscDiffers).c_str());
    return kExitFailure;
}

int RunVerify(std::span<const std::string_view> args)
{
    const auto driveArguments = TakeDriveArguments(args);
    const auto options = ParseVerifyOptions(driveArguments.rest);
    if (!driveArguments.error.empty() || !options) {
        const std::string why = driveArguments.error.empty() ? "" : driveArguments.error + "\n";
        return UsageError(why + "usage: velomar-cli verify " + kDriveOptionsUsage +
                          " " + std::string(kNormalizeUsage) + " FILE|PLAYLIST...");
    }
    return Verify(*options, driveArguments.choice);
}

const CommandRegistration kVerify{"verify", "compare a burned audio CD with what burning the files would send now",
                                  RunVerify};

}  // namespace
}  // namespace velomar::cli

// velomar-cli burn: the files and playlists named become a CD layout, which
// is burned as the burn dialog burns it: the same questions, checks, stages
// and texts, with a progress line in place of the dialog.
#include "app/TextIds.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/NormalizeOption.h"
#include "cli/Session.h"
#include "cli/TerminalBurn.h"
#include "cli/TerminalLayout.h"
#include "cli/TerminalPresenter.h"
#include "cli/TerminalText.h"

#include "app/Texts.h"
#include "burn/session/BurnAssembly.h"
#include "burn/session/CdTextInfo.h"
#include "disc/CdText.h"
#include "burn/session/SpeedList.h"
#include "drive/mmc/DriveAbilities.h"
#include "drive/mmc/MasteringFeature.h"
#include "drive/discovery/ChosenDriver.h"
#include "drive/discovery/RecorderDriver.h"
#include "drive/discovery/RecorderModels.h"
#include "drive/recorder/BaseDriver.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace velomar::cli {
namespace {

// Everything the burn command line asked for, filled by ParseBurnOptions; optional fields stay
// empty when their option was not given, so the stored settings apply.
struct BurnCommandOptions {
    // Used twice: it answers the simulate question in MakePresenter and sets the simulate choice
    // in ChooseOptions.
    bool simulate = false;
    // "max" or a whole multiple of 1x, looked up in the recorder's list once
    // the recorder is open.
    std::optional<std::string> speed;
    NormalizeChoice normalize;
    // Asks for CD-Text; if the recorder's options page has CD-Text off, a note is printed and the
    // burn still goes on.
    bool cdText = false;
    std::optional<std::string> title;
    std::optional<std::string> artist;
    // A position in kDriverWords, copied into settings.driver only when --driver was given.
    std::optional<int> driver;
    // This and removeNonStandard answer their questions without prompting; left out, the answer is
    // No.
    bool overBurn = false;
    bool removeNonStandard = false;
    // This can only switch verify-after-burn on; leaving it out keeps whatever the settings
    // already hold.
    bool verify = false;
    // Every argument not starting with "--" and not consumed as an option's value; at least one is
    // required.
    std::vector<std::filesystem::path> sources;
};

// The index of `word` among `words`: "BurnSpeed" and "driver" are such indexes.
template <std::size_t N>
std::optional<int> IndexOf(std::string_view word, const std::array<std::string_view, N>& words)
{
    // A linear search: "raw" in kDriverWords gives 2, and an unknown word gives nullopt.
    const auto found = std::find(words.begin(), words.end(), word);
    return found == words.end() ? std::nullopt : std::optional<int>(static_cast<int>(found - words.begin()));
}

// The order matters, because the index stored in settings.driver is a position in this array.
constexpr std::array<std::string_view, 3> kDriverWords{"auto", "mmc", "raw"};

// Takes an option that comes with a value; false when `option` is none of
// them. `valid` tells whether the value was understood.
bool TakeValueOption(std::string_view option, std::string_view value, BurnCommandOptions& options, bool& valid)
{
    // The value is stored even when it is rejected, because valid = false makes the whole parse
    // fail anyway. Up to three digits pass here, e.g. "16" or "052"; whether the recorder has that
    // speed is checked only later, in ChooseOptions.
    if (option == "--speed") {
        options.speed = std::string(value);
        const bool multiple = !value.empty() && value.size() <= 3 &&
                              std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        valid = value == "max" || multiple;
    } else if (option == "--driver") {
        options.driver = IndexOf(value, kDriverWords);
        valid = options.driver.has_value();
    } else if (option == "--title") {
        options.title = std::string(value);
    } else if (option == "--artist") {
        options.artist = std::string(value);
    } else {
        // An unknown option; the caller turns this into a usage error.
        return false;
    }
    return true;
}

bool TakeFlag(std::string_view flag, BurnCommandOptions& options)
{
    if (flag == "--simulate") {
        options.simulate = true;
    } else if (flag == "--cdtext") {
        options.cdText = true;
    } else if (flag == "--overburn") {
        options.overBurn = true;
    } else if (flag == "--remove-nonstandard") {
        options.removeNonStandard = true;
    } else if (flag == "--verify") {
        options.verify = true;
    } else {
        return false;
    }
    return true;
}

std::optional<BurnCommandOptions> ParseBurnOptions(std::span<const std::string_view> args)
{
    BurnCommandOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto arg = args[i];
        // Any argument without "--" is a source, so files and flags can be mixed in any order.
        if (!arg.starts_with("--")) {
            options.sources.emplace_back(arg);
            continue;
        }
        // Normalize flags are tried first, and an invalid one ends parsing at once.
        const NormalizeFlag normalize = TakeNormalizeFlag(arg, options.normalize);
        if (normalize == NormalizeFlag::Invalid) {
            return std::nullopt;
        }
        if (normalize == NormalizeFlag::Taken || TakeFlag(arg, options)) {
            continue;
        }
        bool valid = true;
        // Not a flag, so the argument must be a value option followed by its value. A missing
        // value, an unknown option or a value not understood all end in a usage error.
        if (i + 1 >= args.size() || !TakeValueOption(arg, args[i + 1], options, valid) || !valid) {
            return std::nullopt;
        }
        // Skips the value that was just consumed.
        ++i;
    }
    // Without any file or playlist there is nothing to burn.
    if (options.sources.empty()) {
        return std::nullopt;
    }
    return options;
}

void ApplyToSettings(const BurnCommandOptions& options, app::Settings& settings)
{
    // These changes happen before the layout is gathered and the burn is assembled, so both see
    // them.
    if (options.driver) {
        settings.driver = *options.driver;
    }
    if (options.verify) {
        settings.verifyAfterBurn = 1;
    }
    ApplyNormalizeMode(options.normalize, settings);
    // Album title and artist go through CdTextInfo, loaded from the settings and stored back into
    // them; an option that was not given keeps the value already there.
    burn::CdTextInfo album(settings);
    album.title = options.title.value_or(album.title);
    album.artist = options.artist.value_or(album.artist);
    album.Store(settings);
}

TerminalPresenter MakePresenter(const BurnCommandOptions& options)
{
    TerminalPresenter presenter(TerminalPresenter::InputIsTerminal());
    const auto yesWhen = [](bool given) { return given ? app::MessageAnswer::Yes : app::MessageAnswer::No; };
    // These three questions are answered from the flags without prompting; a flag that was not
    // given answers No.
    presenter.AnswerWithoutAsking(app::kTextSourceFormats, yesWhen(options.removeNonStandard));
    presenter.AnswerWithoutAsking(app::kTextOverBurn, yesWhen(options.overBurn));
    presenter.AnswerWithoutAsking(app::kTextSimulateQuestion, yesWhen(options.simulate));
    return presenter;
}

// The recorder driver the settings choose for the opened writer.
struct MadeDriver {
    std::shared_ptr<drive::BaseDriver> driver;
    drive::discovery::ChosenDriver chosen;
    std::vector<std::uint16_t> writeSpeeds;  // kB/s, as the writer lists them
};

// Loads the recorder models list, then chooses a driver from the settings' driver index, the
// product name, the models and the drive's mastering feature. The driver is then made on the
// opened transport.
MadeDriver MakeDriver(const OpenedDrive& opened, const Session& session)
{
    std::vector<std::string> problems;
    const auto models = drive::discovery::LoadRecorderModels(session.paths, problems);
    auto& transport = *opened.transport;
    MadeDriver made;
    made.chosen = drive::discovery::ChooseDriver(session.settings.driver, opened.Record().product, models,
                                                 drive::mmc::ReadMasteringFeature(transport));
    // The writer's speeds are kept in the result, and Burn copies them into the burn assembly.
    made.writeSpeeds = drive::mmc::ReadWriteSpeeds(transport);
    made.driver = drive::discovery::MakeRecorderDriver(made.chosen, transport);
    return made;
}

// False when the recorder has no speed `--speed` names; the complaint lists
// the ones it has.
bool ChooseOptions(burn::BurnSession& burnSession, const BurnCommandOptions& options, const app::Settings& settings)
{
    auto& page = burnSession.Options();
    // Without --speed, the page's own speed choice stands.
    if (options.speed) {
        // No entry in the page's speed list for the value means the recorder cannot write at that
        // speed, which fails before anything is burned.
        const std::optional<std::size_t> entry = burn::SpeedNamed(page.Speeds(), *options.speed);
        if (!entry) {
            std::fprintf(stderr, "The recorder has no write speed of %sx; --speed takes %s.\n", options.speed->c_str(),
                         burn::SpeedWords(page.Speeds()).c_str());
            return false;
        }
        page.ChooseSpeed(*entry);
    }
    page.choices.simulate = options.simulate;
    // Normalization follows the command-line choice when one was given; otherwise it follows the
    // stored setting, where non-zero means on.
    page.choices.normalize = options.normalize.normalize.value_or(settings.normalize != 0);
    page.choices.writeCdText = options.cdText;
    // CD-Text that the page does not allow is not an error: the page's note is printed, and the
    // burn continues without it.
    if (options.cdText && !page.CdTextEnabled()) {
        std::fprintf(stderr, "%s\n", page.CdTextNote().c_str());
    }
    // Runs only after every choice above has been set on the page.
    burnSession.LeaveOptions();
    return true;
}

// The CD-Text exactly as readers will show it: in another script than the
// one typed, or spelled in Latin letters, a text reads otherwise.
void PrintCdTextToWrite(const app::Settings& settings, const std::vector<layout::LayoutTrack*>& tracks)
{
    // Names are taken in burn order, so entry i-1 holds the names of track i.
    std::vector<disc::CdTextTrackNames> names;
    for (const layout::LayoutTrack* track : tracks) {
        names.push_back({track->title, track->artist});
    }
    // The CD-Text is built from the same album and track names the burn uses, and AsWritten shows
    // each text as it will be written, which may differ from what was typed.
    const disc::CdText text = disc::AlbumCdText(settings.albumTitle, settings.albumArtist, names);
    const auto line = [&text](int track) {
        return Printable(text.AsWritten(track, 0, disc::kPackTitle) + " / " +
                         text.AsWritten(track, 0, disc::kPackPerformer));
    };
    // The character code of block 0 decides the heading; MS-JIS is named in it.
    std::printf("CD-Text as written%s:\n  Album: %s\n",
                text.CharacterCode(0) == disc::CdTextCharacterCode::MsJis ? " (MS-JIS)" : "", line(0).c_str());
    // Number 0 is the album, so tracks run from 1 to the count of names.
    for (int track = 1; track <= static_cast<int>(names.size()); ++track) {
        std::printf("  Track %d: %s\n", track, line(track).c_str());
    }
}

struct CheckedLayout {
    GatheredLayout gathered;
    std::vector<layout::LayoutTrack*> tracks;
};

std::optional<CheckedLayout> LayoutToBurn(const BurnCommandOptions& options, const app::Settings& settings,
                                          app::MessageBoxPresenter& presenter)
{
    // The tracks come from TracksToBurn on this gathered layout, so both are kept together in one
    // struct for as long as the burn needs them.
    CheckedLayout checked{GatherLayout(options.sources, settings, presenter), {}};
    for (const auto& failure : checked.gathered.failures) {
        std::fprintf(stderr, "%s\n", Printable(failure).c_str());
    }
    // Every failure is printed first; then any failure at all stops the command.
    if (!checked.gathered.failures.empty()) {
        return std::nullopt;
    }
    checked.tracks = burn::TracksToBurn(*checked.gathered.layout, presenter);
    // An empty track list ends the command with failure before any drive is opened.
    if (checked.tracks.empty()) {
        return std::nullopt;
    }
    return checked;
}

// The order matters: settings change first, then the layout is checked before any drive is opened,
// so a bad file list fails without touching the drive; the drive is held before the driver is
// chosen and the burn is assembled.
int Burn(const BurnCommandOptions& options, const DriveChoice& choice)
{
    auto session = StartSession();
    ApplyToSettings(options, session.settings);
    auto presenter = MakePresenter(options);
    auto layoutToBurn = LayoutToBurn(options, session.settings, presenter);
    if (!layoutToBurn) {
        return kExitFailure;
    }
    const auto opened = OpenDrive(choice, DriveUse::Burn, session.settings);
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
    const auto made = MakeDriver(opened, session);

    // The queue target, log, stop event and eject retry are shared by the burn session and
    // RunBurnOnTerminal, so they live in this frame until the burn ends.
    platform::QueueTarget window;
    burn::BurnLog log;
    platform::Event programStop;
    platform::Event deviceIdle(true);
    burn::EjectRetry eject(programStop, deviceIdle);
    auto& settings = session.settings;
    burn::BurnAssembly assembly{settings, presenter, opened.transport.get(), made.driver, made.chosen.cdText,
                                options.cdText, layoutToBurn->tracks, window, &window, eject, &log};
    assembly.writeSpeeds = made.writeSpeeds;
    burn::BurnSession burnSession(burn::AssembleBurn(std::move(assembly)));
    if (!ChooseOptions(burnSession, options, settings)) {
        return kExitFailure;
    }
    // The CD-Text is printed only when it was asked for and the options page left it enabled.
    if (options.cdText && burnSession.Options().CdTextEnabled()) {
        PrintCdTextToWrite(settings, layoutToBurn->tracks);
    }
    // If Burn() returns false, the command fails before the terminal run; otherwise
    // RunBurnOnTerminal's result becomes the exit code.
    if (!burnSession.Burn()) {
        return kExitFailure;
    }
    return RunBurnOnTerminal({burnSession, window, log, eject, programStop});
}

int RunBurn(std::span<const std::string_view> args)
{
    // Drive options are taken out first, and the remaining arguments go to the burn option parser.
    const auto driveArguments = TakeDriveArguments(args);
    const auto options = ParseBurnOptions(driveArguments.rest);
    // A drive argument error and a burn option error both lead to the same usage text, with the
    // drive error printed first when there is one.
    if (!driveArguments.error.empty() || !options) {
        const std::string why = driveArguments.error.empty() ? "" : driveArguments.error + "\n";
        return UsageError(why + "usage: velomar-cli burn " + kDriveOptionsUsage +
                          " [--simulate] [--speed N|max] " + std::string(kNormalizeUsage) + " [--cdtext]"
                          " [--title T] [--artist A] [--driver auto|mmc|raw] [--overburn] [--remove-nonstandard] [--verify]"
                          " FILE|PLAYLIST...");
    }
    return Burn(*options, driveArguments.choice);
}

// The command's entry: its name, its one-line help and the function that runs it.
const CommandRegistration kBurn{"burn", "burn MP3 and WAV files or playlists onto an audio CD or a CUE/BIN image",
                                RunBurn};

}  // namespace
}  // namespace velomar::cli

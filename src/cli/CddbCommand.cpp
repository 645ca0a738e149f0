// velomar-cli cddb: names the tracks of the disc in a drive or of a BIN/CUE
// image from a CDDB server, and remembers them in Cdplayer.ini as the import
// dialog does.
#include "app/TextIds.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/Session.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalText.h"

#include "app/Texts.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/mmc/Toc.h"
#include "import/cddb/CddbClient.h"
#include "import/cddb/CddbDiscId.h"
#include "import/cddb/MatchChoice.h"
#include "import/localdb/LocalDiscDatabase.h"
#include "platform/MessageIds.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velomar::cli {
namespace {

using import::cddb::CddbClient;
using import::cddb::CddbMatch;
using import::cddb::CddbServer;

// Printed as the complaint whenever a leftover argument is neither --first nor --server with a
// value; a trailing --server with nothing behind it ends up here too.
constexpr const char* kUsage =
    "usage: velomar-cli cddb [--device N | --image CUE] [--first] [--server HOST[:PORT]]";

// The parsed command line: the drive or image to read, whether --first skips the choice between
// several matches, and an optional server that replaces the host and port from the settings.
struct CddbOptions {
    DriveChoice drive;
    bool first = false;
    std::optional<import::cddb::HostAndPort> server;
};

std::optional<CddbOptions> ParseCddbOptions(std::span<const std::string_view> args, std::string& error)
{
    // TakeDriveArguments handles the drive options; only the arguments it leaves over reach the
    // loop below, and its error is passed on unchanged.
    const DriveArguments taken = TakeDriveArguments(args);
    if (!taken.error.empty()) {
        error = taken.error;
        return std::nullopt;
    }
    CddbOptions options{taken.choice, false, std::nullopt};
    for (std::size_t i = 0; i < taken.rest.size(); ++i) {
        if (taken.rest[i] == "--first") {
            options.first = true;
        } else if (taken.rest[i] == "--server" && i + 1 < taken.rest.size()) {
            // The value is consumed by advancing i, so "--server host:8880 --first" reads both
            // options; a value ParseHostAndPort rejects ends parsing with its own message rather
            // than the usage line.
            options.server = import::cddb::ParseHostAndPort(taken.rest[++i]);
            if (!options.server) {
                error = "not a host or host:port: " + std::string(taken.rest[i]);
                return std::nullopt;
            }
        } else {
            error = kUsage;
            return std::nullopt;
        }
    }
    return options;
}

// A failed read command and a reply ParseToc cannot read both come back empty, which the caller
// reports as no audio CD.
std::optional<drive::mmc::Toc> ReadTableOfContents(drive::transport::ScsiTransport& transport)
{
    std::array<std::uint8_t, drive::transport::kTocBufferLength> reply{};
    if (!transport.ReadToc(reply, false)) {
        return std::nullopt;
    }
    return drive::mmc::ParseToc(reply, false);
}

int Fail(const std::string& text)
{
    std::fprintf(stderr, "%s\n", Printable(text).c_str());
    return kExitFailure;
}

void PrintMatches(const std::vector<CddbMatch>& matches)
{
    std::fprintf(stderr, "     %-12s %-30s %-30s %s\n", app::LangString(app::kTextGenre).c_str(),
                 app::LangString(app::kTextCddbArtist).c_str(), app::LangString(app::kTextCddbAlbum).c_str(),
                 app::LangString(app::kTextDiscId).c_str());
    // Rows are numbered from 1, the form AskForMatch accepts back, and they use the header's
    // column widths so the fields line up.
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const auto& match = matches[i];
        std::fprintf(stderr, "%3zu  %-12s %-30s %-30s %s\n", i + 1, Printable(match.category).c_str(),
                     Printable(match.artist).c_str(), Printable(match.title).c_str(),
                     Printable(match.discId).c_str());
    }
}

// The match the user picks on the terminal; empty when cancelled.
std::optional<std::size_t> AskForMatch(std::size_t count)
{
    // Asks again until it gets a usable answer: end of input or q/Q cancels, an empty line takes
    // the first match, and a number from 1 to count becomes a zero-based index. With count 3, "2"
    // returns 1, while "4" or "abc" (whose std::stoul exception is swallowed) repeats the prompt.
    for (;;) {
        std::string prompt = app::LangFormat(app::kTextWhichDisc, {static_cast<std::int64_t>(count)});
        // Trailing spaces of the translated prompt are dropped so that exactly one space follows
        // it on the terminal.
        while (!prompt.empty() && prompt.back() == ' ') {
            prompt.pop_back();
        }
        std::fprintf(stderr, "%s ", prompt.c_str());
        std::fflush(stderr);
        std::string answer;
        if (!std::getline(std::cin, answer) || answer == "q" || answer == "Q") {
            return std::nullopt;
        }
        if (answer.empty()) {
            return 0;
        }
        try {
            const auto number = std::stoul(answer);
            if (number >= 1 && number <= count) {
                return number - 1;
            }
        } catch (const std::exception&) {
        }
    }
}

// The match to read; neither a match nor an error when the user cancelled.
struct MatchPick {
    // Points into the vector passed to PickMatch, so it is valid only while that vector lives;
    // null with an empty error means the user cancelled.
    const CddbMatch* match = nullptr;
    std::string error;
};

// The only match, the first with --first, or the user's choice on a terminal.
MatchPick PickMatch(const std::vector<CddbMatch>& matches, bool first)
{
    // ChooseMatch decides from the list alone; --first and the terminal matter only when it asks
    // for the user.
    switch (import::cddb::ChooseMatch(matches)) {
        case import::cddb::MatchChoice::NoMatch:
            return {nullptr, app::LangString(app::kTextNoMatch)};
        case import::cddb::MatchChoice::ReadFirst:
            return {&matches.front(), {}};
        case import::cddb::MatchChoice::AskUser:
            break;
    }
    if (first) {
        return {&matches.front(), {}};
    }
    PrintMatches(matches);
    // The list is printed before this check, so a run without a terminal still shows the
    // candidates beside the message telling the user to choose on a terminal.
    if (!isatty(STDIN_FILENO)) {
        return {nullptr, app::LangString(app::kTextChooseOnATerminal)};
    }
    const auto chosen = AskForMatch(matches.size());
    return {chosen ? &matches[*chosen] : nullptr, {}};
}

// Waits for the end of the exchange: the parsed message, or empty after an
// error (printed) or Ctrl-C (the exchange is cancelled). Status lines go to
// the terminal as they come.
std::optional<platform::Message> AwaitResult(platform::QueueTarget& messages, CddbClient& client)
{
    // Each wait lasts up to an hour; a timeout ends the loop and yields empty, just as an error
    // does.
    while (auto received = messages.Next(std::chrono::hours(1))) {
        auto& message = received->message;
        // The interrupt message comes from the Ctrl-C handler rather than the client, so it is
        // recognised ahead of the IsCurrent filter and the exchange is cancelled on the client's
        // side.
        if (message.id == kInterruptMessage) {
            client.Cancel();
            return std::nullopt;
        }
        // Messages that IsCurrent rejects are skipped without ending the wait.
        if (!client.IsCurrent(message)) {
            continue;
        }
        if (message.id == platform::WM_CDDB_STATUS) {
            std::fprintf(stderr, "%s\n", Printable(message.text).c_str());
        } else if (message.id == platform::WM_CDDB_ERROR) {
            std::fprintf(stderr, "%s\n", Printable(message.text).c_str());
            return std::nullopt;
        } else {
            return std::move(message);
        }
    }
    return std::nullopt;
}

std::string TrackName(const import::cddb::CddbDiscTitles& titles, int row)
{
    std::string name;
    // The whole list is searched, and the last entry whose number equals the zero-based row wins.
    // A missing or empty title falls back to the numbered text, so row 4 becomes track 5.
    for (const auto& track : titles.tracks) {
        if (track.number == row) {
            name = track.title;
        }
    }
    return name.empty() ? app::LangFormat(app::kTextTrackNumber, {std::int64_t{row + 1}}) : name;
}

void PrintTitles(const import::cddb::CddbDiscTitles& titles, int trackCount)
{
    if (titles.discTitle) {
        const auto split = import::cddb::SplitDiscTitle(*titles.discTitle);
        std::printf("Disc:   %s\n", Printable(*titles.discTitle).c_str());
        std::printf("Artist: %s\n", Printable(split.artist).c_str());
        std::printf("Album:  %s\n", Printable(split.album).c_str());
    }
    // Rows run over the disc id's track count, not over the CDDB entries, so every track gets a
    // line even when the server named fewer.
    for (int row = 0; row < trackCount; ++row) {
        std::printf("%02d  %s\n", row + 1, Printable(TrackName(titles, row)).c_str());
    }
}

void StoreTitles(const import::cddb::CddbDiscTitles& titles, const drive::mmc::Toc& toc, const Session& session)
{
    import::localdb::DiscNamesToStore names;
    if (titles.discTitle) {
        const auto split = import::cddb::SplitDiscTitle(*titles.discTitle);
        names.artist = split.artist;
        names.title = split.album;
    }
    names.tracks = titles.tracks;
    const auto database = import::localdb::LocalDiscDatabase::ForSettings(session.settings, session.paths);
    // The entry is keyed by ComputeLocalDiscKey on the TOC rather than by the CDDB disc id.
    database.StoreDiscNames(import::localdb::ComputeLocalDiscKey(toc), names);
}

int RunCddb(std::span<const std::string_view> args)
{
    std::string error;
    const auto options = ParseCddbOptions(args, error);
    if (!options) {
        return UsageError(error);
    }
    const auto session = StartSession();
    const OpenedDrive opened = OpenDrive(options->drive, DriveUse::Read, session.settings);
    if (!opened) {
        return Fail(opened.error);
    }
    const auto toc = ReadTableOfContents(*opened.transport);
    if (!toc) {
        return Fail(app::LangString(app::kTextNoAudioCd));
    }
    const auto disc = import::cddb::ComputeCddbDiscId(*toc);
    if (!disc) {
        return Fail(app::LangString(app::kTextNoItemFound));
    }
    CddbServer server = import::cddb::CddbServerFromSettings(session.settings);
    // Only host and port are replaced; other fields of the configured server are kept.
    if (options->server) {
        server.host = options->server->host;
        server.port = options->server->port;
    }

    platform::QueueTarget messages;
    CddbClient client(messages);
    // Ctrl-C ends the exchange where it stands; nothing is stored.
    const TerminalInterrupt interrupt;
    // Ctrl-C posts into the same queue AwaitResult reads, so a wait in progress wakes up and
    // cancels the client.
    const StopOnInterrupt stopOnInterrupt(interrupt, [&messages] {
        platform::Message message;
        message.id = kInterruptMessage;
        messages.Post(std::move(message));
    });
    const auto interrupted = [] {
        return Fail(app::LangString(app::kTextInterruptedNothingStored));
    };
    client.StartQuery(server, *disc);
    auto queried = AwaitResult(messages, client);
    // The interrupt count is checked after each step that can block, so a Ctrl-C ends with the
    // nothing-stored message instead of a later failure.
    if (interrupt.Count() > 0) {
        return interrupted();
    }
    // An empty result has already had its error printed by AwaitResult, or the wait timed out, so
    // this failure exit prints nothing more.
    auto matches = queried ? client.TakeMatches(*queried) : nullptr;
    if (!matches) {
        return kExitFailure;
    }
    const MatchPick pick = PickMatch(matches->matches, options->first);
    if (interrupt.Count() > 0) {
        return interrupted();
    }
    if (!pick.error.empty()) {
        return Fail(pick.error);
    }
    if (pick.match == nullptr) {
        return kExitFailure;
    }
    std::fprintf(stderr, "%s\n", app::LangString(app::kTextRetrieving).c_str());
    if (!client.StartRead(server, pick.match->line, disc->trackCount)) {
        return Fail(app::LangString(app::kTextNoMatch));
    }
    auto read = AwaitResult(messages, client);
    if (interrupt.Count() > 0) {
        return interrupted();
    }
    auto titles = read ? client.TakeTitles(*read) : nullptr;
    if (!titles) {
        return kExitFailure;
    }
    // A reply with neither a disc title nor any track titles is treated as no match, so nothing
    // empty is stored.
    if (!titles->titles.discTitle && titles->titles.tracks.empty()) {
        return Fail(app::LangString(app::kTextNoMatch));
    }
    std::printf("CDDB disc id: %08x\n", disc->id);
    PrintTitles(titles->titles, disc->trackCount);
    // Stored only on this success path and after printing; every earlier return, interrupts
    // included, leaves the local database untouched.
    StoreTitles(titles->titles, *toc, session);
    return kExitSuccess;
}

// Constructed at namespace scope, so the command enters the table during static initialisation,
// before Run looks it up.
const CommandRegistration kCddb{"cddb", "name the tracks of a disc or BIN/CUE image from a CDDB server",
                                RunCddb};

}  // namespace
}  // namespace velomar::cli

// velomar-cli toc: the table of contents of the disc in a drive or of an
// audio BIN/CUE image.
#include "app/TextIds.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/Session.h"

#include "app/Texts.h"
#include "drive/mmc/MmcOperations.h"
#include "disc/Msf.h"
#include "drive/mmc/SubChannelCodes.h"
#include "drive/mmc/Toc.h"
#include "drive/discovery/DisplayName.h"
#include "import/cddb/CddbDiscId.h"
#include "import/localdb/LocalDiscKey.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace velomar::cli {
namespace {


std::string MsfText(std::int32_t lba)
{
    const std::int32_t frames = disc::DiscFramesOfLba(lba);
    if (frames < 0 || frames >= disc::kClockFrames) {
        return "--:--:--";
    }
    const disc::Msf msf = disc::Msf::FromFrames(frames);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", msf.minute, msf.second, msf.frame);
    return text;
}

std::optional<drive::mmc::Toc> ReadTableOfContents(drive::transport::ScsiTransport& transport)
{
    std::array<std::uint8_t, drive::transport::kTocBufferLength> reply{};
    if (!transport.ReadToc(reply, false)) {
        return std::nullopt;
    }
    return drive::mmc::ParseToc(reply, false);
}

// Why the table of contents could not be read, as far as the drive tells.
// A drive may first report the change of medium (UNIT ATTENTION): the wait
// asks again.
bool TrayEmpty(drive::transport::ScsiTransport& transport)
{
    return drive::mmc::TestReady(transport).end == drive::mmc::ReadyEnd::NoMedium;
}

std::string TocFailure(drive::transport::ScsiTransport& transport, const std::string& driveName)
{
    if (TrayEmpty(transport)) {
        return app::LangFormat(app::kTextNoDiscIn, {driveName});
    }
    const auto state = drive::mmc::ReadDiscState(transport);
    if (state && state->blank) {
        return app::LangFormat(app::kTextBlankDisc, {driveName});
    }
    return app::LangFormat(app::kTextTocUnreadable, {driveName});
}

// Beside the track starts, what the Q subchannel carries: the catalog
// number and each audio track's ISRC, where the drive reports them.
void PrintToc(const drive::mmc::Toc& toc, drive::transport::ScsiTransport& transport)
{
    std::printf("First track: %d\n", toc.firstTrack);
    std::printf("Last track:  %d\n", toc.lastTrack);
    if (const auto catalog = drive::mmc::ReadCatalogNumber(transport)) {
        std::printf("Catalog number: %s\n", catalog->c_str());
    }
    for (const drive::mmc::TocEntry& entry : toc.entries) {
        const std::string start = std::to_string(entry.lba);
        if (entry.track == disc::kLeadOutTrack) {
            std::printf("Lead-out  LBA %7s  MSF %s\n", start.c_str(), MsfText(entry.lba).c_str());
        } else {
            const auto isrc = toc.IsAudio(entry) ? drive::mmc::ReadIsrc(transport, entry.track) : std::nullopt;
            std::printf("Track %2d  LBA %7s  MSF %s  %s%s\n", entry.track, start.c_str(),
                        MsfText(entry.lba).c_str(), toc.IsAudio(entry) ? "audio" : "data",
                        isrc ? ("  ISRC " + *isrc).c_str() : "");
        }
    }
}

// The ids the disc is known by: at a CDDB server, and in Cdplayer.ini and the
// name of the folder its tracks are extracted to.
void PrintDiscIds(const drive::mmc::Toc& toc)
{
    if (const auto cddb = import::cddb::ComputeCddbDiscId(toc)) {
        std::printf("CDDB disc id:   %08x\n", cddb->id);
    }
    const auto key = import::localdb::ComputeLocalDiscKey(toc);
    std::printf("Local disc key: %s\n", import::localdb::LocalDiscSection(key).c_str());
}

int RunToc(std::span<const std::string_view> args)
{
    const DriveArguments taken = TakeDriveArguments(args);
    if (!taken.error.empty() || !taken.rest.empty()) {
        return UsageError(taken.error.empty() ? std::string("usage: velomar-cli toc ") + kDriveOptionsUsage
                                              : taken.error);
    }
    const auto session = StartSession();
    const OpenedDrive opened = OpenDrive(taken.choice, DriveUse::Read, session.settings);
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return kExitFailure;
    }
    const std::string driveName = drive::discovery::ShortName(opened.Record());
    const auto toc = ReadTableOfContents(*opened.transport);
    if (!toc) {
        std::fprintf(stderr, "%s\n", TocFailure(*opened.transport, driveName).c_str());
        return kExitFailure;
    }
    std::printf("Drive: %s\n", driveName.c_str());
    PrintToc(*toc, *opened.transport);
    PrintDiscIds(*toc);
    return kExitSuccess;
}

const CommandRegistration kToc{
    "toc", "show the table of contents of the disc in a drive or of a BIN/CUE image", RunToc};

}  // namespace
}  // namespace velomar::cli

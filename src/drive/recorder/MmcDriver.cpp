#include "drive/recorder/MmcDriver.h"

#include <algorithm>
#include <vector>

#include "app/Texts.h"
#include "disc/CdTextItem.h"
#include "disc/CdTextSubchannel.h"
#include "disc/CueSheet.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/recorder/RecorderLog.h"
#include "platform/Event.h"
#include "platform/MessageIds.h"

namespace velomar::drive {

namespace {

// The lead-in is written in WRITE(10)s of at most this many 96-byte sectors.
constexpr std::int32_t kLeadInSectorsPerWrite = 266;
constexpr std::int32_t kPreGapSectorsPerWrite = 10;

}  // namespace

bool MmcDriver::Prepare(const DriverContext& context, std::string& errorText)
{
    PostToWindow(context, platform::WM_PLEASE_WAIT);
    if (!SelectWriteSpeed(context)) {
        errorText = app::LangString(app::kTextSpeedError);
        return false;
    }
    // As the raw driver does, a cancel is heard between the commands.
    if (context.stop.IsSet()) {
        return false;
    }
    const std::optional<mmc::LeadIn> leadIn = mmc::ReadLeadIn(transport_);
    if (!leadIn || context.stop.IsSet()) {
        return false;
    }
    leadInStart_ = leadIn->start;
    leadInSectors_ = leadIn->leadInSectors;
    leadOutSectors_ = leadIn->leadOutSectors;
    BuildDiscModel();
    cdText_.reset();
    // CD-Text is written from the lead-in start on; without one every
    // address is a guess the recorder refuses at the first WRITE. The disc
    // is worth more than its texts.
    if (options_.cdText && !leadIn->startReported) {
        LogLine(context.log, app::LangString(app::kTextCdTextWithoutLeadIn), LogKind::Information);
    } else if (options_.cdText) {
        EncodeCdText(context);
    }
    return true;
}

void MmcDriver::BuildDiscModel()
{
    discModel_ = disc::DiscModel{};
    for (const RecorderTrack& track : tracks_) {
        disc::DiscTrack discTrack;
        discTrack.lengthSectors = track.lengthSectors;
        discModel_.tracks.push_back(discTrack);
    }
}

void MmcDriver::EncodeCdText(const DriverContext& context)
{
    disc::CdText text(TrackCount());
    text.SetLanguage(0, disc::kLanguageEnglish);
    text.AddItem(0, 0, disc::kPackTitle, albumTitle_);
    text.AddItem(0, 0, disc::kPackPerformer, albumPerformer_);
    for (int track = 1; track <= TrackCount(); ++track) {
        const RecorderTrack& source = tracks_[static_cast<std::size_t>(track - 1)];
        text.AddItem(track, 0, disc::kPackTitle, source.title);
        text.AddItem(track, 0, disc::kPackPerformer, source.performer);
    }
    cdText_ = text.Encode();
    if (cdText_->shortened) {
        LogLine(context.log,
                app::LangFormat(app::kTextCdTextShortened, {static_cast<std::int64_t>(cdText_->longestText)}),
                LogKind::Information);
    }
}

bool MmcDriver::Start(const DriverContext& context, std::string& errorText)
{
    if (!SendWriteParameters(context, mmc::WriteMode::SessionAtOnce, 0)) {
        errorText = app::LangString(app::kTextWriteParameterError);
        return false;
    }
    if (!options_.simulate) {
        mmc::SendOpcInformation(transport_);
    }
    mmc::NextWritableAddress(transport_);
    if (!SendCueSheet(context, errorText)) {
        return false;
    }
    // A WRITE refused anywhere is the same failure to the user, lead-in
    // included.
    if ((cdText_ && !WriteCdTextLeadIn(context)) || !WritePreGap(context)) {
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextWriteError);
        return false;
    }
    return true;
}

bool MmcDriver::SendCueSheet(const DriverContext& context, std::string& errorText)
{
    if (discModel_.tracks.empty()) {
        return true;
    }
    const disc::CueSheetBuild build = disc::BuildMmcCueSheet(
        discModel_, cdText_ ? disc::LeadInContent::CdText : disc::LeadInContent::Silence);
    if (!build.sheet) {
        // A layout the cue sheet cannot describe (past the disc clock) must
        // not be burnt without one.
        errorText = app::LangString(app::kTextCueSheetBuildError);
        return false;
    }
    const std::vector<std::uint8_t> bytes = disc::CueSheetBytes(*build.sheet);
    // A recorder busy with a long write has not taken the sheet: it is sent
    // again once the recorder is free. A refusal without sense goes on, as
    // the recorder then says at the first WRITE what it makes of the disc;
    // a sheet lost in the transport never reached it, and the step fails.
    const auto result = SendWhileBusy(context, [&] { return drive::mmc::SendCueSheet(transport_, bytes); });
    if (!result) {
        return false;
    }
    const bool refusedWithoutSense = result->status == transport::ScsiStatus::CheckCondition && result->sense.length == 0;
    return result->Good() || refusedWithoutSense;
}

bool MmcDriver::WriteCdTextLeadIn(const DriverContext& context)
{
    const std::span<const disc::CdTextSubchannelBlock> blocks = cdText_->blocks;
    std::vector<std::uint8_t> buffer;
    std::int32_t lba = -disc::kLbaZeroFrames - leadInSectors_;
    for (std::int32_t written = 0; written < leadInSectors_;) {
        const std::int32_t count = std::min(leadInSectors_ - written, kLeadInSectorsPerWrite);
        buffer.resize(static_cast<std::size_t>(count) * disc::kSubchannelBlockBytes);
        disc::FillCdTextLeadIn(blocks, static_cast<std::size_t>(written), buffer);
        if (!WriteSectors(context, lba, buffer, disc::kSubchannelBlockBytes)) {
            return false;
        }
        written += count;
        lba += count;
    }
    return true;
}

bool MmcDriver::WritePreGap(const DriverContext& context)
{
    const std::vector<std::uint8_t> silence(static_cast<std::size_t>(kPreGapSectorsPerWrite) *
                                            transport::kCdDaSectorBytes);
    for (std::int32_t lba = -disc::kLbaZeroFrames; lba < 0; lba += kPreGapSectorsPerWrite) {
        if (!WriteSectors(context, lba, silence, transport::kCdDaSectorBytes)) {
            return false;
        }
    }
    return true;
}

bool MmcDriver::WriteBlocks(const DriverContext& context, std::int32_t lba,
                            std::span<const std::uint8_t> audio)
{
    if (context.stop.IsSet()) {
        return false;
    }
    return WriteSectors(context, lba, audio, transport::kCdDaSectorBytes);
}

bool MmcDriver::Finish(const DriverContext& context, std::string& errorText)
{
    PostToWindow(context, platform::WM_PLEASE_WAIT);
    const ReadyWait wait = WaitWhileNotReady(context, {});
    if (wait != ReadyWait::Ready) {
        errorText = NotReadyText(wait);
        return false;
    }
    PostToWindow(context, platform::WM_FLUSHING);
    if (!SynchronizeWrittenCache(context)) {
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextCloseError);
        return false;
    }
    // A recorder may answer SYNCHRONIZE CACHE while it still writes the
    // lead-out: it is done when it is ready again, and not before may the
    // tray move or the burn be called done.
    const ReadyWait closed = WaitWhileNotReady(context, {});
    if (closed != ReadyWait::Ready) {
        errorText = NotReadyText(closed);
        return false;
    }
    PostToWindow(context, platform::WM_FINISH_PROGRESS, 1000, 1);
    if (options_.ejectWhenDone) {
        mmc::Eject(transport_);
        if (options_.simulate) {
            mmc::Load(transport_);
        }
    }
    return true;
}

}  // namespace velomar::drive

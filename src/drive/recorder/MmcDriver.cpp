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
// Data block types of page 05h: 2352 bytes of audio, or with 96 bytes of
// raw P-W subchannel, as MMC asks for a CD-Text lead-in.
constexpr std::uint8_t kBlockTypeRaw = 0;
constexpr std::uint8_t kBlockTypeRawWithSubchannel = 3;

// ILLEGAL REQUEST: the recorder will not take what was sent in this form.
bool RefusedAsIllegal(const transport::ScsiResult& result)
{
    constexpr std::uint8_t kIllegalRequest = 0x05;
    return result.status == transport::ScsiStatus::CheckCondition && result.sense.Key() == kIllegalRequest;
}

// The lead-in entry of the cue sheet (track 0, carrying CD-Text) with the
// time the lead-in starts, as the recorders that want type 3 read it.
void PutLeadInStart(disc::CueSheet& sheet, const disc::Msf& start)
{
    for (disc::CueEntry& entry : sheet) {
        if ((entry.controlAdr & 0x0F) == 1 && entry.track == 0) {
            entry.minute = start.minute;
            entry.second = start.second;
            entry.frame = start.frame;
        }
    }
}

}  // namespace

bool MmcDriver::Prepare(const DriverContext& context, std::string& errorText)
{
    PostToWindow(context, platform::WM_PLEASE_WAIT);
    if (!SimulationOffered(errorText)) {
        return false;
    }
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
    if (masteredDisc_) {
        discModel_ = *masteredDisc_;
        return;
    }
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
    cdTextBlockType_.reset();
    // Recorders disagree on the write parameters of a CD-Text lead-in: most
    // take data block type 0, some only type 3 with the lead-in start in the
    // cue sheet. Whichever the recorder refuses before the first sector of
    // audio, the other is tried.
    const std::vector<std::uint8_t> forms =
        cdText_ ? std::vector<std::uint8_t>{kBlockTypeRaw, kBlockTypeRawWithSubchannel}
                : std::vector<std::uint8_t>{kBlockTypeRaw};
    FormOutcome outcome = FormOutcome::Refused;
    for (const std::uint8_t blockType : forms) {
        errorText.clear();
        outcome = StartWithForm(context, blockType, errorText);
        if (outcome != FormOutcome::Refused) {
            if (outcome == FormOutcome::Taken && cdText_) {
                cdTextBlockType_ = blockType;
                LogLine(context.log, app::LangFormat(app::kTextCdTextFormTaken, {std::int64_t{blockType}}),
                        LogKind::Information);
            }
            break;
        }
    }
    if (outcome != FormOutcome::Taken) {
        return false;
    }
    if (!WritePreGap(context)) {
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextWriteError);
        return false;
    }
    return true;
}

MmcDriver::FormOutcome MmcDriver::StartWithForm(const DriverContext& context, std::uint8_t blockType,
                                                std::string& errorText)
{
    const ParametersTaken taken = SendWriteParameters(context, mmc::WriteMode::SessionAtOnce, blockType);
    if (taken != ParametersTaken::Yes) {
        errorText = ParametersText(taken);
        return taken == ParametersTaken::Refused ? FormOutcome::Refused : FormOutcome::Failed;
    }
    if (!options_.simulate) {
        mmc::SendOpcInformation(transport_);
    }
    mmc::NextWritableAddress(transport_);
    const FormOutcome sheet = SendCueSheet(context, blockType, errorText);
    if (sheet != FormOutcome::Taken || !cdText_) {
        return sheet;
    }
    const FormOutcome leadIn = WriteCdTextLeadIn(context);
    if (leadIn != FormOutcome::Taken) {
        // A WRITE refused anywhere is the same failure to the user, lead-in
        // included.
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextWriteError);
    }
    return leadIn;
}

MmcDriver::FormOutcome MmcDriver::SendCueSheet(const DriverContext& context, std::uint8_t blockType,
                                               std::string& errorText)
{
    if (discModel_.tracks.empty()) {
        return FormOutcome::Taken;
    }
    disc::CueSheetBuild build = disc::BuildMmcCueSheet(
        discModel_, cdText_ ? disc::LeadInContent::CdText : disc::LeadInContent::Silence);
    if (!build.sheet) {
        // A layout the cue sheet cannot describe (past the disc clock) must
        // not be burnt without one.
        errorText = app::LangString(app::kTextCueSheetBuildError);
        return FormOutcome::Failed;
    }
    if (blockType == kBlockTypeRawWithSubchannel) {
        PutLeadInStart(*build.sheet, leadInStart_);
    }
    const std::vector<std::uint8_t> bytes = disc::CueSheetBytes(*build.sheet);
    // A recorder busy with a long write has not taken the sheet: it is sent
    // again once the recorder is free. Any other refusal ends the burn, one
    // without sense too: nothing says the recorder took the sheet.
    const auto result = SendWhileBusy(context, [&] { return drive::mmc::SendCueSheet(transport_, bytes); });
    if (!result) {
        return FormOutcome::Failed;
    }
    if (result->Good()) {
        return FormOutcome::Taken;
    }
    errorText = app::LangString(app::kTextCueSheetError);
    return RefusedAsIllegal(*result) ? FormOutcome::Refused : FormOutcome::Failed;
}

MmcDriver::FormOutcome MmcDriver::WriteCdTextLeadIn(const DriverContext& context)
{
    const std::span<const disc::CdTextSubchannelBlock> blocks = cdText_->blocks;
    std::vector<std::uint8_t> buffer;
    std::int32_t lba = -disc::kLbaZeroFrames - leadInSectors_;
    for (std::int32_t written = 0; written < leadInSectors_;) {
        const std::int32_t count = std::min(leadInSectors_ - written, kLeadInSectorsPerWrite);
        buffer.resize(static_cast<std::size_t>(count) * disc::kSubchannelBlockBytes);
        disc::FillCdTextLeadIn(blocks, static_cast<std::size_t>(written), buffer);
        const auto blocksOfWrite = static_cast<std::uint16_t>(count);
        const auto result =
            SendWhileBusy(context, [&] { return mmc::Write10(transport_, lba, blocksOfWrite, buffer); });
        if (!result || !result->Good()) {
            // Only a refusal of the very first WRITE leaves the other form to
            // try; a medium or hardware error ends the burn as any other.
            const bool refusedFirst = written == 0 && result && RefusedAsIllegal(*result);
            return refusedFirst ? FormOutcome::Refused : FormOutcome::Failed;
        }
        written += count;
        lba += count;
    }
    return FormOutcome::Taken;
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
    const mmc::ReadyOutcome ready = WaitWhileNotReady(context, {});
    if (ready.end != mmc::ReadyEnd::Ready) {
        errorText = NotReadyText(ready);
        return false;
    }
    PostToWindow(context, platform::WM_FLUSHING);
    if (!SynchronizeWrittenCache(context)) {
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextCloseError);
        return false;
    }
    if (!ConfirmDiscClosed(context, errorText, {})) {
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

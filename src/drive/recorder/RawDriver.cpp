/*
 * Writes a whole audio disc as raw sectors, from the first lead-in sector through the lead-out,
 * each sector carrying subchannel the program encodes. Prepare reads the lead-in and lead-out
 * lengths, picks the first subchannel format in preference order that MODE SELECT accepts, and
 * builds the PQ encoder. Start writes the lead-in as silence; if the recorder refuses that first
 * WRITE, it moves on to the next format. WriteBlocks then takes the audio, and Finish writes the
 * lead-out, flushes and confirms the disc is closed. format_, encoder_ and writeBuffer_ are set in
 * Prepare, and WriteBlocks writes nothing until format_ and encoder_ are both set.
 */
#include "drive/recorder/RawDriver.h"

#include <algorithm>

#include "app/Texts.h"
#include "disc/CueSheet.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/recorder/RecorderLog.h"
#include "platform/Event.h"
#include "platform/MessageIds.h"

namespace velomar::drive {

namespace {

// Each WRITE carries at most this many sectors, and writeBuffer_ holds this many raw sectors of
// the chosen format, so WriteRawChunk always has room for a whole chunk.
constexpr std::int32_t kSectorsPerWrite = 25;
constexpr std::uint8_t kAudioDiscType = 0x00;

}  // namespace

// The steps run in order, and the encoder needs the lead-in length read here. A stop between steps
// returns false and leaves errorText as it was, so the caller can tell a stop from a failure,
// which always sets a text.
bool RawDriver::Prepare(const DriverContext& context, std::string& errorText)
{
    PostToWindow(context, platform::WM_LEADIN_PROGRESS, 100, 15);
    if (!SimulationOffered(errorText)) {
        return false;
    }
    if (!SelectWriteSpeed(context)) {
        errorText = app::LangString(app::kTextSpeedError);
        return false;
    }
    if (context.stop.IsSet()) {
        return false;
    }
    const std::optional<mmc::LeadIn> leadIn = mmc::ReadLeadIn(transport_);
    if (!leadIn) {
        errorText = app::LangString(app::kTextSessionInfoError);
        return false;
    }
    // Raw sectors begin at the first sector of the lead-in. A start the disc
    // does not tell would be a guess the recorder refuses at the first
    // WRITE, after the user has waited for it: say so before anything is
    // written.
    if (!leadIn->startReported) {
        LogLine(context.log, app::LangString(app::kTextRawWithoutLeadIn), LogKind::Error);
        errorText = app::LangString(app::kTextSessionInfoError);
        return false;
    }
    // Start and SetUpEncoder place the lead-in from leadInSectors_, not from leadInStart_. Finish
    // writes leadOutSectors_ sectors of lead-out.
    leadInStart_ = leadIn->start;
    leadInSectors_ = leadIn->leadInSectors;
    leadOutSectors_ = leadIn->leadOutSectors;
    if (context.stop.IsSet()) {
        return false;
    }
    format_.reset();
    if (!ChooseSubchannelFormat(context, 0, errorText)) {
        return false;
    }
    if (!options_.simulate) {
        mmc::SendOpcInformation(transport_);
    }
    if (!SetUpEncoder(errorText)) {
        return false;
    }
    PostToWindow(context, platform::WM_LEADIN_PROGRESS, 80, 10);
    return true;
}

bool RawDriver::ChooseSubchannelFormat(const DriverContext& context, std::size_t first, std::string& errorText)
{
    format_.reset();
    ParametersTaken taken = ParametersTaken::Refused;
    // SimulationIgnored ends the search without trying later types. When `first` is at or past the
    // end, nothing is sent and the text for Refused is returned.
    for (std::size_t i = first; i < disc::kSubchannelFormatPreference.size(); ++i) {
        const disc::SubchannelFormat format = disc::kSubchannelFormatPreference[i];
        taken = SendWriteParameters(context, mmc::WriteMode::Raw, disc::DataBlockType(format));
        if (taken == ParametersTaken::Yes) {
            format_ = format;
            // The buffer is sized again each time a format is chosen, so Start's retry with
            // another format gets a buffer that fits that format's raw sector size.
            writeBuffer_.assign(static_cast<std::size_t>(kSectorsPerWrite) * disc::RawSectorBytes(format), 0);
            return true;
        }
        if (taken == ParametersTaken::SimulationIgnored) {
            break;
        }
    }
    errorText = ParametersText(taken);
    return false;
}

bool RawDriver::SetUpEncoder(std::string& errorText)
{
    std::vector<disc::RawTrack> rawTracks;
    for (const RecorderTrack& track : tracks_) {
        rawTracks.push_back(disc::RawTrack{track.lengthSectors, track.preGapSectors});
    }
    // A whole CUE sheet's disc is one stream from LBA 0 as well; its sheet
    // also carries the catalog number, ISRCs, flags and indices that the
    // subchannel encodes.
    const disc::CueSheetBuild build = masteredDisc_
                                          ? disc::BuildMmcCueSheet(*masteredDisc_, disc::LeadInContent::Silence)
                                          : disc::BuildRawCueSheet(rawTracks);
    if (!build.sheet) {
        errorText = app::LangString(app::kTextCueSheetBuildError);
        return false;
    }
    // The lead-in ends where the pre-gap of track 1 begins, whatever start
    // time the disc reports.
    const std::int32_t leadInStartLba = -disc::kLbaZeroFrames - leadInSectors_;
    disc::PqEncoderSetup setup =
        disc::MakePqEncoder(disc::CueSheetBytes(*build.sheet), kAudioDiscType, leadInStartLba);
    if (!setup.encoder) {
        errorText = app::LangString(app::kTextCueSheetError);
        return false;
    }
    encoder_ = std::move(setup.encoder);
    return true;
}

bool RawDriver::Start(const DriverContext& context, std::string& errorText)
{
    // The run starts at the same LBA SetUpEncoder gave as the lead-in start and ends at LBA -1, so
    // the audio from LBA 0 on follows it directly.
    const std::int32_t sectors = leadInSectors_ + disc::kLbaZeroFrames;
    // Some recorders take a raw data block type in MODE SELECT and refuse
    // to write it: the next type is selected and the lead-in begun again,
    // until one is written or none is left.
    while (true) {
        // The flag is cleared before each attempt, so only a refusal in this attempt leads to
        // another format. A stop or any other failure ends Start.
        firstWriteRefused_ = false;
        if (WriteSilence(context, -sectors, sectors, platform::WM_LEADIN_PROGRESS)) {
            break;
        }
        if (!firstWriteRefused_ || context.stop.IsSet()) {
            // An empty errorText marks a stop by the user rather than a failure.
            errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextLeadInError);
            return false;
        }
        if (!SelectNextSubchannelFormat(context, errorText)) {
            return false;
        }
    }
    PostToWindow(context, platform::WM_LEADIN_PROGRESS, 1000, 1);
    return true;
}

bool RawDriver::SelectNextSubchannelFormat(const DriverContext& context, std::string& errorText)
{
    // The search resumes at the index after the refused format's place in the preference order.
    // format_ is always set here, because WriteRawChunk is reached only with a format.
    const auto refused = std::find(disc::kSubchannelFormatPreference.begin(),
                                   disc::kSubchannelFormatPreference.end(), *format_);
    const auto next = static_cast<std::size_t>(refused - disc::kSubchannelFormatPreference.begin()) + 1;
    const std::uint8_t refusedType = disc::DataBlockType(*format_);
    if (!ChooseSubchannelFormat(context, next, errorText)) {
        // Every type the recorder took in MODE SELECT it then refused to write.
        errorText = app::LangString(app::kTextLeadInError);
        return false;
    }
    LogLine(context.log,
            app::LangFormat(app::kTextRawTypeRefusedAtWrite,
                            {std::int64_t{refusedType}, std::int64_t{disc::DataBlockType(*format_)}}),
            LogKind::Information);
    return true;
}

bool RawDriver::WriteSilence(const DriverContext& context, std::int32_t lba, std::int32_t sectors,
                             int progressMessage)
{
    // A single zeroed buffer of 25 audio sectors serves every WRITE, each taking a prefix of it.
    // For 60 sectors there are WRITEs of 25, 25 and 10, posting progress 25, 50 and 60 of 60.
    const std::vector<std::uint8_t> silence(static_cast<std::size_t>(kSectorsPerWrite) * transport::kCdDaSectorBytes);
    for (std::int32_t written = 0; written < sectors;) {
        if (context.stop.IsSet()) {
            return false;
        }
        const std::int32_t count = std::min(sectors - written, kSectorsPerWrite);
        const auto bytes = static_cast<std::size_t>(count) * transport::kCdDaSectorBytes;
        if (!WriteBlocks(context, lba + written, std::span(silence).first(bytes))) {
            return false;
        }
        written += count;
        PostToWindow(context, progressMessage, written, sectors);
    }
    return true;
}

bool RawDriver::WriteBlocks(const DriverContext& context, std::int32_t lba,
                            std::span<const std::uint8_t> audio)
{
    if (!encoder_ || !format_) {
        return false;
    }
    // Only whole audio sectors are counted. They are cut into runs of at most kSectorsPerWrite
    // sectors at consecutive LBAs, one WRITE each.
    const auto sectors = static_cast<std::int32_t>(audio.size() / transport::kCdDaSectorBytes);
    for (std::int32_t done = 0; done < sectors; done += kSectorsPerWrite) {
        const std::int32_t count = std::min(sectors - done, kSectorsPerWrite);
        const auto from = static_cast<std::size_t>(done) * transport::kCdDaSectorBytes;
        if (!WriteRawChunk(context, lba + done,
                           audio.subspan(from, static_cast<std::size_t>(count) * transport::kCdDaSectorBytes))) {
            return false;
        }
    }
    return true;
}

// At most 25 sectors, each followed by its subchannel, in one WRITE.
bool RawDriver::WriteRawChunk(const DriverContext& context, std::int32_t lba,
                              std::span<const std::uint8_t> audio)
{
    const std::size_t sectorBytes = disc::RawSectorBytes(*format_);
    const std::size_t sectors = audio.size() / transport::kCdDaSectorBytes;
    for (std::size_t i = 0; i < sectors; ++i) {
        const auto sectorLba = lba + static_cast<std::int32_t>(i);
        // Each slot of writeBuffer_ holds the audio sector followed by the encoder's frame for
        // that sector's own LBA, laid out as format_ requires.
        disc::WriteRawSector(audio.subspan(i * transport::kCdDaSectorBytes).first<disc::kAudioSectorBytes>(),
                             encoder_->FrameAt(sectorLba), *format_,
                             std::span(writeBuffer_).subspan(i * sectorBytes, sectorBytes));
    }
    // A stop is checked once per chunk, after the sectors are built and before the WRITE is sent.
    if (context.stop.IsSet()) {
        return false;
    }
    const auto data = std::span(writeBuffer_).first(sectors * sectorBytes);
    const auto blocks = static_cast<std::uint16_t>(sectors);
    const auto result = SendWhileBusy(context, [&] { return mmc::Write10(transport_, lba, blocks, data); });
    if (result && result->Good()) {
        return true;
    }
    // The lead-in's first WRITE refused as an illegal request: the recorder
    // will not write this block type. A medium or hardware error is no such
    // refusal.
    constexpr std::uint8_t kIllegalRequest = 0x05;
    // Only an illegal-request refusal at the lead-in's very first sector sets the flag. A refusal
    // later on the disc never leads to a change of format.
    firstWriteRefused_ = lba == -disc::kLbaZeroFrames - leadInSectors_ && result &&
                         result->status == transport::ScsiStatus::CheckCondition &&
                         result->sense.Key() == kIllegalRequest;
    return false;
}

bool RawDriver::Finish(const DriverContext& context, std::string& errorText)
{
    // The lead-out starts at endLba_ and takes leadOutSectors_ sectors, as Prepare read them.
    if (!WriteSilence(context, endLba_, leadOutSectors_, platform::WM_FINISH_PROGRESS)) {
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextLeadOutError);
        return false;
    }
    PostToWindow(context, platform::WM_FLUSHING);
    if (!SynchronizeWrittenCache(context)) {
        errorText = context.stop.IsSet() ? std::string() : app::LangString(app::kTextCloseError);
        return false;
    }
    PostToWindow(context, platform::WM_FINISH_PROGRESS, leadOutSectors_, leadOutSectors_);
    const bool closed = ConfirmDiscClosed(context, errorText, [&] {
        PostToWindow(context, platform::WM_FINISH_PROGRESS, leadOutSectors_, leadOutSectors_);
    });
    if (!closed) {
        return false;
    }
    // The chunk buffer is freed once the disc is closed, and only ChooseSubchannelFormat sizes it
    // again.
    writeBuffer_.clear();
    writeBuffer_.shrink_to_fit();
    PostToWindow(context, platform::WM_FINISH_PROGRESS, 1000, 1);
    if (options_.ejectWhenDone) {
        mmc::EjectAndRelease(transport_);
        if (options_.simulate) {
            mmc::LoadAndRelease(transport_);
        }
    }
    return true;
}

}  // namespace velomar::drive

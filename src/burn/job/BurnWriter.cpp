#include "burn/job/BurnWriter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/job/BurnJob.h"
#include "burn/job/FailureReport.h"
#include "burn/job/MasteredDisc.h"
#include "burn/verify/ReadOffsetStore.h"
#include "drive/transport/ScsiTransport.h"
#include "burn/verify/SectorCrc.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/transport/SenseTexts.h"
#include "drive/recorder/RecorderLog.h"
#include "platform/MessageIds.h"

namespace velomar::burn {

namespace {

constexpr std::int32_t kSectorBytes = 2352;
constexpr std::size_t kChunkBytes = static_cast<std::size_t>(kSectorsPerWrite) * kSectorBytes;
constexpr std::uint64_t kWritesPerProgress = 10;
// How long an unexplained stop waits for the producer to say why it stopped.
constexpr std::chrono::seconds kProducerExplanationWait{10};

const std::vector<std::uint8_t>& SilentChunk()
{
    static const std::vector<std::uint8_t> silence(kChunkBytes, 0);
    return silence;
}

std::span<const std::uint8_t> AudioBytes(const audio::pcm::PcmBlock& block)
{
    const std::span<const std::byte> bytes = block.Bytes();
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

void Post(platform::MessageTarget& window, int id, std::intptr_t first = 0, std::intptr_t second = 0)
{
    platform::Message message;
    message.id = id;
    message.wParam = first;
    message.lParam = second;
    window.Post(std::move(message));
}

}  // namespace

std::int32_t TrackSectors(std::int64_t pcmBytes)
{
    const std::int64_t sectors = (std::max<std::int64_t>(pcmBytes, 0) + kSectorBytes - 1) / kSectorBytes;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sectors, kMinimumTrackSectors, INT32_MAX));
}

BurnWriter::BurnWriter(BurnJob& job) : job_(job), context_{job.Window(), job.Log(), job.StopEvent()} {}

void BurnWriter::Run()
{
    job_.SetOutcome(WriterOutcome::Running);
    FillDriver();
    LogLine(job_.Options().simulate ? app::kTextSimulationStarted : app::kTextBurnStarted);
    drive::BaseDriver& driver = job_.Driver();
    std::string error;
    if (!driver.Prepare(context_, error) || context_.stop.IsSet() || !driver.Start(context_, error)) {
        Fail(std::move(error));
        return;
    }
    Post(context_.window, platform::WM_BURN_WRITING);
    lba_ = driver.FirstDataLba();
    job_.SetCurrentLba(lba_);
    if (!sent_.sectors.empty()) {
        for (std::int32_t& start : sent_.trackStarts) {
            start += lba_;
        }
    }
    WriteData();
}

void BurnWriter::FillDriver()
{
    std::vector<drive::RecorderTrack> tracks;
    std::int64_t totalSectors = 0;
    const std::optional<MasteredDisc> mastered = MasteredDiscOf(job_.Tracks());
    std::vector<std::int32_t> trackStarts;
    for (std::size_t i = 0; i < job_.Tracks().size(); ++i) {
        const BurnTrack& track = job_.Tracks()[i];
        // Only the tracks of a whole CUE sheet keep their exact length and
        // the silence the sheet adds; any other track is at least four
        // seconds long.
        const StreamTrack stream =
            mastered ? mastered->stream[i] : StreamTrack{0, TrackSectors(track.pcmBytes), 0, 0};
        trackSectors_.push_back(stream.Sectors());
        silenceBefore_.push_back(stream.silenceBefore);
        audioEnd_.push_back(stream.silenceBefore + stream.audio);
        trackStarts.push_back(static_cast<std::int32_t>(totalSectors) + stream.indexOne);
        totalSectors += stream.Sectors();
        tracks.push_back(
            drive::RecorderTrack{stream.Sectors(), drive::kTrackPreGapSectors, track.title, track.performer});
    }
    drive::BaseDriver& driver = job_.Driver();
    driver.SetTracks(std::move(tracks));
    driver.SetMasteredDisc(mastered ? std::optional(mastered->model) : std::nullopt);
    if (mastered) {
        trackStarts = disc::TrackStartLbas(mastered->model);
        LogText(app::LangFormat(app::kTextMasteredBurn, {job_.Tracks().front().cue->disc.sheet.string()}));
    }
    // A whole sheet's disc carries the sheet's album texts as CD-Text.
    const layout::CueDisc* sheet = mastered ? &job_.Tracks().front().cue->disc : nullptr;
    const bool sheetTitled = sheet != nullptr && !(sheet->title.empty() && sheet->performer.empty());
    driver.SetAlbum(sheetTitled ? sheet->title : job_.Album().title,
                    sheetTitled ? sheet->performer : job_.Album().performer);
    const BurnOptions& options = job_.Options();
    // CD-Text is asked only of a driver that writes it; the session tells
    // the user when the raw driver leaves it out.
    // A disc to be verified stays in the drive until it has been read back.
    driver.SetOptions(drive::RecorderOptions{options.simulate, options.burnProof, options.checkBufferCapacity,
                                             options.writeCdText && driver.WritesCdText(),
                                             options.burnSpeed, !options.Verifies(), options.writeSpeedKb});
    if (options.Verifies()) {
        sent_.sectors.resize(trackSectors_.size());
        sent_.trackStarts = std::move(trackStarts);
    }
    progressDivisor_ = std::max<std::int64_t>(totalSectors / 10, 1);
}

void BurnWriter::LogLine(app::TextId message)
{
    LogText(app::LangString(message));
}

void BurnWriter::LogText(const std::string& text)
{
    if (context_.log != nullptr) {
        drive::LogLine(context_.log, text, drive::LogKind::Information);
    }
}

// A write the image recorder's disk refused is the disk's fault, and says
// so; the drive's own write error asks for a slower speed.
std::string BurnWriter::WriteFailureText()
{
    const std::string hostFault = job_.Driver().Transport().SelectedHostFault();
    return hostFault.empty() ? app::LangString(app::kTextWriteError) : hostFault;
}

void BurnWriter::WriteData()
{
    while (true) {
        const std::unique_ptr<audio::pcm::PcmBlock> block = job_.Queue().Take();
        if (!block) {
            Stopped();
            return;
        }
        bool written = true;
        switch (block->type) {
            case audio::pcm::PcmBlockType::Audio:
                written = WriteAudio(*block);
                break;
            case audio::pcm::PcmBlockType::LastOfTrack:
                written = WriteAudio(*block) && FillTrackWithSilence();
                break;
            case audio::pcm::PcmBlockType::EndOfJob:
                Finish();
                return;
        }
        if (!written) {
            Fail(WriteFailureText());
            return;
        }
    }
}

// Audio is written up to the track's length; what the producer delivers
// beyond it is dropped.
bool BurnWriter::WriteAudio(const audio::pcm::PcmBlock& block)
{
    if (track_ >= trackSectors_.size()) {
        return true;
    }
    if (writtenInTrack_ < silenceBefore_[track_] && !WriteSilence(silenceBefore_[track_])) {
        return false;
    }
    const std::span<const std::uint8_t> audio = AudioBytes(block);
    for (std::size_t offset = 0; offset < audio.size(); offset += kChunkBytes) {
        const std::int32_t room = audioEnd_[track_] - writtenInTrack_;
        if (room <= 0) {
            break;
        }
        const std::size_t bytes =
            std::min({kChunkBytes, audio.size() - offset, static_cast<std::size_t>(room) * kSectorBytes});
        if (!WriteChunk(audio.subspan(offset, bytes))) {
            return false;
        }
    }
    return true;
}

// The rest of the track, after its last block, is silence; then the next
// track begins.
bool BurnWriter::FillTrackWithSilence()
{
    if (track_ >= trackSectors_.size()) {
        return true;
    }
    if (!WriteSilence(trackSectors_[track_])) {
        return false;
    }
    ++track_;
    writtenInTrack_ = 0;
    return true;
}

// Silence up to sector `end` of the track.
bool BurnWriter::WriteSilence(std::int32_t end)
{
    while (writtenInTrack_ < end) {
        const std::int32_t sectors = std::min(end - writtenInTrack_, kSectorsPerWrite);
        if (!WriteChunk(std::span(SilentChunk()).first(static_cast<std::size_t>(sectors) * kSectorBytes))) {
            return false;
        }
    }
    return true;
}

bool BurnWriter::WriteChunk(std::span<const std::uint8_t> sectors)
{
    if (!job_.Driver().WriteBlocks(context_, lba_, sectors)) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(sectors.size() / kSectorBytes);
    if (!sent_.sectors.empty()) {
        KeepSentSectors(sectors);
    }
    lba_ += count;
    writtenInTrack_ += count;
    sectorsWritten_ += count;
    job_.SetCurrentLba(lba_);
    CountWrite();
    return true;
}

// Each sector counts for the disc's track it lies in, as the disc's table
// of contents will tell it: a track's pre-gap belongs to the track before,
// and a hidden track before track 1 to none (it is not read back).
void BurnWriter::KeepSentSectors(std::span<const std::uint8_t> sectors)
{
    const std::vector<std::int32_t>& starts = sent_.trackStarts;
    std::int32_t lba = lba_;
    for (std::size_t offset = 0; offset < sectors.size(); offset += kSectorBytes, ++lba) {
        while (sentTrack_ + 1 < starts.size() && lba >= starts[sentTrack_ + 1]) {
            ++sentTrack_;
        }
        if (lba >= starts[sentTrack_]) {
            sent_.sectors[sentTrack_].push_back(verify::SectorCrc(sectors.subspan(offset, kSectorBytes)));
        }
    }
}

void BurnWriter::CountWrite()
{
    if (++writes_ % kWritesPerProgress != 0) {
        return;
    }
    platform::Message message;
    message.id = platform::WM_WRITE_PROGRESS;
    message.wParam = static_cast<std::intptr_t>(sectorsWritten_ * 100);
    message.lParam = static_cast<std::intptr_t>(progressDivisor_);
    if (const std::optional<drive::BufferFill> fill = job_.Driver().CheckBufferCapacity()) {
        message.record = platform::Payload::Of(std::make_unique<drive::BufferFill>(*fill));
    }
    context_.window.Post(std::move(message));
}

void BurnWriter::Finish()
{
    // Tracks the producer never ended are written as silence, so the disc
    // matches the cue sheet the recorder was given.
    while (track_ < trackSectors_.size()) {
        if (!FillTrackWithSilence()) {
            Fail(WriteFailureText());
            return;
        }
    }
    drive::BaseDriver& driver = job_.Driver();
    driver.SetEndLba(lba_);
    sent_.leadOut = lba_;
    Post(context_.window, platform::WM_WRITE_PROGRESS, 1000, 1);
    Post(context_.window, platform::WM_DATA_DONE);
    std::string error;
    if (!driver.Finish(context_, error)) {
        Fail(std::move(error));
        return;
    }
    if (job_.Options().Verifies()) {
        Verify();
        return;
    }
    Succeed();
}

void BurnWriter::Verify()
{
    Post(context_.window, platform::WM_VERIFY_STARTED);
    LogLine(app::kTextVerifyStarted);
    drive::transport::ScsiTransport& transport = job_.Driver().Transport();
    verify::DiscVerifier verifier(transport, context_.stop, [this](std::int64_t done, std::int64_t total) {
        Post(context_.window, platform::WM_VERIFY_PROGRESS, static_cast<std::intptr_t>(done * 1000),
             static_cast<std::intptr_t>(total));
    });
    verify::VerifyOutcome outcome = verifier.Run(sent_);
    if (outcome.stopped || !outcome.report) {
        if (outcome.stopped) {
            Stopped();
        } else {
            Fail(std::move(outcome.error));
        }
        return;
    }
    verify::VerifyReport& report = *outcome.report;
    if (const drive::transport::DeviceRecord* record = transport.SelectedRecord()) {
        report.driveModel = verify::DriveModel(*record);
    }
    if (report.readOffsetSamples && !job_.Options().deviceFile.empty()) {
        verify::StoreReadOffset(job_.Options().deviceFile, report.driveModel, *report.readOffsetSamples);
    }
    if (context_.log != nullptr) {
        drive::LogLine(context_.log, verify::OffsetLine(report), drive::LogKind::Information);
        for (const verify::TrackOutcome& track : report.tracks) {
            drive::LogLine(context_.log, verify::TrackLine(track),
                           track.Equal() ? drive::LogKind::Information : drive::LogKind::Error);
        }
    }
    const bool allEqual = report.AllEqual();
    std::string difference = allEqual ? std::string() : verify::DifferenceText(report);
    platform::Message done;
    done.id = platform::WM_VERIFY_DONE;
    done.wParam = allEqual ? 1 : 0;
    done.record = platform::Payload::Of(std::make_unique<verify::VerifyReport>(std::move(report)));
    context_.window.Post(std::move(done));
    if (!allEqual) {
        Fail(std::move(difference));
        return;
    }
    drive::mmc::EjectAndRelease(transport);
    Succeed();
}

void BurnWriter::Succeed()
{
    LogLine(job_.Options().simulate ? app::kTextSimulationCompleted : app::kTextBurnCompleted);
    Post(context_.window, platform::WM_FINISH_PROGRESS, 1000, 1);
    job_.SetOutcome(WriterOutcome::Succeeded);
    Post(context_.window, platform::WM_BURN_DONE);
    CloseDevice();
}

void BurnWriter::Fail(std::string text)
{
    if (job_.StopEvent().IsSet()) {
        Stopped();
        return;
    }
    // What the drive said about the command that failed, in words, so the
    // error page and the log tell more than that the step failed.
    if (const auto sense = job_.Driver().Transport().LastCommandSense()) {
        const std::string words = drive::transport::SenseInWords(*sense);
        if (text.find(words) == std::string::npos) {
            text += (text.empty() ? "" : " ") + words;
        }
    }
    job_.SetOutcome(WriterOutcome::Failed);
    job_.Failures().Fail(std::move(text));
    CloseDevice();
}

// The stop event ended the work. The session's cancel wants no message;
// any other stop is a failure, explained by whoever stopped the job, or by
// the producer's last error line, or by our own words.
void BurnWriter::Stopped()
{
    if (job_.CancelRequested()) {
        job_.SetOutcome(WriterOutcome::Cancelled);
        CloseDevice();
        return;
    }
    job_.producerIdle_.WaitFor(kProducerExplanationWait);
    std::string text = job_.Failures().LastErrorLine();
    if (text.empty()) {
        text = app::LangString(app::kTextStoppedUnexplained);
    }
    job_.SetOutcome(WriterOutcome::Failed);
    job_.Failures().Fail(std::move(text));
    CloseDevice();
}

void BurnWriter::CloseDevice()
{
    drive::transport::ScsiTransport& transport = job_.Driver().Transport();
    if (transport.ClosesDeviceAfterStop()) {
        transport.CloseDevice();
    }
}

}  // namespace velomar::burn

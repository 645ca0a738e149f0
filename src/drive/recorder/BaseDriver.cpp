/*
 * Gives every recorder driver its common steps: setting the write speed, falling back to faster
 * speeds; sending page 05h, falling back to no underrun protection; and resending WRITE and
 * SYNCHRONIZE CACHE while the recorder reports a long write in progress. After a burn it waits for
 * readiness and confirms the disc is closed at the expected lead-out. The steps share options_
 * (set by SetOptions, which also drops the cached underrun answer), tracks_ (whose summed lengths
 * give the expected lead-out), the limits in timings_, and flags that remember what the recorder
 * refused. In this class, Finish, WriteBlocks and Prepare return false and Start returns true.
 */
#include "drive/recorder/BaseDriver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "app/Texts.h"
#include "drive/mmc/DriveAbilities.h"
#include "disc/MsfText.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/recorder/BufferCapacity.h"
#include "drive/recorder/RecorderLog.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::drive {

namespace {

// Indexed by options_.burnSpeed. The multiples rise and end in 0, which asks for the maximum, so
// moving the index forward only ever asks for a faster speed.
constexpr std::array<int, 6> kSpeedMultiples{1, 2, 4, 8, 12, 0};
constexpr std::uint8_t kIllegalRequest = 0x05;
constexpr std::uint8_t kInvalidFieldInCdb = 0x24;
constexpr std::uint8_t kInvalidFieldInParameterList = 0x26;

// "8x (1416 kB/s)", or the maximum.
std::string SpeedName(int multiple)
{
    if (multiple == 0) {
        return app::LangString(app::kTextMaximumSpeedName);
    }
    // For example, 8 gives "8x (1416 kB/s)" because 8 × 177 = 1416.
    return std::to_string(multiple) + "x (" + std::to_string(multiple * mmc::kOneTimesSpeedKbPerSecond) + " kB/s)";
}

// "16x (2822 kB/s)" for a speed the recorder gives in kB/s.
std::string SpeedNameOfKb(int kbPerSecond)
{
    return mmc::SpeedMultipleName(kbPerSecond) + " (" + std::to_string(kbPerSecond) + " kB/s)";
}

// Only a refusal of the speed asked for means the recorder writes no slower:
// 05/20 (a recorder without the command) and every other sense are final.
bool RefusedAsTooSlow(const transport::ScsiResult& result)
{
    // Only ILLEGAL REQUEST with 24h or 26h counts as the speed being refused.
    if (result.status != transport::ScsiStatus::CheckCondition || result.sense.Key() != kIllegalRequest) {
        return false;
    }
    return result.sense.Code() == kInvalidFieldInCdb || result.sense.Code() == kInvalidFieldInParameterList;
}

}  // namespace

int BufferFill::PercentFull() const
{
    // A buffer size of 0 reports 0% rather than dividing by zero.
    if (bufferBytes == 0) {
        return 0;
    }
    // Free space is capped at the buffer size, so a report of more free bytes than the buffer
    // holds gives 0% instead of an unsigned wrap. For example, a buffer of 1000 with 250 free
    // gives 750 used, which is 75%.
    const std::uint64_t used = bufferBytes - std::min(freeBytes, bufferBytes);
    return static_cast<int>(used * 100 / bufferBytes);
}

BaseDriver::BaseDriver(transport::ScsiTransport& transport, bool cdTextListed)
    : transport_(transport), cdTextListed_(cdTextListed)
{
}

BaseDriver::~BaseDriver() = default;

bool BaseDriver::Finish(const DriverContext&, std::string&)
{
    return false;
}

bool BaseDriver::WriteBlocks(const DriverContext&, std::int32_t, std::span<const std::uint8_t>)
{
    return false;
}

bool BaseDriver::Start(const DriverContext&, std::string&)
{
    return true;
}

bool BaseDriver::Prepare(const DriverContext&, std::string&)
{
    return false;
}

void BaseDriver::SetTracks(std::vector<RecorderTrack> tracks)
{
    // Tracks beyond kDriverTrackRoom are dropped, so ExpectedLeadOutLba counts only the tracks
    // that were kept.
    if (tracks.size() > static_cast<std::size_t>(kDriverTrackRoom)) {
        tracks.resize(static_cast<std::size_t>(kDriverTrackRoom));
    }
    tracks_ = std::move(tracks);
}

void BaseDriver::SetAlbum(std::string title, std::string performer)
{
    albumTitle_ = std::move(title);
    albumPerformer_ = std::move(performer);
}

void BaseDriver::SetOptions(const RecorderOptions& options)
{
    options_ = options;
    // The new options may change underrunProtection, so the recorder is asked again at the next
    // SendWriteParameters.
    underrunUsable_.reset();
}

int BaseDriver::SpeedMultiple()
{
    // An index out of range is stored back as 0 (1x). SetChosenWriteSpeed calls this before it
    // starts its loop at options_.burnSpeed, so the loop always starts inside the table.
    if (options_.burnSpeed < 0 || options_.burnSpeed >= static_cast<int>(kSpeedMultiples.size())) {
        options_.burnSpeed = 0;
    }
    return kSpeedMultiples[static_cast<std::size_t>(options_.burnSpeed)];
}

bool BaseDriver::SelectWriteSpeed(const DriverContext& context)
{
    if (!SetChosenWriteSpeed(context)) {
        return false;
    }
    if (context.stop.IsSet()) {
        return true;  // the caller hears the stop; nothing more is asked
    }
    // The speed the recorder reports back is only logged; when it reports none, the step still
    // succeeds.
    if (const std::optional<std::uint16_t> speed = mmc::SelectedWriteSpeed(transport_)) {
        LogLine(context.log, app::LangFormat(app::kTextSpeedReadBack, {SpeedNameOfKb(*speed)}), LogKind::Information);
    }
    return true;
}

bool BaseDriver::SetChosenWriteSpeed(const DriverContext& context)
{
    // A speed from the recorder's own list, and the maximum after it.
    if (options_.writeSpeedKb > 0) {
        for (const int kb : {options_.writeSpeedKb, 0}) {
            const transport::ScsiResult result = mmc::SetCdSpeed(
                transport_, kb == 0 ? mmc::kMaximumSpeed : static_cast<std::uint16_t>(std::min(kb, 0xFFFE)));
            if (result.Good()) {
                if (kb == 0) {
                    LogLine(context.log,
                            app::LangFormat(app::kTextSpeedRaised,
                                            {SpeedNameOfKb(options_.writeSpeedKb), SpeedName(0)}),
                            LogKind::Information);
                }
                return true;
            }
            // A refusal that is not "too slow", or any refusal of the maximum, ends the attempt.
            // The sense is logged only when the answer carries CHECK CONDITION.
            if (!RefusedAsTooSlow(result) || kb == 0) {
                if (result.status == transport::ScsiStatus::CheckCondition) {
                    mmc::LogSense(context.log, result.sense);
                }
                return false;
            }
        }
        return false;
    }
    const int asked = SpeedMultiple();
    // For example, burnSpeed 3 (8x) refused as too slow tries 12x next, then the maximum, and logs
    // the raise from 8x to whichever speed the recorder took.
    for (auto index = static_cast<std::size_t>(options_.burnSpeed); index < kSpeedMultiples.size(); ++index) {
        const transport::ScsiResult result = mmc::SetWriteSpeed(transport_, kSpeedMultiples[index]);
        if (result.Good()) {
            if (kSpeedMultiples[index] != asked) {
                LogLine(context.log,
                        app::LangFormat(app::kTextSpeedRaised, {SpeedName(asked), SpeedName(kSpeedMultiples[index])}),
                        LogKind::Information);
            }
            return true;
        }
        if (!RefusedAsTooSlow(result) || index + 1 == kSpeedMultiples.size()) {
            if (result.status == transport::ScsiStatus::CheckCondition) {
                mmc::LogSense(context.log, result.sense);
            }
            return false;
        }
    }
    return false;
}

bool BaseDriver::SimulationOffered(std::string& errorText)
{
    // Without a simulation there is nothing to check.
    if (!options_.simulate || mmc::ReportsTestWrite(transport_)) {
        return true;
    }
    errorText = app::LangString(app::kTextNoSimulation);
    return false;
}

BaseDriver::ParametersTaken BaseDriver::SendWriteParameters(const DriverContext& context, mmc::WriteMode mode,
                                                            std::uint8_t dataBlockType)
{
    // The recorder is asked once per set of options, and the answer stays in underrunUsable_ until
    // SetOptions clears it.
    if (options_.underrunProtection && !underrunUsable_) {
        underrunUsable_ = mmc::ReportsUnderrunProtection(transport_);
        if (!*underrunUsable_) {
            LogLine(context.log, app::LangString(app::kTextBurnProofNotReported), LogKind::Information);
        }
    }
    mmc::WriteParameters parameters{mode, dataBlockType, options_.simulate,
                                    options_.underrunProtection && underrunUsable_.value_or(false)};
    bool taken = mmc::SetWriteParameters(transport_, parameters);
    // One retry without BUFE. If the recorder takes that, underrunUsable_ becomes false, so later
    // calls leave BUFE out without asking again.
    if (!taken && parameters.underrunProtection) {
        parameters.underrunProtection = false;
        taken = mmc::SetWriteParameters(transport_, parameters);
        if (taken) {
            underrunUsable_ = false;
            LogLine(context.log, app::LangString(app::kTextBurnProofRefused), LogKind::Information);
        }
    }
    if (!taken) {
        return ParametersTaken::Refused;
    }
    // A recorder that takes the page and drops the bit would burn the disc
    // it was asked to spare.
    if (options_.simulate && !mmc::TestWriteSelected(transport_).value_or(false)) {
        return ParametersTaken::SimulationIgnored;
    }
    return ParametersTaken::Yes;
}

std::string BaseDriver::ParametersText(ParametersTaken taken)
{
    // SimulationIgnored gets its own text; every other value gets the write parameter error text.
    return app::LangString(taken == ParametersTaken::SimulationIgnored ? app::kTextTestWriteNotKept
                                                                        : app::kTextWriteParameterError);
}

std::optional<BufferFill> BaseDriver::CheckBufferCapacity()
{
    // No request is sent when the option is off or the recorder has already refused one.
    if (!options_.checkBufferCapacity || bufferCapacityRefused_) {
        return std::nullopt;
    }
    const BufferCapacityReply reply = ReadBufferCapacity(transport_);
    // A recorder without the command would refuse it every tenth WRITE for
    // the whole burn; one refusal is answer enough.
    bufferCapacityRefused_ = reply.refused;
    return reply.fill;
}

std::optional<transport::ScsiResult> BaseDriver::SendWhileBusy(const DriverContext& context,
                                                    const std::function<transport::ScsiResult()>& send)
{
    // The deadline covers all retries of this one command.
    const auto deadline = std::chrono::steady_clock::now() + timings_.busyLimit;
    // The first retry comes at once. Each further pause grows by busyPauseStep, up to
    // busyPauseLongest.
    std::chrono::milliseconds pause{0};
    while (!context.stop.IsSet()) {
        transport::ScsiResult result = send();
        // Any answer other than "long write in progress" is final and is returned as it came, with
        // its sense logged when it has one.
        if (result.status != transport::ScsiStatus::CheckCondition || !result.sense.IsLongWriteInProgress()) {
            if (result.status == transport::ScsiStatus::CheckCondition && result.sense.length > 0) {
                mmc::LogSense(context.log, result.sense);
            }
            return result;
        }
        // On time-out the last busy answer is returned. It is not Good, so WriteSectors and
        // SynchronizeWrittenCache report failure.
        if (std::chrono::steady_clock::now() >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timings_.busyLimit);
            LogLine(context.log, app::LangFormat(app::kTextDriveStayedBusy, {std::int64_t{seconds.count()}}),
                    LogKind::Error);
            mmc::LogSense(context.log, result.sense);
            return result;
        }
        // A small buffer empties in tens of milliseconds: the pause grows
        // only as long as the recorder stays busy.
        if (context.stop.WaitFor(pause)) {
            break;
        }
        pause = std::min(pause + timings_.busyPauseStep, timings_.busyPauseLongest);
    }
    // Nothing is returned only when the stop event was set, either before a send or during a
    // pause.
    return std::nullopt;
}

bool BaseDriver::WriteSectors(const DriverContext& context, std::int32_t lba,
                              std::span<const std::uint8_t> data, std::size_t sectorBytes)
{
    // The block count is the number of whole sectors in data. For example, 61152 bytes of
    // 2352-byte sectors give 26 blocks.
    const auto blocks = static_cast<std::uint16_t>(data.size() / sectorBytes);
    const auto result = SendWhileBusy(context, [&] { return mmc::Write10(transport_, lba, blocks, data); });
    // A stop (no result) or any answer that is not Good gives false.
    return result && result->Good();
}

bool BaseDriver::SynchronizeWrittenCache(const DriverContext& context)
{
    const auto result = SendWhileBusy(context, [&] { return mmc::SynchronizeCache(transport_); });
    return result && result->Good();
}

mmc::ReadyOutcome BaseDriver::WaitWhileNotReady(const DriverContext& context, const std::function<void()>& onWait)
{
    // The poll interval and limit come from timings_. onWait is wrapped so that it ignores the
    // progress value.
    mmc::ReadyPolling polling{timings_.readyPoll, timings_.readyLimit, {}};
    if (onWait) {
        polling.onBusy = [&](std::optional<std::uint16_t>) { onWait(); };
    }
    const mmc::ReadyOutcome outcome = mmc::WaitUntilReady(transport_, context.stop, polling);
    // Only a failure with sense is logged here. NotReadyText words no medium and time-out; it
    // returns empty text for a stop.
    if (outcome.end == mmc::ReadyEnd::Failed && outcome.answer.status == transport::ScsiStatus::CheckCondition) {
        mmc::LogSense(context.log, outcome.answer.sense);
    }
    return outcome;
}

std::string BaseDriver::NotReadyText(const mmc::ReadyOutcome& wait) const
{
    switch (wait.end) {
        case mmc::ReadyEnd::NoMedium:
            return app::LangString(app::kTextMediumGone);
        case mmc::ReadyEnd::Failed:
            return app::LangFormat(app::kTextErrorAfterWriting, {mmc::FailureWords(wait)});
        case mmc::ReadyEnd::TimedOut: {
            const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(timings_.readyLimit);
            return app::LangFormat(app::kTextDiscNotClosed, {std::int64_t{minutes.count()}});
        }
        case mmc::ReadyEnd::Ready:
        // Ready is no error, and the caller hears the stop from the event itself, so both give
        // empty text.
        case mmc::ReadyEnd::Stopped:
            break;
    }
    return {};
}

bool BaseDriver::ConfirmDiscClosed(const DriverContext& context, std::string& errorText,
                                   const std::function<void()>& onWait)
{
    const mmc::ReadyOutcome closed = WaitWhileNotReady(context, onWait);
    if (closed.end != mmc::ReadyEnd::Ready) {
        errorText = NotReadyText(closed);
        return false;
    }
    if (options_.simulate) {
        return true;  // a simulation leaves the disc blank
    }
    // A ready drive is not enough: the disc status must become complete, and the TOC's lead-out
    // must equal the summed track lengths.
    if (!WaitForCompleteDisc(context, errorText, onWait)) {
        return false;
    }
    const std::optional<std::int32_t> leadOut = mmc::ReadLeadOutLba(transport_);
    // An absent lead-out (no TOC from the drive) never equals the expected LBA, so it fails too.
    if (leadOut != ExpectedLeadOutLba()) {
        errorText = DiscNotCompleteText();
        return false;
    }
    return true;
}

bool BaseDriver::WaitForCompleteDisc(const DriverContext& context, std::string& errorText,
                                     const std::function<void()>& onWait)
{
    // The closing limit is separate from the ready limit used before it.
    const auto deadline = std::chrono::steady_clock::now() + timings_.closingLimit;
    while (!context.stop.IsSet()) {
        const std::optional<mmc::DiscState> state = mmc::ReadDiscState(transport_);
        if (state && state->status == mmc::DiscStatus::Complete) {
            return true;
        }
        // Blank or appendable with its last session closed is no disc this
        // burn leaves: only an open session is still being closed.
        if (!state || !state->SessionOpen()) {
            errorText = DiscNotCompleteText();
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(timings_.closingLimit);
            errorText = app::LangFormat(app::kTextDiscNotClosed, {std::int64_t{minutes.count()}});
            return false;
        }
        // onWait is called on each poll while the last session stays open.
        if (onWait) {
            onWait();
        }
        if (context.stop.WaitFor(timings_.readyPoll)) {
            break;
        }
    }
    return false;
}

std::string BaseDriver::DiscNotCompleteText() const
{
    // The message shows the expected lead-out as a disc time, so the user sees where the disc
    // should have ended.
    return app::LangFormat(app::kTextDiscNotComplete, {disc::MsfText(disc::DiscTimeOfLba(ExpectedLeadOutLba()))});
}

std::int32_t BaseDriver::ExpectedLeadOutLba() const
{
    // Sums lengthSectors over tracks_. For example, tracks of 15000 and 20000 sectors expect the
    // lead-out at LBA 35000.
    std::int32_t sectors = 0;
    for (const RecorderTrack& track : tracks_) {
        sectors += track.lengthSectors;
    }
    return sectors;
}

void PostToWindow(const DriverContext& context, int messageId, std::intptr_t first, std::intptr_t second)
{
    // Puts the two values into wParam and lParam of a message with the given id and posts it to
    // the context's window.
    platform::Message message;
    message.id = messageId;
    message.wParam = first;
    message.lParam = second;
    context.window.Post(std::move(message));
}

}  // namespace velomar::drive

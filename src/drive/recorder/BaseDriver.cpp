#include "drive/recorder/BaseDriver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "app/Texts.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/recorder/BufferCapacity.h"
#include "drive/recorder/Readiness.h"
#include "drive/recorder/RecorderLog.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::drive {

namespace {

constexpr std::chrono::milliseconds kLongWriteWait{100};
constexpr std::chrono::milliseconds kNotReadyWait{1000};
constexpr std::array<int, 6> kSpeedMultiples{1, 2, 4, 8, 12, 0};
constexpr std::uint8_t kIllegalRequest = 0x05;

// "8x (1416 kB/s)", or the maximum.
std::string SpeedName(int multiple)
{
    if (multiple == 0) {
        return app::LangString(app::kTextMaximumSpeedName);
    }
    return std::to_string(multiple) + "x (" + std::to_string(multiple * mmc::kOneTimesSpeedKbPerSecond) + " kB/s)";
}

}  // namespace

int BufferFill::PercentFull() const
{
    if (bufferBytes == 0) {
        return 0;
    }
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
    underrunUsable_.reset();
}

int BaseDriver::SpeedMultiple()
{
    if (options_.burnSpeed < 0 || options_.burnSpeed >= static_cast<int>(kSpeedMultiples.size())) {
        options_.burnSpeed = 0;
    }
    return kSpeedMultiples[static_cast<std::size_t>(options_.burnSpeed)];
}

bool BaseDriver::SelectWriteSpeed(const DriverContext& context)
{
    const int asked = SpeedMultiple();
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
        const bool tooSlow =
            result.status == transport::ScsiStatus::CheckCondition && result.sense.Key() == kIllegalRequest;
        if (!tooSlow || index + 1 == kSpeedMultiples.size()) {
            if (result.status == transport::ScsiStatus::CheckCondition) {
                mmc::LogSense(context.log, result.sense);
            }
            return false;
        }
    }
    return false;
}

bool BaseDriver::SendWriteParameters(const DriverContext& context, mmc::WriteMode mode, std::uint8_t dataBlockType)
{
    if (options_.underrunProtection && !underrunUsable_) {
        underrunUsable_ = mmc::ReportsUnderrunProtection(transport_);
        if (!*underrunUsable_) {
            LogLine(context.log, app::LangString(app::kTextBurnProofNotReported), LogKind::Information);
        }
    }
    mmc::WriteParameters parameters{mode, dataBlockType, options_.simulate,
                               options_.underrunProtection && underrunUsable_.value_or(false)};
    if (mmc::SetWriteParameters(transport_, parameters)) {
        return true;
    }
    if (!parameters.underrunProtection) {
        return false;
    }
    parameters.underrunProtection = false;
    if (!mmc::SetWriteParameters(transport_, parameters)) {
        return false;
    }
    underrunUsable_ = false;
    LogLine(context.log, app::LangString(app::kTextBurnProofRefused), LogKind::Information);
    return true;
}

std::optional<BufferFill> BaseDriver::CheckBufferCapacity()
{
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
    while (!context.stop.IsSet()) {
        transport::ScsiResult result = send();
        if (result.status != transport::ScsiStatus::CheckCondition || !result.sense.IsLongWriteInProgress()) {
            if (result.status == transport::ScsiStatus::CheckCondition && result.sense.length > 0) {
                mmc::LogSense(context.log, result.sense);
            }
            return result;
        }
        if (context.stop.WaitFor(kLongWriteWait)) {
            break;
        }
    }
    return std::nullopt;
}

bool BaseDriver::WriteSectors(const DriverContext& context, std::int32_t lba,
                              std::span<const std::uint8_t> data, std::size_t sectorBytes)
{
    const auto blocks = static_cast<std::uint16_t>(data.size() / sectorBytes);
    const auto result = SendWhileBusy(context, [&] { return mmc::Write10(transport_, lba, blocks, data); });
    return result && result->Good();
}

bool BaseDriver::SynchronizeWrittenCache(const DriverContext& context)
{
    const auto result = SendWhileBusy(context, [&] { return mmc::SynchronizeCache(transport_); });
    return result && result->Good();
}

BaseDriver::ReadyWait BaseDriver::WaitWhileNotReady(const DriverContext& context,
                                                    const std::function<void()>& onWait)
{
    while (!context.stop.IsSet()) {
        const Readiness readiness = UnitReadiness(transport_);
        if (readiness == Readiness::Ready) {
            return ReadyWait::Ready;
        }
        if (readiness == Readiness::NoMedium) {
            return ReadyWait::NoMedium;
        }
        if (context.stop.WaitFor(kNotReadyWait)) {
            break;
        }
        if (onWait) {
            onWait();
        }
    }
    return ReadyWait::Stopped;
}

std::string BaseDriver::NotReadyText(ReadyWait wait)
{
    return wait == ReadyWait::NoMedium ? app::LangString(app::kTextMediumGone) : std::string();
}

void PostToWindow(const DriverContext& context, int messageId, std::intptr_t first, std::intptr_t second)
{
    platform::Message message;
    message.id = messageId;
    message.wParam = first;
    message.lParam = second;
    context.window.Post(std::move(message));
}

}  // namespace velomar::drive

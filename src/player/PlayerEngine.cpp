#include "player/PlayerEngine.h"

#include <algorithm>
#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "disc/CdGeometry.h"
#include "platform/MessageIds.h"
#include "player/PlaySession.h"
#include "player/PlayerTexts.h"

namespace velomar::player {

PlayerEngine::PlayerEngine(PlayerRows& rows, PlayerView& view, platform::AudioOut* out,
                           platform::MessageTarget& window, std::uint32_t watchDog)
    : rows_(rows), view_(view), out_(out), window_(window), watchDog_(watchDog)
{
}

PlayerEngine::~PlayerEngine()
{
    Stop();
}

void PlayerEngine::PlaySelected()
{
    if (const auto row = rows_.SelectedRow()) {
        PlayRow(*row);
    }
}

void PlayerEngine::PlayRow(std::uint64_t rowKey)
{
    Stop();
    if (const auto track = rows_.PrepareRow(rowKey)) {
        StartPlay(*track, rowKey, 0);
    }
}

void PlayerEngine::PlayTrack(const layout::LayoutTrack& track)
{
    Stop();
    StartPlay(track, std::nullopt, 0);
}

// Previous, next and seek take what they need from the current play before
// Stop forgets it.
void PlayerEngine::Previous()
{
    const auto row = CurrentRow();
    Stop();
    if (!row) {
        return;
    }
    if (const auto before = rows_.RowBefore(*row)) {
        PlayRow(*before);
    }
}

void PlayerEngine::Next()
{
    const auto row = CurrentRow();
    Stop();
    if (!row) {
        return;
    }
    if (const auto after = rows_.RowAfter(*row)) {
        PlayRow(*after);
    }
}

void PlayerEngine::Seek(int second)
{
    if (!current_) {
        return;
    }
    const Current seeked = *current_;
    Stop();
    const int clamped = std::clamp(second, 0, LastSecond(seeked.track.cdBytes));
    StartPlay(seeked.track, seeked.rowKey, std::int64_t{clamped} * disc::kCdBytesPerSecond);
}

void PlayerEngine::Stop()
{
    view_.RunTimer(false);
    ++generation_;
    if (session_) {
        session_->stop.Set();
        if (out_ != nullptr) {
            out_->Stop();
        }
        session_->blocks.Clear();
        stopping_.push_back(std::move(session_));
    }
    current_.reset();
    ReapEndedProducers();
}

void PlayerEngine::StartPlay(const layout::LayoutTrack& track, std::optional<std::uint64_t> rowKey,
                             std::int64_t startOffset)
{
    ReapEndedProducers();
    if (track.path.empty() || out_ == nullptr) {
        return;
    }
    ++generation_;
    current_ = Current{track, rowKey, startOffset};
    view_.ShowTitle(TitleText(track));
    view_.ShowTime(TimeText(startOffset, track.cdBytes));
    view_.ShowPosition(static_cast<int>(startOffset / disc::kCdBytesPerSecond), LastSecond(track.cdBytes));
    session_ = std::make_shared<PlaySession>(window_, generation_);
    session_->StartProducer(track.path, startOffset, watchDog_);
    out_->Start(generation_, MakeSessionFeed(session_));
    view_.RunTimer(true);
}

std::string PlayerEngine::DragText(int second) const
{
    const std::int64_t cdBytes = current_ ? current_->track.cdBytes : 0;
    return TimeText(std::int64_t{second} * disc::kCdBytesPerSecond, cdBytes);
}

std::int64_t PlayerEngine::Position() const
{
    if (!current_ || out_ == nullptr) {
        return 0;
    }
    return current_->startOffset + out_->PlayedBytes();
}

void PlayerEngine::Tick()
{
    ReapEndedProducers();
    if (!current_) {
        return;
    }
    const std::int64_t position = Position();
    view_.ShowTime(TimeText(position, current_->track.cdBytes));
    view_.ShowPosition(static_cast<int>(position / disc::kCdBytesPerSecond), LastSecond(current_->track.cdBytes));
}

void PlayerEngine::RowsChanged()
{
    const auto row = CurrentRow();
    if (row && !rows_.Exists(*row)) {
        Stop();
    }
}

std::optional<std::uint64_t> PlayerEngine::CurrentRow() const
{
    return current_ ? current_->rowKey : std::nullopt;
}

bool PlayerEngine::HandleMessage(platform::Message& message)
{
    if (message.id != platform::WM_BUFFER_DONE && message.id != platform::WM_PRODUCER_ERROR) {
        return false;
    }
    if (!current_ || static_cast<std::uint64_t>(message.lParam) != generation_) {
        return true;
    }
    if (message.id == platform::WM_PRODUCER_ERROR) {
        Stop();
        view_.ShowError(message.text);
        return true;
    }
    const auto done = message.record.Take<platform::BufferDone>();
    if (!done) {
        return true;
    }
    if (!done->error.empty()) {
        Stop();
        view_.ShowError(app::LangFormat(app::kTextSoundOutputFailed, {done->error}));
    } else if (done->lastOfTrack) {
        Next();
    } else if (done->feedEnded) {
        // The producer ended without the track's last block: a failure it
        // has reported, or a file it cannot play. Nothing more will come.
        Stop();
    }
    return true;
}

void PlayerEngine::ReapEndedProducers()
{
    std::erase_if(stopping_, [](const std::shared_ptr<PlaySession>& session) { return session->finished.IsSet(); });
}

}  // namespace velomar::player

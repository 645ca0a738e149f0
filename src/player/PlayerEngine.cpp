/*
 * Runs the player on the window's thread. Every request to play a row, play CD tracks, go previous
 * or next, or seek first calls Stop and then StartPlay. StartPlay raises the generation, shows the
 * title, time and position, starts a PlaySession's producer and hands the output a feed of that
 * session. Stop sets the session's stop event, stops the output, clears the blocks and keeps the
 * session in stopping_ until its finished event is set. HandleMessage ignores notices whose
 * generation is not the current one, and moves on when the output reports a track's last block.
 */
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
    // Stopping here ends the output and signals the producer while rows_, view_ and the sessions
    // still exist.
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
    // A row play forgets any CD tracks, so a later PlayCdTrack finds none.
    cdTracks_.clear();
    if (const auto track = rows_.PrepareRow(rowKey)) {
        StartPlay(Current{*track, rowKey, std::nullopt, 0});
    }
}

void PlayerEngine::PlayCdTracks(std::vector<CdTrack> tracks)
{
    Stop();
    cdTracks_ = std::move(tracks);
    PlayCdTrack(0);
}

void PlayerEngine::PlayCdTrack(std::size_t index)
{
    if (index >= cdTracks_.size()) {
        return;
    }
    const CdTrack& cd = cdTracks_[index];
    layout::LayoutTrack shown;
    shown.artist = cd.artist;
    shown.title = cd.title;
    // The shown length is the track's sectors in CD bytes, which TimeText and LastSecond divide by
    // kCdBytesPerSecond.
    shown.cdBytes = std::int64_t{cd.Sectors()} * std::int64_t{disc::kAudioSectorBytes};
    StartPlay(Current{std::move(shown), std::nullopt, index, 0});
}

void PlayerEngine::ForgetCdTracks()
{
    // Only a play of a CD track is stopped; a row play goes on while the list is forgotten.
    if (CurrentCdTrack()) {
        Stop();
    }
    cdTracks_.clear();
}

// Previous, next and seek take what they need from the current play before
// Stop forgets it.
void PlayerEngine::Previous()
{
    const auto row = CurrentRow();
    const auto cdIndex = CurrentCdTrack();
    Stop();
    if (cdIndex) {
        // At the first CD track, Previous leaves the player stopped rather than wrapping.
        if (*cdIndex > 0) {
            PlayCdTrack(*cdIndex - 1);
        }
        return;
    }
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
    const auto cdIndex = CurrentCdTrack();
    Stop();
    if (cdIndex) {
        // Past the last track, PlayCdTrack returns without playing, so the play ends stopped.
        PlayCdTrack(*cdIndex + 1);
        return;
    }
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
    Current seeked = *current_;
    Stop();
    // For a track of 200.5 seconds, LastSecond is 200, so 250 clamps to 200 and -3 clamps to 0;
    // the offset is then a whole number of seconds in CD bytes.
    const int clamped = std::clamp(second, 0, LastSecond(seeked.track.cdBytes));
    seeked.startOffset = std::int64_t{clamped} * disc::kCdBytesPerSecond;
    StartPlay(std::move(seeked));
}

void PlayerEngine::Stop()
{
    view_.RunTimer(false);
    // Raising the generation makes any notice already posted by the stopped play fail the check in
    // HandleMessage.
    ++generation_;
    if (session_) {
        // The stop event is set first so the producer's wait for room ends. The session stays in
        // stopping_ so its block list and events live until its producer has finished.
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

void PlayerEngine::StartPlay(Current next)
{
    ReapEndedProducers();
    // A row track needs a path and a CD track needs none; with no output nothing starts and
    // current_ is left as it was.
    if ((!next.cdIndex && next.track.path.empty()) || out_ == nullptr) {
        return;
    }
    // Each play gets a fresh generation, which the session and the output carry back in their
    // notices.
    ++generation_;
    current_ = std::move(next);
    const layout::LayoutTrack& track = current_->track;
    const std::int64_t startOffset = current_->startOffset;
    view_.ShowTitle(current_->cdIndex ? CdTitleText(track) : TitleText(track));
    view_.ShowTime(TimeText(startOffset, track.cdBytes));
    view_.ShowPosition(static_cast<int>(startOffset / disc::kCdBytesPerSecond), LastSecond(track.cdBytes));
    session_ = std::make_shared<PlaySession>(window_, generation_);
    if (current_->cdIndex) {
        // A CD track is read from cdTracks_, since the shown track holds only artist, title and
        // length.
        session_->StartProducer(cdTracks_[*current_->cdIndex], startOffset);
    } else {
        session_->StartProducer(track, startOffset, watchDog_);
    }
    out_->Start(generation_, MakeSessionFeed(session_));
    view_.RunTimer(true);
}

std::string PlayerEngine::DragText(int second) const
{
    // With nothing playing, the total shows as 00:00.
    const std::int64_t cdBytes = current_ ? current_->track.cdBytes : 0;
    return TimeText(std::int64_t{second} * disc::kCdBytesPerSecond, cdBytes);
}

std::int64_t PlayerEngine::Position() const
{
    if (!current_ || out_ == nullptr) {
        return 0;
    }
    // The output counts only bytes played since its Start, so a seek's start offset is added back.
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

std::optional<std::size_t> PlayerEngine::CurrentCdTrack() const
{
    return current_ ? current_->cdIndex : std::nullopt;
}

bool PlayerEngine::HandleMessage(platform::Message& message)
{
    if (message.id != platform::WM_BUFFER_DONE && message.id != platform::WM_PRODUCER_ERROR) {
        return false;
    }
    // lParam carries the generation; a notice of an older play, or one arriving when nothing
    // plays, is consumed but does nothing.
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
        // Moves to the following row or CD track, or ends stopped when there is none.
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
    // A session is dropped only once its producer has set finished, so the thread never outlives
    // the list and events it uses.
    std::erase_if(stopping_, [](const std::shared_ptr<PlaySession>& session) { return session->finished.IsSet(); });
}

}  // namespace velomar::player

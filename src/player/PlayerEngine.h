#pragma once
// The mini player without pixels: plays rows of the layout, or a given
// track, through the audio output, one play at a time. A play is a producer
// thread filling its own block list and the output thread taking from it;
// this object runs on the window's thread and never waits for either beyond
// joining an output thread that has been told to end.
//
// Each play has a generation: notices of a play that has been stopped are
// recognised by theirs and ignored, so they never act on a newer play.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/normalize/Normalization.h"
#include "layout/LayoutTrack.h"
#include "platform/AudioOut.h"
#include "platform/Messages.h"
#include "player/CdTrack.h"
#include "player/PlayerRows.h"
#include "player/PlayerView.h"

namespace velomar::player {

struct PlaySession;

class PlayerEngine {
public:
    // `out` is null when the output could not be opened: then nothing plays.
    PlayerEngine(PlayerRows& rows, PlayerView& view, platform::AudioOut* out, platform::MessageTarget& window,
                 std::uint32_t watchDog);
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    void PlaySelected();
    // Plays a row from its start (the play-this-track request).
    void PlayRow(std::uint64_t rowKey);
    // Plays tracks of an audio CD one after another (the import dialog's
    // Play); previous and next move among them.
    void PlayCdTracks(std::vector<CdTrack> tracks);
    // Stops a play of CD tracks and forgets them: their disc is about to
    // change or their reader to go.
    void ForgetCdTracks();
    void Previous();
    void Next();
    void Stop();
    // The position slider released at `second`: the current track again from there.
    void Seek(int second);
    // The time text while the position slider is dragged to `second`.
    std::string DragText(int second) const;
    // How a burn would level the tracks, asked again at every play (the
    // settings may have changed since the last): each is heard so.
    using LevellingSource = std::function<audio::NormalizeSettings()>;
    void SetLevelling(LevellingSource levelling) { levelling_ = std::move(levelling); }
    // The timer: the time text and the slider follow what has been heard.
    void Tick();
    // The layout lost rows: a play of a row that has gone stops.
    void RowsChanged();

    // The buffer-done notice and the producer's failure; true when the
    // message was one of the player's.
    bool HandleMessage(platform::Message& message);

    bool IsPlaying() const { return current_.has_value(); }
    std::optional<std::uint64_t> CurrentRow() const;
    // The position in the CD tracks being played.
    std::optional<std::size_t> CurrentCdTrack() const;
    // CD bytes from the track's start to what is heard now.
    std::int64_t Position() const;

private:
    struct Current {
        layout::LayoutTrack track;  // the title and the length; the file of a row
        std::optional<std::uint64_t> rowKey;
        std::optional<std::size_t> cdIndex;  // in cdTracks_
        std::int64_t startOffset = 0;
    };

    // Plays cdTracks_[index], if there is one; the caller has stopped.
    void PlayCdTrack(std::size_t index);
    // Plays what `next` names from its start offset.
    void StartPlay(Current next);
    void ReapEndedProducers();

    PlayerRows& rows_;
    PlayerView& view_;
    platform::AudioOut* out_;
    platform::MessageTarget& window_;
    std::uint32_t watchDog_;
    LevellingSource levelling_;
    std::uint64_t generation_ = 0;
    std::optional<Current> current_;
    std::vector<CdTrack> cdTracks_;
    std::shared_ptr<PlaySession> session_;
    // Stopped plays whose producer has not yet seen the stop.
    std::vector<std::shared_ptr<PlaySession>> stopping_;
};

}  // namespace velomar::player

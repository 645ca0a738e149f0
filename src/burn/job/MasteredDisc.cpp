/*
 * Builds the mastered disc only when the burn's tracks are exactly one CUE sheet's tracks,
 * numbered 1 to N in order. A first pass lays each track into the stream as silence before, audio
 * rounded up to whole sectors, and silence after, and records the stream sector of each INDEX 01.
 * A second pass turns those points into disc tracks whose pre-gap and length are measured between
 * INDEX 01 positions. A track whose length comes out zero or negative makes the whole result
 * empty.
 */
#include "burn/job/MasteredDisc.h"

#include <algorithm>

#include "disc/CdGeometry.h"

namespace velomar::burn {

namespace {

constexpr auto kSectorBytes = static_cast<std::int64_t>(disc::kAudioSectorBytes);

bool WholeSheetInOrder(std::span<const BurnTrack> tracks)
{
    if (tracks.empty() || !tracks.front().cue) {
        return false;
    }
    const layout::CueDisc& disc = tracks.front().cue->disc;
    if (disc.trackCount != static_cast<int>(tracks.size())) {
        return false;
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto& cue = tracks[i].cue;
        if (!cue || cue->disc.sheet != disc.sheet || cue->number != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}

StreamTrack StreamTrackOf(const BurnTrack& track)
{
    const layout::CueTrack& cue = *track.cue;
    StreamTrack stream;
    stream.silenceBefore = cue.silenceBefore;
    // Rounds up, so n whole sectors plus one byte take n+1 sectors; a negative byte count counts
    // as 0.
    stream.audio = static_cast<std::int32_t>((std::max<std::int64_t>(track.pcmBytes, 0) + kSectorBytes - 1) / kSectorBytes);
    stream.silenceAfter = cue.silenceAfter;
    stream.indexOne = cue.silenceBefore + cue.preGapInRange;
    return stream;
}

disc::DiscTrack DiscTrackOf(const layout::CueTrack& cue)
{
    disc::DiscTrack track;
    track.copyPermitted = cue.copyPermitted;
    track.preEmphasis = cue.preEmphasis;
    track.fourChannel = cue.fourChannel;
    if (!cue.isrc.empty()) {
        track.isrc = cue.isrc;
    }
    track.indexOffsets = cue.indexOffsets;
    return track;
}

}  // namespace

std::optional<MasteredDisc> MasteredDiscOf(std::span<const BurnTrack> tracks)
{
    if (!WholeSheetInOrder(tracks)) {
        return std::nullopt;
    }
    MasteredDisc mastered;
    std::vector<std::int32_t> indexOne;
    std::int32_t streamStart = 0;
    for (const BurnTrack& track : tracks) {
        const StreamTrack stream = StreamTrackOf(track);
        indexOne.push_back(streamStart + stream.indexOne);
        streamStart += stream.Sectors();
        mastered.stream.push_back(stream);
    }
    const std::int32_t streamEnd = streamStart;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const layout::CueTrack& cue = *tracks[i].cue;
        disc::DiscTrack track = DiscTrackOf(cue);
        // The pre-gap reaches back over the sheet's silence, the track's own
        // INDEX 00 audio and the gap that ends the row before.
        track.preGapSectors = i == 0 ? indexOne[0] : cue.silenceBefore + cue.preGapInRange + cue.preGapBeforeRange;
        // A track ends where the next track's pre-gap begins. For example, a next INDEX 01 at 1000
        // with 150 sectors of pre-gap gives 850, so a track whose INDEX 01 is at 300 is 550
        // sectors long. The last track runs to the end of the stream.
        const std::int32_t next = i + 1 < tracks.size()
                                      ? indexOne[i + 1] - (tracks[i + 1].cue->silenceBefore +
                                                           tracks[i + 1].cue->preGapInRange +
                                                           tracks[i + 1].cue->preGapBeforeRange)
                                      : streamEnd;
        track.lengthSectors = next - indexOne[i];
        if (track.lengthSectors <= 0) {
            return std::nullopt;
        }
        mastered.model.tracks.push_back(std::move(track));
    }
    // The catalog comes from the first track's sheet, which the check made the same sheet for
    // every track.
    const std::string& catalog = tracks.front().cue->disc.catalog;
    if (!catalog.empty()) {
        mastered.model.catalogNumber = catalog;
    }
    return mastered;
}

}  // namespace velomar::burn

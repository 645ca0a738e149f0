/*
 * Turns a verify report into the user's text: a line per track, the read-offset line, and the
 * all-equal and difference messages. Each comes from a text id through LangString or LangFormat,
 * with the report's numbers as arguments; disc times are shown as zero-padded minute:second:frame.
 */
#include "burn/verify/VerifyReport.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::burn::verify {

namespace {

std::string MsfText(const disc::Msf& msf)
{
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02u:%02u:%02u", unsigned{msf.minute}, unsigned{msf.second},
                  unsigned{msf.frame});
    return text.data();
}

}  // namespace

bool VerifyReport::AllEqual() const
{
    // An empty track list counts as all equal, because all_of is true on an empty range.
    return std::all_of(tracks.begin(), tracks.end(), [](const TrackOutcome& track) { return track.Equal(); });
}

std::string TrackLine(const TrackOutcome& track)
{
    if (track.Equal()) {
        return app::LangFormat(app::kTextTrackEqual, {track.track});
    }
    // A differing track that has no first-difference time shows "?" in its place.
    const std::string where = track.firstDifference ? MsfText(*track.firstDifference) : std::string("?");
    return app::LangFormat(app::kTextTrackDifferent, {track.track, where, track.differingSectors});
}

std::string OffsetLine(const VerifyReport& report)
{
    if (!report.readOffsetSamples) {
        return app::LangString(app::kTextReadOffsetNotFound);
    }
    const int samples = *report.readOffsetSamples;
    // Only positive offsets get an explicit sign: 48 reads "+48", -6 reads "-6" and 0 reads "0".
    const std::string signedSamples = (samples > 0 ? "+" : "") + std::to_string(samples);
    return app::LangFormat(app::kTextReadOffset, {signedSamples});
}

std::string VerifiedText(const VerifyReport& report)
{
    return app::LangFormat(app::kTextVerifiedAllEqual, {static_cast<int>(report.tracks.size())});
}

std::string DifferenceText(const VerifyReport& report)
{
    std::string text = app::LangString(app::kTextDiscDiffers);
    for (const TrackOutcome& track : report.tracks) {
        // Every track gets its own line under the heading, equal tracks as well as differing ones.
        text += "\n" + TrackLine(track);
    }
    return text;
}

}  // namespace velomar::burn::verify

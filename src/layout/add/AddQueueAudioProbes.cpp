/*
 * Implements the probes the program uses. Each probe method runs its format's probe into a
 * ProbedSource and, on success, hands it to Deliver. Deliver builds the layout track, applies the
 * request's checked flag and any cue-sheet range, and posts the track to the main window.
 * EstimateSource serves folder searches with Send instead of Post. ReadTags prefers comment tags
 * over ID3.
 */
#include "layout/add/AddQueueAudioProbes.h"

#include <utility>

#include "audio/SourceFormats.h"
#include "audio/codec/CodecProbe.h"
#include "audio/mpeg/MpegStreamProbe.h"
#include "audio/wav/WavProbe.h"
#include "layout/LayoutTrack.h"
#include "platform/TextUtil.h"
#include "tags/CommentFiles.h"
#include "tags/CommentTrackTexts.h"
#include "tags/Id3TrackTexts.h"

namespace velomar::layout::add {

namespace {

// The probed track goes to the main window, checked as the request says.
void Deliver(audio::ProbedSource probed, const AddRequest& request, platform::MessageTarget& mainWindow,
             int& delivered)
{
    auto track = NewLayoutTrack(std::move(probed));
    track->checked = request.checked;
    // Both the range and the cue must be present; a range without its sheet leaves the track as it
    // was probed.
    if (request.range && request.cue) {
        TakeSheetTrack(*track, *request.range, *request.cue);
    }
    mainWindow.Post(EntryReadyMessage(std::move(track)));
    // The count rises only on this success path, after the post, so a failed probe adds nothing to
    // delivered.
    ++delivered;
}

}  // namespace

bool AudioSourceProbes::ProbeWav(const AddRequest& request, platform::MessageTarget& mainWindow,
                                 int& delivered, std::string& error)
{
    audio::ProbedSource probed;
    if (!audio::wav::ProbeWavFile(request.path, probed, error)) {
        return false;
    }
    // A WAV file carries no tag: the artist and album come with the request.
    probed.texts.artist = platform::CutUtf8(request.artist, platform::kTextFieldLimit);
    probed.texts.album = platform::CutUtf8(request.album, platform::kTextFieldLimit);
    Deliver(std::move(probed), request, mainWindow, delivered);
    return true;
}

bool AudioSourceProbes::ProbeMpeg(const AddRequest& request, platform::MessageTarget& mainWindow,
                                  int& delivered, std::string& error)
{
    audio::ProbedSource probed;
    if (!audio::mpeg::ProbeMpegFile(request.path, watchDog_, probed, error)) {
        return false;
    }
    Deliver(std::move(probed), request, mainWindow, delivered);
    return true;
}

bool AudioSourceProbes::ProbeCoded(const AddRequest& request, platform::MessageTarget& mainWindow,
                                   int& delivered, std::string& error)
{
    audio::ProbedSource probed;
    if (!audio::codec::ProbeCodedFile(request.path, probed, error)) {
        return false;
    }
    Deliver(std::move(probed), request, mainWindow, delivered);
    return true;
}

void AudioSourceProbes::EstimateSource(const std::filesystem::path& file, std::uintmax_t fileLength,
                                     platform::MessageTarget& mainWindow)
{
    // Any file whose format is not MPEG is probed in full. A failed probe sends nothing, and its
    // error text is discarded.
    if (audio::SourceFormatOf(file) != audio::SourceFormat::Mpeg) {
        audio::ProbedSource probed;
        std::string error;
        if (audio::codec::ProbeCodedFile(file, probed, error)) {
            auto track = NewLayoutTrack(std::move(probed));
            // Only this branch marks the track as found by search; the MPEG estimate below is sent
            // as NewLayoutTrack builds it.
            track->foundBySearch = true;
            mainWindow.Send(EntryReadyMessage(std::move(track)));
        }
        return;
    }
    mainWindow.Send(EntryReadyMessage(NewLayoutTrack(audio::mpeg::EstimateMpegFile(file, fileLength))));
}

TrackTags AudioSourceProbes::ReadTags(const std::filesystem::path& file)
{
    // Comment tags take precedence, and a file without them falls back to ID3. Only the title,
    // artist and album are kept.
    auto texts = tags::HasCommentTags(file) ? tags::ReadCommentTrackTexts(file) : tags::ReadId3TrackTexts(file);
    return TrackTags{std::move(texts.title), std::move(texts.artist), std::move(texts.album)};
}

}  // namespace velomar::layout::add

/*
 * Adapts the layout's audio probe calls to the audio and tag libraries, each method forwarding its
 * arguments and returning that library's answer unchanged.
 */
#include "layout/AddQueueAudioProbes.h"

#include <utility>

#include "audio/MpegStreamProbe.h"
#include "audio/WavProbe.h"
#include "tags/Id3TrackTexts.h"

namespace velomar::layout {

bool AudioSourceProbes::ProbeWav(const AddRequest& request, platform::MessageTarget& mainWindow,
                                 int& delivered, std::string& error)
{
    // The WAV probe also takes the request's artist and album, which the MPEG probe below is not
    // given.
    return audio::ProbeWavFile(request.path, request.artist, request.album, request.checked, mainWindow,
                               delivered, error);
}

bool AudioSourceProbes::ProbeMpeg(const AddRequest& request, platform::MessageTarget& mainWindow,
                                  int& delivered, std::string& error)
{
    // Only the MPEG probe is handed the watch dog this object holds.
    return audio::ProbeMpegFile(request.path, request.checked, mainWindow, delivered, watchDog_, error);
}

void AudioSourceProbes::EstimateMpeg(const std::filesystem::path& file, std::uintmax_t fileLength,
                                     platform::MessageTarget& mainWindow)
{
    audio::EstimateMpegFile(file, fileLength, mainWindow);
}

TrackTags AudioSourceProbes::ReadTags(const std::filesystem::path& file)
{
    auto texts = tags::ReadId3TrackTexts(file);
    // The ID3 texts are moved into a TrackTags in title, artist, album order.
    return TrackTags{std::move(texts.title), std::move(texts.artist), std::move(texts.album)};
}

}  // namespace velomar::layout

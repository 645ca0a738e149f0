/*
 * Implements the probe interface for tests without reading any audio. Each of the three probe
 * kinds goes through Probe. Probe records the call as kind:name, which is where a held file
 * blocks, then fails with a fixed text if FailFile named the file, and otherwise posts a track
 * built from the request's path and texts and counts it in delivered. EstimateSource records the
 * call and then sends a track whose cdBytes is the file length, and ReadTags logs each read and
 * returns the tags set for that path. One mutex guards every recorded list and setting, so the
 * test thread can configure and read while a worker thread probes.
 */
#include "FakeProbes.h"
#include "platform/MessageIds.h"

#include <chrono>

namespace velomar::layout::test {

namespace {

// A hang guard only: a test that needs longer than this has failed.
constexpr std::chrono::seconds kHoldLimit{10};

// Zero wParam and lParam, no text, and ownership of the track moved into the payload.
platform::Message EntryReady(std::unique_ptr<LayoutTrack> track)
{
    return platform::Message{platform::WM_ENTRY_READY, 0, 0, {}, platform::Payload::Of(std::move(track))};
}

}  // namespace

bool FakeProbes::ProbeWav(const add::AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                          std::string& error)
{
    return Probe("wav", request, mainWindow, delivered, error);
}

bool FakeProbes::ProbeMpeg(const add::AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                           std::string& error)
{
    return Probe("mp3", request, mainWindow, delivered, error);
}

bool FakeProbes::ProbeCoded(const add::AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                            std::string& error)
{
    return Probe("coded", request, mainWindow, delivered, error);
}

bool FakeProbes::Probe(const std::string& kind, const add::AddRequest& request,
                       platform::MessageTarget& mainWindow, int& delivered, std::string& error)
{
    // Recording comes first, so failed files appear in Calls too and a held file blocks before the
    // failure check.
    Record(kind, request.path);
    const auto name = request.path.filename().string();
    {
        std::lock_guard lock(mutex_);
        // Compares the file name alone, case included, so only "bad.wav" itself fails, not
        // "Bad.wav".
        if (name == failing_) {
            error = "cannot probe " + name;
            // No track is posted and delivered stays unchanged.
            return false;
        }
    }
    auto track = std::make_unique<LayoutTrack>();
    track->path = request.path;
    // The title is the stem: "My Song.v2.mp3" gives "My Song.v2".
    track->title = request.path.stem().string();
    track->artist = request.artist;
    track->album = request.album;
    track->checked = request.checked;
    mainWindow.Post(EntryReady(std::move(track)));
    // delivered grows only after a track has been posted.
    ++delivered;
    return true;
}

void FakeProbes::EstimateSource(const std::filesystem::path& file, std::uintmax_t fileLength,
                              platform::MessageTarget& mainWindow)
{
    Record("estimate", file);
    auto track = std::make_unique<LayoutTrack>();
    track->path = file;
    track->title = file.stem().string();
    // cdBytes is the file length as given, so a 10-byte file shows 10.
    track->cdBytes = static_cast<std::int64_t>(fileLength);
    // Sent rather than posted, which makes a listing wait until the window takes the row.
    mainWindow.Send(EntryReady(std::move(track)));
}

add::TrackTags FakeProbes::ReadTags(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    // Every read is recorded, whether or not tags were set for the file.
    tagReads_.push_back(file);
    const auto found = tags_.find(file);
    // A file without a SetTags entry gets default-constructed tags.
    return found == tags_.end() ? add::TrackTags{} : found->second;
}

void FakeProbes::FailFile(const std::string& name)
{
    std::lock_guard lock(mutex_);
    // Only one failing name is kept; a later call replaces it.
    failing_ = name;
}

void FakeProbes::HoldFile(const std::string& name)
{
    std::lock_guard lock(mutex_);
    // Only one held name is kept; a later call replaces it.
    held_ = name;
}

void FakeProbes::SetTags(const std::filesystem::path& file, add::TrackTags tags)
{
    std::lock_guard lock(mutex_);
    // A second call for the same path replaces its tags.
    tags_[file] = std::move(tags);
}

std::vector<std::string> FakeProbes::Calls() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can inspect it while a worker keeps appending.
    return calls_;
}

std::vector<std::filesystem::path> FakeProbes::TagReads() const
{
    std::lock_guard lock(mutex_);
    return tagReads_;
}

void FakeProbes::Record(const std::string& call, const std::filesystem::path& file)
{
    bool hold = false;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call + ":" + file.filename().string());
        // The hold is decided under the lock but waited out after the lock is released, so Calls,
        // FailFile and the rest stay usable while a worker is held.
        hold = file.filename().string() == held_;
    }
    if (hold) {
        reached.Set();
        // Returns once release is set or after kHoldLimit, and the probe goes on either way.
        release.WaitFor(kHoldLimit);
    }
}

}  // namespace velomar::layout::test

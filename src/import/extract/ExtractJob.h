#pragma once
// One extraction: the ticked tracks of a disc read into WAV or FLAC files in the
// disc's folder under the temporary folder, on a worker thread of its own.
//
// The worker reports to the progress window (WM_EXTRACT_TRACK with the name,
// WM_EXTRACT_PROGRESS with per-mille and elapsed milliseconds, then
// WM_EXTRACT_DONE or WM_EXTRACT_ERROR with the error text) and posts one
// WM_EXTRACTED_FILE with an ExtractedFileNotice to the owner (the main
// window) per finished file. Files finished before an error or a cancel stay;
// the file being written then is removed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "import/extract/ExtractTrack.h"
#include "import/extract/TrackFileWriter.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::drive {
namespace transport {
class ScsiTransport;
}
}

namespace velomar::import {

// Bytes free for this user where a folder lives; nothing when unknown.
using FreeSpaceProbe = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

struct ExtractPlace {
    std::filesystem::path tempFolder;  // the setting TempDir
    std::string replacement = "_";     // the setting replaceStr1
    FreeSpaceProbe freeSpace;          // statvfs when empty
    ExtractFormat format = ExtractFormat::Wav;  // the setting ExtractFormat
};

class ExtractJob {
public:
    // The transport is borrowed: it must outlive the job. So must the two
    // targets.
    ExtractJob(drive::transport::ScsiTransport& transport, platform::MessageTarget& progressWindow,
               platform::MessageTarget& ownerWindow, std::vector<ExtractTrack> tracks, std::uint32_t discKey,
               ExtractPlace place);
    // Cancels a job still running and waits for its worker.
    ~ExtractJob();
    ExtractJob(const ExtractJob&) = delete;
    ExtractJob& operator=(const ExtractJob&) = delete;

    // Before Start: how the disc is read (plain reads without the offset
    // until told).
    void SetReading(ExtractReading reading) { reading_ = reading; }
    const ExtractReading& Reading() const { return reading_; }

    void Start();
    // Asks the worker to stop; it stops within one read.
    void Cancel() { cancel_.Set(); }
    const platform::Event& CancelRequested() const { return cancel_; }
    // Set by the worker on every way out.
    const platform::Event& Finished() const { return finished_; }
    // Waits for the worker to end.
    void Join();

    const std::vector<ExtractTrack>& Tracks() const { return tracks_; }
    // The tracks read so far; read it once Finished is set.
    const RipResult& Extracted() const { return extracted_; }
    std::filesystem::path Folder() const;

private:
    drive::transport::ScsiTransport& transport_;
    platform::MessageTarget& progressWindow_;
    platform::MessageTarget& ownerWindow_;
    std::vector<ExtractTrack> tracks_;
    std::uint32_t discKey_;
    ExtractPlace place_;
    ExtractReading reading_;
    RipResult extracted_;
    platform::Event cancel_;
    platform::Event finished_;
    std::jthread worker_;  // last: joined before anything it uses goes
};

}  // namespace velomar::import

#include "import/extract/ExtractWorker.h"

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/WavFileWriter.h"
#include "import/extract/TrackFileWriter.h"
#include "drive/transport/ScsiTransport.h"
#include "import/extract/ExtractProgress.h"
#include "platform/MessageIds.h"
#include "platform/SetOnExit.h"

namespace velomar::import {
namespace {

constexpr std::uint32_t kSectorsPerRead = 10;
constexpr std::size_t kSectorBytes = drive::transport::kCdDaSectorBytes;

std::int64_t SectorsOf(const ExtractTrack& track)
{
    return std::max<std::int64_t>(track.Sectors(), 0);
}

}  // namespace

ExtractWorker::ExtractWorker(Inputs inputs) : in_(std::move(inputs)) {}

void ExtractWorker::Run()
{
    platform::SetOnExit finishedOnExit(in_.finished);
    if (!AllocateBuffer()) {
        ReportError(app::kTextAllocationFailed);
        return;
    }
    for (const ExtractTrack& track : in_.tracks) {
        totalSectors_ += SectorsOf(track);
    }
    started_ = std::chrono::steady_clock::now();
    if (!EnoughFreeSpace()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(in_.folder, ignored);
    TrackFileNames names(in_.place.replacement, FileNameLimit(in_.folder.string()), in_.folder,
                         std::string(ExtensionOf(in_.place.format)));
    for (const ExtractTrack& track : in_.tracks) {
        if (ExtractOne(track, names) != Outcome::Done) {
            return;
        }
    }
    in_.progressWindow.Post(platform::Message{platform::WM_EXTRACT_DONE, 0, 0, {}, {}});
}

bool ExtractWorker::AllocateBuffer()
{
    try {
        buffer_.resize(std::size_t{kSectorsPerRead} * kSectorBytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Refuses a job whose files would not fit before any of them is written; an
// exact fit counts as too little.
bool ExtractWorker::EnoughFreeSpace()
{
    const auto needed =
        static_cast<std::uint64_t>(totalSectors_) * kSectorBytes + in_.tracks.size() * audio::kWavHeaderBytes;
    const std::optional<std::uint64_t> free = in_.place.freeSpace(in_.place.tempFolder);
    if (!free || *free > needed) {
        return true;
    }
    // The text names the folder; a translation written for drive letters
    // still asks for one character (%c) and gets the folder's first.
    const std::string folder = in_.place.tempFolder.string();
    if (app::FirstConversionType(app::LangString(app::kTextNotEnoughSpace)) == 'c') {
        ReportError(app::kTextNotEnoughSpace, {std::int64_t{folder.empty() ? ' ' : folder.front()}});
    } else {
        ReportError(app::kTextNotEnoughSpace, {folder});
    }
    return false;
}

ExtractWorker::Outcome ExtractWorker::ExtractOne(const ExtractTrack& track, TrackFileNames& names)
{
    in_.progressWindow.Post(platform::Message{platform::WM_EXTRACT_TRACK, 0, track.index, track.name, {}});
    const std::filesystem::path path = in_.folder / names.Next(track.name, track.index);
    TrackFileWriter file(in_.place.format);
    if (!file.Open(path, track)) {
        ReportText(file.FailureText(path));
        return Outcome::Failed;
    }
    if (!RunUpRead(track)) {
        ReportError(app::kTextRipError);
        return Outcome::Failed;
    }
    for (std::int32_t current = track.startSector; current < track.endSector;) {
        if (in_.cancel.IsSet()) {
            return Outcome::Cancelled;
        }
        const auto count = static_cast<std::uint32_t>(
            std::min<std::int64_t>(kSectorsPerRead, std::int64_t{track.endSector} - current));
        if (!ReadSectors(current, count)) {
            ReportError(app::kTextRipError);
            return Outcome::Failed;
        }
        if (!file.Write(std::span(buffer_).first(count * kSectorBytes))) {
            ReportText(file.FailureText(path));
            return Outcome::Failed;
        }
        current += static_cast<std::int32_t>(count);
        ReportProgress(count);
    }
    if (!file.Commit()) {
        ReportText(file.FailureText(path));
        return Outcome::Failed;
    }
    auto notice = std::make_unique<ExtractedFileNotice>(ExtractedFileNotice{path, track.artist, track.album});
    in_.ownerWindow.Post(
        platform::Message{platform::WM_EXTRACTED_FILE, 0, 0, {}, platform::Payload::Of(std::move(notice))});
    return Outcome::Done;
}

// The drive settles on the track by reading the ten sectors before it (from
// sector 0 near the start of the disc); the data is not kept.
bool ExtractWorker::RunUpRead(const ExtractTrack& track)
{
    if (track.endSector <= track.startSector) {
        return true;
    }
    if (track.startSector > static_cast<std::int32_t>(kSectorsPerRead)) {
        return ReadSectors(track.startSector - static_cast<std::int32_t>(kSectorsPerRead), kSectorsPerRead);
    }
    // From sector 0, never past the end of the track, so that a disc shorter
    // than ten sectors is still read.
    const auto count = static_cast<std::uint32_t>(std::min<std::int32_t>(track.endSector, kSectorsPerRead));
    return ReadSectors(0, count);
}

bool ExtractWorker::ReadSectors(std::int32_t lba, std::uint32_t count)
{
    std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
    const drive::transport::ReadRequest request{lba, count, std::span(buffer_).first(count * kSectorBytes)};
    return in_.transport.ReadAudio(request);
}

void ExtractWorker::ReportProgress(std::uint32_t sectors)
{
    sectorsDone_ += sectors;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    in_.progressWindow.Post(platform::Message{platform::WM_EXTRACT_PROGRESS,
                                              PerMille(sectorsDone_, totalSectors_),
                                              static_cast<std::intptr_t>(elapsed.count()),
                                              {},
                                              {}});
}

void ExtractWorker::ReportError(int message, std::initializer_list<app::FormatArg> args)
{
    ReportText(app::LangFormat(message, args));
}

void ExtractWorker::ReportText(std::string text)
{
    in_.progressWindow.Post(platform::Message{platform::WM_EXTRACT_ERROR, 0, 0, std::move(text), {}});
}

}  // namespace velomar::import

/*
 * Runs one extraction on the worker thread and reports each step to the progress window as posted
 * messages. Run allocates the read buffer, checks free space and sets up C2 reads, then calls
 * ExtractOne for each track in order. ExtractOne streams a track in chunks of up to ten sectors
 * through SecureReader and the OffsetReader beneath it into the file writer, feeding the CRC, the
 * AccurateRip checksums and the sector-450 copy from the same bytes. The finished tracks collect
 * in in_.extracted, which CheckWithDatabase and WriteLog read once every track is done. The shared
 * buffer_ holds one chunk at a time, so each chunk is used fully before the next read.
 */
#include "import/extract/ExtractWorker.h"

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/verify/SectorCrc.h"
#include "drive/mmc/ErrorPointers.h"
#include "drive/transport/ScsiTransport.h"
#include "import/accuraterip/AccurateRipChecksum.h"
#include "import/extract/ExtractProgress.h"
#include "import/extract/TrackFileWriter.h"
#include "platform/MessageIds.h"
#include "platform/SetOnExit.h"

namespace velomar::import {
namespace {

// Also the buffer's size: every read, including the run-up read, fills at most this many sectors
// of buffer_.
constexpr std::uint32_t kSectorsPerRead = 10;
// The sectors kept around a track's sector 450: five either way.
constexpr std::int64_t kAroundFirst = accuraterip::kOffsetFindingSector - 5;
constexpr std::int64_t kAroundEnd = accuraterip::kOffsetFindingSector + 6;
constexpr std::size_t kSectorBytes = drive::transport::kCdDaSectorBytes;

// A track whose end lies before its start counts as 0 sectors, so it cannot lower the total used
// for space and progress.
std::int64_t SectorsOf(const ExtractTrack& track)
{
    return std::max<std::int64_t>(track.Sectors(), 0);
}

// The reader's end is the furthest of the given audio end and every track's end, so a zero
// audioEnd falls back to the last track's end.
std::int32_t AudioEnd(const ExtractReading& reading, const std::vector<ExtractTrack>& tracks)
{
    std::int32_t end = reading.audioEnd;
    for (const ExtractTrack& track : tracks) {
        end = std::max(end, track.endSector);
    }
    return end;
}

}  // namespace

// The members are built in declaration order, so in_ is already moved in when reader_ and
// secureReader_ read from it. Secure reading asks SecureReader for two agreeing reads, plain
// reading for one.
ExtractWorker::ExtractWorker(Inputs inputs)
    : in_(std::move(inputs)),
      reader_(TransportRead(), AudioEnd(in_.reading, in_.tracks), in_.reading.offsetSamples),
      secureReader_(reader_, in_.reading.maxReads, in_.reading.secure ? 2 : 1)
{
}

DriveRead ExtractWorker::TransportRead()
{
    // The lambda captures this, so every read goes through the transport held in this worker's
    // in_.
    return [this](std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out) {
        return in_.transport.ReadAudio(drive::transport::ReadRequest{lba, count, out});
    };
}

void ExtractWorker::Run()
{
    // Every return below, including a cancel or a failure, leaves finished set once this goes out
    // of scope.
    platform::SetOnExit finishedOnExit(in_.finished);
    if (!AllocateBuffer()) {
        ReportError(app::kTextAllocationFailed);
        return;
    }
    // The total must be known before any progress is posted, since PerMille divides by it.
    for (const ExtractTrack& track : in_.tracks) {
        totalSectors_ += SectorsOf(track);
    }
    started_ = std::chrono::steady_clock::now();
    if (!EnoughFreeSpace()) {
        return;
    }
    // This has to come before any track is read, so that every chunk uses the same kind of read.
    UseErrorPointersWhereReported();
    // The error is dropped; the job goes on to the files either way.
    std::error_code ignored;
    std::filesystem::create_directories(in_.folder, ignored);
    TrackFileNames names(in_.place.replacement, FileNameLimit(in_.folder.string()), in_.folder,
                         std::string(ExtensionOf(in_.place.format)));
    for (const ExtractTrack& track : in_.tracks) {
        // A failure has already posted its own error and a cancel posts none; either way the job
        // ends with no database check, no log and no done message.
        if (ExtractOne(track, names) != Outcome::Done) {
            return;
        }
    }
    CheckWithDatabase();
    WriteLog();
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
    // Space for each track's audio plus one WAV header per file: two tracks of 1000 sectors need
    // 2000 × 2352 = 4,704,000 bytes plus two headers.
    const auto needed =
        static_cast<std::uint64_t>(totalSectors_) * kSectorBytes + in_.tracks.size() * audio::kWavHeaderBytes;
    const std::optional<std::uint64_t> free = in_.place.freeSpace(in_.place.tempFolder);
    // When the free space cannot be learned, the job goes ahead.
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
    // The name is taken before the file is opened, so a later track with the same title gets the
    // next " (n)" suffix.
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
    ExtractedTrack result;
    result.index = track.index;
    result.path = path;
    result.sectors = track.Sectors();
    // The first and last audio track flags tell the accumulator which track is at one of the
    // disc's ends.
    accuraterip::ChecksumAccumulator checksums(result.sectors * kSamplesPerSector,
                                               track.index == in_.reading.firstAudioIndex,
                                               track.index == in_.reading.lastAudioIndex);
    // Chunks start at multiples of ten sectors from the track start: a 25-sector track is read as
    // 10, 10 and 5.
    for (std::int32_t current = track.startSector; current < track.endSector;) {
        // Cancel is checked before each chunk, so a track whose last chunk was already read still
        // commits.
        if (in_.cancel.IsSet()) {
            return Outcome::Cancelled;
        }
        const auto count = static_cast<std::uint32_t>(
            std::min<std::int64_t>(kSectorsPerRead, std::int64_t{track.endSector} - current));
        if (!ReadAudio(current, count, result)) {
            ReportError(app::kTextRipError);
            return Outcome::Failed;
        }
        const auto audio = std::span(buffer_).first(count * kSectorBytes);
        // The CRC starts at 0 and carries over from chunk to chunk, so it covers the track's bytes
        // as written.
        result.crc = burn::verify::ContinueCrc(result.crc, audio);
        checksums.Add(audio);
        // The position passed is track-relative, which is what the 445 to 456 window is measured
        // in.
        KeepAroundSector450(current - track.startSector, audio, result);
        if (!file.Write(audio)) {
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
    result.checksums = checksums.Result();
    // A track enters the result only after its file is committed, so a failed track leaves no
    // entry.
    in_.extracted.tracks.push_back(std::move(result));
    auto notice = std::make_unique<ExtractedFileNotice>(ExtractedFileNotice{path, track.artist, track.album});
    // The notice's ownership travels inside the message payload to the owner window.
    in_.ownerWindow.Post(
        platform::Message{platform::WM_EXTRACTED_FILE, 0, 0, {}, platform::Payload::Of(std::move(notice))});
    return Outcome::Done;
}

// The drive settles on the track by reading the ten sectors before it (from
// sector 0 near the start of the disc); the data is not kept.
bool ExtractWorker::RunUpRead(const ExtractTrack& track)
{
    // An empty track skips the run-up read and also reads no chunks.
    if (track.endSector <= track.startSector) {
        return true;
    }
    // A start of 150 reads sectors 140 to 149; a start of 10 or less falls to the read from sector
    // 0.
    if (track.startSector > static_cast<std::int32_t>(kSectorsPerRead)) {
        return ReadSectors(track.startSector - static_cast<std::int32_t>(kSectorsPerRead), kSectorsPerRead);
    }
    // From sector 0, never past the end of the track, so that a disc shorter
    // than ten sectors is still read.
    const auto count = static_cast<std::uint32_t>(std::min<std::int32_t>(track.endSector, kSectorsPerRead));
    // Start 0 and end 5 reads sectors 0 to 4.
    return ReadSectors(0, count);
}

// Reads the transport directly, without the offset shift or repeated reads; only the run-up read
// uses it.
bool ExtractWorker::ReadSectors(std::int32_t lba, std::uint32_t count)
{
    // The buffer is zeroed first, so the bytes a read leaves unfilled are zero and not the
    // previous chunk's audio.
    std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
    const drive::transport::ReadRequest request{lba, count, std::span(buffer_).first(count * kSectorBytes)};
    return in_.transport.ReadAudio(request);
}

void ExtractWorker::KeepAroundSector450(std::int64_t firstSector, std::span<const std::uint8_t> audio,
                                       ExtractedTrack& result)
{
    // A track too short to reach past sector 455 keeps nothing, so aroundSector450 is either empty
    // or complete.
    if (result.sectors < kAroundEnd) {
        return;
    }
    const auto sectors = static_cast<std::int64_t>(audio.size() / kSectorBytes);
    // The overlap of this chunk with 445 to 456: a chunk at 440 of 10 sectors gives 445 to 450,
    // the next at 450 gives 450 to 456, so the eleven sectors arrive in order.
    const std::int64_t from = std::max(firstSector, kAroundFirst);
    const std::int64_t to = std::min(firstSector + sectors, kAroundEnd);
    if (from >= to) {
        return;
    }
    const auto bytes = audio.subspan(static_cast<std::size_t>(from - firstSector) * kSectorBytes,
                                     static_cast<std::size_t>(to - from) * kSectorBytes);
    result.aroundSector450.insert(result.aroundSector450.end(), bytes.begin(), bytes.end());
}

// A drive that reports C2 error pointers reads with them: a sector it flags
// is read again, in plain reading as in secure.
void ExtractWorker::UseErrorPointersWhereReported()
{
    if (!drive::mmc::ReportsErrorPointers(in_.transport)) {
        return;
    }
    // Once set, every read of reader_ asks the drive for C2 pointers and uses the transport's
    // configured attempt count.
    reader_.UseErrorPointers([this](std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
                                    std::span<std::uint8_t> pointers) {
        return drive::mmc::ReadCdWithErrorPointers(in_.transport, lba, count, out, pointers,
                                                   in_.transport.Options().Attempts());
    });
    // Recorded so that the log can say these reads were used.
    in_.extracted.errorPointers = true;
}

bool ExtractWorker::ReadAudio(std::int32_t lba, std::uint32_t count, ExtractedTrack& result)
{
    // Sectors that never agreed are appended to the track's suspicious list, which is what makes
    // it Inaccurate.
    return secureReader_.Read(lba, count, std::span(buffer_).first(count * kSectorBytes), result.suspicious);
}

void ExtractWorker::ReportProgress(std::uint32_t sectors)
{
    sectorsDone_ += sectors;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    // Progress is sent as per mille of all the job's sectors and the elapsed milliseconds since
    // Run started counting.
    in_.progressWindow.Post(platform::Message{platform::WM_EXTRACT_PROGRESS,
                                              PerMille(sectorsDone_, totalSectors_),
                                              static_cast<std::intptr_t>(elapsed.count()),
                                              {},
                                              {}});
}

void ExtractWorker::ReportError(app::TextId message, std::initializer_list<app::FormatArg> args)
{
    // The message is formatted in the language table's words before it is posted.
    ReportText(app::LangFormat(message, args));
}

void ExtractWorker::ReportText(std::string text)
{
    in_.progressWindow.Post(platform::Message{platform::WM_EXTRACT_ERROR, 0, 0, std::move(text), {}});
}

}  // namespace velomar::import

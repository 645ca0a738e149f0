#pragma once
// The steps of one extraction, run on the job's worker thread: the read
// buffer, the free-space check, then for each track the file, the run-up
// read, the 10-sector reads (shifted by the read offset, read until two
// agree when secure, and read again where the drive's C2 error pointers
// flag a sector) and the finished header.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Texts.h"
#include "import/extract/DiscReader.h"
#include "import/extract/ExtractJob.h"
#include "import/extract/TrackFileNames.h"

namespace velomar::import {

class ExtractWorker {
public:
    struct Inputs {
        drive::transport::ScsiTransport& transport;
        platform::MessageTarget& progressWindow;
        platform::MessageTarget& ownerWindow;
        const std::vector<ExtractTrack>& tracks;
        std::filesystem::path folder;
        const ExtractPlace& place;
        const ExtractReading& reading;
        RipResult& extracted;
        const platform::Event& cancel;
        platform::Event& finished;
    };

    explicit ExtractWorker(Inputs inputs);

    // Sets the finished event on every way out.
    void Run();

private:
    enum class Outcome { Done, Failed, Cancelled };

    // Reads of the drive through the job's transport, as they come.
    DriveRead TransportRead();
    bool AllocateBuffer();
    bool EnoughFreeSpace();
    Outcome ExtractOne(const ExtractTrack& track, TrackFileNames& names);
    bool RunUpRead(const ExtractTrack& track);
    bool ReadSectors(std::int32_t lba, std::uint32_t count);
    void UseErrorPointersWhereReported();
    // The disc's sectors, the offset undone (and securely when asked).
    bool ReadAudio(std::int32_t lba, std::uint32_t count, ExtractedTrack& result);
    // Copies what `audio` (the track's sectors from `firstSector` on) holds
    // of the sectors around sector 450.
    void KeepAroundSector450(std::int64_t firstSector, std::span<const std::uint8_t> audio, ExtractedTrack& result);
    // The database's verdicts for the tracks read (ExtractCheck.cpp).
    void CheckWithDatabase();
    // The track's checksums with its audio taken `shift` samples further on.
    std::optional<accuraterip::TrackChecksums> ShiftedChecksums(const ExtractedTrack& track, int shift);
    // rip.log beside the files (ExtractCheck.cpp).
    void WriteLog();
    void ReportProgress(std::uint32_t sectors);
    void ReportError(app::TextId message, std::initializer_list<app::FormatArg> args = {});
    void ReportText(std::string text);

    Inputs in_;
    OffsetReader reader_;
    SecureReader secureReader_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t totalSectors_ = 0;
    std::int64_t sectorsDone_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace velomar::import

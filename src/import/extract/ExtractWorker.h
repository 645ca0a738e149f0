#pragma once
// The steps of one extraction, run on the job's worker thread: the read
// buffer, the free-space check, then for each track the file, the run-up
// read, the 10-sector reads and the finished header.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Texts.h"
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
        const platform::Event& cancel;
        platform::Event& finished;
    };

    explicit ExtractWorker(Inputs inputs);

    // Sets the finished event on every way out.
    void Run();

private:
    enum class Outcome { Done, Failed, Cancelled };

    bool AllocateBuffer();
    bool EnoughFreeSpace();
    Outcome ExtractOne(const ExtractTrack& track, TrackFileNames& names);
    bool RunUpRead(const ExtractTrack& track);
    bool ReadSectors(std::int32_t lba, std::uint32_t count);
    void ReportProgress(std::uint32_t sectors);
    void ReportError(app::TextId message, std::initializer_list<app::FormatArg> args = {});

    Inputs in_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t totalSectors_ = 0;
    std::int64_t sectorsDone_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace velomar::import

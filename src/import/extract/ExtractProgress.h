#pragma once
// What the extraction window shows for a progress notice: per-mille done and
// the milliseconds since the job began.
#include <cstdint>
#include <string>

namespace velomar::import {

struct ExtractProgressTexts {
    std::string elapsed;    // "Time Elapsed:", minutes and seconds
    std::string estimated;  // "Time Estimated:", the whole job's estimated time; empty at 0 per-mille
    int barPosition = 0;    // 0-100
    std::string barText;    // "%d.%d%%"
};

// Per-mille of `done` sectors out of `total`, in 64 bits so that no disc
// overflows the product.
int PerMille(std::int64_t done, std::int64_t total);

ExtractProgressTexts ProgressTexts(int perMille, std::int64_t elapsedMilliseconds);

}  // namespace velomar::import

#pragma once
// Runs a command line and returns what it printed.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace velomar::drive::test {

std::string ToolOutput(const std::string& command);
bool ToolInstalled(const std::string& name);

// A row of cd-info's track list: "  2: 00:03:30  000105 audio ...", the lead-out as 170.
struct CdInfoTrack {
    int track = 0;
    std::string msf;
    std::int32_t lsn = 0;

    friend bool operator==(const CdInfoTrack&, const CdInfoTrack&) = default;
};
std::vector<CdInfoTrack> CdInfoTracks(const std::string& report);
std::ostream& operator<<(std::ostream& out, const CdInfoTrack& row);

}  // namespace velomar::drive::test

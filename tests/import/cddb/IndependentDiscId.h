#pragma once
// The FreeDB disc id as libdiscid computes it, for comparison. The library is
// loaded at run time, so only this helper depends on it; without it the
// comparison is skipped.
#include <optional>
#include <string>
#include <vector>

namespace velomar::test {

// offsets: each track's start in frames (lead-in included); leadOut likewise.
// Empty when libdiscid is not installed or refuses the table.
std::optional<std::string> LibDiscIdFreedbId(int firstTrack, const std::vector<int>& offsets, int leadOut);
bool LibDiscIdAvailable();

}  // namespace velomar::test

// Reading an image's track starts back in tests: from its cue sheet, and
// from what cd-info reports of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velomar::test {

// INDEX 01 of every track of a cue sheet, in sectors from the start of its BIN.
std::vector<std::int64_t> CueStarts(const std::string& cue);

// The LSN of every audio track cd-info lists.
std::vector<std::int64_t> CdInfoAudioStarts(const std::string& report);

// Each track of the BIN (its sectors from `starts` to the next start) begins
// with the audio of the same number and holds only silence after it.
void ExpectTracksHoldTheirAudio(const std::string& bin, const std::vector<std::int64_t>& starts,
                                const std::vector<std::string>& audio);

}  // namespace velomar::test

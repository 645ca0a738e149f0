#pragma once
// A hand-made ID3v2.4 tag of UTF-8 text frames, for fixtures that need a tag
// whose every byte the test knows.
#include <string>
#include <utility>
#include <vector>

namespace velomar::test {

std::string SyncSafe(std::size_t value);
std::string Id3v2Tag(const std::vector<std::pair<std::string, std::string>>& frames);

}  // namespace velomar::test

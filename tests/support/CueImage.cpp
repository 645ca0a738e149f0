/*
 * Turns an image's track starts into sector numbers, from a cue sheet or from cd-info's listing,
 * and checks a BIN against the audio each track should hold.
 */
#include "support/CueImage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velomar::test {

std::vector<std::int64_t> CueStarts(const std::string& cue)
{
    std::vector<std::int64_t> starts;
    std::istringstream words(cue);
    std::string word;
    while (words >> word) {
        std::string number;
        std::string time;
        // Only INDEX 01 counts; the two words after any INDEX are consumed either way.
        if (word == "INDEX" && words >> number >> time && number == "01") {
            // MM:SS:FF at 75 sectors a second: 01:02:03 gives (1 × 60 + 2) × 75 + 3 = 4653.
            starts.push_back((std::stoll(time.substr(0, 2)) * 60 + std::stoll(time.substr(3, 2))) * 75 +
                             std::stoll(time.substr(6, 2)));
        }
    }
    return starts;
}

std::vector<std::int64_t> CdInfoAudioStarts(const std::string& report)
{
    std::vector<std::int64_t> starts;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number;
        std::string msf;
        std::string lsn;
        std::string type;
        // A track line has at least four fields, the first ending in a colon and the fourth
        // reading audio; the third is its LSN.
        if (fields >> number >> msf >> lsn >> type && number.ends_with(":") && type == "audio") {
            starts.push_back(std::stoll(lsn));
        }
    }
    return starts;
}

void ExpectTracksHoldTheirAudio(const std::string& bin, const std::vector<std::int64_t>& starts,
                                const std::vector<std::string>& audio)
{
    constexpr std::size_t kSectorBytes = 2352;
    ASSERT_EQ(starts.size(), audio.size());
    for (std::size_t track = 0; track < audio.size(); ++track) {
        SCOPED_TRACE("track " + std::to_string(track + 1));
        // Sector 150, for example, begins at byte 352800; the last track runs to the end of the
        // BIN.
        const auto begin = static_cast<std::size_t>(starts[track]) * kSectorBytes;
        const auto end = track + 1 < starts.size()
                             ? static_cast<std::size_t>(starts[track + 1]) * kSectorBytes
                             : bin.size();
        ASSERT_FALSE(audio[track].empty());
        ASSERT_LE(begin + audio[track].size(), end);
        EXPECT_TRUE(bin.compare(begin, audio[track].size(), audio[track]) == 0);
        const auto tail = bin.substr(begin + audio[track].size(), end - begin - audio[track].size());
        // Everything after the audio, up to the next start, must be zero bytes.
        EXPECT_EQ(tail.find_first_not_of('\0'), std::string::npos);
    }
}

}  // namespace velomar::test

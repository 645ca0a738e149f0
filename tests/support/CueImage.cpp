#include "support/CueImage.h"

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
        if (word == "INDEX" && words >> number >> time && number == "01") {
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
        if (fields >> number >> msf >> lsn >> type && number.ends_with(":") && type == "audio") {
            starts.push_back(std::stoll(lsn));
        }
    }
    return starts;
}

}  // namespace velomar::test

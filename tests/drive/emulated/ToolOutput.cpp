/*
 * Runs shell commands for the emulated-drive tests and parses cd-info's track list. ToolOutput
 * captures a command's stdout, ToolInstalled asks the shell whether a program exists, and
 * CdInfoTracks keeps only the audio and lead-out rows of a cd-info report. operator<< lets gtest
 * print a CdInfoTrack when a comparison fails.
 */
#include "ToolOutput.h"

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

namespace velomar::drive::test {

std::string ToolOutput(const std::string& command)
{
    struct Closer {
        // The custom deleter closes the pipe with pclose, the call that matches popen, even on an
        // early return.
        void operator()(std::FILE* pipe) const { pclose(pipe); }
    };
    // If popen fails, the pointer is null, the loop never runs and the result is an empty string.
    std::unique_ptr<std::FILE, Closer> pipe(popen(command.c_str(), "r"));
    std::string output;
    std::array<char, 4096> buffer{};
    // fgets reads at most 4095 characters per call. A longer line arrives in pieces, and appending
    // every piece rebuilds it whole.
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        output += buffer.data();
    }
    return output;
}

bool ToolInstalled(const std::string& name)
{
    // `command -v` prints the program's path only when the shell can find it, so any output means
    // the program is installed.
    return !ToolOutput("command -v " + name).empty();
}

std::vector<CdInfoTrack> CdInfoTracks(const std::string& report)
{
    std::vector<CdInfoTrack> tracks;
    std::istringstream lines(report);
    // Lines that do not parse as a track row are skipped, so headers and other report text never
    // reach the result.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        CdInfoTrack row;
        char colon = 0;
        std::string type;
        // From "  2: 00:03:30  000105 audio" this reads track 2, the colon, msf "00:03:30", lsn
        // 105 and type "audio". The row is kept only if the colon, an 8-character MSF with ':' at
        // index 2 and the audio or leadout type all match.
        if (fields >> row.track >> colon >> row.msf >> row.lsn >> type && colon == ':' &&
            row.msf.size() == 8 && row.msf[2] == ':' && (type == "audio" || type == "leadout")) {
            tracks.push_back(row);
        }
    }
    return tracks;
}

std::ostream& operator<<(std::ostream& out, const CdInfoTrack& row)
{
    return out << row.track << " " << row.msf << " " << row.lsn;
}

}  // namespace velomar::drive::test

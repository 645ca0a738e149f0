/*
 * Runs ffmpeg's ebur128 meter over an input and reads the integrated loudness and true peak from
 * the summary it prints last; a failed run or a missing figure gives none.
 */
#include "support/LoudnessOracle.h"

#include <cstdlib>

#include "support/RunProgram.h"

namespace velomar::test {

namespace {

// The figure after `label` in the filter's summary, which closes its report.
std::optional<double> SummaryFigure(const std::string& report, const std::string& label)
{
    // Searching from the last "Summary:" keeps earlier "I:" text in the log from being read.
    const auto summary = report.rfind("Summary:");
    if (summary == std::string::npos) {
        return std::nullopt;
    }
    const auto at = report.find(label, summary);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const char* start = report.c_str() + at + label.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    return end == start ? std::nullopt : std::optional<double>(value);
}

}  // namespace

std::optional<MeasuredLoudness> FfmpegLoudness(const std::string& input, const std::string& filters)
{
    // `input` reaches the shell unquoted, and `filters` is joined with no separator, so a chain
    // must end in a comma.
    const auto result = RunProgram("ffmpeg -hide_banner -nostats -nostdin " + input + " -af " +
                                       ShellQuoted(filters + "ebur128=peak=true") + " -f null - 2>&1",
                                   true);
    if (result.exitCode != 0) {
        return std::nullopt;
    }
    const auto integrated = SummaryFigure(result.output, "I:");
    const auto peak = SummaryFigure(result.output, "Peak:");
    if (!integrated || !peak) {
        return std::nullopt;
    }
    return MeasuredLoudness{*integrated, *peak};
}

}  // namespace velomar::test

/*
 * Moves a block's text between its stored form, lines joined by CR LF, and a list of lines.
 * Splitting at each LF and then joining turns a lone LF into CR LF.
 */
#include "layout/cover/CoverModel.h"

namespace velomar::layout::cover {

std::vector<std::string> ItemLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        // The last piece runs to the end of the text, so "a\r\n" splits into "a" and an empty
        // line.
        auto line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only one trailing CR is dropped from each line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            joined += "\r\n";
        }
        joined += lines[index];
    }
    return joined;
}

}  // namespace velomar::layout::cover

#include "import/cddb/CddbReply.h"
#include "import/cddb/ReplyParsers.h"

namespace velomar::import::cddb {

namespace {

constexpr int kExactMatch = 200;
constexpr int kExactMatches = 210;  // what later protocol levels send for several exact matches
constexpr int kInexactMatches = 211;

// The match lines after the status line, up to the line starting with ".";
// without that line the list was cut short.
std::vector<CddbMatch> ListedMatches(std::string_view text, bool& cutShort)
{
    std::vector<CddbMatch> matches;
    LineReader lines(text);
    lines.Next();  // the status line
    cutShort = true;
    while (const auto line = lines.Next()) {
        if (line->starts_with('.')) {
            cutShort = false;
            break;
        }
        if (!line->empty()) {
            matches.push_back(ParseMatchLine(*line));
        }
    }
    return matches;
}

}  // namespace

ParsedQuery ParseQueryReply(std::string_view reply)
{
    ParsedQuery parsed;
    const auto body = FindCddbBody(reply);
    if (!body) {
        return parsed;
    }
    parsed.statusCode = body->statusCode;
    if (body->statusCode == kExactMatch && body->text.size() > 4) {
        const auto line = body->text.substr(4);
        parsed.matches.push_back(ParseMatchLine(line.substr(0, line.find_first_of("\r\n"))));
    } else if (body->statusCode == kInexactMatches || body->statusCode == kExactMatches) {
        parsed.matches = ListedMatches(body->text, parsed.cutShort);
    }
    return parsed;
}

}  // namespace velomar::import::cddb

/*
 * Pulls the CDDB reply out of an HTTP response. FindCddbBody skips the headers and reads the
 * body's three-digit CDDB code, ParseHttpStatus reads the HTTP status line, and LineReader hands
 * out the body's lines one at a time. Both parsers ignore everything from the first NUL byte on
 * and any leading blanks, and both refuse text that does not begin with HTTP.
 */
#include "import/cddb/CddbReply.h"

#include "import/cddb/CddbText.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace velomar::import::cddb {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads at most three leading digits: "210 Found" gives 210, "2x" gives 2, and text with no
// leading digit gives 0.
int ThreeDigitCode(std::string_view text)
{
    int code = 0;
    for (std::size_t i = 0; i < 3 && i < text.size() && IsDigit(text[i]); ++i) {
        code = code * 10 + (text[i] - '0');
    }
    return code;
}

std::string_view UpToFirstNul(std::string_view reply)
{
    // With no NUL, find returns npos and substr keeps the whole reply.
    return reply.substr(0, reply.find('\0'));
}

// Where the headers end: the first empty line, with CR LF or LF line ends.
std::optional<std::size_t> BodyStart(std::string_view text)
{
    const auto crlf = text.find("\r\n\r\n");
    const auto lf = text.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) {
        return std::nullopt;
    }
    // The earlier of the two separators wins, so a reply that mixes line ends still splits at its
    // first empty line.
    if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) {
        return crlf + 4;
    }
    return lf + 2;
}

}  // namespace

std::optional<CddbBody> FindCddbBody(std::string_view reply)
{
    const auto text = TrimLeft(UpToFirstNul(reply));
    // The prefix is compared without regard to case, and the status line itself is not checked
    // here.
    if (text.size() < 4 || !platform::EqualsIgnoringCase(text.substr(0, 4), "HTTP")) {
        return std::nullopt;
    }
    const auto start = BodyStart(text);
    if (!start) {
        return std::nullopt;
    }
    CddbBody body;
    body.text = TrimLeft(text.substr(*start));
    // A body that does not start with a digit gets code 0.
    body.statusCode = ThreeDigitCode(body.text);
    return body;
}

std::optional<HttpStatus> ParseHttpStatus(std::string_view reply)
{
    const auto text = TrimLeft(UpToFirstNul(reply));
    if (text.size() < 5 || !platform::EqualsIgnoringCase(text.substr(0, 5), "HTTP/")) {
        return std::nullopt;
    }
    const auto line = text.substr(0, text.find_first_of("\r\n"));
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const auto rest = TrimLeft(line.substr(blank));
    // The code must be exactly three digits, followed by a blank or the end of the line: "HTTP/1.1
    // 404 Not Found" gives 404 with the text "Not Found", while "HTTP/1.1 4040" is refused.
    if (rest.size() < 3 || !std::all_of(rest.begin(), rest.begin() + 3, IsDigit) ||
        (rest.size() > 3 && !IsBlank(rest[3]))) {
        return std::nullopt;
    }
    return HttpStatus{ThreeDigitCode(rest), Limited(Trim(rest.substr(3)), 255)};
}

std::optional<std::string_view> LineReader::Next()
{
    const auto end = rest_.find('\n');
    // A last piece with no newline is dropped rather than returned, and the reader is left empty.
    if (end == std::string_view::npos) {
        rest_ = {};
        return std::nullopt;
    }
    auto line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    // Removing the CR of a CR LF ending makes both line-end styles give the same lines.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace velomar::import::cddb

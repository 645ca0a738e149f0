#pragma once
// The part both reply parsers share: finding the CDDB reply inside the HTTP
// reply, and reading it line by line.
#include <optional>
#include <string>
#include <string_view>

namespace velomar::import::cddb {

struct CddbBody {
    int statusCode = 0;     // the CDDB code its first three characters form
    std::string_view text;  // from the CDDB status line on
};

// The received bytes up to the first NUL must start (after blanks) with
// "HTTP" in any case, and the headers must end in an empty line; otherwise
// there is nothing to parse.
std::optional<CddbBody> FindCddbBody(std::string_view reply);

struct HttpStatus {
    int code = 0;
    std::string reason;
};
// The status of an HTTP reply ("HTTP/1.0 404 Not Found"); empty when the
// reply does not start with a status line.
std::optional<HttpStatus> ParseHttpStatus(std::string_view reply);

// Whole lines of a text, each without its "\r\n" or "\n". A last line without
// an ending is not returned: it was cut short.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> Next();

private:
    std::string_view rest_;
};

}  // namespace velomar::import::cddb

#include "import/cddb/HttpRequest.h"

namespace velomar::import::cddb {

namespace {

// The server as a URL and the Host header write it: an IPv6 address in
// brackets, a port other than 80 after a colon.
std::string Authority(const CddbServer& server)
{
    std::string authority =
        server.host.find(':') != std::string::npos ? '[' + server.host + ']' : server.host;
    if (server.port != kHttpPort) {
        authority += ':' + std::to_string(server.port);
    }
    return authority;
}

}  // namespace

std::string BuildHttpRequest(const CddbServer& server, std::string_view body)
{
    const auto authority = Authority(server);
    const auto target = server.useProxy ? "http://" + authority + server.script : server.script;
    std::string request = "POST " + target + " HTTP/1.0\r\n";
    request += "Host: " + authority + "\r\n";
    request += "Content-Type: application/x-www-form-urlencoded\r\n";
    request += "User-Agent: TESTCDDB\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;
    return request;
}

}  // namespace velomar::import::cddb

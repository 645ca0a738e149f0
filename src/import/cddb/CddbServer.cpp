/*
 * Turns the CDDB server setting into a host and a port, and copies the other settings into one
 * CddbServer record. ParseHostAndPort knows three forms: a bracketed IPv6 address with an optional
 * port, a bare IPv6 address (two or more colons, so no port can be named), and a name or IPv4
 * address with at most one colon before a port. CddbServerFromSettings uses the parsed host and
 * port when parsing succeeds, and otherwise takes the raw setting as the host.
 */
#include "import/cddb/CddbServer.h"

#include <charconv>

namespace velomar::import::cddb {

namespace {

bool ParsePort(std::string_view text, int& port)
{
    // from_chars must use up the whole text, so "8880x" and "" fail; in-range numbers such as 0 or
    // 70000 are still turned away by the range check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc{} && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

}  // namespace

std::optional<HostAndPort> ParseHostAndPort(std::string_view text)
{
    HostAndPort address;
    if (text.starts_with('[')) {
        // An IPv6 address in brackets, as in a URL.
        const auto close = text.find(']');
        // The brackets must close, and only a colon may follow them: "[::1]x" is rejected, while
        // "[::1]" keeps port 80.
        if (close == std::string_view::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            return std::nullopt;
        }
        address.host = text.substr(1, close - 1);
        // Skips the bracket and the colon; "[::1]:" leaves an empty port text, which ParsePort
        // rejects.
        if (close + 1 < text.size() && !ParsePort(text.substr(close + 2), address.port)) {
            return std::nullopt;
        }
    } else if (text.find(':') != text.rfind(':')) {
        address.host = text;  // a bare IPv6 address
    } else if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        address.host = text.substr(0, colon);
        if (!ParsePort(text.substr(colon + 1), address.port)) {
            return std::nullopt;
        }
    } else {
        address.host = text;
    }
    // Catches ":80" and "[]", and hosts holding a blank, a slash or an at sign.
    if (address.host.empty() || address.host.find_first_of(" \t\r\n/@") != std::string::npos) {
        return std::nullopt;
    }
    return address;
}

bool HasEmailAddress(std::string_view email)
{
    return email.find_first_not_of(" \t") != std::string_view::npos;
}

CddbServer CddbServerFromSettings(const app::Settings& settings)
{
    CddbServer server;
    if (const auto address = ParseHostAndPort(settings.cddbServer)) {
        server.host = address->host;
        server.port = address->port;
    } else {
        // Text that is not a valid host is kept as the host as it stands, with the default port
        // 80.
        server.host = settings.cddbServer;
    }
    server.script = settings.cddbQueryScript;
    server.email = settings.cddbEmail;
    server.useProxy = settings.cddbProxy != 0;
    server.proxyHost = settings.cddbProxyServer;
    server.proxyPort = settings.cddbProxyPort;
    return server;
}

}  // namespace velomar::import::cddb

#pragma once
// Where the CDDB requests go: the server's settings as one record.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/Settings.h"

namespace velomar::import::cddb {

inline constexpr int kHttpPort = 80;

struct CddbServer {
    std::string host;
    int port = kHttpPort;
    std::string script = "/~cddb/cddb.cgi";
    std::string email;
    bool useProxy = false;
    std::string proxyHost;
    int proxyPort = kHttpPort;
    // How long the whole exchange may last, from the host's lookup to the
    // reply's last byte: a server that never answers, or answers a byte at a
    // time, ends in an error that names this time.
    std::chrono::milliseconds exchangeTimeout{std::chrono::seconds(60)};
};

// The server setting may name a port ("host:8880"); without one it is 80.
CddbServer CddbServerFromSettings(const app::Settings& settings);

// The service answers only a hello that carries its user's address: a query
// without one is not sent, and the CDDB page says why.
bool HasEmailAddress(std::string_view email);

struct HostAndPort {
    std::string host;
    int port = kHttpPort;
};
// "host" or "host:port" (port 1 to 65535); empty when the text is neither.
std::optional<HostAndPort> ParseHostAndPort(std::string_view text);

}  // namespace velomar::import::cddb

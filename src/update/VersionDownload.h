#pragma once
// Fetching the version file over HTTP(S) with libcurl, into memory. The stop
// event ends a download at once, whatever it is waiting on.
#include <chrono>
#include <cstddef>
#include <string>

#include "platform/Event.h"

namespace velomar::update {

struct DownloadLimits {
    std::chrono::milliseconds connect{std::chrono::seconds(15)};
    // The whole exchange, connection included.
    std::chrono::milliseconds total{std::chrono::seconds(30)};
    std::size_t largestBody = 0;
    // "host:port" of an HTTP proxy; empty: none, or what the environment names.
    std::string proxy;
};

struct DownloadResult {
    std::string body;
    // Empty when the body came whole with a success status; else the reason
    // in the program's words (or the library's, for network failures).
    std::string failure;
    bool stopped = false;
    long status = 0;  // the HTTP status of the last answer; 0 when none came
};

// Asks for a fresh copy (no cache), follows redirects, and fails on an HTTP
// error status, a body over the limit and the time-outs.
DownloadResult Download(const std::string& address, const DownloadLimits& limits,
                        const platform::Event& stop);

}  // namespace velomar::update

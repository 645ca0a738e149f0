#pragma once
// The HTTP request that carries a CDDB command.
#include <string>
#include <string_view>

#include "import/cddb/CddbServer.h"

namespace velomar::import::cddb {

// A POST of the form-encoded body to the server's script, directly or, with a
// proxy, by the full address. The Host header names the server: servers that
// share their address with other sites need it to find the script.
std::string BuildHttpRequest(const CddbServer& server, std::string_view body);

}  // namespace velomar::import::cddb

#pragma once
// The body of the CDDB worker thread: one exchange, reported by messages (see
// CddbClient.h for what each carries).
#include <cstdint>
#include <string>

#include "disc/CdGeometry.h"
#include "import/cddb/CddbServer.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::import::cddb {

enum class CddbMode { Query, Read };

struct CddbJob {
    CddbServer server;
    std::string body;
    CddbMode mode = CddbMode::Query;
    std::uint64_t ticket = 0;
    int trackCount = disc::kMaxTracks;  // of the disc a read is for
};

void RunCddbExchange(const CddbJob& job, platform::MessageTarget& receiver, const platform::Event& cancel);

}  // namespace velomar::import::cddb

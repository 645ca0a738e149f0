#pragma once
// The CDDB exchange as the import session uses it: one worker thread at a
// time, each running one HTTP query or read, reporting by messages to the
// receiver:
//   WM_CDDB_STATUS  text: a status line
//   WM_CDDB_ERROR   text: an error for a message box; the exchange is over
//   WM_CDDB_MATCHES record CddbQueryResult: the query reply parsed
//   WM_CDDB_TITLES  record CddbReadResult: the read reply parsed
// Every message carries in wParam the ticket of the disc it was started for.
// A cancelled exchange ends with the status "User Canceled." and nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "import/cddb/CddbDiscId.h"
#include "import/cddb/CddbRecords.h"
#include "import/cddb/CddbServer.h"
#include "import/cddb/CddbWorker.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::import::cddb {

class CddbClient {
public:
    explicit CddbClient(platform::MessageTarget& receiver);
    // Cancels a running exchange and waits for its worker.
    ~CddbClient();
    CddbClient(const CddbClient&) = delete;
    CddbClient& operator=(const CddbClient&) = delete;

    // Each start ends (cancels and joins) an exchange still running first.
    void StartQuery(const CddbServer& server, const CddbDiscId& disc);
    // False (and nothing started) when the match line has no category and
    // disc id.
    // Only the titles of the disc's `trackCount` tracks are kept from the reply.
    bool StartRead(const CddbServer& server, std::string_view matchLine, int trackCount);

    // Asks the running exchange to end; it reports "User Canceled.".
    void Cancel();
    // Set while no exchange runs.
    const platform::Event& Finished() const { return *finished_; }

    // The disc on display changed: a running exchange is cancelled and what
    // any earlier exchange reports is no longer current.
    void DiscChanged();
    std::uint64_t Ticket() const { return ticket_; }
    // Whether a message from the worker belongs to the disc on display.
    bool IsCurrent(const platform::Message& message) const;
    // The records of the two "parsed" messages; empty when the message is
    // another one or belongs to an earlier disc.
    std::unique_ptr<CddbQueryResult> TakeMatches(platform::Message& message) const;
    std::unique_ptr<CddbReadResult> TakeTitles(platform::Message& message) const;

private:
    void Start(const CddbServer& server, std::string body, CddbMode mode, int trackCount);
    void EndRunningExchange();

    platform::MessageTarget& receiver_;
    std::unique_ptr<platform::Event> cancel_;
    std::unique_ptr<platform::Event> finished_;
    std::uint64_t ticket_ = 1;
    std::jthread worker_;
};

}  // namespace velomar::import::cddb

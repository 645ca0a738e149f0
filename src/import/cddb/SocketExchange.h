#pragma once
// One HTTP exchange on a TCP socket: connect, send the request, receive the
// reply until the server closes the connection. Every wait on the network is
// a poll that also wakes when the cancel event is set, and ends when the
// whole exchange takes longer than its time-out: a server that sends a byte
// now and then is cut off at the time the message names as well.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/TextIds.h"
#include "import/cddb/CddbServer.h"
#include "platform/Event.h"

namespace velomar::import::cddb {

// The most of a reply that is read: far beyond any disc's entry, it only
// stops a server that sends forever.
inline constexpr std::size_t kLargestReply = std::size_t{1} << 20;

enum class ExchangeEnd {
    Received,  // reply holds what the server sent
    Cancelled,
    SocketError,  // errorCode is the errno value
    HostNotFound,
    TimedOut,
    TooLarge,
};

struct ExchangeOutcome {
    ExchangeEnd end = ExchangeEnd::Received;
    int errorCode = 0;
    std::string reply;
};

// Called with the text of each step as it begins: connecting, sending the
// query, receiving the reply.
using StepReport = std::function<void(app::TextId message)>;

ExchangeOutcome ExchangeHttp(const CddbServer& server, std::string_view request,
                             const platform::Event& cancel, const StepReport& report);

}  // namespace velomar::import::cddb

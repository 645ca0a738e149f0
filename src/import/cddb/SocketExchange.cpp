/*
 * Carries one HTTP request and its reply over a non-blocking TCP socket. ExchangeHttp sets one
 * deadline for the whole exchange, looks up the server (or the proxy), tries each address in turn,
 * sends the whole request, and reads until the server closes the connection. Every wait goes
 * through Connection::Wait, which polls the socket together with an eventfd that the cancel event
 * signals, so both a cancel and the deadline end a wait at once. A default ExchangeOutcome marks a
 * successful step, and ExchangeHttp checks for it as Received.
 */
#include "import/cddb/SocketExchange.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include "import/cddb/HostLookup.h"
#include "platform/UniqueFd.h"

namespace velomar::import::cddb {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor that becomes readable when the cancel event is set, so that a
// poll on the socket wakes at once on a cancel.
class CancelWakeup {
public:
    // The cancel callback adds 1 to the eventfd counter, which makes the descriptor readable; the
    // descriptor is non-blocking, so the write never stalls the thread that sets the cancel.
    explicit CancelWakeup(const platform::Event& cancel)
        : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), subscription_(cancel.Subscribe([fd = fd_.Get()] {
              const std::uint64_t one = 1;
              [[maybe_unused]] const auto written = write(fd, &one, sizeof one);
          }))
    {
    }
    bool IsOpen() const { return fd_.IsOpen(); }
    int Fd() const { return fd_.Get(); }

private:
    platform::UniqueFd fd_;
    // Declared after fd_, so it is created after the descriptor exists and destroyed before the
    // descriptor is.
    platform::Event::Subscription subscription_;
};

enum class WaitEnd { Ready, Cancelled, TimedOut, Failed };

class ExchangeClock {
public:
    explicit ExchangeClock(const CddbServer& server) : deadline_(Clock::now() + server.exchangeTimeout) {}
    Clock::time_point Deadline() const { return deadline_; }
    // The longest the next wait may last, in milliseconds (0 when time is up).
    int NextWaitMilliseconds() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        const auto wait = std::max(std::chrono::milliseconds(0), left);
        // Caps the wait at 2^30 ms so it fits poll's int timeout; a 60 s limit gives 60000.
        return static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 1 << 30));
    }

private:
    Clock::time_point deadline_;
};

class Connection {
public:
    Connection(const platform::Event& cancel, const CancelWakeup& wakeup, const ExchangeClock& clock)
        : cancel_(cancel), wakeup_(wakeup), clock_(clock)
    {
    }

    // Until the socket is ready for `events`, the cancel event is set or the
    // time runs out.
    WaitEnd Wait(int socket, short events) const
    {
        // Loops when only the wake-up descriptor is readable but the cancel is not set, so the
        // wait goes on with the time that is left.
        for (;;) {
            if (cancel_.IsSet()) {
                return WaitEnd::Cancelled;
            }
            pollfd fds[2] = {{socket, events, 0}, {wakeup_.Fd(), POLLIN, 0}};
            const int ready = poll(fds, 2, clock_.NextWaitMilliseconds());
            // A poll cut short by a signal starts again with a fresh count of the remaining time.
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                return WaitEnd::Failed;
            }
            // The cancel is checked before the time-out, so a cancel that arrives at the deadline
            // is reported as a cancel.
            if (cancel_.IsSet()) {
                return WaitEnd::Cancelled;
            }
            if (ready == 0) {
                return WaitEnd::TimedOut;
            }
            // Any event counts as ready, including POLLERR and POLLHUP; the following call on the
            // socket shows the error.
            if (fds[0].revents != 0) {
                return WaitEnd::Ready;
            }
        }
    }

private:
    const platform::Event& cancel_;
    const CancelWakeup& wakeup_;
    const ExchangeClock& clock_;
};

ExchangeOutcome Failure(ExchangeEnd end, int errorCode = 0)
{
    return {end, errorCode, {}};
}

ExchangeOutcome WaitFailure(WaitEnd end)
{
    switch (end) {
        case WaitEnd::Cancelled:
            return Failure(ExchangeEnd::Cancelled);
        case WaitEnd::TimedOut:
            return Failure(ExchangeEnd::TimedOut, ETIMEDOUT);
        default:
            // Uses the errno left by the failed poll, which Wait returns right after.
            return Failure(ExchangeEnd::SocketError, errno);
    }
}

// The connected socket, or the failure of the last address tried.
ExchangeOutcome ConnectTo(const addrinfo& address, const Connection& connection, platform::UniqueFd& socketFd)
{
    // Replaces any socket left from an earlier address. Being non-blocking, connect returns
    // EINPROGRESS instead of blocking, and the wait that follows can honour the cancel and the
    // deadline.
    socketFd = platform::UniqueFd(
        socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol));
    if (!socketFd.IsOpen()) {
        return Failure(ExchangeEnd::SocketError, errno);
    }
    if (connect(socketFd.Get(), address.ai_addr, address.ai_addrlen) == 0) {
        return {};
    }
    if (errno != EINPROGRESS) {
        return Failure(ExchangeEnd::SocketError, errno);
    }
    const auto waited = connection.Wait(socketFd.Get(), POLLOUT);
    if (waited != WaitEnd::Ready) {
        return WaitFailure(waited);
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Once the socket becomes writable, SO_ERROR tells whether the pending connect succeeded.
    if (getsockopt(socketFd.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
    }
    return error == 0 ? ExchangeOutcome{} : Failure(ExchangeEnd::SocketError, error);
}

ExchangeOutcome Connect(const addrinfo* addresses, const Connection& connection, platform::UniqueFd& socketFd)
{
    // An address list with no entries leaves the outcome as HostNotFound.
    ExchangeOutcome outcome = Failure(ExchangeEnd::HostNotFound);
    for (const addrinfo* address = addresses; address != nullptr; address = address->ai_next) {
        outcome = ConnectTo(*address, connection, socketFd);
        // Only a socket error moves on to the next address; a cancel or a time-out ends the whole
        // attempt.
        if (outcome.end != ExchangeEnd::SocketError) {
            break;  // connected, or cancelled, or out of time
        }
    }
    return outcome;
}

ExchangeOutcome SendAll(int socketFd, std::string_view bytes, const Connection& connection)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE instead of raising
        // SIGPIPE; a partial send only drops the bytes that were sent.
        const auto sent = send(socketFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return Failure(ExchangeEnd::SocketError, errno);
        }
        const auto waited = connection.Wait(socketFd, POLLOUT);
        if (waited != WaitEnd::Ready) {
            return WaitFailure(waited);
        }
    }
    return {};
}

ExchangeOutcome ReceiveAll(int socketFd, const Connection& connection)
{
    ExchangeOutcome outcome;
    char chunk[16384];
    for (;;) {
        const auto waited = connection.Wait(socketFd, POLLIN);
        if (waited != WaitEnd::Ready) {
            return WaitFailure(waited);
        }
        const auto received = recv(socketFd, chunk, sizeof chunk, 0);
        // An HTTP/1.0 reply ends when the server closes the connection, so a zero-byte read means
        // the reply is complete.
        if (received == 0) {
            return outcome;
        }
        if (received < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return Failure(ExchangeEnd::SocketError, errno);
        }
        // Checked before appending, so the reply never grows past kLargestReply.
        if (outcome.reply.size() + static_cast<std::size_t>(received) > kLargestReply) {
            return Failure(ExchangeEnd::TooLarge);
        }
        outcome.reply.append(chunk, static_cast<std::size_t>(received));
    }
}

ExchangeOutcome LookupFailure(LookupEnd end)
{
    switch (end) {
        case LookupEnd::Cancelled:
            return Failure(ExchangeEnd::Cancelled);
        case LookupEnd::TimedOut:
            return Failure(ExchangeEnd::TimedOut, ETIMEDOUT);
        default:
            return Failure(ExchangeEnd::HostNotFound);
    }
}

}  // namespace

ExchangeOutcome ExchangeHttp(const CddbServer& server, std::string_view request,
                             const platform::Event& cancel, const StepReport& report)
{
    // The clock starts first, so the time spent on the host lookup counts against the same limit.
    const ExchangeClock clock(server);
    const CancelWakeup wakeup(cancel);
    // Without the wake-up descriptor, a cancel could not interrupt a wait, so the exchange does
    // not start.
    if (!wakeup.IsOpen()) {
        return Failure(ExchangeEnd::SocketError, errno);
    }
    const Connection connection(cancel, wakeup, clock);

    report(app::kTextConnectingToServer);
    // With a proxy, the connection goes to the proxy's host and port; the request itself names the
    // server.
    const auto& host = server.useProxy ? server.proxyHost : server.host;
    const int port = server.useProxy ? server.proxyPort : server.port;
    auto lookup = LookUpHost(host, port, cancel, clock.Deadline());
    if (lookup.end != LookupEnd::Found) {
        return LookupFailure(lookup.end);
    }
    platform::UniqueFd socketFd;
    if (auto connected = Connect(lookup.addresses.get(), connection, socketFd);
        connected.end != ExchangeEnd::Received) {
        return connected;
    }

    report(app::kTextSendingQuery);
    if (auto sent = SendAll(socketFd.Get(), request, connection); sent.end != ExchangeEnd::Received) {
        return sent;
    }
    report(app::kTextReceivingReply);
    return ReceiveAll(socketFd.Get(), connection);
}

}  // namespace velomar::import::cddb

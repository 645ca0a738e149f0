/*
 * Looks a host name up for a stream connection without blocking past a cancel or a deadline. A
 * numeric address is converted at once on the calling thread. Any other name goes to getaddrinfo
 * on a detached thread, and the two threads share a PendingLookup through a shared_ptr. The caller
 * waits on its condition variable until the thread finishes, the cancel event is set, or the
 * deadline passes.
 */
#include "import/cddb/HostLookup.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velomar::import::cddb {

namespace {

// Shared by the caller and the look-up thread; whichever lets go last frees it.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    int error = 0;
    // Written by the look-up thread under the mutex; read by the caller only once done is true.
    AddressList addresses;
};

addrinfo StreamHints(int extraFlags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICSERV: the port is always passed as decimal text, so no service-name lookup is
    // needed.
    hints.ai_flags = AI_NUMERICSERV | extraFlags;
    return hints;
}

int Resolve(const std::string& host, const std::string& port, int extraFlags, AddressList& addresses)
{
    const auto hints = StreamHints(extraFlags);
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    // Takes ownership of the list (null when getaddrinfo fails), so it is freed on every path.
    addresses.reset(found);
    return error;
}

LookupOutcome Outcome(int error, AddressList addresses)
{
    // A failed call or an empty list both count as not found.
    if (error != 0 || !addresses) {
        return {LookupEnd::NotFound, nullptr};
    }
    return {LookupEnd::Found, std::move(addresses)};
}

}  // namespace

LookupOutcome LookUpHost(const std::string& host, int port, const platform::Event& cancel,
                         std::chrono::steady_clock::time_point deadline)
{
    const auto portText = std::to_string(port);
    AddressList numeric;
    // With AI_NUMERICHOST only address literals resolve, and they resolve without a network
    // lookup, so they need no thread.
    if (Resolve(host, portText, AI_NUMERICHOST, numeric) == 0) {
        return Outcome(0, std::move(numeric));
    }

    auto pending = std::make_shared<PendingLookup>();
    // The thread holds its own copy of the shared state, the host and the port text, so everything
    // it uses outlives this call even when the caller stops waiting.
    std::thread([pending, host, portText] {
        AddressList addresses;
        const int error = Resolve(host, portText, 0, addresses);
        const std::lock_guard lock(pending->mutex);
        pending->error = error;
        pending->addresses = std::move(addresses);
        pending->done = true;
        pending->changed.notify_all();
    }).detach();

    // Taking the mutex before notifying means the wake-up cannot land between the wait's predicate
    // check and its sleep.
    const auto wakeOnCancel = cancel.Subscribe([pending] {
        const std::lock_guard lock(pending->mutex);
        pending->changed.notify_all();
    });
    std::unique_lock lock(pending->mutex);
    pending->changed.wait_until(lock, deadline, [&] { return pending->done || cancel.IsSet(); });
    // A finished lookup wins, even when a cancel or the deadline arrived at the same moment.
    if (pending->done) {
        return Outcome(pending->error, std::move(pending->addresses));
    }
    return {cancel.IsSet() ? LookupEnd::Cancelled : LookupEnd::TimedOut, nullptr};
}

}  // namespace velomar::import::cddb

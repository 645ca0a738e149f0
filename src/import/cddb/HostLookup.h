#pragma once
// Looking a host name up without being stuck behind it: the look-up runs on a
// thread of its own, and the caller stops waiting on a cancel or a time-out
// (the abandoned look-up ends on its own and frees what it found).
#include <netdb.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/Event.h"

namespace velomar::import::cddb {

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

enum class LookupEnd { Found, NotFound, Cancelled, TimedOut };

struct LookupOutcome {
    LookupEnd end = LookupEnd::NotFound;
    AddressList addresses;
};

LookupOutcome LookUpHost(const std::string& host, int port, const platform::Event& cancel,
                         std::chrono::steady_clock::time_point deadline);

}  // namespace velomar::import::cddb

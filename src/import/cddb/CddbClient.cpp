/*
 * Runs each CDDB query or read on its own worker thread and lets the caller match the worker's
 * messages to the disc on display. Start ends any running worker, resets the two events and
 * launches a thread that carries the current ticket in its job. DiscChanged advances the ticket,
 * so IsCurrent, TakeMatches and TakeTitles then refuse whatever older workers post. The worker
 * holds the receiver and raw pointers to both events, and the destructor's join keeps them alive
 * until it ends.
 */
#include "import/cddb/CddbClient.h"

#include <cerrno>
#include <new>
#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "import/cddb/CddbBodies.h"
#include "import/cddb/CddbWorker.h"
#include "platform/MessageIds.h"
#include "platform/SetOnExit.h"

namespace velomar::import::cddb {

namespace {

// The ticket goes in wParam, so the receiver can set aside an error from an exchange started for
// an earlier disc.
void PostError(platform::MessageTarget& receiver, std::uint64_t ticket, int errorCode)
{
    platform::Message message;
    message.id = platform::WM_CDDB_ERROR;
    message.wParam = static_cast<std::intptr_t>(ticket);
    message.text = app::LangFormat(app::kTextNetworkError, {std::int64_t{errorCode}});
    receiver.Post(std::move(message));
}

// Only an allocation failure is caught here; it is reported as an ENOMEM network error for the
// job's ticket.
void RunGuarded(const CddbJob& job, platform::MessageTarget& receiver, const platform::Event& cancel)
{
    try {
        RunCddbExchange(job, receiver, cancel);
    } catch (const std::bad_alloc&) {
        PostError(receiver, job.ticket, ENOMEM);
    }
}

}  // namespace

CddbClient::CddbClient(platform::MessageTarget& receiver)
    : receiver_(receiver),
      cancel_(std::make_unique<platform::Event>(false)),
      finished_(std::make_unique<platform::Event>(true))
{
}

CddbClient::~CddbClient()
{
    EndRunningExchange();
}

void CddbClient::StartQuery(const CddbServer& server, const CddbDiscId& disc)
{
    Start(server, BuildQueryBody(disc, server.email), CddbMode::Query, disc.trackCount);
}

bool CddbClient::StartRead(const CddbServer& server, std::string_view matchLine, int trackCount)
{
    auto body = BuildReadBody(matchLine, server.email);
    if (!body) {
        return false;
    }
    Start(server, std::move(*body), CddbMode::Read, trackCount);
    return true;
}

void CddbClient::Start(const CddbServer& server, std::string body, CddbMode mode, int trackCount)
{
    // cancel_ is reset only after the join, because EndRunningExchange has just set it, and a new
    // worker must not start out cancelled.
    EndRunningExchange();
    cancel_->Reset();
    finished_->Reset();
    try {
        // The job is built here, so it keeps the ticket as it is now; a later DiscChanged does not
        // change the ticket this worker reports.
        worker_ = std::jthread([job = CddbJob{server, std::move(body), mode, ticket_, trackCount}, &receiver = receiver_,
                                cancel = cancel_.get(), finished = finished_.get()] {
            const platform::SetOnExit signal(*finished);
            RunGuarded(job, receiver, *cancel);
        });
    } catch (const std::system_error& error) {
        PostError(receiver_, ticket_, error.code().value());
        finished_->Set();
    }
}

void CddbClient::Cancel()
{
    cancel_->Set();
}

void CddbClient::EndRunningExchange()
{
    // Not joinable when no worker was ever started or the last one was joined already; a worker
    // that has ended but was not joined is joined here too.
    if (worker_.joinable()) {
        cancel_->Set();
        worker_.join();
    }
}

void CddbClient::DiscChanged()
{
    // The running worker is only asked to stop, not joined, so this returns at once; its later
    // messages carry the old ticket and fail IsCurrent.
    ++ticket_;
    Cancel();
}

bool CddbClient::IsCurrent(const platform::Message& message) const
{
    return static_cast<std::uint64_t>(message.wParam) == ticket_;
}

std::unique_ptr<CddbQueryResult> CddbClient::TakeMatches(platform::Message& message) const
{
    if (message.id != platform::WM_CDDB_MATCHES || !IsCurrent(message)) {
        return nullptr;
    }
    return message.record.Take<CddbQueryResult>();
}

std::unique_ptr<CddbReadResult> CddbClient::TakeTitles(platform::Message& message) const
{
    if (message.id != platform::WM_CDDB_TITLES || !IsCurrent(message)) {
        return nullptr;
    }
    return message.record.Take<CddbReadResult>();
}

}  // namespace velomar::import::cddb

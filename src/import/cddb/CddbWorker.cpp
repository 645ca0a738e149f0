/*
 * Runs one CDDB exchange on the worker thread and reports it as messages. RunCddbExchange checks
 * the e-mail address, builds the request, and hands it to ExchangeHttp, passing its progress steps
 * on as status messages. A received reply is first checked for an HTTP error status, then decoded
 * and parsed as a query or a read. Every message goes through Reporter, which stamps it with the
 * job's ticket.
 */
#include "import/cddb/CddbWorker.h"

#include <chrono>
#include <memory>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "import/cddb/CddbReply.h"
#include "import/cddb/HttpRequest.h"
#include "import/cddb/ReplyParsers.h"
#include "import/cddb/SocketExchange.h"
#include "platform/MessageIds.h"
#include "platform/Utf8Text.h"

namespace velomar::import::cddb {

namespace {

// Posts to the receiver on behalf of one job; wParam holds the ticket on every message, so the
// receiver can tell which job a message belongs to.
class Reporter {
public:
    Reporter(platform::MessageTarget& receiver, std::uint64_t ticket) : receiver_(receiver), ticket_(ticket)
    {
    }

    void Status(app::TextId message) const { Post(platform::WM_CDDB_STATUS, app::LangString(message)); }
    void Error(std::string text) const { Post(platform::WM_CDDB_ERROR, std::move(text)); }
    template <class Result>
    void Parsed(int messageId, std::unique_ptr<Result> result) const
    {
        // The parsed record carries the ticket as well as the message.
        result->ticket = ticket_;
        platform::Message message;
        message.id = messageId;
        message.wParam = static_cast<std::intptr_t>(ticket_);
        message.record = platform::Payload::Of(std::move(result));
        receiver_.Post(std::move(message));
    }

private:
    void Post(int messageId, std::string text) const
    {
        platform::Message message;
        message.id = messageId;
        message.wParam = static_cast<std::intptr_t>(ticket_);
        message.text = std::move(text);
        receiver_.Post(std::move(message));
    }

    platform::MessageTarget& receiver_;
    std::uint64_t ticket_;
};

std::string FailureText(const ExchangeOutcome& outcome, const CddbJob& job)
{
    switch (outcome.end) {
        // With a proxy, the name that was looked up is the proxy's, so that is the name reported.
        case ExchangeEnd::HostNotFound:
            return app::LangFormat(app::kTextHostNotFound,
                                   {job.server.useProxy ? job.server.proxyHost : job.server.host});
        case ExchangeEnd::TimedOut: {
            // Truncates to whole seconds: 60000 ms gives 60, and 1500 ms gives 1.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(job.server.exchangeTimeout);
            return app::LangFormat(app::kTextNoAnswerInTime, {static_cast<std::int64_t>(seconds.count())});
        }
        case ExchangeEnd::TooLarge:
            // The limit is given in units of 1024 bytes.
            return app::LangFormat(app::kTextReplyTooLarge,
                                   {static_cast<std::int64_t>(kLargestReply / 1024)});
        default:
            // Covers socket failures; errorCode holds the errno taken at the failed step.
            return app::LangFormat(app::kTextNetworkError, {static_cast<std::int64_t>(outcome.errorCode)});
    }
}

// A reply that is not HTTP at all is left to the parser (it finds nothing);
// an HTTP error status is that error, not an empty match list.
std::optional<std::string> HttpErrorText(std::string_view reply)
{
    const auto status = ParseHttpStatus(reply);
    // Only a status from 200 to 299 passes; for example "HTTP/1.0 404 Not Found" becomes an error
    // that carries 404 and "Not Found".
    if (!status || (status->code >= 200 && status->code < 300)) {
        return std::nullopt;
    }
    return app::LangFormat(app::kTextHttpError, {static_cast<std::int64_t>(status->code), status->reason});
}

void ReportParsed(const CddbJob& job, const std::string& reply, const Reporter& reporter)
{
    if (job.mode == CddbMode::Query) {
        auto parsed = ParseQueryReply(reply);
        // A list or entry without its closing "." is reported as a broken connection rather than
        // as a partial result.
        if (parsed.cutShort) {
            reporter.Error(app::LangString(app::kTextCddbDisconnected));
            return;
        }
        auto result = std::make_unique<CddbQueryResult>();
        result->statusCode = parsed.statusCode;
        result->matches = std::move(parsed.matches);
        reporter.Parsed(platform::WM_CDDB_MATCHES, std::move(result));
    } else {
        auto parsed = ParseReadReply(reply, job.trackCount);
        if (parsed.cutShort) {
            reporter.Error(app::LangString(app::kTextCddbDisconnected));
            return;
        }
        auto result = std::make_unique<CddbReadResult>();
        result->statusCode = parsed.statusCode;
        result->titles = std::move(parsed.titles);
        reporter.Parsed(platform::WM_CDDB_TITLES, std::move(result));
    }
}

}  // namespace

void RunCddbExchange(const CddbJob& job, platform::MessageTarget& receiver, const platform::Event& cancel)
{
    // Checks the e-mail address before any network step, because a query without one is not sent.
    const Reporter reporter(receiver, job.ticket);
    if (!HasEmailAddress(job.server.email)) {
        reporter.Error(app::LangString(app::kTextCddbNeedsEmail));
        return;
    }
    reporter.Status(app::kTextInitializingNetwork);
    // A cancel that arrives before the exchange starts ends the job before any lookup or
    // connection.
    if (cancel.IsSet()) {
        reporter.Status(app::kTextUserCanceled);
        return;
    }
    const auto request = BuildHttpRequest(job.server, job.body);
    const auto outcome =
        ExchangeHttp(job.server, request, cancel, [&](app::TextId message) { reporter.Status(message); });
    // A cancel is reported as a status, not as an error.
    if (outcome.end == ExchangeEnd::Cancelled) {
        reporter.Status(app::kTextUserCanceled);
        return;
    }
    // Received is the only end that carries a reply; every other end becomes an error text.
    if (outcome.end != ExchangeEnd::Received) {
        reporter.Error(FailureText(outcome, job));
        return;
    }
    if (auto httpError = HttpErrorText(outcome.reply)) {
        reporter.Error(std::move(*httpError));
        return;
    }
    reporter.Status(app::kTextProcessingQueryResult);
    // Level 6 replies are UTF-8; a server answering at a lower level sends
    // ISO 8859-1.
    ReportParsed(job, platform::Utf8OrLatin1(outcome.reply), reporter);
}

}  // namespace velomar::import::cddb

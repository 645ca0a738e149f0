// Query, choice and read against a CDDB server on 127.0.0.1 that answers
// with recorded replies, and the ways an exchange can fail.
#include "CddbTestServer.h"
#include "TocBytes.h"

#include "app/Texts.h"
#include "import/cddb/CddbClient.h"
#include "import/cddb/MatchChoice.h"
#include "import/cddb/SocketExchange.h"
#include "platform/MessageIds.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

using namespace import::cddb;
using namespace std::chrono_literals;

// The query body the client sends at protocol level 3 for the worked two-track disc.
const std::string kQueryBody =
    "cmd=cddb+query+0c016602+2+150+14270+360&hello=jane+example.org+Velomar+1.20&proto=3";

// Keeps the offsets and seconds of the worked example, so from one test to the next only the id in
// the query differs, and the id is what tells the server which reply to give.
CddbDiscId DiscWithId(std::uint32_t id)
{
    auto disc =
        ComputeCddbDiscId(MsfToc(1, {{Frames(0, 2, 0)}, {Frames(3, 10, 20)}}, Frames(6, 0, 0))).value();
    disc.id = id;
    return disc;
}

// The exact bytes the server should log: an HTTP/1.0 POST whose Content-Length is the body's byte
// count, followed by the body after the empty line.
std::string Request(const std::string& target, const std::string& host, const std::string& body)
{
    return "POST " + target + " HTTP/1.0\r\nHost: " + host +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nUser-Agent: TESTCDDB\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// What the worker reported, up to the message that ends the exchange.
struct Exchange {
    // Status texts in the order they arrived.
    std::vector<std::string> statuses;
    // Text of the WM_CDDB_ERROR message, empty when none came.
    std::string error;
    platform::Message result;  // the "parsed" message, when there was one
    // wParam of every message taken, whatever its kind.
    std::vector<std::intptr_t> tickets;
};

// One server for the whole suite: starting python is the slow part.
class CddbExchange : public ::testing::Test {
protected:
    // Started once for all tests, so the server's request log keeps growing across tests.
    static void SetUpTestSuite() { server_ = std::make_unique<CddbTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        // Port 0 means the child process gave no port line.
        if (server_->Port() == 0) {
            FAIL() << "python3 could not start the CDDB server";
        }
        // The log counts requests from the whole suite, so each test remembers where it began, and
        // ServerRequest(1) is this test's first request.
        requestsBefore_ = server_->RequestCount();
        settings_.host = "127.0.0.1";
        settings_.port = server_->Port();
        settings_.email = "jane@example.org";
    }

    // The n-th request of this test (from 1).
    std::string ServerRequest(int n) const { return server_->Request(requestsBefore_ + n); }

    // Takes messages until one ends the exchange (or a status satisfies stopAt).
    Exchange Collect(const std::string& stopAtStatus = "")
    {
        Exchange exchange;
        // The loop ends when Next yields nothing within 30 seconds, returning whatever was
        // gathered.
        while (auto received = dialog_.Next(30s)) {
            auto& message = received->message;
            exchange.tickets.push_back(message.wParam);
            if (message.id == platform::WM_CDDB_STATUS) {
                exchange.statuses.push_back(message.text);
                // Besides the requested status, the user-canceled status also stops collection.
                if (message.text == stopAtStatus || message.text == app::LangString(app::kTextUserCanceled)) {
                    break;
                }
            } else if (message.id == platform::WM_CDDB_ERROR) {
                exchange.error = message.text;
                break;
            } else {
                // Any message that is neither a status nor an error is taken as the result.
                exchange.result = std::move(message);
                break;
            }
        }
        return exchange;
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(server_->Port()); }

    // Shared by every test of the suite.
    static std::unique_ptr<CddbTestServer> server_;
    int requestsBefore_ = 0;
    CddbServer settings_;
    // Declared before client_ so it is built before the client that takes it and destroyed after
    // it.
    platform::QueueTarget dialog_;
    CddbClient client_{dialog_};
};

// Definition of the static member; empty until SetUpTestSuite runs.
std::unique_ptr<CddbTestServer> CddbExchange::server_;

TEST_F(CddbExchange, ExactMatchIsQueriedAndReadWithTheRequestBytesOfTheProtocol)
{
    client_.StartQuery(settings_, DiscWithId(0x0C016602));
    auto query = Collect();
    EXPECT_EQ(query.statuses,
              (std::vector<std::string>{app::LangString(app::kTextInitializingNetwork), app::LangString(app::kTextConnectingToServer), app::LangString(app::kTextSendingQuery),
                                        app::LangString(app::kTextReceivingReply), app::LangString(app::kTextProcessingQueryResult)}));
    // The first request of this test, which is the query, sent to the server directly.
    EXPECT_EQ(ServerRequest(1), Request("/~cddb/cddb.cgi", Host(), kQueryBody));
    const auto matches = client_.TakeMatches(query.result);
    ASSERT_TRUE(matches);
    EXPECT_EQ(matches->statusCode, 200);
    // One exact match is read without asking.
    ASSERT_EQ(ChooseMatch(matches->matches), MatchChoice::ReadFirst);
    EXPECT_EQ(matches->matches[0].artist, "AC/DC");

    // The second argument is the match line as the query reply gave it; 2 is the disc's track
    // count.
    ASSERT_TRUE(client_.StartRead(settings_, matches->matches[0].line, 2));
    auto read = Collect();
    EXPECT_EQ(ServerRequest(2),
              Request("/~cddb/cddb.cgi", Host(),
                      "cmd=cddb+read+rock+0c016602&hello=jane+example.org+Velomar+1.20&proto=3\r\n"));
    const auto titles = client_.TakeTitles(read.result);
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->titles.discTitle, "AC/DC / Back in Black");
    ASSERT_EQ(titles->titles.tracks.size(), 2U);
    // Track numbers count from 0 as in TTITLE keys, so the second track is number 1.
    EXPECT_EQ(titles->titles.tracks[1].number, 1);
    EXPECT_EQ(titles->titles.tracks[1].title, "Shoot to Thrill");
    // Finished is set once the worker has ended the exchange.
    EXPECT_TRUE(client_.Finished().WaitFor(30s));
}

TEST_F(CddbExchange, InexactMatchesAreOfferedAndTheChosenOneIsRead)
{
    // For this id the server gives three inexact matches.
    client_.StartQuery(settings_, DiscWithId(0x1A02B403));
    auto query = Collect();
    const auto matches = client_.TakeMatches(query.result);
    ASSERT_TRUE(matches);
    ASSERT_EQ(matches->matches.size(), 3U);
    EXPECT_EQ(ChooseMatch(matches->matches), MatchChoice::AskUser);
    EXPECT_EQ(matches->matches[2].artist, "Artist Three");

    // The read takes its category and id from the chosen line, so the request names 1a02b4ff
    // rather than the queried id.
    ASSERT_TRUE(client_.StartRead(settings_, matches->matches[1].line, 3));
    auto read = Collect();
    EXPECT_NE(ServerRequest(2).find("cmd=cddb+read+jazz+1a02b4ff&"), std::string::npos) << ServerRequest(2);
    ASSERT_TRUE(client_.TakeTitles(read.result));
}

TEST_F(CddbExchange, TitlesBeyondTheFirstTenKilobytesAreReadAndJoined)
{
    // No query first: a read needs only a match line, and the server answers this one with a long
    // entry.
    ASSERT_TRUE(client_.StartRead(settings_, "folk 0badf00d A / B", 2));
    auto read = Collect();
    const auto titles = client_.TakeTitles(read.result);
    ASSERT_TRUE(titles);
    // Continued DTITLE lines are joined into one title.
    EXPECT_EQ(titles->titles.discTitle, "A Very Long Artist Name That Goes On And On / An Album");
    ASSERT_EQ(titles->titles.tracks.size(), 2U);
    EXPECT_EQ(titles->titles.tracks[0].title, "First Part");
}

TEST_F(CddbExchange, NoMatchIsAnEmptyListAndAnHttpErrorIsThatError)
{
    // The server was started with "none", so an unknown disc gets status 202 and an empty list.
    client_.StartQuery(settings_, DiscWithId(0x12345678));
    auto none = Collect();
    const auto matches = client_.TakeMatches(none.result);
    ASSERT_TRUE(matches);
    EXPECT_EQ(matches->statusCode, 202);
    EXPECT_EQ(ChooseMatch(matches->matches), MatchChoice::NoMatch);

    client_.StartQuery(settings_, DiscWithId(0x3C000C01));
    const auto failed = Collect();
    // The error carries the HTTP code and the reason phrase.
    EXPECT_EQ(failed.error, app::LangFormat(app::kTextHttpError, {std::int64_t{404}, "Not Found"}));
}

TEST_F(CddbExchange, ThroughAProxyTheRequestNamesTheServerInFull)
{
    // Connections go to the proxy's address, which is the test server, while the request names the
    // real server.
    settings_.useProxy = true;
    settings_.proxyHost = "127.0.0.1";
    settings_.proxyPort = server_->Port();
    settings_.host = "cddb.example.org";
    settings_.port = 80;
    client_.StartQuery(settings_, DiscWithId(0x0C016602));
    auto query = Collect();
    ASSERT_TRUE(client_.TakeMatches(query.result));
    // Through a proxy, the target is the full URL and Host names the real server; the body is
    // unchanged.
    EXPECT_EQ(ServerRequest(1),
              Request("http://cddb.example.org/~cddb/cddb.cgi", "cddb.example.org", kQueryBody));
}

TEST_F(CddbExchange, CancelEndsAnExchangeWithAServerThatNeverAnswers)
{
    client_.StartQuery(settings_, DiscWithId(0x2B000C01));
    // Stops once the request is sent and the reply is awaited, before the exchange ends.
    const auto waiting = Collect(app::LangString(app::kTextReceivingReply));
    ASSERT_EQ(waiting.statuses.back(), app::LangString(app::kTextReceivingReply));
    EXPECT_FALSE(client_.Finished().IsSet());
    client_.Cancel();
    const auto cancelled = Collect();
    ASSERT_FALSE(cancelled.statuses.empty());
    EXPECT_EQ(cancelled.statuses.back(), app::LangString(app::kTextUserCanceled));
    EXPECT_TRUE(cancelled.error.empty());
    // A cancelled exchange leaves the result default-constructed, holding no query result.
    EXPECT_FALSE(cancelled.result.record.Holds<CddbQueryResult>());
    EXPECT_TRUE(client_.Finished().WaitFor(30s));
}

TEST_F(CddbExchange, AServerThatNeverAnswersTimesOut)
{
    // The message gives whole seconds, so 200 ms shows as 0.
    settings_.exchangeTimeout = 200ms;
    client_.StartQuery(settings_, DiscWithId(0x2B000C01));
    const auto timedOut = Collect();
    EXPECT_EQ(timedOut.error, app::LangFormat(app::kTextNoAnswerInTime, {std::int64_t{0}}));
}

// A server that keeps the connection alive with a byte now and then is cut
// off at the time the message names, not at some multiple of it.
TEST_F(CddbExchange, AServerThatTricklesIsCutOffAtTheStatedTime)
{
    // The limit covers the whole exchange, so bytes that keep arriving do not restart it.
    settings_.exchangeTimeout = 1s;
    client_.StartQuery(settings_, DiscWithId(0x6F000C01));
    const auto timedOut = Collect();
    EXPECT_EQ(timedOut.error, app::LangFormat(app::kTextNoAnswerInTime, {std::int64_t{1}}));
}

TEST_F(CddbExchange, AReplyCutOffBeforeItsEndIsADisconnectNotAnAnswer)
{
    client_.StartQuery(settings_, DiscWithId(0x5E000C01));
    // The server's reply ends without the closing "." line, which counts as a disconnect, not as
    // an answer.
    EXPECT_EQ(Collect().error, app::LangString(app::kTextCddbDisconnected)) << "a match list without its closing line";

    // The category "cut" makes the server send an entry without its closing line.
    ASSERT_TRUE(client_.StartRead(settings_, "cut 0c016602 AC/DC / Back in Black", 2));
    EXPECT_EQ(Collect().error, app::LangString(app::kTextCddbDisconnected)) << "an entry without its closing line";
}

TEST_F(CddbExchange, AnEntryOfManyMoreTitlesThanTracksKeepsTheDiscsTracks)
{
    // The entry has far more titles than the two tracks given, and only numbers 0 and 1 are kept.
    ASSERT_TRUE(client_.StartRead(settings_, "huge 0c016602 Many / Titles", 2));
    auto read = Collect();
    const auto titles = client_.TakeTitles(read.result);
    ASSERT_TRUE(titles) << read.error;
    ASSERT_EQ(titles->titles.tracks.size(), 2U);
    EXPECT_EQ(titles->titles.tracks[0].number, 0);
    EXPECT_EQ(titles->titles.tracks[1].number, 1);
}

TEST_F(CddbExchange, AReplyThatNeverEndsIsRefusedAtItsLimit)
{
    client_.StartQuery(settings_, DiscWithId(0x4D000C01));
    const auto refused = Collect();
    // The limit appears in the message in KiB, by integer division.
    EXPECT_EQ(refused.error, app::LangFormat(app::kTextReplyTooLarge, {static_cast<std::int64_t>(kLargestReply / 1024)}));
}

TEST_F(CddbExchange, ResultsForAnEarlierDiscAreDropped)
{
    client_.StartQuery(settings_, DiscWithId(0x0C016602));
    ASSERT_TRUE(client_.Finished().WaitFor(30s));
    // The first query's result is already queued when the disc changes, so Collect below still
    // takes it.
    client_.DiscChanged();
    auto query = Collect();
    // A result from before DiscChanged is stale, and TakeMatches refuses it.
    EXPECT_FALSE(client_.IsCurrent(query.result));
    EXPECT_FALSE(client_.TakeMatches(query.result));

    // A new query after the change is current again.
    client_.StartQuery(settings_, DiscWithId(0x0C016602));
    auto again = Collect();
    EXPECT_TRUE(client_.TakeMatches(again.result));
}

TEST_F(CddbExchange, ARefusedConnectionIsASocketError)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left 0 by the zero-initialised address, so bind picks a free loopback port, and
    // getsockname reads back which one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(listener);  // nobody listens on the port now
    settings_.port = ntohs(address.sin_port);
    client_.StartQuery(settings_, DiscWithId(0x0C016602));
    // The error carries the errno value of the refused connect.
    EXPECT_EQ(Collect().error, app::LangFormat(app::kTextNetworkError, {std::int64_t{ECONNREFUSED}}));
}

TEST_F(CddbExchange, AnUnknownHostIsNamed)
{
    // Names under .invalid never resolve. The longer timeout lets the lookup fail before the
    // exchange times out.
    settings_.host = "no-such-host.invalid";
    settings_.exchangeTimeout = 20s;
    client_.StartQuery(settings_, DiscWithId(0x0C016602));
    EXPECT_EQ(Collect().error, app::LangFormat(app::kTextHostNotFound, {"no-such-host.invalid"}));
}

TEST_F(CddbExchange, ReadOfALineWithoutDiscIdStartsNothing)
{
    // A line with one word has no disc id. StartRead returns false, Finished is already set and
    // nothing is queued.
    EXPECT_FALSE(client_.StartRead(settings_, "lonely", 2));
    EXPECT_TRUE(client_.Finished().IsSet());
    EXPECT_FALSE(dialog_.TryNext());
}

}  // namespace
}  // namespace velomar::test

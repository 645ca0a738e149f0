// The AccurateRip database asked over HTTP, from a local server holding
// recorded replies: found, missing, cut short, too big, and through the
// proxy of the settings.
#include "update/AccurateRipDownload.h"

#include <gtest/gtest.h>

#include "import/accuraterip/AccurateRipReply.h"
#include "import/accuraterip/IndependentAccurateRip.h"
#include "support/LocalHttpServer.h"

namespace velomar::update {
namespace {

using import::accuraterip::LookupReply;
using velomar::test::HttpReply;
using velomar::test::LocalHttpServer;

// The record built below carries the same three numbers, 0x514, 0xd49 and 0xABCD, as the name's
// hex fields, and every served path ends in this name.
constexpr const char* kFile = "4/1/5/dBAR-002-00000514-00000d49-0000abcd.bin";

// The returned span views the string's bytes without copying them, so it is valid only while
// `text` lives. Here that is the reply object, for the span's use inside ParseReply.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(AccurateRipDownload, RecordedRepliesBecomeRecordsMissingEntriesOrNamedFailures)
{
    const std::string entry = import::test::DbarRecord(0x514, 0xd49, 0xABCD, {{7, 0x11, 0x22}, {3, 0x33, 0x44}});
    // "cut" serves only the first 20 bytes of the record, and "big" is one byte over
    // kLargestReply. "elsewhere" has no entry at all, so its lookup must become Missing rather
    // than Failed.
    LocalHttpServer server({
        {std::string("/ar/") + kFile, HttpReply{200, entry}},
        {"/cut/" + std::string(kFile), HttpReply{200, entry.substr(0, 20)}},
        {"/big/" + std::string(kFile), HttpReply{200, std::string(import::accuraterip::kLargestReply + 1, 'x')}},
        {"/error/" + std::string(kFile), HttpReply{500, "no"}},
    });
    app::Settings settings;
    const platform::Event stop;
    // "ar" and "ar/" are both expected to find the record, so the setting must work with or
    // without a trailing slash.
    const struct {
        const char* site;
        LookupReply::Status status;
        bool parses;
    } cases[] = {
        {"ar", LookupReply::Status::Found, true},       {"ar/", LookupReply::Status::Found, true},
        {"cut", LookupReply::Status::Found, false},     {"elsewhere", LookupReply::Status::Missing, false},
        {"big", LookupReply::Status::Failed, false},    {"error", LookupReply::Status::Failed, false},
    };
    for (const auto& c : cases) {
        settings.accurateRipUrl = server.Address() + c.site;
        const LookupReply reply = AccurateRipFetch(settings)(kFile, stop);
        EXPECT_EQ(reply.status, c.status) << c.site;
        EXPECT_EQ(import::accuraterip::ParseReply(Bytes(reply.body)).has_value(), c.parses) << c.site;
        // Only a Failed reply carries a failure text; Found and Missing leave it empty.
        EXPECT_EQ(reply.failure.empty(), c.status != LookupReply::Status::Failed) << c.site << ": " << reply.failure;
    }
    settings.accurateRipUrl = server.Address() + "ar";
    // A found reply's body is the served bytes, unchanged.
    EXPECT_EQ(AccurateRipFetch(settings)(kFile, stop).body, entry);
}

TEST(AccurateRipDownload, GoesThroughTheProxyOfTheSettings)
{
    // A proxy is asked for the whole address.
    const std::string site = "http://accuraterip.invalid/accuraterip/";
    // The proxy server is keyed by the whole site address, because a request sent through a proxy
    // names the full address rather than a path alone.
    LocalHttpServer proxy({{site + kFile, HttpReply{200, "proxied"}}});
    const std::string address = proxy.Address();  // "http://127.0.0.1:PORT/"
    app::Settings settings;
    settings.accurateRipUrl = site;
    settings.cddbProxy = 1;
    settings.cddbProxyServer = "127.0.0.1";
    settings.cddbProxyPort = std::stoi(address.substr(address.rfind(':') + 1));
    const platform::Event stop;
    const LookupReply reply = AccurateRipFetch(settings)(kFile, stop);
    EXPECT_EQ(reply.status, LookupReply::Status::Found) << reply.failure;
    EXPECT_EQ(reply.body, "proxied");
}

TEST(AccurateRipDownload, AStopEndsTheExchangeAtOnce)
{
    // This is the reply shape the update check's "silent" case uses. Here the stopper sets the
    // stop only after the server has read the request, so the fetch is already waiting for an
    // answer when the stop comes.
    LocalHttpServer server({{std::string("/silent/") + kFile, HttpReply{200, "", false, true}}});
    app::Settings settings;
    settings.accurateRipUrl = server.Address() + "silent";
    platform::Event stop;
    std::jthread stopper([&] {
        server.RequestRead().Wait();
        stop.Set();
    });
    const LookupReply reply = AccurateRipFetch(settings)(kFile, stop);
    EXPECT_EQ(reply.status, LookupReply::Status::Failed);
}

}  // namespace
}  // namespace velomar::update

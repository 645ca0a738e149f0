// Where the requests go, and how the request line and Host header name it.
#include "import/cddb/CddbServer.h"
#include "import/cddb/HttpRequest.h"

#include <gtest/gtest.h>

namespace velomar::test {
namespace {

using namespace import::cddb;

// One parsing case: the text and the host and port expected from it, or nullopt when the text must
// be rejected.
struct AddressCase {
    const char* text;
    std::optional<std::pair<std::string, int>> address;
};

class ServerAddress : public ::testing::TestWithParam<AddressCase> {};

// Whether the text parses must agree first; host and port are compared only when both sides hold a
// value, since the expectation's address is dereferenced.
TEST_P(ServerAddress, IsAHostWithAnOptionalPort)
{
    const auto parsed = ParseHostAndPort(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().address.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->host, GetParam().address->first);
        EXPECT_EQ(parsed->port, GetParam().address->second);
    }
}

// A missing port means 80, brackets are dropped from an IPv6 host, and an unbracketed IPv6 text
// such as fe80::1 is kept whole as the host rather than split at a colon; ports 0 and 65536, an
// empty or non-numeric port, empty text, a space, a slash and an unclosed bracket are all
// rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, ServerAddress,
    ::testing::Values(AddressCase{"gnudb.gnudb.org", std::pair{"gnudb.gnudb.org", 80}},
                      AddressCase{"cddb.example:8880", std::pair{"cddb.example", 8880}},
                      AddressCase{"[::1]:8080", std::pair{"::1", 8080}},
                      AddressCase{"[::1]", std::pair{"::1", 80}},
                      AddressCase{"fe80::1", std::pair{"fe80::1", 80}}, AddressCase{"host:0", std::nullopt},
                      AddressCase{"host:65536", std::nullopt}, AddressCase{"host:", std::nullopt},
                      AddressCase{"host:8x", std::nullopt}, AddressCase{"", std::nullopt},
                      AddressCase{"two words", std::nullopt}, AddressCase{"host/path", std::nullopt},
                      AddressCase{"[::1", std::nullopt}));

// The server text goes through the same host and port split, so cddb.example:8880 comes out as two
// fields, and cddbProxy set to 1 comes out as useProxy true.
TEST(CddbServerSettings, TakeTheServerItsPortAndTheProxy)
{
    app::Settings settings;
    settings.cddbServer = "cddb.example:8880";
    settings.cddbQueryScript = "/cgi/cddb";
    settings.cddbEmail = "me@here";
    settings.cddbProxy = 1;
    settings.cddbProxyServer = "proxy.lan";
    settings.cddbProxyPort = 3128;
    const auto server = CddbServerFromSettings(settings);
    EXPECT_EQ(server.host, "cddb.example");
    EXPECT_EQ(server.port, 8880);
    EXPECT_EQ(server.script, "/cgi/cddb");
    EXPECT_EQ(server.email, "me@here");
    EXPECT_TRUE(server.useProxy);
    EXPECT_EQ(server.proxyHost, "proxy.lan");
    EXPECT_EQ(server.proxyPort, 3128);
}

// The Host header gets brackets around ::1 and names the port because it is not 80; Content-Length
// 5 counts the bytes of cmd=x.
TEST(CddbHttpRequest, NamesAPortOtherThan80AndBracketsAnIpv6Address)
{
    CddbServer server;
    server.host = "::1";
    server.port = 8880;
    server.script = "/cddb.cgi";
    EXPECT_EQ(
        BuildHttpRequest(server, "cmd=x"),
        "POST /cddb.cgi HTTP/1.0\r\nHost: [::1]:8880\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "User-Agent: TESTCDDB\r\nContent-Length: 5\r\n\r\ncmd=x");
    // With the proxy on, the request line carries the absolute URL with host and port; the first
    // 62 characters end just inside the Host header.
    server.useProxy = true;
    server.host = "cddb.example";
    EXPECT_EQ(BuildHttpRequest(server, "").substr(0, 62),
              "POST http://cddb.example:8880/cddb.cgi HTTP/1.0\r\nHost: cddb.ex");
}

}  // namespace
}  // namespace velomar::test

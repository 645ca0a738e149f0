// A CDDB server's reply to a query is outside input: any bytes at all. The
// parser must keep every match within its field limits, and a match it
// offers must make a read request that stays one form line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "import/cddb/CddbBodies.h"
#include "import/cddb/CddbRecords.h"
#include "import/cddb/ReplyParsers.h"

namespace {

using namespace velomar::import::cddb;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseQueryReply(reply);
    Require(parsed.statusCode >= 0 && parsed.statusCode <= 999);
    for (const auto& match : parsed.matches) {
        Require(match.line.size() <= kMatchLineLimit);
        Require(match.category.size() <= kCategoryLimit);
        Require(match.discId.size() <= kDiscIdTextLimit);
        Require(match.artist.size() <= kNameLimit && match.title.size() <= kNameLimit);
        if (const auto body = BuildReadBody(match.line, "user@host")) {
            Require(body->find_first_of("\r\n") == body->size() - 2);
            Require(body->find('&') == body->find("&hello="));
        }
    }
    return 0;
}

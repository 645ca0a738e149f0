// A CDDB server's reply to a read is outside input. The parser must keep the
// titles within their limits and give each track number once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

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
    const auto parsed = ParseReadReply(reply);
    Require(parsed.statusCode >= 0 && parsed.statusCode <= 999);
    if (parsed.titles.discTitle) {
        Require(parsed.titles.discTitle->size() <= kDiscTitleLimit);
        const auto split = SplitDiscTitle(*parsed.titles.discTitle);
        Require(split.artist.size() <= kNameLimit && split.album.size() <= kNameLimit);
    }
    std::set<std::int32_t> numbers;
    for (const auto& track : parsed.titles.tracks) {
        Require(track.number >= 0);
        Require(numbers.insert(track.number).second);
        Require(track.title.size() <= kNameLimit);
    }
    return 0;
}

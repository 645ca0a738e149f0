// The catalog number and ISRC of a READ SUB-CHANNEL reply: taken only when
// the drive marks them valid and they are the characters the codes allow.
#include "drive/mmc/SubChannelCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar::drive::mmc {
namespace {

std::vector<std::uint8_t> Reply(std::uint8_t format, bool valid, const std::string& code)
{
    std::vector<std::uint8_t> reply(kSubChannelCodeLength, 0);
    reply[3] = 20;
    reply[4] = format;
    reply[8] = valid ? 0x80 : 0x00;
    std::copy(code.begin(), code.end(), reply.begin() + 9);
    return reply;
}

TEST(SubChannelCode, OnlyAValidPrintableCodeIsTaken)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> reply;
        std::size_t characters;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {"catalog number", Reply(0x02, true, "0724384260928"), 13, "0724384260928"},
        {"ISRC", Reply(0x03, true, "GBAYE9900001"), 12, "GBAYE9900001"},
        {"valid bit clear", Reply(0x02, false, "0724384260928"), 13, std::nullopt},
        {"control characters", Reply(0x03, true, std::string("GB\x01YE9900001", 12)), 12, std::nullopt},
        {"cut short", std::vector<std::uint8_t>(12, 0x80), 13, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubChannelCode(c.reply, c.characters), c.code) << c.name;
    }
}

}  // namespace
}  // namespace velomar::drive::mmc

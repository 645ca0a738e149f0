// Page 05h as the drivers send it back: each MODE SENSE(10) reply a drive
// might give, and the exact MODE SELECT(10) parameter list that must follow.
// The expected bytes are composed as cdrdao (GenericMMC::setWriteParameters)
// and libburn (spc_select_write_params) compose the page: the drive's page
// with the write type, test write and BUFE set, no multi-session, no fixed
// packets, an audio track mode, data block type and session format, and the
// catalog number and ISRC fields cleared; the header's lengths cleared and no
// block descriptor.
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "ScriptedChannel.h"
#include "drive/MmcOperations.h"

namespace velomar::drive {
namespace {

using test::ScriptedChannel;
using Bytes = std::vector<std::uint8_t>;

Bytes Hex(std::string_view text)
{
    Bytes bytes;
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits.push_back(c);
        }
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Page length 32h, no block descriptor. PS set, TAO, FP and track mode 4,
// data block type 8, link size 7, packet size 16, audio pause 150; MCVAL with
// the catalog number 1234567890123, TCVAL with the ISRC USXXX9900001.
constexpr std::string_view kPage32WithCatalogAndIsrc =
    "00 3A 00 00 00 00 00 00"
    " 85 32 01 24 08 07 00 00 00 00 00 00 00 10 00 96"
    " 80 31 32 33 34 35 36 37 38 39 30 31 32 33 00 00"
    " 80 55 53 58 58 58 39 39 30 30 30 30 31 00 00 00"
    " 00 00 00 00";

// Page length 36h after an 8-byte block descriptor (2352-byte blocks). BUFE
// and session-at-once already set, audio pause 150, vendor bytes DEADBEEF.
constexpr std::string_view kPage36WithBufe =
    "00 46 00 00 00 00 00 08"
    " 00 00 00 00 00 00 09 30"
    " 05 36 42 00 00 00 00 00 00 00 00 00 00 00 00 96"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 DE AD BE EF";

// Page length 32h with byte 2's reserved bit 7 and LS_V set, multi-session
// 11b and copy set, CD-ROM XA session format, MCVAL only.
constexpr std::string_view kPage32WithReservedBitsAndMultiSession =
    "00 3A 00 00 00 00 00 00"
    " 05 32 A1 D4 08 00 00 00 20 00 00 00 00 00 00 96"
    " 80 39 38 37 36 35 34 33 32 31 30 39 38 37 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00";

struct PageCase {
    const char* name;
    std::string_view modeSense;
    WriteParameters parameters;
    std::string_view modeSelect;
};

class WriteParametersPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(WriteParametersPage, SendsExactlyTheComposedPage)
{
    const PageCase& c = GetParam();
    ScriptedChannel channel;
    channel.Answer({ScsiStatus::Good, Hex(c.modeSense), {}});
    ASSERT_TRUE(SetWriteParameters(channel, c.parameters));
    ASSERT_EQ(channel.sentCommands.size(), 2u);
    const Bytes expected = Hex(c.modeSelect);
    const auto& select = channel.sentCommands[1];
    EXPECT_EQ(select.cdb, (Bytes{0x55, 0x10, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(expected.size()), 0}));
    EXPECT_EQ(select.direction, DataDirection::Out);
    EXPECT_EQ(select.dataOut, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WriteParametersPage,
    ::testing::Values(
        PageCase{"CatalogAndIsrcOfAnotherProgramAreCleared",
                 kPage32WithCatalogAndIsrc,
                 {WriteMode::SessionAtOnce, 0, false, false},
                 "00 00 00 00 00 00 00 00"
                 " 05 32 02 00 00 07 00 00 00 00 00 00 00 10 00 96"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00"},
        PageCase{"RawKeepsNoFixedPacketsEither",
                 kPage32WithCatalogAndIsrc,
                 {WriteMode::Raw, 1, false, false},
                 "00 00 00 00 00 00 00 00"
                 " 05 32 03 00 01 07 00 00 00 00 00 00 00 10 00 96"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00"},
        PageCase{"BufeTheDriveHadIsClearedWhenNotAskedFor",
                 kPage36WithBufe,
                 {WriteMode::SessionAtOnce, 0, false, false},
                 "00 00 00 00 00 00 00 00"
                 " 05 36 02 00 00 00 00 00 00 00 00 00 00 00 00 96"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 DE AD BE EF"},
        PageCase{"BufeAndTestWriteWhenAskedFor",
                 kPage36WithBufe,
                 {WriteMode::SessionAtOnce, 0, true, true},
                 "00 00 00 00 00 00 00 00"
                 " 05 36 52 00 00 00 00 00 00 00 00 00 00 00 00 96"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 DE AD BE EF"},
        PageCase{"ReservedBitsStayMultiSessionAndCopyGo",
                 kPage32WithReservedBitsAndMultiSession,
                 {WriteMode::SessionAtOnce, 0, false, true},
                 "00 00 00 00 00 00 00 00"
                 " 05 32 E2 00 00 00 00 00 00 00 00 00 00 00 00 96"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00"},
        PageCase{"RawSimulatedWithNinetySixByteSubchannel",
                 kPage32WithReservedBitsAndMultiSession,
                 {WriteMode::Raw, 3, true, false},
                 "00 00 00 00 00 00 00 00"
                 " 05 32 B3 00 03 00 00 00 00 00 00 00 00 00 00 96"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 " 00 00 00 00"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace velomar::drive

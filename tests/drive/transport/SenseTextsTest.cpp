/*
 * Checks the table of additional sense texts and the wording built from a sense key and code pair.
 * The table must be sorted by the pair with no duplicates and no blank or space-ended text, and
 * every entry must be found again by lookup. SenseInWords is checked twice for each case: once
 * from the three raw numbers, and once from a SenseData parsed from device bytes. Unknown pairs,
 * vendor keys, flag bits above the key and sense too short to hold the codes cover the fallbacks.
 */
#include <gtest/gtest.h>

#include "drive/transport/ScriptedChannel.h"
#include "drive/transport/SenseTexts.h"

namespace velomar::drive::transport {
namespace {

TEST(SenseTable, IsOrderedWithEachPairOnceAndEveryTextWritten)
{
    const auto table = AdditionalSenseTable();
    ASSERT_GT(table.size(), 300u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_FALSE(table[i].text.empty()) << i;
        EXPECT_NE(table[i].text.back(), ' ') << table[i].text;
        if (i > 0) {
            // The pair packs into one number, ASC in the high byte, so a strictly rising sequence
            // also proves no pair appears twice; 3A/02 gives 0x3A02.
            const int previous = table[i - 1].asc << 8 | table[i - 1].ascq;
            const int current = table[i].asc << 8 | table[i].ascq;
            EXPECT_LT(previous, current) << "entry " << i << ": " << table[i].text;
        }
    }
}

TEST(SenseTable, FindsEveryEntryItHolds)
{
    // Every entry must round-trip through the lookup, so a lookup that stopped early or skipped
    // entries would fail here.
    for (const AdditionalSenseText& entry : AdditionalSenseTable()) {
        EXPECT_EQ(AdditionalSenseDescription(entry.asc, entry.ascq), entry.text);
    }
}

struct WordsCase {
    std::uint8_t key;
    std::uint8_t asc;
    std::uint8_t ascq;
    const char* words;
};

class SenseWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SenseWords, NamesTheCodeAndShowsTheThreeBytes)
{
    const WordsCase& c = GetParam();
    EXPECT_EQ(SenseInWords(c.key, c.asc, c.ascq), c.words);
    // The same three bytes go through SenseData parsing too, so both overloads must agree on key
    // extraction and wording.
    const SenseData sense = SenseData::FromDevice(test::SenseBytes(c.key, c.asc, c.ascq));
    EXPECT_EQ(SenseInWords(sense), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SenseWords,
    ::testing::Values(WordsCase{0x02, 0x3A, 0x02, "Medium not present - tray open (02/3A/02)"},
                      WordsCase{0x02, 0x3A, 0x01, "Medium not present - tray closed (02/3A/01)"},
                      WordsCase{0x02, 0x04, 0x08, "Logical unit not ready, long write in progress (02/04/08)"},
                      WordsCase{0x03, 0x0C, 0x00, "Write error (03/0C/00)"},
                      WordsCase{0x03, 0x0C, 0x09, "Write error - loss of streaming (03/0C/09)"},
                      WordsCase{0x05, 0x21, 0x02, "Invalid address for write (05/21/02)"},
                      WordsCase{0x05, 0x24, 0x00, "Invalid field in CDB (05/24/00)"},
                      WordsCase{0x05, 0x64, 0x00, "Illegal mode for this track (05/64/00)"},
                      WordsCase{0x06, 0x28, 0x00, "Not ready to ready change, medium may have changed (06/28/00)"},
                      WordsCase{0x05, 0x73, 0x02, "Power calibration area is full (05/73/02)"},
                      // A pair the table does not know falls back to the key's name.
                      WordsCase{0x05, 0xFE, 0x77, "Illegal request (05/FE/77)"},
                      WordsCase{0x09, 0x80, 0x01, "Vendor specific (09/80/01)"},
                      // Byte 2 carries flags above the key; only the key is shown.
                      WordsCase{0xE3, 0xF1, 0x00, "Medium error (03/F1/00)"}));

TEST(SenseWords, SenseTooShortForTheCodesReadsAsNoSense)
{
    // Only three bytes arrive. The key 02 is read from byte 2, but the code bytes lie beyond the
    // end and read as 00/00.
    const std::vector<std::uint8_t> shortSense = {0x70, 0x00, 0x02};
    EXPECT_EQ(SenseInWords(SenseData::FromDevice(shortSense)), "No additional sense information (02/00/00)");
}

}  // namespace
}  // namespace velomar::drive::transport

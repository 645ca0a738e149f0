// An audio BIN made with sox and a two-track CUE written for it, read
// through the recorder as a reader of each type reads it, and compared with
// what cd-info reports for the same CUE file.
#include <gtest/gtest.h>

#include <algorithm>

#include "DriveCommands.h"
#include "ToolOutput.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {
namespace {

using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

using TocRow = CdInfoTrack;

// Generates a two-second tone with sox as exactly 150 raw CD-DA sectors, writes a two-track CUE
// over it and loads it into an EmulatedDrive before each test. Every test sends CDBs built by the
// shared helpers through SendIn. The TOC is decoded by DriveRows and compared with cd-info's
// reading of the same CUE. The read tests compare returned bytes with the BIN kept in bin_, and
// the last test switches to the C2-pointer profile and injects a read fault.
std::string TwoDigits(int value)
{
    // Zero-pads a one-digit value: 3 gives "03", 30 stays "30".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Pairs the LBA and MSF answers of READ TOC into rows; the lead-out as 170.
std::vector<TocRow> DriveRows(const Bytes& lbaToc, const Bytes& msfToc)
{
    std::vector<TocRow> rows;
    // The data length in bytes 0-1 counts everything after itself, so 2 is added. For two tracks
    // and the lead-out it is 2 + 3 * 8 = 26, giving 28 bytes and descriptors at 4, 12 and 20.
    const std::size_t length = lbaToc[0] * 256u + lbaToc[1] + 2;
    for (std::size_t d = 4; d + 8 <= length; d += 8) {
        const int track = lbaToc[d + 2] == 0xAA ? 170 : lbaToc[d + 2];
        // Bytes 4-7 of an LBA-form descriptor hold the start address, big-endian.
        const auto lba = static_cast<std::int32_t>((lbaToc[d + 4] << 24) | (lbaToc[d + 5] << 16) |
                                                   (lbaToc[d + 6] << 8) | lbaToc[d + 7]);
        // The MSF reply has the same layout, so the same offset d reaches it: byte 5 is minutes, 6
        // seconds, 7 frames.
        const std::string msf =
            TwoDigits(msfToc[d + 5]) + ":" + TwoDigits(msfToc[d + 6]) + ":" + TwoDigits(msfToc[d + 7]);
        rows.push_back(TocRow{track, msf, lba});
    }
    return rows;
}

class SoxImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolInstalled("sox")) {
            // A missing tool fails the test rather than skipping it.
            FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
        }
        const std::string bin = (temp_ / "x.bin").string();
        // 44100 Hz * 2 channels * 2 bytes * 2 s = 352800 bytes, exactly 150 sectors of 2352, which
        // the next assertion holds.
        ToolOutput("sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw '" + bin + "' synth 2 sine 440 2>&1");
        bin_ = ReadFile(temp_ / "x.bin");
        ASSERT_EQ(bin_.size(), 150u * 2352);
        // Track 2 has INDEX 00 at sector 75 and INDEX 01 at 00:01:30, sector 105; the TOC reports
        // the INDEX 01 start.
        WriteFile(temp_ / "x.cue",
                  "TITLE \"Tones\"\n"
                  "FILE \"x.bin\" BINARY\n"
                  "  TRACK 01 AUDIO\n"
                  "    TITLE \"First\"\n"
                  "    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n"
                  "    INDEX 00 00:01:00\n"
                  "    INDEX 01 00:01:30\n");
        ASSERT_EQ(drive_.LoadImage(temp_ / "x.cue"), "");
    }

    TempFolder temp_;
    // Declared after temp_, so the folder exists before the drive is built on its images path.
    EmulatedDrive drive_{temp_ / "images"};
    std::string bin_;
};

TEST_F(SoxImage, TableOfContentsInBothFormsMatchesCdInfo)
{
    // 804 bytes is the 4-byte header plus room for 100 descriptors of 8 bytes.
    Bytes lbaToc(804);
    Bytes msfToc(804);
    ASSERT_TRUE(SendIn(drive_, ReadToc(false), lbaToc).Good());
    ASSERT_TRUE(SendIn(drive_, ReadToc(true), msfToc).Good());
    const std::vector<TocRow> drive = DriveRows(lbaToc, msfToc);
    // Track 2 at LBA 105 is 105 + 150 = 255 frames, 00:03:30; the lead-out at 150 is 300 frames,
    // 00:04:00.
    EXPECT_EQ(drive, (std::vector<TocRow>{{1, "00:02:00", 0}, {2, "00:03:30", 105}, {170, "00:04:00", 150}}));

    if (!ToolInstalled("cd-info")) {
        FAIL() << "cd-info (libcdio-utils) is not installed (scripts/install-deps.sh installs it)";
    }
    const std::string report =
        ToolOutput("cd-info --no-header --no-device-info --no-disc-mode -q --cue-file='" +
                   (temp_ / "x.cue").string() + "' 2>&1");
    EXPECT_EQ(drive, CdInfoTracks(report)) << report;
}

TEST_F(SoxImage, EveryReaderTypeReadsTheExactBytesOfTheBin)
{
    struct Reader {
        const char* name;
        Bytes cdb;
    };
    const Reader readers[] = {
        {"READ CD", ReadCd(0, 150)},
        {"READ(10)", Read10Style(0x28, 0, 150)},
        {"D4h", Read10Style(0xD4, 0, 150)},
        {"D8h", ReadD8(0, 150)},
    };
    for (const Reader& reader : readers) {
        Bytes audio(150 * 2352);
        const transport::ScsiResult result = SendIn(drive_, reader.cdb, audio);
        ASSERT_TRUE(result.Good()) << reader.name;
        EXPECT_EQ(result.transferred, audio.size()) << reader.name;
        EXPECT_TRUE(std::string(audio.begin(), audio.end()) == bin_) << reader.name;
    }
}

TEST_F(SoxImage, ReadsOfTenSectorsAnywhereMatchTheBin)
{
    // Reads start at 0, 10, ..., 140; the last one ends on sector 149, the end of the BIN.
    for (std::int32_t lba = 0; lba < 150; lba += 10) {
        Bytes audio(10 * 2352);
        ASSERT_TRUE(SendIn(drive_, ReadCd(lba, 10), audio).Good()) << lba;
        EXPECT_TRUE(std::string(audio.begin(), audio.end()) ==
                    bin_.substr(static_cast<std::size_t>(lba) * 2352, audio.size()))
            << lba;
    }
}

TEST_F(SoxImage, BufferShorterThanTheReadGetsOnlyWhatFits)
{
    // One sector and 100 bytes of room for a five-sector read: the status stays good and exactly
    // 2452 bytes arrive.
    Bytes audio(2352 + 100);
    const transport::ScsiResult result = SendIn(drive_, ReadCd(0, 5), audio);
    ASSERT_TRUE(result.Good());
    EXPECT_EQ(result.transferred, audio.size());
    EXPECT_TRUE(std::string(audio.begin(), audio.end()) == bin_.substr(0, audio.size()));
}

// The persona that reports C2 error pointers says so in page 2Ah and sends
// 294 bytes after each sector: a bit for every byte a read fault damaged
// (every 97th of the sector), none for a clean sector or a clean read.
TEST_F(SoxImage, TheC2PersonaSendsAPointerBitForEachDamagedByte)
{
    Bytes page(64);
    ASSERT_TRUE(SendIn(drive_, ModeSense(0x2A, 64), page).Good());
    // Page data follows the 8-byte mode parameter header; bit 4 of byte 5 of page 2Ah is the C2
    // pointer flag.
    EXPECT_EQ(page[8 + 5] & 0x10, 0) << "the strict drive reports no C2 pointers";
    drive_.SetProfile(emulated::DriveProfile::C2Pointers);
    ASSERT_TRUE(SendIn(drive_, ModeSense(0x2A, 64), page).Good());
    EXPECT_NE(page[8 + 5] & 0x10, 0);

    // Only sector 11 is faulty; the loop requires the flaky fault to damage the first read and not
    // the second.
    drive_.AddReadFault(emulated::ReadFault{11, 11, emulated::ReadFaultKind::Flaky});
    Bytes cdb = ReadCd(10, 2);
    cdb[9] = 0x12;  // user data, error field 01b
    // Each block is a sector followed by 294 pointer bytes, one bit for each of its 2352 bytes.
    constexpr std::size_t kBlock = 2352 + 294;
    for (const bool damagedRead : {true, false}) {
        Bytes blocks(2 * kBlock);
        const transport::ScsiResult result = SendIn(drive_, cdb, blocks);
        ASSERT_TRUE(result.Good());
        ASSERT_EQ(result.transferred, blocks.size());
        EXPECT_TRUE(std::string(blocks.begin(), blocks.begin() + 2352) == bin_.substr(10 * 2352, 2352));
        EXPECT_TRUE(std::all_of(blocks.begin() + 2352, blocks.begin() + kBlock, [](std::uint8_t b) { return b == 0; }));
        for (std::size_t byte = 0; byte < 2352; ++byte) {
            // Pointer bits run most significant first: sector byte 97 is bit 0x40 of pointer byte
            // 12.
            const bool flagged = (blocks[kBlock + 2352 + byte / 8] & (0x80 >> (byte % 8))) != 0;
            const bool changed = blocks[kBlock + byte] != static_cast<std::uint8_t>(bin_[11 * 2352 + byte]);
            EXPECT_EQ(flagged, damagedRead && byte % 97 == 0) << byte;
            EXPECT_EQ(changed, damagedRead && byte % 97 == 0) << byte;
        }
    }
    // Error field 10b (with the block error byte) is not offered.
    cdb[9] = 0x14;
    Bytes refused(kBlock + 2);
    EXPECT_EQ(SendIn(drive_, cdb, refused).status, transport::ScsiStatus::CheckCondition);
}

}  // namespace
}  // namespace velomar::drive::test

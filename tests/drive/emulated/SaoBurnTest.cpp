/*
 * Burns an emulated audio disc through the SaoBurn fixture and checks what the emulated drive
 * leaves behind. That means the BIN, CUE and CD-Text files in the image folder, the disc as read
 * back by READ TOC, READ CD and READ DISC INFORMATION, and what cd-info makes of the cue sheet.
 * BurnAll runs a whole burn. The step tests call Prepare, WriteLeadIn, WritePregap, WriteProgram
 * and Synchronize themselves and stop or misstep partway, to show that a refused, simulated,
 * interrupted or early-flushed burn leaves nothing that looks finished. drive_, packs_ and the
 * image folder are the fixture state that every test reads.
 */
#include <gtest/gtest.h>

#include "BurnFixture.h"
#include "ToolOutput.h"

namespace velomar::drive::test {
namespace {

using velomar::test::ReadFile;

// The audio the image's .bin must hold: the pattern of every program sector from LBA 0 up to
// kProgramSectors, back to back. No pregap sector is included, so the file starts at track 1's
// INDEX 01.
std::string ExpectedBin()
{
    std::string bin;
    // Each PatternSector is expected to be one raw 2352-byte sector, the same size READ CD returns
    // per block in the read-back test.
    for (std::int32_t lba = 0; lba < kProgramSectors; ++lba) {
        const Bytes sector = PatternSector(lba);
        bin.append(sector.begin(), sector.end());
    }
    return bin;
}

TEST_F(SaoBurn, FinishedDiscBecomesBinCueAndCdText)
{
    BurnAll();

    // LastImage is empty until a burn completes, so has_value is asserted before any dereference.
    const auto image = drive_->LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->bin, Images() / "Album X.bin");
    EXPECT_EQ(image->cue, Images() / "Album X.cue");
    EXPECT_EQ(image->cdText, Images() / "Album X.cdt");
    // No subchannel file is written for this burn, so its path stays empty.
    EXPECT_TRUE(image->subchannel.empty());
    EXPECT_EQ(ReadFile(image->bin), ExpectedBin());
    // Cue times count from the start of the .bin at 75 frames a second. Track 2's INDEX 01 at
    // 00:04:00 is 4 × 75 = 300 frames, its LBA in the TOC. INDEX 00 at 00:02:00 puts a 150-frame
    // pregap in front of it.
    EXPECT_EQ(ReadFile(image->cue),
              "CDTEXTFILE \"Album X.cdt\"\n"
              "TITLE \"Album X\"\n"
              "PERFORMER \"Band\"\n"
              "FILE \"Album X.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    TITLE \"One\"\n"
              "    PERFORMER \"Band\"\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    TITLE \"Two\"\n"
              "    PERFORMER \"Solo\"\n"
              "    INDEX 00 00:02:00\n"
              "    INDEX 01 00:04:00\n");

    // Each pack once, in sequence order, with no header in front (cd-info
    // refuses a file whose size is not a whole number of packs).
    std::string cdt = ReadFile(image->cdText);
    // Each CD-Text pack is 18 bytes, so the file size must be exactly the pack count times 18.
    ASSERT_EQ(cdt.size(), packs_.size() * 18);
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        EXPECT_EQ(cdt.substr(i * 18, 18), std::string(packs_[i].begin(), packs_[i].end())) << "pack " << i;
    }
}

TEST_F(SaoBurn, BurntDiscReadsBackItsTocAudioAndCdText)
{
    BurnAll();

    // 804 bytes is the full READ TOC buffer, the same length the command table expects of
    // ReadTocCommand.
    Bytes toc(804);
    ASSERT_TRUE(SendIn(*drive_, ReadToc(false), toc).Good());
    // The LBA-form TOC has a 4-byte header (length 26, first track 1, last track 2) and then
    // 8-byte descriptors. Track 1 is at 0, track 2 at 0x012C = 300, and lead-out 0xAA = 170 is at
    // 0x01F4 = 500.
    EXPECT_EQ(Bytes(toc.begin(), toc.begin() + 28),
              (Bytes{0, 26, 1, 2, 0,    0x10, 1, 0,    0,    0, 0, 0, 0,    0x10,
                     2, 0,  0, 0, 0x01, 0x2C, 0, 0x10, 0xAA, 0, 0, 0, 0x01, 0xF4}));
    // One 2352-byte raw sector per program block, so the read-back compares byte for byte with
    // ExpectedBin.
    Bytes audio(kProgramSectors * 2352);
    ASSERT_TRUE(SendIn(*drive_, ReadCd(0, kProgramSectors), audio).Good());
    EXPECT_EQ(std::string(audio.begin(), audio.end()), ExpectedBin());

    Bytes cdText(2048);
    // Format 5 of READ TOC returns the CD-Text packs after a 4-byte header. This is why the
    // transfer is 4 plus 18 per pack and the first pack starts at offset 4.
    const transport::ScsiResult result = SendIn(*drive_, ReadToc(false, 5, 2048), cdText);
    ASSERT_TRUE(result.Good());
    EXPECT_EQ(result.transferred, 4 + packs_.size() * 18);
    EXPECT_TRUE(std::equal(packs_[0].begin(), packs_[0].end(), cdText.begin() + 4));

    Bytes discInfo(34);
    // READ DISC INFORMATION, with the same CDB as the command table's ReadDiscInformation. The low
    // two bits of byte 2 carry the disc status the tests label complete or blank.
    ASSERT_TRUE(SendIn(*drive_, Cdb({0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0}), discInfo).Good());
    EXPECT_EQ(discInfo[2] & 0x03, 2) << "complete";
    EXPECT_EQ(discInfo[21], 0xFF);
}

TEST_F(SaoBurn, CdInfoReadsTheImageAsBurnt)
{
    // A missing tool fails this test instead of skipping it, so a machine without cd-info cannot
    // pass it silently.
    if (!ToolInstalled("cd-info")) {
        FAIL() << "cd-info (libcdio-utils) is not installed (scripts/install-deps.sh installs it)";
    }
    BurnAll();
    const auto image = drive_->LastImage();
    ASSERT_TRUE(image.has_value());

    // cd-info reads the cue file and its stderr goes into the same report. The whole report is
    // printed when the rows do not match.
    const std::string report = ToolOutput("cd-info --no-header --no-device-info --no-disc-mode --cue-file='" +
                                          image->cue.string() + "' 2>&1");
    // cd-info gives MSF as LSN + 150 frames. LSN 300 is 450 frames, or 00:06:00. The lead-out at
    // 500 is 650 frames, or 8 s and 50 frames, shown as 00:08:50.
    EXPECT_EQ(CdInfoTracks(report),
              (std::vector<CdInfoTrack>{{1, "00:02:00", 0}, {2, "00:06:00", 300}, {170, "00:08:50", 500}}))
        << report;
}

TEST_F(SaoBurn, SecondImageOfTheSameNameGetsANumber)
{
    BurnAll();
    const auto first = drive_->LastImage();
    // The first burn leaves the disc complete, so a fresh blank disc must go in before the same
    // album can be burnt again.
    drive_->InsertBlankDisc(emulated::DiscPreset::BlankCdR80);
    BurnAll();
    const auto second = drive_->LastImage();

    ASSERT_TRUE(first && second);
    // The second image gets " (2)" on every file name, and its cue must point at its own .bin. The
    // first image's files stay as they were.
    EXPECT_EQ(second->bin, Images() / "Album X (2).bin");
    EXPECT_EQ(second->cdText, Images() / "Album X (2).cdt");
    EXPECT_NE(ReadFile(second->cue).find("FILE \"Album X (2).bin\" BINARY"), std::string::npos);
    EXPECT_NE(ReadFile(first->cue).find("FILE \"Album X.bin\" BINARY"), std::string::npos);
    EXPECT_EQ(ReadFile(first->bin), ExpectedBin());
}

TEST_F(SaoBurn, EjectingTheFinishedDiscLeavesAFreshBlankOneInTheDrive)
{
    BurnAll();
    // The eject CDB of StartStopUnit, followed by TEST UNIT READY so that the drive reports on the
    // disc now loaded.
    ASSERT_TRUE(Send(*drive_, Cdb({0x1B, 0, 0, 0, 0x02, 0})).Good());
    ASSERT_TRUE(Send(*drive_, Cdb({0x00, 0, 0, 0, 0, 0})).Good());
    Bytes discInfo(34);
    ASSERT_TRUE(SendIn(*drive_, Cdb({0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0}), discInfo).Good());
    EXPECT_EQ(discInfo[2] & 0x03, 0) << "blank";
}

// Puts a drive whose next writable address is 100 in front of writes to other places. Each refusal
// must carry the same sense, and the burn must still finish with the complete audio.
TEST_F(SaoBurn, WriteAwayFromTheNextAddressIsRefusedAndTheBurnGoesOn)
{
    Prepare();
    WriteLeadIn();
    WritePregap();
    WriteProgram(0, 100);
    // Sector 99 and sector 0 rewrite audio already written, 101 skips one sector and -150 goes
    // back into the pregap. Every one is refused with the same sense.
    for (const std::int32_t wrong : {99, 101, 0, -150}) {
        const transport::ScsiResult result = SendOut(*drive_, Write10(wrong, 1), Bytes(2352));
        EXPECT_EQ(result.status, transport::ScsiStatus::CheckCondition) << wrong;
        EXPECT_EQ(result.sense.Key(), 5);
        EXPECT_EQ(result.sense.Code(), 0x21);
        EXPECT_EQ(result.sense.Qualifier(), 0x02);
    }
    WriteProgram(100, kProgramSectors);
    // A write past the end of the program is refused with another qualifier (0x00) than the
    // misplaced writes above (0x02).
    const transport::ScsiResult beyond = SendOut(*drive_, Write10(kProgramSectors, 1), Bytes(2352));
    EXPECT_EQ(beyond.sense.Code(), 0x21);
    EXPECT_EQ(beyond.sense.Qualifier(), 0x00);
    ASSERT_TRUE(Synchronize().Good());
    ASSERT_TRUE(drive_->LastImage().has_value());
    EXPECT_EQ(ReadFile(drive_->LastImage()->bin), ExpectedBin());
}

TEST_F(SaoBurn, WriteWithTheWrongBlockSizeMovesNoData)
{
    // The data holds 96 bytes for a two-block write, so the block size does not match. The command
    // must fail outright and not return CHECK CONDITION. WriteLeadIn then writes the lead-in from
    // its start.
    Prepare();
    // The lead-in takes 96-byte blocks: a 2352-byte block there is short of nothing but wrong.
    const transport::ScsiResult shortData = SendOut(*drive_, Write10(kLeadInLba, 2), Bytes(96));
    EXPECT_EQ(shortData.status, transport::ScsiStatus::Failed);
    WriteLeadIn();
}

TEST_F(SaoBurn, SimulationWritesNothingAndLeavesTheDiscBlank)
{
    // The true argument runs the burn as a simulation. No image may be recorded, no file of any
    // kind may appear, and the disc must still read as blank.
    BurnAll(true);
    EXPECT_FALSE(drive_->LastImage().has_value());
    // An empty suffix matches every file, so this checks that the image folder holds nothing at
    // all.
    EXPECT_TRUE(FilesEndingIn("").empty());
    Bytes discInfo(34);
    ASSERT_TRUE(SendIn(*drive_, Cdb({0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0}), discInfo).Good());
    EXPECT_EQ(discInfo[2] & 0x03, 0) << "blank";
}

TEST_F(SaoBurn, InterruptedBurnLeavesNothingThatLooksFinished)
{
    Prepare();
    WriteLeadIn();
    WritePregap();
    WriteProgram(0, 200);
    // Until Synchronize ends the burn, the audio lives only in a .part file, never under the .bin
    // or .cue name.
    EXPECT_TRUE(FilesEndingIn(".bin").empty());
    EXPECT_TRUE(FilesEndingIn(".cue").empty());
    EXPECT_FALSE(FilesEndingIn(".part").empty()) << "the audio so far is kept under a temporary name";

    ASSERT_TRUE(Send(*drive_, Cdb({0x1B, 0, 0, 0, 0x02, 0})).Good());  // the dialog ejects after a cancel
    // The eject that follows a cancel removes the partial .part file as well.
    EXPECT_TRUE(FilesEndingIn("").empty());
    EXPECT_FALSE(drive_->LastImage().has_value());
}

TEST_F(SaoBurn, DriveGoneInTheMiddleOfABurnLeavesNothing)
{
    Prepare();
    WriteLeadIn();
    // The burn is cut off inside the pregap (LBAs -150 to 0). Destroying the emulated drive must
    // then delete whatever it had begun to write.
    WriteProgram(-150, 0);
    drive_.reset();
    EXPECT_TRUE(FilesEndingIn("").empty());
}

TEST_F(SaoBurn, CacheFlushBeforeTheLastSectorKeepsNoImage)
{
    Prepare();
    WriteLeadIn();
    WritePregap();
    WriteProgram(0, 250);
    // SYNCHRONIZE CACHE before the last program sector is refused with sense code 0x2C. The
    // partial files are dropped, and the reason is left in LastProblem.
    const transport::ScsiResult result = Synchronize();
    EXPECT_EQ(result.status, transport::ScsiStatus::CheckCondition);
    EXPECT_EQ(result.sense.Code(), 0x2C);
    EXPECT_TRUE(FilesEndingIn("").empty());
    EXPECT_FALSE(drive_->LastProblem().empty());
}

}  // namespace
}  // namespace velomar::drive::test

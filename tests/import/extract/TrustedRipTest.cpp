// Rips that can be trusted: the drive's read offset undone, damaged sectors
// read again until two reads agree (or named), the AccurateRip verdicts and
// rip.log, on a noise disc in the image recorder.
#include <gtest/gtest.h>

#include <algorithm>

#include "HookedTarget.h"
#include "NoiseDisc.h"
#include "import/accuraterip/IndependentAccurateRip.h"
#include "import/extract/ExtractJob.h"
#include "support/TempFolder.h"

namespace velomar::import::test {
namespace {

using drive::emulated::ReadFault;
using drive::emulated::ReadFaultKind;
using velomar::test::ReadFile;

// The job names its folder after this key, DISC#1234, where Audio looks for the files.
constexpr std::uint32_t kDiscKey = 0x1234;
// The SCSI operation code of READ CD, to pick those commands out of the drive's log.
constexpr std::uint8_t kReadCd = 0xBE;

// Each test gets a new noise disc, output folder and message targets; SetUp stops the test when
// the image did not load or device 0 could not be opened.
class TrustedRip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(disc.LoadError(), "");
        ASSERT_TRUE(disc.Transport().Init(0, false));
    }

    // The two tracks as index, first sector and end sector; the titles become the files One.wav
    // and Two.wav.
    std::vector<ExtractTrack> BothTracks() const
    {
        return {ExtractTrack{0, 0, NoiseDisc::kTrack2Start, "One", "", "", 0, "", ""},
                ExtractTrack{1, NoiseDisc::kTrack2Start, NoiseDisc::kLeadOut, "Two", "", "", 0, "", ""}};
    }

    // The offset given to the job must match the drive's for the files to equal the disc; audioEnd
    // at the lead-out bounds every read.
    ExtractReading Reading(int offset, bool secure) const
    {
        ExtractReading reading;
        reading.offsetSamples = offset;
        reading.secure = secure;
        reading.audioEnd = NoiseDisc::kLeadOut;
        reading.firstAudioIndex = 0;
        reading.lastAudioIndex = 1;
        return reading;
    }

    // Start then Join makes the rip run to its end before the result is read; the worker's
    // messages pile up in the two targets' queues.
    RipResult Run(const ExtractReading& reading)
    {
        ExtractJob job(disc.Transport(), progress, owner, BothTracks(), kDiscKey,
                       ExtractPlace{temp.Path(), "_", {}});
        job.SetReading(reading);
        job.Start();
        job.Join();
        return job.Extracted();
    }

    // Drops the 44-byte WAV header to compare raw samples; a file shorter than that gives an empty
    // string, so a comparison fails instead of throwing.
    std::string Audio(const std::string& name) const
    {
        const std::string file = ReadFile(temp / "DISC#1234" / name);
        return file.size() >= 44 ? file.substr(44) : std::string();
    }

    // READ CD commands as (LBA, sectors).
    std::vector<std::pair<std::int32_t, std::int32_t>> Reads()
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> reads;
        for (const auto& command : disc.Drive().Log()) {
            if (command.cdb[0] == kReadCd) {
                // READ CD holds the LBA big-endian in bytes 2 to 5 and the sector count in bytes 6
                // to 8.
                reads.emplace_back((command.cdb[2] << 24) | (command.cdb[3] << 16) | (command.cdb[4] << 8) |
                                       command.cdb[5],
                                   (command.cdb[6] << 16) | (command.cdb[7] << 8) | command.cdb[8]);
            }
        }
        return reads;
    }

    NoiseDisc disc;
    velomar::test::TempFolder temp;
    HookedTarget progress;
    HookedTarget owner;
};

// The drive is set to each offset and the job told the same offset.
class ReadOffsets : public TrustedRip, public ::testing::WithParamInterface<int> {};

// Offsets real drives have; the disc's silent ends stand for what no drive
// can read before its first sector or past its lead-out.
TEST_P(ReadOffsets, TheDrivesOffsetUndoneGivesTheDiscsOwnTracks)
{
    // 1186 samples is under the 4410 silent samples at either end, so a shifted read past the
    // disc's edge meets only silence.
    disc.Drive().SetReadOffset(GetParam());
    const RipResult result = Run(Reading(GetParam(), false));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_TRUE(Audio("One.wav") == disc.Track(1));
    EXPECT_TRUE(Audio("Two.wav") == disc.Track(2));
    EXPECT_TRUE(result.tracks[0].suspicious.empty());
}

INSTANTIATE_TEST_SUITE_P(RealDrives, ReadOffsets, ::testing::Values(-667, 0, 6, 102, 1186));

TEST_F(TrustedRip, AnOffsetLeftUncorrectedShiftsTheTracks)
{
    // The drive shifts by 102 samples while the job is told 0.
    disc.Drive().SetReadOffset(102);
    Run(Reading(0, false));
    EXPECT_FALSE(Audio("One.wav") == disc.Track(1));
    // What the drive delivers is the disc 102 samples late.
    EXPECT_TRUE(Audio("Two.wav").substr(102 * 4) == disc.Track(2).substr(0, disc.Track(2).size() - 102 * 4));
}

TEST_F(TrustedRip, TheReadsReachOneSectorFurtherOnForAPositiveOffsetAndStopAtTheLeadOut)
{
    // A sector holds 588 samples (2352 bytes / 4), so 1186 samples is 2 × 588 + 10.
    disc.Drive().SetReadOffset(1186);
    Run(Reading(1186, false));
    const auto reads = Reads();
    // 1186 samples are two sectors and 10 samples: every read starts two
    // sectors on and takes one sector more, never past sector 799.
    EXPECT_NE(std::find(reads.begin(), reads.end(), std::pair(2, 11)), reads.end());
    for (const auto& [lba, count] : reads) {
        EXPECT_LE(lba + count, NoiseDisc::kLeadOut) << lba << "+" << count;
    }
}

TEST_F(TrustedRip, AFlakyRangeIsReadAgainUntilTwoReadsAgreeAndTheFilesAreRight)
{
    // Sectors 120 to 124 give wrong data on some reads but not all.
    disc.Drive().AddReadFault(ReadFault{120, 124, ReadFaultKind::Flaky});
    disc.Drive().SetReadOffset(6);
    // Secure reading, so each range is read until two reads agree.
    const RipResult result = Run(Reading(6, true));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_TRUE(Audio("One.wav") == disc.Track(1));
    EXPECT_TRUE(Audio("Two.wav") == disc.Track(2));
    EXPECT_TRUE(result.tracks[0].suspicious.empty());
    EXPECT_FALSE(result.tracks[0].Inaccurate());
}

TEST_F(TrustedRip, WithoutSecureReadingAFlakyRangeGoesIntoTheFileUnnoticed)
{
    disc.Drive().AddReadFault(ReadFault{120, 124, ReadFaultKind::Flaky});
    // Plain reading takes the first read, so a wrong one goes into the file with nothing flagged.
    const RipResult result = Run(Reading(0, false));
    EXPECT_FALSE(Audio("One.wav") == disc.Track(1));
    EXPECT_TRUE(result.tracks[0].suspicious.empty());
}

TEST_F(TrustedRip, ARangeAlwaysReadWrongIsNamedSectorBySector)
{
    // Sectors 520 to 522, all three, always read wrong; they fall in track 2, which starts at 500.
    disc.Drive().AddReadFault(ReadFault{520, 522, ReadFaultKind::Always});
    const RipResult result = Run(Reading(0, true));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_TRUE(result.tracks[0].suspicious.empty());
    EXPECT_EQ(result.tracks[1].suspicious, (std::vector<std::int32_t>{520, 521, 522}));
    // Named sectors make the track inaccurate even with no database lookup.
    EXPECT_TRUE(result.tracks[1].Inaccurate());
    EXPECT_TRUE(Audio("One.wav") == disc.Track(1));
}

// A drive that reports C2 error pointers is read with them: what it flags
// is read again even in plain reading, and never counts towards agreement.
TEST_F(TrustedRip, ADriveWithC2PointersHasAFlaggedFlakyRangeReadAgainEvenInPlainReading)
{
    // Only this profile reports C2 error pointers.
    disc.Drive().SetProfile(drive::emulated::DriveProfile::C2Pointers);
    disc.Drive().AddReadFault(ReadFault{120, 124, ReadFaultKind::Flaky});
    disc.Drive().SetReadOffset(102);
    const RipResult result = Run(Reading(102, false));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_TRUE(result.errorPointers);
    EXPECT_TRUE(Audio("One.wav") == disc.Track(1));
    EXPECT_TRUE(Audio("Two.wav") == disc.Track(2));
    EXPECT_TRUE(result.tracks[0].suspicious.empty());
    // The reads of the audio asked for the pointers (READ CD error field
    // 01b); only the run-up reads before each track and the far reads that
    // empty the cache before a sector is read again, whose data is not
    // kept, go without.
    int withPointers = 0;
    for (const auto& command : disc.Drive().Log()) {
        if (command.cdb[0] != kReadCd) {
            continue;
        }
        const std::int32_t lba = (command.cdb[2] << 24) | (command.cdb[3] << 16) | (command.cdb[4] << 8) | command.cdb[5];
        // 0x12 sets the user-data bit and error field 01b, C2 pointers with the data.
        if (command.cdb[9] == 0x12) {
            ++withPointers;
        } else {
            // Allowed without pointers: sector 0, 490 (ten sectors before track 2) and 799 (the
            // last sector).
            EXPECT_TRUE(lba == 0 || lba == NoiseDisc::kTrack2Start - 10 || lba == NoiseDisc::kLeadOut - 1) << lba;
        }
    }
    // 800 sectors in reads of ten are at least 80 reads of the audio.
    EXPECT_GE(withPointers, 80);
}

TEST_F(TrustedRip, WithC2PointersARangeAlwaysReadWrongIsNamedInPlainAndSecureReading)
{
    disc.Drive().SetProfile(drive::emulated::DriveProfile::C2Pointers);
    disc.Drive().AddReadFault(ReadFault{520, 521, ReadFaultKind::Always});
    // The same fixture runs twice; the output folder is removed after each pass so the second
    // writes its files afresh.
    for (const bool secure : {false, true}) {
        const RipResult result = Run(Reading(0, secure));
        ASSERT_EQ(result.tracks.size(), 2u) << secure;
        EXPECT_EQ(result.tracks[1].suspicious, (std::vector<std::int32_t>{520, 521})) << secure;
        EXPECT_TRUE(Audio("One.wav") == disc.Track(1)) << secure;
        std::filesystem::remove_all(temp / "DISC#1234");
    }
}

TEST_F(TrustedRip, ADriveWithoutC2PointersIsNeverAskedForThem)
{
    disc.Drive().AddReadFault(ReadFault{120, 124, ReadFaultKind::Flaky});
    const RipResult result = Run(Reading(0, true));
    EXPECT_FALSE(result.errorPointers);
    EXPECT_TRUE(Audio("One.wav") == disc.Track(1));
    for (const auto& command : disc.Drive().Log()) {
        if (command.cdb[0] == kReadCd) {
            // The error field, bits 2 and 1 of byte 9, stays zero in every READ CD.
            EXPECT_EQ(command.cdb[9] & 0x06, 0);
        }
    }
}

TEST_F(TrustedRip, EveryRangeIsReadTwiceWithAFarReadBetween)
{
    // No faults: every range still takes two reads.
    Run(Reading(0, true));
    const auto reads = Reads();
    // Each range: read, a read far from it (the end of the disc for a range
    // in its first half, the start for one in its second), read again.
    const auto far = std::find(reads.begin(), reads.end(), std::pair(NoiseDisc::kLeadOut - 1, 1));
    ASSERT_NE(far, reads.end());
    ASSERT_TRUE(far != reads.begin() && far + 1 != reads.end());
    EXPECT_EQ(*(far - 1), std::pair(0, 10));
    EXPECT_EQ(*(far + 1), std::pair(0, 10));
    // Sector 450 lies in the second half, so its far read is sector 0, one sector.
    const auto near450 = std::find(reads.begin(), reads.end(), std::pair(450, 10));
    ASSERT_TRUE(near450 != reads.end() && reads.end() - near450 >= 3);
    EXPECT_EQ(*(near450 + 1), std::pair(0, 1));
    EXPECT_EQ(*(near450 + 2), std::pair(450, 10));
}

// The database's file for the noise disc: 2 tracks at 0 and 500, lead-out 800.
accuraterip::DiscIdent NoiseIdent()
{
    // The number of tracks, the sum of the starts and lead-out (1300 = 0x514), and the sum of each
    // position, 0 counted as 1, times its place (1 + 1000 + 2400 = 3401 = 0xD49).
    return accuraterip::DiscIdent{2, 0 + 500 + 800, 1 * 1 + 500 * 2 + 800 * 3, 0xABCD};  // 514h, D49h
}

ExtractReading WithDatabase(ExtractReading reading, std::string reply,
                            accuraterip::LookupReply::Status status = accuraterip::LookupReply::Status::Found)
{
    reading.ident = NoiseIdent();
    reading.fetch = [reply, status](const std::string& file, const platform::Event&) {
        // The first three folders are the last three hex digits of 514 from the right: 4, 1, 5.
        EXPECT_EQ(file, "4/1/5/dBAR-002-00000514-00000d49-0000abcd.bin");
        // Only a failed lookup carries a message, which the result gives back as databaseProblem.
        return accuraterip::LookupReply{status, reply, status == accuraterip::LookupReply::Status::Failed ? "refused" : ""};
    };
    return reading;
}

TEST_F(TrustedRip, TheDatabasesEntryMakesEveryTrackAccuratelyRipped)
{
    const auto one = IndependentChecksumsOf(disc.Track(1), true, false);
    const auto two = IndependentChecksumsOf(disc.Track(2), false, true);
    // Track 1 matches v1 with confidence 3 in one record and v2 with 8 in the other; the higher is
    // kept, with its version. 0xDEAD matches nothing, so track 2 rests on its v2 entry.
    const std::string reply = DbarRecord(0x514, 0xd49, 0xABCD, {{3, one.v1, 0}, {3, 0xDEAD, 0}}) +
                              DbarRecord(0x514, 0xd49, 0xABCD, {{8, one.v2, 0}, {5, two.v2, 0}});
    const RipResult result = Run(WithDatabase(Reading(0, true), reply));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_EQ(result.databaseProblem, "");
    EXPECT_EQ(result.tracks[0].verdict.verdict, accuraterip::Verdict::Accurate);
    EXPECT_EQ(result.tracks[0].verdict.confidence, 8);
    EXPECT_EQ(result.tracks[0].verdict.version, 2);
    EXPECT_EQ(result.tracks[1].verdict.verdict, accuraterip::Verdict::Accurate);
    EXPECT_EQ(result.tracks[1].verdict.confidence, 5);
}

TEST_F(TrustedRip, EntriesThatMatchNothingMakeTheRipInaccurate)
{
    // Checksums 1 and 2 match neither track; the confidence the entry holds still comes back with
    // the verdict.
    const std::string reply = DbarRecord(0x514, 0xd49, 0xABCD, {{6, 1, 0}, {7, 2, 0}});
    const RipResult result = Run(WithDatabase(Reading(0, true), reply));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_EQ(result.tracks[0].verdict.verdict, accuraterip::Verdict::NotAccurate);
    EXPECT_EQ(result.tracks[1].verdict.confidence, 7);
    EXPECT_TRUE(result.tracks[1].Inaccurate());
}

TEST_F(TrustedRip, AMissingEntryIsNotInTheDatabaseAndAFailureIsNamed)
{
    // A disc the database lacks is not called inaccurate and is no database problem.
    const RipResult missing = Run(WithDatabase(Reading(0, false), "", accuraterip::LookupReply::Status::Missing));
    ASSERT_EQ(missing.tracks.size(), 2u);
    EXPECT_EQ(missing.tracks[0].verdict.verdict, accuraterip::Verdict::NotInDatabase);
    EXPECT_FALSE(missing.tracks[0].Inaccurate());
    EXPECT_EQ(missing.databaseProblem, "");

    const RipResult failed = Run(WithDatabase(Reading(0, false), "", accuraterip::LookupReply::Status::Failed));
    EXPECT_EQ(failed.databaseProblem, "refused");
    EXPECT_EQ(failed.tracks[0].verdict.verdict, accuraterip::Verdict::NotChecked);

    // Two bytes are too few to hold a record.
    const RipResult damaged = Run(WithDatabase(Reading(0, false), "\x02\x01"));
    EXPECT_EQ(damaged.databaseProblem, "the AccurateRip reply is damaged");
}

TEST_F(TrustedRip, AnotherPressingsOffsetIsFoundAndItsChecksumsMatch)
{
    // The pressing the database knows holds the same audio 30 samples
    // earlier: its tracks are this disc's read 30 samples further on.
    const int shift = 30;
    // Dropping 30 samples at the front and padding 30 silent ones at the end moves every sample 30
    // earlier.
    const std::string later = disc.Bytes().substr(shift * 4) + std::string(shift * 4, '\0');
    const std::string one = later.substr(0, 500 * 2352);
    const auto checksums = IndependentChecksumsOf(one, true, false);
    // The checksum of sector 450 alone fills each entry's third field, where the other pressing's
    // offset is searched.
    const auto sector450 = IndependentChecksumsOf(one.substr(450 * 2352, 2352), false, false).v1;
    // Track 2's entry, 0x1, matches nothing, so only track 1 is accurate.
    const std::string reply = DbarRecord(0x514, 0xd49, 0xABCD, {{4, checksums.v2, sector450}, {4, 0x1, 0}});
    const RipResult result = Run(WithDatabase(Reading(0, false), reply));
    ASSERT_EQ(result.tracks.size(), 2u);
    EXPECT_EQ(result.tracks[0].verdict.verdict, accuraterip::Verdict::Accurate);
    EXPECT_EQ(result.tracks[0].verdict.pressingOffset, shift);
    EXPECT_EQ(result.tracks[0].verdict.confidence, 4);
    EXPECT_EQ(result.tracks[1].verdict.verdict, accuraterip::Verdict::NotAccurate);
}

TEST_F(TrustedRip, TheLogNamesOffsetModeCrcVerdictsAndSuspiciousTimes)
{
    // One sector, 520, always reads wrong.
    disc.Drive().AddReadFault(ReadFault{520, 520, ReadFaultKind::Always});
    disc.Drive().SetReadOffset(102);
    ExtractReading reading = WithDatabase(Reading(102, true), "", accuraterip::LookupReply::Status::Missing);
    reading.logHead = "Velomar test rip log\n";
    const RipResult result = Run(reading);
    ASSERT_EQ(result.log, temp / "DISC#1234" / "rip.log");
    const std::string log = ReadFile(result.log);
    char crc[16];
    // The log writes the CRC as eight upper-case hex digits.
    std::snprintf(crc, sizeof crc, "%08X", result.tracks[0].crc);
    // 00:08:70 is sector 520 plus the 150 sectors before LBA 0: 670 frames at 75 a second is 8 s
    // and 70 frames.
    for (const std::string& part : std::vector<std::string>{"Velomar test rip log\n", "Read offset of the drive: +102 samples\n",
          "Secure reading: every range read until two reads agree\n", "  File: One.wav\n",
          std::string("  CRC-32: ") + crc + "\n", "  AccurateRip: not in the database\n",
          "  1 suspicious positions, the first at 00:08:70: 00:08:70\n", "Not every track was read accurately.\n"}) {
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    }
}

}  // namespace
}  // namespace velomar::import::test

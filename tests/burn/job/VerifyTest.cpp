// Verifying after burning: the writer's CRC of every sector sent, the disc
// read back through the same drive, a sector altered on read-back named by
// its track and disc time, and a drive's read offset found and undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "JobBench.h"
#include "app/Texts.h"
#include "burn/verify/DiscVerifier.h"
#include "burn/verify/ReadOffsetStore.h"
#include "burn/verify/SectorCrc.h"
#include "burn/verify/VerifyReport.h"

namespace velomar::burn::test {
namespace {

using verify::VerifyReport;

TEST(SectorCrc, IsTheCrc32OfZipAndEthernet)
{
    // "123456789" is the customary CRC check input, and 0xCBF43926 is its CRC-32 check value. The
    // precomputed silent CRC must equal the CRC of a sector of zeros.
    const std::string check = "123456789";
    EXPECT_EQ(verify::SectorCrc({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
    EXPECT_EQ(verify::SilentSectorCrc(), verify::SectorCrc(std::vector<std::uint8_t>(kSectorBytes, 0)));
}

struct TocCase {
    const char* name;
    std::vector<std::int32_t> discStarts;
    std::int32_t discLeadOut;
    std::vector<std::string> differences;
};

TEST(TocDifferences, NameEveryTrackStartAndTheLeadOutThatDifferFromWhatWasSent)
{
    // Expected times are minutes:seconds:frames at 75 frames a second, with 150 frames added to
    // the LBA. So 14365 becomes 14515 frames, which is 193 seconds and 40 frames, 03:13:40, and a
    // lead-out at 100 becomes 250 frames, 00:03:25.
    verify::SentDisc sent;
    sent.trackStarts = {0, 14250};  // 00:02:00 and 03:12:00
    sent.leadOut = 18000;           // 04:02:00
    const std::vector<TocCase> cases{
        {"the same", {0, 14250}, 18000, {}},
        {"a later second track", {0, 14365}, 18000, {"Track 2 starts at 03:13:40 on the disc, 03:12:00 was sent."}},
        {"a short disc", {0, 14250}, 100, {"The lead-out starts at 00:03:25 on the disc, 04:02:00 was sent."}},
        {"one track, ending early",
         {0},
         100,
         {"The disc holds 1 tracks, and 2 were written.",
          "The lead-out starts at 00:03:25 on the disc, 04:02:00 was sent."}},
        {"every start moved",
         {10, 14260},
         18000,
         {"Track 1 starts at 00:02:10 on the disc, 00:02:00 was sent.",
          "Track 2 starts at 03:12:10 on the disc, 03:12:00 was sent."}},
    };
    // In the one-track case the count mismatch is named first, then the lead-out. The second
    // track, which the disc lacks, gets no start line.
    for (const TocCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verify::DiscVerifier::TocDifferences(c.discStarts, c.discLeadOut, sent), c.differences);
    }
}

// Samples that never repeat within a disc, as music does not.
std::uint32_t NextNoise(std::uint32_t& state)
{
    // A 32-bit linear congruential step that wraps modulo 2^32. The low 8 bits are dropped because
    // in such a generator they repeat with short periods.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// `sectors` of noise from LBA 0 on, silent before `firstSound`.
std::vector<std::uint8_t> NoiseDisc(std::int32_t sectors, std::int32_t firstSound)
{
    // Bytes before firstSound stay zero, so those sectors are silence. The fixed seed 7 makes
    // every call with the same arguments yield the same disc.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sectors) * kSectorBytes, 0);
    std::uint32_t state = 7;
    for (std::size_t i = static_cast<std::size_t>(firstSound) * kSectorBytes; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(NextNoise(state));
    }
    return bytes;
}

std::vector<std::uint32_t> Crcs(const std::vector<std::uint8_t>& bytes, std::int32_t first, std::int32_t count)
{
    std::vector<std::uint32_t> crcs;
    // One CRC per sector from LBA first to first + count - 1. The caller keeps that range inside
    // bytes.
    for (std::int32_t i = first; i < first + count; ++i) {
        crcs.push_back(verify::SectorCrc(std::span(bytes).subspan(static_cast<std::size_t>(i) * kSectorBytes,
                                                                  kSectorBytes)));
    }
    return crcs;
}

// What a drive reading `offset` samples late returns from `firstLba` on.
std::vector<std::uint8_t> ReadWithOffset(const std::vector<std::uint8_t>& disc, std::int32_t firstLba,
                                         std::int32_t count, int offset)
{
    std::vector<std::uint8_t> read(static_cast<std::size_t>(count) * kSectorBytes, 0);
    for (std::size_t i = 0; i < read.size(); ++i) {
        // A sample is 4 bytes, two 16-bit channels, so a drive late by offset samples returns the
        // disc byte offset * 4 earlier. With offset 48, byte 0 of LBA 0 maps to -192 and stays
        // zero, as does anything past the disc's end.
        const std::int64_t at = std::int64_t{firstLba} * kSectorBytes + static_cast<std::int64_t>(i) - offset * 4;
        if (at >= 0 && at < static_cast<std::int64_t>(disc.size())) {
            read[i] = disc[static_cast<std::size_t>(at)];
        }
    }
    return read;
}

// offset is the drive's read offset in samples, and firstSound is the first non-silent sector.
// found is what AlignOffset must report, or nullopt when no offset is to be found.
struct OffsetCase {
    int offset;
    std::int32_t firstSound;
    std::optional<int> found;
};

class AlignOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(AlignOffset, FindsTheOffsetWithinFiveSectorsEitherWay)
{
    const OffsetCase& c = GetParam();
    const std::vector<std::uint8_t> disc = NoiseDisc(400, c.firstSound);
    std::vector<verify::DiscVerifier::Anchor> anchors;
    // Two anchors, one at the first sound and one at LBA 200. Each reads 15 sectors starting 6
    // before its expected LBA, so its 3 expected sectors lie in the read even when shifted by up
    // to 6 sectors.
    for (const std::int32_t expectedLba : {c.firstSound, std::int32_t{200}}) {
        verify::DiscVerifier::Anchor anchor;
        anchor.expectedLba = expectedLba;
        anchor.expected = Crcs(disc, expectedLba, 3);
        anchor.firstLba = expectedLba - 6;
        anchor.read = ReadWithOffset(disc, anchor.firstLba, 15, c.offset);
        anchors.push_back(std::move(anchor));
    }
    EXPECT_EQ(verify::DiscVerifier::AlignOffset(anchors), c.found);
}

// 588 samples fill a sector (2352 / 4), so 2940 is exactly five sectors and is still found, while
// 2941 and -3500 are not. With -1234 and sound from LBA 3, the first anchor's read starts at LBA
// -3.
INSTANTIATE_TEST_SUITE_P(Offsets, AlignOffset,
                         ::testing::Values(OffsetCase{0, 0, 0}, OffsetCase{1, 0, 1}, OffsetCase{-1, 0, -1},
                                           OffsetCase{48, 0, 48}, OffsetCase{-1234, 3, -1234},
                                           OffsetCase{588, 10, 588}, OffsetCase{2940, 10, 2940},
                                           OffsetCase{-2940, 10, -2940}, OffsetCase{2941, 10, std::nullopt},
                                           OffsetCase{-3500, 10, std::nullopt}));

TEST(AlignOffset, NeedsEveryAnchorToLineUp)
{
    // A read 30 samples late lines up on its own. Adding a copy read 31 late leaves no single
    // offset that fits both, and an empty list yields no offset.
    const std::vector<std::uint8_t> disc = NoiseDisc(100, 0);
    verify::DiscVerifier::Anchor anchor;
    anchor.expectedLba = 20;
    anchor.expected = Crcs(disc, 20, 3);
    anchor.firstLba = 14;
    anchor.read = ReadWithOffset(disc, 14, 15, 30);
    verify::DiscVerifier::Anchor other = anchor;
    other.read = ReadWithOffset(disc, 14, 15, 31);
    EXPECT_EQ(verify::DiscVerifier::AlignOffset({anchor}), 30);
    EXPECT_EQ(verify::DiscVerifier::AlignOffset({anchor, other}), std::nullopt);
    EXPECT_EQ(verify::DiscVerifier::AlignOffset({}), std::nullopt);
}

// A burn of two noise tracks (300 and 450 sectors), verified.
class VerifiedBurn : public JobBench {
protected:
    // Sector counts of the two tracks' pcmBytes. The producer below delivers 4 and 6 blocks for
    // them, the last of each as LastOfTrack.
    static constexpr std::int32_t kFirstTrack = 300;
    static constexpr std::int32_t kSecondTrack = 450;

    void MakeVerifiedJob(BurnOptions options = BurnOptions{.verify = true})
    {
        std::vector<BurnTrack> tracks(2);
        tracks[0].pcmBytes = kFirstTrack * kSectorBytes;
        tracks[1].pcmBytes = kSecondTrack * kSectorBytes;
        AudioWorkers workers;
        workers.producer = [](BurnJob& job, platform::MessageTarget&) {
            // Every sample is noise from one running generator, so sectors differ from one another
            // and from silence across both tracks. The seed differs from NoiseDisc's.
            std::uint32_t state = 11;
            for (int seconds : {4, 6}) {
                for (int block = 0; block < seconds; ++block) {
                    auto made = audio::pcm::MakeAudioBlock(block + 1 == seconds ? audio::pcm::PcmBlockType::LastOfTrack
                                                                                : audio::pcm::PcmBlockType::Audio);
                    for (auto& sample : made->samples) {
                        sample = static_cast<std::int16_t>(NextNoise(state));
                    }
                    if (!job.Queue().Append(std::move(made))) {
                        return -1;
                    }
                }
            }
            // The end block follows both tracks. Failing to queue it, or any block before it, ends
            // the producer with -1.
            return job.Queue().Append(audio::pcm::MakeEndOfJobBlock()) ? 0 : -1;
        };
        MakeJobWith(std::move(tracks), options, std::move(workers));
    }

    std::optional<VerifyReport> Report()
    {
        // Takes the window's messages and returns the report carried by the first WM_VERIFY_DONE
        // that holds one. Other messages are passed over.
        for (platform::Message& message : window_.Take()) {
            if (message.id == platform::WM_VERIFY_DONE) {
                if (auto report = message.record.Take<VerifyReport>()) {
                    return *report;
                }
            }
        }
        return std::nullopt;
    }

    std::size_t Sent(std::uint8_t opcode) const
    {
        // Counts the commands in the drive's log whose opcode equals opcode.
        const auto opcodes = velomar::test::Opcodes(bench_.drive->Log());
        return static_cast<std::size_t>(std::count(opcodes.begin(), opcodes.end(), opcode));
    }
};

TEST_F(VerifiedBurn, ReadsTheDiscBackAfterClosingItAndFindsEveryTrackEqual)
{
    MakeVerifiedJob();
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();

    const std::vector<std::uint8_t> opcodes = velomar::test::Opcodes(bench_.drive->Log());
    // Each search starts where the one before stopped, so finding the read asserts the order
    // SYNCHRONIZE CACHE (0x35), READ TOC (0x43), READ CD (0xBE). 0x1B is START STOP UNIT, here the
    // eject.
    const auto flush = std::find(opcodes.begin(), opcodes.end(), 0x35);
    const auto toc = std::find(flush, opcodes.end(), 0x43);
    const auto firstRead = std::find(toc, opcodes.end(), 0xBE);
    ASSERT_NE(firstRead, opcodes.end()) << "READ TOC, then READ CD, after the disc was closed";
    EXPECT_EQ(std::find(flush, firstRead, 0x1B), firstRead) << "no eject before the disc is read back";
    EXPECT_EQ(opcodes.back(), 0x1B) << "ejected once verified";

    // Data done must come before verify started, and burn done must be the last message the window
    // received.
    const std::vector<int> ids = window_.Ids();
    const auto started = std::find(ids.begin(), ids.end(), platform::WM_VERIFY_STARTED);
    ASSERT_NE(started, ids.end());
    EXPECT_LT(std::find(ids.begin(), ids.end(), platform::WM_DATA_DONE), started);
    EXPECT_EQ(ids.back(), platform::WM_BURN_DONE);
    const std::optional<VerifyReport> report = Report();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->tracks.size(), 2u);
    EXPECT_TRUE(report->AllEqual());
    EXPECT_EQ(report->tracks[1].sectors, kSecondTrack);
    EXPECT_EQ(report->readOffsetSamples, 0);
    EXPECT_EQ(verify::VerifiedText(*report), "Verified: all 2 tracks equal");
    const std::vector<std::string> lines = log_.Texts(platform::WM_LOG_TEXT);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Track 2: equal"), lines.end());
}

struct FaultCase {
    const char* name;
    std::optional<std::int32_t> alteredLba;
    int offset;
    bool equal;
    std::optional<int> offsetFound;
    const char* differenceLine;  // of the track that differs
};

// The verified-burn fixture with a FaultCase parameter. The drive faults are set before the job is
// made.
class VerifyFaults : public VerifiedBurn, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(VerifyFaults, NamesTheAlteredTrackOrUndoesTheOffset)
{
    const FaultCase& c = GetParam();
    if (c.alteredLba) {
        bench_.drive->AlterOnReadBack(*c.alteredLba);
    }
    bench_.drive->SetReadOffset(c.offset);
    MakeVerifiedJob();
    BurnAndJoin();
    const std::optional<VerifyReport> report = Report();
    ASSERT_TRUE(report) << job_->FailureText();
    EXPECT_EQ(report->readOffsetSamples, c.offsetFound);
    EXPECT_EQ(report->AllEqual(), c.equal);
    if (c.equal) {
        EXPECT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
        return;
    }
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    const std::string failure = job_->FailureText();
    EXPECT_NE(failure.find("The disc differs from what was sent:"), std::string::npos) << failure;
    EXPECT_NE(failure.find(c.differenceLine), std::string::npos) << failure;
    // A failed verify ends the job without a burn done message.
    EXPECT_EQ(window_.Count(platform::WM_BURN_DONE), 0u);
}

// LBA 350 lies in track 2, which starts at 300; plus 150 frames it is 500 frames, 00:06:50. LBA 17
// gives 167 frames, 00:02:17. Offsets of 48, -667 and 2940 samples are found and undone, so every
// track compares equal. At 3600, beyond five sectors, no offset is found and track 1 differs from
// its first sector on, 00:02:00.
INSTANTIATE_TEST_SUITE_P(
    Faults, VerifyFaults,
    ::testing::Values(
        FaultCase{"SectorAlteredInTrackTwo", 350, 0, false, 0, "Track 2: different from 00:06:50 on, 1 sectors differ"},
        FaultCase{"SectorAlteredInTrackOne", 17, 0, false, 0, "Track 1: different from 00:02:17 on, 1 sectors differ"},
        FaultCase{"ReadsLate", std::nullopt, 48, true, 48, ""},
        FaultCase{"ReadsEarly", std::nullopt, -667, true, -667, ""},
        FaultCase{"ReadsFiveSectorsLate", std::nullopt, 2940, true, 2940, ""},
        FaultCase{"OffsetBeyondTheSearch", std::nullopt, 3600, false, std::nullopt, "Track 1: different from 00:02:00 on"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST_F(VerifiedBurn, KeepsTheOffsetFoundPerDriveModelInTheDeviceFile)
{
    // The bench drive reads 102 samples late. The job must find that, store it under the drive's
    // model in the device file, and show it with its sign.
    bench_.drive->SetReadOffset(102);
    MakeVerifiedJob(BurnOptions{.verify = true, .deviceFile = bench_.temp / "device.txt"});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    const std::optional<VerifyReport> report = Report();
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->driveModel.empty());
    EXPECT_EQ(verify::StoredReadOffset(bench_.temp / "device.txt", report->driveModel), 102);
    EXPECT_EQ(verify::OffsetLine(*report), "Read offset of the drive: +102 samples");
}

TEST_F(VerifiedBurn, ASimulationIsNeverVerified)
{
    // Verify is asked for, yet a simulation sends no READ CD and posts no verify-started message.
    MakeVerifiedJob(BurnOptions{.simulate = true, .verify = true});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    EXPECT_EQ(Sent(0xBE), 0u);
    EXPECT_EQ(window_.Count(platform::WM_VERIFY_STARTED), 0u);
}

TEST_F(VerifiedBurn, CancelEndsTheReadingBack)
{
    // The bench device holds the first READ CD until Release, so Cancel arrives while the verifier
    // is waiting on that read.
    bench_.device->HoldFirst([](const drive::transport::ScsiCommand& command) { return command.cdb[0] == 0xBE; });
    MakeVerifiedJob();
    ASSERT_TRUE(job_->StartBurn());
    ASSERT_TRUE(bench_.device->WaitUntilHeld());
    job_->Cancel();
    bench_.device->Release();
    job_->Join();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Cancelled);
    EXPECT_EQ(window_.Count(platform::WM_BURN_DONE), 0u);
    EXPECT_EQ(window_.Count(platform::WM_PRODUCER_ERROR), 0u);
    EXPECT_LE(Sent(0xBE), 2u) << "at most the read held and one attempt more";
}

TEST_F(VerifiedBurn, AnUnreadableTableOfContentsFailsWithTheSenseInWords)
{
    // The end of the burn reads the table of contents first, to check the
    // lead-out; the verifier's read after it is the one refused.
    int tocReads = 0;
    // Returning nullopt leaves a command to the bench's normal answer. Because || stops at a true
    // left side, the counter advances only on READ TOC. The first READ TOC therefore passes, and
    // every later one fails with CHECK CONDITION.
    bench_.device->AnswerWith([&tocReads](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        if (command.cdb[0] != 0x43 || ++tocReads == 1) {
            return std::nullopt;
        }
        drive::transport::ScsiResult result;
        result.status = drive::transport::ScsiStatus::CheckCondition;
        // A fixed-format sense buffer. The expected failure text shows its bytes 2, 12 and 13 as
        // 03/57/00.
        const std::array<std::uint8_t, 14> sense{0x70, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x57, 0x00};
        result.sense = drive::transport::SenseData::FromDevice(sense);
        return result;
    });
    MakeVerifiedJob();
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_EQ(job_->FailureText(), "The table of contents of the written disc cannot be read. "
                                   "Unable to recover table-of-contents (03/57/00)");
}

}  // namespace
}  // namespace velomar::burn::test

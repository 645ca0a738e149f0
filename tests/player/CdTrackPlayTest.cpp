// The player playing tracks of an audio CD, read from the reader while they
// play (the import dialog's Play): what it writes is the disc's audio, and a
// read that fails ends the play naming the sector and what the drive said.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <span>

#include "PlayerRig.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/ScsiTransport.h"
#include "player/CdTrack.h"
#include "support/OneDevice.h"

namespace velomar::test {
namespace {

using drive::transport::ScsiCommand;
using drive::transport::ScsiResult;
using drive::transport::ScsiStatus;

// A CD audio sector is 2352 bytes of 16-bit samples: 1176 samples, or 588 stereo frames.
constexpr std::size_t kSectorSamples = 2352 / 2;

// Sample `index` of sector `sector`: every sample of the disc tells its place.
std::int16_t DiscSample(std::int32_t sector, std::size_t index)
{
    // place counts samples from the start of the disc; modulo 32749 minus 16374 keeps each value
    // within -16374 to 16374, and the pattern repeats only every 32749 samples, about 28 sectors,
    // so a sector taken from the wrong place gives different samples.
    const auto place = static_cast<std::size_t>(sector) * kSectorSamples + index;
    return static_cast<std::int16_t>(static_cast<int>(place % 32749) - 16374);
}

// Samples of sectors from first up to but not including end, in disc order.
std::vector<std::int16_t> DiscSamples(std::int32_t first, std::int32_t end)
{
    std::vector<std::int16_t> samples;
    for (std::int32_t sector = first; sector < end; ++sector) {
        for (std::size_t index = 0; index < kSectorSamples; ++index) {
            samples.push_back(DiscSample(sector, index));
        }
    }
    return samples;
}

// Answers READ CD with the disc's samples, and one sector, when named, with
// an unrecovered read error; everything else with good status and no data.
class NumberedDisc final : public drive::transport::ScsiDevice {
public:
    explicit NumberedDisc(std::optional<std::int32_t> unreadable = std::nullopt) : unreadable_(unreadable) {}

    std::string Path() const override { return "numbered-disc"; }
    drive::transport::OpenOutcome Open() override { return {true, false, {}}; }
    void Close() override {}
    std::optional<drive::transport::DeviceAddress> Address() override
    {
        return drive::transport::DeviceAddress{1, 0, 0, 0};
    }

    // 0xBE is the READ CD opcode; the LBA is big-endian in CDB bytes 2 to 5 and the sector count
    // in bytes 6 to 8.
    ScsiResult Execute(const ScsiCommand& command) override
    {
        ScsiResult result;
        result.status = ScsiStatus::Good;
        if (command.cdb[0] != 0xBE) {
            return result;
        }
        const auto lba = static_cast<std::int32_t>(command.cdb[2] << 24 | command.cdb[3] << 16 |
                                                   command.cdb[4] << 8 | command.cdb[5]);
        const auto count =
            static_cast<std::int32_t>(command.cdb[6] << 16 | command.cdb[7] << 8 | command.cdb[8]);
        // The whole read fails when the bad sector lies anywhere in it, so the failure shows at
        // the read's first sector: a read of 175 to 199 fails for sector 180.
        if (unreadable_ && *unreadable_ >= lba && *unreadable_ < lba + count) {
            // Fixed-format sense data: response code 0x70, sense key 3 (medium error) in byte 2,
            // additional length 6, and ASC 0x11 with ASCQ 0 in bytes 12 and 13, shown by the
            // player as 03/11/00.
            const std::array<std::uint8_t, 14> sense{0x70, 0, 0x03, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0x11, 0x00};
            result.status = ScsiStatus::CheckCondition;
            result.sense = drive::transport::SenseData::FromDevice(sense);
            return result;
        }
        const auto samples = DiscSamples(lba, lba + count);
        const auto bytes = std::as_bytes(std::span(samples));
        // Copies no more than the command's buffer holds and reports that count as transferred.
        const std::size_t length = std::min(bytes.size(), command.dataIn.size());
        std::memcpy(command.dataIn.data(), bytes.data(), length);
        result.transferred = length;
        return result;
    }

private:
    std::optional<std::int32_t> unreadable_;
};

std::shared_ptr<drive::transport::ScsiTransport> ReaderOf(std::shared_ptr<NumberedDisc> disc)
{
    drive::transport::TransportOptions options;
    options.retryTimes = 1;
    auto reader = std::make_shared<drive::transport::ScsiTransport>(
        options, std::make_shared<OneDevice>(std::move(disc)));
    // A failed Init is reported with the transport's last problem, though the reader is still
    // returned.
    EXPECT_TRUE(reader->Init(0, false)) << reader->LastProblem();
    return reader;
}

// Appends second to a copy of first.
std::vector<std::int16_t> Joined(std::vector<std::int16_t> first, const std::vector<std::int16_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(CdTrackPlay, TracksPlayOneAfterTheOtherEachToWholeSecondsWithTheirTitles)
{
    PlayerRig rig;
    const auto reader = ReaderOf(std::make_shared<NumberedDisc>());
    // 2 s and 30 sectors, then 1 s and 10 sectors: each ends inside a second.
    rig.engine->PlayCdTracks(
        {player::CdTrack{reader, 150, 330, "Band", "One"}, player::CdTrack{reader, 330, 415, "", "Two"}});
    // The first track is current as soon as the play begins, before any message is handled.
    EXPECT_EQ(rig.engine->CurrentCdTrack(), 0U);
    EXPECT_EQ(rig.view.last, 2);
    rig.RunUntilIdle();

    EXPECT_EQ(rig.Output(),
              Joined(PaddedToSecond(DiscSamples(150, 330)), PaddedToSecond(DiscSamples(330, 415))));
    // With an empty artist only the title sits between the stars; with one it reads artist -
    // title.
    EXPECT_EQ(rig.view.titles, (std::vector<std::string>{" *** Band - One ***", " *** Two ***"}));
    EXPECT_TRUE(rig.view.errors.empty());
}

TEST(CdTrackPlay, ASeekContinuesFromThatSecondOfTheDisc)
{
    PlayerRig rig;
    const auto reader = ReaderOf(std::make_shared<NumberedDisc>());
    // 395 sectors: 5 s and 20 sectors at 75 sectors a second.
    rig.engine->PlayCdTracks({player::CdTrack{reader, 1000, 1000 + 5 * 75 + 20, "", "Long"}});
    rig.engine->Seek(4);
    EXPECT_EQ(rig.view.times.back().substr(0, 8), "00:04 / ");
    EXPECT_EQ(rig.engine->CurrentCdTrack(), 0U);
    rig.RunUntilIdle();

    // Seek(4) continues at sector 1000 + 4 × 75 = 1300; only the end of the output is compared,
    // since samples from before the seek may already be written.
    const auto rest = PaddedToSecond(DiscSamples(1000 + 4 * 75, 1000 + 5 * 75 + 20));
    const auto output = rig.Output();
    ASSERT_GE(output.size(), rest.size());
    EXPECT_EQ(
        std::vector<std::int16_t>(output.end() - static_cast<std::ptrdiff_t>(rest.size()), output.end()),
        rest);
    EXPECT_EQ(rig.view.titles.back(), " *** Long ***");
}

TEST(CdTrackPlay, AReadThatFailsEndsThePlayNamingTheSectorAndTheDrivesWords)
{
    PlayerRig rig;
    // Reads go 25 sectors at a time: the failing one begins at 175.
    const auto reader = ReaderOf(std::make_shared<NumberedDisc>(180));
    // Sector 180 lies in the read from 175 to 199, so the message names 175, and the second track
    // never starts.
    rig.engine->PlayCdTracks(
        {player::CdTrack{reader, 100, 400, "", "Scratched"}, player::CdTrack{reader, 400, 500, "", "After"}});
    rig.RunUntilIdle();

    ASSERT_EQ(rig.view.errors.size(), 1U);
    EXPECT_EQ(rig.view.errors[0],
              "Error while reading the CD at sector 175: Unrecovered read error (03/11/00)");
    EXPECT_EQ(rig.view.titles.size(), 1U) << "the next track does not start";
    // The timer is off once the play has ended.
    EXPECT_FALSE(rig.view.timer);
}

TEST(CdTrackPlay, NextAndPreviousMoveAmongTheTracksAndForgettingThemStopsThePlay)
{
    PlayerRig rig;
    const auto reader = ReaderOf(std::make_shared<NumberedDisc>());
    // 7500 sectors are 100 s per track, and nothing is played out here, so neither track ends on
    // its own.
    const std::vector<player::CdTrack> tracks{player::CdTrack{reader, 0, 7500, "", "A"},
                                              player::CdTrack{reader, 7500, 15000, "", "B"}};
    rig.engine->PlayCdTracks(tracks);
    // Previous on the first track stops the play rather than wrapping around.
    rig.engine->Previous();
    EXPECT_FALSE(rig.engine->IsPlaying()) << "nothing comes before the first track";

    rig.engine->PlayCdTracks(tracks);
    rig.engine->Next();
    EXPECT_EQ(rig.engine->CurrentCdTrack(), 1U);
    EXPECT_EQ(rig.view.titles.back(), " *** B ***");
    rig.engine->Previous();
    EXPECT_EQ(rig.engine->CurrentCdTrack(), 0U);

    // Forgetting the tracks stops the play, and Next afterwards has no track to go to.
    rig.engine->ForgetCdTracks();
    EXPECT_FALSE(rig.engine->IsPlaying());
    rig.engine->Next();
    EXPECT_FALSE(rig.engine->IsPlaying()) << "forgotten tracks are not played again";
    EXPECT_TRUE(rig.view.errors.empty());
}

}  // namespace
}  // namespace velomar::test

// The recorder behind the program's own transport and MMC operations, as
// the burn and import code will meet it.
#include <gtest/gtest.h>

#include "DriveCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {
namespace {

using velomar::test::TempFolder;
using velomar::test::WriteFile;

// Puts an EmulatedDrive behind the program's ScsiTransport and mmc operations, so the tests make
// the same calls the burn and import code makes. Attach builds the drive with a disc preset,
// registers it through an ImageRecorderProvider and initialises the transport. Each test calls
// Attach first and then talks to transport_, except when it loads an image into drive_. The tests
// cover device listing, blank-disc state and lead-in for several presets, reads by every reader
// type, quick erase and one GET CONFIGURATION feature.
class RecorderBehindTransport : public ::testing::Test {
protected:
    void Attach(emulated::DiscPreset preset)
    {
        // drive_ is shared with the provider, so an image loaded into drive_ after Attach is what
        // the transport reads.
        drive_ = std::make_shared<EmulatedDrive>(temp_ / "images", preset);
        transport_ = std::make_unique<transport::ScsiTransport>(transport::TransportOptions{}, nullptr);
        transport_->AddProvider(std::make_shared<ImageRecorderProvider>(drive_));
        // Init comes after AddProvider; if it fails, LastProblem is printed with the assertion.
        ASSERT_TRUE(transport_->Init(0, true)) << transport_->LastProblem();
    }

    TempFolder temp_;
    std::shared_ptr<EmulatedDrive> drive_;
    std::unique_ptr<transport::ScsiTransport> transport_;
};

TEST_F(RecorderBehindTransport, IsListedAsAWriterWithItsName)
{
    Attach(emulated::DiscPreset::BlankCdR80);
    ASSERT_EQ(transport_->Writers().size(), 1u);
    const transport::DeviceRecord& record = transport_->Writers()[0];
    // INQUIRY identification fields are fixed width and space padded: 8 bytes of vendor, 16 of
    // product.
    EXPECT_EQ(record.vendor, "VELOMAR ");
    EXPECT_EQ(record.product, "IMAGE RECORDER  ");
    EXPECT_TRUE(record.writer);
    EXPECT_TRUE(mmc::IsWriter(*transport_));
}

struct DiscCase {
    emulated::DiscPreset preset;
    std::uint32_t capacity;
    // 97 * 4500 + 26 * 75 + 66 = 438516 frames.
    std::int32_t leadInStart = 438516;  // 97:26:66 in frames
};

class BlankDiscs : public RecorderBehindTransport, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(BlankDiscs, ReportBlankWithTheirCapacityAndLeadIn)
{
    Attach(GetParam().preset);
    EXPECT_EQ(mmc::TestReady(*transport_).end, mmc::ReadyEnd::Ready);
    const auto state = mmc::ReadDiscState(*transport_);
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->blank);
    EXPECT_EQ(state->capacitySectors, GetParam().capacity);
    const auto leadIn = mmc::ReadLeadIn(*transport_);
    ASSERT_TRUE(leadIn.has_value());
    EXPECT_EQ(leadIn->start.TotalFrames(), GetParam().leadInStart);
    // The lead-in runs from its start up to 450000 frames, 100:00:00; for the default start that
    // is 11484 sectors.
    EXPECT_EQ(leadIn->leadInSectors, 450000 - GetParam().leadInStart);
    // 6750 sectors is 90 seconds.
    EXPECT_EQ(leadIn->leadOutSectors, 6750);
    EXPECT_EQ(mmc::NextWritableAddress(*transport_), std::optional<std::int32_t>(0));
    EXPECT_TRUE(mmc::SetWriteSpeed(*transport_, 12).Good());
    EXPECT_TRUE(SetWriteParameters(*transport_, mmc::WriteParameters{mmc::WriteMode::SessionAtOnce, 0, true, true}));
    EXPECT_TRUE(SetWriteParameters(*transport_, mmc::WriteParameters{mmc::WriteMode::Raw, 1, false, false}));
}

// Each capacity is the ATIP lead-out start minus 150: 79:59:74 is 359999 frames, giving 359849;
// 71:05:00 is 319875, giving 319725.
INSTANTIATE_TEST_SUITE_P(Presets, BlankDiscs,
                         ::testing::Values(DiscCase{emulated::DiscPreset::BlankCdR80, 359846},
                                           DiscCase{emulated::DiscPreset::BlankCdR74, 336225},
                                           // The ATIP of a public CD-RW dump: 97:10:00, 79:59:74.
                                           DiscCase{emulated::DiscPreset::BlankCdRw, 359849, 437250},
                                           // A 71-minute CD-R: 97:24:01, 71:05:00.
                                           DiscCase{emulated::DiscPreset::BlankCdR71, 319725, 438301}));

TEST_F(RecorderBehindTransport, EveryReaderTypeReadsTheImageThroughTheTransport)
{
    Attach(emulated::DiscPreset::BlankCdR80);
    std::string bin;
    for (int i = 0; i < 30 * 2352; ++i) {
        // Adding the sector number i / 2352 makes sectors differ, so a read from the wrong address
        // cannot match.
        bin.push_back(static_cast<char>(i * 13 + i / 2352));
    }
    WriteFile(temp_ / "r.bin", bin);
    WriteFile(temp_ / "r.cue", "FILE \"r.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    ASSERT_EQ(drive_->LoadImage(temp_ / "r.cue"), "");

    std::array<std::uint8_t, transport::kTocBufferLength> toc{};
    ASSERT_TRUE(transport_->ReadToc(toc, false));
    // Byte 3 is the last track number; byte 7 of the second descriptor is the low byte of the
    // lead-out LBA.
    EXPECT_EQ(toc[3], 1);
    EXPECT_EQ(toc[4 + 8 + 7], 30);
    // Settings 0 to 11 are each mapped to a reader type, and each must return the same ten
    // sectors.
    for (int type = 0; type <= 11; ++type) {
        transport::TransportOptions options;
        options.readerType = transport::ReaderTypeFromSetting(type);
        transport_->SetOptions(options);
        std::vector<std::uint8_t> audio(10 * 2352);
        ASSERT_TRUE(transport_->ReadAudio(transport::ReadRequest{20, 10, audio})) << "reader type " << type;
        // The BIN has 30 sectors, so the rest from sector 20 is exactly the ten sectors read.
        EXPECT_TRUE(std::string(audio.begin(), audio.end()) == bin.substr(20 * 2352))
            << "reader type " << type;
    }
}

TEST_F(RecorderBehindTransport, QuickEraseBlanksAWrittenCdRw)
{
    Attach(emulated::DiscPreset::WrittenCdRw);
    ASSERT_FALSE(mmc::ReadDiscState(*transport_)->blank);
    ASSERT_TRUE(
        transport_->Execute(transport::ScsiCommand::NoData(Cdb({0xA1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))).Good());
    // The immediate BLANK keeps the drive busy for a few TEST UNIT READYs,
    // which the wait sees through.
    EXPECT_EQ(mmc::TestReady(*transport_).end, mmc::ReadyEnd::Ready);
    EXPECT_TRUE(mmc::ReadDiscState(*transport_)->blank);
}

TEST_F(RecorderBehindTransport, FeatureListOffersCdMasteringWithRwSubchannels)
{
    Attach(emulated::DiscPreset::BlankCdR80);
    Bytes reply(64);
    // GET CONFIGURATION with RT 2 returns only the feature named in bytes 2-3, here 002Eh, CD
    // Mastering.
    const Bytes cdb = Cdb({0x46, 0x02, 0x00, 0x2E, 0, 0, 0, 0, 64, 0});
    const transport::ScsiResult result = transport_->Execute(transport::ScsiCommand::Read(cdb, reply));
    ASSERT_TRUE(result.Good());
    // 8-byte header, 4-byte feature descriptor header and 4 bytes of feature data.
    ASSERT_EQ(result.transferred, 16u);
    EXPECT_EQ(reply[6] * 256 + reply[7], 0x0009) << "current profile CD-R";
    EXPECT_EQ(reply[8] * 256 + reply[9], 0x002E);
    EXPECT_EQ(reply[10] & 0x01, 1) << "current";
    EXPECT_EQ(reply[12] & 0x01, 1) << "R-W subchannels";
    EXPECT_EQ(reply[12] & 0x20, 0x20) << "session at once";
}

}  // namespace
}  // namespace velomar::drive::test

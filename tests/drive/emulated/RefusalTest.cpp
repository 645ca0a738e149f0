// What the recorder refuses, and the sense it gives, as a strict drive does.
#include <gtest/gtest.h>

#include "DriveCommands.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {
namespace {

using emulated::SenseCode;

// Checks that the EmulatedDrive answers malformed or unsupported commands with CHECK CONDITION and
// the sense a strict drive gives. The parameterized Refusals suite builds a new drive per case
// with the chosen medium: blank CD-R, blank CD-RW, none, or a one-track audio image. It sends one
// CDB straight to Execute, then checks the sense, the drive's log and what REQUEST SENSE hands out
// next. The RefusedParameters tests cover refusals tied to parameter lists: MODE SELECT write
// parameters, cue sheets, a short buffer, and eject while removal is prevented.
enum class Medium { BlankCdR, BlankCdRw, None, AudioImage };

// One case: name becomes the test name, dataLength sizes the buffer passed in direction, and sense
// is the expected key, ASC and ASCQ.
struct Refusal {
    const char* name;
    Medium medium;
    Bytes cdb;
    transport::DataDirection direction;
    std::size_t dataLength;
    SenseCode sense;
};

// An audio disc of one 100-sector track, loaded from a CUE file.
void LoadAudioImage(EmulatedDrive& drive, const velomar::test::TempFolder& temp)
{
    // Its lead-out sits at LBA 100, so reads of sector 100 or a play to 101 go just past it.
    velomar::test::WriteFile(temp / "a.bin", std::string(100 * 2352, '\x01'));
    velomar::test::WriteFile(temp / "a.cue", "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    ASSERT_EQ(drive.LoadImage(temp / "a.cue"), "");
}

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, AnswerCheckConditionWithTheDrivesSense)
{
    const Refusal& refusal = GetParam();
    velomar::test::TempFolder temp;
    // Only the CD-RW cases use the CD-RW preset; None and AudioImage start from the 80-minute CD-R
    // and then remove it or load over it.
    EmulatedDrive drive(temp / "images", refusal.medium == Medium::BlankCdRw
                                             ? emulated::DiscPreset::BlankCdRw
                                             : emulated::DiscPreset::BlankCdR80);
    if (refusal.medium == Medium::None) {
        drive.RemoveMedium();
    } else if (refusal.medium == Medium::AudioImage) {
        LoadAudioImage(drive, temp);
    }
    Bytes data(refusal.dataLength);
    // Execute is called on the drive directly, so direction and buffer size are exactly those of
    // the case.
    const transport::ScsiResult result = drive.Execute(refusal.cdb, refusal.direction, data);

    ASSERT_EQ(result.status, transport::ScsiStatus::CheckCondition);
    EXPECT_EQ(result.sense.Key(), refusal.sense.key);
    EXPECT_EQ(result.sense.Code(), refusal.sense.asc);
    EXPECT_EQ(result.sense.Qualifier(), refusal.sense.ascq);
    // A refused command transfers nothing, even when the buffer would hold a reply.
    EXPECT_EQ(result.transferred, 0u);
    // The same sense is logged and then handed out once by REQUEST SENSE.
    const auto log = drive.Log();
    // The single entry requires that loading or removing the medium adds nothing to the log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].cdb, refusal.cdb);
    EXPECT_EQ(log[0].sense, refusal.sense);
    // 0x70 is fixed-format sense for a current error.
    EXPECT_EQ(log[0].senseBytes[0], 0x70);
    Bytes sense(18);
    // In fixed format the key is byte 2 and ASC and ASCQ are bytes 12 and 13; byte 2 is compared
    // whole, so no flag bits may accompany the key.
    ASSERT_TRUE(SendIn(drive, Cdb({0x03, 0, 0, 0, 18, 0}), sense).Good());
    EXPECT_EQ(sense[2], refusal.sense.key);
    EXPECT_EQ(sense[12], refusal.sense.asc);
    EXPECT_EQ(sense[13], refusal.sense.ascq);
}

// Sense key 5 is ILLEGAL REQUEST and 2 NOT READY; ASC 20h is invalid opcode, 24h invalid field in
// CDB, 21h LBA out of range, 3Ah medium not present.
constexpr SenseCode kInvalidOpcode{5, 0x20, 0};
constexpr SenseCode kInvalidField{5, 0x24, 0};
constexpr SenseCode kOutOfRange{5, 0x21, 0};
constexpr SenseCode kNoMedium{2, 0x3A, 0};
constexpr transport::DataDirection kIn = transport::DataDirection::In;
constexpr transport::DataDirection kOut = transport::DataDirection::Out;
constexpr transport::DataDirection kNone = transport::DataDirection::None;

// The audio image ends at LBA 100, so reading 99-100, D4h at 100 and playing 50 sectors from 50
// all cross the lead-out. A READ TOC for track 2 names no track of that disc. C2 pointers and raw
// subchannel are refused here because this drive has the strict profile. Other senses: 39h for
// saved mode values, 64h for reading audio sectors as mode 1, 2Ch for a write before any cue
// sheet, and 30h/05h for writing or blanking a medium that cannot take it.
INSTANTIATE_TEST_SUITE_P(
    Cdbs, Refusals,
    ::testing::Values(
        Refusal{"ReadCapacity", Medium::BlankCdR, Cdb({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kIn, 8,
                kInvalidOpcode},
        Refusal{"UnknownVendorCommand", Medium::BlankCdR, Cdb({0xFF, 0, 0, 0, 0, 0}), kNone, 0,
                kInvalidOpcode},
        Refusal{"EmptyCdb", Medium::BlankCdR, Bytes{}, kNone, 0, kInvalidOpcode},
        Refusal{"ShortWriteCdb", Medium::BlankCdR, Cdb({0x2A, 0, 0, 0, 0, 0}), kOut, 2352, kInvalidField},
        Refusal{"InquiryVitalData", Medium::BlankCdR, Cdb({0x12, 0x01, 0x80, 0, 96, 0}), kIn, 96,
                kInvalidField},
        Refusal{"RequestSenseDescriptors", Medium::BlankCdR, Cdb({0x03, 0x01, 0, 0, 18, 0}), kIn, 18,
                kInvalidField},
        Refusal{"ModeSenseUnknownPage", Medium::BlankCdR, Cdb({0x5A, 0, 0x01, 0, 0, 0, 0, 0, 64, 0}), kIn, 64,
                kInvalidField},
        Refusal{"ModeSenseSavedValues", Medium::BlankCdR, Cdb({0x5A, 0, 0xC5, 0, 0, 0, 0, 0, 64, 0}), kIn, 64,
                SenseCode{5, 0x39, 0}},
        Refusal{"ModeSelectWithoutPageFormat", Medium::BlankCdR, Cdb({0x55, 0, 0, 0, 0, 0, 0, 0, 60, 0}),
                kOut, 60, kInvalidField},
        Refusal{"ReadTocOfBlankDisc", Medium::BlankCdR, ReadToc(false), kIn, 804, kInvalidField},
        Refusal{"ReadTocFullTocFormat", Medium::AudioImage, ReadToc(false, 2), kIn, 804, kInvalidField},
        Refusal{"ReadTocPastTheLastTrack", Medium::AudioImage, Cdb({0x43, 0, 0, 0, 0, 0, 2, 0x03, 0x24, 0}),
                kIn, 804, kInvalidField},
        Refusal{"ReadCdOfBlankDisc", Medium::BlankCdR, ReadCd(0, 1), kIn, 2352, kOutOfRange},
        Refusal{"ReadCdPastTheLeadOut", Medium::AudioImage, ReadCd(99, 2), kIn, 4704, kOutOfRange},
        Refusal{"ReadCdBeforeTheProgramArea", Medium::AudioImage, ReadCd(-1, 1), kIn, 2352, kOutOfRange},
        Refusal{"ReadCdWithC2Errors", Medium::AudioImage, Cdb({0xBE, 0, 0, 0, 0, 0, 0, 0, 1, 0x12, 0, 0}),
                kIn, 2646, kInvalidField},
        Refusal{"ReadCdWithSubchannel", Medium::AudioImage, Cdb({0xBE, 0, 0, 0, 0, 0, 0, 0, 1, 0x10, 1, 0}),
                kIn, 2448, kInvalidField},
        Refusal{"ReadCdOfMode1Sectors", Medium::AudioImage,
                Cdb({0xBE, 0x08, 0, 0, 0, 0, 0, 0, 1, 0x10, 0, 0}), kIn, 2048, SenseCode{5, 0x64, 0}},
        Refusal{"Read10RelativeAddress", Medium::AudioImage, Cdb({0x28, 0x01, 0, 0, 0, 0, 0, 0, 1, 0}), kIn,
                2352, kInvalidField},
        Refusal{"ReadD8WithSubcode", Medium::AudioImage, Cdb({0xD8, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x01, 0}), kIn,
                2368, kInvalidField},
        Refusal{"ReadD4PastTheLeadOut", Medium::AudioImage, Read10Style(0xD4, 100, 1), kIn, 2352,
                kOutOfRange},
        Refusal{"PlayPastTheLeadOut", Medium::AudioImage, Cdb({0xA5, 0, 0, 0, 0, 50, 0, 0, 0, 51, 0, 0}),
                kNone, 0, kOutOfRange},
        Refusal{"WriteWithoutCueSheet", Medium::BlankCdR, Write10(-150, 1), kOut, 2352,
                SenseCode{5, 0x2C, 0}},
        Refusal{"WriteToPressedDisc", Medium::AudioImage, Write10(0, 1), kOut, 2352,
                SenseCode{5, 0x30, 0x05}},
        Refusal{"BlankCdR", Medium::BlankCdR, Cdb({0xA1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kNone, 0,
                SenseCode{5, 0x30, 0x05}},
        Refusal{"BlankTrackTail", Medium::BlankCdRw, Cdb({0xA1, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kNone,
                0, kInvalidField},
        Refusal{"SetSpeedUnknownRotation", Medium::BlankCdR,
                Cdb({0xBB, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}), kNone, 0, kInvalidField},
        Refusal{"GetConfigurationReservedType", Medium::BlankCdR, Cdb({0x46, 0x03, 0, 0, 0, 0, 0, 0, 64, 0}),
                kIn, 64, kInvalidField},
        Refusal{"DiscInformationOfTrackResources", Medium::BlankCdR,
                Cdb({0x51, 0x01, 0, 0, 0, 0, 0, 0, 12, 0}), kIn, 12, kInvalidField},
        Refusal{"TrackInformationOfMissingTrack", Medium::BlankCdR,
                Cdb({0x52, 0x01, 0, 0, 0, 5, 0, 0, 36, 0}), kIn, 36, kInvalidField},
        Refusal{"TestUnitReadyWithoutMedium", Medium::None, Cdb({0x00, 0, 0, 0, 0, 0}), kNone, 0, kNoMedium},
        Refusal{"ReadTocWithoutMedium", Medium::None, ReadToc(true), kIn, 804, kNoMedium},
        Refusal{"DiscInformationWithoutMedium", Medium::None, Cdb({0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0}), kIn,
                34, kNoMedium},
        Refusal{"WriteWithoutMedium", Medium::None, Write10(-150, 1), kOut, 2352, kNoMedium},
        Refusal{"CueSheetWithoutMedium", Medium::None, SendCueSheet(8), kOut, 8, kNoMedium},
        Refusal{"ReadCdWithoutMedium", Medium::None, ReadCd(0, 1), kIn, 2352, kNoMedium}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST(RefusedParameters, ModeSelectOfWriteTypesAndBlockTypesTheRecorderCannotWrite)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path());
    struct Case {
        std::uint8_t writeType;
        std::uint8_t blockType;
        bool accepted;
    };
    // Raw (3) accepts block types 1 to 3, session-at-once (2) accepts 0 and 3, and write types 0
    // and 1 are refused with any block type.
    for (const Case& c : {Case{1, 0, false}, Case{0, 0, false}, Case{2, 8, false}, Case{3, 0, false},
                          Case{3, 1, true}, Case{3, 2, true}, Case{3, 3, true}, Case{2, 0, true},
                          // Session-at-once takes type 3 too, for a CD-Text lead-in, but no other raw type.
                          Case{2, 3, true}, Case{2, 1, false}}) {
        EXPECT_EQ(SetWriteParameters(drive, c.writeType, c.blockType, false), c.accepted)
            << int{c.writeType} << "/" << int{c.blockType};
        if (!c.accepted) {
            // A refused MODE SELECT logs ILLEGAL REQUEST with ASC 26h, invalid field in parameter
            // list.
            EXPECT_EQ(drive.Log().back().sense, (SenseCode{5, 0x26, 0}));
        }
    }
}

TEST(RefusedParameters, CueSheetsThatBreakTheRulesAreRefusedAndNothingIsWritten)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp / "images");
    // Track 1 twice at the same time.
    const Bytes broken = CueSheetBytes(
        {{0x01, 0, 0, 0x01, 0}, {0x01, 1, 0, 0, 0}, {0x01, 1, 1, 0, 0}, {0x01, 0xAA, 1, 0x01, 450}});
    const transport::ScsiResult result = SendOut(drive, SendCueSheet(broken.size()), broken);
    EXPECT_EQ(result.sense.Key(), 5);
    EXPECT_EQ(result.sense.Code(), 0x26);
    // Besides the sense, LastProblem names the broken rule.
    EXPECT_NE(drive.LastProblem().find("Time field does not increase"), std::string::npos)
        << drive.LastProblem();
    // The refused sheet leaves no images folder behind.
    EXPECT_FALSE(std::filesystem::exists(temp / "images"));

    // Longer than the disc.
    const Bytes tooLong = CueSheetBytes({{0x01, 0, 0, 0x01, 0},
                                         {0x01, 1, 0, 0, 0},
                                         {0x01, 1, 1, 0, 150},
                                         {0x01, 0xAA, 1, 0x01, 359846 + 151}});
    // The lead-out time is one more than 359846 + 150, and this sheet is refused with ASC 21h
    // rather than 26h.
    EXPECT_EQ(SendOut(drive, SendCueSheet(tooLong.size()), tooLong).sense.Code(), 0x21);
}

TEST(RefusedParameters, ParameterListShorterThanTheCdbSaysFailsWithoutSense)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path());
    // The CDB announces 48 bytes but only 40 are given, and the command fails with Failed status
    // rather than CHECK CONDITION.
    const transport::ScsiResult result = SendOut(drive, SendCueSheet(48), Bytes(40));
    EXPECT_EQ(result.status, transport::ScsiStatus::Failed);
}

TEST(RefusedParameters, EjectIsRefusedWhileRemovalIsPrevented)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path());
    // PREVENT ALLOW MEDIUM REMOVAL (1Eh) with prevent set.
    ASSERT_TRUE(Send(drive, Cdb({0x1E, 0, 0, 0, 0x01, 0})).Good());
    // START STOP UNIT with LoEj set and Start clear asks to eject; while removal is prevented it
    // is refused with 53h/02h, medium removal prevented.
    const transport::ScsiResult refused = Send(drive, Cdb({0x1B, 0, 0, 0, 0x02, 0}));
    EXPECT_EQ(refused.sense.Code(), 0x53);
    EXPECT_EQ(refused.sense.Qualifier(), 0x02);
    // Allowing removal again lets the same eject succeed.
    ASSERT_TRUE(Send(drive, Cdb({0x1E, 0, 0, 0, 0x00, 0})).Good());
    EXPECT_TRUE(Send(drive, Cdb({0x1B, 0, 0, 0, 0x02, 0})).Good());
}

}  // namespace
}  // namespace velomar::drive::test

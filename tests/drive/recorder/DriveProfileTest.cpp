// The disc-at-once driver against the image recorder's profiles of real
// recorders: each burn must end as such a drive lets it, with a good image
// and a log line for what was worked around. Then the refusals no profile
// gives: Burn-Proof refused though reported, every speed refused, a cue
// sheet lost in the transport or refused without sense.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DriverFixture.h"
#include "app/Texts.h"
#include "drive/recorder/MmcDriver.h"
#include "drive/recorder/RawDriver.h"
#include "platform/MessageIds.h"

namespace velomar::drive::test {
namespace {

using emulated::DriveProfile;

// The last field, 2, is the speed index that the MmcSpeed table maps to 708 kB/s. That is the 4x
// the expected log lines name. Going by MmcSequence, the first field is the simulation flag and
// the fourth asks for CD-Text.
constexpr RecorderOptions kBurnProofCdTextAt4x{false, true, false, true, 2};
constexpr std::uint8_t kWrite10 = 0x2A;
constexpr std::uint8_t kModeSelect = 0x55;
// This is a bit of byte 2 of the write parameters page. The tests read it from MODE SELECT data
// byte 10 because the MODE SELECT(10) parameter list starts with an 8-byte header (8 + 2 = 10).
constexpr std::uint8_t kBufe = 0x40;

// Gives a CHECK CONDITION whose sense is built from the given bytes as if the device had returned
// them. SpeedRefusals feeds its parameterized senses through here, and the three-number overload
// below builds its bytes the same way.
transport::ScsiResult CheckCondition(std::vector<std::uint8_t> sense)
{
    transport::ScsiResult result;
    result.status = transport::ScsiStatus::CheckCondition;
    result.sense = transport::SenseData::FromDevice(sense);
    return result;
}

transport::ScsiResult CheckCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    // Fixed-format sense with response code 70h: the key goes in byte 2, the additional sense code
    // in byte 12 and the qualifier in byte 13. Every other byte after the first is zero except
    // byte 7.
    return CheckCondition({0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, code, qualifier});
}

// The commands the recorder answered, as opcodes in hex with "!" for a
// CHECK CONDITION; a run of WRITEs reads "2A*".
std::string Course(const std::vector<LoggedCommand>& log)
{
    std::ostringstream course;
    // 0xFF starts as the previous opcode so the first command is never dropped as a repeat.
    std::uint8_t previous = 0xFF;
    for (const LoggedCommand& command : log) {
        const std::uint8_t opcode = command.cdb[0];
        // A GOOD WRITE is dropped whenever the command before it was any WRITE. So three GOOD
        // WRITEs read "2A*", a refused WRITE still reads "2A!", and every other opcode shows each
        // time it was answered.
        if (opcode == kWrite10 && previous == kWrite10 && command.status == transport::ScsiStatus::Good) {
            continue;
        }
        // Eight bytes hold two hex digits, one mark and the terminator.
        char text[8];
        std::snprintf(text, sizeof text, "%02X%s", unsigned{opcode},
                      command.status == transport::ScsiStatus::CheckCondition ? "!"
                      : opcode == kWrite10                         ? "*"
                                                                   : "");
        // tellp is 0 only before the first entry, so entries are joined by single spaces and
        // nothing leads.
        course << (course.tellp() > 0 ? " " : "") << text;
        previous = opcode;
    }
    return course.str();
}

// One expected burn per profile. course is the Course string, logLines are the log texts in order,
// bufeSent says whether the one MODE SELECT asks for BUFE, and cdTextOnDisc says whether the image
// carries CD-Text.
struct ProfileCase {
    const char* name;
    DriveProfile profile;
    const char* course;
    std::vector<std::string> logLines;
    bool bufeSent;
    bool cdTextOnDisc;
};

class ProfileBurn : public DriverFixture<MmcDriver>, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileBurn, EndsAsTheRealDriveLetsIt)
{
    const ProfileCase& c = GetParam();
    // The profile is set before any command is sent, so every step of the burn meets it.
    bench_.drive->SetProfile(c.profile);
    std::vector<std::uint8_t> modeSelectByte2;
    // The hook only records byte 10 of each MODE SELECT longer than ten bytes and returns nothing,
    // so each command gets the profile's own answer.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] == kModeSelect && command.dataOut.size() > 10) {
            modeSelectByte2.push_back(command.dataOut[10]);
        }
        return std::nullopt;
    });
    // Two tracks, 300 + 450 = 750 sectors.
    Fill({300, 450}, kBurnProofCdTextAt4x);
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();

    EXPECT_EQ(Course(bench_.drive->Log()), c.course);
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT), c.logLines);
    // Each profile here takes the write parameters on the first try. A second MODE SELECT would
    // mean a retry.
    ASSERT_EQ(modeSelectByte2.size(), 1u);
    EXPECT_EQ((modeSelectByte2[0] & kBufe) != 0, c.bufeSent);
    const auto image = bench_.drive->LastImage();
    ASSERT_TRUE(image.has_value());
    // 750 × 2352 = 1,764,000 bytes: the whole program area, none of it lost to a work-around.
    EXPECT_EQ(std::filesystem::file_size(image->bin), 750u * 2352u);
    EXPECT_EQ(!image->cdText.empty(), c.cdTextOnDisc);
}

// The log line for a speed moved up from 4x (708 kB/s, 177 per 1x) to 8x (1416 kB/s).
std::string SpeedRaised()
{
    return app::LangFormat(app::kTextSpeedRaised, {std::string("4x (708 kB/s)"), std::string("8x (1416 kB/s)")});
}

// The speed the recorder reports it writes at, read back after SET CD SPEED.
std::string WritesAt(const char* speed)
{
    return app::LangFormat(app::kTextSpeedReadBack, {std::string(speed)});
}

// Formats the CD-Text form line with the integer 0, as the MMC driver logs it on each burn that
// keeps its CD-Text.
std::string CdTextTakenWithType0()
{
    return app::LangFormat(app::kTextCdTextFormTaken, {std::int64_t{0}});
}

// The profile courses differ from Strict as follows. NoBurnProof sends a second MODE SENSE after
// GET CONFIGURATION. Slowest8x has its first SET CD SPEED refused. EarlySync answers two TEST UNIT
// READY polls after the flush with CHECK CONDITION. NoLeadIn refuses the READ TOC after READ DISC
// INFORMATION and drops CD-Text. Each case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileBurn,
    ::testing::Values(
        ProfileCase{"Strict",
                    DriveProfile::Strict,
                    "BB 5A 51 46 5A 55 54 52 5D 2A* 00 35 00 51 43 1E 1B",
                    {WritesAt("4x (708 kB/s)"), CdTextTakenWithType0()},
                    true,
                    true},
        // The feature and page 2Ah both say no: BUFE is not asked for.
        ProfileCase{"NoBurnProof",
                    DriveProfile::NoBurnProof,
                    "BB 5A 51 46 5A 5A 55 54 52 5D 2A* 00 35 00 51 43 1E 1B",
                    {WritesAt("4x (708 kB/s)"), app::LangString(app::kTextBurnProofNotReported), CdTextTakenWithType0()},
                    false,
                    true},
        // 4x is refused, 8x taken.
        ProfileCase{"Slowest8x",
                    DriveProfile::Slowest8x,
                    "BB! BB 5A 51 46 5A 55 54 52 5D 2A* 00 35 00 51 43 1E 1B",
                    {SpeedRaised(), WritesAt("8x (1416 kB/s)"), CdTextTakenWithType0()},
                    true,
                    true},
        // Ready only after two polls past the flush; the disc reads complete
        // with its lead-out, and the eject then goes through.
        ProfileCase{"EarlySync",
                    DriveProfile::EarlySync,
                    "BB 5A 51 46 5A 55 54 52 5D 2A* 00 35 00! 00! 00 51 43 1E 1B",
                    {WritesAt("4x (708 kB/s)"), CdTextTakenWithType0()},
                    true,
                    true},
        // No lead-in start in the disc information, and no ATIP to read it from.
        ProfileCase{"NoLeadIn",
                    DriveProfile::NoLeadIn,
                    "BB 5A 51 43! 46 5A 55 54 52 5D 2A* 00 35 00 51 43 1E 1B",
                    {WritesAt("4x (708 kB/s)"), app::LangString(app::kTextCdTextWithoutLeadIn)},
                    true,
                    false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The raw driver runs against the same profiles. Only a whole image and a completed eject are
// checked here.
class RawProfileBurn : public DriverFixture<RawDriver>, public ::testing::WithParamInterface<DriveProfile> {};

TEST_P(RawProfileBurn, GoesThroughWhereTheRecorderTellsItsLeadIn)
{
    bench_.drive->SetProfile(GetParam());
    // The fourth field is false, so no CD-Text is asked for.
    Fill({300, 450}, RecorderOptions{false, true, false, false, 2});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();
    const auto image = bench_.drive->LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(std::filesystem::file_size(image->bin), 750u * 2352u);
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    // The last command answered must be START STOP UNIT, answered GOOD, so the finish ran to the
    // tray.
    EXPECT_EQ(log.back().cdb[0], 0x1B);
    EXPECT_EQ(log.back().status, transport::ScsiStatus::Good) << "the eject goes through";
}

// NoLeadIn is left out here; the raw driver's answer to it is the test below.
INSTANTIATE_TEST_SUITE_P(Profiles, RawProfileBurn,
                         ::testing::Values(DriveProfile::Strict, DriveProfile::NoBurnProof, DriveProfile::Slowest8x,
                                           DriveProfile::EarlySync));

class RawWithoutLeadIn : public DriverFixture<RawDriver> {};

TEST_F(RawWithoutLeadIn, StopsBeforeAnythingIsWrittenAndSaysWhy)
{
    bench_.drive->SetProfile(DriveProfile::NoLeadIn);
    // No CD-Text is asked for, yet the raw driver still needs the lead-in start.
    Fill({300}, RecorderOptions{false, false, false, false, 2});
    std::string error;
    EXPECT_FALSE(driver_.Prepare(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextSessionInfoError));
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT),
              (std::vector<std::string>{WritesAt("4x (708 kB/s)"), app::LangString(app::kTextRawWithoutLeadIn)}));
    // Prepare stops right after the refused READ TOC, before any MODE SELECT or WRITE is sent.
    EXPECT_EQ(Course(bench_.drive->Log()), "BB 5A 51 43!") << "the ATIP is asked for, and refused";
}

class Refusals : public DriverFixture<MmcDriver> {};

TEST_F(Refusals, BurnProofRefusedThoughReportedIsLeftOutOnce)
{
    std::vector<std::uint8_t> modeSelectByte2;
    // Any MODE SELECT with BUFE set is refused with 05/26/00, and one without it is passed on. So
    // the driver's first page is turned down and its retry is taken.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] != kModeSelect) {
            return std::nullopt;
        }
        modeSelectByte2.push_back(command.dataOut[10]);
        return (command.dataOut[10] & kBufe) != 0 ? std::optional(CheckCondition(0x05, 0x26, 0x00)) : std::nullopt;
    });
    Fill({300}, kBurnProofCdTextAt4x);
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error;
    // 0x42 is the first attempt with BUFE; 0x02 is the retry with only BUFE cleared. Exactly two
    // means BUFE is dropped once and not tried again.
    EXPECT_EQ(modeSelectByte2, (std::vector<std::uint8_t>{0x42, 0x02}));
    // The refusal adds a single line between the speed line and the CD-Text line.
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT),
              (std::vector<std::string>{WritesAt("4x (708 kB/s)"), app::LangString(app::kTextBurnProofRefused),
                                        CdTextTakenWithType0()}));
    EXPECT_TRUE(bench_.drive->LastImage().has_value());
}

TEST_F(Refusals, ParametersRefusedWithoutBufeToo)
{
    // Every MODE SELECT is refused, with or without BUFE.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        return command.cdb[0] == kModeSelect ? std::optional(CheckCondition(0x05, 0x26, 0x00)) : std::nullopt;
    });
    Fill({300}, kBurnProofCdTextAt4x);
    std::string error;
    // Prepare still succeeds because MODE SELECT is first sent in Start.
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    EXPECT_FALSE(driver_.Start(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextWriteParameterError));
}

// sense is given to every SET CD SPEED. speedsTried holds the write speeds, in kB/s, expected in
// the order sent.
struct SpeedRefusal {
    const char* name;
    std::vector<std::uint8_t> sense;
    std::vector<std::uint16_t> speedsTried;
};

class SpeedRefusals : public DriverFixture<MmcDriver>, public ::testing::WithParamInterface<SpeedRefusal> {};

TEST_P(SpeedRefusals, EndThePrepareWithTheSpeedError)
{
    std::vector<std::uint16_t> tried;
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] != 0xBB) {
            return std::nullopt;
        }
        // The write speed is cdb bytes 4 and 5, big-endian.
        tried.push_back(static_cast<std::uint16_t>(command.cdb[4] << 8 | command.cdb[5]));
        return CheckCondition(GetParam().sense);
    });
    Fill({300}, kBurnProofCdTextAt4x);
    std::string error;
    EXPECT_FALSE(driver_.Prepare(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextSpeedError));
    EXPECT_EQ(tried, GetParam().speedsTried);
    // Only the refusal that ends the climb is logged. The refusals on the way up leave no lines.
    EXPECT_EQ(log_.Count(platform::WM_LOG_TEXT), 2u) << "the last refusal's sense line, and its words";
}

// Key 05 with code 24h makes the driver try the next speed: 708, 1416, 2124, then FFFFh. Key 02
// ends the prepare after the first try.
INSTANTIATE_TEST_SUITE_P(
    Senses, SpeedRefusals,
    ::testing::Values(
        // Too slow all the way up: only the maximum's refusal ends the burn.
        SpeedRefusal{"IllegalRequestUpToTheMaximum",
                     {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00},
                     {708, 1416, 2124, 0xFFFF}},
        // A refusal that no other speed mends.
        SpeedRefusal{"NotReady", {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0x00}, {708}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct CueSheetAnswer {
    const char* name;
    transport::ScsiResult answer;
};

class CueSheetAnswers : public DriverFixture<MmcDriver>, public ::testing::WithParamInterface<CueSheetAnswer> {};

// Nothing says the recorder took a sheet it answered with anything but GOOD,
// a CHECK CONDITION without sense included: no WRITE follows.
TEST_P(CueSheetAnswers, EveryRefusalEndsTheStepBeforeAWrite)
{
    // Only the SEND CUE SHEET answer is replaced; every other command reaches the image recorder.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        return command.cdb[0] == 0x5D ? std::optional(GetParam().answer) : std::nullopt;
    });
    // Default options: no CD-Text is asked for.
    Fill({300});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    // The drive log and the log lines from Prepare are dropped, so the counts below cover Start
    // alone.
    bench_.drive->ClearLog();
    log_.Take();
    EXPECT_FALSE(driver_.Start(Context(), error));
    const std::vector<std::uint8_t> opcodes = velomar::test::Opcodes(bench_.drive->Log());
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), kWrite10), 0);
    EXPECT_EQ(error, app::LangString(app::kTextCueSheetError));
    // A sense line and its words appear only when the answer carries sense. A result with no sense
    // leaves the log empty.
    EXPECT_EQ(log_.Count(platform::WM_LOG_TEXT), GetParam().answer.sense.length > 0 ? 2u : 0u)
        << "the sense line and its words";
}

// The three answers are a default-constructed result, a CHECK CONDITION with no sense, and one
// with sense 05/26/00.
INSTANTIATE_TEST_SUITE_P(Answers, CueSheetAnswers,
                         ::testing::Values(CueSheetAnswer{"LostInTheTransport", transport::ScsiResult{}},
                                           CueSheetAnswer{"RefusedWithoutSense",
                                                          transport::ScsiResult{transport::ScsiStatus::CheckCondition, {}, 0}},
                                           CueSheetAnswer{"RefusedWithSense", CheckCondition(0x05, 0x26, 0x00)}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace velomar::drive::test

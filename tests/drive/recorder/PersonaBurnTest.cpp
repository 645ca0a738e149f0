// Both recorder drivers against every persona of the image recorder, with
// and without CD-Text, written and simulated: a burn ends with the disc
// holding exactly what was sent, or with the text of what the drive
// refused and nothing written. Then the fallbacks one by one: the CD-Text
// lead-in form, the raw block type, the ATIP, simulation and the speeds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/Texts.h"
#include "drive/emulated/DriveProfile.h"
#include "drive/mmc/DriveAbilities.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/recorder/DriverFixture.h"
#include "drive/recorder/MmcDriver.h"
#include "drive/recorder/RawDriver.h"
#include "platform/MessageIds.h"

namespace velomar::drive::test {
namespace {

using emulated::DiscPreset;
using emulated::DriveProfile;

// Runs the MMC and raw drivers against the image recorder's emulated drive personas, then tests
// single fallbacks by hooking commands. RunBurn is the shared path: it loads tracks of 300 and 450
// sectors, then prepares, starts, sends 750 pattern sectors in writes of 25 and finishes, and it
// records the outcome, the error text and the log lines. The parameterised burn test crosses seven
// personas with both writers, CD-Text and simulation, and derives the expected outcome from each
// persona's flags. The later tests install an AnswerWith hook that sees each command first. The
// hook either answers the command itself or returns nullopt so the emulated drive answers it, and
// the test then checks the driver's error text and logged opcodes.
constexpr std::uint8_t kModeSelect = 0x55;
constexpr std::uint8_t kSendCueSheet = 0x5D;
constexpr std::uint8_t kWrite10 = 0x2A;

enum class Writer { Mmc, Raw };

// The expected behaviour of one emulated profile, which the burn test uses to choose between
// success and refusal. rawTypeRefused is the data block type the drive takes in MODE SELECT but
// refuses at the first raw WRITE, or nullopt when there is none.
struct Persona {
    DriveProfile profile;
    bool sessionAtOnce;                  // the MMC driver's burns go through
    bool simulates;                      // a simulation is done, not refused
    std::uint8_t cdTextBlockType;        // the form the CD-Text lead-in is taken in
    std::optional<std::uint8_t> rawTypeRefused;  // at the first raw WRITE
};

// Only RawOnly lacks session-at-once, so an MMC burn on it must end with the parameter error. Only
// NoTestWrite refuses simulation, and only CdTextType3 takes the CD-Text lead-in as type 3 rather
// than type 0.
const Persona kPersonas[] = {
    {DriveProfile::Strict, true, true, 0, std::nullopt},
    {DriveProfile::SmallBuffer48x, true, true, 0, std::nullopt},
    {DriveProfile::CdTextType0, true, true, 0, std::nullopt},
    {DriveProfile::CdTextType3, true, true, 3, std::nullopt},
    {DriveProfile::RawOnly, false, true, 0, 1},
    {DriveProfile::NoTestWrite, true, false, 0, std::nullopt},
    {DriveProfile::AtipOnly, true, true, 0, std::nullopt},
};

// The outcome of one RunBurn. cdTextBlockType is filled only for MmcDriver, because only that
// driver is asked for it.
struct BurnRun {
    bool burned = false;
    std::string error;
    std::vector<std::string> log;
    std::optional<std::uint8_t> cdTextBlockType;
};

// Drives one full burn through the driver's public sequence Prepare, Start, WriteBlocks, SetEndLba
// and Finish, with a fresh window, a fresh log and an unset stop event.
template <class Driver>
BurnRun RunBurn(velomar::test::RecorderBench& bench, const RecorderOptions& options)
{
    Driver driver(*bench.transport, true);
    driver.SetTracks({RecorderTrack{300, kTrackPreGapSectors, "One", "Band"},
                      RecorderTrack{450, kTrackPreGapSectors, "Two", "Band"}});
    driver.SetAlbum("Album", "Band");
    driver.SetOptions(options);
    velomar::test::RecordingTarget window;
    velomar::test::RecordingTarget log;
    platform::Event stop;
    const DriverContext context{window, &log, stop};
    BurnRun run;
    // Start runs only if Prepare succeeded, and whichever step refuses leaves its text in
    // run.error.
    run.burned = driver.Prepare(context, run.error) && driver.Start(context, run.error);
    // Thirty writes of 25 sectors cover LBAs 0 to 749, which are the 300 plus 450 sectors of the
    // two tracks. The loop stops at the first refused write, and that refusal gives no text.
    for (std::int32_t lba = 0; run.burned && lba < 750; lba += 25) {
        run.burned = driver.WriteBlocks(context, lba, PatternSectors(lba, 25));
    }
    // The end LBA is set whether or not the writes went through, but the short-circuit skips
    // Finish after any earlier failure.
    driver.SetEndLba(750);
    run.burned = run.burned && driver.Finish(context, run.error);
    run.log = log.Texts(platform::WM_LOG_TEXT);
    // if constexpr keeps the CdTextBlockType call out of the RawDriver instantiation.
    if constexpr (std::is_same_v<Driver, MmcDriver>) {
        run.cdTextBlockType = driver.CdTextBlockType();
    }
    return run;
}

// Reads a whole file as bytes. A file that cannot be opened gives an empty vector, so a comparison
// against the pattern then fails.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Matches whole log lines exactly, so each expected line must be built with the same LangFormat
// call and arguments.
bool Logged(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

using PersonaCase = std::tuple<Persona, Writer, bool /*cdText*/, bool /*simulate*/>;

class PersonaBurns : public ::testing::TestWithParam<PersonaCase> {};

// Checks the outcome that the persona's flags predict. A refusal must leave its text and a blank
// CD-R 80, a simulation must leave the disc blank with no image, and a real burn must leave an
// image whose bin equals the 750 sent sectors.
TEST_P(PersonaBurns, EndWithTheDiscAsSentOrSayWhatTheDriveRefused)
{
    const auto& [persona, writer, cdText, simulate] = GetParam();
    velomar::test::RecorderBench bench;
    bench.drive->SetProfile(persona.profile);
    const RecorderOptions options{simulate, true, false, cdText, 5};
    const BurnRun run = writer == Writer::Mmc ? RunBurn<MmcDriver>(bench, options) : RunBurn<RawDriver>(bench, options);

    // No persona both refuses simulation and lacks session-at-once, so each case expects one text.
    // For example, NoTestWrite with simulation expects the no-simulation text for either writer.
    const bool refusedSimulation = simulate && !persona.simulates;
    // Only the MMC driver depends on session-at-once, so the raw driver on RawOnly must still
    // burn.
    const bool refusedCueSheet = writer == Writer::Mmc && !persona.sessionAtOnce;
    if (refusedSimulation || refusedCueSheet) {
        EXPECT_FALSE(run.burned);
        EXPECT_EQ(run.error, app::LangString(refusedSimulation ? app::kTextNoSimulation : app::kTextWriteParameterError));
        EXPECT_FALSE(bench.drive->LastImage().has_value()) << "nothing is reported burned";
        EXPECT_EQ(bench.drive->HeldDisc(), DiscPreset::BlankCdR80) << "and nothing was";
        return;
    }
    // The recorder's last problem is printed as well, because the driver's error text may be
    // empty.
    ASSERT_TRUE(run.burned) << run.error << " / " << bench.drive->LastProblem();
    if (simulate) {
        EXPECT_FALSE(bench.drive->LastImage().has_value());
        EXPECT_EQ(bench.drive->HeldDisc(), DiscPreset::BlankCdR80) << "a simulation leaves the disc blank";
        return;
    }
    const auto image = bench.drive->LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(FileBytes(image->bin), PatternSectors(0, 750)) << "the disc holds what was sent";
    // The raw driver writes no CD-Text, so a raw image must have none even when the option was
    // set.
    const bool cdTextWritten = writer == Writer::Mmc && cdText;
    EXPECT_EQ(!image->cdText.empty(), cdTextWritten);
    if (cdTextWritten) {
        EXPECT_EQ(run.cdTextBlockType, persona.cdTextBlockType);
        EXPECT_TRUE(Logged(run.log, app::LangFormat(app::kTextCdTextFormTaken,
                                                    {std::int64_t{persona.cdTextBlockType}})));
    }
    // On RawOnly, the raw driver must log the refused type 1 together with 3.
    if (writer == Writer::Raw && persona.rawTypeRefused) {
        EXPECT_TRUE(Logged(run.log, app::LangFormat(app::kTextRawTypeRefusedAtWrite,
                                                    {std::int64_t{*persona.rawTypeRefused}, std::int64_t{3}})));
    }
}

// Builds names from the profile name with its hyphens removed, followed by Mmc or Raw, then CdText
// and Simulated when those are set. The hyphens are erased because gtest parameter names may hold
// only letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<PersonaCase>& info)
{
    const auto& [persona, writer, cdText, simulate] = info.param;
    std::string name(emulated::ProfileName(persona.profile));
    std::erase(name, '-');
    return name + (writer == Writer::Mmc ? "Mmc" : "Raw") + (cdText ? "CdText" : "") + (simulate ? "Simulated" : "");
}

// Combine yields 7 personas times 2 writers times 2 CD-Text settings times 2 simulation settings,
// which is 56 cases.
INSTANTIATE_TEST_SUITE_P(Personas, PersonaBurns,
                         ::testing::Combine(::testing::ValuesIn(kPersonas), ::testing::Values(Writer::Mmc, Writer::Raw),
                                            ::testing::Bool(), ::testing::Bool()),
                         CaseName);

// Every persona has a line that says where its figures come from.
TEST(PersonaList, EveryProfileIsNamedAndDescribed)
{
    // Each description's name must map back to its own profile, and both its plays text and its
    // source text must be non-empty.
    for (const auto& entry : emulated::ProfileDescriptions()) {
        EXPECT_EQ(emulated::ProfileNamed(entry.name), entry.profile);
        EXPECT_FALSE(entry.plays.empty()) << entry.name;
        EXPECT_FALSE(entry.source.empty()) << entry.name;
    }
}

// Builds a CHECK CONDITION result with fixed-format sense data. The response code is 0x70, the
// sense key is in byte 2, the additional length of 10 is in byte 7, and the additional sense code
// and qualifier are in bytes 12 and 13.
transport::ScsiResult Refusal(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    transport::ScsiResult result;
    result.status = transport::ScsiStatus::CheckCondition;
    result.sense = transport::SenseData::FromDevice(
        std::vector<std::uint8_t>{0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, code, qualifier});
    return result;
}

// Block type 0 refused in MODE SELECT or SEND CUE SHEET (the refusal at the
// first lead-in WRITE is the cdtext-type3 persona's): the lead-in goes out
// with type 3 and the lead-in start in the cue sheet.
struct FormRefusal {
    const char* name;
    std::uint8_t refusedAt;  // the opcode answered with ILLEGAL REQUEST while type 0 is set
};

class CdTextForms : public DriverFixture<MmcDriver>, public ::testing::WithParamInterface<FormRefusal> {};

TEST_P(CdTextForms, TheOtherFormIsTakenBeforeAnyAudio)
{
    // The hook keeps this value across calls, holding the block type from the most recent MODE
    // SELECT. That way a SEND CUE SHEET is refused only while type 0 is in force.
    std::uint8_t blockType = 0;
    std::vector<std::uint8_t> leadInTimes;  // minute of the lead-in entry of each cue sheet sent
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        const std::uint8_t opcode = command.cdb[0];
        // After the eight-byte mode parameter header, byte 12 is byte 4 of the write parameters
        // page, and its low nibble is the data block type. Shorter payloads leave the tracked type
        // unchanged.
        if (opcode == kModeSelect && command.dataOut.size() > 12) {
            blockType = command.dataOut[12] & 0x0F;
        }
        if (opcode == kSendCueSheet) {
            // Byte 5 of a cue sheet is the minute field of its first entry, which is the lead-in
            // entry.
            leadInTimes.push_back(command.dataOut[5]);
        }
        const bool refused = blockType == 0 && opcode == GetParam().refusedAt;
        // Sense key 05 with code 26 answers the chosen opcode, and nullopt passes every other
        // command to the emulated drive.
        return refused ? std::optional(Refusal(0x05, 0x26, 0x00)) : std::nullopt;
    });
    Fill({300, 450}, RecorderOptions{false, false, false, true, 5});
    std::string error;
    // The burn must succeed once the driver has switched to type 3 by itself.
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();
    EXPECT_EQ(driver_.CdTextBlockType(), 3);
    EXPECT_TRUE(Logged(log_.Texts(platform::WM_LOG_TEXT),
                       app::LangFormat(app::kTextCdTextFormTaken, {std::int64_t{3}})));
    ASSERT_FALSE(leadInTimes.empty());
    // back() checks the cue sheet sent last, after the switch, so an earlier type-0 cue sheet does
    // not count.
    EXPECT_EQ(leadInTimes.back(), 97) << "type 3 carries the lead-in start 97:26:66";
    const auto image = bench_.drive->LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_FALSE(image->cdText.empty());
    EXPECT_EQ(FileBytes(image->bin), PatternSectors(0, 750));
}

INSTANTIATE_TEST_SUITE_P(Steps, CdTextForms,
                         ::testing::Values(FormRefusal{"ModeSelect", kModeSelect},
                                           FormRefusal{"CueSheet", kSendCueSheet}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

class CdTextFormsBothRefused : public DriverFixture<MmcDriver> {};

TEST_F(CdTextFormsBothRefused, EndsBeforeAnyAudioWithTheParameterError)
{
    bench_.drive->SetProfile(DriveProfile::CdTextType0);
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        // Every MODE SELECT that carries block type 0 is refused, so the type-0 form can never be
        // set.
        return command.cdb[0] == kModeSelect && (command.dataOut[12] & 0x0F) == 0
                   ? std::optional(Refusal(0x05, 0x26, 0x00))
                   : std::nullopt;
    });
    Fill({300}, RecorderOptions{false, false, false, true, 5});
    std::string error;
    // Prepare is expected to succeed, and Start is expected to fail with the parameter error
    // before any WRITE(10) goes out.
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    EXPECT_FALSE(driver_.Start(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextWriteParameterError));
    const std::vector<std::uint8_t> opcodes = velomar::test::Opcodes(bench_.drive->Log());
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), kWrite10), 0);
}

// The drive that leaves its disc information 00 is asked for the ATIP; the
// lead-in and the capacity come from there, on the discs the ATIP dumps show.
struct AtipDisc {
    const char* name;
    DiscPreset preset;
    std::int32_t leadInSectors;  // 450000 minus the lead-in start
    std::uint32_t capacity;      // last lead-out start minus 150
};

class AtipFallback : public ::testing::TestWithParam<AtipDisc> {};

TEST_P(AtipFallback, GivesTheLeadInAndTheCapacity)
{
    // The bench holds the chosen disc preset, and AtipOnly makes the drive leave its disc
    // information at zero, so both reads have to use the ATIP.
    velomar::test::RecorderBench bench(GetParam().preset);
    bench.drive->SetProfile(DriveProfile::AtipOnly);
    const auto leadIn = mmc::ReadLeadIn(*bench.transport);
    ASSERT_TRUE(leadIn.has_value());
    EXPECT_TRUE(leadIn->startReported);
    EXPECT_EQ(leadIn->leadInSectors, GetParam().leadInSectors);
    const auto state = mmc::ReadDiscState(*bench.transport);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->capacitySectors, GetParam().capacity);
}

// Times convert as minutes times 4500, plus seconds times 75, plus frames. So 97:10:00 is 437250
// and 79:59:74 is 359999, which gives the CD-RW 12750 lead-in sectors and a capacity of 359849.
INSTANTIATE_TEST_SUITE_P(Discs, AtipFallback,
                         ::testing::Values(
                             // 97:10:00 and 79:59:74
                             AtipDisc{"CdRw", DiscPreset::BlankCdRw, 450000 - 437250, 359999 - 150},
                             // 97:24:01 and 71:05:00
                             AtipDisc{"CdR71", DiscPreset::BlankCdR71, 450000 - 438301, 319875 - 150}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With NoLeadIn the read still returns a value, but it marks the start as unreported instead of
// failing.
TEST(AtipFallbackRefused, LeavesTheStartUnreportedWhenTheDriveReadsNoAtip)
{
    velomar::test::RecorderBench bench;
    bench.drive->SetProfile(DriveProfile::NoLeadIn);
    const auto leadIn = mmc::ReadLeadIn(*bench.transport);
    ASSERT_TRUE(leadIn.has_value());
    EXPECT_FALSE(leadIn->startReported);
}

// A raw drive refusing every type it took in MODE SELECT ends in the
// lead-in error, with nothing past the lead-in's first sector asked.
class RawAllTypesRefused : public DriverFixture<RawDriver> {};

TEST_F(RawAllTypesRefused, EndsWithTheLeadInError)
{
    // Every WRITE(10) is refused with 05/64, so each block type the driver tries fails at its
    // first lead-in write. Start must then give the lead-in error after exactly three MODE
    // SELECTs.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        return command.cdb[0] == kWrite10 ? std::optional(Refusal(0x05, 0x64, 0x00)) : std::nullopt;
    });
    Fill({300}, RecorderOptions{false, false, false, false, 5});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    EXPECT_FALSE(driver_.Start(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextLeadInError));
    const std::vector<std::uint8_t> opcodes = velomar::test::Opcodes(bench_.drive->Log());
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), kModeSelect), 3) << "each type once";
}

// A drive that takes the test-write bit without a word and drops it.
class SimulationReadBack : public DriverFixture<MmcDriver> {};

TEST_F(SimulationReadBack, RefusesWhenTheBitDidNotStick)
{
    std::vector<std::uint8_t> page05;
    // Forwards each MODE SELECT to the emulated drive with the test-write bit cleared (0x10 in
    // payload byte 10). The drive accepts the command, so the driver can only notice the loss by
    // reading the setting back.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] == kModeSelect) {
            // Taken, but kept without the bit.
            std::vector<std::uint8_t> without(command.dataOut.begin(), command.dataOut.end());
            without[10] &= static_cast<std::uint8_t>(~0x10);
            return bench_.drive->Execute(command.cdb, transport::DataDirection::Out, without);
        }
        return std::nullopt;
    });
    Fill({300}, RecorderOptions{true, false, false, false, 5});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    EXPECT_FALSE(driver_.Start(Context(), error));
    // Start must refuse with the not-kept text before any WRITE(10), so that a real burn never
    // runs in place of a simulation.
    EXPECT_EQ(error, app::LangString(app::kTextTestWriteNotKept));
    const std::vector<std::uint8_t> opcodes = velomar::test::Opcodes(bench_.drive->Log());
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), kWrite10), 0) << "nothing was written";
}

// An erase after a simulation: the test-write bit is cleared first, so the
// BLANK is a real one.
TEST(EraseAfterSimulation, ClearsTheTestWriteBitFirst)
{
    // Starts from a written CD-RW and selects simulation through the write parameters, then clears
    // only the test-write bit before the BLANK.
    velomar::test::RecorderBench bench(DiscPreset::WrittenCdRw);
    mmc::WriteParameters simulated;
    simulated.simulate = true;
    ASSERT_TRUE(mmc::SetWriteParameters(*bench.transport, simulated));
    ASSERT_EQ(mmc::TestWriteSelected(*bench.transport), true);
    ASSERT_TRUE(mmc::ClearTestWrite(*bench.transport));
    EXPECT_EQ(mmc::TestWriteSelected(*bench.transport), false);
    // With the bit cleared, the minimal blank really erases and leaves a blank CD-RW.
    EXPECT_TRUE(mmc::Blank(*bench.transport, mmc::BlankType::Minimal).Good());
    EXPECT_EQ(bench.drive->HeldDisc(), DiscPreset::BlankCdRw);
}

TEST(EraseAfterSimulation, ABlankWithTheBitSetOnlySimulates)
{
    velomar::test::RecorderBench bench(DiscPreset::WrittenCdRw);
    mmc::WriteParameters simulated;
    simulated.simulate = true;
    ASSERT_TRUE(mmc::SetWriteParameters(*bench.transport, simulated));
    // The BLANK reports success while the bit is set, yet the disc stays written.
    EXPECT_TRUE(mmc::Blank(*bench.transport, mmc::BlankType::Minimal).Good());
    EXPECT_EQ(bench.drive->HeldDisc(), DiscPreset::WrittenCdRw) << "the recorder went through the motions";
}

// The speeds as each persona lists them, and the one it writes at after
// SET CD SPEED, as the log names it.
struct SpeedCase {
    DriveProfile profile;
    std::vector<std::uint16_t> listed;
    int askedKb;
    std::string written;
};

class DriveSpeeds : public ::testing::TestWithParam<SpeedCase> {};

// Checks the listed write speeds, then burns at the asked speed and expects the log to name the
// speed the drive reported after being set.
TEST_P(DriveSpeeds, AreReadAndTheSpeedSetIsLogged)
{
    velomar::test::RecorderBench bench;
    bench.drive->SetProfile(GetParam().profile);
    EXPECT_EQ(mmc::ReadWriteSpeeds(*bench.transport), GetParam().listed);
    RecorderOptions options{false, false, false, false, 5};
    options.writeSpeedKb = GetParam().askedKb;
    const BurnRun run = RunBurn<MmcDriver>(bench, options);
    ASSERT_TRUE(run.burned) << run.error;
    EXPECT_TRUE(Logged(run.log, app::LangFormat(app::kTextSpeedReadBack, {GetParam().written}))) << run.log.front();
}

// The listed speeds are multiples of 176.4 kB/s, so 4234 is 24x and 1411 is 8x. An ask of 2000
// falls between 2822 and 1411 and ends at the slower one.
INSTANTIATE_TEST_SUITE_P(
    Personas, DriveSpeeds,
    ::testing::Values(SpeedCase{DriveProfile::SmallBuffer48x, {8467, 7056, 5645, 4234, 2822, 1411}, 4234,
                                "24x (4234 kB/s)"},
                      // Between two of its speeds: the slower one.
                      SpeedCase{DriveProfile::CdTextType0, {5645, 4234, 2822, 1411, 706}, 2000, "8x (1411 kB/s)"},
                      // No list: page 2Ah's current speed, the maximum here.
                      SpeedCase{DriveProfile::Strict, {}, 0, "40x (7056 kB/s)"}),
    [](const auto& testInfo) {
        std::string name(emulated::ProfileName(testInfo.param.profile));
        std::erase(name, '-');
        return name;
    });

// Only a refusal of the speed field means "too slow"; an unknown command
// (05/20) is not sent again at other speeds.
struct SpeedSense {
    const char* name;
    std::uint8_t code;
    std::size_t speedsTried;
};

class SpeedSenses : public DriverFixture<MmcDriver>, public ::testing::WithParamInterface<SpeedSense> {};

// Counts the SET CD SPEED commands (opcode 0xBB) and refuses each with the case's code. A field
// refusal makes the driver try every speed, six here, while the other two codes stop it after one.
// Prepare ends with the speed error in every case.
TEST_P(SpeedSenses, DecideWhetherTheNextSpeedIsTried)
{
    std::size_t tried = 0;
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] != 0xBB) {
            return std::nullopt;
        }
        ++tried;
        return Refusal(0x05, GetParam().code, 0x00);
    });
    Fill({300}, RecorderOptions{false, false, false, false, 0});
    std::string error;
    EXPECT_FALSE(driver_.Prepare(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextSpeedError));
    EXPECT_EQ(tried, GetParam().speedsTried);
}

INSTANTIATE_TEST_SUITE_P(Senses, SpeedSenses,
                         ::testing::Values(SpeedSense{"InvalidFieldInCdb", 0x24, 6},
                                           SpeedSense{"InvalidFieldInParameterList", 0x26, 6},
                                           SpeedSense{"InvalidCommand", 0x20, 1},
                                           SpeedSense{"LbaOutOfRange", 0x21, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace velomar::drive::test

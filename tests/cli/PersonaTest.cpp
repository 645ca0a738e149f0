// velomar-cli against every persona of the image recorder: burn in both
// writing modes with CD-Text and verify, simulate, erase and rip. Each ends
// with the disc as sent (cd-info reads its tracks and CD-Text) or with the
// text of what the drive refused, and no image for a burn that was not.
// Then the persona list and the speeds a persona reports.
#include "support/CueImage.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

bool Has(const std::string& text, const std::string& part)
{
    // This is a plain substring test used for every output check below.
    return text.find(part) != std::string::npos;
}

bool ToolInstalled(const std::string& name)
{
    // command -v exits 0 only when the shell finds the name; what it prints is thrown away.
    return RunProgram("command -v " + name + " >/dev/null").exitCode == 0;
}

// This is what a drive profile is expected to allow; name is the value given to --drive-profile.
struct Persona {
    const char* name;
    bool sessionAtOnce;  // the SCSI-3 MMC writing mode can burn on it
    // When this is false, burn --simulate must fail with the recorder's refusal.
    bool simulates;
};

// Only raw-only lacks session-at-once, and only no-test-write lacks simulation; every other
// persona is expected to pass every test here.
const Persona kPersonas[] = {
    {"small-buffer-48x", true, true}, {"cdtext-type0", true, true}, {"cdtext-type3", true, true},
    {"raw-only", false, true},        {"no-test-write", true, false}, {"atip-only", true, true},
};

class PersonaCommands : public ::testing::TestWithParam<Persona> {
protected:
    void SetUp() override
    {
        // FAIL in SetUp is a fatal failure, so gtest skips the test body instead of running it
        // without the tools.
        for (const char* tool : {"sox", "cd-info"}) {
            if (!ToolInstalled(tool)) {
                FAIL() << tool << " is not installed (scripts/install-deps.sh installs it)";
            }
        }
        // Two 2-second sines at 440 and 550 Hz, 6 dB down, make the two tracks. Each path is added
        // with a leading space so sources_ can be appended to any command.
        for (const auto& [name, pitch] : {std::pair{"first", 440}, std::pair{"second", 550}}) {
            const auto wav = home_ / (std::string(name) + ".wav");
            RunProgram("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuoted(wav.string()) + " synth 2 sine " +
                       std::to_string(pitch) + " gain -6");
            sources_ += " " + ShellQuoted(wav.string());
        }
    }

    ProgramResult Cli(const std::string& args) const
    {
        // --drive-profile comes after the test's arguments, so every command in one test runs
        // against the same persona.
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((home_ / "home").string()) +
                              " " + args + " --drive-profile " + GetParam().name + " </dev/null",
                          true);
    }

    // Each image lives under out/ with its own name, so no check reads another test's files.
    std::string Image(const std::string& name) const { return (home_ / "out" / name).string(); }

    TempFolder home_;
    std::string sources_;
};

TEST_P(PersonaCommands, BurnAndVerifyInBothModesOrSayWhatTheDriveRefused)
{
    // Each driver gets its own image name, so an image left by one driver cannot satisfy the
    // checks made for the other.
    for (const char* driver : {"mmc", "raw"}) {
        SCOPED_TRACE(driver);
        const std::string image = Image(driver);
        const auto burn = Cli(std::string("burn --no-normalize --verify --cdtext --title Album --artist Band") +
                              " --driver " + driver + " --image " + ShellQuoted(image) + sources_);
        // Only the session-at-once driver on a persona without it expects a refusal. The test
        // expects exit 1, the drive's own error text and no .bin, and continue skips the disc
        // checks.
        if (std::string(driver) == "mmc" && !GetParam().sessionAtOnce) {
            EXPECT_EQ(burn.exitCode, 1) << burn.output;
            EXPECT_TRUE(Has(burn.output, "Error while setting writing parameter.")) << burn.output;
            EXPECT_TRUE(Has(burn.output, "Invalid field in parameter list (05/26/00)"))
                << "the drive's refusal in its words\n" << burn.output;
            EXPECT_FALSE(std::filesystem::exists(image + ".bin"));
            continue;
        }
        ASSERT_EQ(burn.exitCode, 0) << burn.output;
        EXPECT_TRUE(Has(burn.output, "The audio CD is burned successfully!")) << burn.output;
        const auto starts = CueStarts(ReadFile(image + ".cue"));
        // Two sources must give exactly two track starts in the cue.
        EXPECT_EQ(starts.size(), 2u);
        // cd-info reads the cue as a disc, and the audio starts it reports must equal the cue's
        // own.
        const auto report =
            RunProgram("cd-info --no-header --no-device-info --no-cddb --cue-file " + ShellQuoted(image + ".cue"), true);
        EXPECT_EQ(CdInfoAudioStarts(report.output), starts) << report.output;
        // CD-Text is checked only for the mmc driver; a raw burn is checked only for its tracks.
        if (std::string(driver) == "mmc") {
            EXPECT_TRUE(Has(report.output, "CD-TEXT for Disc:\n\tTITLE: Album\n\tPERFORMER: Band")) << report.output;
            EXPECT_TRUE(Has(burn.output, "The recorder takes the CD-Text lead-in with data block type")) << burn.output;
        }
    }
}

TEST_P(PersonaCommands, SimulateOnlyWhereTheDriveSimulates)
{
    const std::string image = Image("simulated");
    const auto burn = Cli("burn --simulate --no-normalize --image " + ShellQuoted(image) + sources_);
    // This is checked before the branch: a simulation, passed or refused, leaves no .bin.
    EXPECT_FALSE(std::filesystem::exists(image + ".bin")) << "a simulation writes no image\n" << burn.output;
    if (GetParam().simulates) {
        EXPECT_EQ(burn.exitCode, 0) << burn.output;
        EXPECT_TRUE(Has(burn.output, "The test of burning audio CD is passed successfully.")) << burn.output;
    } else {
        EXPECT_EQ(burn.exitCode, 1) << burn.output;
        EXPECT_TRUE(Has(burn.output, "The recorder does not offer a simulated burn (test write)")) << burn.output;
    }
}

TEST_P(PersonaCommands, EraseARewritableDisc)
{
    // The media given is a rewritable disc that has been written to, which every persona must
    // erase.
    const auto erase = Cli("erase --media cdrw-written --image " + ShellQuoted(Image("erased")));
    EXPECT_EQ(erase.exitCode, 0) << erase.output;
    EXPECT_TRUE(Has(erase.output, "The rewritable disc is erased.")) << erase.output;
}

TEST_P(PersonaCommands, RipWhatWasBurned)
{
    const std::string image = Image("ripped");
    // The raw driver is used because the first test expects every persona, raw-only included, to
    // burn with it.
    const auto burn = Cli("burn --no-normalize --driver raw --image " + ShellQuoted(image) + sources_);
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    const auto rip = Cli("rip --image " + ShellQuoted(image + ".cue") + " -o " + ShellQuoted(Image("rips")));
    ASSERT_EQ(rip.exitCode, 0) << rip.output;
    std::size_t wavs = 0;
    // The search is recursive because rips land in a folder of their own under -o; only .wav files
    // are counted.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Image("rips"))) {
        if (entry.path().extension() == ".wav") {
            ++wavs;
        }
    }
    EXPECT_EQ(wavs, 2u) << rip.output;
}

// gtest takes only letters, digits and underscores in test names, so hyphens are dropped:
// small-buffer-48x becomes smallbuffer48x.
INSTANTIATE_TEST_SUITE_P(Personas, PersonaCommands, ::testing::ValuesIn(kPersonas), [](const auto& testInfo) {
    std::string name = testInfo.param.name;
    std::erase(name, '-');
    return name;
});

std::string DevicesCli(const TempFolder& home, const std::string& args)
{
    // devices runs without a persona here; each test adds its own options.
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " devices " + args;
}

TEST(PersonaList, DevicesListsEveryProfileOneALine)
{
    TempFolder home;
    const auto result = RunProgram(DevicesCli(home, "--drive-profiles"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // There are fifteen names, each followed by a tab, so a name that is only the start of another
    // (small-buffer in small-buffer-48x) is not matched by mistake.
    for (const char* name : {"strict\t", "no-burn-proof\t", "slowest-8x\t", "early-sync\t", "no-lead-in\t",
                             "small-buffer-48x\t", "cdtext-type0\t", "cdtext-type3\t", "raw-only\t",
                             "no-test-write\t", "atip-only\t", "small-buffer\t", "deferred-error\t",
                             "slow-close\t", "spin-up\t"}) {
        // A name must start a line: either right after a newline or at the very start of the
        // output.
        EXPECT_TRUE(Has(result.output, std::string("\n") + name) || result.output.starts_with(name))
            << name << "\n" << result.output;
    }
    EXPECT_TRUE(Has(result.output, "cdrdao's drivers table")) << result.output;
}

// Each case pairs a profile with the exact JSON text of the write speeds it reports.
struct SpeedsShown {
    const char* profile;
    const char* speeds;
};

class PersonaSpeeds : public ::testing::TestWithParam<SpeedsShown> {};

TEST_P(PersonaSpeeds, DevicesJsonShowsThemAsTheDriveReports)
{
    TempFolder home;
    const auto result =
        RunProgram(DevicesCli(home, std::string("--json --drive-profile ") + GetParam().profile));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // This is a substring match, so the spacing of the JSON array counts. strict reports an empty
    // list.
    EXPECT_TRUE(Has(result.output, GetParam().speeds)) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Personas, PersonaSpeeds,
    ::testing::Values(SpeedsShown{"small-buffer-48x", "\"writeSpeeds\": [8467, 7056, 5645, 4234, 2822, 1411]"},
                      SpeedsShown{"raw-only", "\"writeSpeeds\": [2822, 2117, 1411, 706]"},
                      SpeedsShown{"strict", "\"writeSpeeds\": []"}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.profile;
        std::erase(name, '-');
        return name;
    });

// Each case gives a profile, the --speed value, the expected exit status and a line of output that
// must appear.
struct SpeedAsked {
    const char* profile;
    const char* speed;
    int exitCode;
    const char* said;
};

class BurnSpeedChoice : public ::testing::TestWithParam<SpeedAsked> {};

// The speeds `--speed` takes are the drive's own where it lists them; a speed
// it does not have is refused with the list before anything is written.
TEST_P(BurnSpeedChoice, TakesTheDrivesOwnSpeedsOrRefusesWithThem)
{
    if (!ToolInstalled("sox")) {
        FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
    }
    TempFolder home;
    const auto wav = home.Path() / "tone.wav";
    RunProgram("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuoted(wav.string()) + " synth 2 sine 440 gain -6");
    const auto image = home.Path() / "out" / "disc";
    // One 2-second tone is enough, since only the speed choice is tested.
    const auto result = RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((home.Path() / "home").string()) +
                                       " burn --no-normalize --image " + ShellQuoted(image.string()) + " --drive-profile " +
                                       GetParam().profile + " --speed " + GetParam().speed + " " +
                                       ShellQuoted(wav.string()) + " </dev/null",
                                   true);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_TRUE(Has(result.output, GetParam().said)) << result.output;
    // A cue exists exactly when the burn succeeded, so a refused speed has written nothing.
    EXPECT_EQ(std::filesystem::exists(image.string() + ".cue"), GetParam().exitCode == 0);
}

// Two speeds each for two profiles, one offered and one not. The refusal lists that profile's
// speeds, and strict, which reports no speeds in JSON, still has its list of speeds.
INSTANTIATE_TEST_SUITE_P(
    Personas, BurnSpeedChoice,
    ::testing::Values(
        SpeedAsked{"small-buffer-48x", "24", 0, "The recorder writes at 24x (4234 kB/s)."},
        SpeedAsked{"small-buffer-48x", "4", 1,
                   "The recorder has no write speed of 4x; --speed takes 48, 40, 32, 24, 16, 8 or max."},
        SpeedAsked{"strict", "48", 1, "The recorder has no write speed of 48x; --speed takes 1, 2, 4, 8, 12 or max."},
        SpeedAsked{"strict", "8", 0, "The recorder writes at"}),
    [](const auto& testInfo) {
        // Names join the profile and the speed, for example smallbuffer48x_24 once the hyphens are
        // dropped.
        std::string name = std::string(testInfo.param.profile) + "_" + testInfo.param.speed;
        std::erase(name, '-');
        return name;
    });

TEST(PersonaList, AnUnknownProfileIsRefusedWithTheNames)
{
    TempFolder home;
    // fastest is no profile: usage exit 2, with the known names listed, strict first.
    const auto result = RunProgram(DevicesCli(home, "--json --drive-profile fastest"), true);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(Has(result.output, "--drive-profile takes strict, no-burn-proof")) << result.output;
}

}  // namespace
}  // namespace velomar::test

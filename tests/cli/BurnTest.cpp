// velomar-cli burn onto the image recorder, checked from outside: cd-info
// reads the image, each track holds what `velomar-cli convert` makes of its
// source followed by silence, cdrskin reads the CD-Text packs back.
#include "support/CueImage.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// Bytes of one raw audio sector; at 176400 bytes a second this is 75 sectors a second, which turns
// the track lengths below into CUE start sectors.
constexpr std::size_t kSectorBytes = 2352;

// The shell's command -v exits 0 only when it finds the name; its output is discarded.
bool ToolInstalled(const std::string& name)
{
    return RunProgram("command -v " + name + " >/dev/null").exitCode == 0;
}

class BurnCommand : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs without sox and lame, which
    // Tone uses.
    void SetUp() override
    {
        for (const char* tool : {"sox", "lame"}) {
            if (!ToolInstalled(tool)) {
                FAIL() << tool << " is not installed (scripts/install-deps.sh installs it)";
            }
        }
    }

    // Runs the built command-line program with its home folder inside the temporary folder, where
    // the tests write Velomar.ini, and with standard input from /dev/null, so no answer comes from
    // a terminal.
    ProgramResult Cli(const std::string& args) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " +
                              ShellQuoted((home_ / "home").string()) + " " + args + " </dev/null",
                          true);
    }

    // A tone of `seconds` at `rate` Hz with `channels`, as WAV or MP3.
    std::filesystem::path Tone(const std::string& name, int rate, int channels, double seconds,
                               int pitch) const
    {
        // sox writes a 16-bit sine at pitch Hz, 6 dB down; a name ending in -wav keeps this file,
        // any other is encoded to a 128 kbit/s MP3 tagged Title <name> and Artist <name>, which
        // the CD-Text tests later expect as track texts.
        const auto wav = home_ / (name + ".wav");
        RunProgram("sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 " +
                   ShellQuoted(wav.string()) + " synth " + std::to_string(seconds) + " sine " +
                   std::to_string(pitch) + " gain -6");
        if (name.ends_with("-wav")) {
            return wav;
        }
        const auto mp3 = home_ / (name + ".mp3");
        RunProgram("lame --quiet -b 128 --tt " + ShellQuoted("Title " + name) + " --ta " +
                   ShellQuoted("Artist " + name) + " " + ShellQuoted(wav.string()) + " " +
                   ShellQuoted(mp3.string()));
        return mp3;
    }

    // Each path is shell-quoted and preceded by a space, so the result can follow the options
    // directly.
    std::string Quoted(const std::vector<std::filesystem::path>& files) const
    {
        std::string line;
        for (const auto& file : files) {
            line += " " + ShellQuoted(file.string());
        }
        return line;
    }

    // The audio a burn sends for `source`, as `velomar-cli convert` makes it.
    std::string Converted(const std::filesystem::path& source) const
    {
        // The audio follows the first "data" chunk id by 8 bytes, the id and its 4-byte size; when
        // no such id is found the result is empty.
        const auto out = home_ / (source.stem().string() + "-converted.wav");
        const auto result =
            Cli("convert " + ShellQuoted(source.string()) + " -o " + ShellQuoted(out.string()));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::string wav = ReadFile(out);
        const auto data = wav.find("data");
        return data == std::string::npos ? std::string() : wav.substr(data + 8);
    }

    TempFolder home_;
};

class BurnedImage : public BurnCommand, public ::testing::WithParamInterface<const char*> {};

TEST_P(BurnedImage, HoldsEachTrackAsConvertedThenSilenceWhereCdInfoFindsIt)
{
    if (!ToolInstalled("cd-info")) {
        FAIL() << "cd-info is not installed (scripts/install-deps.sh installs it)";
    }
    // Six sources mixing 44.1, 48 and 22.05 kHz, mono and stereo, WAV and MP3, all with lengths
    // that are not whole seconds.
    const std::vector<std::filesystem::path> sources{
        Tone("stereo44-wav", 44100, 2, 3.3, 440), Tone("stereo44", 44100, 2, 2.5, 550),
        Tone("mono44", 44100, 1, 1.7, 660),       Tone("stereo48", 48000, 2, 2.2, 770),
        Tone("mono48", 48000, 1, 4.1, 880),       Tone("mono22-wav", 22050, 1, 1.2, 330)};
    const std::string driver = GetParam();
    const auto image = home_ / "out" / "disc";
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) + " --no-normalize --driver " +
                          driver + Quoted(sources));
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    EXPECT_NE(burn.output.find("The audio CD is burned successfully!"), std::string::npos) << burn.output;

    // One start per track is read from the CUE sheet, and cd-info's reading of the same sheet must
    // find the same starts.
    const auto starts = CueStarts(ReadFile(image.string() + ".cue"));
    ASSERT_EQ(starts.size(), sources.size());
    const auto report =
        RunProgram("cd-info --no-header --no-device-info --cue-file " + ShellQuoted(image.string() + ".cue"));
    EXPECT_EQ(CdInfoAudioStarts(report.output), starts) << report.output;

    const std::string bin = ReadFile(image.string() + ".bin");
    std::vector<std::string> converted;
    for (const auto& source : sources) {
        converted.push_back(Converted(source));
    }
    ExpectTracksHoldTheirAudio(bin, starts, converted);
    // Only the raw driver leaves a .sub file beside the image.
    const bool raw = driver == "raw";
    EXPECT_EQ(std::filesystem::exists(image.string() + ".sub"), raw);
    if (raw) {
        // One subchannel record per sector: 16 bytes of P-Q, or 96 of P-W.
        const auto sectors = bin.size() / kSectorBytes;
        // For example, 600 sectors with 96-byte records make a 57600-byte file; the size must
        // divide by the sector count exactly.
        const auto perSector = std::filesystem::file_size(image.string() + ".sub") / sectors;
        EXPECT_EQ(std::filesystem::file_size(image.string() + ".sub") % sectors, 0u);
        EXPECT_TRUE(perSector == 16 || perSector == 96) << perSector;
    }
}

// The suite runs once with the mmc driver and once with raw.
INSTANTIATE_TEST_SUITE_P(Drivers, BurnedImage, ::testing::Values("mmc", "raw"));

TEST_F(BurnCommand, CdTextPacksReadBackIntoTheAlbumAndTrackTexts)
{
    if (!ToolInstalled("cdrskin")) {
        FAIL() << "cdrskin is not installed (scripts/install-deps.sh installs it)";
    }
    const std::vector<std::filesystem::path> sources{Tone("first", 44100, 2, 2, 440),
                                                     Tone("second", 44100, 2, 3, 550)};
    const auto image = home_ / "out" / "texts";
    // The album title and artist come from the options; the track texts come from the MP3 tags
    // Tone set.
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) +
                          " --cdtext --title 'Album of Tones' --artist 'The Sines'" + Quoted(sources));
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    // cdrskin is run in the image's folder and turns texts.cdt into readable lines, which must
    // hold each album and track text.
    const auto packs = RunProgram(
        "cd " + ShellQuoted(image.parent_path().string()) + " && cdrskin textfile_to_v07t=texts.cdt", true);
    for (const char* line : {"Album Title         = Album of Tones", "Artist Name         = The Sines",
                             "Track 01 Title      = Title first", "Track 01 Artist     = Artist first",
                             "Track 02 Title      = Title second", "Track 02 Artist     = Artist second"}) {
        EXPECT_NE(packs.output.find(line), std::string::npos) << line << "\n" << packs.output;
    }
}

// cd-info (libcdio) takes only a .cdt of bare packs; given one with a header
// it warns and shows no CD-Text. The titles must come from the .cdt: a copy
// of the image whose CUE sheet lacks its TITLE and PERFORMER lines shows them
// too (cd-info finds the image's .bin by the CUE sheet's name).
TEST_F(BurnCommand, CdInfoShowsTheCdTextTitlesWithoutAWarning)
{
    if (!ToolInstalled("cd-info")) {
        FAIL() << "cd-info is not installed (scripts/install-deps.sh installs it)";
    }
    const std::vector<std::filesystem::path> sources{Tone("first", 44100, 2, 2, 440),
                                                     Tone("second", 44100, 2, 3, 550)};
    const auto image = home_ / "out" / "texts";
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) +
                          " --cdtext --title 'Album of Tones' --artist 'The Sines'" + Quoted(sources));
    ASSERT_EQ(burn.exitCode, 0) << burn.output;

    // Keeps every line of the CUE sheet except those with TITLE or PERFORMER, so any CD-Text
    // cd-info shows for the copy comes from the .cdt.
    std::string cueWithoutTexts;
    std::istringstream lines(ReadFile(image.string() + ".cue"));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("TITLE ") == std::string::npos && line.find("PERFORMER ") == std::string::npos) {
            cueWithoutTexts += line + "\n";
        }
    }
    const auto bare = home_ / "bare" / "texts";
    WriteFile(bare.string() + ".cue", cueWithoutTexts);
    // The .bin and .cdt keep the base name texts in the bare folder, matching the copied CUE
    // sheet's name.
    for (const char* extension : {".bin", ".cdt"}) {
        std::filesystem::copy_file(image.string() + extension, bare.string() + extension);
    }
    for (const std::string& cue : {image.string() + ".cue", bare.string() + ".cue"}) {
        SCOPED_TRACE(cue);
        // Both sheets must read without a WARN line and show the disc's and both tracks' titles
        // and performers.
        const auto report =
            RunProgram("cd-info --no-header --no-device-info --no-cddb --cue-file " + ShellQuoted(cue), true);
        EXPECT_EQ(report.output.find("WARN"), std::string::npos) << report.output;
        for (const char* line :
             {"CD-TEXT for Disc:\n\tTITLE: Album of Tones\n\tPERFORMER: The Sines",
              "CD-TEXT for Track  1:\n\tTITLE: Title first\n\tPERFORMER: Artist first",
              "CD-TEXT for Track  2:\n\tTITLE: Title second\n\tPERFORMER: Artist second"}) {
            EXPECT_NE(report.output.find(line), std::string::npos) << line << "\n" << report.output;
        }
    }
}

// With the raw driver, --cdtext does not stop the burn: the output says CD-Text is written only in
// MMC mode and no .cdt is made.
TEST_F(BurnCommand, CdTextWithTheRawDriverSaysWhyItIsLeftOut)
{
    const auto image = home_ / "out" / "raw";
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) + " --cdtext --driver raw " +
                          ShellQuoted(Tone("one", 44100, 2, 1, 440).string()));
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    EXPECT_NE(burn.output.find("CD-Text is written only in the SCSI-3 MMC writing mode"), std::string::npos)
        << burn.output;
    EXPECT_FALSE(std::filesystem::exists(image.string() + ".cdt"));
}

// A simulated burn reports a passed test and leaves neither .bin nor .cue.
TEST_F(BurnCommand, ASimulationWritesNoImage)
{
    const auto image = home_ / "out" / "test";
    const auto burn = Cli("burn --simulate --image " + ShellQuoted(image.string()) + " " +
                          ShellQuoted(Tone("one", 44100, 2, 1, 440).string()));
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    EXPECT_NE(burn.output.find("The test of burning audio CD is passed successfully."), std::string::npos)
        << burn.output;
    EXPECT_FALSE(std::filesystem::exists(image.string() + ".bin"));
    EXPECT_FALSE(std::filesystem::exists(image.string() + ".cue"));
}

// The 22.05 kHz mono file is not in CD format; standard input gives no answer, so the output shows
// the question answered Yes with --remove-nonstandard, leaving one track, and No without it,
// keeping both.
TEST_F(BurnCommand, TracksNotInCdFormatAreRemovedOnlyWhenAsked)
{
    const auto cd = Tone("cd-wav", 44100, 2, 1, 440);
    const auto mono = Tone("mono-wav", 22050, 1, 1, 440);
    for (const bool remove : {false, true}) {
        const auto image = home_ / "out" / (remove ? "removed" : "kept");
        const auto burn = Cli("burn --image " + ShellQuoted(image.string()) +
                              (remove ? " --remove-nonstandard " : " ") + Quoted({cd, mono}));
        ASSERT_EQ(burn.exitCode, 0) << burn.output;
        EXPECT_NE(burn.output.find(remove ? "(answered Yes)" : "(answered No)"), std::string::npos)
            << burn.output;
        EXPECT_EQ(CueStarts(ReadFile(image.string() + ".cue")).size(), remove ? 1u : 2u);
    }
}

TEST_F(BurnCommand, APlaylistStandsForTheFilesItNamesInItsOrder)
{
    const auto first = Tone("first-wav", 44100, 2, 6, 440);
    const auto second = Tone("second-wav", 44100, 2, 5, 550);
    // The playlist names the second file by its bare file name and the first by its full path;
    // with the first file named again after the playlist, the burn holds three tracks.
    WriteFile(home_ / "list.m3u", "#EXTM3U\n" + second.filename().string() + "\n" + first.string() + "\n");
    const auto image = home_ / "out" / "listed";
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) + " " +
                          ShellQuoted((home_ / "list.m3u").string()) + " " + ShellQuoted(first.string()));
    // At 75 sectors a second the six-second track spans 450 sectors and the seven-second one 525,
    // so the starts are 0, 450 and 975.
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    // Five seconds of the second file become a six-second track, six of the
    // first a seven-second one.
    EXPECT_EQ(CueStarts(ReadFile(image.string() + ".cue")), (std::vector<std::int64_t>{0, 450, 975}));
}

// The file goes while the burn asks its first question on a terminal, that
// is after it was added to the layout and before the producer opens it.
TEST_F(BurnCommand, AFileGoneAfterItWasAddedIsNamedInTheFailure)
{
    // script gives the program a terminal and mkfifo the pipe its answers come through.
    if (!ToolInstalled("script") || !ToolInstalled("mkfifo")) {
        FAIL() << "script (util-linux) is needed for a terminal";
    }
    const auto kept = Tone("kept-wav", 44100, 2, 1, 440);
    const auto gone = Tone("gone-wav", 44100, 2, 1, 550);
    const auto folder = home_.Path().string();
    // The program runs inside the temporary folder, so its home and out/disc are relative to it.
    const std::string command = ShellQuoted(VELOMAR_CLI_PATH) +
                                " --home home burn --simulate --image out/disc " +
                                ShellQuoted(kept.string()) + " " + ShellQuoted(gone.string());
    // The script starts the program under script with the pipe answers as its input, opens the
    // pipe's writing end on descriptor 3 so the program's reading end can open, polls said.txt up
    // to 600 times 0.1 s for the yes / [n]o prompt, removes the file, answers y, and exits with
    // the program's exit code after printing what it said.
    WriteFile(home_ / "answer-after-removing.sh",
              "cd " + ShellQuoted(folder) +
                  " && mkfifo answers\n"
                  "script -qfec " +
                  ShellQuoted(command) +
                  " /dev/null <answers >said.txt 2>&1 &\n"
                  "exec 3>answers\n"
                  "for _ in $(seq 600); do grep -q 'es / \\[n\\]o' said.txt && break; sleep 0.1; done\n"
                  "rm " +
                  ShellQuoted(gone.string()) +
                  "\n"
                  "echo y >&3\n"
                  "wait $!\n"
                  "code=$?\n"
                  "cat said.txt\n"
                  "exit $code\n");
    const auto result =
        RunProgram("bash " + ShellQuoted((home_ / "answer-after-removing.sh").string()), true);
    // Exit code 1 and the file's name in the output show the failure came from opening the removed
    // file.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Can't open file " + gone.string() + "."), std::string::npos)
        << result.output;
}

struct ProfileCase {
    const char* profile;
    const char* workedAround;  // the log line that says so; empty when nothing was
    bool cdText;               // the CD-Text reaches the image
};

class ProfileBurns : public BurnCommand, public ::testing::WithParamInterface<ProfileCase> {};

// With Burn-Proof on, 4x asked for and CD-Text: every profile of a real drive
// ends with a good image, and the log says what was worked around.
TEST_P(ProfileBurns, EndWithAGoodImageAndSayWhatWasWorkedAround)
{
    const ProfileCase& c = GetParam();
    // Burn-Proof is turned on through the settings file in the program's home folder.
    WriteFile(home_ / "home" / "Velomar.ini", "[MISC]\nBurnProof=1\n");
    const std::vector<std::filesystem::path> sources{Tone("first", 44100, 2, 2, 440),
                                                     Tone("second-wav", 44100, 2, 3, 550)};
    const auto image = home_ / "out" / c.profile;
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) + " --drive-profile " + c.profile +
                          " --cdtext --speed 4 --no-normalize" + Quoted(sources));
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    EXPECT_NE(burn.output.find("The audio CD is burned successfully!"), std::string::npos) << burn.output;
    // The word Error must not appear anywhere in the output.
    EXPECT_EQ(burn.output.find("Error"), std::string::npos) << "no refusal shown\n" << burn.output;
    // An empty workedAround means the profile needs nothing reported, so only the checks below
    // apply.
    if (*c.workedAround != '\0') {
        EXPECT_NE(burn.output.find(c.workedAround), std::string::npos) << burn.output;
    }
    // Each of these phrases may appear only when it is part of this profile's own line, so a
    // profile reports nothing it did not work around.
    for (const char* line : {"write speed", "Burn-Proof", "CD-Text cannot"}) {
        if (std::string_view(c.workedAround).find(line) == std::string_view::npos) {
            EXPECT_EQ(burn.output.find(line), std::string::npos) << line << "\n" << burn.output;
        }
    }

    // Both tracks are under four seconds and padded to 300 sectors.
    const auto starts = CueStarts(ReadFile(image.string() + ".cue"));
    // Two tracks padded to 300 sectors each start at 0 and 300, and the .bin holds 600 sectors,
    // 1411200 bytes.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 300}));
    EXPECT_EQ(std::filesystem::file_size(image.string() + ".bin"), 600u * kSectorBytes);
    // The .cdt exists only for the profiles whose CD-Text reaches the image; no-lead-in is the one
    // case without it.
    EXPECT_EQ(std::filesystem::exists(image.string() + ".cdt"), c.cdText);
    // cd-info is optional here: without it only the fixed starts and sizes are checked.
    if (ToolInstalled("cd-info")) {
        const auto report = RunProgram("cd-info --no-header --no-device-info --cue-file " +
                                       ShellQuoted(image.string() + ".cue"));
        EXPECT_EQ(CdInfoAudioStarts(report.output), starts) << report.output;
    }
}

struct RefusedBurnCase {
    const char* options;
    const char* said;
};

class RefusedBurns : public BurnCommand, public ::testing::WithParamInterface<RefusedBurnCase> {};

// A write error the recorder reports only after the flush, and discs that
// are not blank: the burn fails with what the user can do, and nothing is
// called burned.
TEST_P(RefusedBurns, FailWithWhatTheRecorderOrTheDiscSays)
{
    // Each case adds its own options; the burn must exit 1 with the expected words, never claim
    // success, and leave no CUE sheet.
    const auto image = home_ / "out" / "refused";
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) + " " + GetParam().options +
                          " --no-normalize" + Quoted({Tone("first", 44100, 2, 2, 440)}));
    EXPECT_EQ(burn.exitCode, 1) << burn.output;
    EXPECT_NE(burn.output.find(GetParam().said), std::string::npos) << burn.output;
    EXPECT_EQ(burn.output.find("burned successfully"), std::string::npos) << burn.output;
    EXPECT_FALSE(std::filesystem::exists(image.string() + ".cue"));
}

// A deferred write error and three discs that are not blank, each with the words the user must
// see.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedBurns,
    ::testing::Values(
        RefusedBurnCase{"--drive-profile deferred-error",
                        "The recorder reported an error after the disc was written (Write error (03/0C/00))."},
        RefusedBurnCase{"--media cdr-aborted", "holds a burn that was cut short (its last session is open)"},
        RefusedBurnCase{"--media cdr-appendable", "already holds a closed session"},
        RefusedBurnCase{"--media cdrw-aborted", "Erase it first, or insert a blank disc."}));

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileBurns,
    ::testing::Values(
        ProfileCase{"strict", "", true},
        ProfileCase{"no-burn-proof", "The recorder does not report Burn-Proof", true},
        ProfileCase{"slowest-8x",
                    "refused the write speed 4x (708 kB/s); the write speed is set to 8x (1416 kB/s)", true},
        ProfileCase{"early-sync", "", true},
        ProfileCase{"no-lead-in", "so CD-Text cannot be written; this burn goes without CD-Text", false},
        ProfileCase{"small-buffer", "", true},
        ProfileCase{"slow-close", "", true},
        ProfileCase{"spin-up", "", true}),
    [](const auto& testInfo) {
        // Test names may hold only letters, digits and underscores, so the dashes are dropped:
        // slowest-8x becomes slowest8x.
        std::string name = testInfo.param.profile;
        std::erase(name, '-');
        return name;
    });

// No --drive-profile is given, so ImageRecorderProfile in the [Misc] section picks the profile:
// slowest-8x raises the asked 4x to 8x, fastest does not.
TEST_F(BurnCommand, TheSettingChoosesTheProfileWhenTheOptionDoesNot)
{
    const auto tone = Tone("one-wav", 44100, 2, 1, 440);
    for (const auto& [setting, raised] : {std::pair{"slowest-8x", true}, std::pair{"fastest", false}}) {
        WriteFile(home_ / "home" / "Velomar.ini",
                  std::string("[Misc]\nImageRecorderProfile=") + setting + "\n");
        const auto burn = Cli("burn --image " + ShellQuoted((home_ / "out" / setting).string()) +
                              " --speed 4 " + ShellQuoted(tone.string()));
        ASSERT_EQ(burn.exitCode, 0) << burn.output;
        EXPECT_EQ(burn.output.find("the write speed is set to 8x") != std::string::npos, raised)
            << setting << "\n"
            << burn.output;
    }
}

struct FailureCase {
    const char* args;
    int exitCode;
    const char* printed;
};

class BurnFailures : public BurnCommand, public ::testing::WithParamInterface<FailureCase> {};

// Malformed command lines end with exit code 2 and usage or option help; files that cannot be
// opened end with exit code 1 and their name.
TEST_P(BurnFailures, EndWithTheProgramsOwnWords)
{
    const auto result = Cli(GetParam().args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().printed), std::string::npos) << result.output;
}

// --drive-profile is refused without --image, and an unknown profile name gets the list of names.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BurnFailures,
    ::testing::Values(
        FailureCase{"burn", 2, "usage: velomar-cli burn"},
        FailureCase{"burn --speed fast a.wav", 2, "usage: velomar-cli burn"},
        FailureCase{"burn --speed 1234 a.wav", 2, "usage: velomar-cli burn"},
        FailureCase{"burn --driver fast a.wav", 2, "usage: velomar-cli burn"},
        FailureCase{"burn --normalize --no-normalize a.wav", 2, "usage: velomar-cli burn"},
        FailureCase{"burn --title", 2, "usage: velomar-cli burn"},
        FailureCase{"burn --image /tmp/x /no/such/file.wav", 1, "/no/such/file.wav"},
        FailureCase{"burn --image /tmp/x /no/such/list.m3u", 1, "Can't open file /no/such/list.m3u."},
        FailureCase{"burn --image /tmp/x --drive-profile fast a.wav", 2,
                    "--drive-profile takes strict, no-burn-proof, slowest-8x, early-sync, no-lead-in"},
        FailureCase{"burn --drive-profile strict a.wav", 2, "--drive-profile goes with --image"}));

}  // namespace
}  // namespace velomar::test

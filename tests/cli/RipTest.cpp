// velomar-cli rip on a two-track image made with sox and a hand-written CUE.
#include "import/cddb/CddbTestServer.h"
#include "import/accuraterip/IndependentAccurateRip.h"
#include "support/LocalHttpServer.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace velomar::test {
namespace {

using velomar::test::HttpReply;
using velomar::test::LocalHttpServer;

// Each test gets a disc image whose tracks are a 2-second 440 Hz sine and a 1.2-second 660 Hz
// square, and sox's own WAV of each to hold a rip against.
class RipCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (RunProgram("command -v sox >/dev/null 2>&1").exitCode != 0) {
            FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
        }
        // 2 seconds is 88200 frames of 4 bytes, 352800 bytes, exactly 150 sectors of 2352, so
        // track 2 starts at 00:02:00 with no gap.
        Sox("-n", "t1.raw", "synth 2 sine 440");
        // 1.2 seconds is 52920 frames, exactly 90 sectors, so the disc ends at sector 240.
        Sox("-n", "t2.raw", "synth 1.2 square 660 vol 0.3");
        // The WAVs are made from the raw files rather than synthesized again, so the samples match
        // the disc byte for byte.
        Sox(RawInput("t1.raw"), "t1.wav", "");
        Sox(RawInput("t2.raw"), "t2.wav", "");
        WriteFile(folder / "disc.bin", ReadFile(folder / "t1.raw") + ReadFile(folder / "t2.raw"));
        // Cue times are MM:SS:FF with 75 frames a second: 00:02:00 is sector 150, where t1's bytes
        // end in disc.bin.
        WriteFile(folder / "disc.cue",
                  "FILE \"disc.bin\" BINARY\n"
                  "  TRACK 01 AUDIO\n"
                  "    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n"
                  "    INDEX 01 00:02:00\n");
        // No rip of a test asks the real AccurateRip site: a port nobody
        // listens on refuses at once.
        WriteFile(home / "Velomar.ini", kNoDatabase);
    }

    static constexpr const char* kNoDatabase = "[AccurateRip]\nUrl=http://127.0.0.1:1/\n";

    // Every rip reads the same cue and writes under Out(). withErrors is handed to RunProgram
    // unchanged, and standard input is at its end.
    ProgramResult Rip(const std::string& args, bool withErrors = true) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) +
                              " rip --image " + ShellQuoted((folder / "disc.cue").string()) + " -o " +
                              ShellQuoted(Out().string()) + " " + args + " </dev/null",
                          withErrors);
    }

    std::filesystem::path Out() const { return folder / "out"; }
    std::filesystem::path DiscFolder() const { return Out() / "DISC#600"; }

    TempFolder folder;
    TempFolder home;

private:
    // These are sox's input options for a headerless signed 16-bit stereo file at 44.1 kHz.
    std::string RawInput(const std::string& name) const
    {
        return "-r 44100 -c 2 -b 16 -e signed-integer -t raw " + ShellQuoted((folder / name).string());
    }

    void Sox(const std::string& input, const std::string& output, const std::string& effects) const
    {
        // A .raw output has its format stated in full; any other output is left for sox to type by
        // its extension.
        const std::string type =
            output.ends_with(".raw") ? "-r 44100 -c 2 -b 16 -e signed-integer -t raw " : "";
        const auto result = RunProgram(
            "sox " + input + " " + type + ShellQuoted((folder / output).string()) + " " + effects, true);
        // An ASSERT here only returns from the helper. SetUp goes on, but the fatal failure keeps
        // gtest from running the test body.
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
};

TEST_F(RipCommand, EveryAudioTrackBecomesAWavFileEqualToSoxsOwn)
{
    const auto result = Rip("");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The files are compared whole, headers included, so the rip must write the same WAV bytes sox
    // does.
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 01.wav") == ReadFile(folder / "t1.wav"));
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 02.wav") == ReadFile(folder / "t2.wav"));

    // A second rip of the disc keeps the files of the first.
    const auto printed = Rip("", false);
    // 2 + 1.2 = 3.2 seconds, printed as 00:03:15: 3 seconds and 15 of 75 frames.
    EXPECT_NE(printed.output.find("Total 2 tracks selected, Length : 00:03:15"), std::string::npos)
        << printed.output;
    EXPECT_NE(printed.output.find((DiscFolder() / "Track 02 (2).wav").string() + "\n"), std::string::npos)
        << printed.output;
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 02.wav") == ReadFile(folder / "t2.wav"));
    // This checks the first run's progress line for track 2.
    EXPECT_NE(result.output.find("02 Track 02  100.0%"), std::string::npos) << result.output;
}

// Kept as FLAC, each track decodes (flac -d) to exactly the disc's bytes and
// carries the CDDB entry's names as Vorbis comments that metaflac reads.
TEST_F(RipCommand, FlacRipsDecodeToTheDiscsBytesAndCarryTheCddbNames)
{
    for (const char* tool : {"flac", "metaflac"}) {
        if (RunProgram(std::string("command -v ") + tool + " >/dev/null 2>&1").exitCode != 0) {
            FAIL() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
    }
    CddbTestServer server("exact");
    // Port 0 means the server did not start, so the rip has nothing to ask.
    if (server.Port() == 0) {
        FAIL() << "python3 could not start the CDDB server";
    }
    // The settings are replaced by a single CDDB line that points at the local server.
    WriteFile(home / "Velomar.ini", "[CDDB]\nServer=127.0.0.1:" + std::to_string(server.Port()) + "\n");
    const auto result = Rip("--format flac --cddb --first");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    struct Track {
        const char* file;
        const char* raw;
        const char* tags;
    };
    // Files are named by the CDDB titles, and the tags must come out in exactly this order and
    // text.
    for (const Track& track :
         {Track{"Hells Bells.flac", "t1.raw",
                "TITLE=Hells Bells\nARTIST=AC/DC\nALBUM=Back in Black\nTRACKNUMBER=1\nTRACKTOTAL=2\nDATE=1980\n"
                "GENRE=Hard Rock\n"},
          Track{"Shoot to Thrill.flac", "t2.raw",
                "TITLE=Shoot to Thrill\nARTIST=AC/DC\nALBUM=Back in Black\nTRACKNUMBER=2\nTRACKTOTAL=2\n"
                "DATE=1980\nGENRE=Hard Rock\n"}}) {
        SCOPED_TRACE(track.file);
        const auto flac = DiscFolder() / track.file;
        const auto decoded = folder / (std::string(track.file) + ".raw");
        // Decoding to raw signed little-endian gives bytes directly comparable with the raw file
        // of the same track.
        const auto decode = RunProgram("flac -s -d -f --force-raw-format --endian=little --sign=signed -o " +
                                           ShellQuoted(decoded.string()) + " " + ShellQuoted(flac.string()),
                                       true);
        ASSERT_EQ(decode.exitCode, 0) << decode.output;
        EXPECT_TRUE(ReadFile(decoded) == ReadFile(folder / track.raw));
        const auto tags = RunProgram("metaflac --export-tags-to=- " + ShellQuoted(flac.string()));
        // The whole tag output is compared, so an extra or reordered comment fails.
        EXPECT_EQ(tags.output, track.tags);
        // The encoder's signature is of the disc's audio: flac -t checks it.
        EXPECT_EQ(RunProgram("flac -s -t " + ShellQuoted(flac.string())).exitCode, 0);
    }
    // With --format flac no WAV is written beside the FLAC.
    EXPECT_FALSE(std::filesystem::exists(DiscFolder() / "Hells Bells.wav"));
}

TEST_F(RipCommand, OnlyTheNamedTracksAreRead)
{
    const auto result = Rip("--tracks 2");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Track 1 is never written, and track 2 still matches sox byte for byte.
    EXPECT_FALSE(std::filesystem::exists(DiscFolder() / "Track 01.wav"));
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 02.wav") == ReadFile(folder / "t2.wav"));
}

TEST_F(RipCommand, ACddbServerThatCannotBeReachedLeavesTheTracksUnnamedButRipped)
{
    // Port 1 refuses the CDDB lookup at once, just as it does the AccurateRip one.
    WriteFile(home / "Velomar.ini", std::string(kNoDatabase) + "[CDDB]\nServer=127.0.0.1:1\n");
    const auto result = Rip("--cddb --tracks 1");
    // The failed lookup does not fail the rip; the track keeps its default name.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(DiscFolder() / "Track 01.wav")) << result.output;
}

TEST_F(RipCommand, TrackListsThatNameNoAudioTrackAreRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char* args;
        int exitCode;
        const char* printed;
    };
    const Case cases[] = {
        {"--tracks 3", 2, "There is no track 3 on the disc."},
        {"--tracks 0", 2, "There is no track 0 on the disc."},
        {"--tracks 2-1", 2, "The track list 2-1 is not understood"},
        {"--tracks 1,,2", 2, "The track list 1,,2 is not understood"},
        {"--tracks", 2, "usage: velomar-cli rip"},
        {"--loud", 2, "not understood: --loud"},
    };
    for (const Case& c : cases) {
        const auto result = Rip(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args << "\n" << result.output;
        EXPECT_NE(result.output.find(c.printed), std::string::npos) << c.args << "\n" << result.output;
        // No disc folder means each refusal came before any reading or writing.
        EXPECT_FALSE(std::filesystem::exists(DiscFolder())) << c.args;
    }
}

TEST_F(RipCommand, SecureReadingRereadsAFlakyRangeAndNamesOneAlwaysReadWrong)
{
    // Sectors 100 to 103, inside track 1, read wrong now and then.
    const auto flaky = Rip("--read-fault 100-103:flaky");
    ASSERT_EQ(flaky.exitCode, 0) << flaky.output;
    EXPECT_NE(flaky.output.find("Read offset of the drive: 0 samples\n"), std::string::npos) << flaky.output;
    EXPECT_NE(flaky.output.find("Secure reading: every range read until two reads agree\n"), std::string::npos);
    EXPECT_NE(flaky.output.find("Every track was read accurately.\n"), std::string::npos) << flaky.output;
    // Secure reading rereads until two reads agree, so track 1 still equals sox's file.
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 01.wav") == ReadFile(folder / "t1.wav"));

    // Plain reading takes what the drive gives once.
    const auto plain = Rip("--read-fault 100-103:flaky --no-secure --tracks 1");
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(plain.output.find("Plain reading: every range read once\n"), std::string::npos) << plain.output;
    // Track 1 was ripped already, so this copy is "Track 01 (2)". Read once, the flaky sectors
    // leave it different from sox's file.
    EXPECT_FALSE(ReadFile(DiscFolder() / "Track 01 (2).wav") == ReadFile(folder / "t1.wav"));

    // Sectors 200 and 201 lie in track 2 (sectors 150 to 239) and always read wrong, so the rip
    // ends with status 1.
    const auto always = Rip("--read-fault 200-201:always --tracks 2");
    EXPECT_EQ(always.exitCode, 1) << always.output;
    // These are two positions, 200 and 201. 00:04:50 is 350 sectors at 75 a second, 150 more than
    // 200, and the second position is 00:04:51.
    EXPECT_NE(always.output.find("Track 02: not checked; 2 suspicious positions, the first at 00:04:50\n"),
              std::string::npos)
        << always.output;
    EXPECT_NE(always.output.find("Not every track was read accurately.\n"), std::string::npos) << always.output;
    // AccurateRip still points at port 1 from SetUp, so it cannot be asked and the track stays
    // "not checked".
    EXPECT_NE(always.output.find("AccurateRip could not be asked: "), std::string::npos) << always.output;
    const std::string log = ReadFile(DiscFolder() / "rip.log");
    EXPECT_NE(log.find("2 suspicious positions, the first at 00:04:50: 00:04:50 00:04:51\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("CDDB disc id: 06000302\n"), std::string::npos) << log;

    // The three malformed values are a range with no mode, a range whose end comes before its
    // start, and an unknown mode; each is a usage error.
    for (const char* wrong : {"--read-fault 5", "--read-fault 5-4:always", "--read-fault 1-2:sometimes"}) {
        const auto refused = Rip(wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong << "\n" << refused.output;
        EXPECT_NE(refused.output.find("--read-fault takes FIRST-LAST:always or FIRST-LAST:flaky"), std::string::npos)
            << refused.output;
    }
}

TEST_F(RipCommand, ADriveReportingC2PointersHasWhatItFlagsReadAgainEvenInPlainReading)
{
    // --no-secure turns off rereading, yet a drive with C2 pointers has the sectors it flags read
    // again.
    const auto result = Rip("--drive-profile c2-pointers --read-fault 100-103:flaky --no-secure");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("C2 error pointers: a sector the drive marks is read again\n"), std::string::npos)
        << result.output;
    // The flaky sectors were read again, so track 1 is exact even in plain reading.
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 01.wav") == ReadFile(folder / "t1.wav"));
    EXPECT_NE(ReadFile(DiscFolder() / "rip.log").find("C2 error pointers: a sector the drive marks is read again\n"),
              std::string::npos);

    const auto always = Rip("--drive-profile c2-pointers --read-fault 200-201:always --tracks 2");
    EXPECT_EQ(always.exitCode, 1) << always.output;
    EXPECT_NE(always.output.find("2 suspicious positions, the first at 00:04:50\n"), std::string::npos)
        << always.output;
}

TEST_F(RipCommand, AReadOffsetEnteredInTheSettingsIsUndoneInPlaceOfTheDrives)
{
    // The settings turn on an offset of their own, 102 samples, which the rip undoes instead of
    // the drive's.
    WriteFile(home / "Velomar.ini", std::string(kNoDatabase) + "[Reader]\nOwnReadOffset=1\nReadOffset=102\n");
    const auto entered = Rip("--read-offset 102");
    ASSERT_EQ(entered.exitCode, 0) << entered.output;
    EXPECT_NE(entered.output.find("Read offset of the drive: +102 samples\n"), std::string::npos) << entered.output;
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 01.wav") == ReadFile(folder / "t1.wav"));
    // The disc's last 102 samples lie in the lead-out for this drive: silence.
    std::string two = ReadFile(folder / "t2.wav");
    // The WAV's last 102 frames of 4 bytes become zero bytes; the header is at the front, so it is
    // unchanged.
    two.replace(two.size() - 102 * 4, 102 * 4, std::string(102 * 4, '\0'));
    EXPECT_TRUE(ReadFile(DiscFolder() / "Track 02.wav") == two);

    // Not in use, the drive's own (none known here) counts: the audio lies 102 samples aside.
    WriteFile(home / "Velomar.ini", std::string(kNoDatabase) + "[Reader]\nOwnReadOffset=0\nReadOffset=102\n");
    const auto unused = Rip("--read-offset 102 --tracks 1");
    ASSERT_EQ(unused.exitCode, 0) << unused.output;
    EXPECT_NE(unused.output.find("Read offset of the drive: 0 samples\n"), std::string::npos) << unused.output;
    // The name is "Track 01 (2)" because track 1 exists already; shifted by 102 samples it differs
    // from sox's file.
    EXPECT_FALSE(ReadFile(DiscFolder() / "Track 01 (2).wav") == ReadFile(folder / "t1.wav"));
}

TEST_F(RipCommand, WithTheDiscsEntryOnTheServerEveryTrackIsAccuratelyRipped)
{
    // Two tracks at sectors 0 and 150, lead-out 240: 186h, 3FDh; CDDB id 06000302.
    const std::string file = "/ar/6/8/1/dBAR-002-00000186-000003fd-06000302.bin";
    // Checksums of each track's raw bytes, computed apart from the program under test, are what
    // the served entry holds.
    const auto one = import::test::IndependentChecksumsOf(ReadFile(folder / "t1.raw"), true, false);
    const auto two = import::test::IndependentChecksumsOf(ReadFile(folder / "t2.raw"), false, true);
    // Each entry gives a confidence, a checksum and 0. Track 1 uses its v2 checksum and track 2
    // its v1, and both are taken as matches.
    LocalHttpServer server({{file, HttpReply{200, import::test::DbarRecord(0x186, 0x3fd, 0x06000302,
                                                                            {{12, one.v2, 0}, {9, two.v1, 0}})}}});
    WriteFile(home / "Velomar.ini", "[AccurateRip]\nUrl=" + server.Address() + "ar\n");
    const auto result = Rip("");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Track 01: accurately ripped, confidence 12\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Track 02: accurately ripped, confidence 9\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Rip log: " + (DiscFolder() / "rip.log").string()), std::string::npos);

    // Entries of others that this rip does not match: exit status 1.
    LocalHttpServer other({{file, HttpReply{200, import::test::DbarRecord(0x186, 0x3fd, 0x06000302,
                                                                           {{12, 1, 0}, {9, two.v1, 0}})}}});
    WriteFile(home / "Velomar.ini", "[AccurateRip]\nUrl=" + other.Address() + "ar\n");
    const auto differing = Rip("");
    EXPECT_EQ(differing.exitCode, 1) << differing.output;
    EXPECT_NE(differing.output.find("Track 01: not accurate (others' confidence 12)\n"), std::string::npos)
        << differing.output;

    // No entry for the disc: not in the database, and no failure.
    WriteFile(home / "Velomar.ini", "[AccurateRip]\nUrl=" + other.Address() + "elsewhere\n");
    const auto missing = Rip("--tracks 1");
    EXPECT_EQ(missing.exitCode, 0) << missing.output;
    EXPECT_NE(missing.output.find("Track 01: not in the database\n"), std::string::npos) << missing.output;
}

TEST_F(RipCommand, AnImageThatCannotBeReadIsReported)
{
    // There is no -o here: a cue that cannot be read fails first, with status 1 and its name
    // printed.
    const auto result =
        RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) +
                       " rip --image " + ShellQuoted((folder / "missing.cue").string()),
                   true);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("missing.cue"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace velomar::test

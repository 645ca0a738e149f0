// velomar-cli tag on FLAC, Ogg Vorbis and Opus files: their Vorbis comments
// read and written, only the fields given, every other comment and the audio
// kept, checked with mutagen and the format's own tools.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace velomar::test {
namespace {

// Each test gets its own temporary folder; SetUp checks that the outside tools are installed and
// writes the source WAV that Encoded turns into each format, so Encoded can be called only after
// SetUp has run.
class CommentTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"sox", "flac", "oggenc", "opusenc", "python3"}) {
            // FAIL() returns from SetUp at the first missing tool, so the test body is skipped and
            // the tools after it are not checked.
            if (RunProgram(std::string("command -v ") + tool + " >/dev/null").exitCode != 0) {
                FAIL() << tool << " is not installed (scripts/install-deps.sh installs it)";
            }
        }
        wav_ = folder_ / "tone.wav";
        // Makes 1.5 s of a 440 Hz sine at 48 kHz, 16-bit stereo (72 000 frames), lowered by 6 dB,
        // from sox's null input with no source file.
        Run("sox -q -n -r 48000 -c 2 -b 16 " + ShellQuoted(wav_.string()) + " synth 1.5 sine 440 gain -6");
    }

    void Run(const std::string& commandLine) const
    {
        const auto result = RunProgram(commandLine, true);
        // An ASSERT in a void helper returns only from Run, so a failed command marks the test
        // failed while the caller goes on.
        ASSERT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    }

    // The file made by the format's encoder with a title, an artist, a
    // comment of no field of ours, and a DESCRIPTION.
    std::filesystem::path Encoded(const std::string& extension) const
    {
        const auto file = folder_ / ("song." + extension);
        const std::string in = ShellQuoted(wav_.string());
        const std::string out = ShellQuoted(file.string());
        if (extension == "flac") {
            // DESCRIPTION is the comment the tag command reads back as Comment, and MOOD is a
            // field it has no option for, so the tests can see one replaced and the other kept.
            Run("flac -s -T TITLE='Old Title' -T ARTIST='Old Artist' -T MOOD=calm -T DESCRIPTION='Old words' -o " +
                out + " " + in);
        } else if (extension == "ogg") {
            Run("oggenc -Q -t 'Old Title' -a 'Old Artist' -c MOOD=calm -c DESCRIPTION='Old words' -o " + out +
                " " + in);
        } else {
            // opusenc takes the input before the output and has no -o, unlike flac and oggenc.
            Run("opusenc --quiet --title 'Old Title' --artist 'Old Artist' --comment MOOD=calm --comment "
                "DESCRIPTION='Old words' " +
                in + " " + out);
        }
        return file;
    }

    ProgramResult Tag(const std::string& args) const
    {
        // Every call uses the same home folder inside the test's temporary folder.
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((folder_ / "home").string()) +
                              " tag " + args,
                          true);
    }

    // The comments as mutagen reads them, one "NAME=value" a line, sorted.
    std::string Mutagen(const std::filesystem::path& file) const
    {
        // mutagen.File chooses the format from the file itself; as_dict gives each key a list of
        // values, so a repeated field prints one line for each value.
        return RunProgram("/usr/bin/python3 -c 'import sys, mutagen; f = mutagen.File(sys.argv[1]); "
                          "print(\"\\n\".join(sorted(k.upper() + \"=\" + v for k, vs in f.tags.as_dict().items() "
                          "for v in vs)))' " +
                          ShellQuoted(file.string()))
            .output;
    }

    // The decoded audio, to show that a tag write leaves it alone.
    std::string Decoded(const std::filesystem::path& file) const
    {
        // The decoded file is named after the source, so each format gets its own output.
        const auto out = folder_ / (file.filename().string() + ".decoded.wav");
        const auto result =
            RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((folder_ / "home").string()) +
                       " convert --native " + ShellQuoted(file.string()) + " -o " + ShellQuoted(out.string()));
        EXPECT_EQ(result.exitCode, 0);
        // The PCM is compared, not the file bytes, because a tag write always changes the file
        // bytes while the audio must stay the same.
        return ReadFile(out);
    }

    TempFolder folder_;
    std::filesystem::path wav_;
};

TEST_F(CommentTags, ReadsAndWritesOnlyTheFieldsGivenInEveryKind)
{
    for (const std::string extension : {"flac", "ogg", "opus"}) {
        // Labels every failure in this pass with the format it came from.
        SCOPED_TRACE(extension);
        const auto file = Encoded(extension);
        const std::string audioBefore = Decoded(file);
        const auto read = Tag(ShellQuoted(file.string()));
        ASSERT_EQ(read.exitCode, 0) << read.output;
        // Reading with no options prints all six fields, empty ones included; Comment shows the
        // encoder's DESCRIPTION.
        EXPECT_EQ(read.output, "Title:   Old Title\nArtist:  Old Artist\nAlbum:   \nYear:    \nGenre:   \n"
                               "Comment: Old words\n");

        const auto written = Tag(ShellQuoted(file.string()) +
                                 " --title 'Neuer Titel ü' --album 'An Album' --year 2024 --comment 'New words'");
        ASSERT_EQ(written.exitCode, 0) << written.output;
        EXPECT_EQ(written.output, "Title:   Neuer Titel ü\nArtist:  Old Artist\nAlbum:   An Album\n"
                                  "Year:    2024\nGenre:   \nComment: New words\n");
        const std::string tags = Mutagen(file);
        // ARTIST and MOOD were not given, so they must survive the write unchanged.
        for (const char* line : {"TITLE=Neuer Titel ü", "ARTIST=Old Artist", "ALBUM=An Album", "DATE=2024",
                                 "COMMENT=New words", "MOOD=calm"}) {
            EXPECT_NE(tags.find(line), std::string::npos) << line << "\n" << tags;
        }
        // Writing --comment drops the old DESCRIPTION, so only one comment field is left.
        EXPECT_EQ(tags.find("DESCRIPTION="), std::string::npos) << tags;
        // No "Old Title" anywhere shows that TITLE was replaced, not given a second value.
        EXPECT_EQ(tags.find("Old Title"), std::string::npos) << tags;
        // Compared with == rather than EXPECT_EQ, so a failure does not print the audio bytes.
        EXPECT_TRUE(Decoded(file) == audioBefore);

        // An emptied field goes; the others stay.
        ASSERT_EQ(Tag(ShellQuoted(file.string()) + " --artist ''").exitCode, 0);
        // Giving an empty value removes the field entirely; an empty ARTIST= line would fail this.
        EXPECT_EQ(Mutagen(file).find("ARTIST="), std::string::npos);
        EXPECT_NE(Mutagen(file).find("MOOD=calm"), std::string::npos);
    }
}

TEST_F(CommentTags, AReadOnlyFileAndAFileOfAnotherKindAreRefusedAndKept)
{
    const auto file = Encoded("flac");
    const std::string before = ReadFile(file);
    // chmod returns 0 on success, so the file is read-only before the tag command runs.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const auto readOnly = Tag(ShellQuoted(file.string()) + " --title X");
    EXPECT_NE(readOnly.exitCode, 0);
    // The refusal must name the cause, and the file bytes must be left untouched.
    EXPECT_NE(readOnly.output.find("read-only"), std::string::npos) << readOnly.output;
    EXPECT_TRUE(ReadFile(file) == before);

    const auto disguised = folder_ / "disguised.opus";
    // FLAC bytes under an .opus name, so the extension and the content disagree.
    WriteFile(disguised, before);
    const auto refused = Tag(ShellQuoted(disguised.string()) + " --title X");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(ReadFile(disguised) == before);
}

}  // namespace
}  // namespace velomar::test

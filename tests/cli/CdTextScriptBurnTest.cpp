// CD-Text beyond Latin-1 burned onto the image recorder: Japanese titles
// written in MS-JIS read back as typed (the packs by the tests' own reader;
// cd-info reads only the cue sheet, and a cue sheet's text as ISO 8859-1),
// Russian ones spelled in Latin letters (cd-info too), and `burn` prints each
// text as the disc will show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CdTextPackReader.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::test {
namespace {

class CdTextScriptBurn : public ::testing::Test {
protected:
    ProgramResult Cli(const std::string& args) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((folder_ / "home").string()) +
                              " " + args + " </dev/null",
                          true);
    }

    // Burns one-second tracks named by `titles` (a WAV file's title is its
    // name) under the album title and artist; the image's path without its
    // ending, and what burn printed.
    std::pair<std::string, std::string> Burn(const std::string& album, const std::string& artist,
                                             const std::vector<std::string>& titles) const
    {
        std::string sources;
        for (const std::string& title : titles) {
            const auto file = folder_ / (title + ".wav");
            WriteFile(file, WavBytes(44100, 2, std::vector<std::int16_t>(2 * 44100, 1000)));
            sources += " " + ShellQuoted(file.string());
        }
        const std::string image = (folder_ / "disc").string();
        const auto burn = Cli("burn --image " + ShellQuoted(image) + " --no-normalize --cdtext --title " +
                              ShellQuoted(album) + " --artist " + ShellQuoted(artist) + sources);
        EXPECT_EQ(burn.exitCode, 0) << burn.output;
        return {image, burn.output};
    }

    static std::string CdInfo(const std::string& image)
    {
        return RunProgram("cd-info --no-header --no-device-info --no-cddb --cue-file " + ShellQuoted(image + ".cue"),
                          true)
            .output;
    }

    TempFolder folder_;
};

TEST_F(CdTextScriptBurn, JapaneseIsWrittenInMsJisAndReadsBackAsTyped)
{
    const std::string album = "\u767D\u9CE5\u306E\u6E56";                           // 白鳥の湖
    const std::string artist = "\u30C1\u30E3\u30A4\u30B3\u30D5\u30B9\u30AD\u30FC";  // チャイコフスキー
    const std::vector<std::string> titles{"\u5E8F\u66F2", "\u60C5\u666F"};        // 序曲, 情景
    const auto [image, printed] = Burn(album, artist, titles);
    EXPECT_NE(printed.find("CD-Text as written (MS-JIS):\n  Album: " + album + " / " + artist), std::string::npos)
        << printed;

    const PackReading read = ReadPackFile(ReadFile(image + ".cdt"));
    EXPECT_TRUE(read.crcsHold);
    EXPECT_TRUE(read.doubleByteFlags);
    EXPECT_EQ(read.characterCodes.at(0), 0x80);
    EXPECT_EQ(read.languages.at(0), 0x69) << "Japanese";
    EXPECT_EQ(TextOf(read, 0x80, 0), album);
    EXPECT_EQ(TextOf(read, 0x81, 0), artist);
    EXPECT_EQ(TextOf(read, 0x80, 1), titles[0]);
    EXPECT_EQ(TextOf(read, 0x80, 2), titles[1]);
}

TEST_F(CdTextScriptBurn, OtherScriptsAreSpelledInLatinLetters)
{
    const auto [image, printed] =
        Burn("\u010Cajkovskij \u2013 \u041B\u0435\u0431\u0435\u0434\u0438\u043D\u043E\u0435 \u043E\u0437\u0435\u0440\u043E",
             "\u00DCber \u039F\u03C1\u03C7\u03AE\u03C3\u03C4\u03C1\u03B1", {"\u0410\u043A\u0442 1"});
    EXPECT_NE(printed.find("CD-Text as written:\n  Album: Cajkovskij - Lebedinoe ozero / \u00DCber Orchestra"),
              std::string::npos)
        << printed;

    const PackReading read = ReadPackFile(ReadFile(image + ".cdt"));
    EXPECT_TRUE(read.crcsHold);
    EXPECT_EQ(read.characterCodes.at(0), 0x00);
    EXPECT_EQ(TextOf(read, 0x80, 0), "Cajkovskij - Lebedinoe ozero");
    EXPECT_EQ(TextOf(read, 0x81, 0), "\u00DCber Orchestra") << "Latin-1 letters stay as they are";
    EXPECT_EQ(TextOf(read, 0x80, 1), "Akt 1");

    const std::string report = CdInfo(image);
    EXPECT_NE(report.find("TITLE: Cajkovskij - Lebedinoe ozero"), std::string::npos) << report;
}

}  // namespace
}  // namespace velomar::test

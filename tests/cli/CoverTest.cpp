// velomar-cli cover: the default cover of a layout printed into a PDF file,
// measured on pdftoppm's rendering at 300 dpi.
#include "support/PdfPage.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velomar::test {
namespace {

constexpr int kDpi = 300;
constexpr double kPixelsPerMm = kDpi / 25.4;

// Each test gets a fresh fixture, so the home folder, its two WAV sources and any cover.pdf belong
// to that test alone.
class CliCover : public ::testing::Test {
protected:
    CliCover()
    {
        // 44100 * 4 is the size of one second of 16-bit stereo sound at 44100 Hz.
        WriteFile(home_ / "Harbour Lights.wav", SilentWav(44100, 2, 16, 44100 * 4));
        WriteFile(home_ / "Copper Sky.wav", SilentWav(44100, 2, 16, 44100 * 4));
    }
    // The environment text goes in front of the program path, so it can unset or set variables for
    // this run. When it is empty, the command just begins with a space.
    ProgramResult Cover(const std::string& args, const std::string& environment = {})
    {
        return RunProgram(environment + " " + ShellQuoted(VELOMAR_CLI_PATH) + " --home " +
                              ShellQuoted(home_.Path().string()) + " cover " + args,
                          true);
    }
    std::string Sources() const
    {
        return ShellQuoted((home_ / "Harbour Lights.wav").string()) + " " +
               ShellQuoted((home_ / "Copper Sky.wav").string());
    }
    // The refusal tests check that this same path was not created.
    std::string Pdf() const { return (home_ / "cover.pdf").string(); }

    TempFolder home_;
};

TEST_F(CliCover, PrintsTheDefaultCover126By121MillimetresTwentyFromThePageCorner)
{
    // No display of any kind: the command draws offscreen whatever is asked.
    const auto result = Cover("--title 'Night Ferry' --artist 'The Lanterns' --pdf " + ShellQuoted(Pdf()) + " " +
                                  Sources(),
                              "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb");
    // ASSERT stops the test here, so a failed run reports its own output rather than a PDF that
    // cannot be rendered.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(PdfTitle(Pdf()), "Velomar Cover");

    std::string error;
    const auto page = RenderPdfPage(Pdf(), kDpi, error);
    ASSERT_TRUE(page) << error;
    // The picture covers the cover: the outermost non-white pixels of a row
    // and a column through its middle are the edge's.
    const auto across = DarkSpanOfRow(*page, static_cast<int>(80 * kPixelsPerMm), 200);
    const auto down = DarkSpanOfColumn(*page, static_cast<int>(83 * kPixelsPerMm), 200);
    ASSERT_TRUE(across && down);
    // 20 mm is about 236.2 pixels, and the check allows one pixel either way.
    EXPECT_NEAR(across->first, 20 * kPixelsPerMm, 1.0);
    EXPECT_NEAR(down->first, 20 * kPixelsPerMm, 1.0);
    // The span is inclusive, hence the +1. For example, 126 mm should come to about 1488.2 pixels
    // wide.
    EXPECT_NEAR(across->last + 1 - across->first, 126 * kPixelsPerMm, 1.0);
    EXPECT_NEAR(down->last + 1 - down->first, 121 * kPixelsPerMm, 1.0);
    // Two pixels before the span's first dark pixel, on pixel 1000 (about 84.7 mm, within the
    // cover's 20–141 mm), the page must still be white.
    EXPECT_EQ(page->At(across->first - 2, 1000), 255) << "white paper outside the cover";
    // pdftotext writes to standard output when it is given "-". Finding the title there means it
    // was laid down as text, not only as pixels.
    EXPECT_TRUE(RunProgram("pdftotext " + ShellQuoted(Pdf()) + " -").output.find("Night Ferry") !=
                std::string::npos)
        << "the title is drawn as text";
}

TEST_F(CliCover, APictureThatCannotBeReadLeavesThePaperAndSaysSo)
{
    // The file has a picture's extension but holds plain text.
    WriteFile(home_ / "broken.jpg", "not a picture");
    const auto result =
        Cover("--picture " + ShellQuoted((home_ / "broken.jpg").string()) + " --pdf " + ShellQuoted(Pdf()) + " " +
              Sources());
    // An unreadable picture is only reported. The command still succeeds and writes the PDF.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("The picture " + (home_ / "broken.jpg").string() +
                                 " cannot be read; the cover is printed without it."),
              std::string::npos)
        << result.output;
    std::string error;
    const auto page = RenderPdfPage(Pdf(), kDpi, error);
    ASSERT_TRUE(page) << error;
    // At 140 mm by 100 mm, that is pixel 1653 by 1181, well inside the cover, the page stays white
    // because no picture was drawn.
    EXPECT_EQ(page->At(static_cast<int>(140 * kPixelsPerMm), static_cast<int>(100 * kPixelsPerMm)), 255);
    // Column 143 mm (pixel 1688) lies 3 mm inside the cover's right side. Its dark span must still
    // run the cover's full 121 mm height.
    const auto down = DarkSpanOfColumn(*page, static_cast<int>(143 * kPixelsPerMm), 128);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->last + 1 - down->first, 121 * kPixelsPerMm, 1.0) << "the edge alone";
}

// One command line that the cover command must refuse, with the exit code and the text expected in
// its output. The name becomes the test's suffix.
struct RefusalCase {
    const char* name;
    std::string args;  // after "cover"; SOURCES stands for the two WAV files
    int exitCode;
    std::string printed;
};

class CliCoverRefusals : public CliCover, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CliCoverRefusals, WriteNoFile)
{
    auto args = GetParam().args;
    // Only the first SOURCES is replaced; 7 is that word's length.
    if (const auto at = args.find("SOURCES"); at != std::string::npos) {
        args.replace(at, 7, Sources());
    }
    // Only the first HOME is replaced, after SOURCES, with the fixture's home folder.
    if (const auto at = args.find("HOME"); at != std::string::npos) {
        args.replace(at, 4, home_.Path().string());
    }
    const auto result = Cover(args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().printed), std::string::npos) << result.output;
    // Refused runs must leave home_/cover.pdf absent.
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

// In this table, usage errors exit with 2, and failures while reading or writing exit with 1.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliCoverRefusals,
    ::testing::Values(RefusalCase{"no_pdf", "SOURCES", 2, "usage: velomar-cli cover"},
                      RefusalCase{"no_source", "--pdf HOME/cover.pdf", 2, "usage: velomar-cli cover"},
                      RefusalCase{"unknown_option", "--pdf HOME/cover.pdf --size 3 SOURCES", 2, "usage"},
                      RefusalCase{"unreadable_source", "--pdf HOME/cover.pdf HOME/missing.wav", 1,
                                  "Can't open file"},
                      RefusalCase{"unwritable_pdf", "--pdf HOME/no/cover.pdf SOURCES", 1,
                                  "The cover cannot be printed to "}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace velomar::test

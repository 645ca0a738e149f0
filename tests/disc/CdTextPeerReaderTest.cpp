/*
 * Checks the CD-Text encoder against a separate reader. A disc's texts are encoded and their
 * 18-byte packs are written back to back into a file. The peer program's text report on that file
 * must then name each album and track text. RunPeerReader supplies the report, and each
 * expectation searches it for one exact line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "disc/CdText.h"
#include "support/TempFolder.h"

namespace velomar::disc {
namespace {

// Another program's CD-Text reader, when it is installed, reads a file of
// the packs back into the texts they came from.
const std::filesystem::path kPeerReader = "/usr/bin/cdrskin";

// Runs the peer reader on packFile and returns everything it printed, with standard error included
// through the shell redirect. If popen fails the result is empty, so every later search fails and
// prints an empty report.
std::string RunPeerReader(const std::filesystem::path& packFile)
{
    const std::string command = kPeerReader.string() + " textfile_to_v07t=" + packFile.string() + " 2>&1";
    // The pclose deleter closes the pipe on every return path.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        output.append(buffer, count);
    }
    return output;
}

TEST(CdTextPeerReader, ReadsAlbumAndTrackTextsBack)
{
    // A missing reader fails the test rather than skipping it.
    if (!std::filesystem::exists(kPeerReader)) {
        FAIL() << "cdrskin is not installed (scripts/install-deps.sh installs it)";
    }
    CdText text(3);
    text.AddItem(0, 0, kPackTitle, "Velvet Morning");
    text.AddItem(0, 0, kPackPerformer, "The Quiet Ones");
    text.AddItem(1, 0, kPackTitle, "Opening");
    text.AddItem(1, 0, kPackPerformer, "Ann");
    text.AddItem(2, 0, kPackTitle, "A title long enough to run over several packs");
    text.AddItem(3, 0, kPackTitle, "Caf\xC3\xA9");
    text.AddItem(3, 0, kPackPerformer, "Bo");
    const CdTextEncoding encoding = text.Encode();

    std::string packs;
    for (const CdTextPack& pack : encoding.packs) {
        packs.append(pack.bytes.begin(), pack.bytes.end());
    }
    test::TempFolder folder;
    test::WriteFile(folder / "disc.cdt", packs);
    const std::string report = RunPeerReader(folder / "disc.cdt");

    EXPECT_NE(report.find("Album Title         = Velvet Morning"), std::string::npos) << report;
    EXPECT_NE(report.find("Artist Name         = The Quiet Ones"), std::string::npos) << report;
    EXPECT_NE(report.find("Last Track Number   = 3"), std::string::npos) << report;
    EXPECT_NE(report.find("Track 01 Title      = Opening"), std::string::npos) << report;
    EXPECT_NE(report.find("Track 01 Artist     = Ann"), std::string::npos) << report;
    EXPECT_NE(report.find("Track 02 Title      = A title long enough to run over several packs"),
              std::string::npos)
        << report;
    // track 2 has no performer of its own and repeats the album's
    EXPECT_NE(report.find("Track 02 Artist     = The Quiet Ones"), std::string::npos) << report;
    // The title was added as UTF-8, but the packs hold its Latin-1 byte, and the reader prints
    // that byte as it stands.
    EXPECT_NE(report.find("Track 03 Title      = Caf\xE9"), std::string::npos) << report;
    EXPECT_NE(report.find("Track 03 Artist     = Bo"), std::string::npos) << report;
}

}  // namespace
}  // namespace velomar::disc

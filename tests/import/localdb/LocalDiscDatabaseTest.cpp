// The disc key and Cdplayer.ini.
#include "import/cddb/TocBytes.h"
#include "support/TempFolder.h"

#include "import/localdb/LocalDiscDatabase.h"
#include "import/localdb/LocalDiscKey.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace velomar::test {
namespace {

using namespace import::localdb;

// Each start counts as minutes << 16 | seconds << 8 | frames: 0x000200 + 0x040A21 + 0x080046 =
// 0x0C0C67; the lead-out adds nothing.
TEST(LocalDiscKey, SumsTheMsfStartsOfTheAudioTracks)
{
    const auto toc =
        MsfToc(1, {{Frames(0, 2, 0)}, {Frames(4, 10, 33)}, {Frames(8, 0, 70)}}, Frames(12, 0, 0));
    EXPECT_EQ(ComputeLocalDiscKey(toc), 0x0C0C67U);
    // The section name is lower-case hex without leading zeros.
    EXPECT_EQ(LocalDiscSection(ComputeLocalDiscKey(toc)), "c0c67");
}

TEST(LocalDiscKey, DataTracksAddNothing)
{
    const auto audioOnly = MsfToc(1, {{Frames(0, 2, 0)}, {Frames(4, 10, 33)}}, Frames(40, 0, 0));
    // The third entry's true marks a data track, whose start is left out of the sum.
    const auto withData =
        MsfToc(1, {{Frames(0, 2, 0)}, {Frames(4, 10, 33)}, {Frames(30, 0, 0), true}}, Frames(40, 0, 0));
    EXPECT_EQ(ComputeLocalDiscKey(withData), ComputeLocalDiscKey(audioOnly));
}

TEST(LocalDiscKey, LbaFormGivesTheSameKey)
{
    auto toc = MsfToc(1, {{Frames(0, 2, 0)}, {Frames(4, 10, 33)}, {Frames(8, 0, 70)}}, Frames(12, 0, 0));
    // With every MSF field cleared the key must come from the entries' other form and still sum to
    // 0x0C0C67.
    for (auto& entry : toc.entries) {
        entry.msf = {};
    }
    EXPECT_EQ(ComputeLocalDiscKey(toc), 0x0C0C67U);
}

class CdPlayerIni : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_ / "Cdplayer.ini"; }
    LocalDiscDatabase Database(bool enabled = true) const { return LocalDiscDatabase(File(), enabled); }

    // Row 2 is left out, and row 3 lies past a three-track disc.
    static DiscNamesToStore BackInBlack()
    {
        return {"AC/DC", "Back in Black", {{0, "Hells Bells"}, {1, "Shoot to Thrill"}, {3, "Given the Dog"}}};
    }

    TempFolder folder_;
};

TEST_F(CdPlayerIni, StoredNamesAreLoadedForTheRowsOfTheDisc)
{
    // Each call makes a new database object, so what is loaded comes from the file, not from
    // memory.
    ASSERT_TRUE(Database().StoreDiscNames(0xc0c67, BackInBlack()));
    const auto names = Database().LoadDiscNames(0xc0c67, 3);
    EXPECT_EQ(names.artist, "AC/DC");
    EXPECT_EQ(names.title, "Back in Black");
    // Row 3 is beyond the disc's three rows; row 2 was never stored.
    EXPECT_EQ(names.trackTitles, (std::map<int, std::string>{{0, "Hells Bells"}, {1, "Shoot to Thrill"}}));
    const auto text = ReadFile(File());
    EXPECT_NE(text.find("[c0c67]"), std::string::npos) << text;
    EXPECT_NE(text.find("NumTracks=3"), std::string::npos) << text;
}

TEST_F(CdPlayerIni, ANewReadReplacesTitlesAndKeepsOtherDiscsAndLines)
{
    WriteFile(File(), "; my discs\n[1234]\nArtist=Other\nTitle=Disc\n0=Kept\n");
    ASSERT_TRUE(Database().StoreDiscNames(0xc0c67, BackInBlack()));
    // A nullopt artist and title leave the stored ones; row 1 alone is replaced.
    ASSERT_TRUE(
        Database().StoreDiscNames(0xc0c67, {std::nullopt, std::nullopt, {{1, "Shoot to Thrill (Live)"}}}));
    const auto names = Database().LoadDiscNames(0xc0c67, 2);
    EXPECT_EQ(names.artist, "AC/DC");
    EXPECT_EQ(names.trackTitles.at(1), "Shoot to Thrill (Live)");
    EXPECT_EQ(Database().LoadDiscNames(0x1234, 1).trackTitles.at(0), "Kept");
    // The comment line stays first in the file and the other disc's section is untouched.
    EXPECT_EQ(ReadFile(File()).rfind("; my discs\n", 0), 0U);
}

// Programs that store different discs at the same time each read the file,
// add their section and write it: without the lock, one write drops the
// section the other just added.
TEST_F(CdPlayerIni, ConcurrentStoresOfDifferentDiscsKeepEverySection)
{
    constexpr int kPrograms = 6;
    constexpr int kStoresEach = 25;
    std::vector<pid_t> programs;
    for (int program = 0; program < kPrograms; ++program) {
        // Separate processes, not threads, so the file is written by programs that share no
        // memory.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool stored = true;
            for (int store = 0; store < kStoresEach; ++store) {
                // Each process has its own key, 0x1000 plus its number, and succeeds only if all
                // 25 stores do.
                stored = Database().StoreDiscNames(static_cast<LocalDiscKey>(0x1000 + program),
                                                   {"Artist", "Disc " + std::to_string(store), {{0, "One"}}}) &&
                         stored;
            }
            ::_exit(stored ? 0 : 1);
        }
        programs.push_back(child);
    }
    for (const pid_t program : programs) {
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int program = 0; program < kPrograms; ++program) {
        const auto names = Database().LoadDiscNames(static_cast<LocalDiscKey>(0x1000 + program), 1);
        // The last of the 25 stores, "Disc 24", must be what each section holds.
        EXPECT_EQ(names.title, "Disc " + std::to_string(kStoresEach - 1)) << "disc " << program;
    }
}

TEST_F(CdPlayerIni, ArtistWithoutTitleAndEmptyValuesCountAsAbsent)
{
    // Title= and 0= hold nothing and are treated as not stored.
    WriteFile(File(), "[c0c67]\nArtist=Only Artist\nTitle=\n0=\n1=Second\n");
    const auto names = Database().LoadDiscNames(0xc0c67, 2);
    EXPECT_EQ(names.artist, "Only Artist");
    EXPECT_FALSE(names.title);
    EXPECT_EQ(names.trackTitles, (std::map<int, std::string>{{1, "Second"}}));
}

TEST_F(CdPlayerIni, ValuesAreReadUpTo254Bytes)
{
    // A 400-byte value is cut to kStoredValueLimit bytes.
    WriteFile(File(), "[c0c67]\n0=" + std::string(400, 'x') + "\n");
    EXPECT_EQ(Database().LoadDiscNames(0xc0c67, 1).trackTitles.at(0).size(), kStoredValueLimit);
}

TEST_F(CdPlayerIni, SwitchedOffNothingIsReadOrWritten)
{
    // Switched off, a store reports success yet creates no file.
    EXPECT_TRUE(Database(false).StoreDiscNames(0xc0c67, BackInBlack()));
    EXPECT_FALSE(std::filesystem::exists(File()));
    ASSERT_TRUE(Database().StoreDiscNames(0xc0c67, BackInBlack()));
    // A file written while switched on is not read while switched off.
    const auto names = Database(false).LoadDiscNames(0xc0c67, 3);
    EXPECT_FALSE(names.artist);
    EXPECT_TRUE(names.trackTitles.empty());
}

TEST_F(CdPlayerIni, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    // Root writes despite permissions, so the test could not fail the store.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    WriteFile(File(), "[c0c67]\nArtist=Before\n");
    // With write permission removed from the folder the store fails; permissions come back before
    // the file is read so the temporary folder can be removed.
    std::filesystem::permissions(folder_.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(Database().StoreDiscNames(0xc0c67, BackInBlack()));
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(File()), "[c0c67]\nArtist=Before\n");
}

TEST_F(CdPlayerIni, AMissingProgramFolderIsReportedNotCreated)
{
    // A file whose folder does not exist fails to store, and no folder is made.
    const LocalDiscDatabase database(folder_ / "gone" / "Cdplayer.ini", true);
    EXPECT_FALSE(database.StoreDiscNames(0xc0c67, BackInBlack()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "gone"));
}

TEST(CdPlayerIniLocation, IsTheProgramFolderAndFollowsTheSetting)
{
    platform::AppPaths paths;
    paths.programFolder = "/home/jane/.config/velomar";
    app::Settings settings;
    // 0 switches the file off and 1 switches it on; the path is the program folder's Cdplayer.ini
    // either way.
    settings.cdPlayerIni = 0;
    const auto database = LocalDiscDatabase::ForSettings(settings, paths);
    EXPECT_EQ(database.File(), std::filesystem::path("/home/jane/.config/velomar/Cdplayer.ini"));
    EXPECT_FALSE(database.Enabled());
    settings.cdPlayerIni = 1;
    EXPECT_TRUE(LocalDiscDatabase::ForSettings(settings, paths).Enabled());
}

}  // namespace
}  // namespace velomar::test

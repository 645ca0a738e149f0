/*
 * Checks how settings reach a real file through ProfileDocument and the WriteProfile/ReadProfile
 * helpers. A write creates the file but not its folder. Saving keeps every byte it did not change,
 * keeps permissions and writes through a link. A failed save leaves the old file and no temporary
 * file. Files beyond kLargestFile load only their head and are never saved over, and fifos or
 * folders load empty without blocking.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "platform/Profile.h"
#include "support/TempFolder.h"

namespace velomar::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Fixture giving each test a fresh temporary folder and the path of Velomar.ini inside it; the
// file itself is not created.
class ProfileFile : public testing::Test {
protected:
    // What the folder holds: a failed save must leave no temporary file behind.
    std::set<std::string> FolderEntries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TempFolder folder_;
    const fs::path settings_ = folder_ / "Velomar.ini";
};

// Writes past the limit fail (EFBIG) for every user, root included.
class FileSizeLimit {
public:
    // Saves the old limit and SIGXFSZ handler, then lowers the soft file-size limit. Ignoring
    // SIGXFSZ turns a write past the limit into an error instead of killing the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Only the soft limit changes and the hard limit is kept, so the destructor can raise the soft
    // limit back without privileges.
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(ProfileFile, FirstWriteCreatesTheFileButNotItsFolder)
{
    EXPECT_TRUE(WriteProfileString(settings_, "Misc", "SplitX", "255"));
    EXPECT_TRUE(WriteProfileInt(settings_, "Misc", "SearchPanel", 1));
    // Keys keep the order and spelling they were written with, and a new file gets plain \n line
    // ends.
    EXPECT_EQ(ReadFile(settings_), "[Misc]\nSplitX=255\nSearchPanel=1\n");
    EXPECT_EQ(ReadProfileInt(settings_, "MISC", "splitx", 0), 255);
    EXPECT_EQ(ProfileSections(settings_), (std::vector<std::string>{"Misc"}));
    // Lookups ignore case: MISC/splitx finds SplitX, and listing misc gives the keys as first
    // spelt.
    EXPECT_EQ(ProfileKeys(settings_, "misc"), (std::vector<std::string>{"SplitX", "SearchPanel"}));

    const auto inMissingFolder = folder_ / "missing" / "Velomar.ini";
    EXPECT_FALSE(WriteProfileString(inMissingFolder, "Misc", "SplitX", "255"));
    EXPECT_FALSE(fs::exists(inMissingFolder.parent_path()));
    // A key holding '=' is refused, since a reader splits at the first '=' and would see key a.
    // Neither refusal leaves a file or temporary file behind.
    EXPECT_FALSE(WriteProfileString(settings_, "Misc", "a=b", "1"));
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"Velomar.ini"});
}

TEST_F(ProfileFile, SaveKeepsEveryOtherByteOfTheFile)
{
    const std::string original =
        "\xEF\xBB\xBF; settings\r\n[Window]\r\nwidth=800\r\nCustom=kept\r\n\r\n[MISC]\r\n";
    WriteFile(settings_, original);
    auto document = ProfileDocument::Load(settings_);
    document.SetInt("Window", "width", 1024);
    document.Set("Misc", "Skin", "/skins/marble.ini");
    ASSERT_TRUE(document.Save(settings_));
    // Only the changed value and the added key differ. The BOM, comment, CRLF ends, blank line and
    // the spelling MISC stay, and the new key also ends in CRLF.
    EXPECT_EQ(ReadFile(settings_),
              "\xEF\xBB\xBF; settings\r\n[Window]\r\nwidth=1024\r\nCustom=kept\r\n\r\n"
              "[MISC]\r\nSkin=/skins/marble.ini\r\n");
}

TEST_F(ProfileFile, SaveKeepsThePermissionsAndFollowsALink)
{
    const auto real = folder_ / "real.ini";
    WriteFile(real, "[A]\nk=1\n");
    // The real file's owner read/write and group read must survive the save, and settings_ must
    // stay a link to it.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, settings_);

    EXPECT_TRUE(WriteProfileString(settings_, "A", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(settings_));
    EXPECT_EQ(ReadFile(real), "[A]\nk=2\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileFile, FailedRenameLeavesNoTemporaryFile)
{
    const auto target = folder_ / "Velomar.ini";
    // A folder standing where the file should be makes the save fail. It must report false, leave
    // the folder's content alone and remove its temporary file.
    fs::create_directory(target);
    WriteFile(target / "inside.txt", "untouched");

    EXPECT_FALSE(ProfileDocument::Parse("[A]\nk=1\n").Save(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadFile(target / "inside.txt"), "untouched");
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"Velomar.ini"});
}

TEST_F(ProfileFile, FailedWriteLeavesTheOldFileIntact)
{
    const std::string original = "[A]\nk=old\n";
    WriteFile(settings_, original);
    auto document = ProfileDocument::Load(settings_);
    // A 64 KiB value against a 1024-byte limit makes writing the new content fail; the original
    // must stay byte for byte.
    document.Set("A", "k", std::string(64 * 1024, 'x'));
    {
        const FileSizeLimit limit(1024);
        EXPECT_FALSE(document.Save(settings_));
    }
    EXPECT_EQ(ReadFile(settings_), original);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"Velomar.ini"});
}

TEST_F(ProfileFile, FileBeyondTheCapReadsItsHeadAndIsNeverSavedOver)
{
    std::string huge = "[Head]\nk=1\n[Filler]\n";
    const std::string line = "filler=" + std::string(1000, 'f') + "\n";
    // Filler lines push the file just past kLargestFile, so [Tail] lies beyond what Load reads,
    // while [Head] and the first filler line lie within it.
    while (huge.size() <= ProfileDocument::kLargestFile) {
        huge += line;
    }
    huge += "[Tail]\nk=2\n";
    WriteFile(settings_, huge);

    auto document = ProfileDocument::Load(settings_);
    EXPECT_FALSE(document.Complete());
    EXPECT_EQ(document.Int("Head", "k", 0), 1);
    EXPECT_EQ(document.Int("Tail", "k", 0), 0);
    EXPECT_EQ(document.String("Filler", "filler", ""), std::string(1000, 'f'));
    document.Set("Head", "k", "3");
    // An incomplete document refuses to save, and so does WriteProfileString on the same file; its
    // size stays unchanged.
    EXPECT_FALSE(document.Save(settings_));
    EXPECT_FALSE(WriteProfileString(settings_, "Head", "k", "3"));
    EXPECT_EQ(fs::file_size(settings_), huge.size());
}

TEST_F(ProfileFile, PathsThatAreNoFilesLoadEmptyWithoutBlocking)
{
    const auto fifo = folder_ / "fifo.ini";
    // Opening a fifo for reading blocks until a writer appears, yet Load must return, giving an
    // empty, incomplete document.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto fromFifo = ProfileDocument::Load(fifo);
    EXPECT_FALSE(fromFifo.Complete());
    EXPECT_TRUE(fromFifo.Sections().empty());

    // A folder also loads as incomplete, and Save refuses to write over it.
    const auto fromFolder = ProfileDocument::Load(folder_.Path());
    EXPECT_FALSE(fromFolder.Complete());
    EXPECT_FALSE(fromFolder.Save(folder_.Path()));
}

}  // namespace
}  // namespace velomar::platform

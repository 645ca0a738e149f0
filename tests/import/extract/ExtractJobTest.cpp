// Ripping the sox disc through the image recorder: the files, their bytes,
// the folder, the messages, and every way a job can end early.
#include "import/extract/ExtractJob.h"
#include "import/extract/ExtractProgressWindow.h"

#include <gtest/gtest.h>

#include <thread>

#include "HookedTarget.h"
#include "SoxDisc.h"
#include "app/LanguageFile.h"
#include "app/Languages.h"
#include "app/Texts.h"
#include "platform/AppPaths.h"
#include "platform/MessageIds.h"
#include "support/FileSizeLimit.h"

namespace velomar::import::test {
namespace {

using velomar::test::ReadFile;
using velomar::test::TempFolder;

// The job names the disc folder after this key in hex, which is why Folder() ends in DISC#3A51F2.
constexpr std::uint32_t kDiscKey = 0x3A51F2;
// MODE SENSE(10), expected as the first command of every rip.
constexpr std::uint8_t kModeSense10 = 0x5A;

// Pulls every queued message without waiting, leaving the queue empty so the next loop pass or
// check starts fresh.
std::vector<platform::Message> Drain(platform::QueueTarget& target)
{
    std::vector<platform::Message> messages;
    while (auto received = target.TryNext()) {
        messages.push_back(std::move(received->message));
    }
    return messages;
}

// By default drops progress messages, whose count depends on block sizes, so tests can compare the
// order of track, done and error messages alone; pass false to keep them.
std::vector<int> Ids(const std::vector<platform::Message>& messages, bool withoutProgress = true)
{
    std::vector<int> ids;
    for (const auto& message : messages) {
        if (!withoutProgress || message.id != platform::WM_EXTRACT_PROGRESS) {
            ids.push_back(message.id);
        }
    }
    return ids;
}

// Every message must be an extracted-file notice; a message without an ExtractedFileNotice record
// still has its id checked but adds no path.
std::vector<std::filesystem::path> Notices(std::vector<platform::Message> messages)
{
    std::vector<std::filesystem::path> paths;
    for (auto& message : messages) {
        EXPECT_EQ(message.id, platform::WM_EXTRACTED_FILE);
        if (auto notice = message.record.Take<ExtractedFileNotice>()) {
            paths.push_back(notice->path);
        }
    }
    return paths;
}

// The error_code form makes a folder that does not exist give an empty list instead of throwing;
// names are sorted because directory order is unspecified.
std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ExtractJobTest : public ::testing::Test {
protected:
    // Fails at once without sox, since the expected WAV files come from it, and stops if the disc
    // image did not load or the transport cannot start.
    void SetUp() override
    {
        if (!SoxInstalled()) {
            FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_EQ(disc.LoadError(), "");
        ASSERT_TRUE(disc.Transport().Init(0, false));
    }

    // Every track gets the same artist and album so notices can be checked against fixed strings;
    // start and end are sectors with end exclusive, so 5 to 28 is 23 sectors.
    ExtractTrack Track(int index, std::string name, std::int32_t start, std::int32_t end) const
    {
        return ExtractTrack{index, start, end, std::move(name), "The Artist", "The Album", 0, "", ""};
    }

    // Splits the whole image at kTrack2Start, so the two tracks together cover every sector up to
    // kLeadOut.
    std::vector<ExtractTrack> BothTracks(std::string first = "First", std::string second = "Second") const
    {
        return {Track(0, std::move(first), 0, SoxDisc::kTrack2Start),
                Track(1, std::move(second), SoxDisc::kTrack2Start, SoxDisc::kLeadOut)};
    }

    // Runs the job to its end.
    void Run(std::vector<ExtractTrack> tracks, FreeSpaceProbe freeSpace = {})
    {
        ExtractJob job(disc.Transport(), progress, owner, std::move(tracks), kDiscKey,
                       ExtractPlace{temp.Path(), "_", std::move(freeSpace)});
        // Start followed by Join makes the run synchronous, so every message is already queued
        // when the test drains.
        job.Start();
        job.Join();
        // Finished must be set after Join on success and on every early end alike.
        EXPECT_TRUE(job.Finished().IsSet());
    }

    std::filesystem::path Folder() const { return temp / "DISC#3A51F2"; }

    // Collects each READ CD (0xBE) in the drive log as a pair: the LBA from CDB bytes 3 to 5 and
    // the sector count from bytes 7 and 8, leaving out the high bytes since the test addresses
    // stay small.
    std::vector<std::int32_t> ReadLbas()
    {
        std::vector<std::int32_t> reads;
        for (const auto& command : disc.Drive().Log()) {
            if (command.cdb[0] == 0xBE) {
                reads.push_back((command.cdb[3] << 16) | (command.cdb[4] << 8) | command.cdb[5]);
                reads.push_back((command.cdb[7] << 8) | command.cdb[8]);
            }
        }
        return reads;
    }

    SoxDisc disc;
    TempFolder temp;
    HookedTarget progress;
    HookedTarget owner;
};

TEST_F(ExtractJobTest, TwoTracksBecomeWavFilesEqualToWhatSoxWritesInTheDiscFolder)
{
    Run(BothTracks());

    EXPECT_EQ(FilesIn(temp.Path()), std::vector<std::string>{"DISC#3A51F2"});
    EXPECT_EQ(FilesIn(Folder()), (std::vector<std::string>{"First.wav", "Second.wav"}));
    const std::string first = ReadFile(Folder() / "First.wav");
    const std::string second = ReadFile(Folder() / "Second.wav");
    EXPECT_TRUE(first == disc.SoxWav(1)) << "first track differs from sox's WAV, size " << first.size();
    EXPECT_TRUE(second == disc.SoxWav(2)) << "second track differs from sox's WAV, size " << second.size();
    // The data after the 44-byte header equals the raw track audio, so the header is all the job
    // adds.
    EXPECT_TRUE(first.substr(44) == disc.Track(1));

    auto ownerMessages = Drain(owner.queue);
    // The owner gets one notice per written file, carrying the track's tags.
    ASSERT_EQ(ownerMessages.size(), 2u);
    auto notice = ownerMessages[0].record.Take<ExtractedFileNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->path, Folder() / "First.wav");
    EXPECT_EQ(notice->artist, "The Artist");
    EXPECT_EQ(notice->album, "The Album");

    const auto messages = Drain(progress.queue);
    EXPECT_EQ(Ids(messages), (std::vector<int>{platform::WM_EXTRACT_TRACK, platform::WM_EXTRACT_TRACK,
                                               platform::WM_EXTRACT_DONE}));
    EXPECT_EQ(messages.front().text, "First");
    // The first track message names the track and carries its index, 0, in lParam.
    EXPECT_EQ(messages.front().lParam, 0);
    // 240 sectors in reads of ten: 24 progress notices, the last at 1000.
    std::vector<std::intptr_t> perMille;
    for (const auto& message : messages) {
        if (message.id == platform::WM_EXTRACT_PROGRESS) {
            perMille.push_back(message.wParam);
        }
    }
    ASSERT_EQ(perMille.size(), 24u);
    EXPECT_EQ(perMille.front(), 41);  // 10 * 1000 / 240
    EXPECT_EQ(perMille.back(), 1000);
    // Per-mille values never go down across the whole disc, over both tracks.
    EXPECT_TRUE(std::is_sorted(perMille.begin(), perMille.end()));
}

TEST_F(ExtractJobTest, TheProgressWindowFollowsTheWorkerToItsEnd)
{
    struct Case {
        bool discLost;
        ExtractWindowResult result;
        const char* barText;
        const char* error;
    };
    // A clean run ends Ok at 100.0%; removing the medium at per mille 666 (160 of 240 sectors)
    // ends as Cancel with the bar left at 66.6% and the rip error shown.
    for (const Case& c : {Case{false, ExtractWindowResult::Ok, "100.0%", ""},
                          Case{true, ExtractWindowResult::Cancel, "66.6%", "Error while ripping CD audio"}}) {
        // Clears the earlier case's files and reloads the image, since the lost-disc case leaves
        // no medium in the drive.
        std::filesystem::remove_all(Folder());
        ASSERT_EQ(disc.Drive().LoadImage(disc.Cue()), "");
        progress.OnPost([&](const platform::Message& message) {
            if (c.discLost && message.id == platform::WM_EXTRACT_PROGRESS && message.wParam == 666) {
                disc.Drive().RemoveMedium();
            }
        });
        Run(BothTracks());
        ExtractProgressWindow window;
        EXPECT_EQ(window.Caption(), "Extracting Audio Track");
        for (const auto& message : Drain(progress.queue)) {
            // Handle must accept every message the worker posts, error included.
            EXPECT_TRUE(window.Handle(message));
        }
        EXPECT_EQ(window.Result(), c.result);
        EXPECT_EQ(window.CurrentTrack(), "Second");
        EXPECT_EQ(window.CurrentIndex(), 1);
        EXPECT_EQ(window.Texts().barText, c.barText);
        EXPECT_EQ(window.ErrorText(), c.error);
        Drain(owner.queue);
    }
}

TEST_F(ExtractJobTest, TheCancelButtonAsksAndTheWindowClosesOnceTheWorkerHasEnded)
{
    platform::Event firstBlock;
    platform::Event goOn;
    // The hook holds the worker inside its first progress post (41 per mille) until goOn is set,
    // so Cancel is called while the worker is still mid-track.
    progress.OnPost([&](const platform::Message& message) {
        if (message.id == platform::WM_EXTRACT_PROGRESS && message.wParam == 41) {
            firstBlock.Set();
            goOn.Wait();
        }
    });
    ExtractJob job(disc.Transport(), progress, owner, BothTracks(), kDiscKey,
                   ExtractPlace{temp.Path(), "_", {}});
    job.Start();
    ASSERT_TRUE(firstBlock.WaitFor(std::chrono::seconds(10)));
    ExtractProgressWindow window;
    // The worker is held inside a block: the button returns all the same.
    window.Cancel(job);
    EXPECT_TRUE(job.CancelRequested().IsSet());
    EXPECT_TRUE(window.Stopping());
    // While stopping, the track label shows a wait text and the result stays Running until
    // WorkerEnded is called.
    EXPECT_EQ(window.CurrentTrack(), "Please wait...");
    EXPECT_EQ(window.Result(), ExtractWindowResult::Running);
    EXPECT_FALSE(job.Finished().IsSet());

    goOn.Set();
    ASSERT_TRUE(job.Finished().WaitFor(std::chrono::seconds(10)));
    // Only once the worker has finished does WorkerEnded settle the result as Cancel; a cancel
    // shows no error text and leaves no partial First.wav behind.
    window.WorkerEnded();
    EXPECT_EQ(window.Result(), ExtractWindowResult::Cancel);
    EXPECT_TRUE(window.ErrorText().empty());
    EXPECT_TRUE(FilesIn(Folder()).empty());
}

TEST_F(ExtractJobTest, AJobThatEndedBeforeTheCancelKeepsItsResult)
{
    ExtractProgressWindow window;
    ExtractJob job(disc.Transport(), progress, owner, BothTracks(), kDiscKey,
                   ExtractPlace{temp.Path(), "_", {}});
    job.Start();
    job.Join();
    while (auto received = progress.queue.TryNext()) {
        window.Handle(received->message);
    }
    ASSERT_EQ(window.Result(), ExtractWindowResult::Ok);
    // A cancel after the worker reported done must neither turn Ok into Cancel nor start Stopping.
    window.Cancel(job);
    window.WorkerEnded();
    EXPECT_EQ(window.Result(), ExtractWindowResult::Ok);
    EXPECT_FALSE(window.Stopping());
}

TEST_F(ExtractJobTest, EveryReaderTypeRipsTheSameBytesWithItsOwnCommand)
{
    struct Reader {
        drive::transport::ReaderType type;
        std::uint8_t opcode;
    };
    // Each reader type must give the same bytes while every read uses its own opcode; Toshiba and
    // Yamaha share 0x28.
    const Reader readers[] = {{drive::transport::ReaderType::Generic, 0xBE},
                              {drive::transport::ReaderType::Toshiba, 0x28},
                              {drive::transport::ReaderType::Nec, 0xD4},
                              {drive::transport::ReaderType::Plextor, 0xD8},
                              {drive::transport::ReaderType::Yamaha, 0x28}};
    for (const Reader& reader : readers) {
        std::filesystem::remove_all(Folder());
        disc.Transport().SetOptions(drive::transport::TransportOptions{5, reader.type});
        // Clearing the log keeps only this run's commands for the checks below.
        disc.Drive().ClearLog();
        Run(BothTracks());
        EXPECT_TRUE(ReadFile(Folder() / "Second.wav") == disc.SoxWav(2)) << static_cast<int>(reader.type);
        auto log = disc.Drive().Log();
        // First the capabilities page, whether the drive sends C2 error pointers.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().cdb[0], kModeSense10);
        // Masking with 0x3F drops the page-control bits and leaves page code 0x2A.
        EXPECT_EQ(log.front().cdb[2] & 0x3F, 0x2A);
        log.erase(log.begin());
        EXPECT_TRUE(std::all_of(log.begin(), log.end(), [&](const drive::LoggedCommand& command) {
            return command.cdb[0] == reader.opcode;
        })) << static_cast<int>(reader.type);
        EXPECT_EQ(log.size(), 2u + 24u) << "a run-up read per track and 24 reads of ten";
        Drain(owner.queue);
        Drain(progress.queue);
    }
}

TEST_F(ExtractJobTest, ReadsRunUpTenSectorsBeforeEachTrackThenInBlocksOfTen)
{
    // A track starting at 5 runs up from 0; one starting at 11 from 1; a
    // track of 23 sectors is read as 10, 10 and 3.
    disc.Drive().ClearLog();
    Run({Track(0, "a", 5, 28), Track(1, "b", 11, 12)});

    // Pairs are LBA and count: a runs up with 0,10 and then reads 5,10; 15,10; 25,3, and b runs up
    // with 1,10 and then reads 11,1.
    EXPECT_EQ(ReadLbas(), (std::vector<std::int32_t>{0, 10, 5, 10, 15, 10, 25, 3, 1, 10, 11, 1}));
    const std::string a = ReadFile(Folder() / "a.wav");
    ASSERT_EQ(a.size(), 44u + 23 * 2352);
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(
            static_cast<unsigned char>(a[at]) | static_cast<unsigned char>(a[at + 1]) << 8 |
            static_cast<unsigned char>(a[at + 2]) << 16 | static_cast<unsigned char>(a[at + 3]) << 24);
    };
    // The data chunk size at offset 40 is 23 * 2352 = 54096, and the RIFF size at offset 4 is 36
    // more, 54132, covering the rest of the header.
    EXPECT_EQ(le32(40), 54096u);
    EXPECT_EQ(le32(4), 54132u);
    // The run-up sectors are read but never written: the audio starts exactly at sector 5.
    EXPECT_TRUE(a.substr(44) == disc.Track(1).substr(5 * 2352, 23 * 2352));
}

TEST_F(ExtractJobTest, SameNamesEmptyNamesAndUnsafeCharactersGiveDistinctSafeFiles)
{
    // Slash, colon, question mark and tab become "_", the empty name becomes "Track 03" from index
    // 2 counted from 1, and the repeated name gets " (2)", which sorts first because a space comes
    // before a dot.
    Run({Track(0, "AC/DC: Live?", 0, 20), Track(1, "AC/DC: Live?", 20, 40), Track(2, "", 40, 60),
         Track(3, "Tab\there", 60, 80)});

    EXPECT_EQ(FilesIn(Folder()), (std::vector<std::string>{"AC_DC_ Live_ (2).wav", "AC_DC_ Live_.wav",
                                                           "Tab_here.wav", "Track 03.wav"}));
    // Both tracks of the same name keep their own audio.
    EXPECT_TRUE(ReadFile(Folder() / "AC_DC_ Live_.wav").substr(44) == disc.Track(1).substr(0, 20 * 2352));
    EXPECT_TRUE(ReadFile(Folder() / "AC_DC_ Live_ (2).wav").substr(44) ==
                disc.Track(1).substr(20 * 2352, 20 * 2352));
    const auto paths = Notices(Drain(owner.queue));
    // Four distinct paths, so no notice points at a file another track overwrote.
    EXPECT_EQ(std::set<std::filesystem::path>(paths.begin(), paths.end()).size(), 4u);
}

TEST_F(ExtractJobTest, ALongNameIsCutToWhatTheFileSystemTakes)
{
    std::string name;
    for (int i = 0; i < 200; ++i) {
        name += "\xC3\xA9";  // é, two bytes
    }
    // 200 two-byte characters make a 400-byte name; each file must fit in 255 bytes, keep .wav,
    // and its part before the first space or dot must be a whole-character prefix of the name,
    // which also covers the " (2)" copy.
    Run({Track(0, name, 0, 10), Track(1, name, 10, 20)});

    const auto files = FilesIn(Folder());
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files) {
        EXPECT_LE(file.size(), 255u);
        EXPECT_TRUE(file.ends_with(".wav"));
        EXPECT_TRUE(name.starts_with(file.substr(0, file.find_first_of(" .")))) << "cut inside a character";
    }
    // Cutting the names still lets the job run to WM_EXTRACT_DONE.
    EXPECT_EQ(Ids(Drain(progress.queue)).back(), platform::WM_EXTRACT_DONE);
}

TEST_F(ExtractJobTest, TooLittleFreeSpaceIsRefusedBeforeAnythingIsWritten)
{
    // The audio of all 240 sectors plus one 44-byte header per file; a probe reporting exactly
    // this much is still refused, so the job goes on only with strictly more.
    const std::uint64_t needed = 240u * 2352 + 2 * 44;
    struct Case {
        std::uint64_t free;
        bool refused;
    };
    for (const Case& c : {Case{needed - 1, true}, Case{needed, true}, Case{needed + 1, false}}) {
        std::filesystem::remove_all(Folder());
        Run(BothTracks(), [&](const std::filesystem::path&) { return c.free; });
        const auto messages = Drain(progress.queue);
        ASSERT_FALSE(messages.empty());
        if (c.refused) {
            // A refusal posts only the error, with no track message, creates no folder and sends
            // the owner nothing.
            EXPECT_EQ(Ids(messages), std::vector<int>{platform::WM_EXTRACT_ERROR}) << c.free;
            EXPECT_EQ(
                messages.back().text,
                "Disc space is not enough for writing the temp wave files in folder " + temp.Path().string());
            EXPECT_FALSE(std::filesystem::exists(Folder())) << c.free;
            EXPECT_EQ(owner.queue.Pending(), 0u);
        } else {
            EXPECT_EQ(messages.back().id, platform::WM_EXTRACT_DONE) << c.free;
        }
        Drain(owner.queue);
    }
}

TEST_F(ExtractJobTest, ATranslationAskingForADriveLetterGetsTheFoldersFirstCharacter)
{
    platform::AppPaths paths;
    paths.programFolder = paths.dataFolder = paths.userDataFolder = temp.Path();
    const auto language = temp / "lang_tst.ini";
    // Text 250 asks for a %c drive letter, and the job fills it with the first character of the
    // target folder, a slash for this temp path.
    velomar::test::WriteFile(language, "[STRINGS]\n250=Kein Platz auf Laufwerk %c:\n");
    struct EnglishAgain {
        // Puts the default language back on scope exit, even when an assertion fails, so later
        // tests see English texts.
        ~EnglishAgain() { app::CurrentLanguage().Select({}, {}); }
    } englishAgain;
    app::SelectLanguageFile(language, paths);
    // Zero free space forces the refusal message that carries the drive letter.
    Run(BothTracks(), [](const std::filesystem::path&) { return std::uint64_t{0}; });
    const auto messages = Drain(progress.queue);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "Kein Platz auf Laufwerk /:");
}

TEST_F(ExtractJobTest, ATrackListLargerThanTheRealFileSystemIsRefused)
{
    // About 5 TB of sectors, summed in 64 bits.
    Run({Track(0, "huge", 0, 0x7FFFFFFF), Track(1, "huge", 0, 0x7FFFFFFF)});
    // Each track spans 0x7FFFFFFF sectors, so the byte total needs 64 bits; with no probe given
    // the job still refuses before creating the folder.
    EXPECT_EQ(Ids(Drain(progress.queue)), std::vector<int>{platform::WM_EXTRACT_ERROR});
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

TEST_F(ExtractJobTest, AReadErrorMidTrackKeepsTheEarlierTrackAndNoPartialFile)
{
    // The disc vanishes after the first block of the second track.
    int blocks = 0;
    progress.OnPost([&](const platform::Message& message) {
        // The sixteenth progress notice is the first block of the second track; First.wav is
        // complete by then and stays, while the partial Second.wav is removed and the error
        // follows the second track message.
        if (message.id == platform::WM_EXTRACT_PROGRESS && ++blocks == 16) {
            disc.Drive().RemoveMedium();
        }
    });
    Run(BothTracks());

    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"First.wav"});
    EXPECT_TRUE(ReadFile(Folder() / "First.wav") == disc.SoxWav(1));
    EXPECT_EQ(Notices(Drain(owner.queue)), std::vector<std::filesystem::path>{Folder() / "First.wav"});
    const auto messages = Drain(progress.queue);
    EXPECT_EQ(Ids(messages), (std::vector<int>{platform::WM_EXTRACT_TRACK, platform::WM_EXTRACT_TRACK,
                                               platform::WM_EXTRACT_ERROR}));
    EXPECT_EQ(messages.back().text, "Error while ripping CD audio");
}

TEST_F(ExtractJobTest, CancelStopsWithinOneReadKeepingFinishedFilesAndPostingNothingMore)
{
    std::unique_ptr<ExtractJob> job;
    // The owner hook cancels on the first notice, the one for First.wav; job is assigned before
    // Start, so the hook never sees a null pointer.
    owner.OnPost([&](const platform::Message&) { job->Cancel(); });
    job = std::make_unique<ExtractJob>(disc.Transport(), progress, owner, BothTracks(), kDiscKey,
                                       ExtractPlace{temp.Path(), "_", {}});
    job->Start();
    // Waiting with a timeout makes an ignored cancel fail the test instead of hanging it.
    ASSERT_TRUE(job->Finished().WaitFor(std::chrono::seconds(10)));
    job->Join();

    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"First.wav"});
    EXPECT_EQ(Notices(Drain(owner.queue)).size(), 1u);
    const auto messages = Drain(progress.queue);
    EXPECT_EQ(Ids(messages), (std::vector<int>{platform::WM_EXTRACT_TRACK, platform::WM_EXTRACT_TRACK}));
    // With progress kept, the last message is still the second track's start, so no block was
    // reported after the cancel.
    EXPECT_EQ(Ids(messages, false).back(), platform::WM_EXTRACT_TRACK) << "no block read after the cancel";
}

TEST_F(ExtractJobTest, AFileThatCannotBeCreatedEndsTheJobWithItsMessage)
{
    // A regular file sits where the disc folder goes, so creating First.wav fails with "Not a
    // directory"; the job stops after the first track message and sends the owner nothing.
    velomar::test::WriteFile(Folder(), "a file where the disc's folder goes");
    Run(BothTracks());
    const auto messages = Drain(progress.queue);
    EXPECT_EQ(Ids(messages), (std::vector<int>{platform::WM_EXTRACT_TRACK, platform::WM_EXTRACT_ERROR}));
    EXPECT_EQ(messages.back().text, "The file " + (Folder() / "First.wav").string() + " cannot be written: Not a directory.");
    EXPECT_EQ(owner.queue.Pending(), 0u);
}

TEST_F(ExtractJobTest, ADiskThatFillsUpMidTrackKeepsTheEarlierTrackAndNoPartialFile)
{
    {
        // The limit holds only in this block: Small is 50 * 2352 + 44 = 117644 bytes, under
        // 200000, while Big passes it, so its write fails with "File too large" and no Big.wav is
        // left.
        velomar::test::FileSizeLimit limit(200'000);
        Run({Track(0, "Small", 0, 50), Track(1, "Big", 50, SoxDisc::kLeadOut)});
    }
    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"Small.wav"});
    EXPECT_TRUE(ReadFile(Folder() / "Small.wav").substr(44) == disc.Track(1).substr(0, 50 * 2352));
    const auto messages = Drain(progress.queue);
    EXPECT_EQ(messages.back().id, platform::WM_EXTRACT_ERROR);
    EXPECT_EQ(messages.back().text, "The file " + (Folder() / "Big.wav").string() + " cannot be written: File too large.");
    EXPECT_EQ(Notices(Drain(owner.queue)), std::vector<std::filesystem::path>{Folder() / "Small.wav"});
}

TEST_F(ExtractJobTest, AnotherDiscWithTheSameKeyNeverReplacesTheFilesOfAnEarlierOne)
{
    Run({Track(0, "Intro", 0, 20)});
    const std::string earlier = ReadFile(Folder() / "Intro.wav");
    // Both runs use the same disc key and so the same folder; the second Intro gets " (2)", and
    // the first file's bytes stay as they were.
    Run({Track(0, "Intro", 100, 120)});

    EXPECT_EQ(FilesIn(Folder()), (std::vector<std::string>{"Intro (2).wav", "Intro.wav"}));
    EXPECT_TRUE(ReadFile(Folder() / "Intro.wav") == earlier);
    EXPECT_TRUE(ReadFile(Folder() / "Intro (2).wav").substr(44) ==
                disc.Track(1).substr(100 * 2352, 20 * 2352));
}

}  // namespace
}  // namespace velomar::import::test

// The import session on the sox disc in the image recorder, and on readers
// whose table of contents the test writes.
#include "import/session/ImportSession.h"

#include <gtest/gtest.h>

#include "../cddb/CddbTestServer.h"
#include "../extract/SoxDisc.h"
#include "SessionSupport.h"
#include "app/Texts.h"
#include "layout/add/AddQueue.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/CdLayout.h"
#include "platform/MessageIds.h"
#include "platform/Profile.h"

namespace velomar::import::test {
namespace {

using velomar::test::ReadFile;
using velomar::test::TempFolder;

// A hang guard for waits on workers, not a timing assertion.
constexpr std::chrono::seconds kHangGuard{10};

// Waits up to kHangGuard for a message with the given id, polling in 200 ms slices. Messages with
// other ids are taken off the queue and dropped, and nullopt comes back only when the deadline
// passes.
std::optional<platform::Message> NextOf(platform::QueueTarget& target, int id)
{
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < deadline) {
        auto received = target.Next(std::chrono::milliseconds(200));
        if (received && received->message.id == id) {
            return std::move(received->message);
        }
    }
    return std::nullopt;
}

// Owns everything a session borrows: a temporary folder, settings, a presenter that records what
// it shows, and the dialog and owner queues the session posts to.
class SessionFixture : public ::testing::Test {
protected:
    // Extraction writes under the temporary folder, so every file a test makes lives inside it.
    SessionFixture() { settings.tempDir = temp / "Temp"; }

    // Builds a session over the given transport, with its local disc database file in the
    // temporary folder, and opens it. Passing false for discDatabase turns storing names off, and
    // the hour-long default poll keeps medium checks from firing during a test unless a shorter
    // poll is passed.
    std::unique_ptr<ImportSession> MakeSession(std::unique_ptr<drive::transport::ScsiTransport> transport,
                                               bool discDatabase = true,
                                               std::chrono::milliseconds poll = std::chrono::hours(1))
    {
        auto session = std::make_unique<ImportSession>(
            ImportSessionParts{settings,
                               presenter,
                               dialog,
                               owner,
                               std::move(transport),
                               localdb::LocalDiscDatabase(temp / "Cdplayer.ini", discDatabase),
                               {},
                               poll});
        // Open runs before the session is handed out, so every test starts from the reader list
        // and rows it read.
        session->Open();
        return session;
    }

    // Collects column 1, the title column, of every row in order.
    std::vector<std::string> Titles(const ImportSession& session) const
    {
        std::vector<std::string> titles;
        for (std::size_t row = 0; row < session.Rows().size(); ++row) {
            titles.push_back(session.ColumnText(row, 1));
        }
        return titles;
    }

    TempFolder temp;
    app::Settings settings;
    RecordingPresenter presenter;
    platform::QueueTarget dialog;
    platform::QueueTarget owner;
};

// Runs the session on the disc image of generated tones. SetUp fails rather than skips when the
// sound tool is missing, and it stops if the image did not load.
class SoxDiscSession : public SessionFixture {
protected:
    void SetUp() override
    {
        if (!SoxInstalled()) {
            FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_EQ(disc.LoadError(), "");
    }

    SoxDisc disc;
};

TEST_F(SoxDiscSession, OpeningShowsTheReaderAndTheDiscRows)
{
    // The transport moves into the session, so afterwards the disc is reachable only through
    // disc.Drive().
    const auto session = MakeSession(disc.TakeTransport());
    ASSERT_TRUE(session->HasDrive());
    ASSERT_EQ(session->ReaderNames().size(), 1u);
    EXPECT_TRUE(session->ReaderNames()[0].starts_with("VELOMAR ")) << session->ReaderNames()[0];
    EXPECT_TRUE(session->ReaderNames()[0].ends_with("(0:0:0)")) << session->ReaderNames()[0];
    EXPECT_EQ(session->Caption(), "Import Audio CD Tracks");
    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"Track 01", "Track 02"}));
    EXPECT_EQ(session->ColumnText(0, 0), "01");
    // Row lengths are whole seconds: 150 sectors show as 00:02, and 90 sectors as 00:01.
    EXPECT_EQ(session->ColumnText(0, 2), "00:02");
    EXPECT_EQ(session->ColumnText(1, 2), "00:01");
    // Opening selects the first row but ticks none.
    EXPECT_TRUE(session->Rows()[0].selected);
    EXPECT_EQ(session->StatusText(), "No tracks selected.");
    // Tracks at 00:02:00 and 00:04:00: 0x200 + 0x400.
    EXPECT_EQ(session->DiscKey(), 0x600u);
    EXPECT_TRUE(presenter.shown.empty());

    ASSERT_TRUE(session->SetChecked(0, true));
    ASSERT_TRUE(session->SetChecked(1, true));
    // 150 + 90 = 240 sectors is 3 s and 15 frames.
    EXPECT_EQ(session->StatusText(), "Total 2 tracks selected, Length : 00:03:15");
    ASSERT_TRUE(session->SetChecked(0, false));
    // The second track alone is 90 sectors: 1 s and 15 frames.
    EXPECT_EQ(session->StatusText(), "Total 1 tracks selected, Length : 00:01:15");
    // A two-track disc has no row 2, so the call reports failure.
    EXPECT_FALSE(session->SetChecked(2, true));
}

TEST_F(SoxDiscSession, ExtractedTracksReachTheLayoutThroughTheFinishedFileNotices)
{
    auto session = MakeSession(disc.TakeTransport());
    cddb::CddbDiscTitles titles;
    // The disc title is split at " / " into artist and album, which the extracted files carry into
    // the layout below.
    titles.discTitle = "Sox / Test Tones";
    // Each pair is a zero-based row index and its name.
    titles.tracks = {{0, "Sine"}, {1, "Square"}};
    session->ApplyCddbRead(titles);
    session->SetChecked(0, true);
    session->SetChecked(1, true);

    auto tracks = session->PrepareExtract();
    ASSERT_TRUE(tracks.has_value());
    ASSERT_EQ(tracks->size(), 2u);
    EXPECT_EQ((*tracks)[1].name, "Square");
    // The second track runs from sector 150 up to its end at 240.
    EXPECT_EQ((*tracks)[1].startSector, 150);
    EXPECT_EQ((*tracks)[1].endSector, 240);
    platform::QueueTarget progress;
    auto job = session->StartExtract(std::move(*tracks), progress);
    // Join waits for the extraction worker before the queues are read.
    job->Join();
    ASSERT_TRUE(NextOf(progress, platform::WM_EXTRACT_DONE).has_value());

    // The folder is named after the disc key, 0x600, written in hex.
    const auto folder = settings.tempDir / "DISC#600";
    // Each WAV file must match, byte for byte, the tones its track was made from.
    EXPECT_TRUE(ReadFile(folder / "Sine.wav") == disc.SoxWav(1));
    EXPECT_TRUE(ReadFile(folder / "Square.wav") == disc.SoxWav(2));

    // The main window's part: each notice becomes an add request, the add
    // worker probes the WAV file and the layout takes the new row.
    platform::QueueTarget mainWindow;
    layout::add::AudioSourceProbes probes(app::kMinimumWatchDog);
    layout::add::AddQueue addQueue(mainWindow, nullptr, probes);
    for (int file = 0; file < 2; ++file) {
        // Notices arrive on the owner queue. Take moves the record out of the message, and a null
        // result fails the test.
        auto notice = NextOf(owner, platform::WM_EXTRACTED_FILE);
        ASSERT_TRUE(notice.has_value());
        auto record = notice->record.Take<ExtractedFileNotice>();
        ASSERT_NE(record, nullptr);
        // Artist and album come from the split disc title: "Sox" and "Test Tones".
        addQueue.Append(layout::add::AddRequest{record->path, record->artist, record->album, true});
    }
    RecordingPresenter layoutPresenter;
    // The measurer always succeeds, so nothing here depends on length measurement.
    layout::CdLayout cdLayout(layoutPresenter, [](layout::LayoutTrack&) { return true; });
    for (int row = 0; row < 2; ++row) {
        // Each ready entry becomes one layout row, in the order it arrives.
        auto entry = NextOf(mainWindow, platform::WM_ENTRY_READY);
        ASSERT_TRUE(entry.has_value());
        cdLayout.InsertTrack(entry->record.Take<layout::LayoutTrack>());
    }
    ASSERT_EQ(cdLayout.RowCount(), 2u);
    EXPECT_EQ(cdLayout.Track(0).title, "Sine");
    EXPECT_EQ(cdLayout.Track(1).title, "Square");
    EXPECT_EQ(cdLayout.Track(1).artist, "Sox");
    EXPECT_EQ(cdLayout.Track(1).album, "Test Tones");
    EXPECT_EQ(cdLayout.Track(1).path, folder / "Square.wav");
    EXPECT_EQ(cdLayout.Track(0).kind, layout::TrackKind::Wav);
    EXPECT_TRUE(cdLayout.Track(0).stereo);
}

TEST_F(SoxDiscSession, ExtractWithoutTicksOrWithoutADiscSaysSo)
{
    auto session = MakeSession(disc.TakeTransport());
    // No row is ticked, so nothing is prepared and the first message below is shown.
    EXPECT_FALSE(session->PrepareExtract().has_value());
    disc.Drive().RemoveMedium();
    // Refresh rereads the drive, which is now empty, and clears the row list.
    session->Refresh();
    EXPECT_EQ(session->StatusText(), "No Audio CD Found.");
    EXPECT_FALSE(session->PrepareExtract().has_value());
    // Both refusals are shown, in the order they happened.
    EXPECT_EQ(presenter.shown,
              (std::vector<std::string>{"Please select at least one track.",
                                        "No item found, please insert an Audio CD or refresh TOC."}));
}

TEST_F(SoxDiscSession, CddbNamesAreAppliedStoredAndFoundAgainOnTheNextRefresh)
{
    auto session = MakeSession(disc.TakeTransport());
    cddb::CddbDiscTitles titles;
    titles.discTitle = "AC/DC / Back in Black";
    // Names are placed by row index, not by list order. Index 7 has no row and is ignored.
    titles.tracks = {{1, "Shoot to Thrill"}, {0, "Hells Bells"}, {7, "No such row"}};
    // Disabling the controls leaves close enabled, and applying a read enables extract again.
    session->EnableControls(false);
    EXPECT_FALSE(session->Controls().extract);
    EXPECT_TRUE(session->Controls().close);
    session->ApplyCddbRead(titles);

    EXPECT_TRUE(session->Controls().extract);
    EXPECT_EQ(session->Caption(), "Import Audio CD Tracks - (AC/DC / Back in Black)");
    EXPECT_EQ(session->DiscArtist(), "AC/DC");
    EXPECT_EQ(session->DiscAlbum(), "Back in Black");
    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"Hells Bells", "Shoot to Thrill"}));

    session->Refresh();
    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"Hells Bells", "Shoot to Thrill"}));
    EXPECT_EQ(session->DiscArtist(), "AC/DC");
    EXPECT_EQ(session->Caption(), "Import Audio CD Tracks - (AC/DC / Back in Black)");
    // The name was stored with the disc key "600" as the section and the zero-based row index as
    // the key, which is where Refresh found it again.
    EXPECT_EQ(platform::ReadProfileString(temp / "Cdplayer.ini", "600", "1", ""), "Shoot to Thrill");

    // An empty result counts as no match: one message is shown, and the controls stay enabled.
    session->ApplyCddbRead(cddb::CddbDiscTitles{});
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"No Match Found!"});
    EXPECT_TRUE(session->Controls().extract);
}

TEST_F(SoxDiscSession, WithoutTheLocalDatabaseNamesLastUntilTheNextRefresh)
{
    // false turns the local database off.
    auto session = MakeSession(disc.TakeTransport(), false);
    cddb::CddbDiscTitles titles;
    titles.discTitle = "Artist / Album";
    titles.tracks = {{0, "One"}};
    session->ApplyCddbRead(titles);
    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"One", "Track 02"}));
    session->Refresh();
    // Refresh falls back to the default titles, and no database file was ever written.
    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"Track 01", "Track 02"}));
    EXPECT_FALSE(std::filesystem::exists(temp / "Cdplayer.ini"));
}

TEST_F(SoxDiscSession, ADiscTakenOutOrPutInWhileOpenIsNoticedWithoutRefresh)
{
    // A 10 ms poll lets the session notice the medium change on its own.
    auto session = MakeSession(disc.TakeTransport(), true, std::chrono::milliseconds(10));
    ASSERT_EQ(session->Rows().size(), 2u);

    disc.Drive().RemoveMedium();
    auto removed = NextOf(dialog, platform::WM_MEDIA_CHANGED);
    ASSERT_TRUE(removed.has_value());
    // wParam is 0 when the medium went away and 1 below when one arrived. Handling the message
    // rereads the disc.
    EXPECT_EQ(removed->wParam, 0);
    EXPECT_TRUE(session->HandleMessage(*removed));
    EXPECT_TRUE(session->Rows().empty());
    EXPECT_EQ(session->StatusText(), "No Audio CD Found.");

    ASSERT_EQ(disc.Drive().LoadImage(disc.Cue()), "");
    auto inserted = NextOf(dialog, platform::WM_MEDIA_CHANGED);
    ASSERT_TRUE(inserted.has_value());
    EXPECT_EQ(inserted->wParam, 1);
    EXPECT_TRUE(session->HandleMessage(*inserted));
    EXPECT_EQ(session->Rows().size(), 2u);
    EXPECT_EQ(session->StatusText(), "No tracks selected.");
}

TEST_F(SoxDiscSession, AQueryThatFailsShowsTheErrorAndEnablesTheControlsAgain)
{
    settings.cddbServer = "127.0.0.1:1";  // nobody listens there
    auto session = MakeSession(disc.TakeTransport());
    // A running query disables querying and the reader choice until its answer is handled.
    session->QueryCddb();
    EXPECT_FALSE(session->Controls().queryCddb);
    EXPECT_FALSE(session->Controls().readerChoice);
    auto error = NextOf(dialog, platform::WM_CDDB_ERROR);
    ASSERT_TRUE(error.has_value());
    // The error is the worker's answer. Handling it shows one Stop message and enables querying
    // again.
    EXPECT_TRUE(session->HandleMessage(*error));
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.icons.back(), app::MessageIcon::Stop);
    EXPECT_TRUE(session->Controls().queryCddb);
}

TEST_F(SoxDiscSession, AnAnswerForTheDiscShownBeforeARefreshIsDropped)
{
    settings.cddbServer = "127.0.0.1:1";
    auto session = MakeSession(disc.TakeTransport());
    // The query fails in the background, and the refresh comes before its answer is handled.
    session->QueryCddb();
    ASSERT_FALSE(session->Controls().extract);
    // Refresh starts over on the current disc, so the controls come back at once.
    session->Refresh();
    EXPECT_TRUE(session->Controls().extract);
    EXPECT_TRUE(session->Controls().queryCddb);

    session->Close();  // waits until the worker has said all it will
    std::size_t late = 0;
    // TryNext drains what the worker posted without waiting, and HandleMessage returns true for
    // each message it takes.
    while (auto received = dialog.TryNext()) {
        late += session->HandleMessage(received->message) ? 1u : 0u;
    }
    // Late messages did arrive and were taken, yet none showed anything or changed the status,
    // since they belong to the disc shown before the refresh.
    EXPECT_GT(late, 0u);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(session->StatusText(), "No tracks selected.");
}

// Without a chooser of its own the session keeps several matches for a
// window to offer; the answer reads the chosen line, unless the disc changed
// while the user chose.
TEST_F(SoxDiscSession, AChoiceAnsweredAfterTheDiscChangedReadsNothing)
{
    // The test server answers the query with several matches, three here, so the session keeps a
    // pending choice.
    velomar::test::CddbTestServer server("inexact");
    ASSERT_NE(server.Port(), 0);
    settings.cddbServer = "127.0.0.1:" + std::to_string(server.Port());
    auto session = MakeSession(disc.TakeTransport());
    // Queries, hands the matches to the session, and checks that a choice of three is pending with
    // querying disabled.
    const auto askUntilChoice = [&] {
        session->QueryCddb();
        auto matches = NextOf(dialog, platform::WM_CDDB_MATCHES);
        ASSERT_TRUE(matches.has_value());
        session->HandleMessage(*matches);
        ASSERT_TRUE(session->PendingChoice().has_value());
        EXPECT_EQ(session->PendingChoice()->matches.size(), 3u);
        EXPECT_FALSE(session->Controls().queryCddb);
    };

    askUntilChoice();
    // The ticket ties the choice to the disc shown when it was made.
    const std::uint64_t oldDisc = session->PendingChoice()->ticket;
    session->Refresh();
    EXPECT_FALSE(session->PendingChoice().has_value());
    // Refresh dropped the choice, so an answer with the old ticket sends no read; the server still
    // counts one request.
    session->AnswerMatchChoice(oldDisc, 1);
    EXPECT_TRUE(session->Controls().queryCddb);
    EXPECT_EQ(session->StatusText(), "No tracks selected.");
    EXPECT_EQ(server.RequestCount(), 1);

    askUntilChoice();
    // With the current ticket, the chosen match is read and the titles come back as a message.
    session->AnswerMatchChoice(session->PendingChoice()->ticket, 1);
    EXPECT_FALSE(session->PendingChoice().has_value());
    auto titles = NextOf(dialog, platform::WM_CDDB_TITLES);
    ASSERT_TRUE(titles.has_value());
    session->HandleMessage(*titles);
    EXPECT_NE(server.Request(3).find("cmd=cddb+read+jazz+1a02b4ff"), std::string::npos) << server.Request(3);
    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"Hells Bells", "Shoot to Thrill"}));
    // The read names are stored too: row 0 under the disc's section "600".
    EXPECT_EQ(platform::ReadProfileString(temp / "Cdplayer.ini", "600", "0", ""), "Hells Bells");
    EXPECT_TRUE(session->Controls().queryCddb);
}

// Builds its own table of contents through TocReader: two audio tracks, a data track at 40000 and
// the lead-out at 52000.
TEST_F(SessionFixture, DataTracksAreListedButNeitherTickedNorPlayed)
{
    auto reader = std::make_shared<TocReader>(
        std::vector<TocTrack>{{1, false, 0}, {2, false, 15000}, {3, true, 40000}, {0xAA, false, 52000}});
    auto transport = std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
    transport->AddProvider(std::make_shared<OneDevice>(reader));
    auto session = MakeSession(std::move(transport));

    EXPECT_EQ(Titles(*session), (std::vector<std::string>{"Track 01", "Track 02", "Track 03"}));
    // A data row cannot be ticked; the call reports failure and the row stays unticked.
    EXPECT_FALSE(session->SetChecked(2, true));
    EXPECT_FALSE(session->Rows()[2].checked);
    ASSERT_TRUE(session->SetChecked(1, true));
    // Track 2 ends 11400 sectors before the data track: 28600 - 15000 = 13600 sectors, which is
    // 181 s and 25 frames.
    EXPECT_EQ(session->StatusText(), "Total 1 tracks selected, Length : 03:01:25");
    auto tracks = session->PrepareExtract();
    ASSERT_TRUE(tracks.has_value());
    EXPECT_EQ(tracks->front().endSector, 28600);

    // Every row is selected, the data row too, yet only the audio rows are played.
    for (std::size_t row = 0; row < 3; ++row) {
        session->SetSelected(row, true);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> played;
    for (const ImportRow& row : session->RowsToPlay()) {
        played.emplace_back(row.startSector, row.endSector);
    }
    EXPECT_EQ(played, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 15000}, {15000, 28600}}));
    EXPECT_NE(session->Reader(), nullptr);
    // Only audio tracks count in the disc key: 00:02:00 and 03:22:00.
    EXPECT_EQ(session->DiscKey(), 0x200u + 0x31600u);
}

TEST_F(SessionFixture, ATrackWithoutSectorsIsNotExtractedIntoAnEmptyFile)
{
    // Both tracks start at sector 0, so track 1 has no sectors and track 2 holds all 300.
    auto reader =
        std::make_shared<TocReader>(std::vector<TocTrack>{{1, false, 0}, {2, false, 0}, {0xAA, false, 300}});
    auto transport = std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
    transport->AddProvider(std::make_shared<OneDevice>(reader));
    auto session = MakeSession(std::move(transport));
    ASSERT_TRUE(session->SetChecked(0, true));
    ASSERT_TRUE(session->SetChecked(1, true));
    const auto tracks = session->PrepareExtract();
    ASSERT_TRUE(tracks.has_value());
    ASSERT_EQ(tracks->size(), 1u);
    // Only the second row, index 1, is prepared; the empty first track is left out.
    EXPECT_EQ(tracks->front().index, 1);
}

TEST_F(SessionFixture, ChangingTheReaderRereadsTheNewReadersDiscAndIsRemembered)
{
    auto first = std::make_shared<TocReader>(std::vector<TocTrack>{{1, false, 0}, {0xAA, false, 7500}});
    auto second = std::make_shared<TocReader>(
        std::vector<TocTrack>{{1, false, 0}, {2, false, 100}, {3, false, 200}, {0xAA, false, 300}});
    auto transport = std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
    transport->AddProvider(std::make_shared<OneDevice>(first));
    transport->AddProvider(std::make_shared<OneDevice>(second));
    // The stored choice picks the second reader at opening, and its disc has three tracks.
    settings.cdReader = 1;
    auto session = MakeSession(std::move(transport));
    EXPECT_EQ(session->SelectedReader(), 1);
    EXPECT_EQ(session->Rows().size(), 3u);

    // Choosing the first reader writes the choice to the settings and rereads: one track of 7500
    // sectors, which is 100 s.
    session->ChooseReader(0);
    EXPECT_EQ(settings.cdReader, 0);
    EXPECT_EQ(session->Rows().size(), 1u);
    EXPECT_EQ(session->ColumnText(0, 2), "01:40");
}

TEST_F(SessionFixture, WithoutATransportTheDialogStaysEmptyAndEveryCommandDoesNothing)
{
    // With no transport, the session shows the driver error once, and every command below returns
    // without effect.
    auto session = MakeSession(nullptr);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"Error while creating the SCSI driver."});
    EXPECT_FALSE(session->HasDrive());
    session->Refresh();
    EXPECT_TRUE(session->RowsToPlay().empty());
    EXPECT_EQ(session->Reader(), nullptr);
    session->Stop();
    session->Eject();
    session->ChooseReader(0);
    EXPECT_FALSE(session->PrepareExtract().has_value());
    platform::QueueTarget progress;
    // StartExtract hands back no job.
    EXPECT_EQ(session->StartExtract({ExtractTrack{0, 0, 10, "x", "", "", 0, "", ""}}, progress), nullptr);
    EXPECT_EQ(session->StatusText(), "No Audio CD Found.");
}

}  // namespace
}  // namespace velomar::import::test

#pragma once
// The import dialog without its pixels: the reader and its own transport,
// the disc's two tables of contents, the rows and their texts, the selection
// totals, the drive buttons, extraction, the CDDB exchange and what it
// names, and media arrival and removal. The window shows what this holds and
// hands it its clicks and the messages that reach the dialog (HandleMessage).
//
// Threads: everything here runs on the dialog's thread. The media watcher
// and the CDDB worker run on their own and only post to the dialog.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/mmc/Toc.h"
#include "import/cddb/CddbClient.h"
#include "import/cddb/CddbRecords.h"
#include "import/extract/ExtractJob.h"
#include "import/localdb/LocalDiscDatabase.h"
#include "import/session/ImportRows.h"
#include "import/session/MediaWatcher.h"
#include "platform/Messages.h"

namespace velomar::import {

// Which controls can be used: all but Close are off while a CDDB exchange
// runs.
struct ImportControls {
    bool extract = true;
    bool queryCddb = true;
    bool refresh = true;
    bool play = true;
    bool stop = true;
    bool eject = true;
    bool readerChoice = true;
    bool close = true;
};

// Picks one of several CDDB matches: the index, or nothing when cancelled.
using MatchChooser = std::function<std::optional<std::size_t>(const std::vector<cddb::CddbMatch>&)>;

// Several CDDB matches waiting for the user, when the session has no
// MatchChooser of its own: a window shows them and answers later.
struct PendingMatchChoice {
    std::vector<cddb::CddbMatch> matches;
    std::uint64_t ticket = 0;  // the disc they were found for
};

// What an extraction needs from the front end beyond the drive: the
// program's name and version for rip.log (empty: no log) and the way to ask
// the AccurateRip database (empty: no check).
struct RipContext {
    std::string program;
    accuraterip::DatabaseFetch fetch;
};

struct ImportSessionParts {
    app::Settings& settings;  // nCDReader changes with the reader choice
    app::MessageBoxPresenter& presenter;
    platform::MessageTarget& dialog;  // receives the media and CDDB messages
    platform::MessageTarget& owner;   // the main window: receives the finished files
    // The dialog's own transport, not yet enumerated; null when it could not be made.
    std::unique_ptr<drive::transport::ScsiTransport> transport;
    localdb::LocalDiscDatabase discDatabase;
    // Empty: the choice waits in PendingChoice for AnswerMatchChoice.
    MatchChooser chooseMatch;
    std::chrono::milliseconds mediaPollInterval = MediaWatcher::kDefaultInterval;
};

class ImportSession {
public:
    explicit ImportSession(ImportSessionParts parts);
    // Cancels a CDDB exchange and stops watching the drive.
    ~ImportSession();
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    // Opening the dialog: the reader of nCDReader, the reader list, the
    // disc's rows, and watching the drive for a disc coming or going.
    void Open();

    bool HasDrive() const { return driveReady_; }
    const std::vector<std::string>& ReaderNames() const { return readerNames_; }
    int SelectedReader() const;
    // The reader drop-down changed: stored in nCDReader, the transport set
    // to it and the disc re-read.
    void ChooseReader(int index);

    // "Refresh CD", and after an eject or a media change.
    void Refresh();

    const std::string& Caption() const { return caption_; }
    const std::string& StatusText() const { return status_; }
    const std::string& DiscArtist() const { return artist_; }
    const std::string& DiscAlbum() const { return album_; }
    localdb::LocalDiscKey DiscKey() const { return discKey_; }
    const std::optional<drive::mmc::Toc>& MsfToc() const { return msfToc_; }

    const std::vector<ImportRow>& Rows() const { return rows_; }
    // Column 0 "#", 1 "Title", 2 "Length".
    std::string ColumnText(std::size_t row, int column) const;
    // Ticks or unticks a row and updates the totals; false (and no change)
    // for a data track, which cannot be extracted, or a row that is not there.
    bool SetChecked(std::size_t row, bool checked);
    void SetSelected(std::size_t row, bool selected);

    // What Play plays: the selected audio rows, in order; none without a
    // drive. The mini player reads them through Reader() while they play.
    std::vector<ImportRow> RowsToPlay() const;
    // The reader's transport, shared with whoever reads the disc meanwhile;
    // null without a drive.
    std::shared_ptr<drive::transport::ScsiTransport> Reader() const;

    // Drive buttons; nothing without a drive.
    void Stop();
    void Eject();

    // "Extract": the ticked rows as extraction tracks, after stopping the
    // drive; nothing (and the message shown) without rows or ticks.
    std::optional<std::vector<ExtractTrack>> PrepareExtract();
    // What rip.log and the database check need from the front end.
    void SetRipContext(RipContext context);
    // How an extraction reads this disc: the offset the user entered, else
    // the reader's offset kept in device.txt, secure as the settings say,
    // the audio's end, the database check and the log's head.
    ExtractReading Reading() const;
    // Starts the job for the prepared tracks; the progress window gets its
    // messages and the main window the finished files. Null without a drive.
    // The job borrows the session's transport: end it before the session.
    std::unique_ptr<ExtractJob> StartExtract(std::vector<ExtractTrack> tracks,
                                             platform::MessageTarget& progressWindow);

    // "Query CDDB": disables the controls and starts the query.
    void QueryCddb();
    // Applies the names of a CDDB read to the rows and stores them when the
    // local disc database is on; then enables the controls.
    void ApplyCddbRead(const cddb::CddbDiscTitles& titles);
    // Matches waiting for the user's choice; gone when the disc changes.
    const std::optional<PendingMatchChoice>& PendingChoice() const { return pendingChoice_; }
    // The user's answer to a pending choice: the read of the chosen match,
    // or the controls back for none. Applies nothing unless the disc is the
    // one the matches were found for: a match chosen for a disc taken out
    // must never name the disc put in.
    void AnswerMatchChoice(std::uint64_t ticket, std::optional<std::size_t> chosen);
    const ImportControls& Controls() const { return controls_; }
    void EnableControls(bool enabled);

    // A message that reached the dialog: media changes and the CDDB
    // exchange's reports. False when it is none of them.
    bool HandleMessage(platform::Message& message);

    // "Close": cancels the exchange and waits for its worker.
    void Close();

private:
    void InitReader(int index);
    void FillReaderNames();
    void ClearDisc();
    bool ReadTables();
    void LoadStoredNames();
    void UpdateTotals();
    void WatchMedia(bool mediumPresent);
    void OnCddbMatches(cddb::CddbQueryResult result);
    void ReadChosen(const std::vector<cddb::CddbMatch>& matches, std::uint64_t ticket,
                    std::optional<std::size_t> chosen);
    void StartRead(const std::string& matchLine);
    void ShowError(app::TextId message, app::MessageIcon icon);

    app::Settings& settings_;
    app::MessageBoxPresenter& presenter_;
    platform::MessageTarget& dialog_;
    platform::MessageTarget& owner_;
    std::shared_ptr<drive::transport::ScsiTransport> transport_;
    localdb::LocalDiscDatabase discDatabase_;
    MatchChooser chooseMatch_;
    std::chrono::milliseconds mediaPollInterval_;

    bool driveReady_ = false;
    std::vector<std::string> readerNames_;
    std::optional<drive::mmc::Toc> lbaToc_;
    std::optional<drive::mmc::Toc> msfToc_;
    localdb::LocalDiscKey discKey_ = 0;
    RipContext ripContext_;
    std::string artist_;
    std::string album_;
    std::string year_;   // from a CDDB entry only
    std::string genre_;
    std::string caption_;
    std::string status_;
    std::vector<ImportRow> rows_;
    ImportControls controls_;
    std::optional<PendingMatchChoice> pendingChoice_;

    cddb::CddbClient cddb_;
    std::unique_ptr<MediaWatcher> mediaWatcher_;  // last: stopped before the transport goes
};

}  // namespace velomar::import

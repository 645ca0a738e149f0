/*
 * Runs the import dialog's state. Open sets up the reader and its name list, then calls Refresh.
 * Refresh stops the media watcher, clears the disc, drops any running CDDB exchange and reads both
 * tables of contents. It then builds the rows, works out the disc key, loads stored names, updates
 * the totals and starts a new watcher. Extraction takes two calls: PrepareExtract turns the ticked
 * rows into tracks, then StartExtract hands them to a job together with the reading parameters
 * from Reading.
 */
#include "import/session/ImportSession.h"

#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/verify/ReadOffsetStore.h"
#include "import/cddb/CddbDiscId.h"
#include "import/session/RipDescription.h"
#include "platform/AppPaths.h"

namespace velomar::import {
namespace {

std::string ReaderName(const drive::transport::DeviceRecord& record)
{
    // Example: host adapter 1, target 0, lun 0 gives "(1:0:0)", which is appended directly after
    // vendor and product with no separator.
    const std::string address = app::FormatText(
        "(%d:%d:%d)",
        {std::int64_t{record.hostAdapter}, std::int64_t{record.target}, std::int64_t{record.lun}});
    return app::FormatText("%s%s%s", {record.vendor, record.product, address});
}

std::optional<drive::mmc::Toc> ReadToc(drive::transport::ScsiTransport& transport, bool msf)
{
    std::array<std::uint8_t, drive::transport::kTocBufferLength> buffer{};
    // A failed command gives nullopt. Otherwise the buffer is parsed in the same address form it
    // was requested in.
    if (!transport.ReadToc(buffer, msf)) {
        return std::nullopt;
    }
    return drive::mmc::ParseToc(buffer, msf);
}

}  // namespace

ImportSession::ImportSession(ImportSessionParts parts)
    : settings_(parts.settings),
      presenter_(parts.presenter),
      dialog_(parts.dialog),
      owner_(parts.owner),
      transport_(std::move(parts.transport)),
      discDatabase_(std::move(parts.discDatabase)),
      chooseMatch_(std::move(parts.chooseMatch)),
      mediaPollInterval_(parts.mediaPollInterval),
      caption_(app::LangString(app::kTextImportCaption)),
      status_(SelectionTotals({})),
      cddb_(parts.dialog)
{
}

ImportSession::~ImportSession()
{
    // The watcher is stopped first so it no longer polls the drive while Close waits for the CDDB
    // worker.
    mediaWatcher_.reset();
    Close();
}

void ImportSession::Open()
{
    // Without a transport, driveReady_ stays false, so every drive-dependent call afterwards does
    // nothing.
    if (!transport_) {
        ShowError(app::kTextTransportNotMade, app::MessageIcon::Information);
        return;
    }
    InitReader(settings_.cdReader);
    FillReaderNames();
    Refresh();
}

int ImportSession::SelectedReader() const
{
    // Returns -1 when no reader is ready.
    return driveReady_ ? transport_->SelectedIndex() : -1;
}

void ImportSession::ChooseReader(int index)
{
    if (!transport_) {
        return;
    }
    // The choice is saved in the settings even if the reader then fails to initialise.
    settings_.cdReader = index;
    InitReader(index);
    if (driveReady_) {
        Refresh();
    }
}

// The watcher is stopped while the transport enumerates: nothing else may
// use it then.
void ImportSession::InitReader(int index)
{
    mediaWatcher_.reset();
    driveReady_ = transport_->Init(index, false);
    // The message is shown only if the transport describes the problem; a failure with empty
    // problem text shows nothing.
    if (!driveReady_ && !transport_->LastProblem().empty()) {
        presenter_.Show(transport_->LastProblem(), caption_,
                        {app::MessageButtons::Ok, app::MessageIcon::Stop});
    }
}

void ImportSession::FillReaderNames()
{
    readerNames_.clear();
    for (const drive::transport::DeviceRecord& record : transport_->AllDevices()) {
        readerNames_.push_back(ReaderName(record));
    }
}

void ImportSession::Refresh()
{
    if (!driveReady_) {
        return;
    }
    // Polling is halted while the disc is read and starts again at the end, using the presence
    // seen before the read.
    mediaWatcher_.reset();
    ClearDisc();
    // An exchange for the disc that was shown is dropped, and with it the
    // wait for its answer: the controls come back for the disc now shown.
    cddb_.DiscChanged();
    EnableControls(true);
    // Asked before the disc is read, so that a disc coming or going while it
    // is read is still noticed.
    const bool mediumPresent = MediumPresent(*transport_);
    // Both tables must be read. If either fails, the rows stay empty and the totals show the "no
    // audio CD" text.
    if (ReadTables()) {
        rows_ = RowsOf(*lbaToc_);
        if (!rows_.empty()) {
            // The first row is selected so that Play has something to play.
            rows_.front().selected = true;
        }
        discKey_ = localdb::ComputeLocalDiscKey(*msfToc_);
        LoadStoredNames();
    }
    UpdateTotals();
    WatchMedia(mediumPresent);
}

void ImportSession::ClearDisc()
{
    caption_ = app::LangString(app::kTextImportCaption);
    pendingChoice_.reset();
    rows_.clear();
    artist_.clear();
    album_.clear();
    year_.clear();
    genre_.clear();
    lbaToc_.reset();
    msfToc_.reset();
    discKey_ = 0;
}

bool ImportSession::ReadTables()
{
    // The MSF table is requested only after the LBA read succeeds.
    lbaToc_ = ReadToc(*transport_, false);
    if (lbaToc_) {
        msfToc_ = ReadToc(*transport_, true);
    }
    return lbaToc_ && msfToc_;
}

void ImportSession::LoadStoredNames()
{
    const localdb::StoredDiscNames stored =
        discDatabase_.LoadDiscNames(discKey_, static_cast<int>(rows_.size()));
    if (stored.artist) {
        artist_ = *stored.artist;
    }
    if (stored.title) {
        album_ = *stored.title;
        // The caption changes only when an album title is stored. Artist and title are only ever
        // stored together.
        caption_ = app::LangFormat(app::kTextImportCaptionWithDisc, {artist_ + " / " + album_});
    }
    for (const auto& [row, title] : stored.trackTitles) {
        // Stored rows beyond this disc's row count are ignored.
        if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) {
            rows_[static_cast<std::size_t>(row)].title = title;
        }
    }
}

void ImportSession::UpdateTotals()
{
    status_ = SelectionTotals(rows_);
}

void ImportSession::WatchMedia(bool mediumPresent)
{
    mediaWatcher_ = std::make_unique<MediaWatcher>(*transport_, dialog_, mediumPresent, mediaPollInterval_);
}

std::string ImportSession::ColumnText(std::size_t row, int column) const
{
    if (row >= rows_.size()) {
        return {};
    }
    switch (column) {
        case 0:
            return rows_[row].NumberText();
        case 1:
            return rows_[row].title;
        case 2:
            return rows_[row].LengthText();
        default:
            return {};
    }
}

bool ImportSession::SetChecked(std::size_t row, bool checked)
{
    // Unticking a data row is allowed; only ticking one is refused.
    if (row >= rows_.size() || (checked && !rows_[row].audio)) {
        return false;
    }
    rows_[row].checked = checked;
    UpdateTotals();
    return true;
}

void ImportSession::SetSelected(std::size_t row, bool selected)
{
    if (row < rows_.size()) {
        rows_[row].selected = selected;
    }
}

std::vector<ImportRow> ImportSession::RowsToPlay() const
{
    std::vector<ImportRow> rows;
    if (driveReady_) {
        std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(rows),
                     [](const ImportRow& row) { return row.selected && row.audio && row.Sectors() > 0; });
    }
    return rows;
}

std::shared_ptr<drive::transport::ScsiTransport> ImportSession::Reader() const
{
    return driveReady_ ? transport_ : nullptr;
}

void ImportSession::Stop()
{
    if (driveReady_) {
        transport_->StopUnit();
    }
}

void ImportSession::Eject()
{
    if (!driveReady_) {
        return;
    }
    transport_->Eject();
    // The refresh after ejecting clears the rows, because the tables can no longer be read.
    Refresh();
}

std::optional<std::vector<ExtractTrack>> ImportSession::PrepareExtract()
{
    // Rows exist only after a refresh has read the disc with a ready drive.
    if (rows_.empty()) {
        ShowError(app::kTextNoItemFound, app::MessageIcon::Information);
        return std::nullopt;
    }
    transport_->StopUnit();
    std::vector<ExtractTrack> tracks;
    for (const ImportRow& row : rows_) {
        if (row.checked && row.audio && row.Sectors() > 0) {
            // The track total is every row on the disc, data rows included, not just the ticked
            // ones.
            tracks.push_back(ExtractTrack{row.index, row.startSector, row.endSector, row.title, artist_, album_,
                                          static_cast<int>(rows_.size()), year_, genre_});
        }
    }
    if (tracks.empty()) {
        ShowError(app::kTextSelectTrackToImport, app::MessageIcon::Information);
        return std::nullopt;
    }
    return tracks;
}

std::unique_ptr<ExtractJob> ImportSession::StartExtract(std::vector<ExtractTrack> tracks,
                                                        platform::MessageTarget& progressWindow)
{
    if (!driveReady_) {
        return nullptr;
    }
    auto job = std::make_unique<ExtractJob>(*transport_, progressWindow, owner_, std::move(tracks), discKey_,
                                            ExtractPlace{settings_.tempDir, settings_.replaceStr1, {},
                                                         ExtractFormatOf(settings_.extractFormat)});
    // The reading parameters are worked out when the job starts, from the current rows and
    // settings.
    job->SetReading(Reading());
    job->Start();
    return job;
}

void ImportSession::SetRipContext(RipContext context)
{
    ripContext_ = std::move(context);
}

ExtractReading ImportSession::Reading() const
{
    ExtractReading reading;
    reading.secure = settings_.secureRead != 0;
    bool firstFound = false;
    for (const ImportRow& row : rows_) {
        if (!row.audio) {
            continue;
        }
        // Example: audio rows 0 to 9 followed by a data row 10 give first 0, last 9, and an audio
        // end equal to row 9's end.
        reading.audioEnd = std::max(reading.audioEnd, row.endSector);
        reading.firstAudioIndex = firstFound ? reading.firstAudioIndex : row.index;
        reading.lastAudioIndex = row.index;
        firstFound = true;
    }
    const drive::transport::DeviceRecord* record = transport_->SelectedRecord();
    // An offset the user entered wins. Otherwise the stored offset for the drive model is used, or
    // 0 when none is stored.
    if (settings_.ownReadOffset != 0) {
        reading.offsetSamples = settings_.readOffset;
    } else if (record != nullptr) {
        reading.offsetSamples =
            burn::verify::StoredReadOffset(platform::CurrentAppPaths().DeviceFile(), burn::verify::DriveModel(*record))
                .value_or(0);
    }
    // Without both tables and a drive record, there is no database ident and no log head.
    if (!lbaToc_ || !msfToc_ || record == nullptr) {
        return reading;
    }
    const auto cddbId = cddb::ComputeCddbDiscId(*msfToc_);
    // When no CDDB id can be computed, the id is 0 and ident stays empty.
    DiscDescription description{ripContext_.program, *record, *lbaToc_, cddbId ? cddbId->id : 0, std::nullopt};
    if (cddbId) {
        description.ident = accuraterip::IdentOf(*lbaToc_, cddbId->id);
    }
    // The database check runs only if the setting is on and the front end supplied a way to fetch.
    if (settings_.accurateRipLookup != 0 && ripContext_.fetch) {
        reading.ident = description.ident;
        reading.fetch = ripContext_.fetch;
    }
    if (!ripContext_.program.empty()) {
        // A rip.log head is written only when a program name was set.
        reading.logHead = RipLogHead(description);
    }
    return reading;
}

void ImportSession::ShowError(app::TextId message, app::MessageIcon icon)
{
    // Errors use the current caption as their title, so the disc name appears once it is known.
    presenter_.Show(app::LangString(message), caption_, {app::MessageButtons::Ok, icon});
}

}  // namespace velomar::import

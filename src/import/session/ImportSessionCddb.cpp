// The import session's CDDB side: the query, the choice among matches, the
// read, and the names it brings, with the controls off while it runs.
#include "app/TextIds.h"
#include "app/Texts.h"
#include "import/cddb/CddbDiscId.h"
#include "import/cddb/CddbServer.h"
#include "import/cddb/MatchChoice.h"
#include "import/session/ImportSession.h"
#include "platform/MessageIds.h"

namespace velomar::import {
void ImportSession::QueryCddb()
{
    // A CDDB disc id needs both the MSF table and at least one row.
    if (!msfToc_ || rows_.empty()) {
        ShowError(app::kTextNoItemFound, app::MessageIcon::Information);
        return;
    }
    const auto discId = cddb::ComputeCddbDiscId(*msfToc_);
    if (!discId) {
        ShowError(app::kTextNoItemFound, app::MessageIcon::Information);
        return;
    }
    // Controls go off before the query starts. Each way the exchange can end turns them back on.
    EnableControls(false);
    cddb_.StartQuery(cddb::CddbServerFromSettings(settings_), *discId);
}

void ImportSession::ApplyCddbRead(const cddb::CddbDiscTitles& titles)
{
    // Artist and album are cleared even if the read finds nothing, and year and genre are always
    // taken from it.
    artist_.clear();
    album_.clear();
    year_ = titles.year;
    genre_ = titles.genre;
    if (!titles.discTitle && titles.tracks.empty()) {
        ShowError(app::kTextNoMatch, app::MessageIcon::Information);
        EnableControls(true);
        return;
    }
    localdb::DiscNamesToStore toStore;
    // A disc title is split into artist and album, and only then are both set for storing.
    if (titles.discTitle) {
        caption_ = app::LangFormat(app::kTextImportCaptionWithDisc, {*titles.discTitle});
        const cddb::ArtistAndAlbum names = cddb::SplitDiscTitle(*titles.discTitle);
        artist_ = names.artist;
        album_ = names.album;
        toStore.artist = artist_;
        toStore.title = album_;
    }
    for (const cddb::CddbTrackTitle& track : titles.tracks) {
        // Track numbers outside the rows leave the rows unchanged but are still stored.
        if (track.number >= 0 && static_cast<std::size_t>(track.number) < rows_.size()) {
            rows_[static_cast<std::size_t>(track.number)].title = track.title;
        }
    }
    toStore.tracks = titles.tracks;
    discDatabase_.StoreDiscNames(discKey_, toStore);
    EnableControls(true);
}

void ImportSession::EnableControls(bool enabled)
{
    // Close stays enabled whatever the other controls are set to.
    controls_ = ImportControls{enabled, enabled, enabled, enabled, enabled, enabled, enabled, true};
    if (enabled) {
        // Recomputing the totals replaces any CDDB status text shown.
        UpdateTotals();
    }
}

bool ImportSession::HandleMessage(platform::Message& message)
{
    switch (message.id) {
        case platform::WM_MEDIA_CHANGED:
            Refresh();
            return true;
        case platform::WM_CDDB_STATUS:
            // IsCurrent rejects reports from an exchange that a refresh has already dropped.
            if (cddb_.IsCurrent(message)) {
                status_ = message.text;
            }
            return true;
        case platform::WM_CDDB_ERROR:
            if (cddb_.IsCurrent(message)) {
                presenter_.Show(message.text, caption_, {app::MessageButtons::Ok, app::MessageIcon::Stop});
                EnableControls(true);
            }
            return true;
        case platform::WM_CDDB_MATCHES:
            if (auto result = cddb_.TakeMatches(message)) {
                OnCddbMatches(std::move(*result));
            }
            return true;
        case platform::WM_CDDB_TITLES:
            if (const auto result = cddb_.TakeTitles(message)) {
                ApplyCddbRead(result->titles);
            }
            return true;
        default:
            return false;
    }
}

void ImportSession::OnCddbMatches(cddb::CddbQueryResult result)
{
    // With no match, an error is shown; with one match, it is read straight away; with several,
    // the user has to choose.
    switch (cddb::ChooseMatch(result.matches)) {
        case cddb::MatchChoice::NoMatch:
            ShowError(app::kTextNoMatch, app::MessageIcon::Information);
            EnableControls(true);
            return;
        case cddb::MatchChoice::ReadFirst:
            StartRead(result.matches.front().line);
            return;
        case cddb::MatchChoice::AskUser: {
            const std::uint64_t ticket = cddb_.Ticket();
            if (!chooseMatch_) {
                // With no chooser, the matches wait here and the controls stay off until
                // AnswerMatchChoice or a refresh.
                pendingChoice_ = PendingMatchChoice{std::move(result.matches), ticket};
                return;
            }
            const auto chosen = chooseMatch_(result.matches);
            ReadChosen(result.matches, ticket, chosen);
            return;
        }
    }
}

void ImportSession::AnswerMatchChoice(std::uint64_t ticket, std::optional<std::size_t> chosen)
{
    // An answer with the wrong ticket leaves the pending choice unchanged.
    if (!pendingChoice_ || pendingChoice_->ticket != ticket) {
        return;
    }
    // The pending choice is moved out and cleared before reading, so ReadChosen starts from an
    // empty slot.
    const PendingMatchChoice pending = std::move(*pendingChoice_);
    pendingChoice_.reset();
    ReadChosen(pending.matches, ticket, chosen);
}

// A chooser may let the disc change under it (a refresh while it is open
// makes a new ticket and already gave the controls back): then nothing of
// the old disc's matches is read.
void ImportSession::ReadChosen(const std::vector<cddb::CddbMatch>& matches, std::uint64_t ticket,
                               std::optional<std::size_t> chosen)
{
    // A ticket that no longer matches means the disc changed while the chooser was open.
    if (ticket != cddb_.Ticket()) {
        return;
    }
    // A cancelled choice or an out-of-range index just gives the controls back.
    if (!chosen || *chosen >= matches.size()) {
        EnableControls(true);
        return;
    }
    StartRead(matches[*chosen].line);
}

void ImportSession::StartRead(const std::string& matchLine)
{
    status_ = app::LangString(app::kTextRetrieving);
    // The row count tells the read how many track titles to expect.
    if (!cddb_.StartRead(cddb::CddbServerFromSettings(settings_), matchLine, static_cast<int>(rows_.size()))) {
        ShowError(app::kTextNoMatch, app::MessageIcon::Information);
        EnableControls(true);
    }
}

void ImportSession::Close()
{
    cddb_.Cancel();
    // This blocks until the worker has finished, so no report arrives after Close returns.
    cddb_.Finished().Wait();
}

}  // namespace velomar::import

/*
 * Checks a cue sheet sent as 8-byte entries and either builds the layout it describes or names the
 * first problem found. CueSheetWalk visits the entries once in order and dispatches on ADR: mode-1
 * entries feed the lead-in, the tracks and indexes, or the lead-out; a mode-2 pair gives the
 * catalog; a mode-3 pair gives an ISRC that waits for the next new track. Run then checks what the
 * walk left: a lead-in, a lead-out, at least one track, a first track at 00:00:00 and an INDEX 01
 * in each track. Only audio tracks whose data the host sends are accepted.
 */
#include "drive/emulated/ReceivedCueSheet.h"

#include "disc/Msf.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::size_t kEntryBytes = 8;
constexpr std::uint8_t kLeadInTno = 0x00;
constexpr std::uint8_t kLeadOutTno = 0xAA;
constexpr std::uint8_t kHostAudio = 0x00;
constexpr std::uint8_t kNoHostData = 0x01;
constexpr std::uint8_t kLeadInCdText = 0x41;

struct Entry {
    std::uint8_t ctlAdr;
    std::uint8_t tno;
    std::uint8_t index;
    std::uint8_t dataForm;
    std::uint8_t scms;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint8_t frame;

    std::uint8_t Adr() const { return ctlAdr & 0x0F; }
    std::uint8_t Control() const { return static_cast<std::uint8_t>(ctlAdr >> 4); }
    // The MSF is absolute disc time minus kLbaZeroFrames, so 00:00:00 gives -kLbaZeroFrames, which
    // is what Run expects of the first track.
    std::int32_t Lba() const { return disc::Msf{minute, second, frame}.TotalFrames() - disc::kLbaZeroFrames; }
};

Entry EntryAt(std::span<const std::uint8_t> entries, std::size_t i)
{
    const auto e = entries.subspan(i * kEntryBytes, kEntryBytes);
    return Entry{e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]};
}

std::string Digits(const Entry& entry, std::size_t from, std::size_t count)
{
    // Holds the eight bytes in entry order; catalog and ISRC characters are copied from them as
    // they are, starting at byte `from`.
    const std::uint8_t bytes[] = {entry.ctlAdr, entry.tno,    entry.index,  entry.dataForm,
                                  entry.scms,   entry.minute, entry.second, entry.frame};
    return std::string(reinterpret_cast<const char*>(bytes) + from, count);
}

class CueSheetWalk {
public:
    explicit CueSheetWalk(std::span<const std::uint8_t> entries)
        : entries_(entries), count_(entries.size() / kEntryBytes)
    {
    }
    CueSheetCheck Run();

private:
    bool Walk();
    bool TakeCatalog();
    bool TakeIsrc();
    bool TakePosition(const Entry& entry);
    bool TakeLeadIn(const Entry& entry);
    bool TakeTrackPoint(const Entry& entry);
    bool Fail(const std::string& reason)
    {
        problem_ = reason + " (entry " + std::to_string(i_) + ")";
        return false;
    }

    std::span<const std::uint8_t> entries_;
    std::size_t count_;
    std::size_t i_ = 0;
    ReceivedCueSheet sheet_;
    bool leadIn_ = false;
    bool leadOut_ = false;
    // Holds the LBA of the last track, index or lead-out entry; the lead-in's time is never
    // counted.
    std::optional<std::int32_t> lastTime_;
    // Holds an ISRC read from a mode-3 pair until the next entry that opens a track.
    std::string pendingIsrc_;
    std::string problem_;
};

CueSheetCheck CueSheetWalk::Run()
{
    if (entries_.size() % kEntryBytes != 0 || entries_.empty()) {
        return CueSheetCheck{std::nullopt, "Illegal cue sheet length."};
    }
    if (!Walk()) {
        return CueSheetCheck{std::nullopt, problem_};
    }
    if (!leadIn_) {
        return CueSheetCheck{std::nullopt, "Cue sheet contains no lead-in entry."};
    }
    if (!leadOut_) {
        return CueSheetCheck{std::nullopt, "Cue sheet contains no lead-out entry."};
    }
    if (sheet_.tracks.empty()) {
        return CueSheetCheck{std::nullopt, "Cue sheet contains no data track."};
    }
    // The first track starts at the beginning of the program area, and every
    // track has its INDEX 01.
    if (sheet_.tracks.front().indexes.front().lba != -disc::kLbaZeroFrames) {
        return CueSheetCheck{std::nullopt, "The first track does not start at 00:00:00."};
    }
    for (const CueSheetTrack& track : sheet_.tracks) {
        // A track's indexes rise by one from 0 or 1, so a track lacks INDEX 01 only when it holds
        // INDEX 00 alone.
        if (track.indexes.size() < 2 && track.indexes.front().number != 1) {
            return CueSheetCheck{std::nullopt, "A track has no INDEX 01."};
        }
    }
    return CueSheetCheck{std::move(sheet_), {}};
}

bool CueSheetWalk::Walk()
{
    for (i_ = 0; i_ < count_; ++i_) {
        const Entry entry = EntryAt(entries_, i_);
        bool taken = false;
        switch (entry.Adr()) {
            case 1:
                taken = TakePosition(entry);
                break;
            case 2:
                taken = TakeCatalog();
                break;
            case 3:
                taken = TakeIsrc();
                break;
            default:
                return Fail("Illegal adr field at cue sheet entry: " + std::to_string(i_) + ".");
        }
        if (!taken) {
            return false;
        }
    }
    return true;
}

bool CueSheetWalk::TakeCatalog()
{
    if (i_ != 0) {
        return Fail("Catalog number must be first cue sheet entry.");
    }
    // The catalog fills entries 0 and 1, both ADR 2: 7 characters from bytes 1-7 of the first and
    // 6 from bytes 1-6 of the second make 13.
    if (count_ < 2 || EntryAt(entries_, 1).Adr() != 2) {
        return Fail("Missing second catalog number entry.");
    }
    sheet_.catalog = Digits(EntryAt(entries_, 0), 1, 7) + Digits(EntryAt(entries_, 1), 1, 6);
    // Skips the second catalog entry; the loop's own increment then moves on to entry 2.
    ++i_;
    return true;
}

bool CueSheetWalk::TakeIsrc()
{
    if (i_ + 1 >= count_ || EntryAt(entries_, i_ + 1).Adr() != 3) {
        return Fail("Missing second ISRC code entry.");
    }
    // Six characters from bytes 2-7 of each entry give 12. A later pair that arrives before the
    // next track replaces the pending one.
    pendingIsrc_ = Digits(EntryAt(entries_, i_), 2, 6) + Digits(EntryAt(entries_, i_ + 1), 2, 6);
    ++i_;
    return true;
}

bool CueSheetWalk::TakePosition(const Entry& entry)
{
    if (entry.minute > 99 || entry.second > 59 || entry.frame > 74) {
        return Fail("Illegal time field value at cue sheet entry: " + std::to_string(i_));
    }
    if (entry.scms != 0) {
        return Fail("Illegal SCMS field");
    }
    // The lead-in is handled before the time-order check, so its time never enters lastTime_.
    if (entry.tno == kLeadInTno) {
        return TakeLeadIn(entry);
    }
    if (entry.tno != kLeadOutTno && (entry.tno < 1 || entry.tno > 99)) {
        return Fail("Illegal track number at cue sheet entry: " + std::to_string(i_));
    }
    // Times must rise strictly across tracks, indexes and the lead-out, so an entry equal to the
    // previous one fails.
    if (lastTime_ && entry.Lba() <= *lastTime_) {
        return Fail("Time field does not increase at cue sheet entry: " + std::to_string(i_));
    }
    lastTime_ = entry.Lba();
    if (entry.tno == kLeadOutTno) {
        // The lead-out must be the very last entry, with data form 01h and index 1.
        if (i_ + 1 != count_ || entry.dataForm != kNoHostData || entry.index != 1) {
            return Fail("Illegal track number at cue sheet entry: " + std::to_string(i_));
        }
        leadOut_ = true;
        sheet_.leadOutLba = entry.Lba();
        return true;
    }
    return TakeTrackPoint(entry);
}

bool CueSheetWalk::TakeLeadIn(const Entry& entry)
{
    // The lead-in comes first, or third when a two-entry catalog precedes it; a second lead-in
    // fails as well.
    const std::size_t expected = sheet_.catalog.empty() ? 0 : 2;
    if (i_ != expected || leadIn_) {
        return Fail("Illegal track number at cue sheet entry: " + std::to_string(i_));
    }
    if (entry.dataForm != kNoHostData && entry.dataForm != kLeadInCdText) {
        return Fail("Illegal data form of the lead-in");
    }
    leadIn_ = true;
    sheet_.leadInCarriesCdText = entry.dataForm == kLeadInCdText;
    return true;
}

bool CueSheetWalk::TakeTrackPoint(const Entry& entry)
{
    if (!leadIn_) {
        return Fail("Cue sheet contains no lead-in entry.");
    }
    // Data form 00h means audio from the host, and bit 2 (04h) of CTL marks a data track, so both
    // conditions must hold.
    if (entry.dataForm != kHostAudio || (entry.Control() & 0x04) != 0) {
        return Fail("Only audio tracks sent by the host can be written");
    }
    const bool newTrack = sheet_.tracks.empty() || sheet_.tracks.back().number != entry.tno;
    if (newTrack) {
        // The first track may carry any number from 1 to 99; each later track must be the last one
        // plus one.
        if (!sheet_.tracks.empty() && entry.tno != sheet_.tracks.back().number + 1) {
            return Fail("Wrong track number sequence at cue sheet entry: " + std::to_string(i_));
        }
        // A new track must open with INDEX 00 or INDEX 01.
        if (entry.index > 1) {
            return Fail("A track has no INDEX 01.");
        }
        // The held ISRC goes to this track and is then cleared, so it never reaches a later track.
        sheet_.tracks.push_back(CueSheetTrack{entry.tno, entry.Control(), {}, pendingIsrc_});
        pendingIsrc_.clear();
    } else if (entry.index != sheet_.tracks.back().indexes.back().number + 1) {
        return Fail("Index numbers do not follow one another");
    }
    sheet_.tracks.back().indexes.push_back(CueSheetIndex{entry.index, entry.Lba()});
    return true;
}

}  // namespace

CueSheetCheck CheckCueSheet(std::span<const std::uint8_t> entries)
{
    return CueSheetWalk(entries).Run();
}

}  // namespace velomar::drive::emulated

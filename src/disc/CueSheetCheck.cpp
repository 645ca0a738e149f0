/*
 * Parses raw cue sheet bytes back into a CheckedCueSheet and refuses any sheet that breaks its
 * order rules. CheckCueSheet checks the length and disc type, splits the bytes into 8-byte entries
 * and hands them to a CueSheetWalk. The walk consumes the entries front to back, dispatching each
 * by its adr nibble, and its flags and previous time carry order rules from one entry to the next.
 * After the last entry FinalFault checks what must have been seen at all, and the first refusal's
 * text becomes the diagnostic.
 */
#include "disc/CueSheetCheck.h"

#include "disc/CueSheet.h"
#include "disc/DiscModel.h"
#include "disc/Msf.h"

namespace velomar::disc {
namespace {

std::string AtEntry(const char* text, std::size_t entry)
{
    return text + std::to_string(entry);
}

// Each instance checks one sheet, since Run accumulates into result_ and the flags.
class CueSheetWalk {
public:
    explicit CueSheetWalk(std::vector<CueEntry> entries) : entries_(std::move(entries)) {}

    CueSheetCheck Run(int discTypeCode)
    {
        result_.discTypeCode = discTypeCode;
        std::size_t i = 0;
        // TakeEntry returns 0 after Refuse has stored the reason in diagnostic_, so the first
        // fault ends the walk.
        while (i < entries_.size()) {
            const std::size_t taken = TakeEntry(i);
            if (taken == 0) {
                return {std::nullopt, std::move(diagnostic_)};
            }
            i += taken;
        }
        if (std::string fault = FinalFault(); !fault.empty()) {
            return {std::nullopt, std::move(fault)};
        }
        return {std::move(result_), {}};
    }

private:
    // Returns how many entries were taken, 0 when the sheet is refused.
    std::size_t TakeEntry(std::size_t i)
    {
        // The low nibble of CTL/ADR is the adr; the high nibble is the control, kept for points
        // and the lead-in.
        switch (entries_[i].controlAdr & 0x0F) {
            case 1:
                return TakePosition(i) ? 1 : 0;
            case 2:
                return TakeCatalog(i) ? 2 : 0;
            case 3:
                return TakeIsrc(i) ? 2 : 0;
            default:
                return Refuse("Illegal adr field at cue sheet entry: " + std::to_string(i) + ".");
        }
    }

    bool TakeIsrc(std::size_t i)
    {
        // The two halves must be adjacent; bytes 2-7 of each give characters 0-5 and 6-11, and
        // byte 1 of both must name the same track 1-99.
        if (i + 1 >= entries_.size() || (entries_[i + 1].controlAdr & 0x0F) != 3) {
            return Refuse("Missing second ISRC code entry.");
        }
        const CueEntry& first = entries_[i];
        const CueEntry& second = entries_[i + 1];
        const std::string isrc{static_cast<char>(first.index),   static_cast<char>(first.dataForm),
                               static_cast<char>(first.scms),    static_cast<char>(first.minute),
                               static_cast<char>(first.second),  static_cast<char>(first.frame),
                               static_cast<char>(second.index),  static_cast<char>(second.dataForm),
                               static_cast<char>(second.scms),   static_cast<char>(second.minute),
                               static_cast<char>(second.second), static_cast<char>(second.frame)};
        if (first.track < 1 || first.track > kMaxTracks || second.track != first.track ||
            !IsValidIsrc(isrc)) {
            return Refuse(AtEntry("Illegal ISRC code at cue sheet entry: ", i));
        }
        // A later pair for the same track replaces the earlier one.
        result_.isrcs[first.track] = isrc;
        return true;
    }

    bool TakeCatalog(std::size_t i)
    {
        // Only entries 0 and 1 can hold the catalog, and catalogSeen_ then moves the expected
        // lead-in to entry 2.
        if (i != 0) {
            return Refuse("Catalog number must be first cue sheet entry.");
        }
        if (entries_.size() < 2 || (entries_[1].controlAdr & 0x0F) != 2) {
            return Refuse("Missing second catalog number entry.");
        }
        std::string digits;
        // Bytes 1-7 of both entries give 14 characters; dropping the second entry's last byte
        // leaves the 13 digits.
        for (const std::size_t entry : {0U, 1U}) {
            const auto bytes = entries_[entry].Bytes();
            digits.append(bytes.begin() + 1, bytes.end());
        }
        digits.pop_back();
        if (!IsValidCatalogNumber(digits)) {
            return Refuse("Illegal catalog number.");
        }
        result_.catalogNumber = digits;
        catalogSeen_ = true;
        return true;
    }

    bool TakePosition(std::size_t i)
    {
        const CueEntry& entry = entries_[i];
        // Times are plain binary values here, so 99:59:74 is the largest one accepted.
        if (entry.minute > 99 || entry.second > 59 || entry.frame > 74) {
            return Refuse(AtEntry("Illegal time field value at cue sheet entry: ", i));
        }
        if (entry.index > 99) {
            return Refuse(AtEntry("Illegal index at cue sheet entry: ", i));
        }
        const std::int32_t time = Msf{entry.minute, entry.second, entry.frame}.TotalFrames();
        // The lead-in returns before the time check, so its time neither has to increase nor sets
        // previousTime_.
        if (entry.track == kLeadInTrack) {
            return TakeLeadIn(i);
        }
        if (entry.track == kLeadOutTrack) {
            // The lead-out is accepted only as the very last entry, which also makes it the last
            // point.
            if (i + 1 != entries_.size()) {
                return Refuse(AtEntry("Illegal track number at cue sheet entry: ", i));
            }
            leadOutTime_ = time;
        } else if (entry.track >= 1 && entry.track <= kMaxTracks) {
            if (!TakeTrackNumber(entry.track, i)) {
                return false;
            }
        } else {
            return Refuse(AtEntry("Illegal track number at cue sheet entry: ", i));
        }
        // Times strictly increase over index points and the lead-out; previousTime_ starts at -1
        // so a first point at 00:00:00 passes.
        if (time <= previousTime_) {
            return Refuse(AtEntry("Time field does not increase at cue sheet entry: ", i));
        }
        previousTime_ = time;
        result_.points.push_back(
            CuePoint{static_cast<std::uint8_t>(entry.controlAdr & 0xF0), entry.track, entry.index, time});
        return true;
    }

    bool TakeLeadIn(std::size_t i)
    {
        if (i != (catalogSeen_ ? 2U : 0U)) {
            return Refuse(AtEntry("Illegal track number at cue sheet entry: ", i));
        }
        leadInSeen_ = true;
        result_.leadInControl = static_cast<std::uint8_t>(entries_[i].controlAdr & 0xF0);
        return true;
    }

    bool TakeTrackNumber(int track, std::size_t i)
    {
        // The first track seen may be any number 1-99; after that an entry keeps the current track
        // or moves to the next, so 3, 3, 4 passes and 3, 5 is refused.
        if (result_.firstTrack == 0) {
            result_.firstTrack = track;
        } else if (track != result_.lastTrack && track != result_.lastTrack + 1) {
            return Refuse(AtEntry("Wrong track number sequence at cue sheet entry: ", i));
        }
        result_.lastTrack = track;
        return true;
    }

    std::string FinalFault() const
    {
        if (!leadInSeen_) {
            return "Cue sheet contains no lead-in entry.";
        }
        // leadOutTime_ stays 0 until a lead-out entry is taken.
        if (leadOutTime_ == 0) {
            return "Cue sheet contains no lead-out entry.";
        }
        if (result_.firstTrack == 0) {
            return "Cue sheet contains no data track.";
        }
        // TakeTrackNumber accepts a track with only INDEX 0, so every track from first to last is
        // checked for an INDEX 1 here.
        for (int track = result_.firstTrack; track <= result_.lastTrack; ++track) {
            if (!HasIndexOne(track)) {
                return "Track " + std::to_string(track) + " has no index 1 in the cue sheet.";
            }
        }
        return {};
    }

    bool HasIndexOne(int track) const
    {
        for (const CuePoint& point : result_.points) {
            if (point.track == track && point.index == 1) {
                return true;
            }
        }
        return false;
    }

    // Always returns false, so callers can return Refuse(...) directly.
    bool Refuse(std::string text)
    {
        diagnostic_ = std::move(text);
        return false;
    }

    std::vector<CueEntry> entries_;
    CheckedCueSheet result_;
    std::string diagnostic_;
    bool catalogSeen_ = false;
    bool leadInSeen_ = false;
    std::int32_t leadOutTime_ = 0;
    std::int32_t previousTime_ = -1;
};

std::vector<CueEntry> SplitEntries(std::span<const std::uint8_t> bytes)
{
    std::vector<CueEntry> entries;
    entries.reserve(bytes.size() / kCueEntryBytes);
    // A tail shorter than 8 bytes is left out; CheckCueSheet has already refused such lengths.
    for (std::size_t offset = 0; offset + kCueEntryBytes <= bytes.size(); offset += kCueEntryBytes) {
        entries.push_back(CueEntry::FromBytes(bytes.subspan(offset).first<kCueEntryBytes>()));
    }
    return entries;
}

}  // namespace

CueSheetCheck CheckCueSheet(std::span<const std::uint8_t> bytes, std::uint8_t discType)
{
    if (bytes.size() % kCueEntryBytes != 0) {
        return {std::nullopt, "Illegal cue sheet length."};
    }
    if (discType != 0x00 && discType != 0x10 && discType != 0x20) {
        return {std::nullopt, "Illegal disc type."};
    }
    // Maps 0x00, 0x10 and 0x20 to 0, 10 and 20. An empty sheet passes the length check and is
    // refused by FinalFault for lacking a lead-in.
    return CueSheetWalk(SplitEntries(bytes)).Run(discType / 0x10 * 10);
}

}  // namespace velomar::disc

// After the last track: the database's verdicts and the rip log.
#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "import/accuraterip/AccurateRipChecksum.h"
#include "import/extract/ExtractWorker.h"
#include "import/extract/RipLog.h"
#include "platform/AtomicFile.h"

namespace velomar::import {
namespace {

// The buffer below holds this many sectors, so each shifted Read asks for at most this many.
constexpr std::uint32_t kSectorsPerShiftedRead = 26;

// A view over the string's own characters, valid only while `text` lives and is unchanged.
std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Needs a disc ident, a fetch function and some extracted tracks. A failed lookup or an unparsable
// reply sets databaseProblem and leaves every verdict unchanged. A reply that is neither found nor
// failed leaves `records` empty, and each track is judged against none.
void ExtractWorker::CheckWithDatabase()
{
    if (!in_.reading.ident || !in_.reading.fetch || in_.extracted.tracks.empty()) {
        return;
    }
    const accuraterip::DiscIdent& disc = *in_.reading.ident;
    const accuraterip::LookupReply reply = in_.reading.fetch(accuraterip::DatabaseFile(disc), in_.cancel);
    std::vector<accuraterip::PressingRecord> records;
    if (reply.status == accuraterip::LookupReply::Status::Failed) {
        in_.extracted.databaseProblem = reply.failure;
        return;
    }
    if (reply.status == accuraterip::LookupReply::Status::Found) {
        auto parsed = accuraterip::ParseReply(BytesOf(reply.body));
        if (!parsed) {
            in_.extracted.databaseProblem = app::LangString(app::kTextDatabaseDamaged);
            return;
        }
        records = std::move(*parsed);
    }
    for (ExtractedTrack& track : in_.extracted.tracks) {
        // The database's records count every track of the table of
        // contents, a data track first included.
        accuraterip::RippedTrack ripped{track.index + 1, track.checksums, {}};
        track.verdict = accuraterip::Judge(disc, records, ripped);
        // A cancel stops only the re-reads: later tracks still get their first verdict.
        if (track.verdict.verdict != accuraterip::Verdict::NotAccurate || in_.cancel.IsSet()) {
            continue;
        }
        // Another pressing of the disc may lie a few samples off this one:
        // its sector 450 says by how much, and the track read that much
        // further on gives the checksums it would have.
        for (const int shift : accuraterip::PressingOffsets(disc, records, ripped.number, track.aroundSector450)) {
            // A shift whose re-read fails or is cancelled is left out.
            if (auto checksums = ShiftedChecksums(track, shift)) {
                ripped.shifted.emplace_back(shift, *checksums);
            }
        }
        // Re-judged only when some shift produced checksums; otherwise the NotAccurate verdict
        // stands.
        if (!ripped.shifted.empty()) {
            track.verdict = accuraterip::Judge(disc, records, ripped);
        }
    }
}

// Rereads the given track's sector range through a new OffsetReader whose offset is the job's plus
// `shift`, and feeds each chunk to a new accumulator. Returns nothing when the track is not among
// the given ones, on cancel, or when a read fails.
std::optional<accuraterip::TrackChecksums> ExtractWorker::ShiftedChecksums(const ExtractedTrack& track, int shift)
{
    const auto found = std::find_if(in_.tracks.begin(), in_.tracks.end(),
                                    [&](const ExtractTrack& given) { return given.index == track.index; });
    if (found == in_.tracks.end()) {
        return std::nullopt;
    }
    OffsetReader shifted(TransportRead(), reader_.DiscEnd(), reader_.Offset() + shift);
    accuraterip::ChecksumAccumulator checksums(track.sectors * kSamplesPerSector,
                                               track.index == in_.reading.firstAudioIndex,
                                               track.index == in_.reading.lastAudioIndex);
    std::vector<std::uint8_t> audio(std::size_t{kSectorsPerShiftedRead} * kAudioSectorBytes);
    for (std::int32_t lba = found->startSector; lba < found->endSector;) {
        if (in_.cancel.IsSet()) {
            return std::nullopt;
        }
        // The last chunk is shorter: a 60-sector track is read as 26, 26 and 8.
        const auto count =
            static_cast<std::uint32_t>(std::min<std::int64_t>(kSectorsPerShiftedRead, std::int64_t{found->endSector} - lba));
        const auto part = std::span(audio).first(std::size_t{count} * kAudioSectorBytes);
        if (!shifted.Read(lba, count, part)) {
            return std::nullopt;
        }
        checksums.Add(part);
        lba += static_cast<std::int32_t>(count);
    }
    return checksums.Result();
}

// The path is stored only when the atomic write reports done, so a failed write leaves `log` as it
// was.
void ExtractWorker::WriteLog()
{
    if (in_.reading.logHead.empty()) {
        return;
    }
    const std::filesystem::path path = in_.folder / "rip.log";
    if (platform::WriteFileAtomically(path, RipLogText(in_.reading, in_.extracted)).Done()) {
        in_.extracted.log = path;
    }
}

}  // namespace velomar::import

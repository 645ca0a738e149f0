/*
 * Reads a freshly burned audio disc back and compares it with what was sent. Run waits for the
 * drive, then checks the table of contents against the sent track starts and lead-out. Next it
 * finds the drive's read offset by matching sectors with sound near the start and the middle of
 * the written data. Last, it reads every written sector shifted by that offset and compares its
 * CRC with the sent one. A set stop event ends it as stopped; a failed read leaves its LBA and
 * sense words in members that Run turns into the error.
 */
#include "burn/verify/DiscVerifier.h"

#include <algorithm>
#include <array>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/verify/SectorCrc.h"
#include "disc/CdGeometry.h"
#include "disc/DiscTimeText.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/Toc.h"
#include "drive/transport/SenseTexts.h"

namespace velomar::burn::verify {

namespace {

using drive::transport::ScsiResult;
using drive::transport::ScsiStatus;

constexpr std::size_t kSectorBytes = disc::kAudioSectorBytes;
constexpr std::size_t kSampleBytes = 4;
// Sectors with sound that must line up before an offset counts as found.
constexpr std::size_t kAlignedSectors = 3;
// Each chunk is tried this many times before the read counts as failed.
constexpr int kReadAttempts = 3;
constexpr std::uint8_t kNotReady = 0x02;
constexpr std::uint8_t kUnitAttention = 0x06;
constexpr std::uint8_t kMediumNotPresent = 0x3A;

// Rounds toward minus infinity, unlike `/`: FloorDiv(-1, 588) is -1 where -1 / 588 is 0, so a
// sample before LBA 0 maps to the sector before it.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

DiscVerifier::DiscVerifier(drive::transport::CommandChannel& channel, const platform::Event& stop,
                           Progress progress, VerifySettings settings)
    : channel_(channel), stop_(stop), progress_(std::move(progress)), settings_(settings)
{
}

DiscVerifier::ReadyOutcome DiscVerifier::WaitUntilReady()
{
    const auto deadline = std::chrono::steady_clock::now() + settings_.readyLimit;
    while (true) {
        const ScsiResult result = drive::mmc::TestUnitReady(channel_);
        if (result.Good()) {
            return ReadyOutcome::Ready;
        }
        if (result.status == ScsiStatus::CheckCondition) {
            if (result.sense.Key() == kUnitAttention) {
                continue;  // the change is reported once; ask again
            }
            // Only a missing medium ends the wait early. Any other not-ready state or error is
            // polled again until the deadline.
            if (result.sense.Key() == kNotReady && result.sense.Code() == kMediumNotPresent) {
                return ReadyOutcome::NoMedium;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return ReadyOutcome::TimedOut;
        }
        // The wait between polls is a wait on the stop event, so a stop ends the poll at once.
        if (stop_.WaitFor(settings_.readyPoll)) {
            return ReadyOutcome::Stopped;
        }
    }
}

std::vector<std::string> DiscVerifier::TocDifferences(const std::vector<std::int32_t>& discStarts,
                                                      std::int32_t discLeadOut, const SentDisc& sent)
{
    std::vector<std::string> differences;
    // A count mismatch is reported, but the tracks both lists have are still compared, so every
    // difference comes out together.
    if (discStarts.size() != sent.trackStarts.size()) {
        differences.push_back(app::LangFormat(app::kTextVerifyTrackCount,
                                              {static_cast<std::int64_t>(discStarts.size()),
                                               static_cast<std::int64_t>(sent.trackStarts.size())}));
    }
    for (std::size_t k = 0; k < std::min(discStarts.size(), sent.trackStarts.size()); ++k) {
        if (discStarts[k] != sent.trackStarts[k]) {
            differences.push_back(app::LangFormat(app::kTextVerifyTrackStart,
                                                  {static_cast<std::int64_t>(k + 1), disc::DiscTimeText(discStarts[k]),
                                                   disc::DiscTimeText(sent.trackStarts[k])}));
        }
    }
    if (discLeadOut != sent.leadOut) {
        differences.push_back(
            app::LangFormat(app::kTextVerifyLeadOut, {disc::DiscTimeText(discLeadOut), disc::DiscTimeText(sent.leadOut)}));
    }
    return differences;
}

VerifyOutcome DiscVerifier::Run(const SentDisc& sent)
{
    VerifyOutcome outcome;
    switch (WaitUntilReady()) {
        case ReadyOutcome::Ready:
            break;
        case ReadyOutcome::NoMedium:
            outcome.error = app::LangString(app::kTextReadBackNoDisc);
            return outcome;
        case ReadyOutcome::TimedOut:
            outcome.error = app::LangFormat(app::kTextReadBackNotReady,
                                            {static_cast<std::int64_t>(settings_.readyLimit.count())});
            return outcome;
        case ReadyOutcome::Stopped:
            outcome.stopped = true;
            return outcome;
    }
    std::array<std::uint8_t, drive::mmc::kReadTocLength> reply{};
    const ScsiResult tocResult = drive::mmc::ReadTocCommand(channel_, false, reply);
    const std::optional<drive::mmc::Toc> toc =
        tocResult.Good() ? drive::mmc::ParseToc(std::span(reply).first(tocResult.transferred), false)
                         : std::nullopt;
    // A failed read, an unparsable reply and a TOC with no entries all give the same error. The
    // sense words are added only for a check condition.
    if (!toc || toc->entries.empty()) {
        outcome.error = app::LangString(app::kTextReadBackTocUnreadable);
        if (tocResult.status == ScsiStatus::CheckCondition) {
            outcome.error += " " + drive::transport::SenseInWords(tocResult.sense);
        }
        return outcome;
    }
    // The last TOC entry is taken as the lead-out and the ones before it as track starts.
    // leadOutLba_ bounds every read made after this.
    leadOutLba_ = toc->entries.back().lba;
    std::vector<std::int32_t> starts;
    for (std::size_t i = 0; i + 1 < toc->entries.size(); ++i) {
        starts.push_back(toc->entries[i].lba);
    }
    // Any TOC difference ends the verify here, before any audio is read, with each difference on
    // its own line.
    if (const std::vector<std::string> differences = TocDifferences(starts, leadOutLba_, sent);
        !differences.empty()) {
        for (const std::string& line : differences) {
            outcome.error += (outcome.error.empty() ? "" : "\n") + line;
        }
        return outcome;
    }
    const WrittenTracks& written = sent.sectors;

    VerifyReport report;
    report.readOffsetSamples = FindOffset(starts, written);
    // A stop during the search makes its reads fail, which looks like no offset found. The stop
    // event is therefore checked here so that it is reported as stopped; otherwise a missing
    // offset is compared as 0.
    if (stop_.IsSet()) {
        outcome.stopped = true;
        return outcome;
    }
    const int offset = report.readOffsetSamples.value_or(0);
    std::int64_t total = 0;
    for (const auto& track : written) {
        total += static_cast<std::int64_t>(track.size());
    }
    std::int64_t done = 0;
    std::vector<std::uint8_t> sectors;
    for (std::size_t k = 0; k < written.size(); ++k) {
        TrackOutcome track;
        track.track = static_cast<int>(k + 1);
        track.sectors = static_cast<std::int32_t>(written[k].size());
        // Each track is read in chunks of sectorsPerRead, with a shorter last chunk: 25 sectors at
        // 10 per read go as 10, 10 and 5.
        for (std::int32_t index = 0; index < track.sectors; index += settings_.sectorsPerRead) {
            if (stop_.IsSet()) {
                outcome.stopped = true;
                return outcome;
            }
            const std::int32_t count = std::min<std::int32_t>(settings_.sectorsPerRead, track.sectors - index);
            const std::int32_t lba = starts[k] + index;
            if (!ReadAligned(lba, count, offset, sectors)) {
                outcome.error = app::LangFormat(app::kTextReadBackFailed, {disc::DiscTimeText(failedLba_)});
                if (!failedSense_.empty()) {
                    outcome.error += " " + failedSense_;
                }
                // A read that failed because of a stop still carries its error but is marked
                // stopped, since ReadRaw gives up its attempts once the event is set.
                outcome.stopped = stop_.IsSet();
                return outcome;
            }
            for (std::int32_t j = 0; j < count; ++j) {
                // Sectors that the offset pushes past either end of the disc are skipped, counting
                // as neither matching nor different.
                if (!Readable(lba + j, offset)) {
                    continue;
                }
                const auto bytes = std::span(sectors).subspan(static_cast<std::size_t>(j) * kSectorBytes, kSectorBytes);
                // The sent CRCs are indexed by the sector's place in its track. Only the first
                // differing sector's disc time is kept; the rest are only counted.
                if (SectorCrc(bytes) != written[k][static_cast<std::size_t>(index + j)]) {
                    if (track.differingSectors++ == 0) {
                        track.firstDifference = disc::DiscTimeOfLba(lba + j);
                    }
                }
            }
            // Progress counts the sectors compared across all tracks against the total written,
            // once per chunk.
            done += count;
            if (progress_) {
                progress_(done, total);
            }
        }
        report.tracks.push_back(track);
    }
    outcome.report = std::move(report);
    return outcome;
}

std::optional<int> DiscVerifier::FindOffset(const std::vector<std::int32_t>& starts, const WrittenTracks& written)
{
    std::int64_t total = 0;
    for (const auto& track : written) {
        total += static_cast<std::int64_t>(track.size());
    }
    std::vector<Anchor> anchors;
    // The second anchor is looked for from half-way through the written sectors, counted across
    // tracks, so the offset has to fit two places on the disc.
    for (const std::int64_t from : {std::int64_t{0}, total / 2}) {
        if (auto anchor = AnchorFrom(from, starts, written)) {
            anchors.push_back(std::move(*anchor));
        }
    }
    // With no anchor, the offset is unknown. That happens when all is silence, a read fails, or
    // the sound lies too near the lead-out.
    if (anchors.empty()) {
        return std::nullopt;
    }
    return AlignOffset(anchors);
}

std::optional<DiscVerifier::Anchor> DiscVerifier::AnchorFrom(std::int64_t from, const std::vector<std::int32_t>& starts,
                                                             const WrittenTracks& written)
{
    // Silent sectors all share one CRC, so they cannot pin the offset; the anchor starts at the
    // first sector whose CRC differs from it.
    const std::uint32_t silence = SilentSectorCrc();
    std::int64_t skipped = 0;
    for (std::size_t k = 0; k < written.size(); ++k) {
        const auto& crcs = written[k];
        const auto size = static_cast<std::int64_t>(crcs.size());
        // The drive must deliver the whole search range around the anchor:
        // it cannot read before LBA 0 or past the lead-out.
        const std::int64_t firstReadable = kOffsetSearchSectors + 1 - std::int64_t{starts[k]};
        // `from` counts sectors across all tracks, and subtracting the earlier tracks' sizes makes
        // it local. With tracks of 1000 and 800 sectors and `from` 900, track 1 is searched from
        // 900 and track 2 from 0, when firstReadable is lower.
        const std::int64_t first = std::clamp<std::int64_t>(std::max(from - skipped, firstReadable), 0, size);
        skipped += size;
        const auto begin = crcs.begin() + static_cast<std::ptrdiff_t>(first);
        const auto sound = std::find_if(begin, crcs.end(), [&](std::uint32_t crc) { return crc != silence; });
        // A track with no sound from that point passes the search on to the next track.
        if (sound == crcs.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(sound - crcs.begin());
        // Up to kAlignedSectors sectors are matched, fewer when the track ends sooner.
        const std::size_t aligned = std::min(kAlignedSectors, crcs.size() - index);
        Anchor anchor;
        anchor.expectedLba = starts[k] + static_cast<std::int32_t>(index);
        anchor.expected.assign(crcs.begin() + static_cast<std::ptrdiff_t>(index),
                               crcs.begin() + static_cast<std::ptrdiff_t>(index + aligned));
        // The read spans kOffsetSearchSectors + 1 sectors before and after the expected ones, so
        // the shifted sectors still lie inside it when the offset moves them.
        anchor.firstLba = anchor.expectedLba - kOffsetSearchSectors - 1;
        const auto count = static_cast<std::int32_t>(aligned) + 2 * (kOffsetSearchSectors + 1);
        // A read that would pass the lead-out ends the search from this point; later tracks are
        // not tried.
        if (anchor.firstLba + count > leadOutLba_) {
            return std::nullopt;
        }
        if (!ReadRaw(anchor.firstLba, count, anchor.read)) {
            return std::nullopt;
        }
        return anchor;
    }
    return std::nullopt;
}

std::optional<int> DiscVerifier::AlignOffset(const std::vector<Anchor>& anchors)
{
    // An offset fits an anchor when every expected sector, cut from the raw read at its sample
    // position plus the offset, has the expected CRC. A position that leaves the read fails.
    const auto fitsAnchor = [](const Anchor& anchor, int offset) {
        const auto readSamples = static_cast<std::int64_t>(anchor.read.size() / kSampleBytes);
        const std::span<const std::uint8_t> read(anchor.read);
        for (std::size_t j = 0; j < anchor.expected.size(); ++j) {
            // Disc sample S comes from the drive at S + offset: a drive that reads
            // late (a positive offset, as the AccurateRip list counts it) is
            // read that much further on.
            const std::int64_t position =
                (std::int64_t{anchor.expectedLba} + static_cast<std::int64_t>(j) - anchor.firstLba) *
                    kSamplesPerSector + offset;
            if (position < 0 || position + kSamplesPerSector > readSamples) {
                return false;
            }
            const auto bytes = read.subspan(static_cast<std::size_t>(position) * kSampleBytes, kSectorBytes);
            if (SectorCrc(bytes) != anchor.expected[j]) {
                return false;
            }
        }
        // An anchor with nothing expected never fits, so it cannot accept every offset.
        return !anchor.expected.empty();
    };
    const auto fits = [&](int offset) {
        return !anchors.empty() && std::all_of(anchors.begin(), anchors.end(),
                                               [&](const Anchor& anchor) { return fitsAnchor(anchor, offset); });
    };
    // Offsets are tried nearest to zero first, positive before negative at each distance: 0, 1,
    // -1, 2, -2 and on to kOffsetSearchSamples. The first that fits every anchor wins.
    for (int distance = 0; distance <= kOffsetSearchSamples; ++distance) {
        if (fits(distance)) {
            return distance;
        }
        if (distance > 0 && fits(-distance)) {
            return -distance;
        }
    }
    return std::nullopt;
}

// A drive cannot read before LBA 0 or past the lead-out: a sector whose
// samples, shifted by the offset, lie partly there (at most five sectors at
// either end of the disc) is left out of the comparison rather than
// reported as different.
bool DiscVerifier::Readable(std::int32_t lba, int offset) const
{
    // At 588 samples per sector, with offset 30 and the lead-out at LBA 1000, LBA 999 starts at
    // sample 587 442. With 588 more samples it ends past 588 000, so it is left out.
    const std::int64_t first = std::int64_t{lba} * kSamplesPerSector + offset;
    return first >= 0 && first + kSamplesPerSector <= std::int64_t{leadOutLba_} * kSamplesPerSector;
}

bool DiscVerifier::ReadAligned(std::int32_t lba, std::int32_t count, int offset, std::vector<std::uint8_t>& out)
{
    // The raw read starts at the sector that holds the first wanted sample, takes one extra sector
    // when that sample is not on a boundary, and drops the leading bytes. At 588 samples per
    // sector, LBA 100 with offset -6 starts at sample 58 794 in sector 99, so 582 samples (2328
    // bytes) are skipped.
    const std::int64_t firstSample = std::int64_t{lba} * kSamplesPerSector + offset;
    const std::int64_t firstSector = FloorDiv(firstSample, kSamplesPerSector);
    const auto skip = static_cast<std::size_t>(firstSample - firstSector * kSamplesPerSector) * kSampleBytes;
    const auto sectors = static_cast<std::int32_t>(count + (skip != 0 ? 1 : 0));
    std::vector<std::uint8_t> raw;
    if (!ReadRaw(static_cast<std::int32_t>(firstSector), sectors, raw)) {
        return false;
    }
    out.assign(raw.begin() + static_cast<std::ptrdiff_t>(skip),
               raw.begin() + static_cast<std::ptrdiff_t>(skip + static_cast<std::size_t>(count) * kSectorBytes));
    return true;
}

bool DiscVerifier::ReadRaw(std::int32_t lba, std::int32_t count, std::vector<std::uint8_t>& out)
{
    // The buffer is zero-filled first, and only the part between LBA 0 and the lead-out is read,
    // so sectors outside the disc come back as zeros.
    out.assign(static_cast<std::size_t>(count) * kSectorBytes, 0);
    const std::int32_t first = std::max(lba, 0);
    const std::int32_t end = std::min(lba + count, leadOutLba_);
    for (std::int32_t at = first; at < end;) {
        const auto sectors = static_cast<std::uint16_t>(std::min<std::int32_t>(settings_.sectorsPerRead, end - at));
        const auto buffer = std::span(out).subspan(static_cast<std::size_t>(at - lba) * kSectorBytes,
                                                   std::size_t{sectors} * kSectorBytes);
        bool read = false;
        // Attempts stop early on the stop event, which leaves the chunk unread and fails it.
        for (int attempt = 0; attempt < kReadAttempts && !read && !stop_.IsSet(); ++attempt) {
            const ScsiResult result = drive::mmc::ReadCdDa(channel_, drive::transport::ReaderType::Generic, at,
                                                           sectors, 0, buffer);
            read = result.Good() && result.transferred == buffer.size();
            // The sense words of the last attempt are kept; they are cleared when that attempt
            // ended without a check condition.
            failedSense_ = result.status == ScsiStatus::CheckCondition
                               ? drive::transport::SenseInWords(result.sense)
                               : std::string();
        }
        if (!read) {
            // This is the first sector of the failed chunk, not necessarily the sector that could
            // not be read.
            failedLba_ = at;
            return false;
        }
        at += sectors;
    }
    return true;
}

}  // namespace velomar::burn::verify

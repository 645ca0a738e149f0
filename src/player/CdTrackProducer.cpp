/*
 * Reads a CD track's sectors into the play's block list on the producer thread. RunCdTrackProducer
 * guards the finished event and hands off to Reading. Reading's Run fills one block at a time
 * through ReadInto, which issues reads of at most kSectorsPerRead sectors. A failing read goes to
 * Failed, which reports it unless the play is already stopping.
 */
#include "player/CdTrackProducer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/pcm/PcmBlock.h"
#include "drive/transport/SenseTexts.h"
#include "platform/MessageIds.h"
#include "platform/SetOnExit.h"

namespace velomar::player {

namespace {

using audio::pcm::PcmBlock;
using audio::pcm::PcmBlockType;

constexpr std::size_t kSectorBytes = drive::transport::kCdDaSectorBytes;
constexpr std::int32_t kSectorsPerBlock = PcmBlock::kBytes / kSectorBytes;
static_assert(kSectorsPerBlock * kSectorBytes == PcmBlock::kBytes, "a block is a whole number of sectors");
// Three reads to a block keep each transfer well inside what any drive and
// host adapter take at once.
constexpr std::int32_t kSectorsPerRead = 25;

// The text of a read that failed at `sector`, with what the drive said.
std::string ReadFailure(const drive::transport::ScsiTransport& reader, std::int32_t sector)
{
    if (const std::optional<drive::transport::SenseData> sense = reader.LastCommandSense()) {
        return app::LangFormat(app::kTextCdReadFailedWithSense,
                               {std::int64_t{sector}, drive::transport::SenseInWords(*sense)});
    }
    return app::LangFormat(app::kTextCdReadFailed, {std::int64_t{sector}});
}

class Reading {
public:
    explicit Reading(const CdTrackProducerJob& job) : job_(job) {}

    PlayerProducerResult Run()
    {
        const CdTrack& track = job_.track;
        // A negative offset counts as 0, and the start is clamped to endSector; an offset of two
        // and a half sectors' bytes skips two sectors.
        const std::int64_t skipped = std::max<std::int64_t>(job_.startOffset, 0) / std::int64_t{kSectorBytes};
        std::int32_t sector = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{track.startSector} + skipped, track.endSector));
        // A do-while, so even a start at endSector sends one LastOfTrack block with no sectors
        // read, and the consumer still sees the track end. Example: 200 sectors go as blocks of
        // 75, 75 and 50, and only the last is LastOfTrack.
        do {
            const std::int32_t count = std::min(kSectorsPerBlock, track.endSector - sector);
            const PcmBlockType type =
                sector + count >= track.endSector ? PcmBlockType::LastOfTrack : PcmBlockType::Audio;
            auto block = audio::pcm::MakeAudioBlock(type);
            if (!ReadInto(*block, sector, count)) {
                return Failed();
            }
            // Stop is checked after a successful read too, since ReadInto returns true when stop
            // cut its reads short.
            if (job_.stop.IsSet() || !job_.blocks.Append(std::move(block))) {
                return PlayerProducerResult::Stopped;
            }
            sector += count;
        } while (sector < track.endSector);
        return PlayerProducerResult::Finished;
    }

private:
    // The block keeps the silence it was made with after the track's end.
    bool ReadInto(PcmBlock& block, std::int32_t first, std::int32_t count)
    {
        const std::span bytes(reinterpret_cast<std::uint8_t*>(block.samples.data()), PcmBlock::kBytes);
        for (std::int32_t done = 0; done < count && !job_.stop.IsSet();) {
            const std::int32_t now = std::min(kSectorsPerRead, count - done);
            // sector_ keeps the first sector of this read, for Failed to name.
            sector_ = first + done;
            const drive::transport::ReadRequest request{
                sector_, static_cast<std::uint32_t>(now),
                bytes.subspan(static_cast<std::size_t>(done) * kSectorBytes,
                              static_cast<std::size_t>(now) * kSectorBytes)};
            if (!job_.track.reader->ReadAudio(request)) {
                return false;
            }
            done += now;
        }
        return true;
    }

    PlayerProducerResult Failed()
    {
        // A read that fails while stop is set counts as Stopped, with no message.
        if (job_.stop.IsSet()) {
            return PlayerProducerResult::Stopped;
        }
        // The text is posted before stop is set, so it is queued before anything the stop wakes
        // runs.
        job_.window.Post(platform::Message{
            platform::WM_PRODUCER_ERROR, 0, 0, ReadFailure(*job_.track.reader, sector_), {}});
        job_.stop.Set();
        return PlayerProducerResult::Failed;
    }

    const CdTrackProducerJob& job_;
    std::int32_t sector_ = 0;  // the first sector of the last read
};

}  // namespace

PlayerProducerResult RunCdTrackProducer(const CdTrackProducerJob& job)
{
    const platform::SetOnExit finished(job.finished);
    // SetOnExit sets finished on this early return too; a missing reader or an empty track ends at
    // once with no block.
    if (!job.track.reader || job.track.Sectors() == 0) {
        return PlayerProducerResult::Finished;
    }
    return Reading(job).Run();
}

}  // namespace velomar::player

#pragma once
// The recorder driver (`CDRDriver`): the four steps of a disc-at-once burn,
// Prepare, Start, WriteBlocks and Finish, over the recorder's transport.
// The burn job fills it with the tracks, the album texts and the options,
// then runs the steps on its writer thread. A driver owns nothing but those
// settings and what it builds from them; the transport is the main window's.
//
// MmcDriver (drive/recorder/MmcDriver.h) writes with a cue sheet and lets the
// recorder make the subchannel; RawDriver (drive/recorder/RawDriver.h)
// writes raw sectors with the subchannel the program encodes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drive/mmc/MmcOperations.h"
#include "disc/DiscModel.h"
#include "disc/Msf.h"
#include "drive/transport/ScsiDevice.h"

namespace velomar::platform {
class Event;
class MessageTarget;
}  // namespace velomar::platform

namespace velomar::drive::transport {
class ScsiTransport;
}

namespace velomar::drive {

// A driver holds room for this many tracks; a disc carries at most 99.
inline constexpr int kDriverTrackRoom = 100;
inline constexpr std::int32_t kTrackPreGapSectors = 150;

struct RecorderTrack {
    std::int32_t lengthSectors = 0;
    std::int32_t preGapSectors = kTrackPreGapSectors;
    std::string title;
    std::string performer;
};

struct RecorderOptions {
    bool simulate = false;             // bSimulate: test write, the disc stays blank
    bool underrunProtection = false;   // BurnProof
    bool checkBufferCapacity = false;  // CheckBufferCapacity
    bool cdText = false;               // write CD-Text into the lead-in
    int burnSpeed = 0;                 // BurnSpeed, 0..5
    bool ejectWhenDone = true;         // false keeps the disc in to be read back
    // A write speed in kB/s from the drive's own list; 0 takes BurnSpeed.
    int writeSpeedKb = 0;
};

// Where a step reports: the burn dialog (progress, please-wait, flushing),
// the log window when one is open (sense lines), and the job's stop event.
struct DriverContext {
    platform::MessageTarget& window;
    platform::MessageTarget* log = nullptr;
    const platform::Event& stop;
};

// How long the driver waits on the recorder. A recorder that answers long
// write in progress gets the same WRITE again after a pause growing from 0 by
// 2 ms a try up to 25 ms, for at most `busyLimit` (the 200 s a WRITE may
// take). After the flush, TEST UNIT READY is asked every `readyPoll` for at
// most `readyLimit`, and READ DISC INFORMATION until the disc reads complete
// for at most `closingLimit`.
struct DriverTimings {
    std::chrono::milliseconds busyLimit{std::chrono::seconds(200)};
    std::chrono::milliseconds busyPauseStep{2};
    std::chrono::milliseconds busyPauseLongest{25};
    std::chrono::milliseconds readyPoll{1000};
    std::chrono::milliseconds readyLimit{std::chrono::minutes(60)};
    std::chrono::milliseconds closingLimit{std::chrono::minutes(10)};
};

// The recorder's buffer as READ BUFFER CAPACITY reports it.
struct BufferFill {
    std::uint32_t bufferBytes = 0;
    std::uint32_t freeBytes = 0;

    // Percent of the buffer holding data not yet written, 0 to 100.
    int PercentFull() const;
};

class BaseDriver {
public:
    // `cdTextListed`: the recorder is in the CD-Text model list.
    explicit BaseDriver(transport::ScsiTransport& transport, bool cdTextListed = false);
    virtual ~BaseDriver();
    BaseDriver(const BaseDriver&) = delete;
    BaseDriver& operator=(const BaseDriver&) = delete;

    virtual std::string_view Name() const { return "BaseDriver"; }

    // The steps; each returns true on success. Prepare, Start and Finish
    // leave the user's text in `errorText` on failure (it may stay empty:
    // the sense line in the log then says what the recorder refused);
    // WriteBlocks leaves the text to the burn job. `audio` is whole CD-DA
    // sectors of 2352 bytes.
    virtual bool Finish(const DriverContext& context, std::string& errorText);
    virtual bool WriteBlocks(const DriverContext& context, std::int32_t lba,
                             std::span<const std::uint8_t> audio);
    virtual bool Start(const DriverContext& context, std::string& errorText);
    virtual bool Prepare(const DriverContext& context, std::string& errorText);

    // Whether this driver puts CD-Text on the disc when asked to.
    virtual bool WritesCdText() const { return false; }

    // Filled by the burn job before Prepare. At most kDriverTrackRoom tracks
    // are kept. New options begin a new burn: whether the recorder takes
    // Burn-Proof is asked again.
    void SetTracks(std::vector<RecorderTrack> tracks);
    void SetAlbum(std::string title, std::string performer);
    // The disc of a whole CUE sheet, its tracks' lengths those of
    // SetTracks: pre-gaps, indices, ISRCs, flags and catalog number go on
    // the disc as it says. Nothing: tracks written back to back.
    void SetMasteredDisc(std::optional<disc::DiscModel> model) { masteredDisc_ = std::move(model); }
    void SetOptions(const RecorderOptions& options);
    // The LBA after the last data sector, recorded when the data is done.
    void SetEndLba(std::int32_t lba) { endLba_ = lba; }
    void SetTimings(const DriverTimings& timings) { timings_ = timings; }

    const std::vector<RecorderTrack>& Tracks() const { return tracks_; }
    int TrackCount() const { return static_cast<int>(tracks_.size()); }
    const RecorderOptions& Options() const { return options_; }
    bool CdTextListed() const { return cdTextListed_; }
    std::int32_t FirstDataLba() const { return firstDataLba_; }
    std::int32_t EndLba() const { return endLba_; }
    transport::ScsiTransport& Transport() { return transport_; }

    // READ BUFFER CAPACITY, when CheckBufferCapacity is set and the recorder
    // answers it; a recorder that refuses it once is not asked again.
    std::optional<BufferFill> CheckBufferCapacity();

protected:
    // The write speed multiple of BurnSpeed: 1, 2, 4, 8, 12 or 0 (maximum);
    // a value outside 0..5 is stored back as 0.
    int SpeedMultiple();
    // SET CD SPEED for the speed chosen. A recorder refuses a speed below its
    // slowest with ILLEGAL REQUEST about the field (05/24, 05/26): the next
    // higher speed of the list is asked, up to the maximum, and the log says
    // which speed was set. False when even the maximum is refused, or on any
    // other refusal (05/20: the recorder does not know the command). The
    // log then says the speed the recorder reports it writes at.
    bool SelectWriteSpeed(const DriverContext& context);
    // A simulation asked of a recorder that does not say it simulates (page
    // 2Ah, feature 002Eh) would burn the disc: false, with the text why.
    bool SimulationOffered(std::string& errorText);
    enum class ParametersTaken { Yes, Refused, SimulationIgnored };
    // Page 05h for this burn. BUFE goes with it only when BurnProof is on and
    // the recorder reports buffer underrun protection; a recorder that still
    // refuses the page with BUFE gets it once more without. The log says
    // when Burn-Proof is left out. A simulation reads the page back: a
    // recorder that dropped the test-write bit would burn.
    ParametersTaken SendWriteParameters(const DriverContext& context, mmc::WriteMode mode,
                                        std::uint8_t dataBlockType);
    // Start's text for write parameters not taken.
    static std::string ParametersText(ParametersTaken taken);

    // Sends a command again while the recorder answers that a long write is
    // in progress (it has not taken the command), pausing as DriverTimings
    // says, until the stop event is set (nullopt then) or the busy limit
    // passes (the last busy answer then, with a log line). Any other CHECK
    // CONDITION leaves its sense line in the log.
    std::optional<transport::ScsiResult> SendWhileBusy(const DriverContext& context,
                                            const std::function<transport::ScsiResult()>& send);
    // WRITE(10) of whole sectors of `sectorBytes` each, sent again while the
    // recorder is busy (SendWhileBusy). Any other refusal logs its sense line.
    bool WriteSectors(const DriverContext& context, std::int32_t lba, std::span<const std::uint8_t> data,
                      std::size_t sectorBytes);
    // Waits while TEST UNIT READY answers not ready (drive/mmc/UnitReady.h),
    // once every readyPoll, calling `onWait` after each busy answer, until
    // the stop event is set. A failure's sense line goes to the log.
    mmc::ReadyOutcome WaitWhileNotReady(const DriverContext& context, const std::function<void()>& onWait);
    // Finish's text for a wait that did not end ready: none for a stop.
    std::string NotReadyText(const mmc::ReadyOutcome& wait) const;
    // SYNCHRONIZE CACHE, sent again while the recorder reports a long write
    // in progress. False when the recorder refuses it (its sense line goes
    // to the log) or the stop event ends the wait: the disc is then not
    // closed.
    bool SynchronizeWrittenCache(const DriverContext& context);
    // The end of a burn: ready after the flush, and (unless it was a
    // simulation, which leaves the disc blank) READ DISC INFORMATION asked
    // until the disc reads complete, and its table of contents ending where
    // the tracks end. Only then is the burn done and may the tray move: a
    // recorder may say ready while it still writes the lead-out.
    bool ConfirmDiscClosed(const DriverContext& context, std::string& errorText,
                           const std::function<void()>& onWait);
    // The lead-out the tracks give: they are written back to back.
    std::int32_t ExpectedLeadOutLba() const;

    transport::ScsiTransport& transport_;
    RecorderOptions options_;
    std::vector<RecorderTrack> tracks_;
    std::optional<disc::DiscModel> masteredDisc_;
    std::string albumTitle_;
    std::string albumPerformer_;
    disc::Msf leadInStart_;
    std::int32_t leadInSectors_ = 0;
    std::int32_t leadOutSectors_ = 0;
    std::int32_t firstDataLba_ = 0;
    std::int32_t endLba_ = 0;
    bool cdTextListed_ = false;
    DriverTimings timings_;

private:
    // SET CD SPEED alone, without the read-back.
    bool SetChosenWriteSpeed(const DriverContext& context);

    // Polls READ DISC INFORMATION until the disc reads complete.
    bool WaitForCompleteDisc(const DriverContext& context, std::string& errorText,
                             const std::function<void()>& onWait);
    std::string DiscNotCompleteText() const;
    bool bufferCapacityRefused_ = false;
    // Whether this burn sends BUFE, once the recorder has been asked.
    std::optional<bool> underrunUsable_;
};

// Posts one of the burn dialog's messages.
void PostToWindow(const DriverContext& context, int messageId, std::intptr_t first = 0,
                  std::intptr_t second = 0);

}  // namespace velomar::drive
